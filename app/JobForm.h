#pragma once

#include "AppExtensions.h"
#include "DropEventHandler.h"
#include "GeneralListDetailform.h"
#include "NameLimit.h"

class DataSourceInterface;

// The list page of jobs, on the local database or on the instrument. A job is
// nothing but a name: the page creates, renames and deletes jobs and copies
// the jobs dragged from the other side's page. It has no detail, no files, no
// duplicates and no read-only marking.
class JobForm : public GeneralListDetailform, public DropEventHandler
{
    Q_OBJECT

public:
    // Longest new name of a job, in UTF-16 units.
    static constexpr int MaxJobNameLength = Ombrel::MaxJobNameLength;

    explicit JobForm(QWidget* parent = nullptr);

    // Makes the rows editable in place and keeps the data source (not owned).
    void Initialize(DataSourceInterface* source);
    DataSourceInterface* dataSource() const { return m_source; }

    void setDetailData(const QString& name, GeneralListItem::EListItemType type) override;
    bool deleteItem(const GeneralListItem& item) override;
    bool deleteAllItems() override;
    bool exportItem(const GeneralListItem& item, QString& path) override;
    bool importItem(const QString& path) override;
    bool renameItem(const QList<QString>& names) override;
    bool markReadOnlyItem(const GeneralListItem& item) override;
    void GetListItems(QVector<GeneralListItem>& items) override;
    QString FileExtension() override;
    bool _DidCreateItemWithName(QString& name) override;
    QString ItemTypeDisplayName() override;
    QString CopyInstructions(QString name) override;
    bool _verifyNewItem(const QString& name, QString& error) override;
    int nameLimit() const override;
    QString nameTooLong() override;
    QWidget* DetailViewContent() override;

    // DropEventHandler
    bool externalDropEventOccurred(int row, const QMimeData* data, Qt::DropAction action) override;
    bool dropItems(DataSourceInterface* source, const QVector<FormListDragData::Item>& items) override;
    void transferEnded() override { showHeldItems(); }
    QVariant FormWidgetDragCargo() override;
    QString DataType() override;

    // Adds the dragged jobs of `source` to this page's data source, each name
    // once and in name order, then reloads the list, highlights the last job
    // added and names in one warning the jobs that could not be added (those
    // refused because the source holds as many jobs as it can take apart,
    // with that number) and, apart again, the jobs sent whole to the
    // instrument whose list of jobs then did not read (they may be there).
    // False, with nothing done, for a drop without a source or from this
    // page's own data source.
    bool dropJobs(DataSourceInterface* source, const QVector<FormListDragData::Item>& items);

    // The job page of one side of the main window.
    static AppExtensions::PageMaker pageMaker();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    // The name the job just added as `name` is stored under; `held`, the
    // names the source held before, takes it in.
    QString storedJobName(const QString& name, QStringList& held);

    DataSourceInterface* m_source = nullptr;
};
