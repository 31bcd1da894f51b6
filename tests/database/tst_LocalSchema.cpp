#include "DataAccessor.h"
#include "DatabaseFixture.h"
#include "ColorLibraryTableSet.h"
#include "JobTemplateTableSet.h"
#include "SqlTruth.h"

#include <memory>

#include <QTest>

using namespace DatabaseFixture;

// Lets the pointer travel through a QVariant, which addColumn() and QFETCH need. The variant is
// copied on the way, so the pointer has to be a shared one.
Q_DECLARE_METATYPE(std::shared_ptr<TableSet>)

class tst_LocalSchema : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void fixedColumnPositions_data();
    void fixedColumnPositions();
    void autoincrementTables();
    void deletingAParentLeavesNoOrphan_data();
    void deletingAParentLeavesNoOrphan();
    void truthValues_data();
    void truthValues();
    void namesDifferingInCaseAreDistinct_data();
    void namesDifferingInCaseAreDistinct();
    void newDatabaseHoldsReleaseAndLanguages();
    void tableSetsNameTheSchema_data();
    void tableSetsNameTheSchema();

private:
    void fillEveryTable();

    // Holds one database file per test row and is removed together with the test object.
    QTemporaryDir _dir;
    // Grows over the whole run and is not reset between rows, so that no two rows get the same
    // file name.
    int _count = 0;
};

void tst_LocalSchema::initTestCase()
{
    // Sends QStandardPaths to separate test locations, so the run does not touch the data of the
    // user who starts it.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
}

void tst_LocalSchema::init()
{
    // The counter is raised before use, so the files are db-1.sqlite, db-2.sqlite and so on.
    // QtTest calls init() before each data row, not just before each test function.
    QVERIFY(openNewDatabase(_dir.filePath(QStringLiteral("db-%1.sqlite").arg(++_count))));
}

void tst_LocalSchema::fixedColumnPositions_data()
{
    // The profile editor's forms bind to these columns by position.
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("columns");
    // The lists are complete and in order. A column inserted in the middle or removed moves all
    // later ones and fails the row; a column added at the end fails it too until its name is
    // appended here.
    QTest::newRow("user_profiles_single_values")
        << QStringLiteral("user_profiles_single_values")
        << QStringList{"id", "loginPw", "securityLevel", "handPref", "blueToothActive", "beeperVolume", "powerMode",
                       "language", "avatar", "user_profile_user_id"};
    // The owner columns tool_id and user_profile_user_id stand in the middle, with further
    // settings after them. Grouping the columns more neatly would shift positions.
    QTest::newRow("color_settings")
        << QStringLiteral("color_settings")
        << QStringList{"id", "cifValue", "deMethodValue", "difValue", "dsValue", "illumObsValue", "passFail",
                       "autoStandard", "sampleAvg", "sampleAvgTot", "sampleStg", "whiteBase",
                       "densityPrecisionNormal", "densityPrecisionHigh", "de2000L", "de2000C", "de2000H", "de94L",
                       "de94C", "de94H", "decmcL", "decmcC", "inkOrder1", "inkOrder2", "inkOrder3", "inkOrder4",
                       "densityWhiteBase", "allDensitiesWhiteBase", "densityTrendWhiteBase", "densityLabWhiteBase",
                       "CMYBalanceWhiteBase", "ContrastWhiteBase", "hueErrorGraynessWhiteBase", "inkQCWhiteBase",
                       "grayBalanceWhiteBase", "tool_id", "user_profile_user_id", "SubstrateCompensation",
                       "DefaultTol", "DefaultToldLABLLimit", "DefaultToldLABALimit", "DefaultToldLABBLimit",
                       "DefaultToldLCHLLimit", "DefaultToldLCHCLimit", "DefaultToldLCHHLimit", "DefaultTolCurDELimit",
                       "DefaultTolDDensityCLimit", "DefaultTolDDensityMLimit", "DefaultTolDDensityYLimit",
                       "DefaultTolDDensityKLimit", "DefaultTolDDensitySpotLimit", "DefaultTolDDensitySpotWavelength",
                       "bestMatchWhiteBase", "densityLchWhiteBase"};
    QTest::newRow("function_settings")
        << QStringLiteral("function_settings")
        << QStringList{"id", "bestMatchValue", "pcswiValue", "blackYN", "cyanYN", "magentaYN", "yellowYN",
                       "spotYN", "trappingValue", "toneValueTintPatch2", "toneValueTintPatch3",
                       "toneValueTintPatch1Percentage", "toneValueTintPatch2Percentage",
                       "toneValueTintPatch3Percentage", "illum1Metamerism", "illum2Metamerism", "illum3Metamerism",
                       "StrengthCalculationMethod", "StrengthColorant", "densityAllSettingsDisplay",
                       "reflectionGraphSettingsYAxis", "greyBalancePatch1", "greyBalancePatch2", "greyBalancePatch3",
                       "GrayPatch2", "GrayPatch3", "DensityBalanceSetting", "PrintingPlateSettings",
                       "PrintingPlateType", "PaperIndex1", "PaperIndex2", "PaperIndex3", "PaperIndex4", "ColorSpace",
                       "Spread", "GrayBalanceQC", "tool_id", "user_profile_user_id", "toneValueCyan",
                       "toneValueMagenta", "toneValueYellow", "toneValueBlack", "toneValueSpot", "densityTvSolids",
                       "densityTvTints", "printingPress"};
}

void tst_LocalSchema::fixedColumnPositions()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QStringList actual;
    // cid is the column's position counted from 0, so sorting by it gives the table's own order. A
    // table that does not exist gives no rows, and the comparison then fails.
    for (const QString& row : rows(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table)))
        actual.append(row);
    QCOMPARE(actual, columns);
}

void tst_LocalSchema::autoincrementTables()
{
    // sqlite_master keeps the text of each CREATE TABLE statement, which is where the keyword can
    // be found. With AUTOINCREMENT SQLite does not hand out the id of a deleted row again; without
    // it, the highest id can be reused after its row is deleted.
    QStringList tables = rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                             "AND sql LIKE '%AUTOINCREMENT%' ORDER BY name"));
    // The list is exact: a table that gains or loses the keyword fails the test. The names follow
    // byte order, in which the underscore comes before small letters, so color_settings precedes
    // colors.
    QCOMPARE(tables, (QStringList{"color_settings", "colors", "colorspecification", "function_settings",
                                  "job_templates_colors", "job_templates_colorspecification", "user_profiles_tools",
                                  "user_profiles_users"}));
}

// Two of everything: libraries, templates, profiles with a tool each, and one
// tool of the tool box, each with every kind of dependent row.
void tst_LocalSchema::fillEveryTable()
{
    // Row i of a child table hangs on row i of its parent. Deleting parent 1 should therefore take
    // exactly one of the two rows and leave the one of parent 2.
    for (int i = 1; i <= 2; ++i) {
        const QString n = QString::number(i);
        // Parents come before the rows that refer to them, so that foreign keys hold at every
        // step. Keep that order when adding a table, and add its expected count to the deletion
        // rows.
        const QStringList statements{
            QStringLiteral("INSERT INTO color_libraries (id, name) VALUES (%1, 'library %1')"),
            QStringLiteral("INSERT INTO colorspecification (id, parent_id) VALUES (%1, %1)"),
            QStringLiteral("INSERT INTO colors (id, color_library_id, name) VALUES (%1, %1, 'colour')"),
            QStringLiteral("INSERT INTO reflectances (color_id, color_spec_id) VALUES (%1, %1)"),
            QStringLiteral("INSERT INTO lab (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO lch (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO density (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO tolerances (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO recipeColorants (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates (id, name) VALUES (%1, 'template %1')"),
            QStringLiteral("INSERT INTO job_templates_colorspecification (id, parent_id) VALUES (%1, %1)"),
            QStringLiteral("INSERT INTO job_templates_configuration (job_template_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_colors (id, job_id, name) VALUES (%1, %1, 'patch')"),
            QStringLiteral("INSERT INTO patch_types (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_reflectances (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_lab (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_lch (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_density (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_tonevalues (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_tonevalueincreases (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO job_templates_tolerances (color_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO user_profiles_users (id, name) VALUES (%1, 'profile %1')"),
            QStringLiteral("INSERT INTO user_profiles_single_values (user_profile_user_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO color_settings (user_profile_user_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO function_settings (user_profile_user_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO user_profiles_tools (id, user_profile_user_id, position) VALUES (%1, %1, 1)"),
            QStringLiteral("INSERT INTO color_settings (tool_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO function_settings (tool_id) VALUES (%1)"),
            QStringLiteral("INSERT INTO user_profiles_tools_active_settings (tool_id) VALUES (%1)"),
        };
        // arg() replaces every %1 in a statement at once, so the id, the reference to the parent
        // and the number in the name are the same.
        for (const QString& statement : statements)
            QVERIFY(exec(statement.arg(n)));
    }
    // The tool box: a tool of no profile.
    QVERIFY(exec(QStringLiteral("INSERT INTO user_profiles_tools (id, user_profile_user_id, position) VALUES (3, NULL, 1)")));
    // With these rows color_settings and function_settings hold five rows each: two for profiles,
    // two for the profiles' tools and one for this tool.
    QVERIFY(exec(QStringLiteral("INSERT INTO color_settings (tool_id) VALUES (3)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO function_settings (tool_id) VALUES (3)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO user_profiles_tools_active_settings (tool_id) VALUES (3)")));
}

void tst_LocalSchema::deletingAParentLeavesNoOrphan_data()
{
    QTest::addColumn<QString>("deletion");
    QTest::addColumn<QStringList>("remaining"); // "table=count" after the deletion

    // Deleting a library has to reach two levels down: first its colours and specifications, then
    // the measurements and tolerances that refer to a colour.
    const QStringList libraryChildren{"colors=1", "colorspecification=1", "reflectances=1", "lab=1", "lch=1",
                                      "density=1", "tolerances=1", "recipeColorants=1"};
    QTest::newRow("library") << QStringLiteral("DELETE FROM color_libraries WHERE id = 1")
                             << libraryChildren + QStringList{"color_libraries=1"};
    // The specifications belong to the library and not to the colour, so both stay. Everything
    // that refers to the colour itself drops from 2 to 1.
    QTest::newRow("colour") << QStringLiteral("DELETE FROM colors WHERE id = 1")
                            << QStringList{"colors=1", "colorspecification=2", "reflectances=1", "lab=1", "lch=1",
                                           "density=1", "tolerances=1", "recipeColorants=1"};
    QTest::newRow("template") << QStringLiteral("DELETE FROM job_templates WHERE id = 1")
                              << QStringList{"job_templates=1", "job_templates_colors=1",
                                             "job_templates_colorspecification=1", "job_templates_configuration=1",
                                             "patch_types=1", "job_templates_reflectances=1", "job_templates_lab=1",
                                             "job_templates_lch=1", "job_templates_density=1",
                                             "job_templates_tonevalues=1", "job_templates_tonevalueincreases=1",
                                             "job_templates_tolerances=1"};
    // Profile 1 takes its own settings row and, through its tool, the tool's settings row as well:
    // 5 - 2 = 3. Of the three tools, the one of profile 2 and the one of the tool box remain.
    QTest::newRow("profile") << QStringLiteral("DELETE FROM user_profiles_users WHERE id = 1")
                             << QStringList{"user_profiles_users=1", "user_profiles_single_values=1",
                                            "user_profiles_tools=2", "color_settings=3", "function_settings=3",
                                            "user_profiles_tools_active_settings=2"};
    // Only the tool's own settings go, so 5 - 1 = 4 remain in each settings table. Both profiles
    // and their single values stay, since deletion does not travel up to the parent.
    QTest::newRow("tool") << QStringLiteral("DELETE FROM user_profiles_tools WHERE id = 1")
                          << QStringList{"user_profiles_users=2", "user_profiles_single_values=2",
                                         "user_profiles_tools=2", "color_settings=4", "function_settings=4",
                                         "user_profiles_tools_active_settings=2"};
}

void tst_LocalSchema::deletingAParentLeavesNoOrphan()
{
    QFETCH(QString, deletion);
    QFETCH(QStringList, remaining);
    fillEveryTable();
    QVERIFY(exec(deletion));
    for (const QString& expected : remaining) {
        const QString table = expected.section(QLatin1Char('='), 0, 0);
        // Name and count are put back together in the form of the expected text, so a failure
        // message tells which table is wrong.
        QCOMPARE(QStringLiteral("%1=%2").arg(table).arg(value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt()),
                 expected);
    }
    // Nothing anywhere points at a parent that is gone.
    QCOMPARE(rows(QStringLiteral("SELECT * FROM pragma_foreign_key_check")), QStringList());
    // The tool box keeps its tool whatever profile goes.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM user_profiles_tools WHERE user_profile_user_id IS NULL")).toInt(), 1);
}

void tst_LocalSchema::truthValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("isTrue");
    // The text is pasted into the statement as it stands. With quotes it stores a string, without
    // them a number or NULL, and :bound leaves a placeholder to be filled.
    QTest::newRow("'true'") << QStringLiteral("'true'") << true;
    QTest::newRow("1") << QStringLiteral("1") << true;
    QTest::newRow("'TRUE'") << QStringLiteral("'TRUE'") << true;
    QTest::newRow("bound true") << QStringLiteral(":bound") << true;
    QTest::newRow("0") << QStringLiteral("0") << false;
    QTest::newRow("'false'") << QStringLiteral("'false'") << false;
    // A flag that was never set counts as false instead of dropping out as unknown.
    QTest::newRow("NULL") << QStringLiteral("NULL") << false;
}

void tst_LocalSchema::truthValues()
{
    QFETCH(QString, stored);
    QFETCH(bool, isTrue);
    QSqlQuery insert;
    // The literal has to be part of the statement, because binding it would store the quotes and
    // the word NULL as plain text.
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO color_libraries (name, IsReadOnly) VALUES ('lib', %1)").arg(stored)));
    // Covers the way a C++ bool arrives, where the database driver chooses the stored form.
    if (stored == QLatin1String(":bound"))
        insert.bindValue(QStringLiteral(":bound"), true);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    // One library was inserted, so the count is 1 when the condition built by SqlTruth accepts the
    // stored form and 0 when it does not.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM color_libraries WHERE %1").arg(SqlTruth::isTrue("IsReadOnly"))).toInt(),
             isTrue ? 1 : 0);
}

void tst_LocalSchema::namesDifferingInCaseAreDistinct_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("library") << QStringLiteral("color_libraries");
    QTest::newRow("template") << QStringLiteral("job_templates");
    QTest::newRow("profile") << QStringLiteral("user_profiles_users");
    QTest::newRow("job") << QStringLiteral("jobs");
}

void tst_LocalSchema::namesDifferingInCaseAreDistinct()
{
    QFETCH(QString, table);
    QVERIFY(exec(QStringLiteral("INSERT INTO %1 (name) VALUES ('Mix')").arg(table)));
    // Succeeds only if a unique name is compared with regard to case; otherwise this insert would
    // be refused as a duplicate of Mix.
    QVERIFY(exec(QStringLiteral("INSERT INTO %1 (name) VALUES ('mix')").arg(table)));
    // A plain comparison must find the exact spelling alone, one row and not two.
    QCOMPARE(rows(QStringLiteral("SELECT name FROM %1 WHERE name = 'mix'").arg(table)), QStringList{"mix"});
    // Without case the two names tie, and the second sort key decides: capital M comes before
    // small m in byte order. Without that key the order of the two would be open.
    QCOMPARE(rows(QStringLiteral("SELECT name FROM %1 ORDER BY name COLLATE NOCASE, name").arg(table)),
             (QStringList{"Mix", "mix"}));
    // Shows that names are still unique when the spelling is identical. A second Mix is refused,
    // and the error text is checked so that a failure for some other reason does not pass.
    if (table == QLatin1String("color_libraries")) {
        QSqlQuery duplicate;
        QVERIFY(!duplicate.exec(QStringLiteral("INSERT INTO color_libraries (name) VALUES ('Mix')")));
        QVERIFY(duplicate.lastError().text().contains(QLatin1String("UNIQUE")));
    }
}

void tst_LocalSchema::newDatabaseHoldsReleaseAndLanguages()
{
    // Expects exactly one row, so a second release entry fails the test just as a different number
    // does.
    QCOMPARE(rows(QStringLiteral("SELECT releaseVersion FROM system")), QStringList{"1.7"});
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM user_profiles_supported_languages")).toInt(), 20);
    // Settings rows added without the newest columns take a new profile's defaults.
    QVERIFY(exec(QStringLiteral("INSERT INTO user_profiles_users (id, name) VALUES (1, 'p')")));
    QVERIFY(exec(QStringLiteral("INSERT INTO color_settings (user_profile_user_id) VALUES (1)")));
    QVERIFY(exec(QStringLiteral("INSERT INTO function_settings (user_profile_user_id) VALUES (1)")));
    // Joining without a condition pairs every row of one table with every row of the other. A
    // single result row therefore also shows that the new database brought no settings rows of its
    // own.
    QCOMPARE(rows(QStringLiteral("SELECT c.densityLchWhiteBase, f.printingPress FROM color_settings c, function_settings f")),
             QStringList{"ABSOLUTE|0"});
}

void tst_LocalSchema::tableSetsNameTheSchema_data()
{
    QTest::addColumn<std::shared_ptr<TableSet>>("tables");
    QTest::addColumn<bool>("toneValues");
    // The flag tells whether the set has tables for tone values. Colour libraries have none and
    // must return empty names for them.
    QTest::newRow("colour libraries") << std::shared_ptr<TableSet>(new ColorLibraryTableSet) << false;
    QTest::newRow("job templates") << std::shared_ptr<TableSet>(new JobTemplateTableSet) << true;
}

void tst_LocalSchema::tableSetsNameTheSchema()
{
    QFETCH(std::shared_ptr<TableSet>, tables);
    QFETCH(bool, toneValues);
    // Every name a reader or writer will paste into a statement is a table of
    // the schema; the colour table's library column points at the library table.
    QCOMPARE(rows(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list('%1') WHERE \"from\" = '%2'")
                      .arg(tables->colorTable(), tables->libraryIdColumn())),
             QStringList{tables->libraryTable()});
    // The table name is passed as the failure message, since a bare check inside the loop would
    // not tell which name is unknown.
    for (const QString& table : {tables->colorSpecificationTable(), tables->toleranceTable(),
                                 tables->reflectanceTable(), tables->labTable(), tables->lchTable(),
                                 tables->densityTable()})
        QVERIFY2(DataAccessor::Instance()->doesTableExist(table), qPrintable(table));
    // Checked in both directions: a set with the flag must name the table, and a set without it
    // must leave the name empty.
    QCOMPARE(!tables->toneValueTable().isEmpty(), toneValues);
    QCOMPARE(!tables->toneValueIncreaseTable().isEmpty(), toneValues);
    // An empty name cannot be looked up as a table, so the lookup is limited to sets that have
    // these tables.
    if (toneValues) {
        QVERIFY(DataAccessor::Instance()->doesTableExist(tables->toneValueTable()));
        QVERIFY(DataAccessor::Instance()->doesTableExist(tables->toneValueIncreaseTable()));
    }
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// after it because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_LocalSchema)
#include "tst_LocalSchema.moc"
