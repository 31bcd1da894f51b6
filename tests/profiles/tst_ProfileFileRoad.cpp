// A profile travels over the real parts: read from the simulated instrument,
// exported to a profile file, read back from the file, stored on the
// instrument under another name and read from there: it is the profile it was.

#include "InstrumentSource.h"
#include "SimulatedInstrument.h"
#include "UserProfile.h"
#include "UserProfileFile.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

class tst_ProfileFileRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void instrumentToFileAndBack();

private:
    static void compareProfiles(const UserProfile& actual, const UserProfile& expected);

    // Holds the deployment file and the exported profile, and removes both when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    OmbrelSimControl m_sim;
};

void tst_ProfileFileRoad::initTestCase()
{
    // Sends the standard paths to test locations, so the user's own data is not touched.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QFile deployment(m_dir.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(deployment.open(QIODevice::WriteOnly));
    deployment.write("[Cipher]\nPasswordStoreKey=0x0badc0de12345678\n");
    // Closing flushes the text to disk before the path is passed on.
    deployment.close();
    // Set before the simulator is loaded and connected, so that the steps after this can already
    // find the file.
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(deployment.fileName()));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
}

void tst_ProfileFileRoad::cleanupTestCase()
{
    spectro.FreeDLL();
}

// A failed check returns from this helper only, not from the test, so the call belongs at the end
// of a test.
void tst_ProfileFileRoad::compareProfiles(const UserProfile& a, const UserProfile& e)
{
    QCOMPARE(a.getLoginPw(), e.getLoginPw());
    QCOMPARE(a.getSecurityLevel(), e.getSecurityLevel());
    QCOMPARE(a.getHandPref(), e.getHandPref());
    QCOMPARE(a.getBlueToothActive(), e.getBlueToothActive());
    QCOMPARE(a.getBeeperVolume(), e.getBeeperVolume());
    QCOMPARE(a.getPowerMode(), e.getPowerMode());
    QCOMPARE(a.getLanguage(), e.getLanguage());
    QCOMPARE(a.getAvatar(), e.getAvatar());
    QVERIFY(a.colorSettings == e.colorSettings);
    QVERIFY(a.functionSettings == e.functionSettings);
    // With the key lists known to be equal, every lookup in the loop finds a tool on both sides.
    QCOMPARE(a.tools.keys(), e.tools.keys());
    for (const int key : e.tools.keys()) {
        const Tool& at = a.tools[key];
        const Tool& et = e.tools[key];
        QCOMPARE(at.getToolType(), et.getToolType());
        QCOMPARE(at.getLabel(), et.getLabel());
        // The label in the message tells which tool differs.
        QVERIFY2(at.getColorSettings() == et.getColorSettings(), qPrintable(et.getLabel()));
        QVERIFY2(at.getFunctionSettings() == et.getFunctionSettings(), qPrintable(et.getLabel()));
        QCOMPARE(at.getActiveFunctions().getActiveSettings(), et.getActiveFunctions().getActiveSettings());
    }
}

void tst_ProfileFileRoad::instrumentToFileAndBack()
{
    InstrumentSource source(nullptr);
    source.ReadFeatures();
    UserProfile original;
    QVERIFY(source.DidGetUserProfile(original, QStringLiteral("Default")));
    QVERIFY(!original.tools.isEmpty());
    // These three edits make the profile differ from the one just read, so a step that silently
    // fell back to the default profile would be noticed.
    original.setLoginPw(QStringLiteral("4711"));
    original.functionSettings.setCyanYN(2.37f);
    original.colorSettings.setDe2000L(1.23);
    QString stored = QStringLiteral("Stored first");
    QVERIFY(source.DidSetUserProfile(original, stored));
    UserProfile first;
    // The copy is later compared with this profile rather than with the original. Both have then
    // been stored on and read from the instrument, so only the way through the file and the second
    // store can make a difference.
    QVERIFY(source.DidGetUserProfile(first, stored));

    const QString path = m_dir.filePath(QStringLiteral("Default.qjb"));
    QString name = QStringLiteral("Default");
    UserProfileFile exported(path);
    QVERIFY2(exported.DidSetUserProfile(first, name), qPrintable(exported.errorString()));

    UserProfile fromFile;
    // A second object on the same path has to take everything from the file, with nothing left
    // over from the export.
    UserProfileFile imported(path);
    QVERIFY2(imported.DidGetUserProfile(fromFile, QStringLiteral("From file")), qPrintable(imported.errorString()));
    // A name of its own keeps the copy apart from "Stored first", so reading it back cannot return
    // the earlier profile.
    QString copyName = QStringLiteral("From file");
    QVERIFY(source.DidSetUserProfile(fromFile, copyName));
    UserProfile copy;
    QVERIFY(source.DidGetUserProfile(copy, copyName));
    compareProfiles(copy, first);
}

QTEST_MAIN(tst_ProfileFileRoad)
#include "tst_ProfileFileRoad.moc"
