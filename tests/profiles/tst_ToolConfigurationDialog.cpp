/*
 * Opens ToolConfigurationDialog on tools built from fixtures or read from a simulated instrument,
 * works its widgets through their object names and compares editedTool with the tool passed in.
 * Colour and function edits land in that copy at once, whereas the grid of active functions is
 * written on OK, so the tests look at both before and after closing. init() resets and reconnects
 * the simulator and empties its log, so the commands a test sees are its own. Modal runs are
 * answered by a ScriptedPromptAnswerer, registered for just that call.
 */
#include "ActiveFunctionSettingsForm.h"
#include "ColorSettingsForm.h"
#include "FunctionSettingsForm.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SettingsFixtures.h"
#include "SimulatedInstrument.h"
#include "ToolConfigurationDialog.h"
#include "ui_ColorSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

namespace {

// The tests rely on the fixture's values, such as DE94 as colour difference method and BRUNNER as
// trapping: a changed fixture can turn an edit below into no edit. The label is the first part of
// the dialog's title.
Tool toolOfType(Tool::EToolType type, const QString& label = QStringLiteral("Press check"))
{
    return Tool(7, type, label, SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(),
                ActiveFunctionsModel(type));
}

// Reads the texts in tab order, so a comparison with a list checks the order along with the
// selection of tabs. The dialog has to keep the object name used here, since the result of
// findChild() is not checked.
QStringList tabTexts(ToolConfigurationDialog& dialog)
{
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ColorSettingsTabWidget"));
    QStringList texts;
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

QString currentTab(ToolConfigurationDialog& dialog)
{
    auto* tabs = dialog.findChild<QTabWidget*>(QStringLiteral("ColorSettingsTabWidget"));
    return tabs->tabText(tabs->currentIndex());
}

// What of `page` is cut at the dialog's size: a group box that reaches past the
// page, a label or check box narrower than its text, a list box narrower than
// its longest entry.
QStringList cutOn(QWidget* page)
{
    QStringList cut;
    const QRect shown = page->rect();
    for (QGroupBox* group : page->findChildren<QGroupBox*>()) {
        // isVisibleTo() tells whether the widget would show if the page did, so parts hidden on
        // purpose are not reported as cut.
        if (!group->isVisibleTo(page))
            continue;
        // A nested group's position is relative to its own parent, so it is mapped into the page's
        // coordinates before the comparison.
        const QRect area(group->mapTo(page, QPoint(0, 0)), group->size());
        // contains() tests all four sides; the message quotes the right edges only.
        if (!shown.contains(area))
            cut << group->title() + QStringLiteral(" (%1 > %2)").arg(area.right()).arg(shown.right());
    }
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(page) || !(qobject_cast<QLabel*>(widget) || qobject_cast<QCheckBox*>(widget)))
            continue;
        // The hint is the width the whole text asks for. With a hint of 120 and a width of 100 the
        // entry ends in "(120 > 100)".
        if (widget->sizeHint().width() > widget->width())
            cut << widget->property("text").toString() + QStringLiteral(" (%1 > %2)").arg(widget->sizeHint().width()).arg(widget->width());
    }
    for (QComboBox* combo : page->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(page))
            continue;
        // The width the list box asks for to show each of its entries whole.
        const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
        // The policy decides what sizeHint() measures, so it is switched for the one query and put
        // back at once; otherwise measuring would change the layout of the dialog under test.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        const int whole = combo->sizeHint().width();
        combo->setSizeAdjustPolicy(policy);
        if (whole > combo->width())
            cut << combo->objectName() + QStringLiteral(" (%1 > %2)").arg(whole).arg(combo->width());
    }
    return cut;
}

// Hands out the form's own map by reference, keyed by ActiveFunctionsModel::Index(). As repeated
// calls reach the same map, cbegin() and cend() from separate calls belong together; the reference
// must not be used after the dialog is gone.
const QMap<int, QCheckBox*>& boxes(ToolConfigurationDialog& dialog)
{
    return dialog.findChild<ActiveFunctionSettingsForm*>(QStringLiteral("ActiveFunctionsWidget"))->CheckBoxes();
}

} // namespace

// The tool configuration dialog on a copy of a tool: its tabs per tool type,
// the film edition's measurement conditions asked of the (simulated)
// instrument, the grid written on OK, and the road from the instrument
// through the dialog back to the instrument.
class tst_ToolConfigurationDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void tabsOfToolType_data();
    void tabsOfToolType();
    void quickToolsOfferTwoWhiteBases_data();
    void quickToolsOfferTwoWhiteBases();
    void filmEditionWithoutM3_data();
    void filmEditionWithoutM3();
    void localToolAsksNothing();
    void gridShowsAndWritesTheActiveFunctions();
    void cancelLeavesTheCallersTool();
    void colourEditsReachTheCopyAtOnce();
    void languageChangeKeepsTheTabs();
    void instrumentToolRoundTrip();
    void settingsShownWhole_data();
    void settingsShownWhole();

private:
    // Leaves the simulator connected and its log empty, so it may be called after init() without
    // adding commands to what a test counts.
    void setVersionPrefix(const QString& prefix);
    QStringList log() { return SimulatedInstrument::commands(m_sim); }

    OmbrelSimControl m_sim;
};

void tst_ToolConfigurationDialog::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_ToolConfigurationDialog::init()
{
    // The log is cleared last, so commands sent while connecting are not counted as the dialog's.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_ToolConfigurationDialog::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_ToolConfigurationDialog::settingsShownWhole_data()
{
    QTest::addColumn<QString>("tab");
    // The data are object names of the pages, which findChild() looks up, not the visible tab
    // texts.
    QTest::newRow("Color Settings") << "ColorSettingsTab";
    QTest::newRow("Function Settings") << "FunctionSettingsTab";
}

// Every setting of a tool with all of them, at the dialog's own size and in
// the program's style: no list box cuts an entry ("M3 - Polarization
// Filter", "Yellowness E313-Opteline"), no label its text, no group reaches
// past the page.
void tst_ToolConfigurationDialog::settingsShownWhole()
{
    QFETCH(QString, tab);
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    // The style applies to the whole application and would otherwise stay on for the tests that
    // follow.
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    // A scope guard: its deleter clears the style sheet and does not delete qApp. It also runs
    // when a failed QVERIFY leaves the function early, and after the dialog is destroyed, since
    // that is declared later.
    const std::unique_ptr<QObject, void (*)(QObject*)> restore(qApp,
                                                               [](QObject*) { qApp->setStyleSheet(QString()); });
    ToolConfigurationDialog dialog(toolOfType(Tool::E_Jobs), ToolWidget::E_LocalDatabase, nullptr);
    QWidget* page = dialog.findChild<QWidget*>(tab);
    QVERIFY(page);
    // The page has to be current before the dialog is shown, so that it is laid out at its real
    // size and cutOn() measures real widths.
    dialog.findChild<QTabWidget*>(QStringLiteral("ColorSettingsTabWidget"))->setCurrentWidget(page);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Lets layout requests that are still waiting take effect before anything is measured.
    QCoreApplication::processEvents();
    const QStringList cut = cutOn(page);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
}

void tst_ToolConfigurationDialog::setVersionPrefix(const QString& prefix)
{
    // The JSON objects are values, so changing "system" leaves the state untouched until it is
    // inserted again. The rest of the state is passed back as it was read.
    QJsonObject state = QJsonDocument::fromJson(m_sim.StateJson()).object();
    QJsonObject system = state.value(QStringLiteral("system")).toObject();
    system.insert(QStringLiteral("versionPrefix"), prefix);
    state.insert(QStringLiteral("system"), system);
    QVERIFY(m_sim.SetStateJson(QJsonDocument(state).toJson().constData()));
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_ToolConfigurationDialog::tabsOfToolType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("tabs");
    // The tab that is current after index 1 was asked for, starting from index 0.
    QTest::addColumn<QString>("afterRefusal");

    const QStringList all = {"Active Functions", "Color Settings", "Function Settings"};
    QTest::newRow("Basic") << int(Tool::E_Basic) << all << "Color Settings";
    QTest::newRow("Jobs") << int(Tool::E_Jobs) << all << "Color Settings";
    QTest::newRow("Auto Patch") << int(Tool::E_AutoPatch) << all << "Color Settings";
    // With "Active Functions" missing the other tabs move up, so index 1 means "Function Settings"
    // here and not "Color Settings".
    QTest::newRow("Density/TV (256)") << int(Tool::E_QuickDensityTV) << QStringList{"Color Settings", "Function Settings"}
                                      << "Function Settings";
    // With a single tab there is no index 1, so the current tab stays where it is.
    QTest::newRow("CIEL*a*b* (512)") << int(Tool::E_QuickCIELab) << QStringList{"Color Settings"} << "Color Settings";
}

void tst_ToolConfigurationDialog::tabsOfToolType()
{
    QFETCH(int, type);
    QFETCH(QStringList, tabs);
    QFETCH(QString, afterRefusal);

    ToolConfigurationDialog dialog(toolOfType(Tool::EToolType(type)), ToolWidget::E_LocalDatabase, nullptr);
    QCOMPARE(tabTexts(dialog), tabs);
    QCOMPARE(currentTab(dialog), tabs.first());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Press check - Configuration"));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
    QCOMPARE(dialog.objectName(), QStringLiteral("ToolConfigurationDialog"));

    // Index 1 keeps its meaning of "the second tab"; the colour settings'
    // page is reached by name.
    dialog.SetColorSettingsTabIndex(1);
    QCOMPARE(currentTab(dialog), afterRefusal);
    // Back to the first tab, so that showColorSettings() has to move where "Active Functions"
    // comes first. For the two quick types the first tab already is the colour page and the call
    // must leave it there.
    dialog.SetColorSettingsTabIndex(0);
    dialog.showColorSettings();
    QCOMPARE(currentTab(dialog), QStringLiteral("Color Settings"));
}

void tst_ToolConfigurationDialog::quickToolsOfferTwoWhiteBases_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("entries");
    QTest::newRow("256") << int(Tool::E_QuickDensityTV) << 2;
    QTest::newRow("512") << int(Tool::E_QuickCIELab) << 2;
    // The third entry is "Individual", which the two quick types do not offer.
    QTest::newRow("Basic") << int(Tool::E_Basic) << 3;
}

void tst_ToolConfigurationDialog::quickToolsOfferTwoWhiteBases()
{
    QFETCH(int, type);
    QFETCH(int, entries);
    Tool tool = toolOfType(Tool::EToolType(type));
    // The fixture's white base is INDIVIDUAL, which the short list lacks. MINUSPAPER is in both
    // lists at index 1, so one expected index serves all three rows.
    tool.getColorSettings().setWhiteBase(QStringLiteral("MINUSPAPER"));
    ToolConfigurationDialog dialog(tool, ToolWidget::E_LocalDatabase, nullptr);
    QComboBox* whiteBase = dialog.colorSettingsForm()->ui->whiteBaseComboBox;
    QCOMPARE(whiteBase->count(), entries);
    QCOMPARE(whiteBase->itemText(0), QStringLiteral("All Absolute"));
    QCOMPARE(whiteBase->itemData(0).toString(), QStringLiteral("ABSOLUTE"));
    QCOMPARE(whiteBase->itemText(1), QStringLiteral("All Paper"));
    QCOMPARE(whiteBase->itemData(1).toString(), QStringLiteral("MINUSPAPER"));
    QCOMPARE(whiteBase->currentIndex(), 1);

    // A language change does not bring "Individual" back.
    QEvent change(QEvent::LanguageChange);
    // Sent to the form itself, whose refill is what could bring the entry back; the count and the
    // selection are then checked again.
    QCoreApplication::sendEvent(dialog.colorSettingsForm(), &change);
    QCOMPARE(whiteBase->count(), entries);
    QCOMPARE(whiteBase->currentIndex(), 1);
}

void tst_ToolConfigurationDialog::filmEditionWithoutM3_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<bool>("m3");

    QTest::newRow("KZ") << "Ombrel KZ Firmware" << true << false;
    // The marker counts in small letters and inside a longer word too: "Ravin-kz" is treated like
    // "KZ".
    QTest::newRow("kz in small letters") << "Ombrel Ravin-kz Firmware" << true << false;
    QTest::newRow("no marker") << "Ombrel Ravin Firmware" << true << true;
    // A version that does not read never allows M3.
    QTest::newRow("no reply") << "Ombrel Ravin Firmware" << false << false;
}

void tst_ToolConfigurationDialog::filmEditionWithoutM3()
{
    QFETCH(QString, prefix);
    QFETCH(bool, answered);
    QFETCH(bool, m3);

    // Comes before the dialog is built, because the constructor asks for the version.
    setVersionPrefix(prefix);
    // Set after setVersionPrefix() has connected, so the failure meets the dialog's question and
    // not the connection.
    if (!answered)
        m_sim.FailCommands("^Version Get$", 0);
    Tool tool = toolOfType(Tool::E_Basic);
    // E_Instrument makes the dialog ask the instrument; localToolAsksNothing() covers the
    // counterpart, a tool from the local database.
    ToolConfigurationDialog dialog(tool, ToolWidget::E_Instrument, nullptr);
    m_sim.FailCommands(nullptr, 0);

    // The version is what two answers agree on; a reply that does not come
    // is asked for three times.
    QCOMPARE(log(), QVector<QString>(answered ? 2 : 3, QStringLiteral("Version Get")).toList());
    Ui::ColorSettingsForm* ui = dialog.colorSettingsForm()->ui;
    // The colour and the density box must both follow the answer; filling one of them correctly is
    // not enough.
    for (QComboBox* combo : {ui->colorIllumFilterComboBox, ui->densityIllumFilterComboBox}) {
        QCOMPARE(combo->findData(QStringLiteral("M3")) >= 0, m3);
        // Four conditions with M3 and three without, so no condition but M3 is dropped.
        QCOMPARE(combo->count(), m3 ? 4 : 3);
    }
    // Offering the conditions is no edit.
    QVERIFY(dialog.editedTool.getColorSettings() == tool.getColorSettings());
}

void tst_ToolConfigurationDialog::localToolAsksNothing()
{
    ToolConfigurationDialog dialog(toolOfType(Tool::E_Jobs), ToolWidget::E_LocalDatabase, nullptr);
    // init() left the log empty, so a single question from the constructor would show here.
    // Without an answer to go by, the full list of four conditions stays, M3 included.
    QCOMPARE(log(), QStringList());
    QCOMPARE(dialog.colorSettingsForm()->ui->colorIllumFilterComboBox->count(), 4);
}

void tst_ToolConfigurationDialog::gridShowsAndWritesTheActiveFunctions()
{
    Tool tool = toolOfType(Tool::E_Basic);
    // A reference into the tool, so the settings made below reach it without being set back.
    ActiveFunctionsModel& active = tool.getActiveFunctions();
    // Starts from nothing, so exactly the three functions set below are on, whatever the type's
    // defaults are.
    active.clearActiveSettings();
    active.setActiveSetting(true, Tool::E_Density, Tool::E_NoPatchType);
    active.setActiveSetting(true, Tool::E_CIELab, Tool::E_NoPatchType);
    // A function the Basic grid does not show.
    active.setActiveSetting(true, Tool::E_QuickCIELabMeasurement, Tool::E_NoPatchType);
    ToolConfigurationDialog dialog(tool, ToolWidget::E_LocalDatabase, nullptr);
    QVERIFY(!boxes(dialog).contains(ActiveFunctionsModel::Index(Tool::E_QuickCIELabMeasurement, Tool::E_NoPatchType)));
    // Checks how the box was loaded and then switches it off, so one pass covers reading the grid
    // and prepares for writing it.
    for (auto box = boxes(dialog).cbegin(); box != boxes(dialog).cend(); ++box) {
        const bool on = box.key() == ActiveFunctionsModel::Index(Tool::E_Density, Tool::E_NoPatchType)
                        || box.key() == ActiveFunctionsModel::Index(Tool::E_CIELab, Tool::E_NoPatchType);
        QCOMPARE(box.value()->isChecked(), on);
        box.value()->setChecked(false);
    }
    // Still before OK: the count follows the boxes themselves and not the copy, which has not been
    // written yet.
    QCOMPARE(dialog.findChild<ActiveFunctionSettingsForm*>()->countLabels().first()->text(), QStringLiteral("0 / 10"));

    ScriptedPromptAnswerer answers({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answers);
    // The scripted "Ok" accepts the dialog, so this call returns without a user.
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    // The answerer lives on this function's stack, so it has to be unregistered before the
    // function ends.
    Prompt::setAnswerer(nullptr);
    // The settings come as one string in which '1' marks an active function. Finding none shows
    // that OK switched everything off, not just the boxes on the grid.
    QVERIFY(!dialog.editedTool.getActiveFunctions().getActiveSettings().contains(QLatin1Char('1')));
    // This function was on and has no box, and is off after OK: writing the grid does not keep
    // functions that it does not show.
    QVERIFY(!dialog.editedTool.getActiveFunctions().getActiveSetting(Tool::E_QuickCIELabMeasurement, Tool::E_NoPatchType));
    // The caller's tool is its own.
    QVERIFY(tool.getActiveFunctions().getActiveSetting(Tool::E_Density, Tool::E_NoPatchType));
}

void tst_ToolConfigurationDialog::cancelLeavesTheCallersTool()
{
    const Tool tool = toolOfType(Tool::E_Jobs);
    const QString activeBefore = tool.getActiveFunctions().getActiveSettings();
    ToolConfigurationDialog dialog(tool, ToolWidget::E_LocalDatabase, nullptr);
    // Flipping each box guarantees a grid that differs from activeBefore, whatever was on, so a
    // write on Cancel could not go unseen.
    for (QCheckBox* box : boxes(dialog))
        box->setChecked(!box->isChecked());
    // A colour edit goes into editedTool straight away, and Cancel comes too late for that. The
    // tool passed in still says DE94 below, so after a rejection the caller goes on with its own
    // tool and leaves the copy unused.
    dialog.colorSettingsForm()->ui->deMethodComboBox->setCurrentIndex(0);
    // Clicks the real button, so its connection to reject() is tested too. The dialog does not
    // have to be shown or executed for result() to be set.
    dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Cancel)->click();

    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(tool.getActiveFunctions().getActiveSettings(), activeBefore);
    QCOMPARE(tool.getColorSettings().getDeMethodValue(), QStringLiteral("DE94"));
    // Only OK writes the grid into the copy.
    QCOMPARE(dialog.editedTool.getActiveFunctions().getActiveSettings(), activeBefore);
}

void tst_ToolConfigurationDialog::colourEditsReachTheCopyAtOnce()
{
    ToolConfigurationDialog dialog(toolOfType(Tool::E_Basic), ToolWidget::E_LocalDatabase, nullptr);
    // The forms show the copy.
    QCOMPARE(dialog.colorSettingsForm()->ui->deMethodComboBox->currentData().toString(), QStringLiteral("DE94"));
    auto* functions = dialog.findChild<FunctionSettingsForm*>(QStringLiteral("FunctionSettingsWidget"));
    QCOMPARE(functions->findChild<QComboBox*>(QStringLiteral("trappingSettingsComboBox"))->currentData().toString(),
             QStringLiteral("BRUNNER"));

    // No OK follows: the copy has to hold the new value as soon as the box changes. Index 3 is
    // DE00, and the check above made sure the box did not start there.
    dialog.colorSettingsForm()->ui->deMethodComboBox->setCurrentIndex(3);
    QCOMPARE(dialog.editedTool.getColorSettings().getDeMethodValue(), QStringLiteral("DE00"));
    functions->findChild<QComboBox*>(QStringLiteral("trappingSettingsComboBox"))->setCurrentIndex(0);
    QCOMPARE(dialog.editedTool.getFunctionSettings().getTrappingValue(), QStringLiteral("PREUCIL"));
}

void tst_ToolConfigurationDialog::languageChangeKeepsTheTabs()
{
    // This type lacks "Active Functions", so a language change that rebuilt the tabs in full would
    // show as a third text.
    ToolConfigurationDialog dialog(toolOfType(Tool::E_QuickDensityTV), ToolWidget::E_LocalDatabase, nullptr);
    const ColorSettingsModel before = dialog.editedTool.getColorSettings();
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&dialog, &change);
    QCOMPARE(tabTexts(dialog), (QStringList{"Color Settings", "Function Settings"}));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Tool Configuration"));
    QVERIFY(dialog.editedTool.getColorSettings() == before);
}

void tst_ToolConfigurationDialog::instrumentToolRoundTrip()
{
    // Set before the source and the dialog exist, so reading the features and asking the version
    // meet the same film edition.
    setVersionPrefix(QStringLiteral("Ombrel KZ Firmware"));
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    QMap<int, Tool> tools;
    QString user = QStringLiteral("Default");
    QVERIFY(source.DidGetToolsForUser(tools, &user));
    QVERIFY(!tools.isEmpty());
    // QMap sorts by key, so this is the tool with the lowest key, the one firstKey() finds again
    // after the update.
    const Tool tool = tools.first();
    QCOMPARE(tool.getToolType(), Tool::E_Basic);

    ToolConfigurationDialog dialog(tool, ToolWidget::E_Instrument, nullptr);
    Ui::ColorSettingsForm* ui = dialog.colorSettingsForm()->ui;
    QCOMPARE(ui->colorIllumFilterComboBox->findData(QStringLiteral("M3")), -1);
    // Picks a method other than the current one, so the edit is real whatever the instrument
    // holds: DE00 turns into DECMC, anything else into DE00.
    const QString method = ui->deMethodComboBox->currentData().toString() == QLatin1String("DE00")
                               ? QStringLiteral("DECMC") : QStringLiteral("DE00");
    ui->deMethodComboBox->setCurrentIndex(ui->deMethodComboBox->findData(method));

    // Three functions on, every other off.
    QList<int> chosen;
    // The map runs in ascending order of key, so the three boxes switched on are those with the
    // lowest indexes.
    for (auto box = boxes(dialog).cbegin(); box != boxes(dialog).cend(); ++box) {
        // Decided before the key is appended: with 0, 1 or 2 chosen the box goes on, from 3 it
        // goes off.
        box.value()->setChecked(chosen.size() < 3);
        if (chosen.size() < 3)
            chosen << box.key();
    }
    ScriptedPromptAnswerer answers({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answers);
    QCOMPARE(Prompt::exec(dialog), int(QDialog::Accepted));
    Prompt::setAnswerer(nullptr);

    QVERIFY(source.DidUpdateTool(tool.getId(), dialog.editedTool));
    // Read into a new map through the source, so the comparison is with what the instrument stored
    // and not with the tool that was sent.
    QMap<int, Tool> after;
    QVERIFY(source.DidGetToolsForUser(after, &user));
    // value() returns a default tool if the key is gone, so a lost tool shows up as wrong settings
    // below.
    const Tool stored = after.value(tools.firstKey());
    QCOMPARE(stored.getColorSettings().getDeMethodValue(), method);
    for (auto box = boxes(dialog).cbegin(); box != boxes(dialog).cend(); ++box) {
        Tool::EActiveFunctions function;
        Tool::EPatchType patchType;
        // Turns the box's key back into function and patch type, the reverse of Index(), because
        // the stored tool is asked by that pair. The boxes that were switched off are compared
        // too, so a function left on by mistake would fail.
        ActiveFunctionsModel::GetToolTypeWithIndex(box.key(), function, patchType);
        QCOMPARE(stored.getActiveFunctions().getActiveSetting(function, patchType), chosen.contains(box.key()));
    }
}

QTEST_MAIN(tst_ToolConfigurationDialog)
#include "tst_ToolConfigurationDialog.moc"
