/*
 * Feeds literal reply strings to static functions of InstrumentConnection, and to
 * ReplyReader::firmwareBackup, and compares what they read from them; one table goes the other way
 * and turns a time into a command. Each test is a table of rows and a short body that runs once
 * per row. No instrument is connected and the rows share no state, so a failing row points at the
 * parsing or formatting alone.
 */
#include "InstrumentConnection.h"
#include "ReplyReader.h"

#include <QtTest>

// What a new connection reads from the instrument's replies, and its clock command.
class tst_InstrumentConnection : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds the table of a test by its name plus "_data", so the two slots of a pair must
    // be renamed together. Columns are fetched by name and type in the same way, and the names in
    // QFETCH must match those in addColumn.
    void firmwareVersion_data();
    void firmwareVersion();
    void replyWords_data();
    void replyWords();
    void clockCommand_data();
    void clockCommand();
    void firmwareParts_data();
    void firmwareParts();
    void fileSystemAndBackupWords_data();
    void fileSystemAndBackupWords();
};

using Version = QVector<qint64>;

void tst_InstrumentConnection::firmwareVersion_data()
{
    QTest::addColumn<QString>("reply");
    // An empty list stands for a reply that gives no version, and each such row expects
    // "supported" to be false.
    QTest::addColumn<Version>("version");
    QTest::addColumn<bool>("supported");

    // The limit is inclusive: 4.0.6370 passes, and the next row, one build lower, does not.
    QTest::newRow("the minimum") << "Ombrel Ravin Firmware 4.0.6370" << Version{4, 0, 6370} << true;
    QTest::newRow("one build older") << "Ombrel Ravin Firmware 4.0.6369" << Version{4, 0, 6369} << false;
    QTest::newRow("older minor version") << "Ombrel Ravin Firmware 3.9.9999" << Version{3, 9, 9999} << false;
    // The segments are compared from the left: minor 1 against 0 decides before build 0 is held
    // against 6370.
    QTest::newRow("newer minor, lower build") << "Ombrel Ravin Firmware 4.1.0" << Version{4, 1, 0} << true;
    // Compared as text, "10" would sort before "4" and this version would be refused.
    QTest::newRow("compared as numbers") << "Ombrel Ravin Firmware 10.0.0" << Version{10, 0, 0} << true;
    // A further segment is kept in the list and does no harm here, while firmwareParts turns four
    // segments away.
    QTest::newRow("a fourth segment") << "Ombrel Ravin Firmware 4.0.6370.2" << Version{4, 0, 6370, 2} << true;
    // The version is digits and dots only: a made-up number is no version.
    QTest::newRow("a segment that is no number") << "Ombrel Ravin Firmware 5.x.1" << Version{} << false;
    QTest::newRow("an empty segment") << "Ombrel Ravin Firmware 4..6370" << Version{} << false;
    QTest::newRow("no dotted version") << "X1 what 42" << Version{} << false;
    QTest::newRow("a word after the version") << "Ombrel Ravin Firmware 9.0.0 beta" << Version{} << false;
    // Tabs and double blanks between words still give four words, but a blank after the version,
    // as in a later row, makes the reply unreadable.
    QTest::newRow("tabs and runs of blanks") << "Ombrel\tRavin  Firmware 4.2.7105" << Version{4, 2, 7105} << true;
    QTest::newRow("three words") << "Ombrel Firmware 4.2.7105" << Version{} << false;
    QTest::newRow("a trailing blank") << "Ombrel Ravin Firmware 4.2.7105 " << Version{} << false;
    QTest::newRow("two segments") << "Ombrel Ravin Firmware 4.2" << Version{} << false;
    QTest::newRow("empty") << "" << Version{} << false;
    // A reply that is no text tells no version, whatever its digits.
    QTest::newRow("garbled") << QString::fromUtf8("Ombrel Ravin Firmware 9.0.0\xef\xbf\xbd") << Version{} << false;
    QTest::newRow("control bytes") << "Ombrel Ravin\x01 Firmware 9.0.0" << Version{} << false;
}

void tst_InstrumentConnection::firmwareVersion()
{
    QFETCH(QString, reply);
    QFETCH(Version, version);
    QFETCH(bool, supported);
    QCOMPARE(InstrumentConnection::firmwareVersion(reply), version);
    // The parsed list goes straight into the check, so isFirmwareSupported must also cope with an
    // empty one.
    QCOMPARE(InstrumentConnection::isFirmwareSupported(InstrumentConnection::firmwareVersion(reply)), supported);
}

void tst_InstrumentConnection::replyWords_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("monitor");
    QTest::addColumn<bool>("film");
    QTest::addColumn<bool>("entry");

    // A version that does not read is taken as the film edition's: it never allows M3.
    QTest::newRow("plain") << "Ombrel Ravin Firmware 4.2.7105" << false << false << false;
    QTest::newRow("monitor") << "Ombrel Monitor Loader 4.2.7105" << true << false << false;
    // The monitor word is matched with its letter case, unlike the film and entry words below.
    QTest::newRow("monitor in lower case") << "ombrel monitor loader 4.2.7105" << false << false << false;
    QTest::newRow("film") << "Ombrel KZ Firmware 4.2.7105" << false << true << false;
    // "kz" counts in any letter case and also as part of a longer word.
    QTest::newRow("film in lower case") << "Ombrel_kz Ravin Firmware 4.2.7105" << false << true << false;
    // The control byte spoils the version, so the reply counts as film although it has no "KZ" in
    // it.
    QTest::newRow("version garbled") << "Ombrel Ravin Firmware 4.2.7105\x01" << false << true << false;
    QTest::newRow("no version") << "X1 what 42" << false << true << false;
    // The entry edition is its model word, the whole reply, in any letter case.
    QTest::newRow("entry model") << "Ombrel_Corla" << false << true << true;
    QTest::newRow("entry in upper case") << "OMBREL_CORLA" << false << true << true;
    QTest::newRow("entry model cut short") << "Ombrel_Co" << false << true << false;
    // With a version that reads and more words around the model, the reply is neither entry nor
    // film.
    QTest::newRow("entry word among others") << "Ombrel_Corla Ravin Firmware 4.2.7105" << false << false << false;
    QTest::newRow("another model") << "Ombrel_Ravin" << false << true << false;
}

void tst_InstrumentConnection::replyWords()
{
    QFETCH(QString, reply);
    QFETCH(bool, monitor);
    QFETCH(bool, film);
    QFETCH(bool, entry);
    QCOMPARE(InstrumentConnection::isMonitorMode(reply), monitor);
    QCOMPARE(InstrumentConnection::isFilmEdition(reply), film);
    QCOMPARE(InstrumentConnection::isEntryEdition(reply), entry);
}

void tst_InstrumentConnection::clockCommand_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("command");
    QTest::newRow("no leading zeros") << QDateTime(QDate(2025, 4, 4), QTime(9, 5, 7)) << "Clock Set 4 4 2025 9 5 7";
    // This row fixes the order as month, day, year: in the row above both month and day are 4, so
    // a swap would go unseen there.
    QTest::newRow("two digits everywhere") << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58))
                                           << "Clock Set 12 31 2024 23 59 58";
    QTest::newRow("midnight") << QDateTime(QDate(2026, 1, 1), QTime(0, 0, 0)) << "Clock Set 1 1 2026 0 0 0";
}

void tst_InstrumentConnection::clockCommand()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, command);
    QCOMPARE(InstrumentConnection::clockCommand(time), command);
}

// Takes the bare version without the words before it, and gives the parts back as text; anything
// but three runs of digits gives an empty list.
void tst_InstrumentConnection::firmwareParts_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("parts");
    QTest::newRow("three parts") << "4.2.7105" << QStringList{"4", "2", "7105"};
    // Only a dotted number is a firmware version.
    QTest::newRow("an empty part") << "4..7105" << QStringList{};
    QTest::newRow("a letter") << "4.a.7105" << QStringList{};
    // A plain number conversion would accept "-2", so the parts have to be checked for digits.
    QTest::newRow("a sign") << "4.-2.7105" << QStringList{};
    QTest::newRow("blanks around") << " 4.2.7105 " << QStringList{};
    QTest::newRow("words") << "Firmware.is.new" << QStringList{};
    QTest::newRow("two parts") << "4.2" << QStringList{};
    QTest::newRow("four parts") << "4.2.7105.1" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void tst_InstrumentConnection::firmwareParts()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, parts);
    QCOMPARE(InstrumentConnection::firmwareParts(reply), parts);
}

// Both readers get every reply, so a row also shows that a word meant for one is not misread by
// the other: "INVALID" marks the file system corrupt but says nothing about a backup.
void tst_InstrumentConnection::fileSystemAndBackupWords_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("corrupt");  // as "VERSION GET FFS" answers
    QTest::addColumn<int>("backup");    // as "FILE INFO BACKUP" answers: 1 there, 0 none, -1 does not read
    QTest::newRow("none") << "NONE" << false << 0;
    // Blanks and line ends around the word are ignored, as is its letter case.
    QTest::newRow("none in lower case, the channel's blanks") << " none\r\n" << false << 0;
    QTest::newRow("a backup") << "FACTORY 4.2.7105" << false << 1;
    QTest::newRow("invalid") << "INVALID" << true << -1;
    QTest::newRow("invalid in lower case") << "invalid" << true << -1;
    QTest::newRow("sound") << "OK" << false << -1;
    QTest::newRow("empty") << "" << false << -1;
    // What one fault makes of a reply: no backup's word, no backup's description.
    QTest::newRow("\"NONE\" cut short") << "NO" << false << -1;
    QTest::newRow("\"INVALID\" cut short") << "INVA" << false << -1;
    QTest::newRow("a confirmation") << "SUCCESS" << false << -1;
    QTest::newRow("a description without its version") << "FACTORY" << false << -1;
    // The dot at the end leaves the last segment empty, so the version does not read and no backup
    // is reported.
    QTest::newRow("a description whose version is cut") << "FACTORY 4.2." << false << -1;
    QTest::newRow("another word") << "NONE OK" << false << -1;
}

void tst_InstrumentConnection::fileSystemAndBackupWords()
{
    QFETCH(QString, reply);
    QFETCH(bool, corrupt);
    QFETCH(int, backup);
    QCOMPARE(InstrumentConnection::isFileSystemCorrupt(reply), corrupt);
    // An empty optional means the reply does not read, which must stay distinct from a clear "no
    // backup".
    const std::optional<bool> present = ReplyReader::firmwareBackup(reply);
    // Folds the three outcomes into one number for the table: true gives 1, false 0, and an empty
    // optional -1 without being dereferenced.
    QCOMPARE(present ? int(*present) : -1, backup);
}

// Runs without an application object, since these tests need no event loop or window.
QTEST_APPLESS_MAIN(tst_InstrumentConnection)
#include "tst_InstrumentConnection.moc"
