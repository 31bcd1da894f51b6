// The job-template builder: a new template without a paper, and the editor
// with a paper, three solids with their tints, two overprints and grey
// balances, inside the page's builder dialog; solids with long names, one
// of them taken out on screen; a solid added to a paper with the Add Solid
// button and its patch dialog, as the screen shows it; and the dialog that adds
// tolerances from other patches, a patch shown with its tolerances, some of
// them chosen.

#include "AddFromOtherSourceDialog.h"
#include "DeleteableViewButton.h"
#include "FakeDataSource.h"
#include "JobTemplateBuilderDialog.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplateConfigurationDialog.h"
#include "JobTemplateControlForm.h"
#include "JobTemplatePatches.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "ScriptedPromptAnswerer.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace JobTemplatePatches;

namespace {

class ConfigSource : public FakeDataSource
{
public:
    ConfigSource()
        : FakeDataSource(QStringLiteral("shot"))
    {
        configuration.setDefaultForRegion(Preferences::Europe);
        configuration.TintPercentages() = {25, 50, 75};
        configuration.GrayBalPercentages() = {25, 50, 75};
    }
    bool DidGetJobTemplateConfig(Ombrel::JobTemplateConfig& config, const QString&) override
    {
        config = configuration;
        return true;
    }
    Ombrel::JobTemplateConfig configuration;
};

Tolerance tolerance(Tolerance::EToleranceType type, std::initializer_list<double> values)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = Ombrel::FilterM1;
    int i = 1;
    for (double value : values)
        t.SetValue(i++, value);
    return t;
}

// The press template: measured paper and solids, tints at 25 and 75 % of
// their own (the 50 % ones new), overprints, one grey balance measured.
void pressTemplate(Ombrel::JobTemplate& jobTemplate)
{
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 25 + 75 +;S Magenta 25 + 75 +;S Yellow 25 75;"
                                      "O Blue Cyan Magenta;O Red Yellow Magenta;G Gray_50% 50 50"));
    const QList<Ombrel::JobTemplateColor*> patches = jobTemplate.patches();
    giveLab(*patches.at(0), Ombrel::FilterM1, 95.0);
    const double labs[][3] = {{55, -37, -50}, {48, 74, -3}, {89, -5, 93}};
    for (int i = 0; i < 3; ++i) {
        patches.at(1 + i)->setColorData(
            std::make_unique<Ombrel::ColorLibraryColor::ColorDataLabLch>(QVector<double>{labs[i][0], labs[i][1], labs[i][2]}),
            Ombrel::FilterM1, Ombrel::ColorSpaceLab);
        patches.at(1 + i)->addTolerance(tolerance(Tolerance::ToleranceDE00, {3.0, 1, 1, 1}));
    }
    patches.at(1)->addTolerance(tolerance(Tolerance::ToleranceDE, {5.0}));
    patches.at(1)->patch().patchColorType = Ombrel::ColorTypeProcessCyan;
    patches.at(2)->patch().patchColorType = Ombrel::ColorTypeProcessMagenta;
    patches.at(3)->patch().patchColorType = Ombrel::ColorTypeProcessYellow;
    giveLab(*patches.at(6), Ombrel::FilterM1, 58.0);
    // A press paper, and tints measured a little darker than their nominal
    // mixture of solid and paper (dot gain), as on a press sheet.
    const double paperLab[3] = {95.0, 0.5, -3.0};
    patches.at(0)->clearColorData();
    patches.at(0)->setColorData(std::make_unique<Ombrel::ColorLibraryColor::ColorDataLabLch>(
                                    QVector<double>{paperLab[0], paperLab[1], paperLab[2]}),
                                Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    for (int i = 0; i < 3; ++i) {
        for (Ombrel::JobTemplateColor* tint : patches.at(1 + i)->childPatches()) {
            if (tint->colorDataMap().isEmpty())
                continue;
            const double share = (tint->patch().percentage + 12) / 100.0;
            QVector<double> lab;
            for (int k = 0; k < 3; ++k)
                lab << labs[i][k] * share + paperLab[k] * (1.0 - share);
            tint->clearColorData();
            tint->setColorData(std::make_unique<Ombrel::ColorLibraryColor::ColorDataLabLch>(lab), Ombrel::FilterM1,
                               Ombrel::ColorSpaceLab);
        }
    }
}

} // namespace

class shot_JobTemplateBuilder : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { Prompt::setAnswerer(nullptr); }
    void builder();
    void builderWithoutPaper();
    void solidsChangedOnScreen();
    void solidAddedOnScreen();
    void addFromOtherPatch();
    void overprintDialog();
    void spotSolidDialog();
    void tintDialogs();
    void configurationDialog();

private:
    void save(QWidget* window, const QString& name);
    ScriptedPromptAnswerer m_answerer;
    // The dialogs' ancestor, as the program's main window is theirs: the
    // program's style gives labels their colour under it.
    QMainWindow m_window;
};

void shot_JobTemplateBuilder::initTestCase()
{
    Prompt::setAnswerer(&m_answerer);
    ScreenshotSupport::useProgramStyle();
}

void shot_JobTemplateBuilder::save(QWidget* window, const QString& name)
{
    ScreenshotSupport::save(window, name);
}

void shot_JobTemplateBuilder::builder()
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Press"));
    jobTemplate.setTemplateType(3);
    pressTemplate(jobTemplate);
    ConfigSource source;
    JobTemplateBuilderDialog dialog(&m_window);
    auto* editor = new JobTemplateControlForm(&dialog);
    dialog.setEditor(editor);
    editor->Initialize(jobTemplate, &source);
    QCOMPARE(editor->solids().size(), 3);
    QCOMPARE(editor->overprints().size(), 2);
    QVERIFY(m_answerer.prompts().isEmpty());
    save(&dialog, QStringLiteral("JobTemplateBuilder.png"));
}

void shot_JobTemplateBuilder::builderWithoutPaper()
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("New"));
    ConfigSource source;
    JobTemplateBuilderDialog dialog(&m_window);
    auto* editor = new JobTemplateControlForm(&dialog);
    dialog.setEditor(editor);
    editor->Initialize(jobTemplate, &source);
    QVERIFY(!editor->paper());
    save(&dialog, QStringLiteral("JobTemplateBuilder-without-paper.png"));
}

// Solids with long names and their tints on a paper, then one solid taken
// out while the builder is on screen: the paper tile and the solids are
// drawn again, as they are whenever a solid is added or removed.
void shot_JobTemplateBuilder::solidsChangedOnScreen()
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Brand"));
    build(jobTemplate, QStringLiteral("P Paper;S Cyan 25 + 75;S Brand 25 +;S Spare 50"));
    giveLab(*jobTemplate.patches().at(0), Ombrel::FilterM1, 95.0);
    jobTemplate.patches().at(1)->setName(QStringLiteral("Cyan Process Ink"));
    jobTemplate.patches().at(1)->patch().patchColorType = Ombrel::ColorTypeProcessCyan;
    jobTemplate.patches().at(2)->setName(QStringLiteral("BrandRed"));
    ConfigSource source;
    JobTemplateBuilderDialog dialog(&m_window);
    auto* editor = new JobTemplateControlForm(&dialog);
    dialog.setEditor(editor);
    editor->Initialize(jobTemplate, &source);
    save(&dialog, QStringLiteral("JobTemplateBuilder-long-names.png"));
    auto* solids = dialog.findChild<QListWidget*>(QStringLiteral("solidListWidget"));
    QVERIFY(solids);
    auto* spare = qobject_cast<DeleteableViewButton*>(solids->itemWidget(solids->item(2)));
    QVERIFY(spare);
    emit spare->sgDeleteTriggered(spare);
    QCOMPARE(editor->solids().size(), 2);
    ScreenshotSupport::saveAsShown(dialog, QStringLiteral("JobTemplateBuilder-solid-removed.png"));
}

// A paper, then a solid added as a person does: Add Solid, a name and a
// colour type in the patch dialog, OK. The paper tile is filled again then;
// the shot is what the screen shows (the window's backing store), where a
// tile repainted only in parts would show it.
void shot_JobTemplateBuilder::solidAddedOnScreen()
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Fresh"));
    build(jobTemplate, QStringLiteral("P Paper"));
    giveLab(*jobTemplate.patches().at(0), Ombrel::FilterM1, 95.0);
    ConfigSource source;
    JobTemplateBuilderDialog dialog(&m_window);
    auto* editor = new JobTemplateControlForm(&dialog);
    dialog.setEditor(editor);
    editor->Initialize(jobTemplate, &source);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The patch dialog opens for real: no answers while it is open.
    Prompt::setAnswerer(nullptr);
    int looks = 0;
    bool filled = false;
    std::function<void()> fillIn = [&]() {
        QPointer<QDialog> entry = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!entry || entry == &dialog || !QTest::qWaitForWindowExposed(entry)) {
            if (++looks < 100)
                QTimer::singleShot(50, fillIn);
            return;
        }
        auto* name = entry->findChild<QLineEdit*>(QStringLiteral("designationLineEdit"));
        auto* type = entry->findChild<QComboBox*>(QStringLiteral("inkColorTypeComboBox"));
        if (name && type) {
            QTest::keyClicks(name, QStringLiteral("Gold"));
            type->setCurrentIndex(type->findText(QStringLiteral("Spot")));
            filled = true;
            entry->accept();
        }
        if (entry && entry->isVisible())
            entry->reject();
    };
    QTimer::singleShot(50, fillIn);
    editor->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->click();
    Prompt::setAnswerer(&m_answerer);
    QVERIFY(filled);
    QCOMPARE(editor->solids().size(), 1);
    ScreenshotSupport::saveFromScreen(dialog, QStringLiteral("JobTemplateBuilder-solid-added.png"));
}

void shot_JobTemplateBuilder::addFromOtherPatch()
{
    Ombrel::JobTemplate jobTemplate;
    pressTemplate(jobTemplate);
    AddFromOtherSourceDialog dialog(&m_window);
    dialog.Initialize(Ombrel::ContainerJobTemplate, &jobTemplate, 1);
    dialog.findChild<QToolButton*>(QStringLiteral("solidsButton"))->click();
    auto* patches = dialog.findChild<QListWidget*>(QStringLiteral("patchList"));
    QCOMPARE(patches->count(), 3);
    patches->setCurrentRow(0);
    auto* tolerances = dialog.findChild<QListWidget*>(QStringLiteral("toleranceList"));
    QCOMPARE(tolerances->count(), 2);
    tolerances->item(1)->setSelected(true);
    save(&dialog, QStringLiteral("AddFromOtherPatch.png"));
}

// The patch dialog of the overprint Blue: its two solids, the trapping
// target and a trapping tolerance.
void shot_JobTemplateBuilder::overprintDialog()
{
    Ombrel::JobTemplate jobTemplate;
    pressTemplate(jobTemplate);
    ConfigSource source;
    Ombrel::JobTemplateColor* blue = jobTemplate.patches().at(4);
    blue->patch().targetDotArea = 20.0;
    giveLab(*blue, Ombrel::FilterM1, 25.0);
    Tolerance trapping = tolerance(Tolerance::ToleranceDTrapping, {5.0});
    trapping.DensityStatus = Ombrel::DensityStatusT;
    trapping.WhiteBase = Ombrel::WhiteBasePaper;
    blue->addTolerance(trapping);
    blue->addTolerance(tolerance(Tolerance::ToleranceDE00, {4.0, 1, 1, 1}));
    QVector<Ombrel::JobTemplateColor*> solids{jobTemplate.patches().at(1), jobTemplate.patches().at(2),
                                               jobTemplate.patches().at(3)};
    JobTemplateColorEntryDialog dialog(source.configuration, &m_window);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorOverprint(*blue, solids);
    QCOMPARE(dialog.Ink1(), QStringLiteral("Cyan"));
    QCOMPARE(dialog.Ink2(), QStringLiteral("Magenta"));
    save(&dialog, QStringLiteral("JobTemplatePatchOverprint.png"));
}

// The patch dialog of a spot solid: colour type, wavelength and its override.
void shot_JobTemplateBuilder::spotSolidDialog()
{
    Ombrel::JobTemplate jobTemplate;
    pressTemplate(jobTemplate);
    ConfigSource source;
    std::unique_ptr<Ombrel::JobTemplateColor> spot(solid(QStringLiteral("Pantone_Orange spot")));
    spot->patch().spectralWavelength = 480;
    giveLab(*spot, Ombrel::FilterM1, 65.0);
    spot->addTolerance(tolerance(Tolerance::ToleranceDE00, {2.0, 1, 1, 1}));
    int counter = 0;
    JobTemplateColorEntryDialog dialog(source.configuration, &m_window);
    dialog.SetJobTemplate(jobTemplate);
    dialog.SetJobTemplateColorSolid(*spot, {Ombrel::ColorTypeProcessBlack}, counter);
    QCOMPARE(dialog.ColorType(), int(Ombrel::ColorTypeSpot));
    save(&dialog, QStringLiteral("JobTemplatePatchSpotSolid.png"));
}

// The patch dialogs of two 25 % tints: the cyan one holds a measurement of its
// own and shows it, the yellow one holds none and shows the mixture of its
// solid and the paper.
void shot_JobTemplateBuilder::tintDialogs()
{
    Ombrel::JobTemplate jobTemplate;
    pressTemplate(jobTemplate);
    ConfigSource source;
    for (int row : {1, 3}) {
        Ombrel::JobTemplateColor* solid = jobTemplate.patches().at(row);
        Ombrel::JobTemplateColor* tint = solid->childPatches().value(0);
        QVERIFY(tint);
        QCOMPARE(tint->patch().percentage, 25);
        JobTemplateColorEntryDialog dialog(source.configuration, &m_window);
        dialog.SetJobTemplateColorTint(*tint, solid, jobTemplate.Paper());
        dialog.SetJobTemplate(jobTemplate);
        QCOMPARE(dialog.dataTiles().size(), row == 1 ? 1 : 0);
        save(&dialog, QStringLiteral("JobTemplatePatchTint-%1.png").arg(row == 1 ? "measured" : "mixed"));
    }
}

void shot_JobTemplateBuilder::configurationDialog()
{
    ConfigSource source;
    JobTemplateConfigurationDialog dialog(&m_window);
    dialog.ToggleFilterSettings(true);
    dialog.Initialize(source.configuration);
    dialog.ToggleFilterSettings(false);
    save(&dialog, QStringLiteral("JobTemplateConfiguration.png"));
}

QTEST_MAIN(shot_JobTemplateBuilder)
#include "shot_JobTemplateBuilder.moc"
