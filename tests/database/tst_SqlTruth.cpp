/*
 * Puts values into a SQLite file and reads each of them back in three ways: through the SQL
 * condition from SqlTruth::isTrue, through SqliteStatement::boolValue and through SqlTruth::of on
 * the driver's QVariant. One named connection to a file in a temporary folder is opened before the
 * first data row and closed after the last. Each data row inserts its value, finds it again by
 * rowid, confirms the storage class SQLite gave it and then compares the three readings with the
 * expected bool. The rows stay in the table between runs, so a lookup without the rowid would meet
 * values of earlier runs.
 */
#include "SqlTruth.h"
#include "SqliteStatement.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// One reading of a stored truth value: the condition placed into statements,
// the statement reader and the reading of a value Qt's driver gives agree on
// every value a truth column may hold, as SQLite stores it in a file.
class tst_SqlTruth : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void everyReaderAgrees_data();
    void everyReaderAgrees();

private:
    QTemporaryDir m_folder;
    QString m_connection = QStringLiteral("truth");
};

void tst_SqlTruth::initTestCase()
{
    QVERIFY(m_folder.isValid());
    // The connection is registered under a name, so later code has to fetch it with m_connection;
    // database() without a name would look for the default connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_folder.filePath(QStringLiteral("truth.sqlite")));
    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
    // No declared type: every value stays of the kind it was bound as.
    QSqlQuery create(db);
    QVERIFY2(create.exec(QStringLiteral("CREATE TABLE truths (value)")), qPrintable(create.lastError().text()));
}

void tst_SqlTruth::cleanupTestCase()
{
    // The handle from database() is a temporary that is gone at the end of this statement. A
    // handle still alive when removeDatabase() runs would make Qt warn that the connection is in
    // use.
    QSqlDatabase::database(m_connection).close();
    QSqlDatabase::removeDatabase(m_connection);
}

void tst_SqlTruth::everyReaderAgrees_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("isTrue");

    QTest::newRow("NULL") << QVariant() << false;
    QTest::newRow("integer 1") << QVariant(1) << true;
    QTest::newRow("integer 0") << QVariant(0) << false;
    QTest::newRow("integer -2") << QVariant(-2) << true;
    QTest::newRow("real 0.0") << QVariant(0.0) << false;
    QTest::newRow("real 0.5") << QVariant(0.5) << true;
    QTest::newRow("'true'") << QVariant(QStringLiteral("true")) << true;
    QTest::newRow("'TRUE'") << QVariant(QStringLiteral("TRUE")) << true;
    QTest::newRow("'True '") << QVariant(QStringLiteral("True ")) << true;
    QTest::newRow("'yes'") << QVariant(QStringLiteral("yes")) << true;
    QTest::newRow("''") << QVariant(QStringLiteral("")) << false;
    QTest::newRow("'0'") << QVariant(QStringLiteral("0")) << false;
    // Text is compared whole, without trimming: '0' is false, but ' 0' is true, just as 'True '
    // above is.
    QTest::newRow("' 0'") << QVariant(QStringLiteral(" 0")) << true;
    QTest::newRow("'false'") << QVariant(QStringLiteral("false")) << false;
    QTest::newRow("'fAlSe'") << QVariant(QStringLiteral("fAlSe")) << false;
    // The explicit length of 6 keeps the zero as part of the text, five letters and the zero;
    // without it the text would end at the zero and the row would repeat 'false'.
    QTest::newRow("text 'false' and a zero") << QVariant(QString::fromUtf8("false\0", 6)) << true;
    QTest::newRow("blob X''") << QVariant(QByteArray("")) << false;
    QTest::newRow("blob '0'") << QVariant(QByteArray("0")) << false;
    QTest::newRow("blob 'FALSE'") << QVariant(QByteArray("FALSE")) << false;
    QTest::newRow("blob 'true'") << QVariant(QByteArray("true")) << true;
    // A zero byte does not end a blob's text.
    QTest::newRow("blob X'00'") << QVariant(QByteArray("\0", 1)) << true;
    QTest::newRow("blob 'false' and a zero") << QVariant(QByteArray("false\0", 6)) << true;
    // The literal is written in two pieces because "\01" would be one octal escape; this way it is
    // a zero byte followed by the digit 1, two bytes in all.
    QTest::newRow("blob X'0031'") << QVariant(QByteArray("\0" "1", 2)) << true;
    QTest::newRow("blob X'FF'") << QVariant(QByteArray("\xff", 1)) << true;
}

void tst_SqlTruth::everyReaderAgrees()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, isTrue);
    const QSqlDatabase db = QSqlDatabase::database(m_connection);

    QSqlQuery insert(db);
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO truths (value) VALUES (?)")));
    insert.addBindValue(stored);
    QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
    // The table has no primary key of its own, so the id SQLite reports here is the rowid that the
    // lookups below use.
    const qint64 row = insert.lastInsertId().toLongLong();

    QSqlQuery kind(db);
    QVERIFY(kind.prepare(QStringLiteral("SELECT typeof(value) FROM truths WHERE rowid = ?")));
    kind.addBindValue(row);
    QVERIFY(kind.exec() && kind.next());
    const QString type = kind.value(0).toString();
    // The null test has to come first, as a null QVariant has none of the types tested after it.
    // What falls through to the end is int: QVariant(-2) expects "integer", QVariant(0.5) stops
    // earlier at "real".
    const QString expectedType = stored.isNull()                               ? QStringLiteral("null")
                                 : stored.userType() == QMetaType::QByteArray ? QStringLiteral("blob")
                                 : stored.userType() == QMetaType::QString    ? QStringLiteral("text")
                                 : stored.userType() == QMetaType::Double     ? QStringLiteral("real")
                                                                              : QStringLiteral("integer");
    // A value converted on its way into the file would let the readers agree about a different
    // kind of value than the data row names.
    QCOMPARE(type, expectedType);

    // The condition inside a statement.
    QSqlQuery condition(db);
    // isTrue() takes an SQL expression, here the column name, and gives back SQL text, so it is
    // placed with arg() and not bound.
    QVERIFY(condition.prepare(
        QStringLiteral("SELECT %1 FROM truths WHERE rowid = ?").arg(SqlTruth::isTrue(QStringLiteral("value")))));
    condition.addBindValue(row);
    QVERIFY2(condition.exec() && condition.next(), qPrintable(condition.lastError().text()));
    // toInt() makes 0 of a NULL result, so a condition that yields NULL counts as false, as it
    // would in a WHERE clause.
    QCOMPARE(condition.value(0).toInt() != 0, isTrue);

    // The statement reader.
    SqliteStatement statement(QStringLiteral("SELECT value FROM truths WHERE rowid = ?"), db);
    QVERIFY(statement.isValid());
    statement.bind(0, row);
    QVERIFY(statement.next());
    QCOMPARE(statement.boolValue(0), isTrue);

    // The value as Qt's driver gives it.
    QSqlQuery read(db);
    QVERIFY(read.prepare(QStringLiteral("SELECT value FROM truths WHERE rowid = ?")));
    read.addBindValue(row);
    QVERIFY(read.exec() && read.next());
    QCOMPARE(SqlTruth::of(read.value(0)), isTrue);
}

QTEST_GUILESS_MAIN(tst_SqlTruth)
#include "tst_SqlTruth.moc"
