/*
 * Drives the job-template page against a real database and checks both what it stores and what it
 * asks. The database is opened anew for each run of a test and starts with one template, "Press";
 * most tests then build a page with that template selected. The real editor is replaced by one
 * that applies a scripted change, and the message boxes by scripted answers whose record is
 * compared afterwards. Answers have to be set before the call that prompts, because setting them
 * also starts a new record. Storage failures are provoked with temporary SQL triggers, and
 * snapshots of the template tables taken before and after show whether something was left behind.
 */
#include "DBSource.h"
#include "FakeDataSource.h"
#include "FormListWidget.h"
#include "JobLibrariesForm.h"
#include "JobTemplateConfig.h"
#include "LibraryFileManager.h"
#include "LocalContent.h"
#include "ScriptedPromptAnswerer.h"
#include "TemplateOutline.h"

#include <QFile>
#include <QPushButton>
#include <QTableView>
#include <QSettings>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// An editor that takes the stored template and its stored configuration and
// applies `change` to them, as an operator would in the real editor.
class FakeEditor : public JobTemplateEditor
{
public:
    using Change = std::function<void(Ombrel::JobTemplate&, Ombrel::JobTemplateConfig&)>;

    // The change may be an empty function; the editor then hands back the template and
    // configuration as it loaded them.
    FakeEditor(QWidget* parent, Change change)
        : JobTemplateEditor(parent)
        , m_change(std::move(change))
    {
    }

    // The configuration is looked up under the template's name before the change runs, because a
    // change may rename the template. The result of the lookup is not checked here, so a test that
    // depends on a stored configuration has to see to it that there is one.
    void Initialize(Ombrel::JobTemplate& jobTemplate, DataSourceInterface* source) override
    {
        m_template = jobTemplate;
        source->DidGetJobTemplateConfig(m_config, jobTemplate.name());
        if (m_change)
            m_change(m_template, m_config);
    }
    // The reference is not const, so the caller can still alter the held template, for instance to
    // tidy it, before storing it.
    Ombrel::JobTemplate& editedTemplate() override { return m_template; }
    const Ombrel::JobTemplateConfig& editedConfiguration() const override { return m_config; }

private:
    Change m_change;
    Ombrel::JobTemplate m_template;
    Ombrel::JobTemplateConfig m_config;
};

// Turns "25 50" into {25, 50}. A word that is not a number would become 0, since toInt gives 0 on
// failure.
QList<int> percentages(const QString& text)
{
    QList<int> values;
    // Skipping empty parts matters for the empty text of the data rows: it has to give an empty
    // list, whereas a plain split would give one empty word and so the percentage 0.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values << word.toInt();
    return values;
}

// Every value of a configuration, for comparisons.
QString configText(const Ombrel::JobTemplateConfig& config)
{
    // The percentages are joined in the order the configuration holds them, so two configurations
    // with the same values in another order compare as different.
    QStringList tints, grays;
    for (int value : config.TintPercentages())
        tints << QString::number(value);
    for (int value : config.GrayBalPercentages())
        grays << QString::number(value);
    // The first arg call fills %1 to %3 together; each later call fills the lowest marker still
    // left, so the order of the calls has to match the order of the markers. With tints 25 50 75
    // and grey 50 the text starts "tints 25 50 75 | grays 50 |".
    return QStringLiteral("tints %1 | grays %2 | %3 | %4 %5 | %6 | %7")
        .arg(tints.join(QLatin1Char(' ')), grays.join(QLatin1Char(' ')), config.IllumObs())
        .arg(int(config.ColorMeasCond()))
        .arg(int(config.DensMeasCond()))
        .arg(int(config.DensSts()))
        .arg(int(config.WhiteBase()));
}

// What the database holds of job templates, row by row.
QStringList storedTemplates()
{
    QStringList rows;
    // Sorting by the first column gives the snapshots a steady order, so that a comparison fails
    // on changed content and not on the order in which rows come back. A table name cannot be a
    // bound SQL value, hence the text substitution from this fixed list.
    for (const char* table : {"job_templates", "job_templates_configuration", "job_templates_colors", "patch_types"})
        rows += DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    return rows;
}

} // namespace

// The job-template page: the tidy of an edited template, the edit stored in
// one piece, and create, duplicate, import and export that handle a template
// and its configuration together, on a real database.
class tst_JobLibrariesForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase once, and init and cleanup around each data row of each test, so
    // rows of the same test do not share a database either. A slot ending in _data supplies the
    // rows for the slot of the same name without the ending.
    void initTestCase();
    void init();
    void cleanup();

    void tidy_data();
    void tidy();
    void editButton_data();
    void editButton();
    void clicksFollowTheReadOnlyMark();
    void editStoresOnce();
    void failedEditStoreChangesNothing();
    void cancelledEditStoresNothing();
    void createUnderRegion_data();
    void createUnderRegion();
    void duplicateWithoutConfigurationGetsDefaults();
    void everyStoredTintIsCarriedOn_data();
    void everyStoredTintIsCarriedOn();
    void failedConfigurationLeavesNoTemplate_data();
    void failedConfigurationLeavesNoTemplate();
    void importUnderATakenNameIsToldAndHighlighted_data();
    void importUnderATakenNameIsToldAndHighlighted();
    void createdTemplateIsHighlightedWithItsDetail_data();
    void createdTemplateIsHighlightedWithItsDetail();
    void emptyTemplateNotExported();
    void exportCarriesStoredConfiguration();
    void deleteKeyActsOnTheFocusedView_data();
    void deleteKeyActsOnTheFocusedView();
    void detailNameColumnFitsTheNames();
    void detailColumnsFitWhereTheNamesLeaveRoom_data();
    void detailColumnsFitWhereTheNamesLeaveRoom();

private:
    // Each line answers one prompt, in order; text after a bar, as in "Ok|Fresh", is what gets
    // typed. Prompts beyond the last line are cancelled. Calling this again drops the earlier
    // record, so prompts() covers only what came after the latest call.
    void answers(const QStringList& lines)
    {
        // The answerer stays owned here while it is installed; it is handed on as a raw pointer,
        // which is why cleanup takes it out again.
        m_answerer.reset(new ScriptedPromptAnswerer(lines));
        Prompt::setAnswerer(m_answerer.get());
    }
    // The local page, with `change` as the editor, "Press" selected.
    std::unique_ptr<JobLibrariesForm> localPage(FakeEditor::Change change, int* editors = nullptr);
    void storePress();

    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    std::unique_ptr<LocalContent::TestDatabase> m_database;
    // Declared after the database, so that it is destroyed before it even when cleanup has not
    // run.
    std::unique_ptr<DBSource> m_local;
    // Shared by the whole run, unlike the database: a file written by one test is still there for
    // the next unless the test removes it.
    QTemporaryDir m_files;
};

void tst_JobLibrariesForm::initTestCase()
{
    // Sends the standard writable locations to test directories, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // Both names have to be set before the first QSettings(), which finds its store through them;
    // init already uses one.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QVERIFY(m_files.isValid());
}

void tst_JobLibrariesForm::init()
{
    // Installed first, so that a prompt a test does not expect is cancelled and recorded instead
    // of opening a real dialog and blocking the run.
    answers({});
    // Removes the region that an earlier test may have set, which would otherwise decide the
    // default configuration of templates created later.
    QSettings().clear();
    m_database.reset(new LocalContent::TestDatabase);
    QVERIFY(m_database->open());
    m_local.reset(new DBSource);
    // The checks inside storePress return only from storePress itself, but a failure during init
    // still marks the test as failed and Qt Test then skips its body.
    storePress();
}

void tst_JobLibrariesForm::cleanup()
{
    // The reverse of the order in init: the source goes while its database is still there.
    m_local.reset();
    m_database.reset();
    Prompt::setAnswerer(nullptr);
}

void tst_JobLibrariesForm::storePress()
{
    // An outline lists patches separated by semicolons: a kind letter, a name and numbers. The
    // numbers after a solid are its tints, so this stores Cyan and Magenta with three tints each
    // and a grey of 50 50.
    TemplateOutline::store(QStringLiteral("Press"), QStringLiteral("P Paper;S Cyan 25 50 75;S Magenta 25 50 75;G Gray 50 50"));
    // The stored configuration is read first and only the percentages are replaced, so its other
    // values stay as they were. The percentages match the outline above, which means that an edit
    // without a change has nothing to tidy away.
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, QStringLiteral("Press")));
    config.TintPercentages() = {25, 50, 75};
    config.GrayBalPercentages() = {50};
    QVERIFY(m_local->DidSetJobTemplateConfig(config, QStringLiteral("Press")));
}

// Templates a test needs in the list have to be stored before this call, since the list is filled
// here. The counter is optional; when given, it has to outlive the page, because the editor maker
// keeps the pointer.
std::unique_ptr<JobLibrariesForm> tst_JobLibrariesForm::localPage(FakeEditor::Change change, int* editors)
{
    auto page = std::make_unique<JobLibrariesForm>(nullptr, true);
    // The change is captured by value, so the maker stays usable after this function has returned
    // and can build more than one editor.
    page->setEditorMaker([change, editors](QWidget* parent) {
        if (editors)
            ++*editors;
        return new FakeEditor(parent, change);
    });
    page->Initialize(m_local.get(), true, true);
    page->setListData();
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    // Without a template named Press the selection is left as the page set it, and the test has to
    // select a row itself.
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Press"), Qt::MatchExactly);
    if (!rows.isEmpty())
        list->setCurrentItem(rows.first());
    return page;
}

void tst_JobLibrariesForm::tidy_data()
{
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("tints");
    QTest::addColumn<QString>("grays");
    QTest::addColumn<QString>("tidied");

    // Tints not in the configuration go: of 25 50 75 only 50 stays, under both solids.
    QTest::newRow("tints reduced to 50") << "P Paper;S Cyan 25 50 75;S Magenta 25 50 75" << "50" << ""
                                         << "P Paper;S Cyan 50;S Magenta 50";
    // A grey patch stays when either of its numbers is configured. With 50 configured, 48 50 and
    // 50 40 stay, while 48 40 matches on neither side and goes.
    QTest::newRow("grey balance by percentage or nominal")
        << "P Paper;G Gray1 48 50;G Gray2 50 40;G Gray3 48 40" << "" << "50" << "P Paper;G Gray1 48 50;G Gray2 50 40";
    QTest::newRow("unnamed paper") << "P;P Paper;S Cyan 50" << "50" << "" << "P Paper;S Cyan 50";
    // The unnamed paper goes even when it is the only one; the other patches are then filtered as
    // usual, so Cyan keeps 50 and loses 25.
    QTest::newRow("no named paper keeps the patches") << "P;S Cyan 25 50;G Gray 50 50" << "50" << "50"
                                                      << "S Cyan 50;G Gray 50 50";
    // Empty lists mean that no tint and no grey is wanted: the solid stays without its tints, and
    // the grey goes although its numbers agree with each other.
    QTest::newRow("nothing configured") << "P Paper;S Cyan 25;G Gray 50 50" << "" << "" << "P Paper;S Cyan";
}

void tst_JobLibrariesForm::tidy()
{
    QFETCH(QString, outline);
    QFETCH(QString, tints);
    QFETCH(QString, grays);
    QFETCH(QString, tidied);

    Ombrel::JobTemplate jobTemplate;
    // Set beforehand so that the last check proves the tidy clears the mark, and does not merely
    // find it unset.
    jobTemplate.setReadOnly(true);
    TemplateOutline::build(jobTemplate, outline);
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = percentages(tints);
    config.GrayBalPercentages() = percentages(grays);
    JobLibrariesForm::tidyEditedTemplate(jobTemplate, config);
    QCOMPARE(TemplateOutline::describe(jobTemplate), tidied);
    QVERIFY(!jobTemplate.isReadOnly());
}

// The button needs both conditions, the local page and an editor; the rows take away one at a
// time.
void tst_JobLibrariesForm::editButton_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("editor");
    QTest::addColumn<bool>("shown");
    QTest::newRow("local page with an editor") << true << true << true;
    QTest::newRow("local page without an editor") << true << false << false;
    QTest::newRow("other page with an editor") << false << true << false;
}

void tst_JobLibrariesForm::editButton()
{
    QFETCH(bool, local);
    QFETCH(bool, editor);
    QFETCH(bool, shown);

    // Declared before the page, so that it is destroyed after the page that holds a pointer to it.
    FakeDataSource other(QStringLiteral("Instrument"));
    JobLibrariesForm page(nullptr, true);
    int editors = 0;
    if (editor)
        page.setEditorMaker([&editors](QWidget* parent) {
            ++editors;
            return new FakeEditor(parent, {});
        });
    // The two sources are of different classes, so one branch needs the cast to give the
    // conditional expression a common type.
    page.Initialize(local ? static_cast<DataSourceInterface*>(m_local.get()) : &other, true, true);
    page.setListData();
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    // The list may be empty, depending on the source.
    if (list->count() > 0)
        list->setCurrentRow(0);
    // The page is never shown in this test, so isVisible() would be false in each row; isHidden()
    // tells whether the button itself was hidden.
    QCOMPARE(!page.findChild<QPushButton*>(QStringLiteral("editDetailButton"))->isHidden(), shown);
    answers({QStringLiteral("Cancel")});
    // Called directly and not through the button, to show that a page without the button does not
    // open an editor by another way either.
    page._EditJobTemplate();
    QCOMPARE(editors, shown ? 1 : 0);
}

// Uses real mouse events: a click decides whether the edit button is enabled, and a double click
// opens the editor only for a template that is not marked read-only.
void tst_JobLibrariesForm::clicksFollowTheReadOnlyMark()
{
    // Stored and marked before the page is built, so that the list already knows of the mark when
    // it is filled.
    TemplateOutline::store(QStringLiteral("Locked"), QStringLiteral("P Paper"));
    QVERIFY(m_local->markJobTemplateReadOnly(QStringLiteral("Locked")));
    int editors = 0;
    auto page = localPage({}, &editors);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->DisplayDetail();
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    auto* edit = page->findChild<QPushButton*>(QStringLiteral("editDetailButton"));
    // The rectangle is in viewport coordinates, which is why the clicks below go to the list's
    // viewport and not to the list.
    const auto centre = [list](const QString& name) {
        return list->visualItemRect(list->findItems(name, Qt::MatchExactly).value(0)).center();
    };

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(QStringLiteral("Locked")));
    QVERIFY(!edit->isEnabled());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre(QStringLiteral("Locked")));
    QCOMPARE(editors, 0);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre(QStringLiteral("Press")));
    QVERIFY(edit->isEnabled());
    answers({QStringLiteral("Cancel")});
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre(QStringLiteral("Press")));
    QCOMPARE(editors, 1);
    // A recorded prompt reads "title | text"; the builder has no text, so nothing follows the bar.
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Job Template Builder | ")});
}

void tst_JobLibrariesForm::editStoresOnce()
{
    int editors = 0;
    // The template is handed back with tints 25 50 75 and marked read-only, while the
    // configuration asks for 50 alone. The result is right only if the page tidies the template
    // before it stores it.
    auto page = localPage(
        [](Ombrel::JobTemplate& jobTemplate, Ombrel::JobTemplateConfig& config) {
            config.TintPercentages() = {50};
            config.SetIllumObs(QStringLiteral("D65/10"));
            jobTemplate.setReadOnly(true);
        },
        &editors);
    answers({QStringLiteral("Ok")});
    page->_EditJobTemplate();

    QCOMPARE(editors, 1);
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Job Template Builder | ")});
    // One row shows that the edit replaced Press and did not add a second template; the 0 shows
    // that the read-only mark set by the editor was cleared.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name, IsReadOnly FROM job_templates")),
             QStringList{QStringLiteral("Press|0")});
    Ombrel::JobTemplate stored;
    QVERIFY(m_local->DidGetJobTemplate(stored, QStringLiteral("Press")));
    QCOMPARE(TemplateOutline::describe(stored), QStringLiteral("P Paper;S Cyan 50;S Magenta 50;G Gray 50 50"));
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, QStringLiteral("Press")));
    QCOMPARE(config.TintPercentages(), QList<int>{50});
    QCOMPARE(config.IllumObs(), QStringLiteral("D65/10"));
}

void tst_JobLibrariesForm::failedEditStoreChangesNothing()
{
    auto page = localPage([](Ombrel::JobTemplate&, Ombrel::JobTemplateConfig& config) {
        config.TintPercentages() = {50};
    });
    const QStringList before = storedTemplates();
    // Refuses new patch rows, so the store fails while writing the patches; what was written
    // before that point has to be undone for the snapshots to match.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON patch_types BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // The first Ok accepts the builder, the second closes the error message. The builder's return
    // is the third prompt.
    answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
    page->_EditJobTemplate();
    // Dropped before the comparisons, because a failing comparison leaves the function at once.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse")));

    // The builder stays open after the failure; with no answer left it is cancelled.
    QCOMPARE(m_answerer->prompts(),
             (QStringList{QStringLiteral("Job Template Builder | "),
                          QStringLiteral("Error | The job template Press could not be stored. The stored version is "
                                         "unchanged; your changes are still in the builder."),
                          QStringLiteral("Job Template Builder | ")}));
    QCOMPARE(storedTemplates(), before);
}

void tst_JobLibrariesForm::cancelledEditStoresNothing()
{
    // Changes the name as well as the tints, so that a write under either name would show in the
    // snapshot.
    auto page = localPage([](Ombrel::JobTemplate& jobTemplate, Ombrel::JobTemplateConfig& config) {
        config.TintPercentages() = {50};
        jobTemplate.setName(QStringLiteral("Other"));
    });
    const QStringList before = storedTemplates();
    answers({QStringLiteral("Cancel")});
    page->_EditJobTemplate();
    QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Job Template Builder | ")});
    QCOMPARE(storedTemplates(), before);
}

void tst_JobLibrariesForm::createUnderRegion_data()
{
    QTest::addColumn<int>("region");
    QTest::newRow("Europe") << int(Preferences::Europe);
    QTest::newRow("Japan") << int(Preferences::Japan);
    QTest::newRow("Americas") << int(Preferences::Americas);
}

void tst_JobLibrariesForm::createUnderRegion()
{
    QFETCH(int, region);
    // Written before the template is created, because the defaults of a new template depend on
    // this setting.
    QSettings().setValue(QStringLiteral("Region"), region);
    Ombrel::JobTemplateConfig expected;
    expected.setDefaultForRegion(Preferences::Region(region));

    auto page = localPage({});
    QString name = QStringLiteral("Fresh");
    QVERIFY(page->_DidCreateItemWithName(name));
    // Copies the template just created, whose configuration is the region's defaults; the copy is
    // therefore held to the same expected text.
    QVERIFY(page->_duplicateItem(QStringLiteral("Fresh"), QStringLiteral("Fresh Copy")));

    for (const QString& stored : {QStringLiteral("Fresh"), QStringLiteral("Fresh Copy")}) {
        Ombrel::JobTemplateConfig config;
        QVERIFY(m_local->DidGetJobTemplateConfig(config, stored));
        QCOMPARE(configText(config), configText(expected));
    }
    // The pattern picks up both new templates and leaves Press out. Both have to be of type 1 and
    // not read-only.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name, templateType, IsReadOnly FROM job_templates "
                                                  "WHERE name LIKE 'Fresh%' ORDER BY name")),
             (QStringList{QStringLiteral("Fresh|1|0"), QStringLiteral("Fresh Copy|1|0")}));
}

void tst_JobLibrariesForm::duplicateWithoutConfigurationGetsDefaults()
{
    QSettings().setValue(QStringLiteral("Region"), int(Preferences::Japan));
    // Leaves Press with its patches but without a configuration, so there is nothing for the copy
    // to take over and it has to get the defaults of the region set above.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DELETE FROM job_templates_configuration")));
    auto page = localPage({});
    QVERIFY(page->_duplicateItem(QStringLiteral("Press"), QStringLiteral("Press 2")));

    Ombrel::JobTemplateConfig expected;
    expected.setDefaultForRegion(Preferences::Japan);
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, QStringLiteral("Press 2")));
    QCOMPARE(configText(config), configText(expected));
    Ombrel::JobTemplate copy;
    QVERIFY(m_local->DidGetJobTemplate(copy, QStringLiteral("Press 2")));
    // The patches come over unreduced, whatever percentages the defaults name: a duplicate is not
    // tidied.
    QCOMPARE(TemplateOutline::describe(copy), QStringLiteral("P Paper;S Cyan 25 50 75;S Magenta 25 50 75;G Gray 50 50"));
}

void tst_JobLibrariesForm::everyStoredTintIsCarriedOn_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("duplicate") << "duplicate";
    QTest::newRow("edit") << "edit";
}

// A template as older versions stored it, with a second "Cyan 50" under Cyan
// and a tint whose ink names no solid: a copy and an edit carry every tint on.
void tst_JobLibrariesForm::everyStoredTintIsCarriedOn()
{
    QFETCH(QString, operation);
    const QString old = QStringLiteral("Old");
    // The T entries are tints stored on their own. "T Cyan 50" belongs to a solid that already has
    // a 50, and "T Nobody 50" has no solid to go under.
    TemplateOutline::store(old, QStringLiteral("P Paper;S Cyan 25 50;T Cyan 50;S Magenta 50;T Nobody 50"));
    Ombrel::JobTemplateConfig config;
    QVERIFY(m_local->DidGetJobTemplateConfig(config, old));
    // Both percentages in use are configured, so the tidy during the edit has no reason to remove
    // a tint, and one missing at the end would have been lost on the way.
    config.TintPercentages() = {25, 50};
    QVERIFY(m_local->DidSetJobTemplateConfig(config, old));
    auto page = localPage({});
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    // The page comes with Press selected, and the edit works on the selected template.
    list->setCurrentItem(list->findItems(old, Qt::MatchExactly).value(0));

    QString result = old;
    if (operation == QLatin1String("duplicate")) {
        result = QStringLiteral("Old 2");
        QVERIFY(page->_duplicateItem(old, result));
    } else {
        answers({QStringLiteral("Ok")});
        page->_EditJobTemplate();
        QCOMPARE(m_answerer->prompts(), QStringList{QStringLiteral("Job Template Builder | ")});
    }
    Ombrel::JobTemplate stored;
    QVERIFY(m_local->DidGetJobTemplate(stored, result));
    // The loose Cyan tint is now the third one under its solid, 25 50 50, while the one without a
    // solid stays an entry of its own.
    QCOMPARE(TemplateOutline::describe(stored), QStringLiteral("P Paper;S Cyan 25 50 50;S Magenta 50;T Nobody 50"));
    QStringList cyanTints;
    // Index 0 is the paper, so index 1 is Cyan. The second "Cyan 50" gets a suffix, which keeps
    // the names under one solid distinct.
    for (const Ombrel::JobTemplateColor* tint : stored.patches().at(1)->childPatches())
        cyanTints << tint->name();
    QCOMPARE(cyanTints, (QStringList{"Cyan 25", "Cyan 50", "Cyan 50 (2)"}));
}

void tst_JobLibrariesForm::importUnderATakenNameIsToldAndHighlighted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("prompts");
    // Both rows write the same template, Press; only the file name differs, and it decides the
    // name after the import. Proof.cxf comes in as Proof, while Press.cxf meets the stored Press
    // and becomes Press-2.
    QTest::newRow("free name") << "Proof.cxf" << "Proof" << QStringList();
    QTest::newRow("taken name") << "Press.cxf" << "Press-2"
                                << QStringList{"Import Job Template | A Job Template named Press already exists. The "
                                               "imported Job Template is stored as Press-2."};
}

// An imported template stored under a unique name is said once; either way the
// list highlights it.
void tst_JobLibrariesForm::importUnderATakenNameIsToldAndHighlighted()
{
    QFETCH(QString, file);
    QFETCH(QString, stored);
    QFETCH(QStringList, prompts);
    Ombrel::JobTemplate press;
    QVERIFY(m_local->DidGetJobTemplate(press, QStringLiteral("Press")));
    // Read in a second call, straight into the template, because the file writer is given the
    // template alone and takes the configuration from it.
    QVERIFY(m_local->DidGetJobTemplateConfig(press.config(), QStringLiteral("Press")));
    QString path = m_files.filePath(file);
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetJobTemplate(press, path));
    auto page = localPage({});
    // No answer is needed: the message about the new name only informs, and the import has to
    // succeed even though the prompt finds none.
    answers({});

    QVERIFY(page->importItem(path));
    // Removed before the checks, so that a failing one does not leave the file in the directory
    // shared by the tests.
    QFile::remove(path);
    QCOMPARE(m_answerer->prompts(), prompts);
    QVERIFY(m_local->doesJobTemplateExist(stored));
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), stored);
    // A single selected row shows that the highlight moved from Press and was not merely extended.
    QCOMPARE(list->selectedItems().size(), 1);
}

void tst_JobLibrariesForm::createdTemplateIsHighlightedWithItsDetail_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("free name") << "Fresh" << "Fresh";
    QTest::newRow("taken name") << "Press" << "Press-2";
}

// A template made with + takes the place of the one whose detail was shown:
// highlighted, with its own detail, under the name it was stored under.
void tst_JobLibrariesForm::createdTemplateIsHighlightedWithItsDetail()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    auto page = localPage({});
    page->resize(900, 500);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    page->DisplayDetail();
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Press"));
    auto* detail = qobject_cast<QAbstractItemView*>(page->DetailViewContent());
    QVERIFY(detail && detail->isVisible());
    // Press has to show patches first; otherwise the empty detail at the end would prove nothing.
    QVERIFY(detail->model()->rowCount() > 0);

    // Accepts the name prompt with the typed name. Typing the taken name Press has to end in
    // Press-2.
    answers({QStringLiteral("Ok|") + typed});
    QVERIFY(page->createItem());
    QVERIFY(m_local->doesJobTemplateExist(stored));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), stored);
    QCOMPARE(list->selectedItems().size(), 1);
    // The new template's detail: no patch yet.
    QVERIFY(detail->isVisible());
    QCOMPARE(detail->model()->rowCount(), 0);
}

void tst_JobLibrariesForm::failedConfigurationLeavesNoTemplate_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("create") << "create";
    QTest::newRow("duplicate") << "duplicate";
    QTest::newRow("import") << "import";
}

// Each operation stores a template and then needs its configuration; with the configuration
// refused, the operation has to report failure and leave the tables as they were.
void tst_JobLibrariesForm::failedConfigurationLeavesNoTemplate()
{
    QFETCH(QString, operation);
    auto page = localPage({});
    QString file = m_files.filePath(QStringLiteral("Imported.cxf"));
    if (operation == QLatin1String("import")) {
        Ombrel::JobTemplate press;
        QVERIFY(m_local->DidGetJobTemplate(press, QStringLiteral("Press")));
        QVERIFY(m_local->DidGetJobTemplateConfig(press.config(), QStringLiteral("Press")));
        QVERIFY(Ombrel::LibraryFileManager::Instance()->DidSetJobTemplate(press, file));
    }
    // Taken after the import file is prepared and before the trigger exists, so the snapshot holds
    // just Press.
    const QStringList before = storedTemplates();
    QVERIFY(DatabaseFixture::exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON "
                                                 "job_templates_configuration BEGIN SELECT RAISE(ABORT, 'no'); END")));
    QString name = QStringLiteral("New");
    // Starts as true, so that the check below passes only when the operation itself returned
    // false.
    bool stored = true;
    if (operation == QLatin1String("create"))
        stored = page->_DidCreateItemWithName(name);
    else if (operation == QLatin1String("duplicate"))
        stored = page->_duplicateItem(QStringLiteral("Press"), name);
    else
        stored = page->_ImportLibraryFile(file);
    // Dropped before the checks, both because a failing check returns at once and because the
    // second attempt needs the table to accept rows again.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse")));
    QVERIFY(!stored);
    QCOMPARE(storedTemplates(), before);

    // Once the configuration can be stored again, the name is free.
    if (operation == QLatin1String("import")) {
        QVERIFY(page->_ImportLibraryFile(file));
        QVERIFY(m_local->doesJobTemplateExist(QStringLiteral("Imported")));
    } else {
        QVERIFY(page->_DidCreateItemWithName(name));
        QVERIFY(m_local->doesJobTemplateExist(QStringLiteral("New")));
    }
}

void tst_JobLibrariesForm::emptyTemplateNotExported()
{
    auto page = localPage({});
    QString name = QStringLiteral("Empty");
    // A template just created has a configuration but no patches, which is what the export has to
    // refuse.
    QVERIFY(page->_DidCreateItemWithName(name));
    answers({QStringLiteral("Ok")});
    QString file = m_files.filePath(QStringLiteral("Empty.cxf"));
    QVERIFY(!page->_ExportLibraryFile(GeneralListItem{name, QString(), GeneralListItem::E_JobTemplate, false}, file));
    QCOMPARE(m_answerer->prompts(),
             QStringList{QStringLiteral("Invalid Export Operation | Job Template does not contain any content")});
    // The refusal has to come before the file is opened for writing; an empty file left behind
    // would fail here.
    QVERIFY(!QFile::exists(file));
}

void tst_JobLibrariesForm::exportCarriesStoredConfiguration()
{
    Ombrel::JobTemplateConfig stored;
    QVERIFY(m_local->DidGetJobTemplateConfig(stored, QStringLiteral("Press")));
    // These percentages differ on purpose from the tints of Press, 25 50 75, so the file can match
    // only by carrying the stored configuration and not one worked out from the patches.
    stored.TintPercentages() = {40, 80};
    stored.SetIllumObs(QStringLiteral("D65/10"));
    QVERIFY(m_local->DidSetJobTemplateConfig(stored, QStringLiteral("Press")));

    auto page = localPage({});
    QString file = m_files.filePath(QStringLiteral("Press.cxf"));
    QVERIFY(page->_ExportLibraryFile(GeneralListItem{QStringLiteral("Press"), QString(), GeneralListItem::E_JobTemplate,
                                                     false},
                                     file));
    Ombrel::JobTemplate read;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetJobTemplate(read, file));
    QCOMPARE(configText(read.config()), configText(stored));
}

void tst_JobLibrariesForm::deleteKeyActsOnTheFocusedView_data()
{
    QTest::addColumn<bool>("inDetail");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("prompts");
    QTest::addColumn<QStringList>("templates");

    // The page edits a template's patches only in its editor: Delete in the
    // detail asks nothing and deletes nothing.
    const QStringList question{"Confirm Delete | Do you really want to delete this item?\nPress"};
    // In alphabetical order, as the test sorts the listed names before comparing them.
    const QStringList both{"Plate", "Press"};
    // An Ok is at hand here too, so a wrongly asked question would be accepted and the deletion
    // would show in the list.
    QTest::newRow("patch row") << true << "Ok" << QStringList() << both;
    QTest::newRow("template row, Ok") << false << "Ok" << question << QStringList{"Plate"};
    QTest::newRow("template row, Cancel") << false << "Cancel" << question << both;
}

void tst_JobLibrariesForm::deleteKeyActsOnTheFocusedView()
{
    QFETCH(bool, inDetail);
    QFETCH(QString, answer);
    QFETCH(QStringList, prompts);
    QFETCH(QStringList, templates);
    // A second template, so that after the deletion the list can be seen to have lost Press and
    // nothing else.
    TemplateOutline::store(QStringLiteral("Plate"), QStringLiteral("P Paper"));
    auto page = localPage({});
    page->resize(900, 500);
    page->show();
    // Waits for an active window and not just an exposed one, since a widget gets keyboard focus
    // only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(page.get()));
    page->DisplayDetail();
    auto* list = page->findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    QTableView* table = page->detailTable();
    QVERIFY(table->isVisible());
    // Selects a row other than the first, so that a detail that was reset or filled again would
    // show as a lost selection.
    table->selectRow(1);
    QWidget* focused = inDetail ? static_cast<QWidget*>(table) : list;
    focused->setFocus();
    // Focus may arrive only through the event loop; a key sent earlier could miss the widget under
    // test.
    QTRY_VERIFY(focused->hasFocus());

    answers({answer});
    QTest::keyClick(focused, Qt::Key_Delete);
    QCOMPARE(m_answerer->prompts(), prompts);
    QStringList listed;
    for (int row = 0; row < list->count(); ++row)
        listed << list->item(row)->text();
    listed.sort();
    QCOMPARE(listed, templates);
    // The rest applies only where Press survives; after the confirmed deletion its detail is gone.
    if (templates.contains(QStringLiteral("Press"))) {
        // The page stays as it was: the template's detail with its row highlighted.
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Press"));
        QVERIFY(table->isVisible());
        QVERIFY(table->selectionModel()->isRowSelected(1, QModelIndex()));
    }
}

// The first detail the page shows has its columns fitted to the names, not
// to the width of the table while it was still hidden; and again after a
// resize.
void tst_JobLibrariesForm::detailNameColumnFitsTheNames()
{
    const QString longName = QStringLiteral("Cyan+Magenta+Yellow-overprint");
    TemplateOutline::store(QStringLiteral("Wide"), QStringLiteral("P Paper;S Cyan;S %1").arg(longName));
    JobLibrariesForm page(nullptr, true);
    page.Initialize(m_local.get(), true, true);
    page.setListData();
    page.resize(900, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // The detail view is chosen while no template has been picked, so the table is still hidden.
    // Selecting Wide then makes it appear for the first time, which is the moment the columns have
    // to be fitted.
    page.setViewMode(GeneralListDetailform::DetailView);
    QTableView* table = page.detailTable();
    QVERIFY(!table->isVisible());
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentItem(list->findItems(QStringLiteral("Wide"), Qt::MatchExactly).value(0));
    QTRY_VERIFY(table->isVisible());
    // The bare width of the text without cell margins, so it is a lower bound and not the exact
    // width to expect.
    const int needed = table->fontMetrics().horizontalAdvance(longName);
    QVERIFY2(table->columnWidth(1) >= needed, qPrintable(QStringLiteral("%1 < %2").arg(table->columnWidth(1)).arg(needed)));
    page.resize(1100, 600);
    QTRY_VERIFY(table->columnWidth(1) >= needed);
    // The name column may grow with the page, but not beyond what the table can show at once.
    QVERIFY(table->columnWidth(1) <= table->viewport()->width());
}

void tst_JobLibrariesForm::detailColumnsFitWhereTheNamesLeaveRoom_data()
{
    QTest::addColumn<int>("pageWidth");
    QTest::newRow("just room") << 1140;
    QTest::newRow("some more") << 1200;
}

// Short names leave room: the columns after the name, the patch type last,
// show whole beside it, without a scroll to reach them; each name still shows whole.
void tst_JobLibrariesForm::detailColumnsFitWhereTheNamesLeaveRoom()
{
    QFETCH(int, pageWidth);
    TemplateOutline::store(QStringLiteral("Short"), QStringLiteral("P Paper;S Cyan 50;S Magenta"));
    JobLibrariesForm page(nullptr, true);
    page.Initialize(m_local.get(), true, true);
    page.setListData();
    page.resize(pageWidth, 500);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    page.setViewMode(GeneralListDetailform::DetailView);
    QTableView* table = page.detailTable();
    auto* list = page.findChild<FormListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentItem(list->findItems(QStringLiteral("Short"), Qt::MatchExactly).value(0));
    QTRY_VERIFY(table->isVisible());
    // Lets pending layout and resize events run, so that the widths measured below are the final
    // ones.
    QCoreApplication::processEvents();
    const int last = table->model()->columnCount() - 1;
    // Makes sure that the last column is the patch type; the sum below then covers the columns up
    // to and including it.
    QCOMPARE(table->model()->headerData(last, Qt::Horizontal).toString(), QStringLiteral("Patch Type"));
    int total = 0;
    // Hidden columns take no room and count as 0. A sum no greater than the viewport means that no
    // horizontal scroll is needed.
    for (int column = 0; column <= last; ++column)
        total += table->isColumnHidden(column) ? 0 : table->columnWidth(column);
    QVERIFY2(total <= table->viewport()->width(),
             qPrintable(QStringLiteral("columns %1 wide in %2").arg(total).arg(table->viewport()->width())));
    // Guards against making room for the other columns by cutting the names short.
    QVERIFY(table->columnWidth(1) >= table->fontMetrics().horizontalAdvance(QStringLiteral("Magenta")));
}

// Supplies main with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_JobLibrariesForm)
#include "tst_JobLibrariesForm.moc"
