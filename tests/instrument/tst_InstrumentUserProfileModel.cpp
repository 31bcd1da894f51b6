/*
 * Checks the model that shows the current user profile as one row of cells, where reading a cell
 * asks the simulated instrument and writing one sends it a command. Table-driven tests cover the
 * conversion between replies and cell values in both directions; others move a whole UserProfile
 * through the model. The simulator is reset, connected and its log cleared before each test, so
 * the log holds just what the model sent. Reading a cell adds to that log, so tests compare the
 * commands of a write before they read the cell back. The password has tests of its own for
 * masking, for the form of its reply and for its double read.
 */
#include "CommandChannel.h"
#include "InstrumentUserProfileModel.h"
#include "LogCapture.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "UserProfile.h"

#include <QStandardPaths>
#include <QtTest>

// The own settings of the instrument's current user profile, read and written
// cell by cell against the simulated instrument.
class tst_InstrumentUserProfileModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void shape();
    void readConversions_data();
    void readConversions();
    void writeConversions_data();
    void writeConversions();
    void languageWriteVisitsTheSyncScreen();
    void profileRoundTrip_data();
    void profileRoundTrip();
    void readsTheSelectedProfile();
    void cellsOutsideTheSettingsSendNothing();
    void withoutInstrumentNothingIsSent();
    void passwordNeverReachesTheLog();
    void passwordReplyHeldToItsSlot_data();
    void passwordReplyHeldToItsSlot();
    void passwordKeptOnlyWhenTwoReadsAgree_data();
    void passwordKeptOnlyWhenTwoReadsAgree();
    void conversionTables();

private:
    // Reads a setting through the model's public interface, so a call for one of columns 1 to 8
    // costs at least one command while an instrument is connected.
    QVariant cell(int column) { return m_model.data(m_model.index(0, column)); }

    OmbrelSimControl m_sim;
    // Created with the test object, before initTestCase has loaded the simulator, and used by all
    // tests. What a cell shows has to come from the instrument that init has just reset.
    InstrumentUserProfileModel m_model;
};

void tst_InstrumentUserProfileModel::initTestCase()
{
    // Moves the QStandardPaths locations to test directories before the simulator or the model
    // looks up a path.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentUserProfileModel::init()
{
    // Reset comes first so that the connection is made to an instrument with its default profile;
    // the log is cleared last to leave out what connecting sent.
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentUserProfileModel::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_InstrumentUserProfileModel::shape()
{
    QCOMPARE(m_model.rowCount(), 1);
    // Nine columns, of which 1 to 8 are settings; column 0 holds none.
    QCOMPARE(m_model.columnCount(), 9);
    QCOMPARE(m_model.parent(m_model.index(0, 3)), QModelIndex());
    // index() does not hold the column to columnCount(): 12 comes back as 12. So data() and
    // setData() have to refuse such columns themselves, which cellsOutsideTheSettingsSendNothing
    // checks.
    QCOMPARE(m_model.index(0, 12).column(), 12);
    QCOMPARE(m_model.flags(m_model.index(0, 4)), Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
}

void tst_InstrumentUserProfileModel::readConversions_data()
{
    QTest::addColumn<int>("column");
    // The exact spelling, since the log is compared letter by letter: "Get" in some commands,
    // "GET" in others.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply"); // empty: the command fails
    QTest::addColumn<QVariant>("value");

    const QString password = QStringLiteral("USERPROFILE Get PASSWORD");
    QTest::newRow("password") << 1 << password << "4711" << QVariant(QStringLiteral("4711"));
    // A PIN whose value is 0 is the instrument's "no password".
    QTest::newRow("password of one zero") << 1 << password << "0" << QVariant();
    QTest::newRow("password of zeros") << 1 << password << "0000" << QVariant();
    // The password is text, not a number: "0042" keeps its zeros, while "0000" above has the value
    // 0 and means none.
    QTest::newRow("password with leading zeros") << 1 << password << "0042" << QVariant(QStringLiteral("0042"));
    QTest::newRow("no password") << 1 << password << "EMPTY" << QVariant();
    QTest::newRow("password unanswered") << 1 << password << QString() << QVariant();

    const QString level = QStringLiteral("USERPROFILE Get SECURITYLEVEL");
    // Level words are read without regard to case, and a number is taken too. Anything else, or no
    // answer, reads as 0.
    QTest::newRow("level low, small letters") << 2 << level << "low" << QVariant(1);
    QTest::newRow("level HIGH") << 2 << level << "HIGH" << QVariant(2);
    QTest::newRow("level as number") << 2 << level << "2" << QVariant(2);
    QTest::newRow("level not a word") << 2 << level << "MAYBE" << QVariant(0);
    QTest::newRow("level unanswered") << 2 << level << QString() << QVariant(0);

    QTest::newRow("right hand") << 3 << "PARAM Get HandPreference" << "1" << QVariant(1);
    QTest::newRow("hand unanswered") << 3 << "PARAM Get HandPreference" << QString() << QVariant(0);

    const QString bluetooth = QStringLiteral("PARAM Get BluetoothEnable");
    QTest::newRow("bluetooth 1") << 4 << bluetooth << "1" << QVariant(true);
    QTest::newRow("bluetooth true") << 4 << bluetooth << "true" << QVariant(true);
    // "ON" is not taken as on; of the replies tried here, "1" and "true" are.
    QTest::newRow("bluetooth ON") << 4 << bluetooth << "ON" << QVariant(false);
    QTest::newRow("bluetooth 0") << 4 << bluetooth << "0" << QVariant(false);
    QTest::newRow("bluetooth unanswered") << 4 << bluetooth << QString() << QVariant(false);

    QTest::newRow("volume") << 5 << "PARAM Get VolumeLevel" << "Low" << QVariant(1);

    const QString power = QStringLiteral("PARAM Get PowerModeSettings");
    // The cell holds the keyword's index in the timeout table: TWENTY_MIN is 5, THREE_HOUR is 10.
    QTest::newRow("twenty minutes") << 6 << power << "TWENTY_MIN" << QVariant(5);
    QTest::newRow("three hours") << 6 << power << "THREE_HOUR" << QVariant(10);
    QTest::newRow("power keyword not in the table") << 6 << power << "FOREVER" << QVariant(0);
    // Power keywords must match in case, unlike the level words. A keyword that is not found gives
    // 0, which is also the index of ONE_MIN, so the cell alone does not tell the two apart.
    QTest::newRow("power keyword in small letters") << 6 << power << "one_hour" << QVariant(0);

    const QString language = QStringLiteral("PARAM Get Language");
    QTest::newRow("German") << 7 << language << "GERMAN" << QVariant(QStringLiteral("de_DE"));
    QTest::newRow("Czech") << 7 << language << "CZECH" << QVariant(QStringLiteral("cs_CS"));
    // A valid QVariant with an empty string, not an invalid one. The test compares validity as
    // well, so the two are different results.
    QTest::newRow("language not in the table") << 7 << language << "KLINGON" << QVariant(QString());

    QTest::newRow("icon") << 8 << "USERPROFILE GET ICON" << "3" << QVariant(3);
    QTest::newRow("icon not a number") << 8 << "USERPROFILE GET ICON" << "blue" << QVariant(0);
}

void tst_InstrumentUserProfileModel::readConversions()
{
    QFETCH(int, column);
    QFETCH(QString, command);
    QFETCH(QString, reply);
    QFETCH(QVariant, value);
    // Set before the cell is read. The anchors keep the canned reply to this one command.
    SimulatedInstrument::answer(m_sim, QByteArray("^") + command.toUtf8() + '$', reply);

    const QVariant read = cell(column);
    // Validity and type are compared on their own, because comparing QVariants may convert between
    // types: a bool true and an int 1 could pass as equal.
    QCOMPARE(read.isValid(), value.isValid());
    if (value.isValid()) {
        QCOMPARE(read.type(), value.type());
        QCOMPARE(read, value);
    }
    // A read whose reply was lost is asked again.
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             QVector<QString>(reply.isNull() ? ReplyReader::ReadAsks : 1, command).toList());
}

void tst_InstrumentUserProfileModel::writeConversions_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("line");     // empty: refused, nothing sent
    // For a refused value this is the default of the reset instrument: level 0, hand 1, Bluetooth
    // on, volume 1, power 5, icon 5.
    QTest::addColumn<QVariant>("readBack"); // what the cell reads afterwards

    // The instrument's log shows a PIN masked; the cell reads back what it took.
    QTest::newRow("password") << 1 << QVariant(QStringLiteral("4711")) << "USERPROFILE Set PASSWORD ****"
                              << QVariant(QStringLiteral("4711"));
    // Accepted and sent as four characters, but it reads back as no password because its value is
    // 0.
    QTest::newRow("zero PIN") << 1 << QVariant(QStringLiteral("0000")) << "USERPROFILE Set PASSWORD ****"
                              << QVariant();
    // The mask has as many stars as the argument has characters. Five stars for an empty password
    // show that a word goes out in its place, and it reads back as none.
    QTest::newRow("no password") << 1 << QVariant(QString()) << "USERPROFILE Set PASSWORD *****" << QVariant();
    QTest::newRow("password with a blank") << 1 << QVariant(QStringLiteral("open sesame")) << QString() << QVariant();
    QTest::newRow("password with a tab") << 1 << QVariant(QStringLiteral("ab\tcd")) << QString() << QVariant();
    // Refused as a whole: not even the part before the line break is sent.
    QTest::newRow("password with a command after it")
        << 1 << QVariant(QStringLiteral("x\nUserProfile Clear All")) << QString() << QVariant();
    QTest::newRow("password outside ASCII") << 1 << QVariant(QStringLiteral("gr\u00fcn")) << QString() << QVariant();
    // The instrument answers EMPTY when there is no password, so this word could not be told from
    // none when read back.
    QTest::newRow("password that means none") << 1 << QVariant(QStringLiteral("EMPTY")) << QString() << QVariant();

    QTest::newRow("level low") << 2 << QVariant(1) << "USERPROFILE Set SECURITYLEVEL LOW" << QVariant(1);
    // The word is accepted in any case but goes out in capitals, and the cell reads back the
    // number.
    QTest::newRow("level as its word") << 2 << QVariant(QStringLiteral("high")) << "USERPROFILE Set SECURITYLEVEL HIGH"
                                       << QVariant(2);
    QTest::newRow("level 3") << 2 << QVariant(3) << QString() << QVariant(0);
    // Just below the lowest level, as 3 above is just past the highest.
    QTest::newRow("level -1") << 2 << QVariant(-1) << QString() << QVariant(0);

    QTest::newRow("left hand") << 3 << QVariant(0) << "PARAM Set HandPreference 0" << QVariant(0);
    QTest::newRow("hand 2") << 3 << QVariant(2) << QString() << QVariant(1);
    QTest::newRow("hand as text with a blank") << 3 << QVariant(QStringLiteral("1 0")) << QString() << QVariant(1);

    QTest::newRow("bluetooth off") << 4 << QVariant(false) << "PARAM Set BluetoothEnable 0" << QVariant(false);
    QTest::newRow("bluetooth on, as a number") << 4 << QVariant(1) << "PARAM Set BluetoothEnable 1" << QVariant(true);
    QTest::newRow("bluetooth off, as the word") << 4 << QVariant(QStringLiteral("false"))
                                                << "PARAM Set BluetoothEnable 0" << QVariant(false);
    // QVariant itself would turn "yes" into true, so the model needs a stricter check than
    // toBool(). The cell is on by default, so the empty log is what shows the refusal.
    QTest::newRow("bluetooth yes") << 4 << QVariant(QStringLiteral("yes")) << QString() << QVariant(true);

    QTest::newRow("volume high") << 5 << QVariant(2) << "PARAM Set VolumeLevel HIGH" << QVariant(2);
    QTest::newRow("volume 7") << 5 << QVariant(7) << QString() << QVariant(1);

    // Writing and reading use different forms: the index 5 goes out as a number, the instrument
    // answers with the keyword, and the table turns that back into 5.
    QTest::newRow("power index 5 goes out as the number")
        << 6 << QVariant(5) << "PARAM Set PowerModeSettings 5" << QVariant(5);
    QTest::newRow("power index 10") << 6 << QVariant(10) << "PARAM Set PowerModeSettings 10" << QVariant(10);
    // The table ends at index 10, so 11 is the first one refused.
    QTest::newRow("power index 11") << 6 << QVariant(11) << QString() << QVariant(5);
    // The keyword is what a read gets from the instrument, but the cell takes the index alone.
    QTest::newRow("power keyword") << 6 << QVariant(QStringLiteral("ONE_HOUR")) << QString() << QVariant(5);

    QTest::newRow("icon") << 8 << QVariant(3) << "USERPROFILE SET ICON 3" << QVariant(3);
    QTest::newRow("icon 6") << 8 << QVariant(6) << QString() << QVariant(5);
    // The text starts with a valid icon number; it is refused whole instead of being cut down to
    // 3.
    QTest::newRow("icon with more words") << 8 << QVariant(QStringLiteral("3; Abort")) << QString() << QVariant(5);
}

void tst_InstrumentUserProfileModel::writeConversions()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, line);
    QFETCH(QVariant, readBack);

    // setData must return true exactly when the row expects a command.
    QCOMPARE(m_model.setData(m_model.index(0, column), value), !line.isEmpty());
    // Compared before the cell is read back, since that read would add its own command to the log.
    // A single line also shows that a write is sent once.
    QCOMPARE(SimulatedInstrument::commands(m_sim), line.isEmpty() ? QStringList() : QStringList{line});
    // The simulated instrument took what was sent.
    QCOMPARE(cell(column), readBack);
}

void tst_InstrumentUserProfileModel::languageWriteVisitsTheSyncScreen()
{
    // The language has no row in writeConversions because one write sends three commands: the
    // setting, then a visit to the sync screen and the way back.
    QVERIFY(m_model.setData(m_model.index(0, InstrumentUserProfileModel::LanguageColumn), QStringLiteral("de_DE")));
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"PARAM Set Language GERMAN", "Menu go sync", "Menu go home"}));
    QCOMPARE(cell(InstrumentUserProfileModel::LanguageColumn), QVariant(QStringLiteral("de_DE")));

    // A locale the instrument has no language for is refused before anything is sent.
    m_sim.ClearCommandLog();
    // The locale is looked up before anything goes out, so an unknown one does not cause the
    // screen visit either.
    QVERIFY(!m_model.setData(m_model.index(0, InstrumentUserProfileModel::LanguageColumn), QStringLiteral("el_EL")));
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());

    // The menu commands follow even when the language command is not answered.
    m_sim.FailCommands("Language", 0);
    // The result follows the language command: it is false although the two menu commands are
    // sent. The language command is not repeated.
    QVERIFY(!m_model.setData(m_model.index(0, InstrumentUserProfileModel::LanguageColumn), QStringLiteral("fr_FR")));
    QCOMPARE(SimulatedInstrument::commands(m_sim),
             (QStringList{"PARAM Set Language FRENCH", "Menu go sync", "Menu go home"}));
}

void tst_InstrumentUserProfileModel::profileRoundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("hand");
    QTest::addColumn<bool>("bluetooth");
    QTest::addColumn<int>("volume");
    QTest::addColumn<int>("power");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("icon");
    // Kept apart from the password written, because a zero PIN and a text that is no number are
    // accepted but read back as none.
    QTest::addColumn<QString>("passwordRead"); // the password as read back
    QTest::newRow("zero PIN, German") << "0000" << 2 << 0 << false << 0 << 10 << "de_DE" << 0 << QString();
    QTest::newRow("PIN, German") << "0470" << 2 << 0 << false << 0 << 10 << "de_DE" << 0 << "0470";
    // An empty password, and the other settings at different values from the German rows, so a
    // cell that ignored its write would show.
    QTest::newRow("no password, Japanese") << QString() << 1 << 1 << true << 2 << 0 << "ja_JP" << 5 << QString();
    // Sent as it is; a PIN is a whole number, so it reads back as none.
    QTest::newRow("punctuation, Swedish") << "p@ss;w0rd|[x]{y}~\\'\"%1" << 0 << 1 << true << 1 << 7
                                          << "sv_SE" << 4 << QString();
}

void tst_InstrumentUserProfileModel::profileRoundTrip()
{
    QFETCH(QString, password);
    QFETCH(int, level);
    QFETCH(int, hand);
    QFETCH(bool, bluetooth);
    QFETCH(int, volume);
    QFETCH(int, power);
    QFETCH(QString, language);
    QFETCH(int, icon);
    QFETCH(QString, passwordRead);

    // Every setting is filled in from the row, so nothing depends on what a new UserProfile starts
    // with.
    UserProfile written;
    written.setLoginPw(password);
    written.setSecurityLevel(UserProfile::Level(level));
    written.setHandPref(UserProfile::Handedness(hand));
    written.setBlueToothActive(bluetooth);
    written.setBeeperVolume(UserProfile::Level(volume));
    written.setPowerMode(UserProfile::PowerTimeout(power));
    written.setLanguage(language);
    written.setAvatar(UserProfile::Avatar(icon));
    QVERIFY(m_model.SetUserProfileModel(written));

    // A fresh profile, so the values compared below cannot be left over from the one written.
    UserProfile read;
    // With the write this makes 19 commands: eight settings and two menu commands out, then eight
    // reads and one more for the password.
    m_model.GetUserProfileModel(read);
    QCOMPARE(read.getLoginPw(), passwordRead);
    QCOMPARE(int(read.getSecurityLevel()), level);
    QCOMPARE(int(read.getHandPref()), hand);
    QCOMPARE(read.getBlueToothActive(), bluetooth);
    QCOMPARE(int(read.getBeeperVolume()), volume);
    QCOMPARE(int(read.getPowerMode()), power);
    QCOMPARE(read.getLanguage(), language);
    QCOMPARE(int(read.getAvatar()), icon);
    // Eight writes and a visit of the sync screen, then eight reads and the
    // password's second.
    QCOMPARE(SimulatedInstrument::commands(m_sim).size(), 8 + 2 + 9);
}

void tst_InstrumentUserProfileModel::readsTheSelectedProfile()
{
    // The simulated instrument's second profile: security level LOW, icon 2.
    const QByteArray state = QByteArray(m_sim.StateJson());
    QVERIFY(state.contains("Press Room"));
    UserProfile first;
    // Nothing is written or selected before this read, so it reports the profile the instrument
    // has after a reset.
    m_model.GetUserProfileModel(first);
    QCOMPARE(first.getLoginPw(), QString());
    // The values below are the same defaults that writeConversions expects after a refused write,
    // for example hand 1 and power index 5; change both together.
    QCOMPARE(first.getSecurityLevel(), UserProfile::LevelOff);
    QCOMPARE(first.getHandPref(), UserProfile::RightHanded);
    QVERIFY(first.getBlueToothActive());
    QCOMPARE(first.getBeeperVolume(), UserProfile::LevelLow);
    QCOMPARE(first.getPowerMode(), UserProfile::PowerTimeoutTwentyMinutes);
    QCOMPARE(first.getLanguage(), QStringLiteral("en_US"));
    QCOMPARE(first.getAvatar(), UserProfile::DefaultAvatar);
}

void tst_InstrumentUserProfileModel::cellsOutsideTheSettingsSendNothing()
{
    // The column before the settings, the first one after them, one far beyond, and a negative
    // one.
    for (int column : {0, 9, 40, -1}) {
        QVERIFY(!cell(column).isValid());
        QVERIFY(!m_model.setData(m_model.index(0, column), 1));
    }
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());
}

void tst_InstrumentUserProfileModel::withoutInstrumentNothingIsSent()
{
    CommandChannel::disconnect();
    // Cleared after disconnecting, so that nothing sent while disconnecting counts against the
    // model.
    m_sim.ClearCommandLog();
    for (int column = 1; column <= 8; ++column) {
        // Covers all eight settings: without a connection a read gives no value at all, not the 0
        // or false that stands for an unanswered command.
        QVERIFY(!cell(column).isValid());
        QVERIFY(!m_model.setData(m_model.index(0, column), 1));
    }
    // Filled with recognisable values, so that a failed read which overwrote a field with a
    // default would show.
    UserProfile profile;
    profile.setLoginPw(QStringLiteral("stale"));
    profile.setLanguage(QStringLiteral("fr_FR"));
    profile.setAvatar(UserProfile::DefaultAvatar);
    profile.setBlueToothActive(true);
    // The read fails at its first command and the profile keeps what it held.
    QString failed;
    QVERIFY(!m_model.GetUserProfileModel(profile, &failed));
    // The password is the first setting read, so its command is the one named, although it did not
    // reach the instrument.
    QCOMPARE(failed, QStringLiteral("USERPROFILE Get PASSWORD"));
    QCOMPARE(profile.getLoginPw(), QStringLiteral("stale"));
    QCOMPARE(profile.getLanguage(), QStringLiteral("fr_FR"));
    QCOMPARE(profile.getAvatar(), UserProfile::DefaultAvatar);
    QVERIFY(profile.getBlueToothActive());
    QVERIFY(!m_model.SetUserProfileModel(profile));
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList());
}

void tst_InstrumentUserProfileModel::passwordNeverReachesTheLog()
{
    // Digits alone, so it counts as a PIN and can be read back, and long enough not to turn up in
    // the log by chance.
    const QString secret = QStringLiteral("7340912");
    const QModelIndex password = m_model.index(0, InstrumentUserProfileModel::PasswordColumn);
    // Has to start before the first write, since it holds what is logged from here on; it stays in
    // place to the end of the test.
    LogCapture::Scope log;

    QVERIFY(m_model.setData(password, secret));
    QCOMPARE(m_model.data(password).toString(), secret);

    // Not answered: the words of the command are logged, not the line.
    m_sim.FailCommands("PASSWORD", 0);
    // The failing pattern fits both the Set and the Get command, so the messages for a lost write
    // and a lost read are both covered.
    QVERIFY(!m_model.setData(password, secret));
    QVERIFY(!m_model.data(password).isValid());
    // Also shows that the capture works: with an empty log the search for the secret further down
    // would pass without proving anything.
    QVERIFY(log.text().contains(QLatin1String("USERPROFILE Set PASSWORD")));
    // Lifts the failure again, so the whole-profile write and read below reach the instrument.
    m_sim.FailCommands(nullptr, 0);

    // Refused before sending, and the refusal does not repeat it either.
    QVERIFY(!m_model.setData(password, secret + QStringLiteral(" x")));

    // A whole profile written and read.
    UserProfile profile;
    profile.setLoginPw(secret);
    m_model.SetUserProfileModel(profile);
    m_model.GetUserProfileModel(profile);
    // Shows that the secret really made the trip through the profile, and is in it when it is
    // printed on the next line.
    QCOMPARE(profile.getLoginPw(), secret);
    // Streams the profile into the captured log on purpose: its debug output must not contain the
    // password either.
    qDebug() << profile;

    // One search over everything logged since the capture began: accepted, unanswered and refused
    // writes, the reads and the printed profile.
    QVERIFY2(!log.text().contains(secret), qPrintable(log.text()));
    // The instrument itself received it, as typed; its command log shows it masked.
    QVERIFY(QString::fromUtf8(m_sim.StateJson()).contains(QStringLiteral("\"%1\"").arg(secret)));
    // The secret has seven characters, so seven stars are expected after the command.
    QVERIFY(SimulatedInstrument::commands(m_sim).contains(QStringLiteral("USERPROFILE Set PASSWORD ")
                                                          + QString(secret.size(), QLatin1Char('*'))));
    QVERIFY(!QString::fromUtf8(m_sim.CommandLog()).contains(secret));
}

void tst_InstrumentUserProfileModel::passwordReplyHeldToItsSlot_data()
{
    QTest::addColumn<QString>("reply");
    // Whether the whole profile read succeeds. True with an empty password means "none", a valid
    // result; false means the reply was not believed.
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("password"); // as read, when it reads

    // The limit is taken from the model, so the rows for exactly this length and for one more
    // follow it when it changes.
    const int longest = InstrumentUserProfileModel::MaxPasswordLength;
    QTest::newRow("PIN") << "4711" << true << "4711";
    QTest::newRow("no password") << "EMPTY" << true << "";
    // Blanks and line ends around the reply are dropped; a blank inside, as in "47 11" below,
    // makes the read fail.
    QTest::newRow("padded at the ends") << " 4711\r\n" << true << "4711";
    QTest::newRow("PIN of zeros") << "0000" << true << "";
    QTest::newRow("PIN of one zero") << "0" << true << "";
    QTest::newRow("leading zeros") << "0042" << true << "0042";
    QTest::newRow("as long as the instrument keeps") << QString(longest, QLatin1Char('7')) << true
                                                     << QString(longest, QLatin1Char('7'));
    // Words of the instrument, of this or another command, are no PIN: no password.
    QTest::newRow("no password, lower case") << "empty" << true << "";
    QTest::newRow("no password, mixed case") << "Empty" << true << "";
    QTest::newRow("a confirmation") << "SUCCESS" << true << "";
    QTest::newRow("an error code") << "E-0x15" << true << "";
    QTest::newRow("printable ASCII") << "p@ss;w0rd|[x]" << true << "";
    // As a number it would be valid, but the sign keeps it from being a PIN.
    QTest::newRow("signed") << "-4711" << true << "";
    // A reply of another moment or command, or one that grew on the way, is
    // no password.
    QTest::newRow("one longer") << QString(longest + 1, QLatin1Char('7')) << false << "";
    QTest::newRow("64 KB") << QString(64 * 1024, QLatin1Char('7')) << false << "";
    QTest::newRow("blank inside") << "47 11" << false << "";
    QTest::newRow("not ASCII") << QStringLiteral("47\u00E911") << false << "";
}

// A whole profile read takes the password reply only when the instrument
// could hold it as a password; otherwise the read fails at that command and
// the profile keeps what it held.
void tst_InstrumentUserProfileModel::passwordReplyHeldToItsSlot()
{
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(QString, password);
    const QString command = QStringLiteral("USERPROFILE Get PASSWORD");
    SimulatedInstrument::answer(m_sim, QByteArray("^") + command.toUtf8() + '$', reply);

    UserProfile profile;
    // Tells a read that failed, which leaves "before", from one that found no password, which
    // clears it.
    profile.setLoginPw(QStringLiteral("before"));
    QString failed;
    QCOMPARE(m_model.GetUserProfileModel(profile, &failed), reads);
    // The name of the failed command is filled in on failure and stays empty on success.
    QCOMPARE(failed, reads ? QString() : command);
    QCOMPARE(profile.getLoginPw(), reads ? password : QStringLiteral("before"));
    // A single cell does not tell "no password" from a refused reply: both give an invalid
    // QVariant. The whole-profile read above is the one that does.
    QCOMPARE(cell(InstrumentUserProfileModel::PasswordColumn),
             reads && !password.isEmpty() ? QVariant(password) : QVariant());
}

void tst_InstrumentUserProfileModel::passwordKeptOnlyWhenTwoReadsAgree_data()
{
    QTest::addColumn<int>("kind");       // the simulator's reply fault
    // 1 spoils the first of the two reads and 2 the second, so agreement is needed whichever one
    // went wrong.
    QTest::addColumn<int>("occurrence"); // of the password's reads
    QTest::addColumn<QString>("answer");
    // Each a valid password, or none, that the profile does not have (a
    // stale second read gives the first one's reply: the PIN).
    QTest::newRow("cut short") << 3 << 1 << QString();
    QTest::newRow("empty") << 8 << 1 << QString();
    QTest::newRow("blanks only") << 8 << 1 << "   ";
    // A well-formed PIN that no check of its form could refuse. It is caught because the other
    // read says "1234".
    QTest::newRow("another profile's PIN") << 8 << 1 << "9921";
    QTest::newRow("stale, the reply before it") << 2 << 1 << QString();
    QTest::newRow("second read cut short") << 3 << 2 << QString();
    QTest::newRow("second read empty") << 8 << 2 << QString();
}

// A PIN read once may be cut short ("1234" as "12"), lost to an empty
// answer or be another moment's: it is kept only when a second read agrees,
// and the read fails, naming the command, when it does not.
void tst_InstrumentUserProfileModel::passwordKeptOnlyWhenTwoReadsAgree()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, answer);
    // The reply before the first read ("SUCCESS" of the write) reads as no password.
    QVERIFY(m_model.setData(m_model.index(0, InstrumentUserProfileModel::PasswordColumn), QStringLiteral("1234")));
    // Set after the write above, so the PIN is stored undisturbed. The anchored pattern leaves the
    // commands for the other settings alone.
    QCOMPARE(m_sim.FaultReply("^USERPROFILE Get PASSWORD$", kind, occurrence, 1, answer.toUtf8().constData()), 1);

    UserProfile profile;
    profile.setLoginPw(QStringLiteral("before"));
    QString failed;
    QVERIFY(!m_model.GetUserProfileModel(profile, &failed));
    // Confirms that the fault did strike, so the failure above comes from the spoiled reply and
    // not from something else.
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    // Removed before the second read, which must then succeed with the same profile object.
    m_sim.ClearReplyFaults();
    QCOMPARE(failed, QStringLiteral("USERPROFILE Get PASSWORD"));
    // Although one of the two reads may have brought the right PIN, the profile takes neither.
    QCOMPARE(profile.getLoginPw(), QStringLiteral("before"));
    // Without the fault, the PIN.
    QVERIFY(m_model.GetUserProfileModel(profile, &failed));
    QCOMPARE(profile.getLoginPw(), QStringLiteral("1234"));
}

void tst_InstrumentUserProfileModel::conversionTables()
{
    // The keys run from 0 to 10, which is why writeConversions expects index 10 to be taken and 11
    // to be refused.
    QCOMPARE(InstrumentUserProfileModel::_PowerTimeoutStrings.size(), 11);
    QCOMPARE(InstrumentUserProfileModel::_PowerTimeoutStrings.value(0), QStringLiteral("ONE_MIN"));
    QCOMPARE(InstrumentUserProfileModel::_PowerTimeoutStrings.value(8), QStringLiteral("ONE_AND_HALF_HOUR"));
    // The public tables must be the same as what the functions return, so code may use either.
    QCOMPARE(InstrumentUserProfileModel::_PowerTimeoutStrings, InstrumentUserProfileModel::PowerTimeoutStrings());
    QCOMPARE(InstrumentUserProfileModel::_LanguageStrings.size(), 20);
    QCOMPARE(InstrumentUserProfileModel::_LanguageStrings, InstrumentUserProfileModel::LanguageStrings());

    // Every language and every power timeout the program writes is one the
    // instrument takes, and reads back as what was written.
    const QModelIndex language = m_model.index(0, InstrumentUserProfileModel::LanguageColumn);
    // Going through the keys takes in new languages by itself. If two locales shared one
    // instrument word, the reverse lookup would give the wrong one for one of them, and the
    // comparison would fail.
    for (const QString& locale : InstrumentUserProfileModel::_LanguageStrings.keys()) {
        QVERIFY2(m_model.setData(language, locale), qPrintable(locale));
        QCOMPARE(m_model.data(language).toString(), locale);
    }
    const QModelIndex power = m_model.index(0, InstrumentUserProfileModel::PowerTimeoutColumn);
    // The index goes out as a number and comes back as a keyword, so this also shows that the
    // table's order agrees with the simulator's: a swapped pair would read back as the other
    // index.
    for (int index : InstrumentUserProfileModel::_PowerTimeoutStrings.keys()) {
        QVERIFY(m_model.setData(power, index));
        QCOMPARE(m_model.data(power).toInt(), index);
    }
}

// Needs no display, since a QCoreApplication is enough for the model. The include below brings in
// the meta-object code for the class defined in this source file.
QTEST_GUILESS_MAIN(tst_InstrumentUserProfileModel)
#include "tst_InstrumentUserProfileModel.moc"
