/*
 * Checks how preferences travel between a Preferences object and the application's QSettings
 * store: defaults, round trips, the enciphered password, region numbers and the cloud server
 * address. Constructing a Preferences object loads the store, so a typical test saves from one
 * object and then looks at the raw keys or constructs a second object. Two pieces of state are
 * shared between the tests: the store, which init() clears beforehand, and the environment
 * variable naming the deployment file, which cleanup() unsets afterwards. The deployment supplies
 * the key for the password and the default server, so some tests point that variable at a file of
 * their own.
 */
#include "DeploymentSettings.h"
#include "Preferences.h"
#include "SimpleCrypt.h"

#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_Preferences : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void freshStoreGivesDefaults();
    void savedValuesLoadBack();
    void passwordNeverStoredInClear();
    void emptyPasswordIsStoredEnciphered();
    void differentRandomBytesLoadSamePassword();
    void undecipherablePasswordLoadsEmpty();
    void emptyStoredPasswordKeepsField();
    void unreadableRegionFallsBack_data();
    void unreadableRegionFallsBack();
    void serverGetsScheme_data();
    void serverGetsScheme();
    void serverName_data();
    void serverName();
    void emptyServerMeansDefaultService_data();
    void emptyServerMeansDefaultService();
    void withoutDeploymentKeyStoredPasswordIsKept();
    void logHoldsNeitherPasswordNorKey();
    void regionLabels();

private:
    // Not a slot, so Qt Test does not run it as a test.
    static QByteArray settingsFileBytes();
};

void tst_Preferences::initTestCase()
{
    // Has to come before the first QSettings object. Where QSettings takes its directory from
    // QStandardPaths, this keeps the clear() in init() away from the user's real settings.
    QStandardPaths::setTestModeEnabled(true);
    // QSettings objects built without arguments find their store by these two names, so the tests
    // and Preferences meet in the same place.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    // The password tests need a key from the deployment. A failure in initTestCase() stops the run
    // here, instead of letting those tests fail one by one for the same reason.
    QVERIFY(DeploymentSettings::passwordStoreKey() != 0);
}

void tst_Preferences::init()
{
    // Runs before each test function and also before each row of a table, so no row sees what an
    // earlier one saved.
    QSettings().clear();
}

void tst_Preferences::cleanup()
{
    // Runs after a failed test as well. A test that returns early would otherwise leave the
    // variable pointing into a temporary directory that is already gone.
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
}

QByteArray tst_Preferences::settingsFileBytes()
{
    QSettings settings;
    // QSettings writes with a delay; without the sync the file could still lack what was just
    // saved.
    settings.sync();
    QFile file(settings.fileName());
    // A file that cannot be opened gives an empty result, in which no search finds anything. A
    // caller that checks for the absence of a text should first check that there are bytes at all.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

void tst_Preferences::freshStoreGivesDefaults()
{
    Preferences preferences;
    // The name, such as "de_DE", is what gets compared and stored, not the locale object with its
    // other properties.
    QCOMPARE(preferences.m_Language.name(), QLocale::system().name());
    QCOMPARE(preferences.m_Region, int(Preferences::Default));
    QVERIFY(preferences.m_CheckForSWUpdates);
    QVERIFY(preferences.m_CheckForFWUpdates);
    QVERIFY(preferences.m_KolvaneUser.isEmpty());
    QVERIFY(preferences.m_KolvanePassword.isEmpty());
    // The development deployment names no cloud service.
    QCOMPARE(preferences.m_KolvaneServer, DeploymentSettings::cloudServer());
    QVERIFY(preferences.m_KolvaneServer.isEmpty());
    // Reading writes nothing.
    QVERIFY(QSettings().allKeys().isEmpty());
}

void tst_Preferences::savedValuesLoadBack()
{
    {
        // The values differ from the defaults that freshStoreGivesDefaults() checks, so a field
        // that is not saved or not loaded shows up below. The first object is gone before the
        // second one loads.
        Preferences preferences;
        preferences.m_Language = QLocale(QStringLiteral("de_DE"));
        preferences.m_Region = Preferences::Japan;
        preferences.m_CheckForSWUpdates = false;
        preferences.m_CheckForFWUpdates = false;
        preferences.m_KolvaneUser = QStringLiteral("operator@print.example");
        // The non-ASCII letter shows whether the text survives being turned into bytes, enciphered
        // and turned back.
        preferences.m_KolvanePassword = QStringLiteral("s3cr3t Pässwort");
        preferences.SetKolvaneServer(QStringLiteral("colours.example"));
        preferences.Save();
    }

    QSettings settings;
    // Reads the raw keys, because a round trip alone would still pass if a key were renamed in
    // both Load() and Save(), while values already stored under the old name would be lost. Japan
    // is stored as the number 5.
    QCOMPARE(settings.value(QStringLiteral("Language")).toString(), QStringLiteral("de_DE"));
    QCOMPARE(settings.value(QStringLiteral("Region")).toInt(), 5);
    QCOMPARE(settings.value(QStringLiteral("Kolvane/KV Server")).toString(), QStringLiteral("https://colours.example"));
    QCOMPARE(settings.value(QStringLiteral("Kolvane/KV User")).toString(), QStringLiteral("operator@print.example"));

    Preferences loaded;
    QCOMPARE(loaded.m_Language.name(), QStringLiteral("de_DE"));
    QCOMPARE(loaded.m_Region, int(Preferences::Japan));
    QVERIFY(!loaded.m_CheckForSWUpdates);
    QVERIFY(!loaded.m_CheckForFWUpdates);
    QCOMPARE(loaded.m_KolvaneUser, QStringLiteral("operator@print.example"));
    QCOMPARE(loaded.m_KolvanePassword, QStringLiteral("s3cr3t Pässwort"));
    QCOMPARE(loaded.m_KolvaneServer, QStringLiteral("https://colours.example"));
    QCOMPARE(loaded.ServerName(), QStringLiteral("colours.example"));
}

void tst_Preferences::passwordNeverStoredInClear()
{
    const QString password = QStringLiteral("Tr0ub4dor-and-3");
    Preferences preferences;
    preferences.m_KolvanePassword = password;
    preferences.Save();

    const QByteArray file = settingsFileBytes();
    // Without this check the two searches below would also pass on an unreadable or empty file.
    QVERIFY(!file.isEmpty());
    QVERIFY(!file.contains(password.toUtf8()));
    // Base64 is only an encoding, so finding the password in that form would be as bad as finding
    // it in clear.
    QVERIFY(!file.contains(password.toUtf8().toBase64()));

    const QString stored = QSettings().value(QStringLiteral("Kolvane/KV Password")).toString();
    SimpleCrypt cipher(DeploymentSettings::passwordStoreKey());
    // The counterpart to the searches: the password is in the store and can be recovered with the
    // deployment key, so its absence from the file does not come from its not having been saved.
    QCOMPARE(cipher.decryptToString(stored), password);
    QCOMPARE(cipher.lastError(), SimpleCrypt::NoError);
}

void tst_Preferences::emptyPasswordIsStoredEnciphered()
{
    {
        Preferences preferences;
        preferences.Save();
    }
    // An empty password is enciphered like another one and gives a non-empty text. That keeps it
    // distinct from an empty entry, for which Load() leaves the field as it is, as
    // emptyStoredPasswordKeepsField() shows.
    QVERIFY(!QSettings().value(QStringLiteral("Kolvane/KV Password")).toString().isEmpty());
    QVERIFY(Preferences().m_KolvanePassword.isEmpty());
}

void tst_Preferences::differentRandomBytesLoadSamePassword()
{
    QStringList stored;
    for (quint8 randomByte : {quint8(0x11), quint8(0xEE)}) {
        SimpleCrypt cipher(DeploymentSettings::passwordStoreKey());
        // Replaces the random source with a fixed byte, which makes the two ciphertexts repeatable
        // and sure to be made with different bytes.
        cipher.setRandomByteSource([randomByte] { return randomByte; });
        stored << cipher.encryptToString(QStringLiteral("same password"));
    }
    // The same password and key must give different texts for different bytes; otherwise the loop
    // below would try one text twice. Loading then has to work without knowing which byte was
    // used.
    QVERIFY(stored.at(0) != stored.at(1));
    for (const QString& text : stored) {
        QSettings().setValue(QStringLiteral("Kolvane/KV Password"), text);
        QCOMPARE(Preferences().m_KolvanePassword, QStringLiteral("same password"));
    }
}

void tst_Preferences::undecipherablePasswordLoadsEmpty()
{
    SimpleCrypt otherKey(Q_UINT64_C(0x0F0E0D0C0B0A0908)); // a test key, not the deployment's
    // A well-formed ciphertext, but made with another key. It must load as an empty password and
    // not as the garbled result of deciphering it with the wrong key.
    QSettings().setValue(QStringLiteral("Kolvane/KV Password"), otherKey.encryptToString(QStringLiteral("pw")));
    QVERIFY(Preferences().m_KolvanePassword.isEmpty());

    QSettings().setValue(QStringLiteral("Kolvane/KV Password"), QStringLiteral("typed by hand"));
    // The expected warning has to be announced before the call that causes it, and the test fails
    // if it does not arrive. Here the stored text is not a ciphertext at all.
    QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    QVERIFY(Preferences().m_KolvanePassword.isEmpty());
}

void tst_Preferences::emptyStoredPasswordKeepsField()
{
    Preferences preferences;
    preferences.m_KolvanePassword = QStringLiteral("typed, not saved");
    // The empty value is stored after construction, so the explicit Load() meets a field that is
    // already filled. An empty entry says nothing about the password and leaves the field alone,
    // unlike an undecipherable one, which empties it.
    QSettings().setValue(QStringLiteral("Kolvane/KV Password"), QString());
    preferences.Load();
    QCOMPARE(preferences.m_KolvanePassword, QStringLiteral("typed, not saved"));
}

void tst_Preferences::unreadableRegionFallsBack_data()
{
    // The column is a QVariant because the store may hold a number or a text: "5" must be read as
    // 5, which is Japan.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("region");

    QTest::newRow("Europe") << QVariant(2) << int(Preferences::Europe);
    QTest::newRow("Japan as text") << QVariant(QStringLiteral("5")) << int(Preferences::Japan);
    // 42 and -1 are numbers but not regions, and "Asia" is a label and not a number. The three
    // fall back to Default, so m_Region can be relied on to hold a known region after loading.
    QTest::newRow("out of range") << QVariant(42) << int(Preferences::Default);
    QTest::newRow("negative") << QVariant(-1) << int(Preferences::Default);
    QTest::newRow("not a number") << QVariant(QStringLiteral("Asia")) << int(Preferences::Default);
}

void tst_Preferences::unreadableRegionFallsBack()
{
    QFETCH(QVariant, stored);
    QFETCH(int, region);
    QSettings().setValue(QStringLiteral("Region"), stored);
    QCOMPARE(Preferences().m_Region, region);
}

void tst_Preferences::serverGetsScheme_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("server");

    QTest::newRow("host alone") << "cloud.example" << "https://cloud.example";
    QTest::newRow("https") << "https://cloud.example" << "https://cloud.example";
    QTest::newRow("http") << "http://cloud.example" << "http://cloud.example";
    QTest::newRow("capital scheme") << "HTTPS://cloud.example" << "https://HTTPS://cloud.example";
    // The development deployment names no default service.
    QTest::newRow("empty") << "" << "";
    QTest::newRow("blanks") << "  " << "";
}

void tst_Preferences::serverGetsScheme()
{
    QFETCH(QString, typed);
    QFETCH(QString, server);
    Preferences preferences;
    preferences.SetKolvaneServer(typed);
    QCOMPARE(preferences.m_KolvaneServer, server);
}

void tst_Preferences::serverName_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("name");

    QTest::newRow("https host") << "https://cloud.example" << "cloud.example";
    // The part after the two slashes is the name, including port and path, not just the host.
    QTest::newRow("with port and path") << "http://cloud.example:8443/api" << "cloud.example:8443/api";
    // Starting with "http" is not enough to be cut: without the slashes the text is returned
    // whole.
    QTest::newRow("no slashes") << "httpcloud.example" << "httpcloud.example";
}

void tst_Preferences::serverName()
{
    QFETCH(QString, server);
    QFETCH(QString, name);
    // Puts the address straight into the store, so the name is taken from a loaded value and the
    // setter plays no part.
    QSettings().setValue(QStringLiteral("Kolvane/KV Server"), server);
    QCOMPARE(Preferences().ServerName(), name);
}

void tst_Preferences::emptyServerMeansDefaultService_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    // What is stored and what is loaded are separate columns because they differ for the default
    // service: the store holds an empty text, and loading turns it into the address the deployment
    // names.
    QTest::addColumn<QString>("storedAfterSave");
    QTest::addColumn<QString>("loaded");

    const QString defaultAddress = QStringLiteral("https://cloud.example");
    QTest::newRow("emptied field") << "https://own.example" << "" << "" << defaultAddress;
    // Stored by earlier releases for an emptied field.
    QTest::newRow("bare scheme stored") << "https://" << "https://own.example" << "https://own.example"
                                        << "https://own.example";
    QTest::newRow("default typed") << "https://own.example" << "cloud.example" << "" << defaultAddress;
    QTest::newRow("own server") << "" << "own.example" << "https://own.example" << "https://own.example";
    QTest::newRow("http kept as typed") << "" << "http://own.example" << "http://own.example"
                                        << "http://own.example";
}

void tst_Preferences::emptyServerMeansDefaultService()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(QString, storedAfterSave);
    QFETCH(QString, loaded);

    QTemporaryDir dir;
    const QString deployment = dir.filePath(QStringLiteral("deployment.ini"));
    // Works on a copy, so the other entries of the deployment, such as the password key, stay
    // available to Save(). The copy is made before the variable is redirected below.
    QFile::copy(DeploymentSettings::filePath(), deployment);
    {
        // The block ends the life of this QSettings object, which writes the new entry to the file
        // before the deployment is read from it.
        QSettings ini(deployment, QSettings::IniFormat);
        ini.setValue(QStringLiteral("Cloud/Server"), QStringLiteral("cloud.example"));
    }
    qputenv("OMBREL_DEPLOYMENT_FILE", deployment.toLocal8Bit());
    // Confirms that the redirected file is in use and that the server name gets its scheme, before
    // the rows rely on this default.
    QCOMPARE(Preferences::DefaultKolvaneServer(), QStringLiteral("https://cloud.example"));

    QSettings().setValue(QStringLiteral("Kolvane/KV Server"), stored);
    Preferences preferences;
    // A stored bare scheme counts as no address and loads as the default.
    if (stored == QLatin1String("https://"))
        QCOMPARE(preferences.m_KolvaneServer, QStringLiteral("https://cloud.example"));
    preferences.SetKolvaneServer(typed);
    preferences.Save();
    QCOMPARE(QSettings().value(QStringLiteral("Kolvane/KV Server")).toString(), storedAfterSave);
    // A new object reads the store afresh, so the empty entry is shown to lead to the default and
    // not just to an address remembered by the first object.
    QCOMPARE(Preferences().m_KolvaneServer, loaded);
}

void tst_Preferences::withoutDeploymentKeyStoredPasswordIsKept()
{
    const QString password = QStringLiteral("kept-without-key");
    {
        // Saved while the key is available, so there is a real ciphertext that the later save
        // could damage.
        Preferences preferences;
        preferences.m_KolvanePassword = password;
        preferences.Save();
    }
    const QString stored = QSettings().value(QStringLiteral("Kolvane/KV Password")).toString();
    QVERIFY(!stored.isEmpty());

    QTemporaryDir dir;
    // The file named here is not created, which leaves the program without a deployment key from
    // now on.
    qputenv("OMBREL_DEPLOYMENT_FILE", dir.filePath(QStringLiteral("absent.ini")).toLocal8Bit());
    {
        // Without the key the stored password cannot be read...
        QTest::ignoreMessage(QtWarningMsg, "No key set.");
        // Loading tries to decipher the stored text and fails for want of a key, which gives the
        // warning announced above and an empty field. Saving that field as it stands would wipe
        // out the stored password.
        Preferences preferences;
        QVERIFY(preferences.m_KolvanePassword.isEmpty());
        // ...nor replaced, neither by the clear text nor by an empty value; the
        // other settings are saved as usual.
        preferences.m_KolvanePassword = QStringLiteral("would-be-clear");
        preferences.m_KolvaneUser = QStringLiteral("operator");
        // The pattern asks for the words in this order, so the user is told both that the new
        // password was not saved and that the old one was kept.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("password.*not saved.*kept")));
        preferences.Save();
    }
    // The ciphertext must be the same text as before, not a new one, while the user name next to
    // it has changed.
    QCOMPARE(QSettings().value(QStringLiteral("Kolvane/KV Password")).toString(), stored);
    QCOMPARE(QSettings().value(QStringLiteral("Kolvane/KV User")).toString(), QStringLiteral("operator"));
    QVERIFY(!settingsFileBytes().contains("would-be-clear"));

    // With the key back the old password loads again.
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
    QCOMPARE(Preferences().m_KolvanePassword, password);
}

namespace {

// A Qt message handler is a plain function without a place for user data, so the log it fills has
// to be reached through this pointer. The handler does not check it: it must be set before the
// handler is installed and cleared after the handler is taken out.
QStringList* capturedLog = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    capturedLog->append(message);
    // The category is recorded as well as the message, so a secret appearing there would also be
    // found.
    if (context.category)
        capturedLog->append(QString::fromUtf8(context.category));
}

} // namespace

void tst_Preferences::logHoldsNeitherPasswordNorKey()
{
    const QString password = QStringLiteral("Zebra-Quartz-4711");
    const quint64 key = DeploymentSettings::passwordStoreKey();
    // Lists the forms in which a secret could appear: the password in clear and in Base64, and the
    // key in decimal, in hexadecimal and as written in the deployment file.
    QStringList secrets = {password,
                           QString::fromLatin1(password.toUtf8().toBase64()),
                           QString::number(key, 10),
                           QString::number(key, 16),
                           DeploymentSettings::text(QStringLiteral("Cipher/PasswordStoreKey"))};
    // Each line contains the empty string, so an empty entry in the list would make the check at
    // the end fail on the first line.
    secrets.removeAll(QString());

    QStringList log;
    capturedLog = &log;
    // Switches on the categories and levels that are off by default, such as debug output, so
    // their messages are captured too.
    QLoggingCategory::setFilterRules(QStringLiteral("*=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);

    {
        // From here until the old handler is back, there are no checks: a failing one would return
        // at once and leave the handler writing to a log that no longer exists. Results are kept
        // in variables and compared afterwards.
        Preferences preferences;
        preferences.m_KolvanePassword = password;
        preferences.Save();
    }
    const QString loaded = Preferences().m_KolvanePassword;
    SimpleCrypt cipher(key);
    const QString roundTrip = cipher.decryptToString(cipher.encryptToString(password));
    // Provokes the error paths one after another: a text that is no ciphertext, a ciphertext of
    // another key, and a cipher without a key. Error messages are the likeliest place to quote the
    // data they refuse.
    cipher.decryptToString(QStringLiteral("not a ciphertext"));
    SimpleCrypt otherKey(Q_UINT64_C(0x0F0E0D0C0B0A0908));
    cipher.decryptToString(otherKey.encryptToString(password));
    SimpleCrypt noKey;
    noKey.encryptToString(password);
    // And the save without a key, which does log.
    QTemporaryDir dir;
    qputenv("OMBREL_DEPLOYMENT_FILE", dir.filePath(QStringLiteral("absent.ini")).toLocal8Bit());
    {
        Preferences preferences;
        preferences.m_KolvanePassword = password;
        preferences.Save();
    }

    // The handler goes first and the pointer last, so no message arrives while the pointer is
    // null.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    capturedLog = nullptr;

    // Shows that the captured calls really handled the password; had they failed early, a clean
    // log would prove little.
    QCOMPARE(loaded, password);
    QCOMPARE(roundTrip, password);
    // The paths above do log (the missing key, the refused texts), so the
    // check below looks at real lines.
    QVERIFY(log.size() >= 3);
    for (const QString& line : qAsConst(log)) {
        // The comparison ignores case because hexadecimal digits may be printed in either case.
        // The failure text does not quote the line, so the test output does not reveal the secret
        // itself.
        for (const QString& secret : qAsConst(secrets))
            QVERIFY2(!line.contains(secret, Qt::CaseInsensitive), qPrintable(QStringLiteral("a secret in the log")));
    }
}

void tst_Preferences::regionLabels()
{
    // The position in the list is the stored number, so the order matters: "Japan" stands at index
    // 5, the value savedValuesLoadBack() finds in the store. RegionCount lies just past the last
    // label and must give an empty text.
    QCOMPARE(Preferences::RegionLabels(),
             QStringList({"Default", "Americas", "Europe", "UK", "Asia", "Japan"}));
    QVERIFY(Preferences::RegionLabel(Preferences::RegionCount).isEmpty());
}

// Runs with a QCoreApplication and no display. The moc file below belongs to the Q_OBJECT class
// defined in this source file.
QTEST_GUILESS_MAIN(tst_Preferences)
#include "tst_Preferences.moc"
