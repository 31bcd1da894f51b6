#include "DBSource.h"
#include "DeleteableViewButton.h"
#include "EditingExtensions.h"
#include "FormListWidget.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobLibrariesForm.h"
#include "JobTemplateConfig.h"
#include "LocalContent.h"
#include "ScriptedPromptAnswerer.h"
#include "TemplateOutline.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Answers like ScriptedPromptAnswerer and runs `onError` when the error box
// comes, before answering it: the store can succeed at the next OK. Every
// prompt first goes to `onPrompt`, which may act in the dialog about to be
// answered.
class ErrorHook : public ScriptedPromptAnswerer
{
public:
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        if (onPrompt)
            onPrompt();
        if (title == QLatin1String("Error") && onError)
            onError();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }
    std::function<void()> onError;
    std::function<void()> onPrompt;
};

QStringList storedTemplates()
{
    QStringList rows;
    for (const char* table : {"job_templates", "job_templates_configuration", "job_templates_colors", "patch_types"})
        rows += DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    return rows;
}

const QString Builder = QStringLiteral("Job Template Builder | ");

} // namespace

// The job-template editor in the builder dialog of the local job-template
// page, on a real database: OK stores what the editor made before the
// builder closes, a failed store keeps the builder and its edits, Cancel
// stores nothing.
class tst_JobTemplateBuilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void cancelStoresNothing();
    void okStoresWhatGenerationMade();
    void failedStoreKeepsTheBuilder();
    void opensEveryStoredTint();
    void pickerKeepsTheOpenTemplate();

private:
    // The local page with the template of that name selected.
    std::unique_ptr<JobLibrariesForm> page(const QString& selected = QStringLiteral("Press"));
    // The template stored under that name (empty when it cannot be read).
    std::unique_ptr<Ombrel::JobTemplate> stored(const QString& name = QStringLiteral("Press"));

    std::unique_ptr<ErrorHook> m_answerer;
    std::unique_ptr<LocalContent::TestDatabase> m_database;
    std::unique_ptr<DBSource> m_local;
};

void tst_JobTemplateBuilder::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
}

void tst_JobTemplateBuilder::init()
{
    m_database.reset(new LocalContent::TestDatabase);
    QVERIFY(m_database->open());
    m_local.reset(new DBSource);
    // Cyan has tints at 25 and 75 under 25/50/75; a grey balance at 50 under 25/50.
    TemplateOutline::store(QStringLiteral("Press"), QStringLiteral("P Paper;S Cyan 25 75;S Magenta 25 50 75;G Gray 50 50"));
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, QStringLiteral("Press")));
    config.TintPercentages() = {25, 50, 75};
    config.GrayBalPercentages() = {25, 50};
    QVERIFY(m_local->DidSetJobTemplateConfig(config, QStringLiteral("Press")));
}

void tst_JobTemplateBuilder::cleanup()
{
    m_local.reset();
    m_database.reset();
    Prompt::setAnswerer(nullptr);
}

std::unique_ptr<JobLibrariesForm> tst_JobTemplateBuilder::page(const QString& selected)
{
    AppExtensions extensions;
    installEditing(extensions);
    auto result = std::make_unique<JobLibrariesForm>(nullptr, true);
    result->setEditorMaker(extensions.jobTemplateEditor);
    result->Initialize(m_local.get(), true, true);
    result->setListData();
    auto* list = result->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentItem(list->findItems(selected, Qt::MatchExactly).value(0));
    return result;
}

std::unique_ptr<Ombrel::JobTemplate> tst_JobTemplateBuilder::stored(const QString& name)
{
    auto jobTemplate = std::make_unique<Ombrel::JobTemplate>();
    if (!m_local->DidGetJobTemplate(*jobTemplate, name))
        qWarning("%s cannot be read", qPrintable(name));
    return jobTemplate;
}

void tst_JobTemplateBuilder::cancelStoresNothing()
{
    const QStringList before = storedTemplates();
    m_answerer.reset(new ErrorHook({QStringLiteral("Cancel")}));
    Prompt::setAnswerer(m_answerer.get());
    page()->_EditJobTemplate();
    QCOMPARE(m_answerer->prompts(), QStringList{Builder});
    QCOMPARE(storedTemplates(), before);
}

void tst_JobTemplateBuilder::okStoresWhatGenerationMade()
{
    m_answerer.reset(new ErrorHook({QStringLiteral("Ok")}));
    Prompt::setAnswerer(m_answerer.get());
    page()->_EditJobTemplate();
    QCOMPARE(m_answerer->prompts(), QStringList{Builder});
    const QString expected = QStringLiteral("P Paper;S Cyan 25 50 75;S Magenta 25 50 75;G Gray 50 50;G Gray_25% 25 25");
    QCOMPARE(TemplateOutline::describe(*stored()), expected);

    // Reopened and stored again: the same.
    m_answerer.reset(new ErrorHook({QStringLiteral("Ok")}));
    Prompt::setAnswerer(m_answerer.get());
    page()->_EditJobTemplate();
    const std::unique_ptr<Ombrel::JobTemplate> again = stored();
    QCOMPARE(TemplateOutline::describe(*again), expected);
    // The measured tints kept their values; the new 50 % tint is empty.
    const Ombrel::JobTemplateColor* cyan = again->patches().at(1);
    QStringList tints;
    for (const Ombrel::JobTemplateColor* tint : cyan->childPatches())
        tints << QStringLiteral("%1%2").arg(tint->name(), tint->colorDataMap().isEmpty() ? QString() : QStringLiteral("+"));
    QCOMPARE(tints, (QStringList{"Cyan_25%+", "Cyan_50%", "Cyan_75%+"}));
}

void tst_JobTemplateBuilder::failedStoreKeepsTheBuilder()
{
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON patch_types BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    const QStringList before = storedTemplates();
    int errors = 0;
    m_answerer.reset(new ErrorHook({QStringLiteral("Ok"), QStringLiteral("Ok"), QStringLiteral("Ok")}));
    m_answerer->onError = [&errors, &before] {
        // While the box shows, nothing of the edit has reached the database.
        QCOMPARE(storedTemplates(), before);
        ++errors;
        QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse")));
    };
    Prompt::setAnswerer(m_answerer.get());
    page()->_EditJobTemplate();

    QCOMPARE(errors, 1);
    QCOMPARE(m_answerer->prompts(),
             (QStringList{Builder,
                          QStringLiteral("Error | The job template Press could not be stored. The stored version is "
                                         "unchanged; your changes are still in the builder."),
                          Builder}));
    // The second OK stored the builder's edits, once.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM job_templates")), QStringList{"Press"});
    QCOMPARE(TemplateOutline::describe(*stored()),
             QStringLiteral("P Paper;S Cyan 25 50 75;S Magenta 25 50 75;G Gray 50 50;G Gray_25% 25 25"));
}

// A template as older versions stored it, with a second "Cyan 50" under Cyan
// and a tint whose ink names no solid: the editor gets both. It takes the
// second 50 % tint out, with its values, and says so; the other stays.
void tst_JobTemplateBuilder::opensEveryStoredTint()
{
    const QString old = QStringLiteral("Old");
    TemplateOutline::store(old, QStringLiteral("P Paper;S Cyan 25 50;T Cyan 50;T Nobody 50"));
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, old));
    config.TintPercentages() = {25, 50};
    config.GrayBalPercentages() = {};
    QVERIFY(m_local->DidSetJobTemplateConfig(config, old));
    m_answerer.reset(new ErrorHook({QStringLiteral("Ok"), QStringLiteral("Ok")}));
    Prompt::setAnswerer(m_answerer.get());
    page(old)->_EditJobTemplate();
    QCOMPARE(m_answerer->prompts(),
             (QStringList{QStringLiteral("Patches Removed | These patches no longer fit the template and were taken "
                                         "out, with their values: Cyan 50 (2). Cancel leaves the stored job template "
                                         "as it was."),
                          Builder}));
    QCOMPARE(TemplateOutline::describe(*stored(old)), QStringLiteral("P Paper;S Cyan 25 50;T Nobody 50"));
}

// The template open in the builder is listed in the job-template picker of a
// patch's colour entry: Delete there, answered Ok, deletes nothing, so the
// builder's Cancel leaves the stored template as it was.
void tst_JobTemplateBuilder::pickerKeepsTheOpenTemplate()
{
    const QStringList before = storedTemplates();
    std::unique_ptr<JobLibrariesForm> local = page();
    // The picker is answered Ok (its question, had it asked one, first); the
    // patch dialog and the builder are cancelled.
    m_answerer.reset(new ErrorHook({QStringLiteral("Ok"), QStringLiteral("Cancel"), QStringLiteral("Cancel"),
                                    QStringLiteral("Cancel")}));
    int step = 0;
    bool pressed = false;
    m_answerer->onPrompt = [&] {
        switch (step++) {
        case 0: { // the builder: the paper's colour entry
            auto* paper = local->findChild<DeleteableViewButton*>(QStringLiteral("paperFrame"));
            QVERIFY(paper);
            emit paper->sgConfigurationTriggered(paper);
            break;
        }
        case 1: { // the colour entry: its job-template picker
            auto* entry = local->findChild<JobTemplateColorEntryDialog*>();
            QVERIFY(entry);
            entry->on_jobTemplatesButton_clicked();
            break;
        }
        case 2: { // the picker: Delete on the open template's row
            JobLibrariesForm* picker = nullptr;
            for (JobLibrariesForm* form : local->findChildren<JobLibrariesForm*>())
                picker = form;
            QVERIFY(picker);
            picker->window()->show();
            QApplication::setActiveWindow(picker->window());
            auto* list = picker->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
            list->setCurrentItem(list->findItems(QStringLiteral("Press"), Qt::MatchExactly).value(0));
            QVERIFY(list->currentItem());
            list->setFocus();
            QTRY_VERIFY(list->hasFocus());
            QTest::keyClick(list, Qt::Key_Delete);
            pressed = true;
            break;
        }
        default:
            break;
        }
    };
    Prompt::setAnswerer(m_answerer.get());
    local->_EditJobTemplate();

    QCOMPARE(storedTemplates(), before);
    QVERIFY(pressed);
    for (const QString& prompt : m_answerer->prompts())
        QVERIFY2(!prompt.startsWith(QLatin1String("Confirm Delete")), qPrintable(prompt));
}

QTEST_MAIN(tst_JobTemplateBuilder)
#include "tst_JobTemplateBuilder.moc"
