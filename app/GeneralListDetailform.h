#pragma once

#include "GeneralListItem.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QString>
#include <QVector>
#include <QWidget>

#include <memory>

class DataSourceInterface;

class GeneralListDetailJobDelegate;
class QListWidgetItem;
class QVBoxLayout;

namespace Ui {
class GeneralListDetailform;
}

// The base of every list page: the items of one kind held by one data source
// in a list on the left, the detail of the current item on the right, and the
// dialogs of create, rename, duplicate, delete, delete all, export, import and
// mark-read-only. The base owns the form, the list, the dialogs, the name
// limits and the order of the steps; a page supplies the hooks that talk to its
// data source.
//
// Every successful change emits one of the five item signals, each connected
// to this page's list_changed(), so the list is rebuilt from the data source
// before the operation goes on. Operations on several selected rows therefore
// take the selected items first and find each item's row again by name when
// its turn comes.
class GeneralListDetailform : public QWidget
{
    Q_OBJECT

public:
    enum ViewMode { GridView = 0, DetailView = 1 };

    // Longest name of a page that names no limit of its own.
    static constexpr int DefaultNameLimit = 40;

    explicit GeneralListDetailform(QWidget* parent = nullptr);
    ~GeneralListDetailform() override;

    // Sets the page up: rows editable in place or not, the list rebuilt after
    // every change, the detail view shown. Each page's own set-up (with its
    // data sources) calls it first; it is not a hook.
    void Initialize(bool editable);

    // The hooks, in this order.
    virtual void setDetailData(const QString& name, GeneralListItem::EListItemType type) = 0;
    virtual bool deleteItem(const GeneralListItem& item) = 0;
    virtual bool deleteAllItems() = 0;
    virtual bool exportItem(const GeneralListItem& item, QString& path) = 0;
    // Emits ItemAdded() when the file added something.
    virtual bool importItem(const QString& path) = 0;
    virtual void ImportItem();
    // names = {old name, new name}
    virtual bool renameItem(const QList<QString>& names) = 0;
    virtual bool createItem();
    virtual bool markReadOnlyItem(const GeneralListItem& item) = 0;
    virtual void GetListItems(QVector<GeneralListItem>& items) = 0;
    // Says so when `source` is the instrument and the list it just handed
    // out did not read: the empty list shown is not what it holds. Called by
    // GetListItems(); the page then shows, above its empty list, that the
    // list could not be read and a button that reads it again, until a
    // reading of the list succeeds. A failed delete on `source` whose outcome
    // the instrument did not tell is told as not confirmed.
    void tellUnreadList(DataSourceInterface* source);
    virtual QString FileExtension() = 0;
    // Creates an empty item named `text`; on failure may leave an error text in it.
    virtual bool _DidCreateItemWithName(QString& text) = 0;
    virtual bool _addDetailItem();
    // Removes the rows selected in the detail after asking; true when it went
    // ahead (the detail is then shown afresh), false when nothing was asked or
    // the question was cancelled.
    virtual bool _removeDetailItems();
    virtual QString ItemTypeDisplayName() = 0;
    virtual QString CopyInstructions(QString name) = 0;
    virtual QString ExportFileFilter();
    virtual QString ImportFileFilter();
    virtual bool _isExportSupported(GeneralListItem::EListItemType type);
    virtual bool _duplicateItem(const QString& source, QString newName);
    // Whether the name is acceptable for a new item or a new name; may set `error`.
    virtual bool _verifyNewItem(const QString& name, QString& error);
    // The longest name of an item of this page, in UTF-16 units, and what a
    // longer one is told: the same on every path a name is given by (the
    // create, rename and duplicate dialogs and the list's in-place editor).
    virtual int nameLimit() const;
    virtual QString nameTooLong();
    virtual void _showDetail(bool show);
    virtual QWidget* DetailViewContent() = 0;

    void setViewMode(GeneralListDetailform::ViewMode mode);
    // Rebuilds the list from GetListItems(); no row is current afterwards.
    void setListData();
    // Reads the list again after something outside the page's own operations
    // may have changed what its side holds (a transfer between the sides).
    // Rows that still match are left as they are, with the selection and the
    // detail; otherwise the list is rebuilt and the row that was current,
    // when it is still listed, is selected again with its detail.
    void showHeldItems();
    // A page of the local database (`source`) reads its list again whenever
    // a failed overwrite on the instrument kept an old item there, whichever
    // page or file the new item came from.
    void followKeptItems(DataSourceInterface* source);

    // The icon of a row of this type.
    static QString ItemIconPath(GeneralListItem::EListItemType type, bool readOnly);
    // A row as shown in the list: text, icon, tool tip and roles.
    static QListWidgetItem* CreateRow(const GeneralListItem& item, bool editable);
    // Asks whether the items of these names are to be deleted, naming them below the question.
    static bool confirmDelete(QWidget* parent, const QStringList& names);
    // Whether the page deletes anything. A page shown only to choose from (a
    // picker) does not: Delete in its list or detail is ignored without a
    // word, and its list's menu offers no Delete.
    bool deletesItems() const { return m_deletesItems; }

signals:
    void ItemDeleted();
    void ItemRenamed();
    void ItemAdded();
    void ItemCopied();
    void ItemMarkedReadOnly();

public slots:
    void list_changed();
    void DisplayDetail();
    void HideDetail();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Highlights an item added while the page was not shown (selectAddedItem).
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::unique_ptr<Ui::GeneralListDetailform> ui;
    // The layout on DetailViewCanvas that a page puts its detail widget in.
    QVBoxLayout* m_detailLayout = nullptr;
    // The name of the item whose detail was displayed last.
    QString m_currentName;

    void setDeletesItems(bool deletes) { m_deletesItems = deletes; }

    // The folder a file dialog starts in: the remembered one under the
    // setting `key`, else the home folder.
    static QString startFolder(const QString& key);

    // After an import, a drop, a duplicate or + has added the item `name` (and
    // the list was rebuilt): its row becomes the one selected and current
    // row, and its detail is shown; false when the list does not show it.
    // On a page that is not shown (a drop onto its side's button) the item is
    // highlighted again, with its detail, when the page is shown next: the
    // window reads the list anew before it shows a page.
    bool selectAddedItem(const QString& name);
    // After an import stored under `stored` what came in as `wanted` (the
    // data source makes a taken name unique): one information box that says
    // the new name, nothing when the names are the same.
    void tellStoredName(const QString& wanted, const QString& stored);

private slots:
    void ItemDeleteSelected();
    void ItemDelete(int row);
    void ItemDeleteAll();
    void ItemExportSelected();
    void ItemExport(int row);
    void ItemRenameSelected();
    void ItemRename(int row);
    void ItemCopySelected();
    void ItemCopy(int row);
    void ItemMarkReadOnlySelected();
    void ItemMarkReadOnly(int row);

    void on_detailViewPushButton_clicked();
    void on_listViewPushButton_clicked();
    void on_ListWidget_itemChanged(QListWidgetItem* item);
    void on_ListWidget_itemSelectionChanged();
    void on_plusButton_clicked();
    void on_minusButton_clicked();
    void on_duplicateButton_clicked();
    void on_plusDetailButton_clicked();
    void on_minusDetailButton_clicked();
    void on_jobTemplatesUpdatePushButton_clicked();
    void on_readListAgainButton_clicked();

private:
    friend class FormListWidget;

    GeneralListItem itemOfRow(int row) const;
    // The list's rows for these items, none current.
    void showRows(const QVector<GeneralListItem>& items);
    // The names the list shows, and those it shows now that were not `before`.
    QStringList rowNames() const;
    QStringList newRows(const QStringList& before) const;
    // The selected items from the end of the selection model's list.
    QVector<GeneralListItem> selectedItemsFromEnd() const;
    // The selected items from the highest row down.
    QVector<GeneralListItem> selectedItemsDescending() const;
    // The row that shows the item now, -1 when it is gone.
    int rowOfItem(const GeneralListItem& item) const;
    // Whether the name keeps to nameLimit(); if not, `message` says so.
    bool withinNameLimit(const QString& name, QString& message);
    // Whether a name typed in a dialog is acceptable; if not, `message` is
    // what to show (possibly nothing) before asking again.
    bool acceptDialogName(const QString& name, QString& message);
    // The rename and duplicate dialog, asked again until the name is
    // acceptable; false when cancelled or left empty.
    bool askNewName(const QString& title, const QString& label, const QString& initial, QString& name);
    // A hook answered false: says so once, then shows the data source's state.
    void reportFailure(const QString& message);
    // "menu go sync" and "menu go home" around a selection, only from a page of
    // the main window and only to a connected instrument.
    void sendScreenCommand(const QString& command);
    // Delete pressed in `view` (the focus widget): the rows selected in the
    // shown detail, or else the list's selected items, each after a question;
    // false when there is nothing to act on. A page that deletes nothing
    // takes the key and does nothing.
    bool deleteFrom(QWidget* view);
    // The width of the detail's bar when only its mode buttons need room.
    int modeBarWidth() const;
    // What the page says in place of a list that could not be read.
    QString unreadListText();

    GeneralListDetailJobDelegate* m_delegate = nullptr;   // child of the list
    // The splitter's sizes in the detail mode, kept while the grid mode lets the list take the width.
    QList<int> m_detailModeSizes;
    bool m_editable = false;
    bool m_deletesItems = true;
    // The item added while the page was not shown, highlighted when it shows.
    QString m_highlightWhenShown;
    // The list shown did not read from the instrument (tellUnreadList).
    bool m_listUnread = false;
    // The data source the list was last read from (tellUnreadList).
    QPointer<QObject> m_listSource;

    // Whether the last delete or Delete All of the page, failed, is not
    // confirmed: the instrument may have carried it out (InstrumentSource).
    bool deleteUnconfirmed() const;
    // Whether the last read-only mark of the page, failed, is not confirmed:
    // the instrument may have carried it out (InstrumentSource).
    bool markUnconfirmed() const;
    // Why the last read-only mark of the page on the instrument was not
    // made, as the instrument side tells it (another template selected);
    // empty when it does not say.
    QString markFailure() const;
    // Whether the last of these not confirmed is so because two reads of
    // the instrument disagreed (InstrumentSource::lastReadsDisagreed).
    bool readsDisagreed() const;
};
