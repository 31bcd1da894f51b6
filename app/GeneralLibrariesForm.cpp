#include "GeneralLibrariesForm.h"

#include "DBSource.h"
#include "FormListWidget.h"
#include "GeneralLibrariesDetailDelegate.h"
#include "Helpers.h"
#include "InstrumentSource.h"
#include "DetailRowRoles.h"
#include "ListItemRoles.h"
#include "Prompt.h"
#include "WaitCursor.h"
#include "ui_GeneralListDetailform.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QMap>
#include <QMimeData>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QUrl>

#include <utility>

namespace {

// Rows measured when the columns are fitted to their contents: the first
// screenfuls are enough, a large library must not be measured row by row.
constexpr int ResizePrecisionRows = 200;

} // namespace

GeneralLibrariesForm::GeneralLibrariesForm(QWidget* parent)
    : GeneralListDetailform(parent)
{
    m_table = new QTableView(ui->DetailViewCanvas);
    m_table->hide();
    m_detailLayout->addWidget(m_table);
    // Clicked or tabbed into, the detail takes the keyboard (Delete acts on its rows).
    m_table->setFocusPolicy(Qt::StrongFocus);
    // Columns are fitted whenever the table is shown or resized: a hidden table has no width to fit them in.
    m_table->installEventFilter(this);
    m_table->setAlternatingRowColors(true);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setSortingEnabled(true);
    m_table->setCornerButtonEnabled(false);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setResizeContentsPrecision(ResizePrecisionRows);
    ui->ListWidget->setDropEventHandler(this);
}

GeneralLibrariesForm::~GeneralLibrariesForm() = default;

void GeneralLibrariesForm::Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail)
{
    GeneralListDetailform::Initialize(false);
    ui->ListDecorationWidget->setVisible(showButtonBars);
    ui->DetailDecorationWidget->setVisible(showButtonBars);
    // Without its button bars the page is a picker, there to choose a colour
    // from, not to manage libraries: it deletes neither libraries nor colours,
    // and its list takes no drop, which could replace a library.
    setDeletesItems(showButtonBars);
    ui->ListWidget->setAcceptDrops(showButtonBars);
    m_table->setSelectionMode(editableDetail ? QAbstractItemView::ExtendedSelection
                                             : QAbstractItemView::SingleSelection);
    if (editableDetail)
        connect(m_table, &QTableView::doubleClicked, this, &GeneralLibrariesForm::_TableDoubleClicked,
                Qt::UniqueConnection);
    m_source = source;
    followKeptItems(source);
    if (qobject_cast<InstrumentSource*>(source)) {
        for (QWidget* button : {static_cast<QWidget*>(ui->duplicateButton), static_cast<QWidget*>(ui->plusButton),
                                static_cast<QWidget*>(ui->editDetailButton), static_cast<QWidget*>(ui->minusDetailButton),
                                static_cast<QWidget*>(ui->plusDetailButton),
                                static_cast<QWidget*>(ui->jobTemplatesUpdatePushButton)})
            button->hide();
    }
    ui->minusDetailButton->setEnabled(false);
}

bool GeneralLibrariesForm::externalDropEventOccurred(int, const QMimeData* data, Qt::DropAction)
{
    if (!data)
        return true;
    for (const QUrl& url : data->urls()) {
        const QString path = Helpers::fromNSUrl(url).toLocalFile();
        const QString refusal = fileDropRefusal(path, FileExtension());
        if (!refusal.isEmpty()) {
            Prompt::information(nullptr, QString(), refusal);
            continue;
        }
        WaitCursor wait;
        importItem(path);
    }
    return true;
}

QString GeneralLibrariesForm::fileDropRefusal(const QString& path, const QString& extension, bool atEnd)
{
    if (atEnd ? path.endsWith(extension) : path.contains(extension))
        return QString();
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty())
        return tr("Invalid file type");
    return tr("Import not supported for file type %1").arg(suffix);
}

bool GeneralLibrariesForm::confirmOverlay(QWidget* parent, const QString& name, const QString& target)
{
    return Prompt::message(QMessageBox::NoIcon, parent, QString(), tr("Object %1 already exists in the %2.").arg(name, target),
                           tr("Do you want to overlay the existing data with this data?"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}

bool GeneralLibrariesForm::hasRoomFor(QWidget* parent, int dropped, int listed, const std::optional<quint16>& capacity)
{
    if (!capacity) {
        Prompt::critical(parent, tr("Error"),
                         tr("The device did not report how much space it has left, so nothing was copied. Please "
                            "try again."));
        return false;
    }
    if (dropped + listed <= int(*capacity))
        return true;
    Prompt::critical(parent, tr("Error"),
                     tr("Maximum number of items reached. Please free up some space on the device first"));
    return false;
}

bool GeneralLibrariesForm::dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    return dropLibraries(source, items);
}

bool GeneralLibrariesForm::dropLibraries(DataSourceInterface* source, const QVector<FormListDragData::Item>& items)
{
    if (!source || !m_source || items.isEmpty())
        return false;
    // Names in character-code order; a name dragged twice counts once, with its last type.
    QMap<QString, GeneralListItem::EListItemType> names;
    for (const FormListDragData::Item& item : items)
        names.insert(item.name, item.type);

    // Libraries that are about to be overlaid still count: the target must
    // hold the new and the old one while the copy runs.
    if (!hasRoomFor(this, names.size(), ui->ListWidget->count(), m_source->MaxNumberOfLibraries()))
        return false;

    // The last library copied is the one highlighted, with its detail, when the drop ends.
    QString added;
    // A copy that failed after the list was last read may have left the
    // side without a library the list shows: read again.
    if (dropEach(names, source, added))
        showHeldItems();
    if (!added.isEmpty())
        selectAddedItem(added);
    return true;
}

bool GeneralLibrariesForm::dropEach(const QMap<QString, GeneralListItem::EListItemType>& names,
                                    DataSourceInterface* source, QString& added)
{
    // A copy has failed since the list was last read.
    bool stale = false;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        QString name = it.key();
        const GeneralListItem::EListItemType type = it.value();
        if (source == m_source) {
            if (type == GeneralListItem::E_KolvaneLibrary || type == GeneralListItem::E_KolvaneLibraryMissing) {
                Prompt::critical(this, tr("Error"), tr("Zuvid Erurary may not contain Kolvane Colors"));
                return stale;
            }
            continue;
        }
        QString message;
        if (!_isLibraryValid(name, source, message)) {
            Prompt::warning(this, tr("Warning"), message);
            continue;
        }
        const Placement placed = placeLibrary(
            name, [&](QString& target) { return _copyLibraryFromDataSource(target, source, type); },
            [&](QString& target) { return _overlayLibraryFromDataSource(target, source, type); });
        switch (placed) {
        case Placement::Copied:
            emit ItemAdded();
            added = name;
            stale = false;
            break;
        case Placement::Skipped:
            break;
        case Placement::NotKnown:
            return stale;
        case Placement::Reported:
            stale = true;
            break;
        // A cancelled overwrite may have left the old library elsewhere.
        case Placement::Cancelled:
            return true;
        case Placement::Failed:
            stale = true;
            if (!tellFailedCopy(source))
                return stale;
            break;
        }
    }
    return stale;
}

GeneralLibrariesForm::Placement GeneralLibrariesForm::placeLibrary(QString& name,
                                                                   const std::function<bool(QString&)>& copy,
                                                                   const std::function<Overlay(QString&)>& overlay)
{
    const DataSourceInterface::Presence presence = _libraryPresence(name);
    if (presence == DataSourceInterface::Presence::NotKnown) {
        // Whether the copy would replace an item is not known: nothing is
        // copied, and nothing is asked on the strength of a list not read.
        Prompt::critical(this, tr("Error"),
                         tr("The list of the %1 could not be read, so %2 was not copied. Check the connection "
                            "and try again.")
                             .arg(m_source->SourceName(), name));
        return Placement::NotKnown;
    }
    if (presence == DataSourceInterface::Presence::NotListed) {
        WaitCursor wait;
        return copy(name) ? Placement::Copied : Placement::Failed;
    }
    if (!confirmOverlay(this, name, m_source->SourceName()))
        return Placement::Skipped;
    WaitCursor wait;
    switch (overlay(name)) {
    case Overlay::Copied:
        return Placement::Copied;
    case Overlay::Cancelled:
        return Placement::Cancelled;
    case Overlay::NotDeleted:
    case Overlay::Reported:
        return Placement::Reported;
    case Overlay::Failed:
        break;
    }
    return Placement::Failed;
}

bool GeneralLibrariesForm::tellFailedCopy(DataSourceInterface* source)
{
    // A copy the operator cancelled on the instrument is no failure, and
    // ends the drop: the box says what became of it. A failure says why:
    // the writing side's reason first, then the reading side's.
    QString reason;
    for (DataSourceInterface* side : {m_source, source}) {
        if (const auto* instrument = qobject_cast<InstrumentSource*>(side)) {
            if (instrument->lastTransferCancelled()) {
                if (!instrument->lastTransferError().isEmpty())
                    Prompt::information(this, tr("Copy cancelled"), instrument->lastTransferError());
                return false;
            }
            if (reason.isEmpty())
                reason = instrument->lastTransferError();
        }
    }
    Prompt::message(QMessageBox::Critical, this, tr("Error"),
                    tr("%1 does not meet the requirements for %2").arg(ItemTypeDisplayName(), m_source->SourceName()),
                    reason);
    return true;
}

GeneralLibrariesForm::Overlay GeneralLibrariesForm::_overlayLibraryFromDataSource(QString& name,
                                                                                DataSourceInterface* source,
                                                                                GeneralListItem::EListItemType type)
{
    GeneralListItem existing;
    existing.name = name;
    existing.type = ordinaryLibraryType();
    if (!_deleteLibrary(existing))
        return Overlay::NotDeleted;
    return _copyLibraryFromDataSource(name, source, type) ? Overlay::Copied : Overlay::Failed;
}

GeneralLibrariesForm::Overlay
GeneralLibrariesForm::overwriteOnInstrument(const std::function<InstrumentOverwrite::Outcome(InstrumentOverwrite&)>& replace)
{
    auto* instrument = qobject_cast<InstrumentSource*>(m_source);
    auto* local = qobject_cast<DBSource*>(m_local);
    if (!instrument || !local)
        return Overlay::Failed;
    InstrumentOverwrite overwrite(*instrument, *local);
    const InstrumentOverwrite::Outcome outcome = replace(overwrite);
    if (outcome == InstrumentOverwrite::Outcome::Replaced) {
        // What the instrument could not take of the new item.
        if (!overwrite.message().isEmpty())
            Prompt::warning(this, tr("Warning"), overwrite.message());
        return Overlay::Copied;
    }
    // A cancelled copy whose old item is back on the instrument ends the drop
    // with a word that says so; anything else says in one box what failed
    // and where the old item is now.
    if (overwrite.cancelled() && outcome == InstrumentOverwrite::Outcome::NotReplaced) {
        Prompt::information(this, tr("Copy cancelled"), overwrite.message());
        return Overlay::Cancelled;
    }
    Prompt::critical(this, tr("Error"), overwrite.message());
    return overwrite.cancelled() ? Overlay::Cancelled : Overlay::Reported;
}

QVariant GeneralLibrariesForm::FormWidgetDragCargo()
{
    return DragCargo(m_source);
}

void GeneralLibrariesForm::setFilter(Ombrel::EFilter filter)
{
    m_filter = filter;
}

Ombrel::EFilter GeneralLibrariesForm::filter()
{
    return m_filter > Ombrel::FilterNone ? Ombrel::FilterNone : m_filter;
}

GeneralLibrariesForm* GeneralLibrariesForm::_thisForm()
{
    return this;
}

void GeneralLibrariesForm::_editLibraryItem(QString, const DetailItem&) {}

GeneralListItem::EListItemType GeneralLibrariesForm::ordinaryLibraryType() const
{
    return GeneralListItem::E_ColorLibrary;
}

void GeneralLibrariesForm::setDetailData(const QString& name, GeneralListItem::EListItemType type)
{
    ui->plusMinusDetailButtonBox->show();
    // Made before the read-only query: on the instrument, making the model
    // selects the library that the query then answers for.
    QAbstractItemModel* model = _itemModelForLibraryName(name, type, filter());

    auto* delegate = new GeneralLibrariesDetailDelegate(m_table);
    if (type == GeneralListItem::E_ColorLibrary && m_source) {
        delegate->setLibraryIcon(m_source->getColorLibraryReadOnly(name)
                                     ? QStringLiteral(":/Images/Images/Color_Libraries_button.png")
                                     : QStringLiteral(":/Images/Images/Color_Libraries_writeable_button.png"));
    } else if (type == GeneralListItem::E_JobTemplate && m_source) {
        delegate->setLibraryIcon(m_source->getJobTemplateReadOnly(name)
                                     ? QStringLiteral(":/Images/Images/Job_Libraries_button.png")
                                     : QStringLiteral(":/Images/Images/Job_Libraries_writeable_button.png"));
    }

    // The previous proxy and delegate go together; the item model belongs to the data source.
    auto* proxy = new QSortFilterProxyModel(this);
    proxy->setSourceModel(model);
    m_table->setModel(proxy);
    for (int column = 0; column <= 8; ++column)
        m_table->setItemDelegateForColumn(column, delegate);
    delete m_proxy;
    delete m_detailDelegate;
    m_proxy = proxy;
    m_detailDelegate = delegate;

    m_table->sortByColumn(1, Qt::AscendingOrder);
    m_table->show();
    fitColumns();
    // The instrument's rows come in after the table is shown, as the view
    // fetches them: each fetch fits the columns to the names it brought.
    connect(proxy, &QAbstractItemModel::rowsInserted, this, &GeneralLibrariesForm::fitColumns);
    connect(proxy, &QAbstractItemModel::modelReset, this, &GeneralLibrariesForm::fitColumns);
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &GeneralLibrariesForm::DetailItemSelectionChanged);
}

void GeneralLibrariesForm::fitColumns()
{
    if (!m_table->isVisible() || !m_table->model())
        return;
    m_table->resizeColumnsToContents();
    // A long name gets its width, up to the table's.
    const int room = m_table->viewport()->width();
    if (m_table->columnWidth(1) > room)
        m_table->setColumnWidth(1, room);
    // The name column is wide however short the names are, and every header
    // keeps room for the sort mark it shows only when sorted by: when the
    // columns would run past the table's edge, the name column, then the
    // others, give up what their contents and header texts do not need, so
    // that every column shows whole.
    const QHeaderView* header = m_table->horizontalHeader();
    int total = 0;
    for (int column = 0; column < m_table->model()->columnCount(); ++column)
        total += m_table->isColumnHidden(column) ? 0 : m_table->columnWidth(column);
    const auto giveUp = [this, &total, room](int column, int needed) {
        const int spare = m_table->columnWidth(column) - needed;
        if (total <= room || spare <= 0 || m_table->isColumnHidden(column))
            return;
        const int given = qMin(spare, total - room);
        m_table->setColumnWidth(column, m_table->columnWidth(column) - given);
        total -= given;
    };
    giveUp(1, namesWidth());
    const int sortMark = style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header);
    const QAbstractItemView* view = m_table;
    for (int column = 0; column < m_table->model()->columnCount(); ++column) {
        if (column != 1 && column != header->sortIndicatorSection())
            giveUp(column, qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column) - sortMark));
    }
}

int GeneralLibrariesForm::namesWidth() const
{
    // Each name as the table's style draws it, with the cell's margins.
    QStyleOptionViewItem option;
    option.initFrom(m_table);
    option.font = m_table->font();
    option.widget = m_table;
    option.features |= QStyleOptionViewItem::HasDisplay;
    int widest = m_table->horizontalHeader()->sectionSizeHint(1);
    const QAbstractItemModel* model = m_table->model();
    const int rows = qMin(model->rowCount(), ResizePrecisionRows);
    for (int row = 0; row < rows && m_detailDelegate; ++row)
        widest = qMax(widest, m_detailDelegate->contentWidth(option, model->index(row, 1)));
    return widest;
}

bool GeneralLibrariesForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        fitColumns();
    return GeneralListDetailform::eventFilter(watched, event);
}

bool GeneralLibrariesForm::deleteItem(const GeneralListItem& item)
{
    return _deleteLibrary(item);
}

bool GeneralLibrariesForm::deleteAllItems()
{
    return _deleteAllLibraries();
}

bool GeneralLibrariesForm::exportItem(const GeneralListItem& item, QString& path)
{
    return _ExportLibraryFile(item, path);
}

bool GeneralLibrariesForm::importItem(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    QString wanted;
    QString stored;
    m_importTold = false;
    const bool imported = _ImportLibraryFile(path, &wanted, &stored);
    if (!imported && !std::exchange(m_importTold, false))
        Prompt::information(nullptr, QString(), tr("Invalid File. Import of %1 Cancelled").arg(name));
    // Reloaded either way: a failed import may have stored part of the file.
    emit ItemAdded();
    if (imported) {
        selectAddedItem(stored);
        tellStoredName(wanted, stored);
    }
    return imported;
}

bool GeneralLibrariesForm::markReadOnlyItem(const GeneralListItem& item)
{
    return _markReadOnlyLibrary(item);
}

QString GeneralLibrariesForm::FileExtension()
{
    return QStringLiteral(".cxf");
}

bool GeneralLibrariesForm::_verifyNewItem(const QString& name, QString& error)
{
    const DataSourceInterface::Presence presence = _libraryPresence(name);
    if (presence == DataSourceInterface::Presence::NotKnown)
        error = tr("The list of the %1 could not be read.").arg(m_source ? m_source->SourceName() : QString());
    return presence == DataSourceInterface::Presence::NotListed;
}

void GeneralLibrariesForm::_showDetail(bool show)
{
    GeneralListDetailform::_showDetail(show);
    ui->plusMinusDetailButtonBox->setVisible(show);
}

QWidget* GeneralLibrariesForm::DetailViewContent()
{
    return m_table;
}

bool GeneralLibrariesForm::DidGetSelectedDetailItemNames(QStringList& names)
{
    names.clear();
    QList<DetailItem> items;
    if (!DidGetSelectedDetailItems(items))
        return false;
    for (const DetailItem& item : items)
        names << item.name;
    return true;
}

bool GeneralLibrariesForm::DidGetSelectedDetailItems(QList<DetailItem>& items)
{
    items.clear();
    QItemSelectionModel* selection = m_table->selectionModel();
    if (!selection || !selection->hasSelection())
        return false;
    for (const QModelIndex& row : selection->selectedRows(1))
        items.append(detailItem(row));
    return !items.isEmpty();
}

GeneralLibrariesForm::DetailItem GeneralLibrariesForm::detailItem(const QModelIndex& index)
{
    const QModelIndex name = index.siblingAtColumn(1);
    return {name.data(Qt::DisplayRole).toString(), name.data(DetailRowRoles::RowId).toInt()};
}

void GeneralLibrariesForm::DetailItemSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    ui->minusDetailButton->setEnabled(m_table->selectionModel() && m_table->selectionModel()->hasSelection());
}

void GeneralLibrariesForm::_TableDoubleClicked(const QModelIndex& index)
{
    // Whether the library's items may change is the page's own check.
    if (!ui->ListWidget->currentItem() || !m_table->model())
        return;
    _editLibraryItem(m_currentName, detailItem(m_table->model()->index(index.row(), 1)));
}
