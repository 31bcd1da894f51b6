/*
 * Runs the readers of the cached lists over small XML documents and compares what they kept with
 * short texts. For most tests a data row supplies the file content; the test writes it into the
 * cache folder, plain or enciphered, builds the reader and flattens its result into one string, so
 * a single comparison covers order, keys and fields. The last test bypasses the cache and feeds
 * deeply nested XML from memory to the parsing function. The cache folder and the captured log
 * lines are shared, so both are emptied before every row.
 */
#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "KolvaneList.h"
#include "KolvaneListReader.h"
#include "LogCapture.h"
#include "PaletteList.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Writes a list file into the cache folder of the current settings.
void writeListFile(const QString& fileName, const QByteArray& content, bool enciphered)
{
    const QString path = KolvaneCache::folder(Preferences()) + fileName;
    // The folder has to be made each time, because init() removes the cache root and opening a
    // QFile creates no directories. A failing check returns from this helper only; the calling
    // test goes on with the failure recorded.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    if (enciphered) {
        // The device is given the unopened file and is the only thing opened here. Being declared
        // after the file, it is also destroyed before it.
        SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
        QVERIFY(device.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(device.write(content), qint64(content.size()));
        device.close();
    } else {
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
}

// Writes each entry as key=name/revision/status, for example b2=Two/7/1. The first arg call fills
// %1 to %3 in one pass and the second fills %4. A list without entries gives an empty string.
QString entriesText(const KolvaneList& list)
{
    QStringList entries;
    for (auto it = list.Entries.cbegin(); it != list.Entries.cend(); ++it)
        entries << QStringLiteral("%1=%2/%3/%4").arg(it.key(), it->Name, it->LibraryRevisionNumber).arg(int(it->Status));
    return entries.join(QLatin1Char(';'));
}

// Joins seven fields per palette in a fixed order. An empty field leaves its commas standing, so a
// palette without a brand reads p1,,s2,f1,pc1,w1,First.
QString conditionsText(const QVector<PaletteList::PaletteCondition>& palettes)
{
    QStringList texts;
    for (const PaletteList::PaletteCondition& p : palettes)
        texts << QStringList{p.PaletteOID, p.BrandOwnerOID, p.SubstrateOID, p.FinishOID, p.PrintingConditionOID,
                             p.WorkflowOID, p.Name}
                     .join(QLatin1Char(','));
    return texts.join(QLatin1Char(';'));
}

// Builds one palette element. An empty id, brand or substrate leaves the whole element out instead
// of writing it empty. Status 0 and the nested Extra element are in every palette, so each row
// also shows that neither keeps a palette from being read.
QByteArray palette(const char* id, const char* brand, const char* substrate, const char* name)
{
    QByteArray xml = "<Palette>";
    if (*id)
        xml += QByteArray("<PaletteOID>") + id + "</PaletteOID>";
    xml += QByteArray("<Status>0</Status>");
    if (*brand)
        xml += QByteArray("<BrandOwnerOID>") + brand + "</BrandOwnerOID>";
    if (*substrate)
        xml += QByteArray("<SubstrateOID>") + substrate + "</SubstrateOID>";
    return xml + "<FinishOID>f1</FinishOID><PrintingConditionOID>pc1</PrintingConditionOID><WorkflowOID>w1</WorkflowOID>"
        + "<Name>" + name + "</Name><Extra><Deep>x</Deep></Extra></Palette>";
}

} // namespace

// The readers of the cached cloud lists, over small files written here.
class tst_KolvaneListReaders : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase() { LogCapture::stop(); }

    void kolvaneList_data();
    void kolvaneList();
    void paletteList_data();
    void paletteList();
    void filter_data();
    void filter();
    void millionLevelsDeep_data();
    void millionLevelsDeep();
};

// The test mode and both names come before the Preferences object, since Qt derives standard paths
// and default settings from them. Server and user are saved because writeListFile() builds the
// cache folder from freshly made Preferences.
void tst_KolvaneListReaders::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    Preferences preferences;
    preferences.SetKolvaneServer(QStringLiteral("lists.example"));
    preferences.m_KolvaneUser = QStringLiteral("reader");
    preferences.Save();
    LogCapture::start();
}

// Without the removal the missing file row would find the file of the row before it, and without
// the clearing old log lines would count against the next row.
void tst_KolvaneListReaders::init()
{
    QDir(KolvaneCache::rootFolder()).removeRecursively();
    LogCapture::clear();
}

void tst_KolvaneListReaders::kolvaneList_data()
{
    // Writing and reading have separate cipher flags so that a row can make them disagree. An
    // empty debugLine means that nothing at all may be logged.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("writtenEnciphered");
    QTest::addColumn<bool>("readEnciphered");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("debugLine");

    // The file names b2 before b1 while the expected text has b1 first. The entry inside Other is
    // no direct child of the list and must not appear; b1 lacks revision and status, which read as
    // empty and 0.
    const QByteArray full = "<DbObject><BrandOwner><BrandOwnerOID>b2</BrandOwnerOID><Name>Two</Name>"
                            "<LibraryRevisionNumber>7</LibraryRevisionNumber><Status>1</Status></BrandOwner>"
                            "<Other><BrandOwner><BrandOwnerOID>hidden</BrandOwnerOID></BrandOwner></Other>"
                            "<BrandOwner><BrandOwnerOID>b1</BrandOwnerOID><Name>One</Name></BrandOwner></DbObject>";
    QTest::newRow("entries by OID, other children skipped")
        << full << false << false << QStringLiteral("b1=One//0;b2=Two/7/1") << QString();
    QTest::newRow("enciphered read enciphered") << full << true << true << QStringLiteral("b1=One//0;b2=Two/7/1")
                                                << QString();
    // The opening tag has 10 characters and the closing tag 11, so mid(10, size - 21) is the bare
    // content. It is wrapped again one level deeper, under another root.
    QTest::newRow("root of any name") << QByteArray("<Answer><DbObject>") + full.mid(10, full.size() - 21)
            + "</DbObject></Answer>"
                                      << false << false << QStringLiteral("b1=One//0;b2=Two/7/1") << QString();
    // The name arrives while the OID is still empty, so an entry is kept under the empty key; once
    // b9 is read, the same name is kept under that key as well.
    QTest::newRow("name before OID leaves an entry under the empty OID")
        << QByteArray("<DbObject><BrandOwner><Name>Early</Name><BrandOwnerOID>b9</BrandOwnerOID></BrandOwner></DbObject>")
        << false << false << QStringLiteral("=Early//0;b9=Early//0") << QString();
    QTest::newRow("an empty name stores nothing")
        << QByteArray("<DbObject><BrandOwner><Name></Name><BrandOwnerOID>b9</BrandOwnerOID></BrandOwner></DbObject>")
        << false << false << QStringLiteral("b9=//0") << QString();
    QTest::newRow("a repeated OID keeps the later entry")
        << QByteArray("<DbObject><BrandOwner><BrandOwnerOID>b1</BrandOwnerOID><Name>Old</Name></BrandOwner>"
                      "<BrandOwner><BrandOwnerOID>b1</BrandOwnerOID><Name>New</Name></BrandOwner></DbObject>")
        << false << false << QStringLiteral("b1=New//0") << QString();
    // The text 01 counts as 1, so the status is compared as a number and not as text. Another
    // number, a word and an empty element all give 0.
    for (const auto& status : {std::make_pair("1", 1), std::make_pair("01", 1), std::make_pair("2", 0),
                               std::make_pair("x", 0), std::make_pair("", 0)}) {
        QTest::newRow(qPrintable(QStringLiteral("status \"%1\"").arg(QLatin1String(status.first))))
            << QByteArray("<DbObject><BrandOwner><BrandOwnerOID>b1</BrandOwnerOID><Status>") + status.first
                + "</Status></BrandOwner></DbObject>"
            << false << false << QStringLiteral("b1=//%1").arg(status.second) << QString();
    }
    QTest::newRow("enciphered file read plain") << full << true << false << QString() << QString();
    QTest::newRow("plain file read enciphered") << full << false << true << QString() << QString();
    QTest::newRow("error document")
        << QByteArray("<Response><Error><ErrorCode>42</ErrorCode><Message>no</Message></Error></Response>") << false
        << false << QString() << QStringLiteral("KolvaneList: could not retrieve data. Error Code : 42");
    // The stray bracket breaks the XML inside the second name. The OID b2 had been read by then,
    // so its entry stays, with an empty name.
    QTest::newRow("XML error midway keeps earlier entries")
        << QByteArray("<DbObject><BrandOwner><BrandOwnerOID>b1</BrandOwnerOID><Name>One</Name></BrandOwner>"
                      "<BrandOwner><BrandOwnerOID>b2</BrandOwnerOID><Name>T<wo</Name></BrandOwner></DbObject>")
        << false << false << QStringLiteral("b1=One//0;b2=//0") << QString();
    // This XML is well formed, yet the element inside Name stops the reading: b2 remains without a
    // name and b3 is not reached.
    QTest::newRow("a text element holding elements ends the walk")
        << QByteArray("<DbObject><BrandOwner><BrandOwnerOID>b1</BrandOwnerOID></BrandOwner>"
                      "<BrandOwner><BrandOwnerOID>b2</BrandOwnerOID><Name><b>x</b></Name></BrandOwner>"
                      "<BrandOwner><BrandOwnerOID>b3</BrandOwnerOID></BrandOwner></DbObject>")
        << false << false << QStringLiteral("b1=//0;b2=//0") << QString();
    // Empty content tells kolvaneList() to write no file, so this row stands for an absent file
    // and not for one of zero length.
    QTest::newRow("missing file") << QByteArray() << false << false << QString() << QString();
}

void tst_KolvaneListReaders::kolvaneList()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, writtenEnciphered);
    QFETCH(bool, readEnciphered);
    QFETCH(QString, expected);
    QFETCH(QString, debugLine);
    if (!content.isEmpty())
        writeListFile(QStringLiteral("BrandOwner.xml"), content, writtenEnciphered);
    const KolvaneList list(QStringLiteral("BrandOwner.xml"), QStringLiteral("BrandOwner"), readEnciphered);
    QCOMPARE(entriesText(list), expected);
    // An unreadable or missing file must give an empty list in silence; only the error document
    // row expects a line. On failure the captured lines are printed.
    if (debugLine.isEmpty())
        QVERIFY2(LogCapture::lines().isEmpty(), qPrintable(LogCapture::lines().join(QLatin1Char('\n'))));
    else
        QCOMPARE(LogCapture::lines(), QStringList{debugLine});
}

// There is no flag for reading here because the PaletteList constructor is given only a file name.
// The row with a plain file shows that it expects enciphered content.
void tst_KolvaneListReaders::paletteList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("writtenEnciphered");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all fields, status ignored, extra children skipped")
        << QByteArray("<DbObject>") + palette("p2", "b1", "s1", "Second") + palette("p1", "", "s2", "First")
            + "</DbObject>"
        << true << QStringLiteral("p1,,s2,f1,pc1,w1,First;p2,b1,s1,f1,pc1,w1,Second");
    QTest::newRow("a repeated id keeps the later palette")
        << QByteArray("<DbObject>") + palette("p1", "b1", "", "Old") + palette("p1", "b2", "", "New") + "</DbObject>"
        << true << QStringLiteral("p1,b2,,f1,pc1,w1,New");
    QTest::newRow("a palette without id is kept under the empty id")
        << QByteArray("<DbObject>") + palette("", "b1", "", "Nameless") + "</DbObject>" << true
        << QStringLiteral(",b1,,f1,pc1,w1,Nameless");
    QTest::newRow("plain file is unreadable") << QByteArray("<DbObject>") + palette("p1", "", "", "x") + "</DbObject>"
                                              << false << QString();
    // The undeclared entity is an XML error inside the second palette. Unlike the half-read entry
    // in the KolvaneList row, the unfinished p2 is dropped completely.
    QTest::newRow("XML error midway keeps earlier palettes")
        << QByteArray("<DbObject>") + palette("p1", "", "", "Kept") + "<Palette><PaletteOID>p2</PaletteOID><Name>&bad;"
        << true << QStringLiteral("p1,,,f1,pc1,w1,Kept");
}

void tst_KolvaneListReaders::paletteList()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, writtenEnciphered);
    QFETCH(QString, expected);
    writeListFile(QStringLiteral("PaletteListNew.xml"), content, writtenEnciphered);
    const PaletteList list(QStringLiteral("PaletteListNew.xml"));
    QVector<PaletteList::PaletteCondition> all;
    // Five empty filters restrict nothing, so this call returns every palette the reader kept.
    list.DidGetPaletteConditionsWithFilter(all, QString(), QString(), QString(), QString(), QString());
    QCOMPARE(conditionsText(all), expected);
    QVERIFY(LogCapture::lines().isEmpty());
}

void tst_KolvaneListReaders::filter_data()
{
    QTest::addColumn<QStringList>("filters");   // brand owner, substrate, finish, printing condition, workflow
    QTest::addColumn<QStringList>("expectedIds");

    // filter() writes the palettes in the order p4, p2, p1, p3, so the ascending ids expected here
    // cannot come from the file order.
    QTest::newRow("no filter: every palette by ascending id") << QStringList{"", "", "", "", ""}
                                                               << QStringList{"p1", "p2", "p3", "p4"};
    QTest::newRow("one filter") << QStringList{"b1", "", "", "", ""} << QStringList{"p2", "p4"};
    QTest::newRow("two filters") << QStringList{"b1", "s1", "", "", ""} << QStringList{"p4"};
    QTest::newRow("an empty field never matches a filter") << QStringList{"", "s2", "", "", ""}
                                                           << QStringList{"p1"};
    QTest::newRow("letter case counts") << QStringList{"B1", "", "", "", ""} << QStringList{};
    QTest::newRow("later filters") << QStringList{"", "", "f1", "pc1", "w1"} << QStringList{"p1", "p2", "p3", "p4"};
}

void tst_KolvaneListReaders::filter()
{
    QFETCH(QStringList, filters);
    QFETCH(QStringList, expectedIds);
    writeListFile(QStringLiteral("PaletteListNew.xml"),
                  QByteArray("<DbObject>") + palette("p4", "b1", "s1", "D") + palette("p2", "b1", "", "B")
                      + palette("p1", "", "s2", "A") + palette("p3", "b2", "", "C") + "</DbObject>",
                  true);
    const PaletteList list(QStringLiteral("PaletteListNew.xml"));
    // The vector starts with one blank palette. Were it not emptied by the call, an empty id would
    // head the list and every row would fail.
    QVector<PaletteList::PaletteCondition> matches{PaletteList::PaletteCondition{}};   // cleared first
    list.DidGetPaletteConditionsWithFilter(matches, filters[0], filters[1], filters[2], filters[3], filters[4]);
    QStringList ids;
    for (const PaletteList::PaletteCondition& p : qAsConst(matches))
        ids << p.PaletteOID;
    QCOMPARE(ids, expectedIds);
}

void tst_KolvaneListReaders::millionLevelsDeep_data()
{
    QTest::addColumn<QByteArray>("inner");
    QTest::addColumn<int>("palettes");
    QTest::addColumn<bool>("damaged");
    const QByteArray list = "<DbObject><Palette><PaletteOID>P-1</PaletteOID><Name>One</Name>"
                            "<LibraryRevisionNumber>3</LibraryRevisionNumber><Status>1</Status></Palette></DbObject>";
    QTest::newRow("a list inside") << list << 1 << false;
    QTest::newRow("nothing inside") << QByteArray() << 0 << false;
    QTest::newRow("never closed") << list << 1 << true;
}

// The one walk of every cloud list reader holds no recursion: a million
// nested elements are read, the list inside them found, an unclosed
// nesting reported as damaged after what was read.
void tst_KolvaneListReaders::millionLevelsDeep()
{
    QFETCH(QByteArray, inner);
    QFETCH(int, palettes);
    QFETCH(bool, damaged);
    // A million levels once; the other forms need no such depth.
    const int levels = QTest::currentDataTag() == QLatin1String("a list inside") ? 1000000 : 1000;
    QByteArray xml = "<Response>" + QByteArray("<n>").repeated(levels) + inner;
    // The unclosed form ends with the Response tag while 1000 inner elements are still open, which
    // makes the document malformed after the list.
    if (QTest::currentDataTag() != QLatin1String("never closed"))
        xml += QByteArray("</n>").repeated(levels) + "</Response>";
    else
        xml += "</Response>";
    QBuffer buffer(&xml);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    const KolvaneListReader::PaletteListContent content = KolvaneListReader::readPaletteList(&buffer);
    QCOMPARE(content.palettes.size(), palettes);
    // The guard keeps first() from being called on an empty vector. The unclosed row passes
    // through here too: its palette must be delivered although the content is reported as damaged.
    if (palettes > 0) {
        QCOMPARE(content.palettes.first().id, QStringLiteral("P-1"));
        QCOMPARE(content.palettes.first().revision, QStringLiteral("3"));
        QVERIFY(content.palettes.first().active);
    }
    QCOMPARE(content.damaged, damaged);
}

// The tests need an event-capable core application but no widgets. The moc output is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_KolvaneListReaders)
#include "tst_KolvaneListReaders.moc"
