/*
 * Checks a user profile's empty state, its reset to regional defaults, the independence of its
 * copies and its debug output, and also the key lookup of the list-value enumerations. Profiles
 * are built fresh in each test, but the application settings are shared: the reset reads the
 * language from them. They are therefore redirected to a temporary folder once and emptied before
 * every test and data row.
 */
#include "UserProfile.h"
#include "UserProfileListValues.h"

#include <QMetaEnum>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_UserProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newProfileIsEmpty();
    void regionalDefaults_data();
    void regionalDefaults();
    void languageFromSystemWithoutSetting();
    void copyIsDeep();
    void passwordStaysOutOfDebugOutput();
    void listValueKeys_data();
    void listValueKeys();

private:
    // The folder is deleted together with the test object, so it outlasts every settings access
    // made by the tests.
    QTemporaryDir m_settingsDir;
};

namespace {

QStringList capturedMessages;

// Qt takes a plain function pointer as message handler, so the captured text has to go to a
// variable outside any object.
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages << message;
}

// Name, password and one tool are the values later checked for being kept, copied or dropped. The
// tool inserted at index 0 is the one the copy test modifies.
UserProfile profileWithTool()
{
    UserProfile profile;
    profile.setName(QStringLiteral("Night shift"));
    profile.setLoginPw(QStringLiteral("4711"));
    profile.tools.insert(0, Tool(1, Tool::E_Jobs, QStringLiteral("Jobs"), ColorSettingsModel(),
                                 FunctionSettingsModel(), ActiveFunctionsModel(Tool::E_Jobs)));
    return profile;
}

} // namespace

void tst_UserProfile::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    // A settings store of this test only.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
    // Both formats are redirected because code under test may open either one.
    // QSettings::setPath() does not affect QSettings objects that already exist, so this has to
    // come before the first one is created.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    // A default-constructed QSettings finds its store through these two names; they must be set
    // before init() first clears it.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
}

void tst_UserProfile::init()
{
    // Runs before each data row too. Without it the "Language" written by regionalDefaults() would
    // still be there when languageFromSystemWithoutSetting() expects none.
    QSettings().clear();
}

void tst_UserProfile::newProfileIsEmpty()
{
    const UserProfile profile;
    QCOMPARE(profile.getLoginPw(), QString());
    QCOMPARE(int(profile.getSecurityLevel()), 0);
    QCOMPARE(int(profile.getHandPref()), 0);
    QVERIFY(!profile.getBlueToothActive());
    QCOMPARE(int(profile.getBeeperVolume()), 0);
    QCOMPARE(int(profile.getPowerMode()), 0);
    QCOMPARE(profile.getName(), QString());
    QCOMPARE(profile.getLanguage(), QString());
    QCOMPARE(int(profile.getAvatar()), 0);
    QVERIFY(profile.tools.isEmpty());
    QCOMPARE(profile.colorSettings, ColorSettingsModel());
}

void tst_UserProfile::regionalDefaults_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<QString>("densityStatus");
    QTest::addColumn<int>("spread");

    // The first column is the number cast to Preferences::Region. Region 0 expects status "T" with
    // spread 1, regions 2 and 5 expect "E" with spread 0.
    QTest::newRow("Default") << 0 << "T" << 1;
    QTest::newRow("Europe") << 2 << "E" << 0;
    QTest::newRow("Japan") << 5 << "E" << 0;
}

void tst_UserProfile::regionalDefaults()
{
    QFETCH(int, region);
    QFETCH(QString, densityStatus);
    QFETCH(int, spread);

    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("de_DE"));
    UserProfile profile = profileWithTool();
    // Security level and hand preference are set first, and the helper has set a password, so that
    // the zeros and the empty string below come from the reset and not from a new profile.
    profile.setSecurityLevel(UserProfile::LevelHigh);
    profile.setHandPref(UserProfile::RightHanded);
    profile.setDefaultForRegion(Preferences::Region(region));

    QCOMPARE(profile.getLoginPw(), QString());
    QCOMPARE(int(profile.getSecurityLevel()), 0);
    QCOMPARE(int(profile.getHandPref()), 0);
    QVERIFY(profile.getBlueToothActive());
    QCOMPARE(int(profile.getBeeperVolume()), 1);
    QCOMPARE(int(profile.getPowerMode()), 5);
    QCOMPARE(int(profile.getAvatar()), 5);
    QCOMPARE(profile.getLanguage(), QStringLiteral("de_DE"));
    // The settings follow the region; name and tools stay.
    QCOMPARE(profile.colorSettings.getDsValue(), densityStatus);
    QCOMPARE(int(profile.functionSettings.getSpread()), spread);
    QCOMPARE(profile.getName(), QStringLiteral("Night shift"));
    QCOMPARE(profile.tools.size(), 1);
}

void tst_UserProfile::languageFromSystemWithoutSetting()
{
    // Guards the premise: with a stored language the comparison below would test the setting and
    // not the fallback to the system locale.
    QVERIFY(!QSettings().contains(QStringLiteral("Language")));
    UserProfile profile;
    profile.setDefaultForRegion(Preferences::Default);
    QCOMPARE(profile.getLanguage(), QLocale::system().name());
}

void tst_UserProfile::copyIsDeep()
{
    const UserProfile source = profileWithTool();
    UserProfile copy = source;
    QCOMPARE(copy.tools.size(), 1);
    // Changes reach into the nested tool and the colour settings, because a copy that shared those
    // would still look right at the top level. The source must keep its active setting, its label
    // and its empty value.
    copy.tools[0].getActiveFunctions().setActiveSetting(false, Tool::E_BestMatch, Tool::E_Solid);
    copy.tools[0].setLabel(QStringLiteral("changed"));
    copy.colorSettings.setCifValue(QStringLiteral("M3"));
    QVERIFY(source.tools[0].getActiveFunctions().getActiveSetting(Tool::E_BestMatch, Tool::E_Solid));
    QCOMPARE(source.tools[0].getLabel(), QStringLiteral("Jobs"));
    QCOMPARE(source.colorSettings.getCifValue(), QString());

    UserProfile assigned;
    assigned = source;
    // Assignment is a separate path from copy construction, so it gets its own check: clearing the
    // assigned profile's list must leave the source's 350 entries in place.
    assigned.tools[0].getActiveFunctions().clearActiveSettings();
    QCOMPARE(source.tools[0].getActiveFunctions().getActiveSettings().size(), 350);
    QCOMPARE(assigned.getLoginPw(), QStringLiteral("4711"));
}

void tst_UserProfile::passwordStaysOutOfDebugOutput()
{
    const UserProfile profile = profileWithTool();
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    qDebug() << profile;
    UserProfile withoutPassword;
    qDebug() << withoutPassword;
    // The previous handler returns before the first check. A failing check leaves the function at
    // once and would otherwise keep the capturing handler installed for the following tests.
    qInstallMessageHandler(previous);

    // Each qDebug() statement sends its message when the temporary stream is destroyed at the
    // semicolon, which gives exactly one entry per profile.
    QCOMPARE(capturedMessages.size(), 2);
    QVERIFY(capturedMessages.at(0).contains(QStringLiteral("Night shift")));
    QVERIFY(!capturedMessages.at(0).contains(QStringLiteral("4711")));
    QVERIFY(capturedMessages.at(0).contains(QStringLiteral("password set")));
    QVERIFY(capturedMessages.at(1).contains(QStringLiteral("password not set")));
}

void tst_UserProfile::listValueKeys_data()
{
    QTest::addColumn<QByteArray>("enumeration");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<int>("value");

    QTest::newRow("M3") << QByteArray("IllumFilters") << QByteArray("M3") << 3;
    QTest::newRow("D50_10") << QByteArray("IllumObs") << QByteArray("D50_10") << 12;
    QTest::newRow("C10_2") << QByteArray("IllumObs") << QByteArray("C10_2") << 11;
    QTest::newRow("de2000") << QByteArray("DeltaEMethod") << QByteArray("de2000") << 3;
    QTest::newRow("ISOSTATUST") << QByteArray("DensityStatus") << QByteArray("ISOSTATUST") << 3;
    QTest::newRow("F12 metamerism") << QByteArray("Metamerism") << QByteArray("F12") << 9;
    QTest::newRow("Ritz") << QByteArray("Trapping") << QByteArray("Ritz") << 2;
    QTest::newRow("Paper") << QByteArray("WhiteBase") << QByteArray("Paper") << 1;
    // QMetaEnum::keyToValue() answers -1 for a key it does not know, so -1 marks a row that
    // expects no match.
    QTest::newRow("unknown key") << QByteArray("IllumFilters") << QByteArray("M4") << -1;
}

void tst_UserProfile::listValueKeys()
{
    QFETCH(QByteArray, enumeration);
    QFETCH(QByteArray, key);
    QFETCH(int, value);
    // Other parts look keys up by the enumeration's name, without an instance.
    const QMetaObject& meta = UserProfileListValues::staticMetaObject;
    // The lookup gives -1 if the enumeration is not registered with the meta-object system, and
    // then there is no enumerator to ask for keys.
    const int found = meta.indexOfEnumerator(enumeration.constData());
    QVERIFY(found >= 0);
    const QMetaEnum metaEnum = meta.enumerator(found);
    QCOMPARE(metaEnum.keyToValue(key.constData()), value);
    // The way back is checked only for real values. valueToKey() returns one key per value, so a
    // second key with the same number, placed earlier in the enumeration, would make the row fail.
    if (value >= 0)
        QCOMPARE(QByteArray(metaEnum.valueToKey(value)), key);
}

QTEST_GUILESS_MAIN(tst_UserProfile)
#include "tst_UserProfile.moc"
