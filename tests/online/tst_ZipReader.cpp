#include "FakeCloudService.h"
#include "ZipReader.h"

#include <QtTest>

class tst_ZipReader : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryWithinCaps_data();
    void firstEntryWithinCaps();
};

void tst_ZipReader::firstEntryWithinCaps_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("archiveCap");
    QTest::addColumn<qint64>("entryCap");
    QTest::addColumn<QByteArray>("expected");   // empty: refused
    QTest::addColumn<QString>("error");

    const QByteArray content = QByteArray("<cc:CxF/>").repeated(200);
    const QByteArray archive = FakeCloudService::zip(content);
    QByteArray damaged = archive;
    // Flip a byte of the compressed data, after the local header, name and extra field.
    const int dataStart = 30 + quint8(archive[26]) + 256 * quint8(archive[27]) + quint8(archive[28])
        + 256 * quint8(archive[29]);
    damaged[dataStart + 5] = char(damaged[dataStart + 5] ^ 0x55);

    QTest::newRow("whole entry") << archive << qint64(1 << 20) << qint64(1 << 20) << content << QString();
    QTest::newRow("entry at its cap") << archive << qint64(1 << 20) << qint64(content.size()) << content << QString();
    QTest::newRow("not a zip") << QByteArray("plain text, no archive") << qint64(1 << 20) << qint64(1 << 20)
                               << QByteArray() << "not a zip";
    QTest::newRow("empty body") << QByteArray() << qint64(1 << 20) << qint64(1 << 20) << QByteArray() << "not a zip";
    QTest::newRow("archive over its cap") << archive << qint64(archive.size() - 1) << qint64(1 << 20) << QByteArray()
                                          << "archive is larger";
    QTest::newRow("entry over its cap") << archive << qint64(1 << 20) << qint64(content.size() - 1) << QByteArray()
                                        << "entry is larger";
    QTest::newRow("damaged data") << damaged << qint64(1 << 20) << qint64(1 << 20) << QByteArray() << "damaged";
}

void tst_ZipReader::firstEntryWithinCaps()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, archiveCap);
    QFETCH(qint64, entryCap);
    QFETCH(QByteArray, expected);
    QFETCH(QString, error);

    QByteArray entry;
    QString message;
    const bool ok = ZipReader::firstEntry(archive, archiveCap, entryCap, entry, message);
    QCOMPARE(ok, !expected.isEmpty());
    QCOMPARE(entry, expected);
    if (!ok)
        QVERIFY2(message.contains(error), qPrintable(message));
}

QTEST_GUILESS_MAIN(tst_ZipReader)
#include "tst_ZipReader.moc"
