/*
 * Drives the device settings page against a simulated instrument, working its widgets as an
 * operator would. A test usually calls f.start() first, then changes the page or the simulator's
 * state, and finally compares the widgets, the logged commands, the access level and the prompts
 * shown. One fixture and one instrument connection serve the whole run, so a test that disconnects
 * also connects again. Prompts are caught by an answerer living on the test's stack, which
 * cleanup() detaches after each run.
 */
#include "AccessLevelGuard.h"
#include "CommandChannel.h"
#include "DevicePageFixture.h"
#include "ScriptedPromptAnswerer.h"
#include "SilentButtons.h"
#include "SpectroTestAccess.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

// The device settings page itself: its form after Initialize, the password
// field, the tabs, the language change and the scan-compliance check.
class tst_DeviceProfileDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    void initializeSendsNothing();
    void passwordFieldTakesTenDigits();
    void onlyTheMaintenanceTabAsksTheInstrument();
    void pictureButtonsSayWhatTheyDo();
    // Qt Test pairs the slots by name: the one ending in _data fills the table, and the other then
    // runs once per row, with cleanup() after each row.
    void languageChange_data();
    void languageChange();
    void scanCompliance_data();
    void scanCompliance();
    void scanFeatureUnreadToldOncePerConnection();

private:
    // Qt Test runs all the slots on one object, so whatever a test leaves in the fixture is still
    // there for the next.
    DevicePageFixture f;
};

void tst_DeviceProfileDetail::initTestCase()
{
    // QSettings() takes its storage place from these two names, so they must be set before
    // scanCompliance() writes a setting through it.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
}

void tst_DeviceProfileDetail::cleanup()
{
    // Done here and not at the end of the tests because a failed check returns from the test
    // early. Otherwise the pointer to a destroyed local answerer would stay set for the next test.
    Prompt::setAnswerer(nullptr);
}

void tst_DeviceProfileDetail::cleanupTestCase()
{
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_DeviceProfileDetail::initializeSendsNothing()
{
    // The page is built a second time on purpose: with the log cleared after the first one is
    // gone, it holds only what construction and Initialize send.
    f.start();
    f.page.reset();
    f.sim.ClearCommandLog();
    f.page = std::make_unique<DeviceProfileDetail>();
    f.page->Initialize(f.source.get());
    QCOMPARE(f.commands(), QStringList());

    QCOMPARE(f.child<QComboBox>("dateFormatComboBox")->currentText(), QStringLiteral("MM/DD/YYYY"));
    QCOMPARE(f.child<QComboBox>("dateFormatComboBox")->itemData(4).toString(), QStringLiteral("YMD_DASHES"));
    QCOMPARE(f.child<QComboBox>("timeFormatComboBox")->currentText(), QStringLiteral("24 Hour Format"));
    QCOMPARE(f.child<QComboBox>("timeFormatComboBox")->itemData(1).toString(), QStringLiteral("12_HOURS"));
    QCOMPARE(f.child<QComboBox>("decPlaceSepComboBox")->currentText(), QStringLiteral("#.#"));
    QCOMPARE(f.child<QComboBox>("decPlaceSepComboBox")->itemData(1).toString(), QStringLiteral("1"));
    QCOMPARE(f.child<QTabWidget>("deviceProfileTabWidget")->currentWidget(), f.child<QWidget>("MaintenanceTab"));
    for (const char* name : {"upgradeButton", "performLampCharButton", "performuVFactorCharPushButton"})
        QVERIFY2(!f.child<QPushButton>(name)->isEnabled(), name);
    // isHidden() reads the widget's own state, whereas isVisible() would also be false merely
    // because a parent is not shown. The geometry is in the coordinates of deviceButton, its
    // parent: x 50 to 104, y 45 to 64.
    QVERIFY(f.battery()->isHidden());
    QCOMPARE(f.battery()->geometry(), QRect(50, 45, 55, 20));
    QCOMPARE(f.battery()->parentWidget(), f.child<QWidget>("deviceButton"));
}

void tst_DeviceProfileDetail::passwordFieldTakesTenDigits()
{
    f.start();
    auto* field = f.child<QLineEdit>("securityPwEdit");
    // Letters must be dropped before the length limit counts. Of these 14 characters 12 are
    // digits, and the first ten stay. A limit counting the letters too would stop after
    // "12ab345678" and leave only 12345678.
    QTest::keyClicks(field, QStringLiteral("12ab3456789012"));
    QCOMPARE(field->text(), QStringLiteral("1234567890"));
    QCOMPARE(field->echoMode(), QLineEdit::Password);
}

void tst_DeviceProfileDetail::onlyTheMaintenanceTabAsksTheInstrument()
{
    f.start();
    auto* tabs = f.child<QTabWidget>("deviceProfileTabWidget");
    tabs->setCurrentWidget(f.child<QWidget>("SummaryTab"));
    tabs->setCurrentWidget(f.child<QWidget>("tab"));
    QCOMPARE(f.commands(), QStringList());
    tabs->setCurrentWidget(f.child<QWidget>("MaintenanceTab"));
    QVERIFY(f.commands().contains(QStringLiteral("|PARAM GET ScanCompliant")));
    // The button is on only after the reply to the query, and the level must be back at USER by
    // then.
    QVERIFY(f.child<QPushButton>("performLampCharButton")->isEnabled());
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

void tst_DeviceProfileDetail::pictureButtonsSayWhatTheyDo()
{
    f.start();
    const QStringList silent = SilentButtons::in(*f.page);
    QVERIFY2(silent.isEmpty(), qPrintable(silent.join(QStringLiteral(", "))));
    QCOMPARE(f.child<QPushButton>("deviceButton")->toolTip(), QStringLiteral("Remote Control"));
}

void tst_DeviceProfileDetail::languageChange_data()
{
    QTest::addColumn<bool>("connected");
    QTest::newRow("without an instrument") << false;
    QTest::newRow("with an instrument") << true;
}

void tst_DeviceProfileDetail::languageChange()
{
    QFETCH(bool, connected);
    f.start();
    // The instrument holds 2 while the form has entry 3 selected, so a form that merely kept its
    // selection can be told from one that was filled again.
    QVERIFY(f.setState({{"device", QJsonObject{{"DateFormat", 2}}}}));
    f.child<QComboBox>("dateFormatComboBox")->setCurrentIndex(3);
    if (!connected)
        CommandChannel::disconnect();
    f.sim.ClearCommandLog();

    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers before it returns, so the page has finished handling the change when the
    // checks start, and the event may live on the stack.
    QCoreApplication::sendEvent(f.page.get(), &change);

    auto* date = f.child<QComboBox>("dateFormatComboBox");
    // Refilling has to replace the entries: appending them again would give 4.
    QCOMPARE(f.child<QComboBox>("timeFormatComboBox")->count(), 2);
    QCOMPARE(f.child<QComboBox>("timeFormatComboBox")->itemText(0), QStringLiteral("24 Hour Format"));
    if (connected) {
        QCOMPARE(date->currentText(), QStringLiteral("DD.MM.YYYY"));
        QVERIFY(f.commands().contains(QStringLiteral("File Summarize")));
        QVERIFY(!f.wroteSettings());
        QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    } else {
        // With nothing to read from, the selection falls back to the first entry, and entry 3 is
        // not kept.
        QCOMPARE(date->currentIndex(), 0);
        QCOMPARE(f.commands(), QStringList());
        QVERIFY(SimulatedInstrument::connect());
    }
}

void tst_DeviceProfileDetail::scanCompliance_data()
{
    QTest::addColumn<QByteArray>("features");
    QTest::addColumn<int>("compliant");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("box"); // the title of the one box; empty: none
    QTest::addColumn<QStringList>("sent");

    // Compared as an exact list, so a missing, additional or reordered command fails the row. The
    // return to the user level is expected twice.
    const QStringList whole{"Access Set Level Factory", "|PARAM GET ScanCompliant", "Access Set Level User", "Access Set Level User"};
    const QString board = QStringLiteral("Board Update Required");
    QTest::newRow("1: enabled") << QByteArray() << 1 << false << true << QString() << whole;
    QTest::newRow("0: board update") << QByteArray() << 0 << false << false << board << whole;
    // Neither "1" nor "0" reports nothing: the buttons stay off, and that is said.
    QTest::newRow("2: disabled, told") << QByteArray() << 2 << false << false << QStringLiteral("Scan Feature") << whole;
    // The instrument is back at the user level after a refused query too,
    // and the operator learns why the buttons stay off.
    QTest::newRow("refused query") << QByteArray() << 1 << true << false << QStringLiteral("Scan Feature") << whole;
    QTest::newRow("no scan support") << QByteArray("00000000020000") << 1 << false << false << QString()
                                     << QStringList{};
}

void tst_DeviceProfileDetail::scanCompliance()
{
    QFETCH(QByteArray, features);
    QFETCH(int, compliant);
    QFETCH(bool, refused);
    QFETCH(bool, enabled);
    QFETCH(QString, box);
    QFETCH(QStringList, sent);
    f.start(features);
    QVERIFY(f.setState({{"device", QJsonObject{{"ScanCompliant", compliant}}}}));
    if (refused)
        f.sim.FailCommands("ScanCompliant", 0);
    // The address ends the board update text, so it must be stored before the check runs. It is
    // removed before the first comparison, so that a failing row does not leave it in the
    // settings.
    QSettings().setValue(DeviceProfileDetail::RepairRequestAddressKey, QStringLiteral("https://repair.example/rma"));
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    // Switched on beforehand, so that finding it off afterwards proves that the check did it.
    f.child<QPushButton>("performLampCharButton")->setEnabled(true);

    // The slot is looked up by name at run time: renaming it still compiles, but makes this call
    // return false. In the same thread it runs directly, so its effects are complete on return.
    QVERIFY(QMetaObject::invokeMethod(f.page.get(), "VerifyScanCompliance"));
    QSettings().remove(DeviceProfileDetail::RepairRequestAddressKey);

    QCOMPARE(f.child<QPushButton>("performLampCharButton")->isEnabled(), enabled);
    QCOMPARE(f.child<QPushButton>("performuVFactorCharPushButton")->isEnabled(), enabled);
    QCOMPARE(f.commands(), sent);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
    if (box == QLatin1String("Board Update Required")) {
        QCOMPARE(answerer.prompts().size(), 1);
        QVERIFY(answerer.prompts().at(0).startsWith(QLatin1String("Board Update Required | Your instrument needs")));
        QVERIFY(answerer.prompts().at(0).endsWith(QLatin1String("issuing an RMA at https://repair.example/rma")));
    } else if (!box.isEmpty()) {
        QCOMPARE(answerer.prompts().size(), 1);
        QVERIFY2(answerer.prompts().at(0).startsWith(box + QLatin1String(" | The instrument did not report whether "
                                                                         "its scan feature is activated")),
                 qPrintable(answerer.prompts().at(0)));
    } else {
        QCOMPARE(answerer.prompts(), QStringList());
    }
}

// The instrument never answers whether its scan feature is activated: the box
// says so once per connection, however often the page and its maintenance tab
// ask again, and says that they do. A level left raised by an asking is still
// told; a new connection is told again.
void tst_DeviceProfileDetail::scanFeatureUnreadToldOncePerConnection()
{
    f.start();
    QVERIFY(f.sim.FaultReply("ScanCompliant", 0, 0, 1, nullptr));
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    auto* tabs = f.child<QTabWidget>("deviceProfileTabWidget");
    const auto openTheMaintenanceTab = [&] {
        // The tab widget signals only a change of tab, so leaving for another tab first makes each
        // call a real opening, even if the maintenance tab is already current.
        tabs->setCurrentWidget(f.child<QWidget>("SummaryTab"));
        tabs->setCurrentWidget(f.child<QWidget>("MaintenanceTab"));
    };
    const auto titles = [&answerer] {
        QStringList shown;
        // A prompt reads "title | text", and the section before the first separator is the title.
        for (const QString& prompt : answerer.prompts())
            shown << prompt.section(QStringLiteral(" | "), 0, 0);
        return shown;
    };

    f.page->setViewData();
    f.page->setViewData();
    openTheMaintenanceTab();
    QCOMPARE(titles(), QStringList{"Scan Feature"});
    QVERIFY2(answerer.prompts().at(0).endsWith(
                 QLatin1String("are not available until it does. It is asked again each time this page or its "
                               "Maintenance tab is opened.")),
             qPrintable(answerer.prompts().at(0)));
    QVERIFY(!f.child<QPushButton>("performLampCharButton")->isEnabled());

    // Only the return to the user level gets this odd answer. The answers are reset right after
    // the opening, so that later level changes work again.
    SimulatedInstrument::answer(f.sim, "^Access Set Level User$", QStringLiteral("\x7f#?"));
    openTheMaintenanceTab();
    f.sim.AnswerCommands(nullptr, nullptr);
    // Skipping the first box leaves exactly one: the level is told, while the scan feature is not
    // told again.
    QCOMPARE(answerer.prompts().mid(1), QStringList{QStringLiteral("Instrument Access Level | ")
                                                    + AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory)});

    CommandChannel::disconnect();
    QVERIFY(SimulatedInstrument::connect());
    // As each new connection does: the features of the one before are not its.
    f.source->ReadFeatures();
    f.page->connectionStarted();
    openTheMaintenanceTab();
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(titles(), (QStringList{"Scan Feature", "Instrument Access Level", "Scan Feature"}));
    // Two setViewData() calls and three openings of the tab make five askings, so the box stayed
    // away although the query was sent each time.
    QCOMPARE(f.sim.ReplyFaultsApplied(), 5);
    QCOMPARE(f.accessLevel(), QStringLiteral("USER"));
}

QTEST_MAIN(tst_DeviceProfileDetail)
#include "tst_DeviceProfileDetail.moc"
