#pragma once

#include "DataSourceInterface.h"
#include "DropEventHandler.h"
#include "FormListDragData.h"
#include "GeneralListDetailform.h"
#include "InstrumentOverwrite.h"
#include "MeasurementEnums.h"

#include <QItemSelection>
#include <QMap>

#include <functional>

class DataSourceInterface;
class GeneralLibrariesDetailDelegate;
class QAbstractItemModel;
class QSortFilterProxyModel;
class QTableView;

// A list page of the libraries one data source holds (colour libraries, job
// templates). The detail is a sortable table of the library's colours or
// patches; libraries dragged from the page of the other side are copied into
// this page's data source, and dropped files are imported. Everything that
// depends on the kind of library goes through the hooks below.
class GeneralLibrariesForm : public GeneralListDetailform, public DropEventHandler
{
    Q_OBJECT

public:
    explicit GeneralLibrariesForm(QWidget* parent = nullptr);
    ~GeneralLibrariesForm() override;

    // One colour of the detail: the name it shows and the row it was read
    // from (DetailRowRoles: the local database's row, a cloud colour's place in
    // its palette; 0 where the detail has none, as on the instrument). A
    // library may hold several colours of one name; the row tells them apart.
    struct DetailItem
    {
        QString name;
        int rowId = 0;
    };

    // The hooks added by library pages, in this order.
    virtual void Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail);
    bool externalDropEventOccurred(int row, const QMimeData* data, Qt::DropAction action) override;
    bool dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items) override;
    void transferEnded() override { showHeldItems(); }
    QVariant FormWidgetDragCargo() override;
    virtual void setFilter(Ombrel::EFilter filter);
    virtual Ombrel::EFilter filter();
    virtual GeneralLibrariesForm* _thisForm();
    virtual QAbstractItemModel* _itemModelForLibraryName(const QString& name, GeneralListItem::EListItemType type,
                                                         Ombrel::EFilter filter) = 0;
    virtual bool _deleteLibrary(const GeneralListItem& item) = 0;
    virtual bool _deleteAllLibraries() = 0;
    virtual bool _ExportLibraryFile(const GeneralListItem& item, QString& path) = 0;
    // Stores the library of the file; `wanted` receives the name it was to
    // be stored under, `stored` the one the data source used (a taken name
    // is made unique).
    virtual bool _ImportLibraryFile(const QString& path, QString* wanted = nullptr, QString* stored = nullptr) = 0;
    // Whether the page's data source holds a library of the name, does not,
    // or could not tell (its list did not read).
    virtual DataSourceInterface::Presence _libraryPresence(const QString& name) = 0;
    virtual bool _isLibraryValid(const QString& name, DataSourceInterface* source, QString& message) = 0;
    virtual bool _copyLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                            GeneralListItem::EListItemType type) = 0;
    // A double click on the detail row `item` of `library`; the page checks
    // whether the library may change. The default does nothing.
    virtual void _editLibraryItem(QString library, const DetailItem& item);
    virtual bool _markReadOnlyLibrary(const GeneralListItem& item) = 0;
    // Replaces the existing library of that name by the source's. The default
    // deletes it and copies; a page whose data source can keep the old
    // library until the new one is stored overrides it. Cancelled: the
    // operator stopped the copy, which ends the drop without a message.
    // Reported: it failed and has said why in its own box; the drop goes on.
    enum class Overlay { Copied, NotDeleted, Failed, Cancelled, Reported };
    virtual Overlay _overlayLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                                  GeneralListItem::EListItemType type);

    // GeneralListDetailform
    void setDetailData(const QString& name, GeneralListItem::EListItemType type) override;
    bool deleteItem(const GeneralListItem& item) override;
    bool deleteAllItems() override;
    bool exportItem(const GeneralListItem& item, QString& path) override;
    bool importItem(const QString& path) override;
    bool markReadOnlyItem(const GeneralListItem& item) override;
    QString FileExtension() override;
    bool _verifyNewItem(const QString& name, QString& error) override;
    void _showDetail(bool show) override;
    QWidget* DetailViewContent() override;

    // The names of the colours selected in the detail table, in selection order.
    bool DidGetSelectedDetailItemNames(QStringList& names);
    // The colours selected in the detail table, with their rows, in selection order.
    bool DidGetSelectedDetailItems(QList<DetailItem>& items);

    // Copies dropped libraries of `source` into this page's data source;
    // true when a copy ran (see DropEventHandler::dropItems).
    bool dropLibraries(DataSourceInterface* source, const QVector<FormListDragData::Item>& items);

    DataSourceInterface* dataSource() const { return m_source; }
    // The local database, where an instrument page keeps an old library it
    // replaced and could not write back (InstrumentOverwrite); not owned.
    void setLocalSource(DataSourceInterface* local) { m_local = local; }
    QTableView* detailTable() const { return m_table; }

    // The message a dropped file is refused with, empty when it goes to the
    // import: the path must contain the extension (case-sensitively), anywhere
    // or, with `atEnd`, at its end. The message names the file's own suffix
    // (the text after the last dot of its name), whatever its folders hold.
    static QString fileDropRefusal(const QString& path, const QString& extension, bool atEnd = false);
    // Asks whether the item `name` that `target` (a data source's name)
    // already holds is to be overlaid; Cancel is the default.
    static bool confirmOverlay(QWidget* parent, const QString& name, const QString& target);
    // Whether `dropped` more items fit a target listing `listed` of at most
    // `capacity`. When they do not, or the capacity is not known (the
    // instrument's memory summary did not read), it says so in a box, with
    // `parent`, and the drop is not made: an unknown capacity is never told
    // as a full instrument.
    static bool hasRoomFor(QWidget* parent, int dropped, int listed, const std::optional<quint16>& capacity);

public slots:
    void DetailItemSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void _TableDoubleClicked(const QModelIndex& index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The ordinary library type of the page: 1 for colour libraries, 4 for job templates.
    virtual GeneralListItem::EListItemType ordinaryLibraryType() const;

    DataSourceInterface* m_source = nullptr;
    DataSourceInterface* m_local = nullptr;
    // An overwrite on the instrument through InstrumentOverwrite, its one box
    // shown here; Overlay::Failed when this page's data source is no
    // instrument or there is no local database.
    Overlay overwriteOnInstrument(const std::function<InstrumentOverwrite::Outcome(InstrumentOverwrite&)>& replace);

    // How a library came to this page's side under a name (placeLibrary).
    enum class Placement {
        Copied,    // the side holds it
        Skipped,   // the operator kept the side's library of the name
        NotKnown,  // the side's list did not read: nothing was copied, and a box said so
        Reported,  // it failed and its own box said why and where the old library is
        Failed,    // it failed, not yet told (tellFailedCopy)
        Cancelled, // the operator stopped the copy
    };
    // The one way a library reaches this page's side under `name`, dragged or
    // from a file: where the side holds a library of the name (asked of it
    // now), the overlay question and then `overlay`; a side that cannot tell
    // gets nothing; else `copy`.
    Placement placeLibrary(QString& name, const std::function<bool(QString&)>& copy,
                           const std::function<Overlay(QString&)>& overlay);
    // The box of a failed copy from `source` (null: a file), the writing
    // side's reason first; false, and no box, when the operator cancelled it
    // on the instrument.
    bool tellFailedCopy(DataSourceInterface* source);
    // Set by _ImportLibraryFile when the import's end was already told (a
    // box, or the operator's answer): no "Invalid File" box follows.
    bool m_importTold = false;

private:
    // Copies each dropped library in turn (dropLibraries); `added` receives
    // the name the last copied one was stored under. True when a copy that
    // failed may have changed what this page's side holds since the list was
    // last read.
    bool dropEach(const QMap<QString, GeneralListItem::EListItemType>& names, DataSourceInterface* source,
                  QString& added);
    // Fits the detail's columns to their contents, the name column to at most
    // the table's width, and no wider than its names need while the columns
    // do not all fit; only while the table is shown. Again whenever rows come
    // in, so that a name fetched later shows whole where there is room.
    void fitColumns();
    // The width the detail's names and the name header need (the rows the
    // columns are fitted to).
    int namesWidth() const;
    // The colour of a row of the detail table.
    static DetailItem detailItem(const QModelIndex& index);

    QTableView* m_table = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    GeneralLibrariesDetailDelegate* m_detailDelegate = nullptr;
    Ombrel::EFilter m_filter = Ombrel::FilterNone;
};
