/*
 * Runs a page that lists named items beside the detail of the current one, and turns buttons, keys
 * and in-place edits into deleting, renaming, duplicating, exporting, importing, creating and
 * marking read only. The storage work goes through hooks such as GetListItems, deleteItem and
 * renameItem. A change that succeeds emits a signal, which Initialize ties to list_changed, and
 * one that fails shows a box; both usually end in a fresh read that rebuilds the rows. Rows
 * therefore do not survive an operation: items are carried by name and type and looked up again
 * before each step.
 */
#include "GeneralListDetailform.h"

#include "DBSource.h"
#include "DataAccessor.h"
#include "ExportFileName.h"
#include "FormListWidget.h"
#include "GeneralListDetailJobDelegate.h"
#include "InstrumentSource.h"
#include "JobTemplatesUpdateDialog.h"
#include "ListItemRoles.h"
#include "PageSide.h"
#include "PlainToolTip.h"
#include "ReplyReader.h"
#include "Prompt.h"
#include "Spectro.h"
#include "WaitCursor.h"
#include "ui_GeneralListDetailform.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QSettings>
#include <QSplitter>

#include <algorithm>
#include <utility>

namespace {

// Import and export remember their last folder under separate settings keys, so using one does not
// move the other.
const char* const ImportDirectoryKey = "ImportDirectory";
const char* const ExportDirectoryKey = "ExportDirectory";

} // namespace

GeneralListDetailform::GeneralListDetailform(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::GeneralListDetailform)
{
    // Registers the compiled-in resource explicitly, which Qt requires when the resource is linked
    // from a static library.
    Q_INIT_RESOURCE(images);
    ui->setupUi(this);
    m_detailLayout = new QVBoxLayout(ui->DetailViewCanvas);
    m_detailLayout->setContentsMargins(0, 0, 0, 0);
    // A view does not take ownership of its delegate, so the delegate is made a child of the list
    // and is destroyed with it.
    m_delegate = new GeneralListDetailJobDelegate(ui->ListWidget);
    ui->ListWidget->setItemDelegate(m_delegate);
    ui->ListWidget->Initialize(this);
    // The list would take Delete as a search for its character.
    ui->ListWidget->installEventFilter(this);
    // Shown only while the list shown did not read.
    ui->unreadListNotice->hide();
    // Shown again only when hidden: reading a detail may ask the instrument.
    connect(ui->ListWidget, &FormListWidget::showDetail, this, [this] {
        // A page without a content widget has nothing whose visibility could be asked, so there
        // the detail is read on each such signal.
        QWidget* content = DetailViewContent();
        if (!ui->ListWidget->selectedItems().isEmpty() && (!content || content->isHidden()))
            DisplayDetail();
    });
}

GeneralListDetailform::~GeneralListDetailform() = default;

void GeneralListDetailform::Initialize(bool editable)
{
    m_editable = editable;
    // The direct connection runs the reread inside the emit: code after it, such as
    // selectAddedItem in ItemCopy, already finds the new rows. The connections are not unique, so
    // a second call of Initialize would read the list twice for each change.
    for (auto signal : {&GeneralListDetailform::ItemDeleted, &GeneralListDetailform::ItemRenamed,
                        &GeneralListDetailform::ItemAdded, &GeneralListDetailform::ItemCopied,
                        &GeneralListDetailform::ItemMarkedReadOnly})
        connect(this, signal, this, &GeneralListDetailform::list_changed, Qt::DirectConnection);
    setViewMode(DetailView);
}

// --- Defaults of the hooks ---

bool GeneralListDetailform::_addDetailItem()
{
    return false;
}

bool GeneralListDetailform::_removeDetailItems()
{
    // False tells deleteFrom that nothing was removed, and it then leaves the detail as it is.
    return false;
}

QString GeneralListDetailform::ExportFileFilter()
{
    return QString();
}

QString GeneralListDetailform::ImportFileFilter()
{
    return QString();
}

bool GeneralListDetailform::_isExportSupported(GeneralListItem::EListItemType)
{
    return true;
}

bool GeneralListDetailform::_duplicateItem(const QString&, QString)
{
    // A page that keeps this default has ItemCopy report that the item could not be duplicated.
    return false;
}

bool GeneralListDetailform::_verifyNewItem(const QString&, QString&)
{
    // Refuses each name, so a page must override this before its items can be renamed or
    // duplicated. As no reason is given, an in-place edit is put back without a box, while the
    // dialogs show the text acceptDialogName prepared.
    return false;
}

// A page with another limit overrides this alone: the check, its message and the prompt of
// createItem take the number from here.
int GeneralListDetailform::nameLimit() const
{
    return DefaultNameLimit;
}

QString GeneralListDetailform::nameTooLong()
{
    return tr("%1 name should not exceed %2 characters").arg(ItemTypeDisplayName()).arg(nameLimit());
}

void GeneralListDetailform::_showDetail(bool show)
{
    ui->DetailViewCanvas->setVisible(show);
}

// --- The list ---

QString GeneralListDetailform::ItemIconPath(GeneralListItem::EListItemType type, bool readOnly)
{
    // The read-only state chooses the icon only for colour libraries and job templates. A type
    // without a case gives an empty path, and CreateRow then makes a row without an icon.
    switch (type) {
    case GeneralListItem::E_ColorLibrary:
        return readOnly ? QStringLiteral(":/Images/Images/Color_Libraries_button.png")
                        : QStringLiteral(":/Images/Images/Color_Libraries_writeable_button.png");
    case GeneralListItem::E_KolvaneLibrary:
        return QStringLiteral(":/Images/Images/Kolvane logo-tiny-30px.png");
    case GeneralListItem::E_KolvaneLibraryMissing:
        return QStringLiteral(":/Images/Images/Kolvane logo-BW.png");
    case GeneralListItem::E_JobTemplate:
        return readOnly ? QStringLiteral(":/Images/Images/Job_Libraries_button.png")
                        : QStringLiteral(":/Images/Images/Job_Libraries_writeable_button.png");
    case GeneralListItem::E_Job:
        return QStringLiteral(":/Images/Images/Jobs_writeable_button.png");
    case GeneralListItem::E_UserProfile:
        return QStringLiteral(":/Images/Images/User_Profiles_writeable_button.png");
    }
    return QString();
}

// The row comes back without a list, so the caller owns it: showRows hands it to the list, and
// showHeldItems deletes it after comparing.
QListWidgetItem* GeneralListDetailform::CreateRow(const GeneralListItem& item, bool editable)
{
    const QString icon = ItemIconPath(item.type, item.readOnly);
    auto* row = icon.isEmpty() ? new QListWidgetItem(item.name) : new QListWidgetItem(QIcon(icon), item.name);
    const bool cloud = item.type == GeneralListItem::E_KolvaneLibrary;
    row->setData(Qt::ToolTipRole,
                 PlainToolTip::of(cloud ? QStringLiteral("Kolvane\u2122 - ") + item.description : item.description));
    row->setData(ListItemRoles::Type, int(item.type));
    // A cloud library counts as read only whatever its own flag says; the Cloud role beside it
    // tells the two cases apart.
    row->setData(ListItemRoles::ReadOnlyOrCloud, item.readOnly || cloud);
    row->setData(ListItemRoles::Cloud, cloud);
    // List widget items are not editable by default, so without this flag the view would not open
    // the delegate's editor.
    if (editable)
        row->setFlags(row->flags() | Qt::ItemIsEditable);
    return row;
}

void GeneralListDetailform::tellUnreadList(DataSourceInterface* source)
{
    // Remembered even when the list did read: deleteUnconfirmed, readsDisagreed, markFailure and
    // markUnconfirmed later ask this source how the last operation ended.
    m_listSource = source;
    const auto* instrument = qobject_cast<InstrumentSource*>(source);
    // A list that is unread because no instrument is connected brings neither the box nor the
    // notice.
    if (!instrument || !instrument->lastListUnread() || !InstrumentSource::isConnected())
        return;
    // setListData and showHeldItems clear this flag before GetListItems and use it afterwards, so
    // the notice appears only if this method runs during that call.
    m_listUnread = true;
    Prompt::warning(this, tr("Warning"),
                    tr("The instrument's list of the %1 items could not be read, so what it holds is not shown. "
                       "Check the connection and try again.")
                        .arg(ItemTypeDisplayName()));
}

QString GeneralListDetailform::unreadListText()
{
    return tr("The instrument's list of the %1 items could not be read: what it holds is not shown.")
        .arg(ItemTypeDisplayName());
}

void GeneralListDetailform::setListData()
{
    QVector<GeneralListItem> items;
    m_listUnread = false;
    GetListItems(items);
    showRows(items);
}

// Reads what the side holds, but rebuilds the list only when something shown would differ. Rows
// are compared by position, so the same items in another order count as a difference.
void GeneralListDetailform::showHeldItems()
{
    QVector<GeneralListItem> items;
    const bool wasUnread = m_listUnread;
    m_listUnread = false;
    GetListItems(items);
    FormListWidget* list = ui->ListWidget;
    // A list that turned from read to unread, or back, counts as changed even with equal rows,
    // because the notice has to appear or go.
    bool same = m_listUnread == wasUnread && items.size() == list->count();
    for (int row = 0; same && row < items.size(); ++row) {
        // Builds the row just as showRows would and compares it role by role. The icon needs no
        // comparison, since it follows from the type and the read-only state, which are compared.
        const std::unique_ptr<QListWidgetItem> wanted(CreateRow(items.at(row), m_editable));
        const QListWidgetItem* shown = list->item(row);
        for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), ListItemRoles::Type,
                         ListItemRoles::ReadOnlyOrCloud, ListItemRoles::Cloud})
            same = same && shown->data(role) == wanted->data(role);
    }
    // Rows that still show what the side holds keep their selection and detail.
    if (same)
        return;
    // The name is copied out first because showRows deletes the row that `current` points to. If
    // the item is gone afterwards, nothing is selected.
    const QListWidgetItem* current = list->currentItem();
    const QString currentName = current && current->isSelected() ? current->text() : QString();
    showRows(items);
    if (!currentName.isEmpty())
        selectAddedItem(currentName);
}

void GeneralListDetailform::followKeptItems(DataSourceInterface* source)
{
    // A page on any other source stays unconnected. The unique connection lets a page call this
    // repeatedly without reading several times for one signal.
    if (qobject_cast<DBSource*>(source))
        connect(DataAccessor::Instance(), &DataAccessor::itemKeptFromInstrument, this,
                &GeneralListDetailform::showHeldItems, Qt::UniqueConnection);
}

void GeneralListDetailform::showRows(const QVector<GeneralListItem>& items)
{
    // Clearing deletes the row objects, so pointers to them taken earlier dangle from here on;
    // callers must keep names or item copies instead.
    ui->ListWidget->clear();
    HideDetail();
    for (const GeneralListItem& item : qAsConst(items)) {
        QListWidgetItem* row = CreateRow(item, m_editable);
        ui->ListWidget->addItem(row);
    }
    ui->ListWidget->show();
    // No row is current after a rebuild, so no detail is read until something is selected.
    ui->ListWidget->setCurrentRow(-1);
    ui->unreadListLabel->setText(m_listUnread ? unreadListText() : QString());
    ui->unreadListNotice->setVisible(m_listUnread);
}

// Slots named on_object_signal are connected by name in setupUi. Renaming the widget or the slot
// still compiles, but the button then does nothing.
void GeneralListDetailform::on_readListAgainButton_clicked()
{
    list_changed();
}

void GeneralListDetailform::list_changed()
{
    WaitCursor wait;
    setListData();
}

// Besides arranging the views, a switch to the detail mode reads the current item's detail again,
// even when that mode is already on. deleteFrom and on_minusDetailButton_clicked rely on this to
// show what a removal left.
void GeneralListDetailform::setViewMode(GeneralListDetailform::ViewMode mode)
{
    FormListWidget* list = ui->ListWidget;
    list->setUniformItemSizes(true);
    if (mode == GridView) {
        _showDetail(false);
        // The list takes the width the detail leaves; of the detail only its
        // bar with the mode buttons stays, as narrow as it can be.
        if (ui->DetailViewWidget->maximumWidth() == QWIDGETSIZE_MAX)
            m_detailModeSizes = ui->splitter->sizes();
        // The narrowed maximum also marks that the grid is on: a second click on the grid button
        // then does not save the grid's sizes over those of the detail mode, and the other branch
        // knows that there is a width to give back.
        ui->DetailViewWidget->setMaximumWidth(modeBarWidth());
        list->setGridSize(QSize(200, 50));
        // A cell as wide as its own name: a size shared by every row is the
        // first row's, and longer names were cut to it.
        list->setUniformItemSizes(false);
        list->setViewMode(QListView::IconMode);
        list->setResizeMode(QListView::Adjust);
        list->setFlow(QListView::LeftToRight);
    } else if (mode == DetailView) {
        if (ui->DetailViewWidget->maximumWidth() != QWIDGETSIZE_MAX) {
            ui->DetailViewWidget->setMaximumWidth(QWIDGETSIZE_MAX);
            // Sizes taken before the page was laid out are all zero and mean nothing.
            int total = 0;
            // Saved sizes of 300 and 700 add up to 1000 and are restored. Sizes of 0 and 0, or an
            // empty list, add up to 0 and leave the splitter as it is.
            for (int size : qAsConst(m_detailModeSizes))
                total += size;
            if (total > 0)
                ui->splitter->setSizes(m_detailModeSizes);
        }
        list->setGridSize(QSize());
        list->setViewMode(QListView::ListMode);
        list->setResizeMode(QListView::Fixed);
        list->setFlow(QListView::TopToBottom);
        // The canvas comes back with the mode, also when no row is current:
        // otherwise a later selection would fill a detail that stays hidden.
        _showDetail(true);
        if (QListWidgetItem* current = list->currentItem())
            setDetailData(current->text(), GeneralListItem::EListItemType(current->data(ListItemRoles::Type).toInt()));
    }
    list->setMovement(QListView::Snap);
}

int GeneralListDetailform::modeBarWidth() const
{
    QWidget* bar = ui->DetailDecorationWidget;
    const QMargins margins = bar->layout()->contentsMargins();
    // Margins of 9 and 9, a spacing of 6 and two buttons of 24 give 72, unless the bar's own
    // minimum is larger. A negative spacing, which a layout may report when it has no single
    // value, counts as 0.
    const int buttons = margins.left() + margins.right() + qMax(0, bar->layout()->spacing())
                        + ui->detailViewPushButton->sizeHint().width() + ui->listViewPushButton->sizeHint().width();
    return qMax(bar->minimumSizeHint().width(), buttons);
}

// Reads the current item's detail only while the detail pane is visible. An item highlighted on a
// hidden page gets its detail later, from showEvent.
void GeneralListDetailform::DisplayDetail()
{
    QListWidgetItem* current = ui->ListWidget->currentItem();
    if (!current)
        return;
    WaitCursor wait;
    if (ui->DetailViewWidget->isVisible())
        setDetailData(current->text(), GeneralListItem::EListItemType(current->data(ListItemRoles::Type).toInt()));
    if (QWidget* content = DetailViewContent())
        content->show();
    // The name on record for this row: on_ListWidget_itemChanged compares the edited text with it,
    // passes it on as the old name and puts it back when the new one is refused.
    m_currentName = current->text();
}

// Leaves m_currentName alone, because the in-place rename hides the detail before it uses that
// name.
void GeneralListDetailform::HideDetail()
{
    if (QWidget* content = DetailViewContent()) {
        content->hide();
        ui->plusMinusDetailButtonBox->hide();
    }
}

void GeneralListDetailform::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && deleteFrom(focusWidget())) {
        event->accept();
        return;
    }
    // An ignored key event travels on to the parent widget, so keys with no use here still reach
    // the surrounding window.
    event->ignore();
}

// The constructor installs this filter on the list only; a page that wants Delete handled in its
// detail must install it on its content widget as well. The result of deleteFrom decides whether
// the view still gets the key: true keeps it from the view, false lets it through.
bool GeneralListDetailform::eventFilter(QObject* watched, QEvent* event)
{
    // Delete in the list or in the detail is the page's: the views would take
    // it as a search for its character.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete
        && (watched == ui->ListWidget || watched == DetailViewContent()))
        return deleteFrom(static_cast<QWidget*>(watched));
    return QWidget::eventFilter(watched, event);
}

bool GeneralListDetailform::deleteFrom(QWidget* view)
{
    // A page that deletes nothing still consumes the key, so the view does not start a search with
    // it.
    if (!m_deletesItems)
        return true;
    // Rows of the shown detail go through the page's own removal (a page
    // without one deletes nothing there); anything else is the list's.
    QWidget* content = DetailViewContent();
    if (view && content && content->isVisible() && (view == content || content->isAncestorOf(view))) {
        if (_removeDetailItems())
            setViewMode(DetailView);
        return true;
    }
    // Without a current row there is nothing to delete, and false gives the key back to whoever
    // sent it.
    if (!ui->ListWidget->currentItem())
        return false;
    ItemDeleteSelected();
    return true;
}

void GeneralListDetailform::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // This text is put together at run time from the item type, so retranslateUi cannot supply
        // it and it has to be set again in the new language.
        if (m_listUnread)
            ui->unreadListLabel->setText(unreadListText());
    }
}

// --- Rows and selection ---

GeneralListItem GeneralListDetailform::itemOfRow(int row) const
{
    // Only the name and type are read back, which is what rowOfItem needs to find the row again;
    // the other fields keep their defaults. A row outside the list gives an untouched item.
    GeneralListItem item;
    if (QListWidgetItem* listItem = ui->ListWidget->item(row)) {
        item.name = listItem->text();
        item.type = GeneralListItem::EListItemType(listItem->data(ListItemRoles::Type).toInt());
    }
    return item;
}

// Reverses the order the selection model reports, which need not be the order of the rows.
QVector<GeneralListItem> GeneralListDetailform::selectedItemsFromEnd() const
{
    const QModelIndexList rows = ui->ListWidget->selectionModel()->selectedRows();
    QVector<GeneralListItem> items;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        items.append(itemOfRow(it->row()));
    return items;
}

// Sorts by row, the bottom one first. If the model reports rows 2, 5 and 3, this gives the items
// of 5, 3 and 2, where selectedItemsFromEnd gives those of 3, 5 and 2.
QVector<GeneralListItem> GeneralListDetailform::selectedItemsDescending() const
{
    QVector<int> rows;
    for (const QModelIndex& index : ui->ListWidget->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QVector<GeneralListItem> items;
    for (int row : qAsConst(rows))
        items.append(itemOfRow(row));
    return items;
}

int GeneralListDetailform::rowOfItem(const GeneralListItem& item) const
{
    // The type is compared too, as a list may show two kinds of item under one name. The result -1
    // for an item no longer listed can be passed on: the item operations look the row up, find
    // none and return.
    for (int row = 0; row < ui->ListWidget->count(); ++row) {
        const QListWidgetItem* listItem = ui->ListWidget->item(row);
        if (listItem->text() == item.name && listItem->data(ListItemRoles::Type).toInt() == int(item.type))
            return row;
    }
    return -1;
}

// The list is read again although the operation failed: part of it may have taken effect, and a
// name edited in place has to give way to the one still stored.
void GeneralListDetailform::reportFailure(const QString& message)
{
    Prompt::warning(this, tr("Warning"), message);
    list_changed();
}

void GeneralListDetailform::sendScreenCommand(const QString& command)
{
    if (PageSide::of(this) == PageSide::None || !InstrumentSource::isConnected())
        return;
    // The screen follows the list; what it answers changes nothing here.
    ReplyReader::ask(command);
}

void GeneralListDetailform::on_ListWidget_itemSelectionChanged()
{
    const bool selected = !ui->ListWidget->selectedItems().isEmpty();
    ui->minusButton->setEnabled(selected);
    ui->duplicateButton->setEnabled(selected);
    // Detail rows selected until now belonged to the previous item, so the button that removes
    // them goes off with each change of selection.
    ui->minusDetailButton->setEnabled(false);
    // One command goes out before the detail is read or hidden and one after it; both are dropped
    // when the page has no side or no instrument is connected.
    sendScreenCommand(QStringLiteral("menu go sync"));
    if (selected)
        DisplayDetail();
    else
        HideDetail();
    sendScreenCommand(QStringLiteral("menu go home"));
}

// --- Deleting ---

void GeneralListDetailform::ItemDeleteSelected()
{
    // Copied before the question and the deletions, since neither the selection nor the row
    // numbers outlast the first reread.
    const QVector<GeneralListItem> items = selectedItemsDescending();
    if (items.isEmpty())
        return;
    QStringList names;
    for (const GeneralListItem& item : items)
        names << item.name;
    if (!confirmDelete(this, names))
        return;
    // Each deletion rebuilds the list, so the row is looked up anew for each item. One that has
    // vanished in the meantime gives -1 and is passed over.
    for (const GeneralListItem& item : items)
        ItemDelete(rowOfItem(item));
}

bool GeneralListDetailform::confirmDelete(QWidget* parent, const QStringList& names)
{
    const QString text = names.size() == 1 ? tr("Do you really want to delete this item?")
                                           : tr("Do you really want to delete these items?");
    // The names go into the box one per line, and Cancel is the default, so pressing Enter deletes
    // nothing.
    return Prompt::message(QMessageBox::Warning, parent, tr("Confirm Delete"), text, names.join(QLatin1Char('\n')),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

void GeneralListDetailform::ItemDelete(int row)
{
    HideDetail();
    if (!ui->ListWidget->item(row))
        return;
    const GeneralListItem item = itemOfRow(row);
    // False from deleteItem covers two endings: the item was not deleted, or the request went out
    // and its effect is unknown. The source's state tells them apart, and it must be asked before
    // reportFailure reads the list again.
    if (deleteItem(item))
        emit ItemDeleted();
    else if (deleteUnconfirmed())
        reportFailure((readsDisagreed() ? tr("%1 \"%2\" was sent to be deleted, but the instrument's answers on "
                                             "whether it still holds it disagreed: its deletion is not confirmed.")
                                        : tr("%1 \"%2\" was sent to be deleted, but the instrument did not tell "
                                             "whether it still holds it: its deletion is not confirmed."))
                          .arg(ItemTypeDisplayName(), item.name));
    else
        reportFailure(tr("%1 \"%2\" could not be deleted.").arg(ItemTypeDisplayName(), item.name));
}

bool GeneralListDetailform::deleteUnconfirmed() const
{
    // The cast gives null for a missing source and for one that is not an instrument, so such a
    // page gets the plain failure message.
    const auto* instrument = qobject_cast<const InstrumentSource*>(m_listSource.data());
    return instrument && instrument->lastDeleteUnconfirmed();
}

// Separates contradictory answers from a missing answer. It only selects the wording, once an
// operation is already known to be unconfirmed.
bool GeneralListDetailform::readsDisagreed() const
{
    const auto* instrument = qobject_cast<const InstrumentSource*>(m_listSource.data());
    return instrument && instrument->lastReadsDisagreed();
}

void GeneralListDetailform::ItemDeleteAll()
{
    // No default button: Enter answers nothing here, only OK deletes.
    const QMessageBox::StandardButton answer = Prompt::destructiveQuestion(
        QMessageBox::Question, this, QString(), tr("All items have been selected for deletion"),
        tr("Do you really want to delete all items?"), QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        HideDetail();
        if (!deleteAllItems())
            Prompt::warning(this, tr("Warning"),
                            !deleteUnconfirmed() ? tr("Not every %1 could be deleted.").arg(ItemTypeDisplayName())
                            : readsDisagreed()
                                ? tr("Every %1 was sent to be deleted, but two reads of the instrument's list "
                                     "disagreed: the deletion is not confirmed.")
                                      .arg(ItemTypeDisplayName())
                                : tr("Every %1 was sent to be deleted, but the instrument's list could not be read: "
                                     "the deletion is not confirmed.")
                                      .arg(ItemTypeDisplayName()));
    }
    // Emitted whatever the answer and the outcome, so the list is also read again when only some
    // of the items went.
    emit ItemDeleted();
}

// --- Renaming ---

bool GeneralListDetailform::withinNameLimit(const QString& name, QString& message)
{
    // A name of exactly the limit passes. The size counts UTF-16 units, so a character outside the
    // basic plane, such as an emoji, takes two.
    if (name.size() <= nameLimit())
        return true;
    message = nameTooLong();
    return false;
}

bool GeneralListDetailform::acceptDialogName(const QString& name, QString& message)
{
    if (!withinNameLimit(name, message))
        return false;
    // Prepared as the default reason: a page that refuses the name without writing a text of its
    // own leaves this one for the box.
    message = tr("%1 with same name already exists").arg(ItemTypeDisplayName());
    return _verifyNewItem(name, message);
}

bool GeneralListDetailform::askNewName(const QString& title, const QString& label, const QString& initial,
                                       QString& name)
{
    // Asks until a name is accepted or the user gives up; cancelling and confirming an empty name
    // both count as giving up. After a refusal the dialog opens with `initial` again, not with the
    // refused name.
    for (;;) {
        bool ok = false;
        name = Prompt::getText(this, title, label, QLineEdit::Normal, initial, &ok);
        if (!ok || name.isEmpty())
            return false;
        QString message;
        if (acceptDialogName(name, message))
            return true;
        if (!message.isEmpty())
            Prompt::warning(this, QString(), message);
    }
}

void GeneralListDetailform::ItemRenameSelected()
{
    // Works on copies of the selected items, as a successful rename rebuilds the list before the
    // next dialog opens.
    for (const GeneralListItem& item : selectedItemsFromEnd())
        ItemRename(rowOfItem(item));
}

void GeneralListDetailform::ItemRename(int row)
{
    if (!ui->ListWidget->item(row))
        return;
    const QString oldName = ui->ListWidget->item(row)->text();
    QString name;
    if (!askNewName(tr("Rename Selected Item"), tr("Item Rename:"), oldName, name))
        return;
    // Hidden only once a name has been accepted, so a cancelled dialog leaves the detail in view.
    HideDetail();
    if (renameItem({oldName, name}))
        emit ItemRenamed();
    else
        reportFailure(tr("%1 \"%2\" could not be renamed to \"%3\".").arg(ItemTypeDisplayName(), oldName, name));
}

void GeneralListDetailform::on_ListWidget_itemChanged(QListWidgetItem* item)
{
    QListWidgetItem* current = ui->ListWidget->currentItem();
    // The signal comes for any change to a row's data, including changes made by code. Only the
    // current row counts, and only after DisplayDetail has recorded a name to compare with.
    if (!current || item != current || m_currentName.isEmpty())
        return;
    const QString name = current->text();
    if (name == m_currentName)
        return;
    // The editor takes a name of any length: a longer one is refused here, as
    // in the dialogs, rather than cut without a word.
    QString error;
    if (!withinNameLimit(name, error) || !_verifyNewItem(name, error)) {
        if (!error.isEmpty())
            Prompt::warning(this, QString(), error);
        // Setting the text fires this slot once more; the name then equals m_currentName and the
        // nested call returns early.
        current->setText(m_currentName);
        return;
    }
    HideDetail();
    if (renameItem({m_currentName, name}))
        emit ItemRenamed();
    else
        reportFailure(tr("%1 \"%2\" could not be renamed to \"%3\".").arg(ItemTypeDisplayName(), m_currentName, name));
}

// --- Duplicating ---

void GeneralListDetailform::ItemCopySelected()
{
    for (const GeneralListItem& item : selectedItemsFromEnd())
        ItemCopy(rowOfItem(item));
}

void GeneralListDetailform::ItemCopy(int row)
{
    if (!ui->ListWidget->item(row))
        return;
    const QString source = ui->ListWidget->item(row)->text();
    QString name;
    // The name proposed for a copy of "Red" is "Redcopy". It passes the same checks as a typed
    // one, so a source name close to the limit can make the proposal too long.
    if (!askNewName(tr("Duplicate %1").arg(ItemTypeDisplayName()), CopyInstructions(source),
                    source + QStringLiteral("copy"), name))
        return;
    HideDetail();
    // The inner block ends the wait cursor before a box can open or the list is read.
    bool copied = false;
    {
        WaitCursor wait;
        copied = _duplicateItem(source, name);
    }
    if (copied) {
        // This signal has to come before the selection: it brings the copy's row into the list,
        // where selectAddedItem then looks for it.
        emit ItemCopied();
        selectAddedItem(name);
    } else
        reportFailure(tr("%1 \"%2\" could not be duplicated as \"%3\".").arg(ItemTypeDisplayName(), source, name));
}

// --- Exporting and importing ---

QString GeneralListDetailform::startFolder(const QString& key)
{
    // Else the home folder, as for backups: an empty folder would put a
    // dialog that proposes "<folder>/<name>" at the root of the file system.
    const QString remembered = QSettings().value(key).toString();
    return remembered.isEmpty() ? QDir::homePath() : remembered;
}

void GeneralListDetailform::ItemExportSelected()
{
    for (const GeneralListItem& item : selectedItemsFromEnd())
        ItemExport(rowOfItem(item));
}

void GeneralListDetailform::ItemExport(int row)
{
    if (!ui->ListWidget->item(row))
        return;
    const GeneralListItem item = itemOfRow(row);
    // Tested before the file dialog opens, so nobody chooses a file for an item that cannot be
    // exported.
    if (!_isExportSupported(item.type)) {
        Prompt::critical(this, tr("Export failed"), tr("Export not supported!"));
        return;
    }
    const QString extension = FileExtension();
    const QString caption = tr("Export ") + ItemTypeDisplayName() + QLatin1Char(' ') + item.name;
    // The item's name as a file name: what a file name cannot hold is
    // replaced, and a name too long for one is cut.
    QString proposal =
        startFolder(QLatin1String(ExportDirectoryKey)) + QLatin1Char('/') + ExportFileName::proposal(item.name, extension);
    QString path;
    // A file that cannot be written is not attempted: the box says why, and
    // the dialog comes again with a name in a folder that can be written.
    for (;;) {
        path = Prompt::getSaveFileName(this, caption, proposal, ExportFileFilter());
        if (path.isEmpty())
            return;
        const QFileInfo chosen(path);
        // With the extension ".abc", "Red.ABC" is measured as it stands and has the base name
        // "Red", while "Red" is measured as "Red.abc". The completed name serves the length check
        // and its message; exportItem receives the path as chosen.
        QString fileName = chosen.fileName();
        QString baseName = fileName;
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            baseName.chop(extension.size());
        else
            fileName += extension;
        // The next proposal is placed in this folder. When it is missing, the climb below also
        // stops at the root, whose parent is itself, and so cannot run forever.
        QString folder = chosen.absolutePath();
        QString problem;
        if (!QFileInfo(folder).isDir()) {
            problem = tr("The folder %1 does not exist. Choose another folder.").arg(QDir::toNativeSeparators(folder));
            // The nearest folder above it that is still there.
            while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
                folder = QFileInfo(folder).path();
        }
        // Checked even when the folder is missing, so one box can name both problems. The message
        // counts UTF-8 bytes, not letters: 150 times "é" makes 300 bytes. Its maximum leaves room
        // for the suffix of a temporary file.
        if (!ExportFileName::fits(fileName)) {
            problem += (problem.isEmpty() ? QString() : QStringLiteral("\n"))
                + tr("The file name is too long: it takes %1 bytes, and a file name here can take at most %2. "
                     "A shorter name is proposed.")
                      .arg(fileName.toUtf8().size())
                      .arg(ExportFileName::MaximumFileNameBytes - ExportFileName::TemporarySuffixBytes);
        }
        if (problem.isEmpty())
            break;
        Prompt::warning(this, tr("Export failed"), problem);
        proposal = QDir(folder).filePath(ExportFileName::proposal(baseName, extension));
    }
    // Stored before the export runs, so the next dialog opens in this folder even if the export
    // fails.
    QSettings().setValue(QLatin1String(ExportDirectoryKey), QFileInfo(path).absolutePath());
    WaitCursor wait;
    exportItem(item, path);
}

void GeneralListDetailform::ImportItem()
{
    const QString folder = startFolder(QLatin1String(ImportDirectoryKey));
    const QString path =
        Prompt::getOpenFileName(this, tr("Import %1").arg(ItemTypeDisplayName()), folder, ImportFileFilter());
    // A cancelled dialog returns an empty path; leaving here keeps the remembered folder
    // unchanged.
    if (path.isEmpty())
        return;
    QSettings().setValue(QLatin1String(ImportDirectoryKey), QFileInfo(path).absolutePath());
    WaitCursor wait;
    importItem(path);
}

QStringList GeneralListDetailform::rowNames() const
{
    QStringList names;
    for (int row = 0; row < ui->ListWidget->count(); ++row)
        names << ui->ListWidget->item(row)->text();
    return names;
}

// Compares by name alone: with A and B before and A, B and C now, the result is C. A new row whose
// name was already listed is not found.
QStringList GeneralListDetailform::newRows(const QStringList& before) const
{
    QStringList added;
    for (const QString& name : rowNames()) {
        if (!before.contains(name))
            added << name;
    }
    return added;
}

// Selects the first row of that name and returns false when there is none. On a hidden page the
// name is also kept, so that showEvent can bring up the detail later.
bool GeneralListDetailform::selectAddedItem(const QString& name)
{
    // A page that is not shown reads no detail (DisplayDetail).
    if (isVisible())
        m_highlightWhenShown.clear();
    else
        m_highlightWhenShown = name;
    FormListWidget* list = ui->ListWidget;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text() != name)
            continue;
        // A changed selection leads through on_ListWidget_itemSelectionChanged to DisplayDetail,
        // so no separate call is needed to fill the detail.
        list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        list->scrollToItem(list->item(row));
        return true;
    }
    return false;
}

void GeneralListDetailform::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Taken and cleared in one step, so a request is served once and a later showing of the page
    // does not repeat it.
    const QString name = std::exchange(m_highlightWhenShown, QString());
    if (name.isEmpty())
        return;
    // If the row was already selected while the page was hidden, selecting it again would signal
    // no change, so its detail is read directly.
    const QListWidgetItem* current = ui->ListWidget->currentItem();
    if (current && current->text() == name && current->isSelected())
        DisplayDetail();
    else
        selectAddedItem(name);
}

void GeneralListDetailform::tellStoredName(const QString& wanted, const QString& stored)
{
    // Nothing is said when the name was kept, or when no stored name was reported.
    if (stored.isEmpty() || stored == wanted)
        return;
    const QString kind = ItemTypeDisplayName();
    Prompt::information(this, tr("Import %1").arg(kind),
                        tr("A %1 named %2 already exists. The imported %1 is stored as %3.").arg(kind, wanted, stored));
}

// --- Marking read-only ---

void GeneralListDetailform::ItemMarkReadOnlySelected()
{
    const QVector<GeneralListItem> items = selectedItemsDescending();
    if (items.isEmpty())
        return;
    const QString kind = ItemTypeDisplayName();
    const QString text = tr("Once read only is activated, it is not possible to go back. You will need to copy the %1 "
                            "to make further changes. Do you want to set this %2 as read only?")
                             .arg(kind, kind);
    if (Prompt::warning(this, tr("Confirm Read Only"), text, QMessageBox::Ok | QMessageBox::Cancel,
                        QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // Each mark can rebuild the list, so the row is looked up again from the item's name and type.
    for (const GeneralListItem& item : items)
        ItemMarkReadOnly(rowOfItem(item));
    // The list is read anew after the change; the items just marked stay the
    // selection, so their detail stays in view.
    selectAddedItem(items.last().name);
    // The items run from the bottom up, so the call above selected the topmost marked row and
    // cleared the rest. The loop adds the others by name.
    FormListWidget* list = ui->ListWidget;
    for (const GeneralListItem& item : items) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->text() == item.name)
                list->item(row)->setSelected(true);
        }
    }
}

void GeneralListDetailform::ItemMarkReadOnly(int row)
{
    if (!ui->ListWidget->item(row))
        return;
    const GeneralListItem item = itemOfRow(row);
    // What the instrument side says afterwards is of this mark alone.
    if (auto* instrument = qobject_cast<InstrumentSource*>(m_listSource.data()))
        instrument->setLastTransferError(QString());
    // A failure is told by the best knowledge there is: first a mark that was sent but not
    // confirmed, then the reason the instrument side recorded, and last the general message.
    if (markReadOnlyItem(item))
        emit ItemMarkedReadOnly();
    else if (markUnconfirmed())
        reportFailure((readsDisagreed() ? tr("%1 \"%2\" was sent to be set read only, but two reads of its mark "
                                             "disagreed: the mark is not confirmed.")
                                        : tr("%1 \"%2\" was sent to be set read only, but the instrument did not "
                                             "tell its mark: the mark is not confirmed."))
                          .arg(ItemTypeDisplayName(), item.name));
    else if (!markFailure().isEmpty())
        reportFailure(markFailure());
    else
        reportFailure(tr("%1 \"%2\" could not be set read only.").arg(ItemTypeDisplayName(), item.name));
}

QString GeneralListDetailform::markFailure() const
{
    const auto* instrument = qobject_cast<const InstrumentSource*>(m_listSource.data());
    // Empty for a source that is not an instrument, which leads ItemMarkReadOnly to its general
    // message.
    return instrument ? instrument->lastTransferError() : QString();
}

bool GeneralListDetailform::markUnconfirmed() const
{
    const auto* instrument = qobject_cast<const InstrumentSource*>(m_listSource.data());
    return instrument && instrument->lastMarkUnconfirmed();
}

// --- Creating ---

bool GeneralListDetailform::createItem()
{
    // Returns true in each of its endings, cancelling included, so the result does not tell
    // whether an item was created.
    const QString kind = ItemTypeDisplayName();
    QString entry;
    for (;;) {
        bool ok = false;
        // The variable is both the starting text and the result, so a refused name comes back for
        // correction instead of having to be typed again.
        entry = Prompt::getText(this, kind, tr("Enter %1 Name (Maximum of %2 characters)").arg(kind).arg(nameLimit()),
                                QLineEdit::Normal, entry, &ok);
        if (!ok)
            return true;
        // An empty name is not a way out here, unlike in askNewName: the prompt simply returns
        // until a name is given or the user cancels.
        if (entry.isEmpty())
            continue;
        QString tooLong;
        if (!withinNameLimit(entry, tooLong)) {
            Prompt::message(QMessageBox::NoIcon, this, QString(), tooLong, QString());
            continue;
        }
        // The hook may change its argument: on success it is taken as the name to highlight, on
        // failure as the reason to show. The copy keeps the typed name for the message and the
        // next prompt.
        QString text = entry;
        // Has to be taken before the creation, since newRows finds the created row by comparing
        // with this list.
        const QStringList before = rowNames();
        if (_DidCreateItemWithName(text)) {
            emit ItemAdded();
            // Highlighted with its detail, as an import or a drop is; the
            // data source may have stored it under a free name of its own.
            const QStringList added = newRows(before);
            // If "Red" was typed and the only new row is "Red1", then "Red1" is highlighted.
            // Without any new row the name itself is tried.
            selectAddedItem(added.contains(text) || added.isEmpty() ? text : added.first());
            return true;
        }
        Prompt::warning(this, QString(), tr("Error occurred when attempting to add %1 %2: %3").arg(kind, entry, text));
    }
}

// --- Buttons ---

void GeneralListDetailform::on_detailViewPushButton_clicked()
{
    setViewMode(DetailView);
}

void GeneralListDetailform::on_listViewPushButton_clicked()
{
    setViewMode(GridView);
}

void GeneralListDetailform::on_plusButton_clicked()
{
    createItem();
}

void GeneralListDetailform::on_minusButton_clicked()
{
    ItemDeleteSelected();
}

void GeneralListDetailform::on_duplicateButton_clicked()
{
    ItemCopySelected();
}

void GeneralListDetailform::on_plusDetailButton_clicked()
{
    _addDetailItem();
}

void GeneralListDetailform::on_minusDetailButton_clicked()
{
    _removeDetailItems();
    // The detail is read again whether or not rows were removed, while deleteFrom does so only
    // after a removal.
    setViewMode(DetailView);
}

void GeneralListDetailform::on_jobTemplatesUpdatePushButton_clicked()
{
    // Runs modally until the user or the download closes it, over the main
    // window, as do its boxes.
    JobTemplatesUpdateDialog dialog(window());
    dialog.initiateJobTemplateDownloads();
}
