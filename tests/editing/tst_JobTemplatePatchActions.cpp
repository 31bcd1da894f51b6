// The job-template editor's actions on real parts: a temporary database as
// the local side, the simulated instrument through the driver interface, and
// the patch and configuration dialogs answered by script.

#include "ColorDataViewButton.h"
#include "ColorPatch.h"
#include "CommandChannel.h"
#include "ScriptedPromptAnswerer.h"
#include "ColorLibraryPageFixture.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplateControlForm.h"
#include "JobTemplatePatches.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "SwatchLab.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace ColorLibraryPageFixture;
using namespace JobTemplatePatches;

namespace {

const char* const Outline = "P Paper; S Cyan 25 75; S Magenta 25 75; O Blue Cyan Magenta; G Gray 50 50";

Ombrel::JobTemplateConfig configured(const QList<int>& tints, const QList<int>& grays)
{
    Ombrel::JobTemplateConfig config;
    config.TintPercentages() = tints;
    config.GrayBalPercentages() = grays;
    config.SetIllumObs(QStringLiteral("D50/2"));
    config.SetColorMeasCond(Ombrel::FilterM0);
    config.SetDensMeasCond(Ombrel::FilterM0);
    config.SetDensSts(Ombrel::DensityStatusT);
    config.SetWhiteBase(Ombrel::WhiteBaseAbsolute);
    return config;
}

DeleteableViewButton* listTile(const QWidget& form, const char* list, int row)
{
    auto* view = form.findChild<QListWidget*>(QLatin1String(list));
    return view && row < view->count() ? qobject_cast<DeleteableViewButton*>(view->itemWidget(view->item(row)))
                                       : nullptr;
}

// The names of the template's top-level patches, in order.
QStringList patchNames(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList result;
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches())
        result << patch->name();
    return result;
}

// "<name>:<ink one>:<ink two>" of every patch and child patch.
QStringList inks(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList result;
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        result << QStringLiteral("%1:%2:%3").arg(patch->name(), patch->patch().inkOne, patch->patch().inkTwo);
        for (const Ombrel::JobTemplateColor* child : patch->childPatches())
            result << QStringLiteral("%1:%2:%3").arg(child->name(), child->patch().inkOne, child->patch().inkTwo);
    }
    return result;
}

// The tooltips (the solids' names) of the solid tiles, in row order.
QStringList tiles(const QWidget& form)
{
    QStringList result;
    for (int row = 0; listTile(form, "solidListWidget", row); ++row)
        result << listTile(form, "solidListWidget", row)->toolTip();
    return result;
}

// Scripted answers that look at the editor's open dialogs first.
class LookingAnswerer : public ScriptedPromptAnswerer
{
public:
    LookingAnswerer(const QStringList& lines, std::function<void()> look)
        : ScriptedPromptAnswerer(lines), m_look(std::move(look))
    {
    }
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        m_look();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    std::function<void()> m_look;
};

// A sample of the simulator as scripts/sim-measure writes it: the ink on
// coated paper (or the paper) in the four measurement conditions.
QByteArray sample(const QString& name)
{
    QTemporaryDir folder;
    const QString inbox = folder.filePath(QStringLiteral("measure.json"));
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("OMBREL_SIM_MEASURE"), inbox);
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(OMBREL_SOURCE_DIR "/scripts/sim-measure"), {name});
    if (!script.waitForFinished(10000) || script.exitCode() != 0)
        return QByteArray();
    QFile file(inbox);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The colour the swatch of a tile or dialog paints; invalid without one.
QColor painted(const QWidget* owner, const QString& swatchName = QString())
{
    static const QRegularExpression rgba(QStringLiteral("background-color:rgba\\((\\d+), (\\d+), (\\d+), (\\d+)\\)"));
    const ColorPatch* swatch = owner ? owner->findChild<ColorPatch*>(swatchName) : nullptr;
    const QRegularExpressionMatch match = swatch ? rgba.match(swatch->styleSheet()) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return QColor();
    return QColor(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(),
                  match.captured(4).toInt());
}

// The tint tile of a solid's row and a percentage's column.
DeleteableViewButton* tintTile(const QWidget& form, int row, int column)
{
    auto* table = form.findChild<QTableWidget*>(QStringLiteral("tintsTableWidget"));
    return table ? qobject_cast<DeleteableViewButton*>(table->cellWidget(row, column)) : nullptr;
}

// "L*/a*/b*" to one decimal.
QString labText(const QVector<double>& lab)
{
    return QStringLiteral("%1/%2/%3").arg(lab.value(0), 0, 'f', 1).arg(lab.value(1), 0, 'f', 1).arg(lab.value(2), 0, 'f', 1);
}

} // namespace

class tst_JobTemplatePatchActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void spotModeAroundPatchDialogs_data();
    void spotModeAroundPatchDialogs();
    void maximumSolids_data();
    void maximumSolids();
    void offeredColorTypes();
    void newSolidsCountWavelengths();
    void acceptedSolidDialog();
    void reorderSolids_data();
    void reorderSolids();
    void renameMovesInkNames();
    void solidNamesStayUnique_data();
    void solidNamesStayUnique();
    void configuredSpotWavelengthReachesTints();
    void acceptedOverprint();
    void deleteSolid();
    void deleteGrayBalanceClearsData();
    void configurationWaitsForTheBuilder();
    void tilesMixTheTilesTheyComeFrom();
    void tintWithAMeasurementOfItsOwn();

private:
    // The editor on `outline`; stored with `config` as the template "Waves",
    // or not stored (its configuration then guessed from its patches).
    std::unique_ptr<JobTemplateControlForm> editor(const QString& outline, const Ombrel::JobTemplateConfig& config,
                                                   bool store = true,
                                                   const std::function<void(Ombrel::JobTemplate&)>& adjust = {})
    {
        Ombrel::JobTemplate jobTemplate;
        build(jobTemplate, outline);
        jobTemplate.setName(QStringLiteral("Waves"));
        if (adjust)
            adjust(jobTemplate);
        m_sides.local.deleteJobTemplate(jobTemplate.name());
        if (store) {
            QString name = jobTemplate.name();
            if (!m_sides.local.DidSetJobTemplate(jobTemplate, name)
                || !m_sides.local.DidSetJobTemplateConfig(config, name))
                return nullptr;
        }
        auto form = std::make_unique<JobTemplateControlForm>();
        form->Initialize(jobTemplate, &m_sides.local);
        return form;
    }

    Sides m_sides;
};

void tst_JobTemplatePatchActions::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_JobTemplatePatchActions::init()
{
    QVERIFY(m_sides.empty());
}

void tst_JobTemplatePatchActions::cleanup()
{
    m_sides.sim.AnswerCommands(nullptr, nullptr);
    m_sides.finish();
}

void tst_JobTemplatePatchActions::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_JobTemplatePatchActions::spotModeAroundPatchDialogs_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("commands");
    // The model is what two answers agree on.
    const QStringList spot{"PARAM GET Model", "PARAM GET Model", "menu go spotopen", "menu go home"};
    const QStringList homeOnly{"PARAM GET Model", "PARAM GET Model", "menu go home"};
    QTest::newRow("solid, accepted") << "solid" << "Ombrel_Mirel" << "Ok" << spot;
    QTest::newRow("solid, cancelled") << "solid" << "Ombrel_Mirel" << "Cancel" << spot;
    QTest::newRow("tint, density edition") << "tint" << "Ombrel_Dorrin" << "Ok" << homeOnly;
    QTest::newRow("paper, entry edition") << "paper" << "Ombrel_Corla" << "Cancel" << homeOnly;
    // A failed model reply holds neither edition word.
    QTest::newRow("overprint, no model reply") << "overprint" << "" << "Ok" << QStringList{"PARAM GET Model"} + spot;
    QTest::newRow("grey balance") << "gray" << "Ombrel_Mirel" << "Ok" << spot;
    QTest::newRow("add overprint, cancelled") << "addOverprint" << "Ombrel_Mirel" << "Cancel" << spot;
    QTest::newRow("add solid") << "addSolid" << "Ombrel_Mirel" << "Ok|designationLineEdit=Gold|inkColorTypeComboBox=Spot"
                               << spot;
}

// Every patch dialog runs with the instrument in spot mode and sends it home
// afterwards, accepted or not; the instrument's samples are never cleared.
void tst_JobTemplatePatchActions::spotModeAroundPatchDialogs()
{
    QFETCH(QString, action);
    QFETCH(QString, model);
    QFETCH(QString, answer);
    QFETCH(QStringList, commands);
    auto form = editor(QLatin1String(Outline), configured({25, 75}, {50}));
    QVERIFY(form);
    SimulatedInstrument::answer(m_sides.sim, "^PARAM GET Model$", model);
    const QStringList before = patchNames(form->editedTemplate());
    m_sides.sim.ClearCommandLog();
    m_sides.answers({answer});
    if (action == QLatin1String("solid"))
        emit listTile(*form, "solidListWidget", 0)->sgConfigurationTriggered(listTile(*form, "solidListWidget", 0));
    else if (action == QLatin1String("overprint"))
        emit listTile(*form, "overprintListWidget", 0)->sgConfigurationTriggered(
            listTile(*form, "overprintListWidget", 0));
    else if (action == QLatin1String("gray"))
        emit listTile(*form, "grayBalanceListWidget", 0)->sgConfigurationTriggered(
            listTile(*form, "grayBalanceListWidget", 0));
    else if (action == QLatin1String("paper")) {
        auto* paper = form->findChild<DeleteableViewButton*>(QStringLiteral("paperFrame"));
        emit paper->sgConfigurationTriggered(paper);
    } else if (action == QLatin1String("tint")) {
        auto* tile = qobject_cast<DeleteableViewButton*>(
            form->findChild<QTableWidget*>(QStringLiteral("tintsTableWidget"))->cellWidget(0, 0));
        QVERIFY(tile);
        emit tile->sgConfigurationTriggered(tile);
    } else if (action == QLatin1String("addSolid")) {
        form->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->click();
    } else {
        form->findChild<QPushButton*>(QStringLiteral("addOverprintButton"))->click();
    }
    QCOMPARE(m_sides.prompts().size(), 1);
    QCOMPARE(SimulatedInstrument::commands(m_sides.sim), commands);
    if (action == QLatin1String("addSolid"))
        QCOMPARE(patchNames(form->editedTemplate()), before + QStringList{"Gold"});
    else
        QCOMPARE(patchNames(form->editedTemplate()), before);
}

void tst_JobTemplatePatchActions::maximumSolids_data()
{
    QTest::addColumn<int>("solids");
    QTest::newRow("16") << 16;
    QTest::newRow("17 from a file") << 17;
}

void tst_JobTemplatePatchActions::maximumSolids()
{
    QFETCH(int, solids);
    QString outline = QStringLiteral("P Paper");
    for (int i = 0; i < solids; ++i)
        outline += QStringLiteral("; S Ink%1 spot").arg(i);
    auto form = editor(outline, configured({}, {}), false);
    QCOMPARE(form->solids().size(), solids);
    m_sides.sim.ClearCommandLog();
    m_sides.answers({"Ok"});
    form->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->click();
    QCOMPARE(m_sides.prompts(),
             QStringList{"Maximum Solids | The Maximum Number of Solids Has Been Reached for this Job Template"});
    QCOMPARE(SimulatedInstrument::commands(m_sides.sim), QStringList());
    QCOMPARE(form->editedTemplate().patches().size(), solids + 1);
}

// The process colours no other solid has; a configured process solid keeps its own.
void tst_JobTemplatePatchActions::offeredColorTypes()
{
    auto form = editor(QStringLiteral("P Paper; S Cyan; S Magenta; S Gold spot"), configured({}, {}), false);
    form->solids().at(1)->patch().patchColorType = Ombrel::ColorTypeProcessMagenta;
    using Types = QList<Ombrel::EColorType>;
    const Types free{Ombrel::ColorTypeProcessYellow, Ombrel::ColorTypeProcessBlack};
    QCOMPARE(form->offeredColorTypes(nullptr), free);
    QCOMPARE(form->offeredColorTypes(form->solids().at(2)), free);
    QCOMPARE(form->offeredColorTypes(form->solids().at(0)), free + Types{Ombrel::ColorTypeProcessCyan});
}

// New spot solids get distinct wavelengths: the first from the database
// (after the template's 420 and 430), the next from the editor's counter.
void tst_JobTemplatePatchActions::newSolidsCountWavelengths()
{
    auto form = editor(QStringLiteral("P Paper; S Red spot; S Teal spot"), configured({50}, {}), true,
                       [](Ombrel::JobTemplate& jobTemplate) {
                           jobTemplate.patches().at(1)->patch().spectralWavelength = 420;
                           jobTemplate.patches().at(2)->patch().spectralWavelength = 430;
                       });
    QVERIFY(form);
    m_sides.answers({"Ok|designationLineEdit=First|inkColorTypeComboBox=Spot",
                     "Ok|designationLineEdit=Second|inkColorTypeComboBox=Spot"});
    auto* add = form->findChild<QPushButton*>(QStringLiteral("addSolidButton"));
    add->click();
    add->click();
    QCOMPARE(form->solids().size(), 4);
    QCOMPARE(form->solids().at(2)->name(), QStringLiteral("First"));
    QCOMPARE(form->solids().at(2)->patch().spectralWavelength, 440);
    QCOMPARE(form->solids().at(3)->patch().spectralWavelength, 450);
    QCOMPARE(form->lastSolidWavelength(), 450);
    // The new solids carry their own name as ink and their tints.
    QCOMPARE(form->solids().at(3)->patch().inkOne, QStringLiteral("Second"));
    QCOMPARE(form->solids().at(3)->patch().patchColorType, Ombrel::ColorTypeSpot);
    QCOMPARE(form->solids().at(3)->childPatches().size(), 1);
    QCOMPARE(form->solids().at(3)->childPatches().first()->patch().spectralWavelength, 450);
}

// An accepted solid dialog writes the colour and the solid's fields; a
// process colour chosen leaves the offer.
void tst_JobTemplatePatchActions::acceptedSolidDialog()
{
    auto form = editor(QStringLiteral("P Paper; S Gold spot 50"), configured({50}, {}), false);
    Ombrel::JobTemplateColor* gold = form->solids().first();
    gold->patch().spectralWavelength = 560;
    m_sides.answers({"Ok|inkColorTypeComboBox=K(Black)"});
    emit listTile(*form, "solidListWidget", 0)->sgConfigurationTriggered(listTile(*form, "solidListWidget", 0));
    QCOMPARE(form->solids().first(), gold);
    QCOMPARE(gold->patch().patchColorType, Ombrel::ColorTypeProcessBlack);
    QCOMPARE(gold->patch().spectralWavelength, 560);
    QCOMPARE(gold->childPatches().first()->patch().patchColorType, Ombrel::ColorTypeProcessBlack);
    QVERIFY(!form->offeredColorTypes(nullptr).contains(Ombrel::ColorTypeProcessBlack));
}

void tst_JobTemplatePatchActions::reorderSolids_data()
{
    QTest::addColumn<bool>("keyboard");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QStringList>("solids");
    const QStringList front{"Paper", "AB", "Gray"};
    QTest::newRow("drag C up") << false << 2 << 1 << (front + QStringList{"A", "C", "B"}) << QStringList{"A", "C", "B"};
    QTest::newRow("drag A to the end") << false << 0 << 3 << (front + QStringList{"B", "C", "A"})
                                       << QStringList{"B", "C", "A"};
    QTest::newRow("Ctrl+Up on C") << true << 2 << -1 << (front + QStringList{"A", "C", "B"})
                                  << QStringList{"A", "C", "B"};
    QTest::newRow("Ctrl+Down on A") << true << 0 << 1 << (front + QStringList{"B", "A", "C"})
                                    << QStringList{"B", "A", "C"};
    // Nothing to move: the template keeps its order.
    QTest::newRow("Ctrl+Up on the first") << true << 0 << -1 << QStringList{"Paper", "A", "AB", "B", "Gray", "C"}
                                          << QStringList{"A", "B", "C"};
}

// Moving a solid row reorders the template: non-solids first in their
// order, then the solids in row order; the same patch objects.
void tst_JobTemplatePatchActions::reorderSolids()
{
    QFETCH(bool, keyboard);
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(QStringList, order);
    QFETCH(QStringList, solids);
    auto form = editor(QStringLiteral("P Paper; S A; O AB A B; S B; G Gray 50 50; S C"), configured({}, {50}));
    const QList<Ombrel::JobTemplateColor*> before = form->editedTemplate().patches();
    auto* list = form->findChild<QListWidget*>(QStringLiteral("solidListWidget"));
    if (keyboard) {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        list->setCurrentRow(row);
        list->setFocus();
        QTest::keyClick(list, target < 0 ? Qt::Key_Up : Qt::Key_Down, Qt::ControlModifier);
    } else {
        QVERIFY(list->model()->moveRow(QModelIndex(), row, QModelIndex(), target));
        QCoreApplication::processEvents();
    }
    QCOMPARE(patchNames(form->editedTemplate()), order);
    QList<Ombrel::JobTemplateColor*> after = form->editedTemplate().patches();
    std::sort(after.begin(), after.end());
    QList<Ombrel::JobTemplateColor*> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    QCOMPARE(after, sortedBefore);
    QCOMPARE(tiles(*form), solids);
}

// Renaming a solid renames every ink that named it; other texts stay.
void tst_JobTemplatePatchActions::renameMovesInkNames()
{
    auto form = editor(QStringLiteral("P Paper; S A 25 75; S C; O AC A C; O CA C A"), configured({25, 75}, {}), false);
    m_sides.answers({"Ok|designationLineEdit=B"});
    emit listTile(*form, "solidListWidget", 0)->sgConfigurationTriggered(listTile(*form, "solidListWidget", 0));
    // The tints follow the solid's new name through their generation.
    QCOMPARE(inks(form->editedTemplate()), (QStringList{"Paper::", "B:B:", "B_25%:B:", "B_75%:B:", "C:C:", "C_25%:C:",
                                                        "C_75%:C:", "AC:B:C", "CA:C:B"}));
}

void tst_JobTemplatePatchActions::solidNamesStayUnique_data()
{
    QTest::addColumn<QString>("action"); // "add" or "configure" (the first solid)
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("names"); // the template's patches afterwards
    const QStringList unchanged{"Paper", "A", "C", "AC"};
    QTest::newRow("added as another solid") << "add" << "C" << true << unchanged;
    QTest::newRow("renamed as another solid") << "configure" << "C" << true << unchanged;
    QTest::newRow("added, a free name") << "add" << "D" << false << (unchanged + QStringList{"D"});
    QTest::newRow("configured, its own name") << "configure" << "A" << false << unchanged;
}

// A solid named as another solid of the template is refused in its dialog
// (the operator corrects or cancels): no tints or overprint change owner.
void tst_JobTemplatePatchActions::solidNamesStayUnique()
{
    QFETCH(QString, action);
    QFETCH(QString, name);
    QFETCH(bool, refused);
    QFETCH(QStringList, names);
    auto form = editor(QStringLiteral("P Paper; S A 50 +; S C 50 +; O AC A C"), configured({50}, {}), false);
    const QStringList inksBefore = inks(form->editedTemplate());
    m_sides.answers({QStringLiteral("Ok|designationLineEdit=%1|inkColorTypeComboBox=Spot").arg(name), "Cancel"});
    if (action == QLatin1String("add"))
        form->findChild<QPushButton*>(QStringLiteral("addSolidButton"))->click();
    else
        emit listTile(*form, "solidListWidget", 0)->sgConfigurationTriggered(listTile(*form, "solidListWidget", 0));
    QCOMPARE(m_sides.prompts().size(), refused ? 2 : 1);
    QCOMPARE(patchNames(form->editedTemplate()), names);
    if (refused || action == QLatin1String("configure"))
        QCOMPARE(inks(form->editedTemplate()), inksBefore);
    for (const Ombrel::JobTemplateColor* solid : form->solids())
        QCOMPARE(solid->childPatches().size(), 1);
    QVERIFY(form->solids().first()->childPatches().first()->HasLabData(Ombrel::FilterM0));
}

// Configure Solid on a spot solid gives its tints the solid's wavelength.
void tst_JobTemplatePatchActions::configuredSpotWavelengthReachesTints()
{
    auto form = editor(QStringLiteral("P Paper; S Gold spot 25 75"), configured({25, 75}, {}), false);
    Ombrel::JobTemplateColor* gold = form->solids().first();
    gold->patch().spectralWavelength = 560;
    for (Ombrel::JobTemplateColor* tint : gold->childPatches())
        tint->patch().spectralWavelength = 560;
    m_sides.answers({"Ok|manOvrCheckBox=true|waveLengthSpinBox=610"});
    emit listTile(*form, "solidListWidget", 0)->sgConfigurationTriggered(listTile(*form, "solidListWidget", 0));
    QCOMPARE(gold->patch().spectralWavelength, 610);
    QVERIFY(gold->patch().spectralWavelengthManOvr);
    QCOMPARE(gold->childPatches().size(), 2);
    for (const Ombrel::JobTemplateColor* tint : gold->childPatches())
        QCOMPARE(tint->patch().spectralWavelength, 610);
}

// An accepted Add Overprint: its name, both inks and the trapping target
// reach the template, and its tile shows after the panels' rebuild.
void tst_JobTemplatePatchActions::acceptedOverprint()
{
    auto form = editor(QStringLiteral("P Paper; S Cyan; S Magenta; S Gold spot"), configured({}, {}), false);
    m_sides.answers({"Ok|designationLineEdit=Blue|solidComboBox1=Magenta|solidComboBox2=Cyan"
                     "|targetValueIncreaseDoubleSpinBox=12.5"});
    form->findChild<QPushButton*>(QStringLiteral("addOverprintButton"))->click();
    QCOMPARE(m_sides.prompts().size(), 1);
    QCOMPARE(patchNames(form->editedTemplate()), (QStringList{"Paper", "Cyan", "Magenta", "Gold", "Blue"}));
    QCOMPARE(form->overprints().size(), 1);
    const Ombrel::JobTemplateColor* blue = form->overprints().first();
    QCOMPARE(blue->name(), QStringLiteral("Blue"));
    QCOMPARE(blue->patch().inkOne, QStringLiteral("Magenta"));
    QCOMPARE(blue->patch().inkTwo, QStringLiteral("Cyan"));
    QCOMPARE(blue->patch().targetDotArea, 12.5);
    QCOMPARE(blue->patch().patchType, Ombrel::Patch::PatchTypeOverprint);
    QCOMPARE(blue->patch().patchColorType, Ombrel::ColorTypeOverprint);
    DeleteableViewButton* tile = listTile(*form, "overprintListWidget", 0);
    QVERIFY(tile);
    QCOMPARE(tile->toolTip(), QStringLiteral("Blue"));
}

// A deleted solid takes its tints and its overprints; the grey patches and
// the other solids stay; nothing is asked.
void tst_JobTemplatePatchActions::deleteSolid()
{
    auto form = editor(QStringLiteral("P Paper; S A 50; S C 50; S D; O AC A C; O CD C D; G Gray 50 50"),
                       configured({50}, {50}), false);
    DeleteableViewButton* tile = listTile(*form, "solidListWidget", 0);
    emit tile->sgDeleteTriggered(tile);
    QCOMPARE(patchNames(form->editedTemplate()), (QStringList{"Paper", "C", "D", "CD", "Gray"}));
    QCOMPARE(m_sides.prompts(), QStringList());
    QCOMPARE(form->solids().size(), 2);
    QCOMPARE(form->overprints().size(), 1);
}

void tst_JobTemplatePatchActions::deleteGrayBalanceClearsData()
{
    auto form = editor(QStringLiteral("P Paper; S A; G Gray 50 50 +"), configured({}, {50}), false);
    Ombrel::JobTemplateColor* gray = form->grayBalances().first();
    QVERIFY(gray->HasLabData(Ombrel::FilterM0));
    DeleteableViewButton* tile = listTile(*form, "grayBalanceListWidget", 0);
    emit tile->sgDeleteTriggered(tile);
    QCOMPARE(form->grayBalances().first(), gray);
    QVERIFY(!gray->HasDataType(Ombrel::ColorSpaceLab));
}

// The configuration dialog changes the working configuration and the
// template's copy only; what it cannot show survives an unchanged OK; the
// stored configuration waits for the builder's OK.
void tst_JobTemplatePatchActions::configurationWaitsForTheBuilder()
{
    Ombrel::JobTemplateConfig stored = configured({25, 75}, {100});
    stored.SetDensSts(Ombrel::DensityStatusM);
    auto form = editor(QLatin1String(Outline), stored);
    QVERIFY(form);
    auto* button = form->findChild<QPushButton*>(QStringLiteral("editTemplateConfigurationButton"));
    QVERIFY(button->isEnabled());

    QStringList locked;
    LookingAnswerer look({"Ok"}, [&] {
        for (const char* name : {"colorMeasCondComboBox", "densMeasCondComboBox", "densityStatusComboBox"})
            locked << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(
                form->findChild<QComboBox*>(QLatin1String(name))->isEnabled());
    });
    Prompt::setAnswerer(&look);
    button->click();
    QCOMPARE(locked, (QStringList{"colorMeasCondComboBox:0", "densMeasCondComboBox:0", "densityStatusComboBox:1"}));
    QCOMPARE(form->editedConfiguration().GrayBalPercentages(), QList<int>{100});
    QCOMPARE(form->editedConfiguration().DensSts(), Ombrel::DensityStatusM);

    m_sides.answers({"Ok|tintPerc3CheckBox=true|tintPercThreeSpinBox=50"});
    button->click();
    QCOMPARE(form->editedConfiguration().TintPercentages(), (QList<int>{25, 50, 75}));
    QCOMPARE(form->editedTemplate().config().TintPercentages(), (QList<int>{25, 50, 75}));
    QCOMPARE(form->solids().first()->childPatches().size(), 3);
    Ombrel::JobTemplateConfig read;
    QVERIFY(m_sides.local.DidGetJobTemplateConfig(read, QStringLiteral("Waves")));
    QCOMPARE(read.TintPercentages(), (QList<int>{25, 75}));
}


// Paper, cyan and magenta measured on the instrument as the operator does, for
// a template measured under M1: the tints, the grey balance and the overprint,
// which hold no data of their own, show the mixture of the tiles they come
// from, read as the L*a*b* a screen shows: a tint the solid's tile weighted by
// its percentage and the paper's by the rest, the grey balance the paper's
// tile darkened toward black, the overprint both inks' tiles half and half.
// Mixing the patches' own L*a*b* and painting that through the library's
// display conversion, which clips the paper, made the 25 % cyan tint peach.
void tst_JobTemplatePatchActions::tilesMixTheTilesTheyComeFrom()
{
    Ombrel::JobTemplateConfig config = configured({25, 40}, {50});
    config.SetColorMeasCond(Ombrel::FilterM1);
    auto form = editor(QStringLiteral("P Paper; S Cyan 25 40; S Magenta 25 40; O Blue Cyan Magenta; G Gray 50 50"),
                       config);
    QVERIFY(form);
    QByteArray measured;
    LookingAnswerer measuring({"Ok", "Ok", "Ok"}, [&]() {
        auto* dialog = form->findChild<JobTemplateColorEntryDialog*>();
        if (dialog && m_sides.sim.InjectMeasurement(measured.constData()))
            dialog->_CheckForData();
    });
    Prompt::setAnswerer(&measuring);
    auto* paperTile = form->findChild<DeleteableViewButton*>(QStringLiteral("paperFrame"));
    measured = sample(QStringLiteral("paper"));
    QVERIFY(!measured.isEmpty());
    emit paperTile->sgConfigurationTriggered(paperTile);
    for (int row : {0, 1}) {
        measured = sample(row == 0 ? QStringLiteral("cyan") : QStringLiteral("magenta"));
        emit listTile(*form, "solidListWidget", row)->sgConfigurationTriggered(listTile(*form, "solidListWidget", row));
    }
    Prompt::setAnswerer(nullptr);
    QCOMPARE(measuring.prompts().size(), 3);
    QCOMPARE(form->editedTemplate().Paper()->colorDataMap().size(), 4);
    QCOMPARE(form->solids().at(0)->colorDataMap().size(), 4);
    QCOMPARE(form->solids().at(1)->colorDataMap().size(), 4);

    const QVector<double> paper = SwatchLab::fromSwatch(painted(paperTile));
    const QVector<double> cyan = SwatchLab::fromSwatch(painted(listTile(*form, "solidListWidget", 0)));
    const QVector<double> magenta = SwatchLab::fromSwatch(painted(listTile(*form, "solidListWidget", 1)));
    const QVector<double> black{0.0, 0.0, 0.0};
    const auto mix = [](const QVector<double>& first, double percent, const QVector<double>& second) {
        QVector<double> mixed;
        for (int k = 0; k < 3; ++k)
            mixed << first.at(k) * percent / 100.0 + second.at(k) * (100.0 - percent) / 100.0;
        return mixed;
    };
    // Light magenta on this paper lies beyond what a screen shows: those
    // tiles keep the mixture's lightness and hue and lose only chroma.
    const QList<std::tuple<QString, QWidget*, QVector<double>, bool>> derived{
        {"Cyan 25 %", tintTile(*form, 0, 0), mix(cyan, 25, paper), true},
        {"Cyan 40 %", tintTile(*form, 0, 1), mix(cyan, 40, paper), true},
        {"Magenta 25 %", tintTile(*form, 1, 0), mix(magenta, 25, paper), false},
        {"Magenta 40 %", tintTile(*form, 1, 1), mix(magenta, 40, paper), false},
        {"Gray 50 %", listTile(*form, "grayBalanceListWidget", 0), mix(black, 50, paper), true},
        {"Blue", listTile(*form, "overprintListWidget", 0), mix(cyan, 50, magenta), true},
    };
    for (const auto& [name, tile, expected, onScreen] : derived) {
        const QColor swatch = painted(tile);
        QVERIFY2(swatch.isValid() && swatch.alpha() == 255, qPrintable(name));
        const QVector<double> shown = SwatchLab::fromSwatch(swatch);
        const double dL = shown.at(0) - expected.at(0);
        const double da = shown.at(1) - expected.at(1);
        const double db = shown.at(2) - expected.at(2);
        const double dC = std::hypot(shown.at(1), shown.at(2)) - std::hypot(expected.at(1), expected.at(2));
        const double dH = std::sqrt(std::max(0.0, da * da + db * db - dC * dC));
        const QString message = QStringLiteral("%1 shows %2 (%3), the mixture is %4")
                                    .arg(name, labText(shown), swatch.name(), labText(expected));
        // Within what eight bits a channel can hold.
        QVERIFY2(std::abs(dL) < 1.0 && dH < 1.0 && dC < 1.0, qPrintable(message));
        if (onScreen)
            QVERIFY2(std::abs(dC) < 1.0, qPrintable(message));
        else
            QVERIFY2(dC < -1.0, qPrintable(message));
    }

    // The tint's dialog shows what its tile shows.
    QColor inDialog;
    LookingAnswerer looking({"Cancel"}, [&]() {
        auto* dialog = form->findChild<JobTemplateColorEntryDialog*>();
        inDialog = painted(dialog, QStringLiteral("colorPatch"));
    });
    Prompt::setAnswerer(&looking);
    emit tintTile(*form, 0, 0)->sgConfigurationTriggered(tintTile(*form, 0, 0));
    Prompt::setAnswerer(nullptr);
    QCOMPARE(inDialog, painted(tintTile(*form, 0, 0)));
}

// A tint measured in its own dialog shows its own colour, on its tile and in
// its dialog, and the dialog shows the measurement it holds; a tint without
// one shows the mixture and no measurement.
void tst_JobTemplatePatchActions::tintWithAMeasurementOfItsOwn()
{
    auto form = editor(QStringLiteral("P Paper +; S Cyan + 25 40"), configured({25, 40}, {}));
    QVERIFY(form);
    Ombrel::JobTemplateColor* measuredTint = form->solids().first()->childPatches().at(0);
    Ombrel::JobTemplateColor* mixedTint = form->solids().first()->childPatches().at(1);
    QVERIFY(mixedTint->colorDataMap().isEmpty());
    QByteArray measured = sample(QStringLiteral("cyan"));
    QVERIFY(!measured.isEmpty());
    LookingAnswerer measuring({"Ok"}, [&]() {
        auto* dialog = form->findChild<JobTemplateColorEntryDialog*>();
        if (dialog && m_sides.sim.InjectMeasurement(measured.constData()))
            dialog->_CheckForData();
    });
    Prompt::setAnswerer(&measuring);
    emit tintTile(*form, 0, 0)->sgConfigurationTriggered(tintTile(*form, 0, 0));
    Prompt::setAnswerer(nullptr);
    QCOMPARE(measuredTint->colorDataMap().size(), 4);

    QColor own;
    QVERIFY(measuredTint->DidGetRGBColor(own));
    QCOMPARE(painted(tintTile(*form, 0, 0)), own);
    QColor mixed;
    QVERIFY(mixedTint->DidGetRGBForTintColor(mixed, form->solids().first(), form->editedTemplate().Paper()));
    QCOMPARE(painted(tintTile(*form, 0, 1)), mixed);

    for (int column : {0, 1}) {
        QColor swatch;
        int held = -1;
        LookingAnswerer looking({"Cancel"}, [&]() {
            auto* dialog = form->findChild<JobTemplateColorEntryDialog*>();
            swatch = painted(dialog, QStringLiteral("colorPatch"));
            held = dialog->dataTiles().size();
        });
        Prompt::setAnswerer(&looking);
        emit tintTile(*form, 0, column)->sgConfigurationTriggered(tintTile(*form, 0, column));
        Prompt::setAnswerer(nullptr);
        QCOMPARE(swatch, column == 0 ? own : mixed);
        QCOMPARE(held, column == 0 ? 1 : 0);
    }
}

QTEST_MAIN(tst_JobTemplatePatchActions)
#include "tst_JobTemplatePatchActions.moc"
