/*
 * Tests the job-template editor by loading small templates into it and reading back its widgets
 * and its edited copy. Templates are built from outline strings such as "P Paper;S Cyan 25 50",
 * and a fake data source supplies the stored configuration. Most tests go through editor(), which
 * joins the two and calls Initialize(); the helpers above the class then turn labels, tiles and
 * warnings into strings that compare in one step. The source and the scripted prompt answerer are
 * shared members, so init() sets them up again before every test and every data row. The last test
 * puts the editor into the builder dialog and compares its pixels on screen.
 */
#include "ColorDataDensity.h"
#include "OnScreenPixels.h"
#include "ColorDataViewButton.h"
#include "ColorPatch.h"
#include "FakeDataSource.h"
#include "JobTemplateBuilderDialog.h"
#include "JobTemplateControlForm.h"
#include "JobTemplatePatches.h"
#include "MainWindow.h"
#include "ScriptedPromptAnswerer.h"
#include "SilentButtons.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <functional>

using namespace JobTemplatePatches;

namespace {

// A data source that holds one stored configuration (or none, as the instrument).
class ConfigSource : public FakeDataSource
{
public:
    ConfigSource()
        : FakeDataSource(QStringLiteral("test"))
    {
    }
    // With nothing stored it returns false and leaves `config` alone, which makes the editor
    // guess. The name passed in is ignored, so any template gets the same configuration.
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString&) override
    {
        if (!stored)
            return false;
        config = configuration;
        return true;
    }
    bool stored = false;
    Ombrel::JobTemplateConfig configuration;
};

// A missing label gives a text such as "<no tintLabel>", so a failed comparison names the widget
// that was not found.
QString text(const QWidget& form, const char* name)
{
    auto* label = form.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The warning a panel shows, or "" when it shows its view.
QString warning(const QWidget& form, const char* stack, const char* label)
{
    // Page 1 of the stack carries the warning. Any other page, or no stack of that name, gives an
    // empty string.
    auto* pages = form.findChild<QStackedWidget*>(QLatin1String(stack));
    return pages && pages->currentIndex() == 1 ? text(form, label) : QString();
}

// The tooltips of the tiles of a list, in list order.
QStringList tiles(const QWidget& form, const char* list)
{
    QStringList result;
    auto* view = form.findChild<QListWidget*>(QLatin1String(list));
    // A tile is the widget set on a list item, so its tooltip is read from there and not from the
    // item. Without a list of that name the loop does not run and the result is empty.
    for (int row = 0; view && row < view->count(); ++row)
        result << view->itemWidget(view->item(row))->toolTip();
    return result;
}

// Labels without text are skipped; a label that shows only a pixmap is one of them.
QStringList labelTexts(const QWidget* tile)
{
    QStringList result;
    for (const QLabel* label : tile->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            result << label->text();
    return result;
}

// Sets the percentages alone. Filters, density status, white base and illuminant/observer keep
// their defaults, and a test that depends on them sets them on the result.
Ombrel::JobTemplateConfig configured(const QString& tints, const QString& grays)
{
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = percentages(tints);
    config.GrayBalPercentages() = percentages(grays);
    return config;
}

// Data of `space` under `filter` for a patch, with a specification of that condition.
void giveData(Ombrel::JobTemplateColor& patch, Ombrel::EFilter filter, Ombrel::EColorSpace space,
              Ombrel::EDensitySts status = Ombrel::DensityStatusUnknown)
{
    // The status applies to density data only. Every other colour space goes through giveLab(),
    // which takes no status.
    if (space == Ombrel::ColorSpaceDensity) {
        auto density = std::make_unique<Ombrel::ColorLibraryColor::ColorDataDensity>();
        density->setDensityStatus(status);
        // The status has to be set before this call, as the patch takes over the density object
        // and the local pointer is empty afterwards.
        patch.setColorData(std::move(density), filter, space);
    } else {
        giveLab(patch, filter);
    }
    // Always D65 with observer 10, so a test can tell this specification from one it adds itself
    // with D50 and observer 2.
    auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
    spec->setIllum(QStringLiteral("D65"));
    spec->setObserver(10);
    spec->setFilter(filter);
    // The specification goes under the same filter and colour space as the data, which ties the
    // two together.
    patch.setColorSpecification(spec, filter, space);
}

} // namespace

// The job-template editor: the configuration it loads or guesses, its summary,
// the tool type, and the five panels built from the template.
class tst_JobTemplateControlForm : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before each test function, and for a test with data before each of its
    // rows; cleanup() runs after each in the same way.
    void init();
    void cleanup();

    void bestGuessPercentages();
    void bestGuessConditions_data();
    void bestGuessConditions();
    void storedConfigurationOrGuess();
    void summary_data();
    void summary();
    void toolType_data();
    void toolType();
    void warnings_data();
    void warnings();
    void tintTable();
    void grayBalancesInConfiguredOrder();
    void overprintInksInSolidOrder();
    void solidNamesShownWholeOrElided_data();
    void solidNamesShownWholeOrElided();
    void removedPatchesNoted_data();
    void removedPatchesNoted();
    void tabReachesEveryTile();
    void paperTileOnScreenAfterSolidAdded_data();
    void paperTileOnScreenAfterSolidAdded();

private:
    // By default the template has tool type 1 and is loaded just as the outline builds it.
    std::unique_ptr<JobTemplateControlForm> editor(const QString& outline, const Ombrel::JobTemplateConfig& config,
                                                   int toolType = 1,
                                                   const std::function<void(Ombrel::JobTemplate&)>& adjust = {});

    // Answers the prompts a test causes and records them. Prompt holds only a plain pointer to it,
    // so it has to stay alive while it is registered.
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    // The forms get the address of this source. As a member it outlives the forms, which are local
    // to the tests.
    ConfigSource m_source;
};

void tst_JobTemplateControlForm::init()
{
    // A new answerer starts with no recorded prompts, so those of one data row cannot count in the
    // next. The old one can be deleted here because cleanup() has already unregistered it.
    m_answerer.reset(new ScriptedPromptAnswerer);
    Prompt::setAnswerer(m_answerer.get());
    // editor() turns this on, so it has to be turned off again for a test that expects the guess.
    // The configuration itself may stay, as it is handed out only while this is true.
    m_source.stored = false;
}

void tst_JobTemplateControlForm::cleanup()
{
    Prompt::setAnswerer(nullptr);
}

// Builds the template, lets `adjust` change it and only then loads it, so whatever `adjust` does
// is part of what the form reads. The source always reports a stored configuration here; the guess
// is tested without this helper.
std::unique_ptr<JobTemplateControlForm> tst_JobTemplateControlForm::editor(const QString& outline,
                                                                          const Ombrel::JobTemplateConfig& config,
                                                                          int toolType,
                                                                          const std::function<void(Ombrel::JobTemplate&)>& adjust)
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Press"));
    jobTemplate.setTemplateType(toolType);
    build(jobTemplate, outline);
    // An empty function, the default, tests as false and is skipped.
    if (adjust)
        adjust(jobTemplate);
    m_source.stored = true;
    m_source.configuration = config;
    auto form = std::make_unique<JobTemplateControlForm>();
    form->Initialize(jobTemplate, &m_source);
    return form;
}

void tst_JobTemplateControlForm::bestGuessPercentages()
{
    Ombrel::JobTemplate jobTemplate;
    // The tints 50, 25 and 50, 0, 75 merge into 25, 50, 75: sorted, each value once and without
    // the 0. For a grey balance the second number counts, so "Zero 30 0" adds nothing while "Half"
    // and "Quarter" give 50 and 25.
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 50 25;S Magenta 50 0 75;G Zero 30 0;G Half 50 50;G Quarter 25 25"));
    // The 10 in both lists must be gone afterwards, since the guess replaces the percentages and
    // does not add to them.
    Ombrel::JobTemplateConfig config = configured(QStringLiteral("10"), QStringLiteral("10"));
    config.SetIllumObs(QStringLiteral("D50/2"));
    // The guess works on its two arguments alone, so a form that was never initialized is enough.
    JobTemplateControlForm()._GetBestGuessJobTemplateConfig(config, jobTemplate);
    QCOMPARE(config.TintPercentages(), (QList<int>{25, 50, 75}));
    QCOMPARE(config.GrayBalPercentages(), (QList<int>{25, 50}));
    // No colour specification: the illuminant/observer stays.
    QCOMPARE(config.IllumObs(), QStringLiteral("D50/2"));
}

void tst_JobTemplateControlForm::bestGuessConditions_data()
{
    QTest::addColumn<int>("firstSpecification");   // -1: none before the data
    QTest::addColumn<QString>("data");             // per patch: "lab0 lab2", "den3" ...
    QTest::addColumn<QString>("expected");         // colour cond, density cond, status, white base

    // Without density data and without a first specification the density condition ends as 4 and
    // the status as 0.
    QTest::newRow("L*a*b* under M0 and M2") << -1 << "lab0 lab2;lab0" << "0 4 0 2";
    // A specification in the template is enough to set both conditions, even without any data.
    QTest::newRow("M1 first, no data") << 1 << "" << "1 1 0 2";
    // The L*a*b* data replaces the colour condition with 0, while the density condition keeps the
    // 1 of the first specification.
    QTest::newRow("M1 first, L*a*b* under M0") << 1 << "lab0" << "0 1 0 2";
    // Each colour space sets its own condition: L*a*b* gives 2 for colour, density gives 3
    // together with status E, which is 2.
    QTest::newRow("density under M3 with status E") << -1 << "lab2 den3" << "2 3 2 2";
    // The first patch has density under M1 and the second under M3, and the 3 of the second
    // remains.
    QTest::newRow("the last visited patch holds") << -1 << "den1;den3 lab3" << "3 3 2 2";
}

void tst_JobTemplateControlForm::bestGuessConditions()
{
    QFETCH(int, firstSpecification);
    QFETCH(QString, data);
    QFETCH(QString, expected);

    Ombrel::JobTemplate jobTemplate;
    // D50/2 here differs from the D65/10 that giveData() attaches, so the guessed
    // illuminant/observer shows which of the two specifications it came from.
    if (firstSpecification >= 0) {
        auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
        spec->setIllum(QStringLiteral("D50"));
        spec->setObserver(2);
        spec->setFilter(Ombrel::EFilter(firstSpecification));
        jobTemplate.colorSpecifications().AddSpecification(spec);
    }
    int count = 0;
    // Patches are separated by ";" and their data by spaces, so "den1;den3 lab3" makes two
    // patches, the second with two kinds of data. An empty string makes none.
    for (const QString& patchData : data.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        auto* patch = JobTemplatePatches::patch(Ombrel::Patch::PatchTypeSolid, QStringLiteral("S%1").arg(++count));
        for (const QString& word : patchData.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // The last digit of the word is the filter: "den3" is density under M3.
            const auto filter = Ombrel::EFilter(word.right(1).toInt());
            if (word.startsWith(QLatin1String("den")))
                giveData(*patch, filter, Ombrel::ColorSpaceDensity, Ombrel::DensityStatusE);
            else
                giveData(*patch, filter, Ombrel::ColorSpaceLab);
        }
        jobTemplate.AddColor(patch);
    }
    Ombrel::JobTemplateConfig config;
    // The last number expected in every row is this 2, which shows that the guess leaves the white
    // base as it finds it.
    config.SetWhiteBase(Ombrel::WhiteBaseAbsolute);
    JobTemplateControlForm()._GetBestGuessJobTemplateConfig(config, jobTemplate);
    // Joining the four values into one string makes a failure show all of them at once.
    QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                 .arg(int(config.ColorMeasCond()))
                 .arg(int(config.DensMeasCond()))
                 .arg(int(config.DensSts()))
                 .arg(int(config.WhiteBase())),
             expected);
    // A specification in the template wins over those of the patches: with M1 first and L*a*b*
    // under M0 the result is D50/2, although the patch carries D65/10.
    if (firstSpecification >= 0)
        QCOMPARE(config.IllumObs(), QStringLiteral("D50/2"));
    else if (!data.isEmpty())
        QCOMPARE(config.IllumObs(), QStringLiteral("D65/10"));
}

void tst_JobTemplateControlForm::storedConfigurationOrGuess()
{
    // A source without a stored configuration (the instrument) gets the
    // guess; the template carries the working configuration either way.
    Ombrel::JobTemplate jobTemplate;
    // The same template is loaded into both forms, so the different percentages can only come from
    // the source: 40 and 80 are guessed from the tints, 25, 50 and 75 are stored.
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 40 80"));
    JobTemplateControlForm guessed;
    m_source.stored = false;
    guessed.Initialize(jobTemplate, &m_source);
    QCOMPARE(guessed.editedConfiguration().TintPercentages(), (QList<int>{40, 80}));
    QCOMPARE(guessed.editedTemplate().config().TintPercentages(), (QList<int>{40, 80}));

    JobTemplateControlForm stored;
    m_source.stored = true;
    // The stored percentages have to win although the template's own tints are 40 and 80.
    m_source.configuration = configured(QStringLiteral("25 50 75"), QString());
    stored.Initialize(jobTemplate, &m_source);
    QCOMPARE(stored.editedConfiguration().TintPercentages(), (QList<int>{25, 50, 75}));
    QCOMPARE(stored.editedTemplate().config().TintPercentages(), (QList<int>{25, 50, 75}));
    // The editor works on its own copy.
    QCOMPARE(tints(*jobTemplate.patches().at(1)), QStringLiteral("Cyan 40:41 Cyan 80:81"));
}

void tst_JobTemplateControlForm::summary_data()
{
    QTest::addColumn<QString>("tints");
    QTest::addColumn<QString>("grays");
    QTest::addColumn<int>("whiteBase");
    QTest::addColumn<QStringList>("expected");   // tint caption, value, grey caption, value, density status

    QTest::newRow("three each") << "25 50 75" << "25 50 75" << 2
                                << QStringList{"Tint (3):", "25% 50% 75%", "Gray Balance (3):", "25% 50% 75%",
                                               "ISO Status T Absolute"};
    // A single percentage is followed by a space, which is part of the expected text.
    QTest::newRow("one") << "40" << "50" << 1
                         << QStringList{"Tint (1):", "40% ", "Gray Balance (1):", "50% ", "ISO Status T MinusPaper"};
    // The summary has room for three values, so the fourth is left out and the caption counts 3,
    // not 4. White base 0 is shown as unknown.
    QTest::newRow("four show three") << "20 40 60 80" << "" << 0
                                     << QStringList{"Tint (3):", "20% 40% 60%", "Gray Balance (0):", "",
                                                    "ISO Status T Unknown White Base"};
    QTest::newRow("none") << "" << "" << 0
                          << QStringList{"Tint (0):", "", "Gray Balance (0):", "", "ISO Status T Unknown White Base"};
}

void tst_JobTemplateControlForm::summary()
{
    QFETCH(QString, tints);
    QFETCH(QString, grays);
    QFETCH(int, whiteBase);
    QFETCH(QStringList, expected);

    // The density condition is left at its default, which is why its label is expected to read
    // "Unknown Filter" while the colour condition reads "M2".
    Ombrel::JobTemplateConfig config = configured(tints, grays);
    config.SetWhiteBase(Ombrel::EWhiteBase(whiteBase));
    config.SetDensSts(Ombrel::DensityStatusT);
    config.SetColorMeasCond(Ombrel::FilterM2);
    config.SetIllumObs(QStringLiteral("D50/2"));
    auto form = editor(QStringLiteral("P Paper"), config);
    QCOMPARE((QStringList{text(*form, "tintLabel_2"), text(*form, "tintLabel"), text(*form, "grayBalanceLabel_2"),
                          text(*form, "grayBalanceLabel"), text(*form, "densityStatusLabel")}),
             expected);
    QCOMPARE(text(*form, "colorimetricFilterLabel"), QStringLiteral("M2"));
    QCOMPARE(text(*form, "densitometricFilterLabel"), QStringLiteral("Unknown Filter"));
    QCOMPARE(text(*form, "illumObsLabel"), QStringLiteral("D50/2"));
}

void tst_JobTemplateControlForm::toolType_data()
{
    QTest::addColumn<int>("toolType");
    QTest::addColumn<int>("index");

    // The index follows the order of the combo box and not the type number: types 1, 3, 5 and 2
    // are at 0, 1, 2 and 3.
    QTest::newRow("Standard") << 1 << 0;
    QTest::newRow("PSO") << 3 << 1;
    QTest::newRow("Japan Color") << 5 << 2;
    QTest::newRow("G7") << 2 << 3;
    // Types 0 and 4 have no entry, so nothing is selected.
    QTest::newRow("none") << 0 << -1;
    QTest::newRow("China Color") << 4 << -1;
}

void tst_JobTemplateControlForm::toolType()
{
    QFETCH(int, toolType);
    QFETCH(int, index);

    auto form = editor(QString(), configured(QString(), QString()), toolType);
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("toolTypeComboBox"));
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->currentIndex(), index);
    // Loading selects without storing: a type the combo does not offer stays.
    QCOMPARE(form->editedTemplate().templateType(), toolType);
}

void tst_JobTemplateControlForm::warnings_data()
{
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("tints");
    QTest::addColumn<QStringList>("expected");   // solids, tints, overprints, grey balance

    // The panels ask for things in a different order. The tint panel wants its percentages before
    // the paper, while the grey-balance panel wants the paper first.
    QTest::newRow("no paper, no percentages")
        << "S Cyan" << ""
        << QStringList{"Add Paper First", "Setup Tint Percentages", "Add Solids First", "Add Paper First"};
    QTest::newRow("no paper") << "S Cyan;S Magenta" << "50"
                              << QStringList{"Add Paper First", "Add Paper First", "Add Solids First",
                                             "Add Paper First"};
    // A paper patch without a name gives the same warnings as no paper at all.
    QTest::newRow("an unnamed paper is none") << "P;S Cyan" << "50"
                                              << QStringList{"Add Paper First", "Add Paper First", "Add Solids First",
                                                             "Add Paper First"};
    // With a paper the grey-balance panel does not wait for solids; it goes straight to asking for
    // percentages.
    QTest::newRow("paper alone") << "P Paper" << "50"
                                 << QStringList{"", "Add Solids First", "Add Solids First",
                                                "Setup Gray Balance Percentages"};
    QTest::newRow("one solid") << "P Paper;S Cyan" << "50"
                               << QStringList{"", "", "Add One More Solid", "Setup Gray Balance Percentages"};
    // The second solid is enough for the overprint panel to show its view, even though no
    // overprint exists yet.
    QTest::newRow("two solids, no percentages")
        << "P Paper;S Cyan;S Magenta" << ""
        << QStringList{"", "Setup Tint Percentages", "", "Setup Gray Balance Percentages"};
}

void tst_JobTemplateControlForm::warnings()
{
    QFETCH(QString, outline);
    QFETCH(QString, tints);
    QFETCH(QStringList, expected);

    // No row configures grey percentages, so the grey-balance panel shows a warning in all of
    // them.
    auto form = editor(outline, configured(tints, QString()));
    QCOMPARE((QStringList{warning(*form, "solidsStackedWidget", "solidsWarningLabel"),
                          warning(*form, "tintsStackedWidget", "tintsWarningLabel"),
                          warning(*form, "overprintsStackedWidget", "overprintsWarningLabel"),
                          warning(*form, "grayBalanceStackedWidget", "grayBalanceWarningLabel")}),
             expected);
    const bool paper = form->paper() != nullptr;
    // The tool type is chosen before the paper; solids need the paper,
    // overprints two solids besides.
    QCOMPARE(form->findChild<QComboBox*>(QStringLiteral("toolTypeComboBox"))->isEnabled(), !paper);
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->isEnabled(), paper);
    QCOMPARE(form->findChild<QPushButton*>(QStringLiteral("addOverprintButton"))->isEnabled(),
             paper && form->solids().size() >= 2);
    QVERIFY(form->findChild<QPushButton*>(QStringLiteral("editTemplateConfigurationButton"))->isEnabled());
    // Checks the table against the form: the solids panel warns exactly when paper() is null.
    QCOMPARE(!expected.first().isEmpty(), !paper);

    // Without a paper its tile is the control that adds one and says so; with
    // one it shows the paper's swatch.
    auto* paperTile = form->findChild<ColorDataViewButton*>(QStringLiteral("paperFrame"));
    QStringList tileTexts;
    for (const QLabel* label : paperTile->findChildren<QLabel*>())
        tileTexts << label->text();
    QCOMPARE(tileTexts.contains(QStringLiteral("Add Paper")), !paper);
    // The swatch must be absent without a paper and not just hidden, as findChild() finds hidden
    // widgets too.
    QCOMPARE(paperTile->findChild<ColorPatch*>() != nullptr, paper);
    QCOMPARE(paperTile->toolTip(), paper ? form->paper()->name() : QStringLiteral("Add Paper"));
    const QStringList silent = SilentButtons::in(*form);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
}

void tst_JobTemplateControlForm::tintTable()
{
    // Each solid starts differently: Cyan lacks the 50 of the three configured percentages, Orange
    // has only that one, and Yellow has none. Loading has to fill up all three rows.
    auto form = editor(QStringLiteral("P Paper +;S Cyan 25 + 75 +;S Orange spot 50;S Yellow"),
                       configured(QStringLiteral("25 50 75"), QString()));
    auto* table = form->findChild<QTableWidget*>(QStringLiteral("tintsTableWidget"));
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->columnCount(), 3);
    QStringList headers;
    for (int column = 0; column < 3; ++column)
        headers << table->horizontalHeaderItem(column)->text();
    QCOMPARE(headers, (QStringList{"25%", "50%", "75%"}));
    QStringList cells;
    // Read row by row, so the cells of one solid follow each other in the order of the
    // percentages.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            cells << table->cellWidget(row, column)->toolTip();
    QCOMPARE(cells, (QStringList{"Cyan_25%", "Cyan_50%", "Cyan_75%", "Orange_25%", "Orange_50%", "Orange_75%",
                                 "Yellow_25%", "Yellow_50%", "Yellow_75%"}));
    // Three solids with three percentages each give nine tints, which includes those created while
    // loading.
    QCOMPARE(form->tintOwners().size(), 9);
    for (Ombrel::JobTemplateColor* solid : form->solids()) {
        for (Ombrel::JobTemplateColor* tint : solid->childPatches()) {
            QCOMPARE(form->tintOwners().value(tint), solid);
            // A tint takes the colour type of its solid, so the new tints of the spot colour
            // Orange are spot colours as well.
            QCOMPARE(tint->patch().patchColorType, solid->patch().patchColorType);
        }
    }
    // Measured tints keep their values at their percentages; the new one is empty.
    QCOMPARE(tints(*form->solids().first()), QStringLiteral("Cyan_25%:26+ Cyan_50%:0 Cyan_75%:76+"));
    QCOMPARE(tiles(*form, "solidListWidget"), (QStringList{"Cyan", "Orange", "Yellow"}));
}

void tst_JobTemplateControlForm::grayBalancesInConfiguredOrder()
{
    // The grey balances stand in the order 75, 50, 25, 30, and only the first three percentages
    // are configured. "G50" has 0 as its first number and still counts as 50, so the second number
    // decides.
    auto form = editor(QStringLiteral("P Paper;G G75 75 75;G G50 0 50;G G25 25 25;G G30 30 30"),
                       configured(QString(), QStringLiteral("25 50 75")), 1, [](Ombrel::JobTemplate& jobTemplate) {
                           // The colour types are cleared before loading, so the type checked
                           // below must have been set by the editor.
                           for (Ombrel::JobTemplateColor* patch : jobTemplate.patches())
                               patch->patch().patchColorType = Ombrel::ColorTypeNone;
                       });
    QCOMPARE(tiles(*form, "grayBalanceListWidget"), (QStringList{"G25", "G50", "G75"}));
    // Every grey-balance patch, shown or not, has the grey-balance colour type;
    // the unconfigured one stays until the template is stored.
    QCOMPARE(form->grayBalances().size(), 4);
    for (const Ombrel::JobTemplateColor* gray : form->grayBalances())
        QCOMPARE(gray->patch().patchColorType, Ombrel::ColorTypeGrayBalance);
}

void tst_JobTemplateControlForm::overprintInksInSolidOrder()
{
    // Green names Yellow before Cyan, yet its tile must read "C+Y" as Cyan is the earlier solid.
    // The tiles themselves keep the order of the template, with Green before Blue.
    auto form = editor(QStringLiteral("P Paper;S Cyan;S Magenta;S Yellow;O Green Yellow Cyan;O Blue Cyan Magenta"),
                       configured(QString(), QString()));
    QCOMPARE(tiles(*form, "overprintListWidget"), (QStringList{"Green", "Blue"}));
    auto* list = form->findChild<QListWidget*>(QStringLiteral("overprintListWidget"));
    QVERIFY(labelTexts(list->itemWidget(list->item(0))).contains(QStringLiteral("C+Y")));
    QVERIFY(labelTexts(list->itemWidget(list->item(1))).contains(QStringLiteral("C+M")));
    // Both overprints use existing solids, so nothing is removed and no prompt appears.
    QVERIFY(m_answerer->prompts().isEmpty());
}

void tst_JobTemplateControlForm::solidNamesShownWholeOrElided_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    QTest::newRow("a short name") << "Cyan" << true;
    QTest::newRow("a name of eight letters") << "BrandRed" << true;
    QTest::newRow("a name longer than the tile") << "Cyan Process Ink" << false;
    QTest::newRow("a very long name") << "Pantone 2945 C Reflex Blue Coated Special Mix" << false;
}

// A solid's tile shows its name at the size the editor gives it: whole when
// it fits, else its start ended by "…" (never a plain cut), and the whole
// name under the pointer.
void tst_JobTemplateControlForm::solidNamesShownWholeOrElided()
{
    QFETCH(QString, name);
    QFETCH(bool, whole);
    // Index 1 is the solid, after the paper. It is renamed before the form loads the template, so
    // the tile is built with the new name from the start.
    auto form = editor(QStringLiteral("P Paper;S Ink 50"), configured(QStringLiteral("50"), QString()), 1,
                       [&](Ombrel::JobTemplate& jobTemplate) { jobTemplate.patches().at(1)->setName(name); });
    // Whether a name fits depends on the width the layout gives the tile, so the form gets a fixed
    // size and is on screen before the label is read.
    form->resize(1000, 700);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* list = form->findChild<QListWidget*>(QStringLiteral("solidListWidget"));
    QWidget* tile = list->itemWidget(list->item(0));
    QCOMPARE(tile->toolTip(), name);
    QLabel* shown = nullptr;
    for (QLabel* label : tile->findChildren<QLabel*>()) {
        // The name is looked for among the labels that have text and no pixmap; if several match,
        // the last one is taken.
        if (!label->text().isEmpty() && label->pixmap(Qt::ReturnByValue).isNull())
            shown = label;
    }
    QVERIFY(shown);
    const QString text = shown->text();
    if (whole) {
        QCOMPARE(text, name);
    } else {
        // 0x2026 is the ellipsis. Without it the text has to be the beginning of the name, and a
        // size above 2 means that at least two letters of it remain.
        QVERIFY2(text.endsWith(QChar(0x2026)), qPrintable(text));
        QVERIFY2(text.size() > 2 && name.startsWith(text.chopped(1)), qPrintable(text));
    }
    // What it shows fits the label, and the label the tile.
    QVERIFY(shown->fontMetrics().horizontalAdvance(text) <= shown->contentsRect().width());
    // geometry() is relative to the label's parent, so comparing it with the tile's rectangle
    // takes the label to be a direct child of the tile.
    QVERIFY(tile->rect().contains(shown->geometry()));
}

void tst_JobTemplateControlForm::removedPatchesNoted_data()
{
    QTest::addColumn<QString>("outline");
    QTest::addColumn<QString>("tints");
    QTest::addColumn<QString>("remaining");
    QTest::addColumn<QStringList>("prompts");

    // The expected prompt as the answerer records it, title and text divided by "|". The names of
    // the removed patches take the place of %1.
    const QString title = QStringLiteral("Patches Removed | These patches no longer fit the template and were taken "
                                         "out, with their values: %1. Cancel leaves the stored job template as it was.");
    // Red needs Yellow, which is not among the solids, so it is taken out. It has no values, so
    // nothing is lost and no prompt appears.
    QTest::newRow("orphan overprint without values: silent")
        << "P Paper;S Cyan;S Magenta;O Red Magenta Yellow" << "" << "Paper Cyan Magenta" << QStringList();
    // The "+" gives Red values, so its removal is now reported. Blue stays because both of its
    // inks exist.
    QTest::newRow("orphan overprint with values")
        << "P Paper;S Cyan;S Magenta;O Red Magenta Yellow +;O Blue Cyan Magenta" << "" << "Paper Cyan Magenta Blue"
        << QStringList{title.arg(QStringLiteral("Red"))};
    // Only 50 is configured, so both 30% tints go, and Red goes because there is no solid "Gone".
    // The three are named in a single prompt, while Cyan's 50% tint fits and is not mentioned.
    QTest::newRow("unconfigured tints with values, named once")
        << "P Paper;S Cyan 30 + 50 +;S Magenta 30 +;O Red Magenta Gone +" << "50" << "Paper Cyan Magenta"
        << QStringList{title.arg(QStringLiteral("Cyan 30, Magenta 30, Red"))};
}

void tst_JobTemplateControlForm::removedPatchesNoted()
{
    QFETCH(QString, outline);
    QFETCH(QString, tints);
    QFETCH(QString, remaining);
    QFETCH(QStringList, prompts);

    auto form = editor(outline, configured(tints, QString()));
    QCOMPARE(names(form->editedTemplate()), remaining);
    QCOMPARE(m_answerer->prompts(), prompts);
    // A second rebuild finds nothing more to remove.
    form->_UpdatePanels();
    QCOMPARE(m_answerer->prompts(), prompts);
}

void tst_JobTemplateControlForm::tabReachesEveryTile()
{
    auto form = editor(QStringLiteral("P Paper;S Cyan;S Magenta;O Blue Cyan Magenta"),
                       configured(QStringLiteral("25 50"), QStringLiteral("50")));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QList<ColorDataViewButton*> all = form->findChildren<ColorDataViewButton*>();
    // One paper, two solids, four tints from two solids at two percentages, one overprint and one
    // grey balance. The outline has no grey-balance patch, so the last tile comes from the
    // configured 50 alone.
    QCOMPARE(all.size(), 1 + 2 + 4 + 1 + 1);
    QSet<QWidget*> visited;
    form->findChild<ColorDataViewButton*>(QStringLiteral("paperFrame"))->setFocus();
    // Other controls take the focus between the tiles, so three steps per tile are allowed, 27 in
    // all. The limit also ends the loop when the focus goes round without reaching some tile.
    for (int step = 0; step < 3 * all.size() && QApplication::focusWidget(); ++step) {
        visited << QApplication::focusWidget();
        // The key goes to whichever widget has the focus now, so each step continues from where
        // the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (ColorDataViewButton* tile : all)
        QVERIFY2(visited.contains(tile), qPrintable(tile->toolTip()));
}

// Covers each combination of a paper with or without a measurement and a builder that is resized
// or not before the solid is added.
void tst_JobTemplateControlForm::paperTileOnScreenAfterSolidAdded_data()
{
    QTest::addColumn<bool>("measured");
    QTest::addColumn<bool>("resized");
    QTest::newRow("measured paper") << true << false;
    QTest::newRow("paper without measurement") << false << false;
    QTest::newRow("measured paper, builder resized") << true << true;
    QTest::newRow("paper without measurement, builder resized") << false << true;
}

// The builder in the program's style sheet, on screen: a solid added with the
// Add Solid button leaves the paper tile as it was. The tile is refilled then,
// and its elements used to leave lighter grey blocks of the tile's face on
// screen between them. The pixels are those of the window's backing store,
// which the screen shows; a grab of the tile would paint it afresh.
void tst_JobTemplateControlForm::paperTileOnScreenAfterSolidAdded()
{
    QFETCH(bool, measured);
    QFETCH(bool, resized);
    QFile style(QStringLiteral(OMBREL_SOURCE_DIR "/resources/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(MainWindow::styleSheetText(style.readAll()));
    // Owns nothing; it only uses the deleter to clear the style sheet at the end of the scope,
    // also when a failed check returns early. As it is declared before the dialog, the dialog is
    // destroyed first.
    const std::unique_ptr<QObject, void (*)(QObject*)> restore(qApp,
                                                               [](QObject*) { qApp->setStyleSheet(QString()); });
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Press"));
    build(jobTemplate, QStringLiteral("P Paper"));
    if (measured)
        giveLab(*jobTemplate.patches().at(0), Ombrel::FilterM1, 95.0);
    m_source.stored = true;
    m_source.configuration = configured(QStringLiteral("25 50 75"), QStringLiteral("50"));
    JobTemplateBuilderDialog dialog;
    // The dialog is the parent and deletes the form, so no smart pointer may hold it here.
    auto* form = new JobTemplateControlForm(&dialog);
    dialog.setEditor(form);
    form->Initialize(jobTemplate, &m_source);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (resized) {
        // The window is first left to finish painting at its original size, so that the resize
        // acts on a window already drawn.
        OnScreenPixels::settle();
        dialog.resize(dialog.width() + 240, dialog.height() + 60);
    }
    OnScreenPixels::settle();
    auto* paper = form->findChild<ColorDataViewButton*>(QStringLiteral("paperFrame"));
    QVERIFY(paper);
    const QImage before = OnScreenPixels::of(dialog, *paper);
    QVERIFY(!before.isNull());
    // The grab holds the tile: the paper's swatch in its own colour.
    auto* swatch = paper->findChild<ColorPatch*>();
    QVERIFY(swatch);
    // The middle of the swatch, taken in the tile's coordinates, must have the colour the swatch
    // paints by itself. A blank picture or one of the wrong area would otherwise compare equal
    // before and after and prove nothing.
    QCOMPARE(QColor(before.pixel(swatch->mapTo(paper, swatch->rect().center()))),
             QColor(swatch->grab().toImage().pixel(swatch->rect().center())));

    // The answer has to be queued before the click, because the prompt opens and is answered while
    // click() runs. It enters Gold as the designation, picks Spot as the ink type and confirms
    // with Ok.
    m_answerer->append(QStringLiteral("Ok|designationLineEdit=Gold|inkColorTypeComboBox=Spot"));
    form->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->click();
    // Makes sure the solid was really added; without it the tile would have no reason to change
    // and the comparison would pass for nothing.
    QCOMPARE(form->solids().size(), 1);
    OnScreenPixels::settle();
    const QImage after = OnScreenPixels::of(dialog, *paper);
    // An empty string means that the two pictures agree; any other text describes the difference
    // and becomes the failure message.
    const QString change = OnScreenPixels::changed(before, after);
    QVERIFY2(change.isEmpty(), qPrintable(change));
}

// This macro defines main() here as well, so this test has to be built as a program of its own.
QTEST_MAIN(tst_JobTemplateControlForm)
#include "tst_JobTemplateControlForm.moc"
