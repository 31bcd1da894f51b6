// The profile detail editor over real parts: a temporary local database and
// the simulated instrument, the two editors connected as the main window
// connects them.

#include "ColorSettingsForm.h"
#include "DeviceScreenWidget.h"
#include "FunctionSettingsForm.h"
#include "MyTextEdit.h"
#include "ScriptedPromptAnswerer.h"
#include "SettingsFixtures.h"
#include "SilentButtons.h"
#include "ToolBoxWidget.h"
#include "UserProfileFile.h"
#include "UserProfilesDetailFixture.h"
#include "ui_ColorSettingsForm.h"
#include "ui_FunctionSettingsForm.h"
#include "ui_UserProfilesDetail.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollArea>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QStandardPaths>
#include <QTextStream>
#include <QtTest>

#include <functional>
#include <memory>

using namespace UserProfilesDetailFixture;

// Drives two profile editors, one over a temporary local database and one over the simulated
// instrument, by setting widgets, typing keys or emitting the signals that the screens send.
// Results are mostly judged by reading the database or the instrument back, so a tile that merely
// looks right is not enough. The instrument connection and the database last for the whole run,
// while the editors, the scripted answers and the tool box start afresh for each test. Prompts go
// to an answerer object, which is how a test can count the warnings that were shown.
class tst_UserProfilesDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs init and cleanup around each test function and also around each row of a
    // data-driven one, so rows don't see one another's editors or prompts.
    void init();
    void cleanup();

    // Qt Test pairs a slot whose name ends in _data with the slot of the same name without it and
    // runs that one once per row. Renaming one of the two breaks the pair.
    void modelValueSelectsItem_data();
    void modelValueSelectsItem();
    void chosenItemIsStored_data();
    void chosenItemIsStored();
    void languageListInAnotherOrder();
    void passwordTakesOnlyTenDigits();
    void powerLabel_data();
    void powerLabel();
    void newToolsStartWithWhatTheFormsShow();
    void keysToGrid();
    void createOnScreen2AndInTheToolBox();
    void toolBoxReloadShowsTheSource();
    void iconOnlyButtonsSayWhatTheyDo();
    void instrumentToolRoad();
    void refusedColorSettingOnTheInstrument();
    void failedChangesWarnAndReload_data();
    void failedChangesWarnAndReload();
    void badStoredLabelIsNotCopiedToTheInstrument_data();
    void badStoredLabelIsNotCopiedToTheInstrument();
    void exportAndImportTools();
    void quickToolsAreBothStored();
    void profileExport();
    void pagesHoldEveryControlWhole_data();
    void pagesHoldEveryControlWhole();
    void quickMenuIsDarkUnderTheProgramStyle();
    void narrowEditorReachesEveryTab();

private:
    // A local profile with these tools (menu position -> tool); returns its id.
    int localProfile(const QString& name, const QMap<int, Tool>& tools = {});
    // The tool box as the database holds it, position to tool. Tests compare this with the tiles,
    // so it must not be read from a widget.
    QMap<int, Tool> toolBox();
    ToolWidget* tileLabelled(ToolContainerWidget* container, const QString& label);

    // Declared first and so destroyed last among the members: the directory holds the database,
    // the deployment and the exported files that the others work with.
    QTemporaryDir m_dir;
    OmbrelSimControl m_sim;
    DBSource m_local;
    // Both this source and m_local are handed to the editors as bare pointers, so they have to
    // outlive the editors.
    std::unique_ptr<InstrumentSource> m_instrument;
    std::unique_ptr<UserProfilesDetail> m_localEditor;
    std::unique_ptr<UserProfilesDetail> m_deviceEditor;
    // Holds the answers queued for coming prompts and records the prompts that were shown. A test
    // that expects silence checks that the record is empty.
    ScriptedPromptAnswerer m_answers;
};

// Prepares what the whole run shares: paths, database, simulator and instrument source, in that
// order. A failure in this slot makes Qt Test skip the test functions, so the later code may take
// a connected instrument for granted.
void tst_UserProfilesDetail::initTestCase()
{
    // Sends QStandardPaths to its test locations, so the run doesn't touch the settings and data
    // of the user who starts it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(useDeployment(m_dir));
    QString reason;
    QVERIFY2(useDatabase(m_dir, &reason), qPrintable(reason));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    // Created once, after the connection stands. What a test changes on the instrument is
    // therefore still there for the next one, and a test that adds a tool should take it away
    // again.
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->ReadFeatures();
}

void tst_UserProfilesDetail::cleanupTestCase()
{
    // The answerer is detached first, so no prompt shown during the teardown reaches the scripted
    // answers.
    Prompt::setAnswerer(nullptr);
    // The editors go before the source whose pointer they were given, and the instrument library
    // is released last, when neither is left to call it.
    m_localEditor.reset();
    m_deviceEditor.reset();
    m_instrument.reset();
    spectro.FreeDLL();
}

void tst_UserProfilesDetail::init()
{
    // Assigning a new object drops both the unused answers and the recorded prompts of the test
    // before. It is installed again here because some tests put their own PaletteClicker in its
    // place for a while.
    m_answers = ScriptedPromptAnswerer();
    Prompt::setAnswerer(&m_answers);
    // Each test starts with an empty tool box.
    QVERIFY(exec(QStringLiteral("DELETE FROM user_profiles_tools WHERE user_profile_user_id IS NULL")));
    // The box has to be emptied before this point, since the editors are set up from the database.
    m_localEditor.reset(new UserProfilesDetail);
    m_deviceEditor.reset(new UserProfilesDetail);
    m_localEditor->resize(1014, 670);
    m_deviceEditor->resize(1014, 670);
    // The first argument is the side the editor works on, the second the source of its tool box.
    // The second is the local database for both editors, so the two show the same box.
    m_localEditor->Initialize(&m_local, &m_local);
    m_deviceEditor->Initialize(m_instrument.get(), &m_local);
    // The two connections cross: a change announced by one editor reloads the box of the other.
    // They are direct calls within one thread, so LoadToolBoxTools must not itself emit
    // sgToolBoxRefresh, or the editors would call each other without end.
    connect(m_localEditor.get(), &UserProfilesDetail::sgToolBoxRefresh, m_deviceEditor.get(),
            &UserProfilesDetail::LoadToolBoxTools);
    connect(m_deviceEditor.get(), &UserProfilesDetail::sgToolBoxRefresh, m_localEditor.get(),
            &UserProfilesDetail::LoadToolBoxTools);
    // Just the local editor is shown here. Tests of the instrument page call show() themselves
    // when they need it.
    m_localEditor->show();
}

void tst_UserProfilesDetail::cleanup()
{
    // The editors are destroyed before the triggers are dropped and the simulator is reset, so
    // they don't see the store change under them.
    m_localEditor.reset();
    m_deviceEditor.reset();
    // Objects released with deleteLater() wait for an event loop, and between tests none is
    // running. Sending the deferred deletions by hand keeps old tiles from living on into the next
    // test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Done here and not at the end of a test, because a failed QVERIFY leaves the test function at
    // once and a trigger left behind would refuse the changes of later tests. IF EXISTS covers the
    // tests that create none.
    for (const char* trigger : {"refuse_tool_delete", "refuse_tool_insert", "refuse_tool_update"})
        exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(trigger)));
    // A null pattern ends the simulated refusals, in case a test left before it could do so
    // itself.
    m_sim.FailCommands(nullptr, 0);
}

// Stores a profile with the fixtures' settings and returns its id, or 0 when the store or the
// lookup fails. SQLite ids start at 1, which is why callers can test for id > 0.
int tst_UserProfilesDetail::localProfile(const QString& name, const QMap<int, Tool>& tools)
{
    UserProfile profile;
    profile.setSecurityLevel(UserProfile::LevelOff);
    profile.setLanguage(QStringLiteral("en_US"));
    profile.colorSettings = SettingsFixtures::colorSettings();
    profile.functionSettings = SettingsFixtures::functionSettings();
    profile.tools = tools;
    QString stored = name;
    // A profile of this name may be left from an earlier row of a data-driven test. Removing it
    // first gives each row a fresh profile with known settings.
    m_local.deleteUserProfile(name);
    if (!m_local.DidSetUserProfile(profile, stored))
        return 0;
    // The id is looked up under the name that DidSetUserProfile leaves in its argument, not under
    // the one asked for. A missing row gives a null value, which toInt() turns into 0.
    return value(QStringLiteral("SELECT id FROM user_profiles_users WHERE name = ?"), {stored}).toInt();
}

QMap<int, Tool> tst_UserProfilesDetail::toolBox()
{
    QMap<int, Tool> tools;
    // A null name stands for the tool box in place of a user's menus. In the table these are the
    // rows whose user_profile_user_id is NULL, the ones that init() deletes.
    m_local.DidGetToolsForUser(tools, nullptr);
    return tools;
}

// Goes through the tiles in order of position and returns the first with this label, or null when
// there is none. With a label used twice, the tile at the lower position wins.
ToolWidget* tst_UserProfilesDetail::tileLabelled(ToolContainerWidget* container, const QString& label)
{
    for (ToolWidget* tile : container->toolWidgets()) {
        if (tile->tool.getLabel() == label)
            return tile;
    }
    return nullptr;
}

// --- Account, language and instrument settings

void tst_UserProfilesDetail::modelValueSelectsItem_data()
{
    // Four columns: the database column to write, the value put there, the object name of the
    // combo box and the text it must then show.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("shown");
    QTest::newRow("security level 2") << "securityLevel" << QVariant(2) << "securityLevelComboBox" << "High";
    QTest::newRow("security level 0") << "securityLevel" << QVariant(0) << "securityLevelComboBox" << "Off";
    // Stored values are not row numbers. "Right Handed" is stored as 1 but stands at row 0 of its
    // list, so a lookup that took the value as an index would show the wrong hand.
    QTest::newRow("hand 1") << "handPref" << QVariant(1) << "handPrefComboBox" << "Right Handed";
    QTest::newRow("hand 0") << "handPref" << QVariant(0) << "handPrefComboBox" << "Left Handed";
    QTest::newRow("beeper 1") << "beeperVolume" << QVariant(1) << "beeperVolumeComboBox" << "Low";
    QTest::newRow("avatar 5") << "avatar" << QVariant(5) << "avatarComboBox" << "Green";
    QTest::newRow("language de_DE") << "language" << QVariant("de_DE") << "languageComboBox" << "de_DE";
}

void tst_UserProfilesDetail::modelValueSelectsItem()
{
    QFETCH(QString, column);
    QFETCH(QVariant, stored);
    QFETCH(QString, widget);
    QFETCH(QString, shown);
    const int id = localProfile(QStringLiteral("Vocabulary"));
    QVERIFY(id > 0);
    // The value is written straight into the table, past the editor, so this test covers reading
    // alone. A column name can't be a bound parameter and is therefore put into the text, while
    // the value and the id are bound.
    QVERIFY(exec(QStringLiteral("UPDATE user_profiles_single_values SET %1 = ? WHERE user_profile_user_id = ?")
                     .arg(column),
                 {stored, id}));
    // Has to follow the UPDATE, as this call is what makes the editor read the profile.
    m_localEditor->setViewData(id, QStringLiteral("Vocabulary"));
    auto* combo = m_localEditor->findChild<QComboBox*>(widget);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), shown);
    // Compared as text, because the stored value may be a number or a string and the item data
    // need not have the same QVariant type. The number 2 and the string "2" both read "2".
    QCOMPARE(combo->currentData().toString(), stored.toString());
    if (widget == QLatin1String("avatarComboBox")) {
        // The text could be right beside the wrong picture, so one pixel of the icon is sampled
        // too: the middle of a 64 pixel width, 10 pixels from the top. Bounds on the green and red
        // channels leave room for shading.
        const QImage icon = combo->itemIcon(combo->currentIndex()).pixmap(64, 64).toImage();
        const QColor centre = icon.pixelColor(32, 10);
        QVERIFY2(centre.green() > 120 && centre.red() < 80, "the green avatar");
    }
}

void tst_UserProfilesDetail::chosenItemIsStored_data()
{
    // The reverse direction of the test above: the text picked in the list, and the value the
    // column must then hold, given as text so that numbers and language codes fit one column.
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("stored");
    QTest::newRow("security Low") << "securityLevelComboBox" << "Low" << "securityLevel" << "1";
    QTest::newRow("hand Left Handed") << "handPrefComboBox" << "Left Handed" << "handPref" << "0";
    QTest::newRow("hand Right Handed") << "handPrefComboBox" << "Right Handed" << "handPref" << "1";
    QTest::newRow("beeper High") << "beeperVolumeComboBox" << "High" << "beeperVolume" << "2";
    QTest::newRow("avatar Cyan") << "avatarComboBox" << "Cyan" << "avatar" << "3";
    QTest::newRow("language de_DE") << "languageComboBox" << "de_DE" << "language" << "de_DE";
}

void tst_UserProfilesDetail::chosenItemIsStored()
{
    QFETCH(QString, widget);
    QFETCH(QString, chosen);
    QFETCH(QString, column);
    QFETCH(QString, stored);
    const int id = localProfile(QStringLiteral("Chooser"));
    // Gives the five columns known values that differ from the ones to be stored, except for
    // "Right Handed", where handPref is already 1. That row depends on the detour through another
    // item below.
    QVERIFY(exec(QStringLiteral("UPDATE user_profiles_single_values SET securityLevel = 2, handPref = 1, "
                                "beeperVolume = 0, avatar = 0, language = 'en_US' WHERE user_profile_user_id = ?"),
                 {id}));
    m_localEditor->setViewData(id, QStringLiteral("Chooser"));
    auto* combo = m_localEditor->findChild<QComboBox*>(widget);
    QVERIFY(combo);
    // Starting from another item, so that the choice is a change.
    combo->setCurrentIndex(combo->findText(chosen) == 0 ? 1 : 0);
    // "Right Handed" is found at row 0, so the box first goes to row 1 and then back to 0.
    // QComboBox signals a change only when the index differs, and without the detour this call
    // would do nothing.
    combo->setCurrentIndex(combo->findText(chosen));
    QCOMPARE(value(QStringLiteral("SELECT %1 FROM user_profiles_single_values WHERE user_profile_user_id = ?")
                       .arg(column),
                   {id})
                 .toString(),
             stored);
}

void tst_UserProfilesDetail::languageListInAnotherOrder()
{
    // The preferences add languages by name, and an older list had its own order.
    const QStringList saved = DataAccessor::Instance()->getSupportedLanguages();
    // The list is replaced by five entries in a deliberately mixed form: codes, names in their own
    // language, and one that matches no supported language.
    QVERIFY(exec(QStringLiteral("DELETE FROM user_profiles_supported_languages")));
    for (const QString& language : {QStringLiteral("fr_FR"), QStringLiteral("Svenska"), QStringLiteral("Deutsch"),
                                    QStringLiteral("en_US"), QStringLiteral("Klingon")})
        QVERIFY(DataAccessor::Instance()->setUserProfileLang(language));
    // An editor of its own is needed, because m_localEditor took its list from the table in
    // init(), before the change.
    UserProfilesDetail editor;
    editor.Initialize(&m_local, &m_local);
    // The saved list goes back as soon as the editor has filled its combo box. Nothing below needs
    // the altered table, and a failed comparison there can't leave it to later tests.
    QVERIFY(exec(QStringLiteral("DELETE FROM user_profiles_supported_languages")));
    for (const QString& language : saved)
        QVERIFY(DataAccessor::Instance()->setUserProfileLang(language));

    QComboBox* languages = editor.ui->languageComboBox;
    // The codes expected behind the rows: "Svenska" gives sv_SE and "Deutsch" gives de_DE, while
    // "Klingon" keeps its row but has an empty code.
    const QStringList expected = {QStringLiteral("fr_FR"), QStringLiteral("sv_SE"), QStringLiteral("de_DE"),
                                  QStringLiteral("en_US"), QString()};
    QCOMPARE(languages->count(), expected.size());
    for (int row = 0; row < expected.size(); ++row)
        QCOMPARE(languages->itemData(row).toString(), expected.at(row));

    const int id = localProfile(QStringLiteral("Polyglot"));
    QVERIFY(exec(QStringLiteral("UPDATE user_profiles_single_values SET language = 'de_DE' "
                                "WHERE user_profile_user_id = ?"),
                 {id}));
    editor.setViewData(id, QStringLiteral("Polyglot"));
    // Found by its code and not by its place: de_DE is behind row 2 in this order, and the row
    // shows the name under which it was added.
    QCOMPARE(languages->currentText(), QStringLiteral("Deutsch"));
    const QString stored = QStringLiteral("SELECT language FROM user_profiles_single_values "
                                          "WHERE user_profile_user_id = ?");
    // Row 1 is "Svenska", so its code and not the shown name must reach the database.
    languages->setCurrentIndex(1);
    QCOMPARE(value(stored, {id}).toString(), QStringLiteral("sv_SE"));
    // A row that stands for no language writes nothing.
    languages->setCurrentIndex(4);
    QCOMPARE(value(stored, {id}).toString(), QStringLiteral("sv_SE"));
}

void tst_UserProfilesDetail::passwordTakesOnlyTenDigits()
{
    // Types into the field as a user would, since a validator acts on keys but not on setText().
    // Refused characters are dropped one by one and typing goes on.
    const int id = localProfile(QStringLiteral("Keys"));
    m_localEditor->setViewData(id, QStringLiteral("Keys"));
    QLineEdit* password = m_localEditor->ui->loginPwEdit;
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    password->clear();
    // a, b and x are refused where they occur, so "12ab3x4" leaves 1234.
    QTest::keyClicks(password, QStringLiteral("12ab3x4"));
    QCOMPARE(password->text(), QStringLiteral("1234"));
    password->clear();
    // Eleven digits are typed. The last one finds the field full, which leaves 1234567890.
    QTest::keyClicks(password, QStringLiteral("12345678901"));
    QCOMPARE(password->text(), QStringLiteral("1234567890"));
    int position = 0;
    QString empty;
    // An empty text must count as acceptable, not as intermediate: QLineEdit reports Return only
    // for acceptable input, so otherwise a password could not be cleared. The validator takes its
    // arguments by reference, hence the two variables.
    QCOMPARE(password->validator()->validate(empty, position), QValidator::Acceptable);
    // Return is what commits the text. The password is then read back through the source, not from
    // the field.
    QTest::keyClick(password, Qt::Key_Return);
    UserProfile stored;
    QVERIFY(m_local.DidGetUserProfile(stored, QStringLiteral("Keys")));
    QCOMPARE(stored.getLoginPw(), QStringLiteral("1234567890"));
    // Shown masked.
    QVERIFY(password->displayText() != password->text());
}

void tst_UserProfilesDetail::powerLabel_data()
{
    // Slider steps and the times they stand for. The steps are uneven: 3 means 5 minutes, 9 means
    // 2 hours and 10 means 3 hours, so the label can't be computed from the number.
    QTest::addColumn<int>("slider");
    QTest::addColumn<QString>("label");
    QTest::newRow("0") << 0 << "1 Minute";
    QTest::newRow("3") << 3 << "5 Minutes";
    QTest::newRow("9") << 9 << "2 Hours";
    QTest::newRow("10") << 10 << "3 Hours";
}

void tst_UserProfilesDetail::powerLabel()
{
    QFETCH(int, slider);
    QFETCH(QString, label);
    QSlider* power = m_localEditor->ui->powerModeSlider;
    // QSlider signals only a real change, and the label follows that signal. A new slider may
    // already stand at 0, so the row for 0 goes to 1 first and the other rows go to 0.
    power->setValue(slider == 0 ? 1 : 0);
    power->setValue(slider);
    QCOMPARE(m_localEditor->ui->powerLabel->text(), label);
    // Sent directly to the editor, so it is handled before the next line. It retranslates the
    // form: the power label is expected to be empty afterwards, while the items of the hand list
    // keep their text and order.
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(m_localEditor.get(), &change);
    QCOMPARE(m_localEditor->ui->powerLabel->text(), QString());
    QCOMPARE(m_localEditor->ui->handPrefComboBox->itemText(0), QStringLiteral("Right Handed"));
}

// --- Defaults of new tools

void tst_UserProfilesDetail::newToolsStartWithWhatTheFormsShow()
{
    // Checks that the two models handed to new tools agree with what the widgets show, one table
    // row per widget. It guards against a getter wired to the wrong control, which would otherwise
    // show up only in the tools made later.
    const int id = localProfile(QStringLiteral("Defaults"));
    m_localEditor->setViewData(id, QStringLiteral("Defaults"));
    ColorSettingsModel color;
    FunctionSettingsModel function;
    // Both models are filled once from the forms. The lambdas in the table refer to these two
    // variables, so they have to be filled before the loop runs.
    m_localEditor->GetColorSettingsModel(color);
    m_localEditor->GetFunctionSettingsModel(function);
    // The forms show the profile's stored defaults.
    QCOMPARE(color.getDe2000L(), SettingsFixtures::colorSettings().getDe2000L());
    // Comparing with the fixtures shows that the forms took over the profile. Without this and the
    // check above, forms and models could agree on start values that have nothing to do with it.
    QCOMPARE(function.getToneValueSpot(), SettingsFixtures::functionSettings().getToneValueSpot());

    // Widget -> the value a new tool takes from it.
    const QList<QPair<QString, std::function<QVariant()>>> table = {
        {"passFailCheckBox", [&] { return QVariant(color.getPassFail()); }},
        {"autoStandardCheckBox", [&] { return QVariant(color.getAutoStandard()); }},
        {"sampleAvgCheckBox", [&] { return QVariant(color.getSampleAvg()); }},
        {"sampleAvgSpinBox", [&] { return QVariant(color.getSampleAvgTot()); }},
        {"sampleStgCheckBox", [&] { return QVariant(color.getSampleStg()); }},
        {"substrateCompensationCheckBox", [&] { return QVariant(color.getSubstrateCompensation()); }},
        {"whiteBaseComboBox", [&] { return QVariant(color.getWhiteBase()); }},
        {"densityPrecisionNormalRadio", [&] { return QVariant(color.getDensityPrecisionNormal()); }},
        {"densityPrecisionHighRadio", [&] { return QVariant(color.getDensityPrecisionHigh()); }},
        {"de2000LEdit", [&] { return QVariant(color.getDe2000L()); }},
        {"de2000CEdit", [&] { return QVariant(color.getDe2000C()); }},
        {"de2000HEdit", [&] { return QVariant(color.getDe2000H()); }},
        {"de94LEdit", [&] { return QVariant(color.getDe94L()); }},
        {"de94CEdit", [&] { return QVariant(color.getDe94C()); }},
        {"de94HEdit", [&] { return QVariant(color.getDe94H()); }},
        {"decmcLEdit", [&] { return QVariant(color.getDecmcL()); }},
        {"decmcCEdit", [&] { return QVariant(color.getDecmcC()); }},
        {"colorIllumFilterComboBox", [&] { return QVariant(color.getCifValue()); }},
        {"deMethodComboBox", [&] { return QVariant(color.getDeMethodValue()); }},
        {"densityIllumFilterComboBox", [&] { return QVariant(color.getDifValue()); }},
        {"densityStatusComboBox", [&] { return QVariant(color.getDsValue()); }},
        {"illumObsComboBox", [&] { return QVariant(color.getIllumObsValue()); }},
        {"InkOrder1ComboBox", [&] { return QVariant(color.getInkOrder1stInk()); }},
        {"InkOrder4ComboBox", [&] { return QVariant(color.getInkOrder4thInk()); }},
        {"DensityWhiteBaseComboBox", [&] { return QVariant(color.getDensityWhiteBase()); }},
        {"AllDensityWhiteBaseComboBox", [&] { return QVariant(color.getAllDensitiesWhiteBase()); }},
        {"DensityLchWhiteBaseComboBox", [&] { return QVariant(color.getDensityLchWhiteBase()); }},
        {"BestMatchWhiteBaseComboBox", [&] { return QVariant(color.getBestMatchWhiteBase()); }},
        {"defaultTolTypeComboBox", [&] { return QVariant(int(color.getDefaultTolerance())); }},
        {"dLABBdoubleSpinBox", [&] { return QVariant(color.getDefaultToleranceDLABBLimit()); }},
        {"dLCHHdoubleSpinBox", [&] { return QVariant(color.getDefaultToleranceDLCHHLimit()); }},
        {"currentdEdoubleSpinBox", [&] { return QVariant(color.getDefaultToleranceCURDELimit()); }},
        {"cProcessdoubleSpinBox", [&] { return QVariant(color.getDefaultToleranceDDENSITYCLimit()); }},
        {"tintPatch2CheckBox", [&] { return QVariant(function.getToneValueTintPatch2()); }},
        {"tintPatch3spinBox", [&] { return QVariant(function.getToneValueTintPatch3Percentage()); }},
        {"metamerismSettingsIllum2ComboBox", [&] { return QVariant(function.getIllum2Metamerism()); }},
        {"strengthCalculationMethodComboBox", [&] { return QVariant(int(function.getStrengthCalculationMethod())); }},
        {"strengthColorantComboBox", [&] { return QVariant(int(function.getStrengthColorant())); }},
        {"toneValueSettingsCyanComboBox", [&] { return QVariant(function.getToneValueCyan()); }},
        {"toneValueSettingsSpotComboBox", [&] { return QVariant(function.getToneValueSpot()); }},
        {"blackYNSpinBox", [&] { return QVariant(double(function.getBlackYN())); }},
        {"yellowYNSpinBox_3", [&] { return QVariant(double(function.getYellowYN())); }},
        {"spotYNSpinBox_2", [&] { return QVariant(double(function.getSpotYN())); }},
        {"trappingSettingsComboBox", [&] { return QVariant(function.getTrappingValue()); }},
        {"bestMatchComboBox", [&] { return QVariant(function.getBestMatchValue()); }},
        {"ReflectionGraphSettingsComboBox", [&] { return QVariant(function.getReflectionGraphScale100()); }},
        {"GrayBalPatch3SpinBox", [&] { return QVariant(function.getGrayBalancePercentage3()); }},
        {"GrayPatch2CheckBox", [&] { return QVariant(function.getGrayPatch2()); }},
        {"densityBalanceSpinBox", [&] { return QVariant(double(function.getDensityBalanceSetting())); }},
        {"printingPlateSpinBox", [&] { return QVariant(double(function.getPrintingPlateSettings())); }},
        {"paperIndex4ComboBox", [&] { return QVariant(int(function.getPaperIndex4())); }},
        {"colorSpaceComboBox", [&] { return QVariant(int(function.getColorSpace())); }},
        {"spreadComboBox", [&] { return QVariant(int(function.getSpread())); }},
        {"solidsDensityTvComboBox", [&] { return QVariant(int(function.getDensityTvSolids())); }},
        {"tintsDensityTvComboBox", [&] { return QVariant(int(function.getDensityTvTints())); }},
        {"printingPressComboBox", [&] { return QVariant(int(function.getPrintingPress())); }},
    };
    // Widgets are found by object name anywhere below the editor, so a renamed control fails here
    // with its name in the message.
    for (const auto& row : table) {
        QWidget* widget = m_localEditor->findChild<QWidget*>(row.first);
        QVERIFY2(widget, qPrintable(row.first));
        QVariant shown;
        // What counts as shown depends on the kind of widget: the item data of a combo box and not
        // its text, the checked state of a button, the number in a spin box. Any other kind would
        // leave the value invalid.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            shown = combo->currentData();
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            shown = button->isChecked();
        else if (auto* spin = qobject_cast<QSpinBox*>(widget))
            shown = spin->value();
        else if (auto* doubleSpin = qobject_cast<QDoubleSpinBox*>(widget))
            shown = doubleSpin->value();
        const QVariant taken = row.second();
        // Doubles get a tolerance of 1e-6, since a spin box rounds and a setting may have lower
        // precision. The rest is compared as text, so an enum cast to int matches item data of the
        // same number whatever its type.
        if (taken.userType() == QMetaType::Double)
            QVERIFY2(qAbs(taken.toDouble() - shown.toDouble()) < 1e-6, qPrintable(row.first));
        else
            QVERIFY2(taken.toString() == shown.toString(),
                     qPrintable(row.first + QStringLiteral(": ") + taken.toString() + QStringLiteral(" vs ")
                                + shown.toString()));
    }
    // Kept out of the table because this model value matches the text of the chosen item, whereas
    // the table compares the item data.
    const QString wedge = m_localEditor->ui->functionSettingsWidget->ui->prtContrastStepWedgeComboBox->currentText();
    QCOMPARE(function.getPcswiValue(), wedge);
}

// --- The menus

void tst_UserProfilesDetail::keysToGrid()
{
    // The key of a tool decides its place: 1 and 2 are the quick menu, keys from 6 on are screen 1
    // and keys from 12 on are screen 2, each screen counting from 0. Key 7 thus becomes position 1
    // of screen 1, and key 12 position 0 of screen 2. Key 3 belongs to no menu and must not
    // appear.
    QMap<int, Tool> tools;
    tools.insert(1, tool(Tool::E_QuickDensityTV, QStringLiteral("Q1")));
    tools.insert(2, tool(Tool::E_QuickCIELab, QStringLiteral("Q2")));
    tools.insert(3, tool(Tool::E_Basic, QStringLiteral("Nowhere")));
    tools.insert(6, tool(Tool::E_Basic, QStringLiteral("Six")));
    tools.insert(7, tool(Tool::E_Compare, QStringLiteral("Seven")));
    tools.insert(12, tool(Tool::E_Search, QStringLiteral("Twelve")));
    const int id = localProfile(QStringLiteral("Menus"), tools);
    QVERIFY(id > 0);
    UserProfilesDetail& editor = *m_localEditor;
    // The account page is in front when the profile is set, so the tools must not be read yet.
    editor.ui->tabWidget->setCurrentIndex(0);
    editor.setViewData(id, QStringLiteral("Menus"));
    QVERIFY(!editor.userToolsLoaded());
    // Opening the pages with the menus is what loads the tools that setViewData left out.
    editor.ui->tabWidget->setCurrentIndex(5);
    editor.ui->tabWidget->setCurrentIndex(6);

    // Reduces a container to position and label, so one comparison covers the number of tiles,
    // their places and their order.
    const auto labels = [](ToolContainerWidget* container) {
        QMap<int, QString> result;
        for (auto it = container->toolWidgets().cbegin(); it != container->toolWidgets().cend(); ++it)
            result.insert(it.key(), it.value()->tool.getLabel());
        return result;
    };
    QCOMPARE(labels(editor.ui->screen1), (QMap<int, QString>{{0, "Six"}, {1, "Seven"}}));
    QCOMPARE(labels(editor.ui->screen2), (QMap<int, QString>{{0, "Twelve"}}));
    // The quick screen keeps the keys 1 and 2 as positions; unlike on the two main screens,
    // nothing is subtracted.
    QCOMPARE(labels(editor.ui->quickToolsScreen), (QMap<int, QString>{{1, "Q1"}, {2, "Q2"}}));
    for (ToolWidget* tile : editor.ui->quickToolsScreen->toolWidgets()) {
        // Quick tools are fixed: their tiles can't be edited and have one set size.
        QVERIFY(tile->isReadOnly());
        QCOMPARE(tile->size(), QSize(132, 121));
    }
    for (ToolWidget* tile : editor.ui->screen1->toolWidgets())
        QCOMPARE(tile->dataSource(), ToolWidget::E_LocalDatabase);

    // A quick tool the instrument reports at 19 stands at 2.
    QMap<int, Tool> late;
    late.insert(1, tool(Tool::E_QuickDensityTV, QStringLiteral("Q1")));
    late.insert(19, tool(Tool::E_QuickCIELab, QStringLiteral("Q19")));
    const int lateId = localProfile(QStringLiteral("Late"), late);
    // The quick menu page is already in front, so setViewData has to load the tools itself. No
    // change of tab follows that could do it.
    editor.setViewData(lateId, QStringLiteral("Late"));
    QCOMPARE(labels(editor.ui->quickToolsScreen), (QMap<int, QString>{{1, "Q1"}, {2, "Q19"}}));
}

void tst_UserProfilesDetail::createOnScreen2AndInTheToolBox()
{
    // Keys 12 to 15 fill positions 0 to 3 of screen 2, so the first free position is 4 and the new
    // tool must be stored under 12 + 4 = 16.
    QMap<int, Tool> tools;
    for (int key = 12; key <= 15; ++key)
        tools.insert(key, tool(Tool::E_Basic, QStringLiteral("T%1").arg(key)));
    const int id = localProfile(QStringLiteral("Creator"), tools);
    UserProfilesDetail& editor = *m_localEditor;
    editor.ui->tabWidget->setCurrentIndex(5);
    editor.setViewData(id, QStringLiteral("Creator"));
    QCOMPARE(editor.ui->screen2->toolWidgets().size(), 4);

    PaletteClicker clicker(6);   // PSO
    // The palette asks through Prompt, so a clicker in place of the scripted answers picks the
    // tool type when the palette opens.
    Prompt::setAnswerer(&clicker);
    // Emitted in place of the user's action on the screen. The whole creation runs inside this
    // line: palette, store and tile.
    emit editor.ui->screen2->createNewToolSignal(QPoint(10, 10));
    QMap<int, Tool> stored;
    QString name = QStringLiteral("Creator");
    QVERIFY(m_local.DidGetToolsForUser(stored, &name));
    QVERIFY(stored.contains(16));
    QCOMPARE(stored.value(16).getToolType(), Tool::E_PSO);
    // The row gets its id from the database, and the tile must carry the same one. Later changes
    // to the tile, such as a deletion, name the tool by that id.
    QVERIFY(stored.value(16).getId() > 0);
    ToolWidget* made = editor.ui->screen2->toolWidgets().value(4);
    QVERIFY(made);
    QCOMPARE(made->tool.getId(), stored.value(16).getId());
    // A child widget created after its parent is shown stays hidden until it is shown itself, so
    // the tile's presence in the map doesn't prove that it can be seen.
    QVERIFY(made->isVisibleTo(editor.ui->screen2));

    // A tool created in one editor's tool box shows in the other's at once.
    const int before = m_deviceEditor->ui->toolBox->toolWidgets().size();
    PaletteClicker basic(0);
    Prompt::setAnswerer(&basic);
    emit editor.ui->toolBox->createNewToolSignal(QPoint(5, 5));
    // The scripted answers return before the local clickers go out of scope at the end of the
    // test.
    Prompt::setAnswerer(&m_answers);
    // No events are processed in between: the refresh signal connected in init() has to update the
    // other editor within the emit.
    QCOMPARE(m_deviceEditor->ui->toolBox->toolWidgets().size(), before + 1);
    QVERIFY(tileLabelled(m_deviceEditor->ui->toolBox, QStringLiteral("Basic")));
    // Tool-box tiles are the local database's on the instrument page too.
    for (ToolWidget* tile : m_deviceEditor->ui->toolBox->toolWidgets())
        QCOMPARE(tile->dataSource(), ToolWidget::E_LocalDatabase);
}

void tst_UserProfilesDetail::toolBoxReloadShowsTheSource()
{
    // Changes the table behind the editor's back in three ways, a new label and type, a deletion
    // and a new position, and expects one reload to bring the tiles in line.
    QMap<int, Tool> boxed;
    boxed.insert(0, tool(Tool::E_Basic, QStringLiteral("Kept")));
    boxed.insert(1, tool(Tool::E_Compare, QStringLiteral("Renamed")));
    boxed.insert(2, tool(Tool::E_Search, QStringLiteral("Gone")));
    QVERIFY(m_local.DidSetTools(boxed));
    ToolBoxWidget* box = m_localEditor->ui->toolBox;
    m_localEditor->LoadToolBoxTools();
    // The positions the tools were stored at are read back and not assumed, and the expected
    // result below is built from them.
    const QList<int> keys = toolBox().keys();
    QCOMPARE(keys.size(), 3);
    // Type 8 is Jobs, as the check near the end shows. Label and type change together, so the
    // reload has to renew the picture as well as the text.
    QVERIFY(exec(QStringLiteral("UPDATE user_profiles_tools SET label = 'New name', toolType = 8 WHERE label = 'Renamed'")));
    QVERIFY(exec(QStringLiteral("DELETE FROM user_profiles_tools WHERE label = 'Gone'")));
    QVERIFY(exec(QStringLiteral("UPDATE user_profiles_tools SET position = 9 WHERE label = 'Kept'")));

    m_localEditor->LoadToolBoxTools();
    // Tiles dropped by the reload may still wait for deletion, and they are cleared away before
    // the box is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QMap<int, QString> shown;
    for (auto it = box->toolWidgets().cbegin(); it != box->toolWidgets().cend(); ++it) {
        shown.insert(it.key(), it.value()->tool.getLabel());
        QCOMPARE(it.value()->toolTip(), it.value()->tool.getLabel());
        // The id must fit the position as well: a tile that kept its old id after a move would
        // make the next change hit another tool.
        QCOMPARE(it.value()->tool.getId(), toolBox().value(it.key()).getId());
    }
    // "Renamed" keeps its position under its new label, "Kept" appears at 9, and "Gone" has no
    // tile.
    QCOMPARE(shown, (QMap<int, QString>{{keys.at(1), "New name"}, {9, "Kept"}}));
    ToolWidget* renamed = box->toolWidgets().value(keys.at(1));
    QCOMPARE(renamed->tool.getToolType(), Tool::E_Jobs);
    // QPixmap keeps pictures loaded from a path in a shared cache, so two loads of one file have
    // the same cache key. That identifies the picture without comparing pixels.
    QCOMPARE(renamed->image().cacheKey(), QPixmap(ToolWidget::imagePathOfType(Tool::E_Jobs)).cacheKey());
}

// Every button of the editor without text (the tiles' delete crosses among
// them) has a tool tip.
void tst_UserProfilesDetail::iconOnlyButtonsSayWhatTheyDo()
{
    // One tile is enough to bring a delete cross into the editor. The check that the box isn't
    // empty keeps the search from passing without having seen any.
    QMap<int, Tool> boxed;
    boxed.insert(0, tool(Tool::E_Basic, QStringLiteral("Proof")));
    QVERIFY(m_local.DidSetTools(boxed));
    m_localEditor->LoadToolBoxTools();
    QVERIFY(!m_localEditor->ui->toolBox->toolWidgets().isEmpty());
    const QStringList silent = SilentButtons::in(*m_localEditor);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
}

void tst_UserProfilesDetail::instrumentToolRoad()
{
    // Takes one tool through its whole life on the instrument: created, configured, renamed, moved
    // and deleted. After each step the tools are read from the instrument again, and at the end no
    // prompt may have been shown.
    QStringList names;
    m_instrument->GetUserProfileNames(names);
    QVERIFY(!names.isEmpty());
    QString name = names.first();
    UserProfilesDetail& editor = *m_deviceEditor;
    editor.show();
    editor.ui->tabWidget->setCurrentIndex(5);
    editor.setViewData(m_instrument->UserProfileMap()->value(name), name);
    // Asks the source anew at each call. Comparing with an earlier result or with the tiles would
    // miss a change that never reached the instrument.
    const auto onInstrument = [&]() {
        QMap<int, Tool> tools;
        m_instrument->DidGetToolsForUser(tools, &name);
        return tools;
    };
    // The key under which a label stands, or -1 when it is absent. Keys are not negative, so -1
    // can't be mistaken for a place.
    const auto keyOf = [](const QMap<int, Tool>& tools, const QString& label) {
        for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
            if (it.value().getLabel() == label)
                return it.key();
        }
        return -1;
    };
    DeviceScreenWidget* screen1 = editor.ui->screen1;
    DeviceScreenWidget* screen2 = editor.ui->screen2;
    int free2 = 0;
    // The place is asked for, not assumed, as the simulator's profile brings tools of its own.
    // With position 3 free, the new tool must appear under 12 + 3 = 15.
    QVERIFY(screen2->DidGetFirstFreePosition(free2));

    // Created through the palette on screen 2.
    PaletteClicker clicker(0);
    Prompt::setAnswerer(&clicker);
    emit screen2->createNewToolSignal(QPoint(5, 5));
    Prompt::setAnswerer(&m_answers);
    QCOMPARE(onInstrument().value(12 + free2).getToolType(), Tool::E_Basic);
    ToolWidget* tile = screen2->toolWidgets().value(free2);
    QVERIFY(tile);
    QCOMPARE(tile->dataSource(), ToolWidget::E_Instrument);

    // Configured: a changed colour setting reaches the instrument.
    Tool configured = tile->tool;
    // The settings are copied, changed and set back, so that the tile still holds the old tool.
    // The signal needs both, the tool before and the tool after.
    ColorSettingsModel colors = configured.getColorSettings();
    colors.setDe2000L(2.25);
    configured.setColorSettings(colors);
    emit screen2->updateToolSignal(screen2, tile->tool, configured);
    // The tile is brought up to date by hand, because the test emits the signal itself. Otherwise
    // the rename and the move below would start from the old settings.
    tile->tool = configured;
    // 2.25 has an exact binary form, so it comes back unchanged even through single precision.
    QCOMPARE(onInstrument().value(12 + free2).getColorSettings().getDe2000L(), 2.25);

    // Renamed in place.
    tile->labelEdit()->setPlainText(QStringLiteral("Road tool"));
    // Setting the text doesn't commit it. This slot is called directly in place of the user's
    // leaving the label.
    tile->updateLabelSlot();
    QCOMPARE(onInstrument().value(12 + free2).getLabel(), QStringLiteral("Road tool"));

    // Moved to screen 1.
    int free1 = 0;
    QVERIFY(screen1->DidGetFirstFreePosition(free1));
    // The tool is copied out of the tile, and the tile pointer isn't used after the move, since
    // the screens may replace their tiles.
    Tool moved = tile->tool;
    emit screen1->UpdatePositionSignal(moved, screen1, free1);
    // Read once more after the move, and the deletion below takes the tool's id from this result,
    // so it names the tool as the instrument now knows it.
    QMap<int, Tool> after = onInstrument();
    QCOMPARE(keyOf(after, QStringLiteral("Road tool")), 6 + free1);
    // The old place must no longer hold the tool. It may be empty or hold another one, and both
    // are accepted.
    QVERIFY(!after.contains(12 + free2) || after.value(12 + free2).getLabel() != QLatin1String("Road tool"));

    // Deleted.
    emit screen1->deleteToolSignal(screen1, after.value(6 + free1).getId());
    QCOMPARE(keyOf(onInstrument(), QStringLiteral("Road tool")), -1);
    // Creation went through the clicker, so a prompt recorded here could only be an unexpected
    // message, and its text is shown when the check fails.
    QVERIFY2(m_answers.prompts().isEmpty(), qPrintable(m_answers.prompts().join(QLatin1Char('\n'))));
}

void tst_UserProfilesDetail::refusedColorSettingOnTheInstrument()
{
    // The instrument refuses a changed setting. On a main screen the user gets the error and then
    // the configuration dialog again with the field marked; on the quick menu the error alone.
    QStringList names;
    m_instrument->GetUserProfileNames(names);
    QVERIFY(!names.isEmpty());
    const QString name = names.first();
    UserProfilesDetail& editor = *m_deviceEditor;
    editor.show();
    editor.ui->tabWidget->setCurrentIndex(5);
    editor.setViewData(m_instrument->UserProfileMap()->value(name), name);
    // Either main screen will do, as long as it has a tile. Screen 1 is preferred.
    ToolContainerWidget* screen = editor.ui->screen1->toolWidgets().isEmpty() ? editor.ui->screen2 : editor.ui->screen1;
    QVERIFY2(!screen->toolWidgets().isEmpty(), "the simulator's profile has tools on its main screen");
    ToolWidget* tile = screen->toolWidgets().first();
    QCOMPARE(tile->dataSource(), ToolWidget::E_Instrument);
    Tool after = tile->tool;
    ColorSettingsModel colors = after.getColorSettings();
    // The value has to differ from the present one, or there would be nothing to send and nothing
    // to refuse: M1 becomes M2, anything else becomes M1.
    colors.setCifValue(colors.getCifValue() == QLatin1String("M1") ? QStringLiteral("M2") : QStringLiteral("M1"));
    after.setColorSettings(colors);

    // The instrument refuses the tool's colour settings; the dialog that
    // opens again is cancelled.
    m_sim.FailCommands("^TOOL SET PARAM ColorIllumFilter", 0);
    // Queued in the order of the prompts: Ok closes the error message, Cancel closes the dialog
    // that follows. Without the cancel, the dialog could go round again with the same refusal.
    m_answers.append(QStringLiteral("Ok"));
    m_answers.append(QStringLiteral("Cancel"));
    emit screen->updateToolSignal(screen, tile->tool, after);
    // The refusal ends as soon as the signal has been handled, so that loading the quick menu
    // below works normally.
    m_sim.FailCommands(nullptr, 0);
    const QStringList prompts = m_answers.prompts();
    QVERIFY2(prompts.size() >= 2, qPrintable(prompts.join(QLatin1Char('\n'))));
    // A recorded prompt has the form "title | text". The dialog has no text of its own, which is
    // why the next check looks for a title ending in "Configuration" with nothing after the bar.
    QCOMPARE(prompts.at(0), QStringLiteral("Error | Incorrect tool setting. Please make another selection."));
    QVERIFY2(prompts.at(1).endsWith(QStringLiteral("Configuration | ")), qPrintable(prompts.at(1)));
    // The reopened form says that there is an error and shows the refused filter in red, so the
    // user can tell which setting to change.
    QVERIFY(editor.ui->colorSettingsWidget->ui->errorLabel->isVisibleTo(editor.ui->colorSettingsWidget));
    QCOMPARE(editor.ui->colorSettingsWidget->ui->colorIllumFilterComboBox->palette().color(QPalette::Text),
             QColor(Qt::red));

    // On the quick menu only the message.
    editor.ui->tabWidget->setCurrentIndex(6);
    ToolContainerWidget* quick = editor.ui->quickToolsScreen;
    QVERIFY(!quick->toolWidgets().isEmpty());
    ToolWidget* quickTile = quick->toolWidgets().first();
    Tool quickAfter = quickTile->tool;
    quickAfter.setColorSettings(colors);
    // One answer only, with a fresh record: the comparison below wants exactly one prompt, so a
    // dialog opening here as well would fail the test.
    m_answers = ScriptedPromptAnswerer({QStringLiteral("Ok")});
    m_sim.FailCommands("^TOOL SET PARAM ColorIllumFilter", 0);
    emit quick->updateToolSignal(quick, quickTile->tool, quickAfter);
    m_sim.FailCommands(nullptr, 0);
    QCOMPARE(m_answers.prompts(),
             QStringList{QStringLiteral("Error | Incorrect tool setting. Please make another selection.")});
}

void tst_UserProfilesDetail::failedChangesWarnAndReload_data()
{
    // Each row makes SQLite refuse one kind of statement: RAISE(ABORT) undoes the statement and
    // reports an error. A TEMP trigger belongs to the connection and doesn't get into the database
    // file. The trigger names have to be in the list that cleanup() drops.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("warning");
    QTest::newRow("delete") << "delete"
                            << "CREATE TEMP TRIGGER refuse_tool_delete BEFORE DELETE ON user_profiles_tools "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                            << "The tool \"Boxed\" could not be deleted.";
    QTest::newRow("copy") << "copy"
                          << "CREATE TEMP TRIGGER refuse_tool_insert BEFORE INSERT ON user_profiles_tools "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                          << "The tool \"Boxed\" could not be copied.";
    QTest::newRow("move") << "move"
                          << "CREATE TEMP TRIGGER refuse_tool_update BEFORE UPDATE ON user_profiles_tools "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"
                          << "The tool \"Boxed\" could not be moved.";
}

void tst_UserProfilesDetail::failedChangesWarnAndReload()
{
    QFETCH(QString, operation);
    QFETCH(QString, trigger);
    QFETCH(QString, warning);
    QMap<int, Tool> boxed;
    boxed.insert(0, tool(Tool::E_Basic, QStringLiteral("Boxed")));
    QVERIFY(m_local.DidSetTools(boxed));
    m_localEditor->LoadToolBoxTools();
    ToolBoxWidget* box = m_localEditor->ui->toolBox;
    // Taken from the database before the refusal starts. The box must show just this again at the
    // end.
    const QMap<int, Tool> before = toolBox();
    QCOMPARE(before.size(), 1);
    ToolWidget* tile = box->toolWidgets().value(before.firstKey());
    QVERIFY(tile);

    // Has to come after the tool is stored, as the trigger against inserts would otherwise refuse
    // the preparation itself.
    QVERIFY(exec(trigger));
    if (operation == QLatin1String("delete")) {
        box->DeleteWidget(tile);
    } else if (operation == QLatin1String("copy")) {
        // Follows the steps of a drop: the tile is placed first and then the store is asked for.
        // When the store fails, a tile without a row is left on the box, and the reload has to
        // take it away.
        Tool copy = tile->tool;
        auto* made = new ToolWidget(copy);
        box->AddToolWidget(made, 3);
        emit box->StoreToolSignal(copy, box, 3);
    } else {
        emit box->UpdatePositionSignal(tile->tool, box, 5);
    }
    // Lets queued work run, then the deferred deletions, so the box is judged in its final state.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Exactly one warning that names the tool: neither silence nor a second message from a deeper
    // layer is accepted.
    QCOMPARE(m_answers.prompts(), QStringList{QStringLiteral("Tools | ") + warning});
    // The box shows what the database holds.
    QCOMPARE(toolBox().keys(), before.keys());
    QCOMPARE(box->toolWidgets().keys(), before.keys());
    // The keys could match while a wrong tile stands there, so the label is compared too.
    QCOMPARE(box->toolWidgets().first()->tool.getLabel(), QStringLiteral("Boxed"));
}

void tst_UserProfilesDetail::badStoredLabelIsNotCopiedToTheInstrument_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tab") << "Tab\there" << "Tab\\u0009here";
    QTest::newRow("escape") << "Esc\x1b" << "Esc\\u001B";
    QTest::newRow("300 characters") << QString(300, QLatin1Char('L')) << QString(300, QLatin1Char('L'));
}

// A tile dragged from the tool box onto an instrument menu whose label an older
// database or another writer left there: named in one box, nothing written.
void tst_UserProfilesDetail::badStoredLabelIsNotCopiedToTheInstrument()
{
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QStringList names;
    m_instrument->GetUserProfileNames(names);
    QVERIFY(!names.isEmpty());
    QString name = names.first();
    UserProfilesDetail& editor = *m_deviceEditor;
    editor.show();
    // The profile has to be set before the log is cleared, since loading it sends commands of its
    // own.
    editor.setViewData(m_instrument->UserProfileMap()->value(name), name);
    const auto onInstrument = [&]() {
        QMap<int, Tool> tools;
        m_instrument->DidGetToolsForUser(tools, &name);
        QStringList labels;
        for (const Tool& tool : qAsConst(tools))
            labels << tool.getLabel();
        return labels;
    };
    const QStringList before = onInstrument();
    DeviceScreenWidget* screen = editor.ui->screen1;
    int free = 0;
    QVERIFY(screen->DidGetFirstFreePosition(free));
    // From here on the log holds the commands of the refused copy alone.
    m_sim.ClearCommandLog();

    Tool copy = tool(Tool::E_Basic, label);
    // As in a drop, the tile is on the screen before the store is asked for, so a refusal must
    // also remove it.
    screen->AddToolWidget(new ToolWidget(copy), free);
    emit screen->StoreToolSignal(copy, screen, free);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(m_answers.prompts(),
             QStringList{QStringLiteral("Error | The tool labelled \"%1\" was not copied to the instrument: its label "
                                        "is longer than 20 characters or holds a control character.")
                             .arg(shown)});
    // Matches the writing verbs as whole words in either case, so a command that merely contains
    // such letters within a longer word doesn't count.
    const QRegularExpression write(QStringLiteral("\\b(SET|STORE|CLEAR|NEW|DELETE|ADD)\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    for (const QString& command : SimulatedInstrument::commands(m_sim))
        QVERIFY2(!command.contains(write), qPrintable(command));
    // Read only after the log has been examined, because this itself sends commands to the
    // instrument.
    QCOMPARE(onInstrument(), before);
    // The menu shows what the instrument holds, without the refused tile.
    const auto shownLabels = [screen]() {
        QStringList labels;
        for (const ToolWidget* tile : screen->toolWidgets())
            labels << tile->tool.getLabel();
        return labels;
    };
    // The refused tile stood on the screen since AddToolWidget, so its absence shows that the
    // screen was reloaded.
    QVERIFY(!shownLabels().contains(label));
}

void tst_UserProfilesDetail::exportAndImportTools()
{
    QMap<int, Tool> boxed;
    for (const QString& label : {QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")})
        boxed.insert(boxed.size(), tool(Tool::E_Compare, label));
    QVERIFY(m_local.DidSetTools(boxed));
    // Read back from the database so that the exported tools are the stored ones, in order of
    // position.
    const QList<Tool> tools = toolBox().values();
    QCOMPARE(tools.size(), 3);

    const QString path = m_dir.filePath(QStringLiteral("three.qjbt"));
    emit m_localEditor->ui->toolBox->exportToolSignal(m_localEditor->ui->toolBox, tools, path);
    QString expected;
    {
        // The expected text comes from the program's own _writeTool. What is checked is the frame
        // around it: the two headings, the order, and sections numbered from 1, as in Tool1, Tool2
        // and Tool3.
        QTextStream out(&expected);
        out << "[FileSettings]\n[ToolSettings]\n";
        for (int i = 0; i < tools.size(); ++i)
            UserProfileFile::_writeTool(QStringLiteral("Tool%1").arg(i + 1), tools.at(i), out);
    }
    QFile file(path);
    // Opened without the Text flag, so the line endings are compared as they are on disk.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), expected);
    file.close();

    // Imported on either page: into the local tool box.
    for (UserProfilesDetail* editor : {m_localEditor.get(), m_deviceEditor.get()}) {
        // Counted anew for each editor: the box grows from 3 to 6 with the first import and from 6
        // to 9 with the second, as imported tools are added and replace none.
        const int before = toolBox().size();
        UserProfileFile reader(path);
        QMap<int, Tool> read;
        QMap<QString, QVariant> settings;
        // DidGetTools takes a path it may change, so it gets a copy and the original stays good
        // for the second round.
        QString readPath = path;
        QVERIFY(reader.DidGetTools(readPath, read, settings));
        editor->storeToolsSlot(read);
        QCOMPARE(toolBox().size(), before + 3);
        // Both boxes are checked whichever editor imported, so this also covers the refresh signal
        // in both directions. The first three tools were stored past the editors and must be shown
        // now too.
        QCOMPARE(m_localEditor->ui->toolBox->toolWidgets().size(), before + 3);
        QCOMPARE(m_deviceEditor->ui->toolBox->toolWidgets().size(), before + 3);
    }
    QVERIFY(m_answers.prompts().isEmpty());

    // A file that cannot be written says so.
    emit m_localEditor->ui->toolBox->exportToolSignal(m_localEditor->ui->toolBox, tools,
                                                      m_dir.filePath(QStringLiteral("missing/x.qjbt")));
    // The folder "missing" doesn't exist, so the file can't be opened. One message must say so,
    // and the record was empty up to here.
    QCOMPARE(m_answers.prompts().size(), 1);
    QVERIFY(m_answers.prompts().first().startsWith(QStringLiteral("Export Tools | The tools could not be exported.")));
}

void tst_UserProfilesDetail::quickToolsAreBothStored()
{
    const int id = localProfile(QStringLiteral("Quick"));
    QVERIFY(id > 0);
    // Creates the two quick tools of a profile and reports success only when both are stored. They
    // belong at positions 1 and 2 under fixed labels.
    QVERIFY(m_localEditor->_createNewQuickTools(m_localEditor->ui->quickToolsScreen, QStringLiteral("Quick")));
    QMap<int, Tool> stored;
    QString name = QStringLiteral("Quick");
    QVERIFY(m_local.DidGetToolsForUser(stored, &name));
    QCOMPARE(stored.value(1).getToolType(), Tool::E_QuickDensityTV);
    QCOMPARE(stored.value(1).getLabel(), QStringLiteral("Density/TV"));
    QCOMPARE(stored.value(2).getToolType(), Tool::E_QuickCIELab);
    QCOMPARE(stored.value(2).getLabel(), QStringLiteral("CIEL*a*b*"));

    // The second store refused: not a success.
    QVERIFY(exec(QStringLiteral("CREATE TEMP TRIGGER refuse_tool_insert BEFORE INSERT ON user_profiles_tools "
                                "WHEN NEW.toolType = 512 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // Created after the trigger, which doesn't get in the way: the profile has no tools, so
    // nothing is inserted into the tools table yet.
    const int other = localProfile(QStringLiteral("Half"));
    QVERIFY(other > 0);
    // The trigger lets the first tool through and refuses the second, of type 512, so the function
    // has to report failure although one store succeeded. No screen is passed, as only the stores
    // matter here.
    QVERIFY(!m_localEditor->_createNewQuickTools(nullptr, QStringLiteral("Half")));
}

void tst_UserProfilesDetail::profileExport()
{
    const int id = localProfile(QStringLiteral("Exported"));
    QVERIFY(id > 0);
    const QString path = m_dir.filePath(QStringLiteral("Exported.qjb"));
    QString reason;
    // Exports by profile name, and on failure the reason is left in the last argument.
    QVERIFY2(m_localEditor->setExport(QStringLiteral("Exported"), path, &reason), qPrintable(reason));
    UserProfile read;
    UserProfileFile file(path);
    // Read under another name than the one exported, so reading must not depend on the name
    // matching.
    QVERIFY2(file.DidGetUserProfile(read, QStringLiteral("Back")), qPrintable(file.errorString()));
    QVERIFY(read.colorSettings == SettingsFixtures::colorSettings());

    const QString unknown = m_dir.filePath(QStringLiteral("Nobody.qjb"));
    // An unknown profile must fail with a reason that names it and must not leave an empty file
    // behind.
    QVERIFY(!m_localEditor->setExport(QStringLiteral("Nobody"), unknown, &reason));
    QVERIFY(reason.contains(QStringLiteral("Nobody")));
    QVERIFY(!QFile::exists(unknown));
}

void tst_UserProfilesDetail::pagesHoldEveryControlWhole_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSize>("size");
    // The editor alone in the window, and beside the other side's page.
    for (const QSize& size : {QSize(1014, 670), QSize(640, 480)}) {
        // The size becomes part of the row name, as in "account, 640 x 480". Row names have to
        // differ because each page is tested at both sizes.
        const QString where = QStringLiteral(", %1 x %2").arg(size.width()).arg(size.height());
        QTest::newRow(qPrintable("account" + where)) << 0 << "userWidget" << size;
        QTest::newRow(qPrintable("language" + where)) << 1 << "languageWidget" << size;
        QTest::newRow(qPrintable("colour settings" + where)) << 2 << "colorSettingsWidget" << size;
        QTest::newRow(qPrintable("function settings" + where)) << 3 << "functionSettingsWidget" << size;
        QTest::newRow(qPrintable("instrument" + where)) << 4 << "instrumentWidget" << size;
    }
}

// Each settings page holds all its controls, so that its scroll area reaches
// every one, and a control in a group stays inside the group's frame.
void tst_UserProfilesDetail::pagesHoldEveryControlWhole()
{
    QFETCH(int, tab);
    QFETCH(QString, page);
    QFETCH(QSize, size);
    UserProfilesDetail& editor = *m_localEditor;
    editor.resize(size);
    editor.ui->tabWidget->setCurrentIndex(tab);
    // The layout follows the new size and page only when events are processed. The positions would
    // be stale without this.
    QCoreApplication::processEvents();
    auto* content = editor.findChild<QWidget*>(page);
    QVERIFY(content);
    // QScrollArea puts its content into a viewport, so the scroll area is the parent of the page's
    // parent.
    QVERIFY(qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget()));
    int controls = 0;
    for (QWidget* control : content->findChildren<QWidget*>()) {
        // Only controls a user can operate count. Labels and frames are left out, and so are
        // hidden controls and the inner parts of combo and spin boxes, whose own line edits and
        // buttons belong to a control already checked.
        const bool isControl = qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractButton*>(control)
                               || qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QLineEdit*>(control)
                               || qobject_cast<QSlider*>(control);
        if (!isControl || !control->isVisibleTo(content) || qobject_cast<QComboBox*>(control->parentWidget())
            || qobject_cast<QAbstractSpinBox*>(control->parentWidget()))
            continue;
        ++controls;
        // Positions are relative to the direct parent, so they are mapped to the page before being
        // compared with its area.
        const QRect onPage(control->mapTo(content, QPoint(0, 0)), control->size());
        QVERIFY2(content->rect().contains(onPage),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the page's %6x%7")
                                .arg(control->objectName())
                                .arg(onPage.x()).arg(onPage.y()).arg(onPage.width()).arg(onPage.height())
                                .arg(content->width()).arg(content->height())));
        // Here both rectangles are in the group's own coordinates and need no mapping.
        // contentsRect() leaves out the frame and, unlike the check above, catches a control that
        // is on the page but over the group's border or title.
        if (auto* group = qobject_cast<QGroupBox*>(control->parentWidget()))
            QVERIFY2(group->contentsRect().contains(control->geometry()),
                     qPrintable(control->objectName() + QStringLiteral(" overlaps the frame of ")
                                + group->title()));
    }
    // Guards against a filter that matches nothing, in which case the loop would pass without a
    // check.
    QVERIFY(controls > 0);
}

// The quick menu's round light spot on black stays under the program's own
// style sheet, so that its white labels read.
void tst_UserProfilesDetail::quickMenuIsDarkUnderTheProgramStyle()
{
    QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
    QVERIFY(style.open(QIODevice::ReadOnly));
    // Set on the whole application, as the program does, because the rules that could override the
    // menu's background come from there.
    qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    // A guard whose deleter clears the style sheet and deletes nothing. It also runs when a check
    // below fails and returns early, so later tests measure without the style.
    const std::unique_ptr<QObject, std::function<void(QObject*)>> restore(
        qApp, [](QObject*) { qApp->setStyleSheet(QString()); });
    UserProfilesDetail& editor = *m_localEditor;
    editor.ui->tabWidget->setCurrentIndex(6);
    QCoreApplication::processEvents();
    const QImage image = editor.ui->quickToolsScreen->grab().toImage();
    // The sample points lie 2 pixels inside the edges, so a picture this small would not tell the
    // corners from the spot.
    QVERIFY(image.width() > 20 && image.height() > 20);
    // Width minus 3 mirrors column 2: in a picture 100 wide, whose last column is 99, it is 97,
    // again two from the edge. The corners must be nearly black, with a grey value below 40 out of
    // 255.
    for (const QPoint& corner : {QPoint(2, 2), QPoint(image.width() - 3, 2), QPoint(2, image.height() - 3),
                                 QPoint(image.width() - 3, image.height() - 3)})
        QVERIFY2(qGray(image.pixel(corner)) < 40, qPrintable(QStringLiteral("grey %1 at %2,%3")
                                                                  .arg(qGray(image.pixel(corner)))
                                                                  .arg(corner.x()).arg(corner.y())));
    // The middle must be clearly lighter than the corners but not so light that white labels
    // vanish: a grey value between 100 and 190, both excluded.
    const int centre = qGray(image.pixel(image.width() / 2, image.height() / 2));
    QVERIFY2(centre > 100 && centre < 190, qPrintable(QString::number(centre)));
}

// The editor as narrow as a 1280 x 720 screen leaves it beside the list
// ("Quick Main Menu" was cut to "Quick M" there): the tabs stay within the
// editor, each reads whole, and the bar's arrows reach those beyond its end.
void tst_UserProfilesDetail::narrowEditorReachesEveryTab()
{
    UserProfilesDetail& editor = *m_localEditor;
    constexpr int Narrow = 640;
    editor.resize(Narrow, 480);
    editor.ui->tabWidget->setCurrentIndex(0);
    QCoreApplication::processEvents();
    // A widget can't be resized below its minimum, so the width is checked first. A page that
    // needs more room would keep the editor wider and make the checks below pointless.
    QCOMPARE(editor.width(), Narrow);
    const QTabWidget* tabs = editor.ui->tabWidget;
    // The tab widget's area in the editor's coordinates. It has to lie inside the editor, or its
    // right end and the arrows there would be cut off.
    const QRect placed(tabs->mapTo(&editor, QPoint(0, 0)), tabs->size());
    QVERIFY2(editor.rect().contains(placed), qPrintable(QStringLiteral("tabs %1 px wide at %2 in %3 px")
                                                            .arg(placed.width()).arg(placed.x()).arg(Narrow)));
    const QTabBar* bar = tabs->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab) {
        // The tab must be wider than its text measured in the bar's font, which leaves out a
        // shortened or cut label.
        const int text = bar->fontMetrics().horizontalAdvance(bar->tabText(tab));
        QVERIFY2(bar->tabRect(tab).width() > text, qPrintable(QStringLiteral("\"%1\" %2 px for %3 px of text")
                                                                  .arg(bar->tabText(tab))
                                                                  .arg(bar->tabRect(tab).width()).arg(text)));
    }
    // The last tab must reach past the bar's last visible column, which is width minus 1. That
    // proves the bar really overflows at this width and the arrows are needed.
    QVERIFY(bar->tabRect(bar->count() - 1).right() >= bar->width());
    int arrows = 0;
    // The bar's scroll arrows are tool buttons among its children. They exist even while unused,
    // so only visible ones are counted, which works because init() has shown this editor.
    for (const QToolButton* arrow : bar->findChildren<const QToolButton*>())
        arrows += arrow->isVisible() ? 1 : 0;
    QCOMPARE(arrows, 2);
}

// Provides main() with a QApplication and runs the private slots. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(tst_UserProfilesDetail)
#include "tst_UserProfilesDetail.moc"

