/*
 * Runs the DataAccessor singleton against a real SQLite file and checks what it returns, and what
 * is left in the tables, after opens, inserts and lookups. Qt Test calls init() before every test
 * function and again before every data row, so each case starts on a newly built database. Because
 * the accessor is one shared object, init() also gives each case a database of its own after a
 * test has pointed the accessor elsewhere. The fixture's value(), rows() and exec() look at the
 * tables without going through the method under test.
 */
#include "DataAccessor.h"
#include "DatabaseFixture.h"

#include <QFileInfo>
#include <QTest>

using namespace DatabaseFixture;

class tst_DataAccessor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void defaultPathIsUnderTheUsersDataFolder();
    void missingFileIsNotCreatedByTheLazyOpen();
    void foreignKeysAreOnAfterEveryOpen();
    void insertIntoTableReturnsTheNewId();
    void insertIntoTableFailsWithZero_data();
    void insertIntoTableFailsWithZero();
    void findSequenceNumberReadsTheLastId();
    void doesTableExistNamesAnySchemaObject_data();
    void doesTableExistNamesAnySchemaObject();
    void isValidVersionComparesTheRecordedRelease_data();
    void isValidVersionComparesTheRecordedRelease();

private:
    QTemporaryDir _dir;
    QString _path;
    // Grows for the whole run and is never reset, so no two cases share a file name in _dir.
    int _count = 0;
};

void tst_DataAccessor::initTestCase()
{
    // Test mode redirects QStandardPaths to separate test locations, so a run stays away from the
    // user's real data folder. It has to be on before a default path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
}

void tst_DataAccessor::init()
{
    _path = _dir.filePath(QStringLiteral("db-%1.sqlite").arg(++_count));
    QVERIFY(openNewDatabase(_path));
}

void tst_DataAccessor::defaultPathIsUnderTheUsersDataFolder()
{
    QCOMPARE(DataAccessor::defaultDatabasePath(),
             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                 + QStringLiteral("/Morvex/Ombrel Manager/db.sqlite"));
}

void tst_DataAccessor::missingFileIsNotCreatedByTheLazyOpen()
{
    DataAccessor* accessor = DataAccessor::Instance();
    const QString missing = _dir.filePath(QStringLiteral("never-made.sqlite"));
    accessor->setDatabasePath(missing);
    // This query is what provokes the lazy open. SQLite by default creates a file that is missing,
    // so the existence check below has to come after it.
    QVERIFY(!accessor->doesTableExist(QStringLiteral("system")));
    QVERIFY(!accessor->isOpen());
    QVERIFY(!QFileInfo::exists(missing));
}

void tst_DataAccessor::foreignKeysAreOnAfterEveryOpen()
{
    DataAccessor* accessor = DataAccessor::Instance();
    for (int open = 0; open < 2; ++open) {
        accessor->initDb(); // a reopen: enforcement belongs to the connection
        QVERIFY(accessor->isOpen());
        QVERIFY(accessor->foreignKeysOn());
        QCOMPARE(value(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
        QCOMPARE(accessor->insertIntoTable(QStringLiteral("colors"),
                                           {{QStringLiteral("color_library_id"), 4711},
                                            {QStringLiteral("name"), QStringLiteral("orphan")}}),
                 0);
        QCOMPARE(value(QStringLiteral("SELECT count(*) FROM colors")).toInt(), 0);
    }
}

void tst_DataAccessor::insertIntoTableReturnsTheNewId()
{
    DataAccessor* accessor = DataAccessor::Instance();
    const int first = accessor->insertIntoTable(QStringLiteral("user_profiles_users"),
                                                {{QStringLiteral("name"), QStringLiteral("Anna")}});
    QVERIFY(first > 0);
    // Columns in any order; values travel bound, so quotes are plain data.
    QMap<QString, QVariant> values;
    // QMap hands its keys out sorted, so the columns arrive as avatar, loginPw, securityLevel,
    // user_profile_user_id, whatever the order of these calls.
    values.insert(QStringLiteral("securityLevel"), 2);
    values.insert(QStringLiteral("user_profile_user_id"), first);
    values.insert(QStringLiteral("loginPw"), QStringLiteral("it's'); DROP TABLE jobs; --"));
    values.insert(QStringLiteral("avatar"), 3);
    const int row = accessor->insertIntoTable(QStringLiteral("user_profiles_single_values"), values);
    QVERIFY(row > 0);
    QCOMPARE(rows(QStringLiteral("SELECT loginPw, securityLevel, avatar, user_profile_user_id "
                                 "FROM user_profiles_single_values WHERE id = %1").arg(row)),
             QStringList{QStringLiteral("it's'); DROP TABLE jobs; --|2|3|%1").arg(first)});
    // The text in loginPw would have dropped this table had it been run as SQL.
    QVERIFY(accessor->doesTableExist(QStringLiteral("jobs")));
    const int second = accessor->insertIntoTable(QStringLiteral("user_profiles_users"),
                                                 {{QStringLiteral("name"), QStringLiteral("Ben")}});
    // The insert into user_profiles_single_values in between does not use up an id here: ids count
    // per table.
    QCOMPARE(second, first + 1);
}

void tst_DataAccessor::insertIntoTableFailsWithZero_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("values");
    // Each row fails for a different reason: nothing to insert, an unknown column, an unknown
    // table, and a null that the schema refuses.
    QTest::newRow("empty map") << QStringLiteral("jobs") << QVariantMap();
    QTest::newRow("missing column") << QStringLiteral("jobs") << QVariantMap{{QStringLiteral("nosuch"), 1}};
    QTest::newRow("missing table") << QStringLiteral("nosuch") << QVariantMap{{QStringLiteral("name"), 1}};
    QTest::newRow("not null") << QStringLiteral("jobs") << QVariantMap{{QStringLiteral("name"), QVariant()}};
}

void tst_DataAccessor::insertIntoTableFailsWithZero()
{
    QFETCH(QString, table);
    QFETCH(QVariantMap, values);
    QCOMPARE(DataAccessor::Instance()->insertIntoTable(table, values), 0);
    // A failed insert must leave no row behind, besides returning 0.
    QCOMPARE(value(QStringLiteral("SELECT count(*) FROM jobs")).toInt(), 0);
}

void tst_DataAccessor::findSequenceNumberReadsTheLastId()
{
    DataAccessor* accessor = DataAccessor::Instance();
    // SQLite records a sequence for an AUTOINCREMENT table at its first insert. Until then there
    // is no number, which shows as an invalid QVariant, not as 0.
    QVERIFY(!accessor->findSequenceNumber(QStringLiteral("user_profiles_tools")).isValid());
    int last = 0;
    for (int i = 0; i < 3; ++i)
        last = accessor->insertIntoTable(QStringLiteral("user_profiles_tools"),
                                         {{QStringLiteral("label"), QStringLiteral("tool %1").arg(i)}});
    QVERIFY(exec(QStringLiteral("DELETE FROM user_profiles_tools WHERE id = %1").arg(last)));
    // AUTOINCREMENT: the id of a deleted last row is never handed out again.
    QCOMPARE(accessor->findSequenceNumber(QStringLiteral("user_profiles_tools")).toInt(), last);
    // With ids 1, 2 and 3 handed out and 3 deleted, the next id is 4. Counting on from the largest
    // id still present would give 3 again.
    QCOMPARE(accessor->insertIntoTable(QStringLiteral("user_profiles_tools"), {{QStringLiteral("label"), QStringLiteral("next")}}),
             last + 1);
}

void tst_DataAccessor::doesTableExistNamesAnySchemaObject_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("table") << QStringLiteral("system") << true;
    QTest::newRow("index") << QStringLiteral("idx_colors_color_library_id") << true;
    QTest::newRow("missing") << QStringLiteral("nosuch") << false;
    // Pasted into the query text, this name would make the condition true for every object. It has
    // to be compared as one plain string.
    QTest::newRow("quoted") << QStringLiteral("system' OR '1'='1") << false;
}

void tst_DataAccessor::doesTableExistNamesAnySchemaObject()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(DataAccessor::Instance()->doesTableExist(name), exists);
}

void tst_DataAccessor::isValidVersionComparesTheRecordedRelease_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<double>("appVersion");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<double>("read"); // -1: left untouched
    QTest::newRow("same") << QString() << 1.7 << true << 1.7;
    // A mismatch still delivers the recorded 1.7, so a caller can tell which release wrote the
    // file.
    QTest::newRow("older program") << QString() << 1.6 << false << 1.7;
    QTest::newRow("zero reads nothing") << QString() << 0.0 << false << -1.0;
    QTest::newRow("nothing recorded") << QStringLiteral("DELETE FROM system") << 1.7 << false << -1.0;
    QTest::newRow("no system table") << QStringLiteral("DROP TABLE system") << 1.7 << false << -1.0;
}

void tst_DataAccessor::isValidVersionComparesTheRecordedRelease()
{
    QFETCH(QString, setup);
    QFETCH(double, appVersion);
    QFETCH(bool, valid);
    QFETCH(double, read);
    if (!setup.isEmpty())
        QVERIFY(exec(setup));
    // No release has this number, so finding it afterwards proves that the argument was not
    // written.
    double dbVersion = -1.0;
    QCOMPARE(DataAccessor::Instance()->isValidVersion(appVersion, dbVersion), valid);
    QCOMPARE(dbVersion, read);
}

// The tests need an application object for Qt's SQL driver plugins but no GUI, so they also run
// without a display.
QTEST_GUILESS_MAIN(tst_DataAccessor)
#include "tst_DataAccessor.moc"
