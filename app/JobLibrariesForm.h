#pragma once

#include "AppExtensions.h"
#include "GeneralLibrariesForm.h"
#include "JobTemplateEditor.h"

class QListWidgetItem;

namespace Ombrel {
class JobTemplate;
class JobTemplateConfig;
} // namespace Ombrel

// The library page of job templates, on the local database or on the
// instrument. A template is always handled together with its configuration:
// create, duplicate and import store both or neither, export writes the
// stored configuration, and a copy between the two sides carries it along.
// On the local page a template is edited in the job-template editor, once the
// program has installed one.
class JobLibrariesForm : public GeneralLibrariesForm
{
    Q_OBJECT

public:
    // `includeTints`: whether the detail lists the tint patches of a template.
    JobLibrariesForm(QWidget* parent, bool includeTints);

    void Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail) override;

    bool renameItem(const QList<QString>& names) override;
    void GetListItems(QVector<GeneralListItem>& items) override;
    bool _DidCreateItemWithName(QString& name) override;
    QString ItemTypeDisplayName() override;
    QString CopyInstructions(QString name) override;
    QString ExportFileFilter() override;
    QString ImportFileFilter() override;
    bool _duplicateItem(const QString& source, QString newName) override;

    QAbstractItemModel* _itemModelForLibraryName(const QString& name, GeneralListItem::EListItemType type,
                                                 Ombrel::EFilter filter) override;
    bool _deleteLibrary(const GeneralListItem& item) override;
    bool _deleteAllLibraries() override;
    bool _ExportLibraryFile(const GeneralListItem& item, QString& path) override;
    bool _ImportLibraryFile(const QString& path, QString* wanted = nullptr, QString* stored = nullptr) override;
    DataSourceInterface::Presence _libraryPresence(const QString& name) override;
    bool _isLibraryValid(const QString& name, DataSourceInterface* source, QString& message) override;
    bool _copyLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                    GeneralListItem::EListItemType type) override;
    bool _markReadOnlyLibrary(const GeneralListItem& item) override;
    Overlay _overlayLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                          GeneralListItem::EListItemType type) override;
    QString DataType() override;

    // The editor that the edit button and a double click open; without one
    // (or on a page not on the local database) the edit button stays hidden.
    void setEditorMaker(JobTemplateEditorMaker maker);

    // An edited template made fit to store under `config`: the read-only mark
    // cleared; tints whose percentage the configuration no longer lists, an
    // unnamed paper, and grey balances whose percentage and nominal percentage
    // the configuration both no longer lists are removed.
    static void tidyEditedTemplate(Ombrel::JobTemplate& jobTemplate, const Ombrel::JobTemplateConfig& config);
    // The configuration of a new template: the defaults of the region chosen in the preferences.
    static Ombrel::JobTemplateConfig regionalDefaults();

    // The job-template page of one side of the main window.
    static AppExtensions::PageMaker pageMaker(const JobTemplateEditorMaker& editor);

public slots:
    void _EditJobTemplate();
    void _CheckReadOnly(QListWidgetItem* item);

protected:
    GeneralListItem::EListItemType ordinaryLibraryType() const override;

private:
    // Stores a new template and then its configuration under the name the
    // data source gave it; when the configuration cannot be stored the
    // template is removed again, so that no template stays without one.
    bool storeNewTemplate(Ombrel::JobTemplate& jobTemplate, QString& name);
    void updateEditButton();

    bool m_includeTints;
    JobTemplateEditorMaker m_editorMaker;
};
