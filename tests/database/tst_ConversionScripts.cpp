/*
 * Tests how an SQL script is cut into statements and how a script runs against a database. init()
 * builds a new SQLite file with one table t and points the shared DataAccessor at it and at the
 * temporary folder. The running tests write a script into that folder, call upgradeDatabase() and
 * read the table back. The splitting tests call SqlScript::split() directly and do not look at the
 * database.
 */
#include "DataAccessor.h"
#include "DatabaseFixture.h"
#include "SqlScript.h"

#include <QTest>

using namespace DatabaseFixture;

// Running one conversion script: whole or not at all.
class tst_ConversionScripts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void splitting_data();
    void splitting();
    void runningAScript_data();
    void runningAScript();
    void missingScriptBeginsNoTransaction();

private:
    QTemporaryDir _dir;
    // Raised by init(), which Qt Test runs before each data row, so no two rows share a database
    // or script file.
    int _count = 0;
};

void tst_ConversionScripts::initTestCase()
{
    // From here on QStandardPaths answers with test locations instead of the user's own folders.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(_dir.isValid());
}

void tst_ConversionScripts::init()
{
    const QString path = _dir.filePath(QStringLiteral("db-%1.sqlite").arg(++_count));
    QVERIFY(build(path, {QStringLiteral("CREATE TABLE t (v TEXT)")}));
    DataAccessor::Instance()->setDatabasePath(path);
    DataAccessor::Instance()->setScriptFolder(_dir.path());
    DataAccessor::Instance()->initDb();
    QVERIFY(DataAccessor::Instance()->isOpen());
}

void tst_ConversionScripts::cleanupTestCase()
{
    // The accessor is shared, while _dir is removed with this object, so the folder set in init()
    // must not stay in use.
    DataAccessor::Instance()->setScriptFolder(QString());
}

void tst_ConversionScripts::splitting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("statements");
    QTest::newRow("empty") << QString() << true << QStringList();
    // A semicolon inside a comment separates nothing, and pieces that hold no statement are
    // dropped.
    QTest::newRow("only comments and separators") << QStringLiteral("-- a;\n;; /* b; */ ;\n") << true << QStringList();
    QTest::newRow("no separator") << QStringLiteral("  SELECT 1 \n") << true << QStringList{"SELECT 1"};
    QTest::newRow("empty pieces") << QStringLiteral("A;;B;\n") << true << QStringList{"A", "B"};
    QTest::newRow("comment before a statement")
        << QStringLiteral("-- adds v2\nALTER TABLE t ADD COLUMN v2;") << true << QStringList{"ALTER TABLE t ADD COLUMN v2"};
    QTest::newRow("separator and dashes in literals")
        << QStringLiteral("INSERT INTO t VALUES ('a;b--c');INSERT INTO t VALUES (\"x;\")") << true
        << QStringList{"INSERT INTO t VALUES ('a;b--c')", "INSERT INTO t VALUES (\"x;\")"};
    QTest::newRow("doubled quote") << QStringLiteral("SELECT 'it''s; here'; SELECT 2") << true
                                   << QStringList{"SELECT 'it''s; here'", "SELECT 2"};
    // The whole split fails, although SELECT 1 before the open literal is complete.
    QTest::newRow("unclosed literal") << QStringLiteral("SELECT 1; SELECT 'open;") << false << QStringList();
    QTest::newRow("unclosed comment") << QStringLiteral("SELECT 1; /* open") << false << QStringList();
}

void tst_ConversionScripts::splitting()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QStringList, statements);
    QStringList actual;
    QString reason;
    QCOMPARE(SqlScript::split(text, &actual, &reason), ok);
    // A reason is given on failure and only then. The list is compared on success alone, so its
    // content after a failure is left open.
    QCOMPARE(reason.isEmpty(), ok);
    if (ok)
        QCOMPARE(actual, statements);
}

void tst_ConversionScripts::runningAScript_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::newRow("empty file") << QString() << true << QStringList();
    QTest::newRow("two separators in a row")
        << QStringLiteral("INSERT INTO t VALUES ('A');;INSERT INTO t VALUES ('B');\n") << true << QStringList{"A", "B"};
    QTest::newRow("comment line before a statement runs it")
        << QStringLiteral("-- the first row\nINSERT INTO t VALUES ('A');") << true << QStringList{"A"};
    QTest::newRow("separator in a literal")
        << QStringLiteral("INSERT INTO t VALUES ('a;b');") << true << QStringList{"a;b"};
    // The first INSERT works by itself, but the failing second one takes it back, so the table
    // ends up empty.
    QTest::newRow("second of three fails")
        << QStringLiteral("INSERT INTO t VALUES ('1');INSERT INTO nosuch VALUES (2);INSERT INTO t VALUES ('3');")
        << false << QStringList();
    // The last statement fails on an unknown column after w was added and filled. Both changes
    // must be gone, and the column check in runningAScript() covers the first.
    QTest::newRow("schema change undone")
        << QStringLiteral("ALTER TABLE t ADD COLUMN w;INSERT INTO t (w) VALUES (1);SELECT nosuch FROM t;")
        << false << QStringList();
    // The first INSERT is valid, yet the open literal after it keeps it from leaving a row.
    QTest::newRow("unparsed script runs nothing")
        << QStringLiteral("INSERT INTO t VALUES ('A');INSERT INTO t VALUES ('open);") << false << QStringList();
}

void tst_ConversionScripts::runningAScript()
{
    QFETCH(QString, script);
    QFETCH(bool, ok);
    QFETCH(QStringList, rowsAfter);
    // init() has already raised _count for this row, so script and database carry the same number.
    const QString name = QStringLiteral("script-%1.sql").arg(_count);
    QVERIFY(writeFile(_dir.filePath(name), script.toUtf8()));
    QCOMPARE(DataAccessor::Instance()->upgradeDatabase(QLatin1Char('/') + name), ok);
    QCOMPARE(rows(QStringLiteral("SELECT v FROM t ORDER BY rowid")), rowsAfter);
    // SQLite undoes schema changes with the transaction, so v must be the only column again after
    // a failed script.
    QCOMPARE(rows(QStringLiteral("SELECT name FROM pragma_table_info('t')")), QStringList{"v"});
    // No transaction is left open behind the script.
    QVERIFY(exec(QStringLiteral("BEGIN")));
    // SQLite refuses BEGIN inside a transaction, so the one above works only if the script's own
    // has ended.
    QVERIFY(exec(QStringLiteral("ROLLBACK")));
}

void tst_ConversionScripts::missingScriptBeginsNoTransaction()
{
    QVERIFY(!DataAccessor::Instance()->upgradeDatabase(QStringLiteral("/OmbrelSchema0-1to0-2conversion.sql")));
    QVERIFY(!DataAccessor::Instance()->upgradeDatabase(QStringLiteral("../db-1.sqlite")));
    // Both refused calls must leave the connection outside a transaction, or this BEGIN would
    // fail.
    QVERIFY(exec(QStringLiteral("BEGIN")));
    QVERIFY(exec(QStringLiteral("ROLLBACK")));
}

QTEST_GUILESS_MAIN(tst_ConversionScripts)
#include "tst_ConversionScripts.moc"
