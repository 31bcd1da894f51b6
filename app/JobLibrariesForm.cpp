/*
 * Fits the generic library page to job templates by passing its requests to m_source and reporting
 * failure where that is null. Create, duplicate and import each build a template in memory and end
 * in storeNewTemplate, which may change the name it is given. Editing and overwriting in the
 * database go through a DBSource, whose replaceJobTemplate swaps template and configuration in one
 * step. The edit button depends on both the editor maker and the source, so it is judged again
 * whenever either is set.
 */
#include "JobLibrariesForm.h"

#include "DBSource.h"
#include "DataSourceListValues.h"
#include "FormListWidget.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateBuilderDialog.h"
#include "JobTemplateConfig.h"
#include "LibraryFileManager.h"
#include "ListItemRoles.h"
#include "Preferences.h"
#include "Prompt.h"
#include "ui_GeneralListDetailform.h"

#include <QDateTime>
#include <QDialog>
#include <QFileInfo>

JobLibrariesForm::JobLibrariesForm(QWidget* parent, bool includeTints)
    : GeneralLibrariesForm(parent)
    , m_includeTints(includeTints)
{
    // Only the edit button of the detail's buttons can appear on this page, and updateEditButton
    // decides that.
    ui->plusDetailButton->hide();
    ui->minusDetailButton->hide();
    ui->splitter->setSizes({200, 600});
    // With stretch factors 1 and 10 the second pane takes most of the width gained when the window
    // grows.
    ui->splitter->setStretchFactor(0, 1);
    ui->splitter->setStretchFactor(1, 10);
    // A double click reaches _EditJobTemplate without passing the button, so that method has to
    // repeat the button's conditions itself.
    connect(ui->ListWidget, &FormListWidget::sgItemDoubleClicked, this, &JobLibrariesForm::_EditJobTemplate);
    connect(ui->ListWidget, &QListWidget::itemClicked, this, &JobLibrariesForm::_CheckReadOnly);
    connect(ui->editDetailButton, &QPushButton::clicked, this, &JobLibrariesForm::_EditJobTemplate);
    // The maker is still empty here, so the button starts hidden.
    updateEditButton();
}

void JobLibrariesForm::Initialize(DataSourceInterface* source, bool showButtonBars, bool editableDetail)
{
    GeneralLibrariesForm::Initialize(source, showButtonBars, editableDetail);
    // The button's visibility reads m_source, so it is worked out after the base class has dealt
    // with the new source.
    updateEditButton();
}

void JobLibrariesForm::setEditorMaker(JobTemplateEditorMaker maker)
{
    m_editorMaker = std::move(maker);
    // Repeated here so that maker and source may be set in either order.
    updateEditButton();
}

void JobLibrariesForm::updateEditButton()
{
    // qobject_cast yields null for a null source as well as for one that is not a DBSource, so one
    // test covers both.
    ui->editDetailButton->setVisible(m_editorMaker && qobject_cast<DBSource*>(m_source));
}

AppExtensions::PageMaker JobLibrariesForm::pageMaker(const JobTemplateEditorMaker& editor)
{
    // The editor maker is captured by copy, because the returned function may be called long after
    // the reference passed to pageMaker has gone.
    return [editor](QWidget* parent, DataSourceInterface* source, DataSourceInterface* local) {
        auto* page = new JobLibrariesForm(parent, true);
        page->setEditorMaker(editor);
        page->Initialize(source, true, true);
        page->setLocalSource(local);
        return AppPage::of(page);
    };
}

bool JobLibrariesForm::renameItem(const QList<QString>& names)
{
    return m_source && m_source->renameJobTemplate(names);
}

void JobLibrariesForm::GetListItems(QVector<GeneralListItem>& items)
{
    if (!m_source)
        return;
    m_source->getJobTemplateItems(items);
    tellUnreadList(m_source);
}

Ombrel::JobTemplateConfig JobLibrariesForm::regionalDefaults()
{
    Ombrel::JobTemplateConfig config;
    // The region is taken from a Preferences object built on each call, so nothing is cached on
    // the page between two new templates.
    config.setDefaultForRegion(Preferences::Region(Preferences().m_Region));
    return config;
}

// Callers must have checked m_source, which is used here without a test. `name` goes in as the
// wanted name and comes back as the stored one, and callers that report a name rely on that.
bool JobLibrariesForm::storeNewTemplate(Ombrel::JobTemplate& jobTemplate, QString& name)
{
    if (!m_source->DidSetJobTemplate(jobTemplate, name))
        return false;
    // `name` is now the one the data source stored the template under.
    if (m_source->DidSetJobTemplateConfig(jobTemplate.config(), name))
        return true;
    // The removal uses the updated name, since the wanted one could belong to a template that was
    // there before. Its own result is not looked at: the caller gets false either way.
    m_source->deleteJobTemplate(name);
    return false;
}

bool JobLibrariesForm::_DidCreateItemWithName(QString& name)
{
    if (!m_source)
        return false;
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(name);
    jobTemplate.setReadOnly(false);
    jobTemplate.setTemplateType(DataSourceListValues::SIMPLE);
    jobTemplate.setVersionDate(QDateTime::currentDateTimeUtc());
    jobTemplate.setConfig(regionalDefaults());
    // The store step may change the name it is given; working on a copy leaves the caller's `name`
    // as it was passed.
    QString stored = name;
    return storeNewTemplate(jobTemplate, stored);
}

QString JobLibrariesForm::ItemTypeDisplayName()
{
    return tr("Job Template");
}

QString JobLibrariesForm::CopyInstructions(QString name)
{
    // A plain replacement: a name holding "%2" must come through as it is.
    return tr("Copy job template %1 to new job template with name:").replace(QStringLiteral("%1"), name);
}

QString JobLibrariesForm::ExportFileFilter()
{
    return tr("Job Library (*.cxf)");
}

QString JobLibrariesForm::ImportFileFilter()
{
    return tr("Job Library (*.cxf)");
}

bool JobLibrariesForm::_duplicateItem(const QString& source, QString newName)
{
    Ombrel::JobTemplate jobTemplate;
    if (!m_source || !m_source->DidGetJobTemplate(jobTemplate, source))
        return false;
    jobTemplate.setName(newName);
    // The template read from the source carries that one's read-only mark, so it is cleared: a
    // copy of a read-only template can be edited.
    jobTemplate.setReadOnly(false);
    Ombrel::JobTemplateConfig config;
    // An unreadable configuration does not stop the copy. It falls back to the regional defaults,
    // so that storeNewTemplate still has a configuration to store.
    if (!m_source->DidGetJobTemplateConfig(config, source))
        config = regionalDefaults();
    jobTemplate.setConfig(config);
    return storeNewTemplate(jobTemplate, newName);
}

QAbstractItemModel* JobLibrariesForm::_itemModelForLibraryName(const QString& name, GeneralListItem::EListItemType,
                                                               Ombrel::EFilter filter)
{
    return m_source ? m_source->itemModelForJobTemplateWithName(name, m_includeTints, filter) : nullptr;
}

bool JobLibrariesForm::_deleteLibrary(const GeneralListItem& item)
{
    return m_source && m_source->deleteJobTemplate(item.name);
}

bool JobLibrariesForm::_deleteAllLibraries()
{
    return m_source && m_source->deleteAllJobLibraries();
}

bool JobLibrariesForm::_ExportLibraryFile(const GeneralListItem& item, QString& path)
{
    Ombrel::JobTemplate jobTemplate;
    if (!m_source || !m_source->DidGetJobTemplate(jobTemplate, item.name))
        return false;
    // Checked before the file manager is called, so an empty template is refused with a message
    // and no file is written for it.
    if (jobTemplate.patches().isEmpty()) {
        Prompt::critical(this, tr("Invalid Export Operation"), tr("Job Template does not contain any content"));
        return false;
    }
    // The stored configuration is the one the operator last saw; the
    // template's own stays only when none can be read.
    Ombrel::JobTemplateConfig stored;
    if (m_source->DidGetJobTemplateConfig(stored, item.name))
        jobTemplate.setConfig(stored);
    return Ombrel::LibraryFileManager::Instance()->DidSetJobTemplate(jobTemplate, path);
}

bool JobLibrariesForm::_ImportLibraryFile(const QString& path, QString* wanted, QString* stored)
{
    if (!m_source)
        return false;
    Ombrel::JobTemplate jobTemplate;
    if (!Ombrel::LibraryFileManager::Instance()->DidGetJobTemplate(jobTemplate, path))
        return false;
    // The name is the file's, whatever its length; the configuration is the file's own.
    QString name = QFileInfo(path).completeBaseName();
    jobTemplate.setName(name);
    // The two optional results are filled at different moments: `wanted` before storing, `stored`
    // afterwards with whatever name the store step left, even if it failed. A file that cannot be
    // read leaves both untouched.
    if (wanted)
        *wanted = name;
    const bool done = storeNewTemplate(jobTemplate, name);
    if (stored)
        *stored = name;
    return done;
}

DataSourceInterface::Presence JobLibrariesForm::_libraryPresence(const QString& name)
{
    // Without a source the answer is NotKnown, so a caller cannot mistake it for a name that is
    // free.
    return m_source ? m_source->jobTemplatePresence(name) : DataSourceInterface::Presence::NotKnown;
}

bool JobLibrariesForm::_isLibraryValid(const QString& name, DataSourceInterface* source, QString& message)
{
    // With no source the test ends before the call, so `message` stays as the caller passed it.
    return m_source && m_source->isJobTemplateValid(name, source, message);
}

bool JobLibrariesForm::_copyLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                                  GeneralListItem::EListItemType type)
{
    return m_source && m_source->copyJobLibraryFromDataSource(name, source, type);
}

GeneralLibrariesForm::Overlay JobLibrariesForm::_overlayLibraryFromDataSource(QString& name,
                                                                            DataSourceInterface* source,
                                                                            GeneralListItem::EListItemType)
{
    auto* database = qobject_cast<DBSource*>(m_source);
    if (!database) {
        // On the instrument the old template is never lost: written back, or
        // kept in the local database, and the one box says where.
        if (!source)
            return Overlay::Failed;
        // `name` and `source` are captured by reference, so the function must not be kept beyond
        // this call.
        return overwriteOnInstrument(
            [&](InstrumentOverwrite& overwrite) { return overwrite.replaceJobTemplate(name, *source); });
    }
    // The incoming template is read whole first; then one transaction puts it
    // and its configuration in place of the stored one, or leaves that as it was.
    Ombrel::JobTemplate jobTemplate;
    if (!source || !source->DidGetJobTemplate(jobTemplate, name))
        return Overlay::Failed;
    jobTemplate.setName(name);
    return database->replaceJobTemplate(jobTemplate, name) ? Overlay::Copied : Overlay::Failed;
}

bool JobLibrariesForm::_markReadOnlyLibrary(const GeneralListItem& item)
{
    return m_source && m_source->markJobTemplateReadOnly(item.name);
}

QString JobLibrariesForm::DataType()
{
    // Not translated, unlike ItemTypeDisplayName, so the value is the same in every language.
    return QStringLiteral("Job Template");
}

GeneralListItem::EListItemType JobLibrariesForm::ordinaryLibraryType() const
{
    return GeneralListItem::E_JobTemplate;
}

void JobLibrariesForm::_CheckReadOnly(QListWidgetItem* item)
{
    // No item also disables the button. This state is only what the user sees; _EditJobTemplate
    // tests the same role again before it opens anything.
    ui->editDetailButton->setEnabled(item && !item->data(ListItemRoles::ReadOnlyOrCloud).toBool());
}

void JobLibrariesForm::tidyEditedTemplate(Ombrel::JobTemplate& jobTemplate, const Ombrel::JobTemplateConfig& config)
{
    jobTemplate.setReadOnly(false);
    const QList<int>& tints = config.TintPercentages();
    const QList<int>& grayBalances = config.GrayBalPercentages();
    // A template without a named paper keeps its patches: the paper may
    // still be measured or named later, and nothing else depends on it here.
    for (Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        // The loop runs over its own copy of the list, because RemoveChildPatch changes the
        // patch's children while it is under way.
        const QList<Ombrel::JobTemplateColor*> children = patch->childPatches();
        for (Ombrel::JobTemplateColor* tint : children) {
            // With tints 25, 50 and 75 configured, a child of 50 stays and one of 30 is removed.
            if (!tints.contains(tint->patch().percentage))
                patch->RemoveChildPatch(tint);
        }
        const Ombrel::Patch& description = patch->patch();
        const bool unnamedPaper = description.patchType == Ombrel::Patch::PatchTypePaper && patch->name().isEmpty();
        // Either percentage is enough to keep a grey balance. If the configuration lists 50, a
        // patch with percentage 48 and nominal 50 stays, while one with 48 for both goes.
        const bool unconfiguredGrayBalance = description.patchType == Ombrel::Patch::PatchTypeGrayBalance
            && !grayBalances.contains(description.percentage) && !grayBalances.contains(description.percentageNominal);
        if (unnamedPaper || unconfiguredGrayBalance)
            jobTemplate.RemoveColor(patch);
    }
}

void JobLibrariesForm::_EditJobTemplate()
{
    auto* database = qobject_cast<DBSource*>(m_source);
    if (!database || !m_editorMaker)
        return;
    const QList<QListWidgetItem*> selected = ui->ListWidget->selectedItems();
    // A read-only row can still be double-clicked, so the role is checked here whatever state the
    // button is in.
    if (selected.isEmpty() || selected.first()->data(ListItemRoles::ReadOnlyOrCloud).toBool())
        return;
    const QString name = selected.first()->text();
    Ombrel::JobTemplate jobTemplate;
    if (!database->DidGetJobTemplate(jobTemplate, name))
        return;

    // Declared after jobTemplate, so it is destroyed first, together with the editor it holds. The
    // editor was given jobTemplate by reference and never outlives it.
    JobTemplateBuilderDialog dialog(this);
    JobTemplateEditor* editor = m_editorMaker(&dialog);
    if (!editor)
        return;
    dialog.setEditor(editor);
    editor->Initialize(jobTemplate, database);
    // OK stores before the builder closes: a failure keeps it open with every
    // edit. The editor's own copy stays as it is; a tidied copy is stored.
    dialog.setStoreStep([editor, database, name](QString& reason) {
        Ombrel::JobTemplate edited;
        edited = editor->editedTemplate();
        const Ombrel::JobTemplateConfig config = editor->editedConfiguration();
        tidyEditedTemplate(edited, config);
        edited.setConfig(config);
        // Puts back the name the template was opened under, whatever the editor holds, so that an
        // edit cannot rename the template.
        edited.setName(name);
        // One transaction: the edited template with its configuration takes
        // the place of the stored one, or the stored one stays as it was.
        if (database->replaceJobTemplate(edited, name))
            return true;
        reason = tr("The job template %1 could not be stored. The stored version is unchanged; your changes are "
                    "still in the builder.")
                     .arg(name);
        return false;
    });
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;
    // Reached only after the store step has succeeded, so nothing is left to save here.
    setViewMode(DetailView);
}
