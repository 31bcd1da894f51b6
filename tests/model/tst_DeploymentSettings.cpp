/*
 * Checks the settings read from the file that OMBREL_DEPLOYMENT_FILE names, or from the default
 * file when the variable is unset, and that a missing or malformed value reads as 0 or empty. Each
 * test sets or clears the variable before it reads, so none relies on what an earlier one left
 * behind. Since the file changes between rows of one process, the getters have to follow it on
 * each call; a value cached from the first read would fail the later rows.
 */
#include "DeploymentSettings.h"

#include <QTemporaryDir>
#include <QtTest>

class tst_DeploymentSettings : public QObject
{
    Q_OBJECT

private slots:
    void buildWritesEveryKey();
    void malformedValuesReadAsEmpty_data();
    void malformedValuesReadAsEmpty();
    void missingFileReadsAsEmpty();

private:
    // The folder lives as long as the test object and is removed with it; each row overwrites the
    // same deployment.ini inside.
    QTemporaryDir m_dir;
    void writeFile(const QByteArray& contents);
};

void tst_DeploymentSettings::writeFile(const QByteArray& contents)
{
    const QString path = m_dir.filePath(QStringLiteral("deployment.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
    // Closing writes out the buffered bytes before the settings open the file by its path.
    file.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", path.toLocal8Bit());
}

void tst_DeploymentSettings::buildWritesEveryKey()
{
    qunsetenv("OMBREL_DEPLOYMENT_FILE");
    QVERIFY(QFileInfo::exists(DeploymentSettings::filePath()));
    QVERIFY(DeploymentSettings::passwordStoreKey() != 0);
    QVERIFY(DeploymentSettings::paletteCacheKey() != 0);
    QVERIFY(DeploymentSettings::passwordStoreKey() != DeploymentSettings::paletteCacheKey());
    // Development builds name no cloud service: nothing is requested.
    QVERIFY(DeploymentSettings::cloudServer().isEmpty());
    QVERIFY(DeploymentSettings::profilePasswordKey() != 0);
    // With the comparison further up, these two make the three keys differ pairwise.
    QVERIFY(DeploymentSettings::profilePasswordKey() != DeploymentSettings::passwordStoreKey());
    QVERIFY(DeploymentSettings::profilePasswordKey() != DeploymentSettings::paletteCacheKey());
    QVERIFY(!DeploymentSettings::cloudApplicationId().isEmpty());
    QCOMPARE(DeploymentSettings::serviceKeyBlock().size(), 16);
    QVERIFY(!DeploymentSettings::cloudServiceUser().isEmpty());
    QVERIFY(!DeploymentSettings::cloudServicePassword().isEmpty());
    QVERIFY(DeploymentSettings::cloudPublicAddress().startsWith(QLatin1String("https://")));
    // Development builds name no update server: nothing is checked.
    QVERIFY(DeploymentSettings::updateServer().isEmpty());
}

void tst_DeploymentSettings::malformedValuesReadAsEmpty_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<quint64>("expectedKey");
    QTest::addColumn<int>("expectedBlockSize");

    // The 0x prefix selects base 16, so "0x10" is 16, and two hex digits make one byte, so "00ff"
    // is 2 bytes. Without the prefix the number is decimal, as in the next row.
    QTest::newRow("hex") << QByteArray("0x10") << QByteArray("00ff") << quint64(16) << 2;
    QTest::newRow("decimal") << QByteArray("42") << QByteArray("") << quint64(42) << 0;
    // One bad digit voids the whole value: the result is 0 and no bytes, not the part that could
    // be read.
    QTest::newRow("garbage key") << QByteArray("0xZZ") << QByteArray("0g") << quint64(0) << 0;
    // Three digits do not fill whole bytes, so the block is empty rather than one byte long.
    QTest::newRow("odd digits") << QByteArray("") << QByteArray("abc") << quint64(0) << 0;
}

void tst_DeploymentSettings::malformedValuesReadAsEmpty()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, block);
    QFETCH(quint64, expectedKey);
    QFETCH(int, expectedBlockSize);
    writeFile("[Cipher]\nPasswordStoreKey=" + key + "\n[Instrument]\nServiceKeyBlock=" + block + "\n");
    QCOMPARE(DeploymentSettings::passwordStoreKey(), expectedKey);
    QCOMPARE(DeploymentSettings::serviceKeyBlock().size(), expectedBlockSize);
}

void tst_DeploymentSettings::missingFileReadsAsEmpty()
{
    // The variable is set but its file was never created, so the reads must come back empty and
    // not fall back to the default file.
    qputenv("OMBREL_DEPLOYMENT_FILE", m_dir.filePath(QStringLiteral("absent.ini")).toLocal8Bit());
    QCOMPARE(DeploymentSettings::passwordStoreKey(), quint64(0));
    QVERIFY(DeploymentSettings::cloudServer().isEmpty());
    QVERIFY(DeploymentSettings::serviceKeyBlock().isEmpty());
}

QTEST_GUILESS_MAIN(tst_DeploymentSettings)
#include "tst_DeploymentSettings.moc"
