/*
 * Shows a page's items as a list and routes what the user does with them: menu actions go to slots
 * of the page, clicks become signals, and drags go to the drop event handler. Initialize must run
 * before a menu can open, and setDropEventHandler before rows can be dragged out or dropped here.
 * The item menu is refilled from a fixed set of actions for the row last pressed. A dragged
 * selection leaves in the formats that the target page's handler checks.
 */
#include "FormListWidget.h"

#include "DataSourceInterface.h"
#include "DropEventHandler.h"
#include "DropFollowUp.h"
#include "FormListDragData.h"
#include "GeneralListDetailform.h"
#include "ListItemRoles.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>

namespace {

// An entry's position here is also its action's index in m_actions, so both lists must keep the
// same order.
const FormListWidget::ItemAction MenuOrder[] = {
    FormListWidget::DeleteAction,    FormListWidget::ExportAction,    FormListWidget::RenameAction,
    FormListWidget::DuplicateAction, FormListWidget::DeleteAllAction, FormListWidget::ReadOnlyAction,
};

int indexOf(FormListWidget::ItemAction which)
{
    for (int i = 0; i < int(std::size(MenuOrder)); ++i) {
        if (MenuOrder[i] == which)
            return i;
    }
    return -1;
}

} // namespace

FormListWidget::FormListWidget(QWidget* parent)
    : QListWidget(parent)
{
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
}

// The order matters: createActions connects to the page stored here, and createMenus adds the
// actions just made.
void FormListWidget::Initialize(GeneralListDetailform* page)
{
    m_page = page;
    createActions();
    createMenus();
}

void FormListWidget::setDropEventHandler(DropEventHandler* handler)
{
    m_handler = handler;
}

// Deleting the old actions also drops their connections, so a repeated call does not trigger a
// page slot twice. Without a page the actions exist but do nothing.
void FormListWidget::createActions()
{
    qDeleteAll(m_actions);
    m_actions.clear();
    for (int i = 0; i < int(std::size(MenuOrder)); ++i)
        m_actions.append(new QAction(this));
    updateActions();
    if (!m_page)
        return;
    connect(action(DeleteAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemDeleteSelected);
    connect(action(ExportAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemExportSelected);
    connect(action(RenameAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemRenameSelected);
    connect(action(DuplicateAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemCopySelected);
    connect(action(DeleteAllAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemDeleteAll);
    connect(action(ReadOnlyAction), &QAction::triggered, m_page, &GeneralListDetailform::ItemMarkReadOnlySelected);
}

// The table holds untranslated literals that tr() looks up at each call, which is why a language
// change only needs to call this again. Before Initialize there are no actions and the loop
// changes nothing.
void FormListWidget::updateActions()
{
    const struct
    {
        ItemAction which;
        const char* text;
        const char* tip;
    } texts[] = {
        {DeleteAction, QT_TR_NOOP("Delete"), QT_TR_NOOP("Delete this item")},
        {ExportAction, QT_TR_NOOP("Export"), QT_TR_NOOP("Export this item")},
        {RenameAction, QT_TR_NOOP("Rename"), QT_TR_NOOP("Rename this item")},
        {DuplicateAction, QT_TR_NOOP("Duplicate"), QT_TR_NOOP("Duplicate this item")},
        {DeleteAllAction, QT_TR_NOOP("Delete All"), QT_TR_NOOP("Delete all items")},
        {ReadOnlyAction, QT_TR_NOOP("Set Read Only"), QT_TR_NOOP("Mark this item as Read Only")},
    };
    for (const auto& entry : texts) {
        if (QAction* a = action(entry.which)) {
            a->setText(tr(entry.text));
            a->setStatusTip(tr(entry.tip));
        }
    }
}

void FormListWidget::createMenus()
{
    delete m_itemMenu;
    delete m_areaMenu;
    m_itemMenu = new QMenu(this);
    m_areaMenu = new QMenu(this);
    for (ItemAction which : MenuOrder) {
        // Removals are remembered in m_removed, so one made before the menu existed still counts
        // here.
        if (!m_removed.testFlag(which))
            m_itemMenu->addAction(action(which));
    }
}

// Null until createActions has run.
QAction* FormListWidget::action(ItemAction which) const
{
    const int index = indexOf(which);
    return index >= 0 && index < m_actions.size() ? m_actions.at(index) : nullptr;
}

// The flag is what lasts: contextMenuEvent empties and refills the menu, and passes m_removed to
// ItemMenuActions to keep the action out.
void FormListWidget::removeItemAction(ItemAction which)
{
    m_removed |= which;
    if (m_itemMenu)
        m_itemMenu->removeAction(action(which));
}

void FormListWidget::removeRenameAction()
{
    removeItemAction(RenameAction);
}

void FormListWidget::removeCopyAction()
{
    removeItemAction(DuplicateAction);
}

void FormListWidget::removeExportAction()
{
    removeItemAction(ExportAction);
}

void FormListWidget::removeReadOnlyAction()
{
    removeItemAction(ReadOnlyAction);
}

// Builds the menu for one row from its side and flags. A writable local row that is neither cloud
// nor a job gets Delete, Set Read Only, Rename, Export and Duplicate; a read-only one loses the
// second and third. An instrument row gets Delete and Delete All. Delete goes in without looking
// at `removed`; the caller takes it out for pages that delete nothing.
QVector<FormListWidget::ItemAction> FormListWidget::ItemMenuActions(PageSide::Side side, bool readOnlyOrCloud,
                                                                    bool cloud, int type, ItemActions removed)
{
    QVector<ItemAction> result{DeleteAction};
    auto add = [&](ItemAction which) {
        if (!removed.testFlag(which))
            result.append(which);
    };
    if (side == PageSide::Local && !readOnlyOrCloud) {
        add(ReadOnlyAction);
        add(RenameAction);
    }
    if (side == PageSide::Local && !cloud && type != GeneralListItem::E_Job) {
        add(ExportAction);
        add(DuplicateAction);
    }
    if (side == PageSide::Instrument)
        add(DeleteAllAction);
    return result;
}

void FormListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The row comes from the last mouse press, not from this event, so a menu opened by the
    // keyboard also refers to the place last pressed.
    QListWidgetItem* row = itemAt(m_lastPressPosition);
    if (!row || !m_itemMenu) {
        // Over no row there is nothing to offer.
        if (m_itemMenu)
            m_itemMenu->hide();
        return;
    }
    // The actions belong to the list and not to the menu, so clearing detaches them without
    // deleting them.
    m_itemMenu->clear();
    QVector<ItemAction> actions =
        ItemMenuActions(PageSide::of(m_page), row->data(ListItemRoles::ReadOnlyOrCloud).toBool(),
                        row->data(ListItemRoles::Cloud).toBool(), row->data(ListItemRoles::Type).toInt(), m_removed);
    if (m_page && !m_page->deletesItems())
        actions.removeAll(DeleteAction);
    if (actions.isEmpty()) {
        m_itemMenu->hide();
        return;
    }
    for (ItemAction which : actions)
        m_itemMenu->addAction(action(which));
    m_areaMenu->hide();
    m_itemMenu->popup(event->globalPos());
}

void FormListWidget::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    m_lastPressPosition = event->pos();
    // A right press keeps the highlighted row's detail: its menu acts on that row.
    if (event->button() == Qt::LeftButton)
        m_dragStartPosition = event->pos();
}

// The detail is asked for on release, after the base class has settled the selection. A click that
// leaves its row unselected, or a release over another row than the current one, shows nothing.
void FormListWidget::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    QListWidgetItem* row = itemAt(event->pos());
    if (event->button() == Qt::LeftButton && row && row == currentItem() && row->isSelected())
        emit showDetail();
}

// Read-only and cloud rows do not emit.
void FormListWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    QListWidgetItem* row = currentItem();
    if (row && !row->data(ListItemRoles::ReadOnlyOrCloud).toBool())
        emit sgItemDoubleClicked(row->text());
}

void FormListWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Moving with a button held never draws a selection band: it drags.
    if (!dragEnabled() || event->buttons() == Qt::NoButton)
        return;
    // Horizontal and vertical travel are added: with a start distance of 10, moving 6 across and 4
    // down starts a drag, 5 and 4 does not.
    if ((event->pos() - m_dragStartPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!currentItem())
        return;
    startDrag(Qt::CopyAction);
}

void FormListWidget::startDrag(Qt::DropActions)
{
    // The dragged rows keep their detail while the drag runs.
    auto* drag = new QDrag(this);
    drag->setMimeData(createDragData());
    // Must exist before exec and outlive the post below. A drop on a page of this program posts
    // its copy while this mark stands; the detail request then queues behind it, and both are
    // released in that order when the mark is destroyed on return.
    DropFollowUp::Drag running;
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    // The copy a drop started runs once the drag has ended, and may refresh
    // this side: the highlighted row's detail comes back after it.
    DropFollowUp::post(this, [this] { emit showDetail(); });
}

// The caller takes ownership. Without a handler the data stays empty, so no page recognises the
// drag.
QMimeData* FormListWidget::createDragData() const
{
    auto* data = new QMimeData;
    if (!m_handler)
        return data;
    QVector<FormListDragData::Item> rows;
    for (QListWidgetItem* row : selectedItems()) {
        const qint32 type = row->data(ListItemRoles::Type).toInt();
        rows.append({row->text(), GeneralListItem::EListItemType(type)});
    }
    // Without a data source the row format is left out, while the text and the class token are
    // still written.
    if (DataSourceInterface* source = DropEventHandler::CargoSource(m_handler->FormWidgetDragCargo()))
        FormListDragData::write(*data, *source, rows);
    data->setText(m_handler->DataType());
    data->setData(DropEventHandler::ClassTokenFormat(), QByteArray::number(m_handler->ClassToken()));
    return data;
}

void FormListWidget::dragEnterEvent(QDragEnterEvent* event)
{
    QListWidget::dragEnterEvent(event);
    if (!m_handler)
        return;
    // Linux file managers add the paths as text too: URLs decide for files.
    const QMimeData* data = event->mimeData();
    if (data->hasUrls())
        m_handler->externalDragEnterEvent(event);
    else if (data->hasText())
        m_handler->internalDragEnterEvent(event);
}

// This also runs for files from outside the program; the handler's default test fails for them
// without touching the event, so the base class's answer stands.
void FormListWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QListWidget::dragMoveEvent(event);
    if (m_handler)
        m_handler->internalDragMoveEvent(event);
}

// The base class passes dropped files on through dropMimeData. The handler then looks for rows,
// and finds none unless the drag started in a list of this program.
void FormListWidget::dropEvent(QDropEvent* event)
{
    QListWidget::dropEvent(event);
    if (m_handler)
        m_handler->internalDropEvent(event);
}

void FormListWidget::changeEvent(QEvent* event)
{
    QListWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateActions();
}

// The base class takes only drags with one of these formats, so file drops get through it; rows
// are accepted by the handler instead.
QStringList FormListWidget::mimeTypes() const
{
    return m_handler ? QStringList{QStringLiteral("text/uri-list")} : QStringList();
}

Qt::DropActions FormListWidget::supportedDropActions() const
{
    return m_handler ? Qt::CopyAction : Qt::IgnoreAction;
}

bool FormListWidget::dropMimeData(int index, const QMimeData* data, Qt::DropAction action)
{
    return m_handler ? m_handler->externalDropEventOccurred(index, data, action) : false;
}
