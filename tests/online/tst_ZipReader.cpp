/*
 * Checks two ways of unpacking a zip held in memory, the first entry into a byte array and a whole
 * archive into a folder, against size caps and damaged data. The archives are built in memory by
 * the fake services, and the damaged ones have one byte of their compressed data altered. Caps are
 * set exactly at the real size and one byte below it, which pins them as inclusive. Entry names
 * are judged apart from extraction, and the last test opens the archive module from a folder that
 * lacks it.
 */
#include "FakeCloudService.h"
#include "FakeUpdateServer.h"
#include "ZipArchive.h"
#include "ZipReader.h"

#include <QDirIterator>
#include <QTemporaryDir>

#include <QtTest>

class tst_ZipReader : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryWithinCaps_data();
    void firstEntryWithinCaps();
    void extractAllCountsWhatComesOut_data();
    void extractAllCountsWhatComesOut();
    void entryNames_data();
    void entryNames();
    void archiveModuleMissing();
};

void tst_ZipReader::firstEntryWithinCaps_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("archiveCap");
    QTest::addColumn<qint64>("entryCap");
    QTest::addColumn<QByteArray>("expected");   // empty: refused
    QTest::addColumn<QString>("error");

    // The marker is 9 bytes long, so the entry unpacks to 1800 bytes; the cap rows below use 1800
    // (accepted) and 1799 (refused).
    const QByteArray content = QByteArray("<cc:CxF/>").repeated(200);
    const QByteArray archive = FakeCloudService::zip(content);
    // A zip local header has 30 fixed bytes, with the name length in bytes 26 and 27 and the extra
    // field length in bytes 28 and 29, low byte first. A 5-byte name without extra field would put
    // the data at 35. quint8 keeps a length byte above 127 from turning negative.
    QByteArray damaged = archive;
    // Flip a byte of the compressed data, after the local header, name and extra field.
    const int dataStart = 30 + quint8(archive[26]) + 256 * quint8(archive[27]) + quint8(archive[28])
        + 256 * quint8(archive[29]);
    // XOR with a non-zero value is sure to change the byte. The headers stay intact, so the
    // refusal must come from the data and not read "not a zip".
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
    // An empty expected entry stands for refusal, so no row can expect an empty entry to succeed.
    // The next line also requires that a refused archive hands out no partial bytes.
    QCOMPARE(ok, !expected.isEmpty());
    QCOMPARE(entry, expected);
    if (!ok)
        QVERIFY2(message.contains(error), qPrintable(message));
}

void tst_ZipReader::extractAllCountsWhatComesOut_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<qint64>("archiveCap");
    QTest::addColumn<qint64>("entryCap");
    QTest::addColumn<qint64>("totalCap");
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<int>("failed");
    QTest::addColumn<QString>("error");   // empty: unpacked to the end

    const QByteArray hundred(100, 'a');
    const QByteArray two = FakeUpdateServer::zip({{QStringLiteral("a.cxf"), hundred, false},
                                                  {QStringLiteral("Sub/b.cxf"), hundred, false}});
    QByteArray damaged = FakeCloudService::zip(QByteArray("<cc:CxF/>").repeated(200), QStringLiteral("a.cxf"));
    const int dataStart = 30 + quint8(damaged[26]) + 256 * quint8(damaged[27]) + quint8(damaged[28])
        + 256 * quint8(damaged[29]);
    damaged[dataStart + 5] = char(damaged[dataStart + 5] ^ 0x55);

    const qint64 big = 1 << 20;
    QTest::newRow("both at their caps") << two << big << qint64(100) << qint64(200) << QStringList{"a.cxf", "Sub/b.cxf"} << 0
                                        << QString();
    // A breached cap is reported through the error text and stops the run, while the failed count
    // stays 0.
    QTest::newRow("entry over its cap") << two << big << qint64(99) << qint64(1000) << QStringList() << 0
                                        << "entry is larger";
    // The first entry brings the total to 100, within 150; the second would bring it to 200. What
    // was already written stays.
    QTest::newRow("total over its cap") << two << big << qint64(100) << qint64(150) << QStringList{"a.cxf"} << 0
                                        << "unpacks to more than 150";
    QTest::newRow("archive over its cap") << two << qint64(two.size() - 1) << qint64(100) << qint64(200) << QStringList() << 0
                                          << "archive is larger";
    // Damage is the opposite case: the entry is counted as failed, the error stays empty and the
    // run goes to its end.
    QTest::newRow("damaged entry") << damaged << big << big << big << QStringList() << 1 << QString();
}

void tst_ZipReader::extractAllCountsWhatComesOut()
{
    QFETCH(QByteArray, archive);
    QFETCH(qint64, archiveCap);
    QFETCH(qint64, entryCap);
    QFETCH(qint64, totalCap);
    QFETCH(QStringList, written);
    QFETCH(int, failed);
    QFETCH(QString, error);
    QTemporaryDir target;
    ZipReader::Options options;
    options.caps = {archiveCap, entryCap, totalCap};

    const ZipReader::Extraction result = ZipReader::extractAll(archive, target.path(), options);

    QCOMPARE(result.readable, archive.size() <= archiveCap);
    QCOMPARE(result.files, written.size());
    QCOMPARE(result.failed.size(), failed);
    // Every string contains the empty string, so a row without an error needs its own test for
    // emptiness.
    QVERIFY2(error.isEmpty() ? result.error.isEmpty() : result.error.contains(error), qPrintable(result.error));
    QCOMPARE(result.complete(), error.isEmpty() && failed == 0);
    // Only whole entries are left behind, and nothing half-written beside them.
    for (const QString& name : written)
        QCOMPARE(QFileInfo(target.filePath(name)).size(), qint64(100));
    QStringList files;
    // Hidden files and subfolders are included so that a leftover temporary file would show up
    // wherever it lies.
    QDirIterator it(target.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(target.path()).relativeFilePath(it.next());
    // The iterator gives no fixed order, so both lists are sorted before they are compared.
    files.sort();
    QStringList expected = written;
    expected.sort();
    QCOMPARE(files, expected);
}

void tst_ZipReader::entryNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("file") << "A.cxf" << true;
    QTest::newRow("nested file") << "Templates/Sub/A.cxf" << true;
    QTest::newRow("folder entry") << "Templates/" << true;
    QTest::newRow("dots inside a name") << "a..b.cxf" << true;
    QTest::newRow("parent") << "../A.cxf" << false;
    QTest::newRow("parent inside") << "Templates/../../A.cxf" << false;
    // This name would resolve to the target folder itself and is refused all the same.
    QTest::newRow("parent as folder entry") << "Templates/../" << false;
    QTest::newRow("current folder") << "./A.cxf" << false;
    QTest::newRow("absolute") << "/abs.cxf" << false;
    QTest::newRow("backslash") << "a\\b.cxf" << false;
    QTest::newRow("drive letter") << "C:/x.cxf" << false;
    QTest::newRow("drive-relative") << "c:x.cxf" << false;
    QTest::newRow("empty part") << "a//b.cxf" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("root folder entry") << "/" << false;
}

void tst_ZipReader::entryNames()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(ZipReader::isSafeEntryName(name), safe);
}

void tst_ZipReader::archiveModuleMissing()
{
    // The zip format comes from a module beside the program; a folder
    // without it opens nothing and says why.
    const QByteArray archive = FakeCloudService::zip(QByteArray("<cc:CxF/>"));
    QTemporaryDir empty;
    QString error;
    // The third argument is the folder to look in. The same bytes open below without it, so the
    // failure here comes from the folder and not from the archive.
    QVERIFY(!ZipArchive::open(archive, &error, empty.path()));
    QVERIFY2(error.contains(QStringLiteral("libOmbrelZipArchive.so")), qPrintable(error));
    QVERIFY(ZipArchive::open(archive, &error));
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc output is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_ZipReader)
#include "tst_ZipReader.moc"
