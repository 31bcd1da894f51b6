#include "SqlReadSnapshot.h"
#include "SqlSavepoint.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// A run of reads under one lock: while it lasts no other connection changes
// the file, once it ends one can; inside a transaction it is a part of it and
// leaves the outer unit to its owner.
class tst_SqlReadSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsSeeOneStateUntilItEnds();
    void insideATransactionTheOuterUnitStaysOpen();

private:
    QSqlDatabase open(const QString& connection);
    // The number of rows the program's connection reads.
    int rows();

    QTemporaryDir m_folder;
    const QString m_program = QStringLiteral("program");
    const QString m_other = QStringLiteral("other");
};

QSqlDatabase tst_SqlReadSnapshot::open(const QString& connection)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(m_folder.filePath(QStringLiteral("snapshot.sqlite")));
    // The other connection does not wait for a lock.
    if (connection == m_other)
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    db.open();
    return db;
}

int tst_SqlReadSnapshot::rows()
{
    QSqlQuery query(QSqlDatabase::database(m_program));
    return query.exec(QStringLiteral("SELECT count(*) FROM colours")) && query.next() ? query.value(0).toInt() : -1;
}

void tst_SqlReadSnapshot::init()
{
    QVERIFY(m_folder.isValid());
    QFile::remove(m_folder.filePath(QStringLiteral("snapshot.sqlite")));
    QSqlDatabase db = open(m_program);
    QVERIFY2(db.isOpen(), qPrintable(db.lastError().text()));
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE colours (name TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO colours VALUES ('Cyan')")));
    QVERIFY(open(m_other).isOpen());
}

void tst_SqlReadSnapshot::cleanup()
{
    for (const QString& connection : {m_program, m_other}) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

void tst_SqlReadSnapshot::readsSeeOneStateUntilItEnds()
{
    QSqlQuery write(QSqlDatabase::database(m_other));
    {
        const SqlReadSnapshot snapshot(QSqlDatabase::database(m_program));
        QCOMPARE(rows(), 1);
        QVERIFY(!write.exec(QStringLiteral("INSERT INTO colours VALUES ('Magenta')")));
        QCOMPARE(rows(), 1);
    }
    QVERIFY2(write.exec(QStringLiteral("INSERT INTO colours VALUES ('Magenta')")), qPrintable(write.lastError().text()));
    QCOMPARE(rows(), 2);
}

void tst_SqlReadSnapshot::insideATransactionTheOuterUnitStaysOpen()
{
    const QSqlDatabase db = QSqlDatabase::database(m_program);
    SqlSavepoint unit(QStringLiteral("outer"), db);
    QVERIFY(unit.begin());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("INSERT INTO colours VALUES ('Yellow')")));
    {
        const SqlReadSnapshot snapshot(db);
        QCOMPARE(rows(), 2);
    }
    // The outer unit's work is still its own to undo.
    QVERIFY(unit.rollback());
    QCOMPARE(rows(), 1);
}

QTEST_GUILESS_MAIN(tst_SqlReadSnapshot)
#include "tst_SqlReadSnapshot.moc"
