/*
 * The tests call the program's DataAccessor on a fresh database and check its answers against rows
 * read back with plain SQL. Content arrives by two routes: helpers insert rows directly where a
 * state must exist beforehand, and the accessor's own methods insert them where that insertion is
 * under test. Cloud libraries also depend on files in the cache folder, so their tests write a
 * palette list or palette files before listing. Refusals by the database are provoked with
 * temporary triggers, which a test drops again before its later checks. The last test reads one
 * stored value through every reader, including DBSource and a transfer file.
 */
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "JobTemplate.h"
#include "LocalContent.h"
#include "TransferFile.h"

#include <QFile>

#include <QtTest>

#include <memory>

using namespace LocalContent;

// Qt Test pairs a slot with the "_data" slot of the same name and runs init and cleanup around
// each data row, so no row sees libraries or cache files left by another.
class tst_ColorLibraryCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checkDuplicatesMakesNamesUnique_data();
    void checkDuplicatesMakesNamesUnique();
    void addColorLibraryStoresTheUniqueNameAndNeverAMessage();
    void localLibrariesThenCloudLibrariesWithTheirDescriptions();
    void deeplyNestedPaletteListIsRead();
    void namesDifferingInCaseAreListedRenamedAndDeletedApart();
    void cachedPaletteFileDecidesTheCloudType();
    void paletteIdsThatCannotNameAFileAreRefused_data();
    void paletteIdsThatCannotNameAFileAreRefused();
    void failedDeleteRollsBackAndReportsFalse();
    void readOnlyFlagAndDesignationRecords();
    void deleteColorRemovesOnlyThatLibrarysColor();
    void readOnlyMarkReadsAlikeEverywhere_data();
    void readOnlyMarkReadsAlikeEverywhere();

private:
    static QStringList itemTexts();
    // Owns the database of the current row. It is held by pointer so that cleanup can destroy it
    // between rows, while the test object itself lives for the whole run.
    std::unique_ptr<TestDatabase> _database;
    // Taken once, when the test object is built and before init has opened a database. The tests
    // go on using this one pointer for every database that follows.
    DataAccessor* _db = DataAccessor::Instance();
};

// Building TestDatabase switches QStandardPaths to its test locations, which must happen before
// open() clears the cache root, or the user's own cache folder would be the one removed.
void tst_ColorLibraryCatalogue::init()
{
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

// The destructor's body resets the accessor's database path before the temporary folder, a member,
// is deleted, so the accessor is pointed away from the file first.
void tst_ColorLibraryCatalogue::cleanup()
{
    _database.reset();
}

// Each item as "type|name|description|readOnly".
QStringList tst_ColorLibraryCatalogue::itemTexts()
{
    // The vector starts with a job item that is no library. It must be gone from the result, which
    // shows that getColorLibraryItems replaces the content instead of appending to it.
    QVector<GeneralListItem> items{GeneralListItem{QStringLiteral("left over"), {}, GeneralListItem::E_Job, false}};
    DataAccessor::Instance()->getColorLibraryItems(items);
    QStringList texts;
    // The type prints as a number: 1 for a local library, 2 for a cloud library whose palette file
    // is cached, 3 for one without that file. Name and description go in through a single arg
    // call, so a place marker inside a name is not filled with the description.
    for (const GeneralListItem& item : items)
        texts.append(QStringLiteral("%1|%2|%3|%4").arg(item.type).arg(item.name, item.description).arg(item.readOnly));
    return texts;
}

// The expected numbers follow one rule: a name that is not taken stays as it is; otherwise the
// suffix is one more than the count of libraries matching the name as a LIKE prefix, raised until
// the result is free.
void tst_ColorLibraryCatalogue::checkDuplicatesMakesNamesUnique_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free name") << QStringList{QStringLiteral("Beta")} << "Alpha" << "Alpha";
    // Two libraries begin with "Alpha", so the suffix is 2 + 1 = 3.
    QTest::newRow("taken, one more begins with it")
        << QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha-2")} << "Alpha" << "Alpha-3";
    // "Alphabet" matches the prefix too, so the count is 2 and "-2" is skipped although nobody
    // uses it.
    QTest::newRow("longer name counts") << QStringList{QStringLiteral("Alpha"), QStringLiteral("Alphabet")} << "Alpha"
                                        << "Alpha-3";
    // The count of 2 gives "Gray-A-3", which exists, so the number moves on to 4.
    QTest::newRow("candidate taken") << QStringList{QStringLiteral("Gray-A"), QStringLiteral("Gray-A-3")} << "Gray-A"
                                     << "Gray-A-4";
    // The test for a taken name respects case, so "mix" does not block "Mix". The prefix count
    // ignores case, which is why the next row reaches 3 and not 2.
    QTest::newRow("other case only: exact test first") << QStringList{QStringLiteral("mix")} << "Mix" << "Mix";
    QTest::newRow("both cases taken") << QStringList{QStringLiteral("Mix"), QStringLiteral("mix")} << "Mix" << "Mix-3";
    QTest::newRow("apostrophe") << QStringList{QStringLiteral("O'Neil")} << "O'Neil" << "O'Neil-2";
    // The percent sign in the name is not escaped in the pattern, so "50 Red" is counted as well:
    // 2 matches, suffix 3.
    QTest::newRow("percent is a wildcard")
        << QStringList{QStringLiteral("50%"), QStringLiteral("50 Red")} << "50%" << "50%-3";
    QTest::newRow("underscore is a wildcard")
        << QStringList{QStringLiteral("A_B"), QStringLiteral("AxB")} << "A_B" << "A_B-3";
    // The unique name fits the name limit: the name is shortened to make room for the number.
    const QString full(255, QLatin1Char('n'));
    QTest::newRow("255 characters") << QStringList{full} << full << QString(253, QLatin1Char('n')) + QStringLiteral("-2");
    // Only the full name matches the 255 character prefix, so the first candidate is again 253
    // characters and "-2". That one is taken, and the number rises to 3 at the same length.
    QTest::newRow("255 characters, the shortened name taken")
        << QStringList{full, QString(253, QLatin1Char('n')) + QStringLiteral("-2")} << full
        << QString(253, QLatin1Char('n')) + QStringLiteral("-3");
}

void tst_ColorLibraryCatalogue::checkDuplicatesMakesNamesUnique()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    for (const QString& library : existing)
        addLibrary(library);
    // The name is rewritten in place. QFETCH made a local copy, so the row's own data stays
    // unchanged. The last argument is the length limit that the 255 character rows test.
    _db->checkDuplicates(name, QStringLiteral("color_libraries"), 255);
    QCOMPARE(name, expected);
}

// The argument goes in as the wanted name and comes back as the stored one, so a caller must go on
// with the returned value, not with the name it asked for.
void tst_ColorLibraryCatalogue::addColorLibraryStoresTheUniqueNameAndNeverAMessage()
{
    QString name = QStringLiteral("Spot");
    QVERIFY(_db->addColorLibrary(name));
    QCOMPARE(name, QStringLiteral("Spot"));
    // The variable still holds "Spot", which is now taken, so this second call has to store and
    // return "Spot-2".
    QVERIFY(_db->addColorLibrary(name));
    QCOMPARE(name, QStringLiteral("Spot-2"));
    QVERIFY(!_db->getColorLibraryReadOnly(name));

    // An insert the database refuses: false, and the argument still a name.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE INSERT ON color_libraries BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // "Spot" and "Spot-2" both match, giving 3. The argument changes although the insert fails,
    // because the unique name is worked out before the insert is tried.
    QString refused = QStringLiteral("Spot");
    QVERIFY(!_db->addColorLibrary(refused));
    QCOMPARE(refused, QStringLiteral("Spot-3"));
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse")));
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM color_libraries ORDER BY id")),
             (QStringList{QStringLiteral("Spot"), QStringLiteral("Spot-2")}));
}

// Both pairs are inserted against their listed order, so the result cannot come from row order.
// Only P-1 gets a palette file and a list entry; P-2 has neither and must still be listed, as type
// 3 with a blank revision.
void tst_ColorLibraryCatalogue::localLibrariesThenCloudLibrariesWithTheirDescriptions()
{
    QCOMPARE(itemTexts(), QStringList());   // an empty database empties the vector

    // The date text must reappear unchanged in the description, time part included, and the text
    // 'true' must count as a read-only mark.
    addLibrary(QStringLiteral("beta"), QStringLiteral("2026-03-04T05:06:07"), QStringLiteral("true"));
    addLibrary(QStringLiteral("Alpha"), QStringLiteral("2025-12-31"), 0);
    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("alpha cloud"), QStringLiteral("P-2")));
    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("Zeta cloud"), QStringLiteral("P-1")));
    QVERIFY(writePaletteList({{QStringLiteral("P-1"), QStringLiteral("7")}}));
    QVERIFY(writePaletteFile(QStringLiteral("P-1")));

    QCOMPARE(itemTexts(), (QStringList{
                              QStringLiteral("1|Alpha|Alpha - 2025-12-31|0"),
                              QStringLiteral("1|beta|beta - 2026-03-04T05:06:07|1"),
                              // Cloud libraries in byte order; a palette the list lacks has no revision.
                              QStringLiteral("2|Zeta cloud|Zeta cloud - Revision 7|1"),
                              QStringLiteral("3|alpha cloud|alpha cloud - Revision |1"),
                          }));
    // The names-only getter has to agree with the full list: cloud libraries alone, with "Z"
    // before "a" as in byte order.
    QList<QString> names;
    _db->getKolvaneColorLibraryItems(names);
    QCOMPARE(names, (QList<QString>{QStringLiteral("Zeta cloud"), QStringLiteral("alpha cloud")}));
}

// The cached palette list is outside input: nesting far deeper than a
// recursive reader survives is read, and the list inside it still counts
// (the shared reader is taken to a million levels in tst_KolvaneListReaders).
void tst_ColorLibraryCatalogue::deeplyNestedPaletteListIsRead()
{
    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("Cloud"), QStringLiteral("P-1")));
    // This puts 200000 elements around the list's "DbObject". Revision 4 in the result can come
    // only from the entry inside them, so a reader that gave up on the way would leave the
    // revision blank.
    QVERIFY(writePaletteList({{QStringLiteral("P-1"), QStringLiteral("4")}}, 200000));
    // Without the palette file the library would be listed as type 3, whatever the list says.
    QVERIFY(writePaletteFile(QStringLiteral("P-1")));
    QCOMPARE(itemTexts(), QStringList{QStringLiteral("2|Cloud|Cloud - Revision 4|1")});
}

void tst_ColorLibraryCatalogue::namesDifferingInCaseAreListedRenamedAndDeletedApart()
{
    const int upper = addLibrary(QStringLiteral("Mix"));
    const int lower = addLibrary(QStringLiteral("mix"));
    addLibraryColor(upper, {QStringLiteral("upper colour")});
    addLibraryColor(lower, {QStringLiteral("lower colour")});
    // The size is checked first because QCOMPARE leaves the test on a mismatch, which keeps at(0)
    // and at(1) below within range.
    QCOMPARE(itemTexts().size(), 2);
    QVERIFY(itemTexts().at(0).startsWith(QStringLiteral("1|Mix|")));
    QVERIFY(itemTexts().at(1).startsWith(QStringLiteral("1|mix|")));

    // The old name comes first, then the new one. A match that ignored case would rename "Mix"
    // too, and the next two checks would show it.
    QVERIFY(_db->renameColorLibrary({QStringLiteral("mix"), QStringLiteral("mix 2")}));
    QVERIFY(_db->doesColorLibraryExist(QStringLiteral("Mix")));
    QVERIFY(!_db->doesColorLibraryExist(QStringLiteral("mix")));
    QVERIFY(_db->deleteColorLibrary(QStringLiteral("Mix")));
    // The join shows that the deletion took the colours of "Mix" with it and that the renamed
    // library kept its own, since colours hang on the library's id and not on its name.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT l.name, c.name FROM color_libraries l "
                                                  "JOIN colors c ON c.color_library_id = l.id")),
             QStringList{QStringLiteral("mix 2|lower colour")});
}

// No palette list is written here, so the type can depend on the file alone. Removing the file and
// writing it again must show in the next listing, so the answer may not be remembered between
// calls.
void tst_ColorLibraryCatalogue::cachedPaletteFileDecidesTheCloudType()
{
    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("Cloud"), QStringLiteral("{P-9}")));
    QVERIFY(writePaletteFile(QStringLiteral("{P-9}")));
    // value(0) gives an empty string for an empty list, so a missing library fails the comparison
    // instead of reading out of range.
    QCOMPARE(itemTexts().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
    QVERIFY(QFile::remove(paletteFile(QStringLiteral("{P-9}"))));
    QCOMPARE(itemTexts().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("3"));
    QVERIFY(writePaletteFile(QStringLiteral("{P-9}")));
    QCOMPARE(itemTexts().value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("2"));
}

// Each id would be unfit as part of a file name: two hold a slash, one begins with a dot, one has
// no characters.
void tst_ColorLibraryCatalogue::paletteIdsThatCannotNameAFileAreRefused_data()
{
    QTest::addColumn<QString>("paletteId");
    QTest::newRow("parent") << "../x";
    QTest::newRow("slash") << "a/b";
    QTest::newRow("dot file") << ".hidden";
    QTest::newRow("empty") << "";
}

void tst_ColorLibraryCatalogue::paletteIdsThatCannotNameAFileAreRefused()
{
    QFETCH(QString, paletteId);
    QVERIFY(!_db->addKolvaneLibrary(QStringLiteral("Cloud"), paletteId));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM KV_color_libraries")).toInt(), 0);

    // A row stored by other means: listed as a missing palette, never looked for,
    // and its id is not handed out.
    QVERIFY(run(QStringLiteral("INSERT INTO KV_color_libraries (name, PaletteOID) VALUES (?, ?)"),
                {QStringLiteral("Cloud"), paletteId}));
    // The folder has to exist for "../x" to lead through it to the x.cxf written next. A lookup
    // that built the path from the raw id would find that file and report type 2 instead of 3.
    QDir().mkpath(cacheFolder() + QStringLiteral("Palettes"));
    DatabaseFixture::writeFile(cacheFolder() + QStringLiteral("x.cxf"), "outside the palette folder");
    QCOMPARE(itemTexts(), QStringList{QStringLiteral("3|Cloud|Cloud - Revision |1")});
    // The earlier content must be cleared on refusal, so that a caller who ignores the result does
    // not go on with an old id.
    QString found = QStringLiteral("previous");
    QVERIFY(!_db->DidGetPaletteOIDWithName(found, QStringLiteral("Cloud")));
    QCOMPARE(found, QString());
}

void tst_ColorLibraryCatalogue::failedDeleteRollsBackAndReportsFalse()
{
    const int library = addLibrary(QStringLiteral("Kept"));
    addLibraryColor(library, {QStringLiteral("Red")});
    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("Cloud"), QStringLiteral("P1")));
    // The library goes, then its colours by cascade: a refusal of the cascade
    // must leave the library in place.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse BEFORE DELETE ON colors BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // A cloud library is refused at its own row, so this covers a delete whose very first
    // statement fails, beside the local one that fails in the cascade.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER refuse_cloud BEFORE DELETE ON KV_color_libraries BEGIN SELECT RAISE(ABORT, 'no'); END")));
    // SQLite's ABORT undoes just the failing statement and leaves a surrounding transaction open.
    // The accessor has to roll back itself, or later work would run inside the abandoned
    // transaction.
    QVERIFY(!_db->deleteColorLibrary(QStringLiteral("Kept")));
    QVERIFY(!_db->deleteKVColorLibrary(QStringLiteral("Cloud")));
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse")));
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER temp.refuse_cloud")));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM colors")).toInt(), 1);
    QVERIFY(_db->doesColorLibraryExist(QStringLiteral("Kept")));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM KV_color_libraries")).toInt(), 1);

    // No transaction is left open: the next delete goes through.
    QVERIFY(_db->deleteColorLibrary(QStringLiteral("Kept")));
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM colors")).toInt(), 0);
    // Deleting a name that does not exist counts as success: true means the library is not there
    // afterwards, not that a row was removed.
    QVERIFY(_db->deleteColorLibrary(QStringLiteral("never there")));
}

void tst_ColorLibraryCatalogue::readOnlyFlagAndDesignationRecords()
{
    QString name = QStringLiteral("Lib");
    QVERIFY(_db->addColorLibrary(name));
    QVERIFY(!_db->getColorLibraryReadOnly(name));
    // An empty name is refused, while reading the mark of an unknown library simply gives false,
    // as the check on "absent" shows.
    QVERIFY(!_db->markColorLibraryReadOnly(QString()));
    QVERIFY(_db->markColorLibraryReadOnly(name));
    QVERIFY(_db->getColorLibraryReadOnly(name));
    QVERIFY(!_db->getColorLibraryReadOnly(QStringLiteral("absent")));

    QVERIFY(_db->addKolvaneLibrary(QStringLiteral("Cloud"), QStringLiteral("P1")));
    QString paletteId;
    QVERIFY(_db->DidGetPaletteOIDWithName(paletteId, QStringLiteral("Cloud")));
    QCOMPARE(paletteId, QStringLiteral("P1"));
    QVERIFY(!_db->DidGetKolvaneColorLibraryDesignationReset(QStringLiteral("Cloud")));
    QVERIFY(_db->DidSetKolvaneColorLibraryDesignationReset(QStringLiteral("Cloud")));
    // A name without a cloud library is recorded all the same. Its palette id stays blank, which
    // is the empty second field in the rows compared below.
    QVERIFY(_db->DidSetKolvaneColorLibraryDesignationReset(QStringLiteral("Unregistered")));
    QVERIFY(_db->DidGetKolvaneColorLibraryDesignationReset(QStringLiteral("Cloud")));
    QCOMPARE(DatabaseFixture::rows(QStringLiteral(
                 "SELECT name, PaletteOID FROM KV_color_libraries_KV_designation_reset ORDER BY id")),
             (QStringList{QStringLiteral("Cloud|P1"), QStringLiteral("Unregistered|")}));
}

// All three colours share one name, so only the row id can tell them apart, and the library name
// given with it must match the row's owner.
void tst_ColorLibraryCatalogue::deleteColorRemovesOnlyThatLibrarysColor()
{
    const int first = addLibrary(QStringLiteral("First"));
    const int second = addLibrary(QStringLiteral("Second"));
    const int firstRed = addLibraryColor(first, {QStringLiteral("Red")});
    const int namesake = addLibraryColor(first, {QStringLiteral("Red")});
    const int secondRed = addLibraryColor(second, {QStringLiteral("Red")});
    // By its row: the other Red of the library and the other library's Red stay.
    QVERIFY(_db->deleteColor(QStringLiteral("First"), firstRed));
    // Another library's row, and a row that is no more, delete nothing.
    QVERIFY(_db->deleteColor(QStringLiteral("First"), secondRed));
    QVERIFY(_db->deleteColor(QStringLiteral("First"), firstRed));
    // The calls above return true even when nothing is deleted, so the remaining rows are what
    // proves which colour went.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT id, color_library_id FROM colors ORDER BY id")),
             (QStringList{QStringLiteral("%1|%2").arg(namesake).arg(first),
                          QStringLiteral("%1|%2").arg(secondRed).arg(second)}));
}

void tst_ColorLibraryCatalogue::readOnlyMarkReadsAlikeEverywhere_data()
{
    QTest::addColumn<QString>("stored");   // an SQL literal
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("1") << "1" << true;
    QTest::newRow("2") << "2" << true;
    QTest::newRow("-1") << "-1" << true;
    // A fraction must not be cut to a whole number first: 0.5 would become 0 and read as writable.
    QTest::newRow("0.5") << "0.5" << true;
    QTest::newRow("'true'") << "'true'" << true;
    QTest::newRow("'TRUE'") << "'TRUE'" << true;
    QTest::newRow("'yes'") << "'yes'" << true;
    QTest::newRow("'on'") << "'on'" << true;
    // Text is compared without trimming. "'True '" is true like other non-empty text, and "'
    // false'" is true as well, because with its blank it is no longer the word "false".
    QTest::newRow("'True ' with a blank") << "'True '" << true;
    QTest::newRow("' false' with a blank") << "' false'" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.0") << "0.0" << false;
    QTest::newRow("'0'") << "'0'" << false;
    QTest::newRow("'false'") << "'false'" << false;
    QTest::newRow("'FaLsE'") << "'FaLsE'" << false;
    QTest::newRow("''") << "''" << false;
    QTest::newRow("NULL") << "NULL" << false;
}

// One stored read-only mark reads the same to the library and template
// readers, the lists, the getters, the template's transfer file and the
// guard that keeps a read-only library's colours: a number is true when not
// 0, a text unless it is empty, "0" or "false" in any case.
void tst_ColorLibraryCatalogue::readOnlyMarkReadsAlikeEverywhere()
{
    QFETCH(QString, stored);
    QFETCH(bool, readOnly);

    const QString library = QStringLiteral("Marked");
    const int libraryId = addLibrary(library);
    const int red = addLibraryColor(libraryId, ColorRow(QStringLiteral("Red"), {QStringLiteral("LAB")}));
    const int blue = addLibraryColor(libraryId, ColorRow(QStringLiteral("Blue"), {QStringLiteral("LAB")}));
    const QString jobTemplate = QStringLiteral("Marked Template");
    const int templateId = addTemplate(jobTemplate);
    addPatch(templateId, ColorRow(QStringLiteral("Paper"), {QStringLiteral("LAB")}), 1);
    // The literal is put into the statement text instead of being bound, so that a row can supply
    // a number, a quoted text or NULL. No WHERE is needed, as the fresh database holds one library
    // and one template.
    QVERIFY(run(QStringLiteral("UPDATE color_libraries SET IsReadOnly = %1").arg(stored)));
    QVERIFY(run(QStringLiteral("UPDATE job_templates SET IsReadOnly = %1").arg(stored)));

    DBSource source;
    Ombrel::ColorLibrary read;
    QVERIFY(source.DidGetColorLibrary(read, library));
    QCOMPARE(read.isReadOnly(), readOnly);
    QCOMPARE(itemTexts(), QStringList{QStringLiteral("1|Marked|Marked - 2026-01-02|%1").arg(readOnly)});
    QCOMPARE(_db->getColorLibraryReadOnly(library), readOnly);

    Ombrel::JobTemplate readTemplate;
    QVERIFY(source.DidGetJobTemplate(readTemplate, jobTemplate));
    QCOMPARE(readTemplate.isReadOnly(), readOnly);
    QVector<GeneralListItem> templates;
    _db->getJobTemplateItems(templates);
    QCOMPARE(templates.size(), 1);
    QCOMPARE(templates.first().readOnly, readOnly);
    QCOMPARE(_db->getJobTemplateReadOnly(jobTemplate), readOnly);
    const QString transferName = QStringLiteral("readOnlyMark");
    QVERIFY(_db->writeJobTemplateTransferFile(jobTemplate, transferName, jobTemplate));
    QFile transfer(TransferFile::path(transferName));
    QVERIFY(transfer.open(QIODevice::ReadOnly));
    const QByteArray written = transfer.readAll();
    transfer.close();
    // The file is closed before removal, since Windows does not delete an open file, and removed
    // before the check below, so a failing check does not leave it behind.
    TransferFile::remove(transferName);
    // The line breaks on both sides make this match a whole line, so a value such as 10 could not
    // pass for 1. The file's content is printed on failure.
    QVERIFY2(written.contains(readOnly ? "\nReadonly=1\n" : "\nReadonly=0\n"), written.constData());

    // The guard: a read-only library keeps its colours, a writable one lets them go.
    Ombrel::ColorLibraryColor replacement;
    replacement.setName(QStringLiteral("Green"));
    // When writable, Blue becomes Green and then Red is deleted, leaving Green alone. When
    // read-only, both calls must return false and both colours stay. False here means refused,
    // unlike deleting a row that is not there, which returns true.
    QCOMPARE(source.replaceColor(library, blue, replacement), !readOnly);
    QCOMPARE(_db->deleteColor(library, red), !readOnly);
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT name FROM colors ORDER BY name")),
             readOnly ? (QStringList{QStringLiteral("Blue"), QStringLiteral("Red")}) : QStringList{QStringLiteral("Green")});
}

// The tests need no windows, so a main without a GUI application is enough. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ColorLibraryCatalogue)
#include "tst_ColorLibraryCatalogue.moc"
