#include "SqlReadSnapshot.h"
#include "SqlSavepoint.h"
#include "TwoConnections.h"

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
    // The number of rows the program's connection reads.
    int rows();

    TwoConnections m_connections;
};

int tst_SqlReadSnapshot::rows()
{
    QSqlQuery query(m_connections.programDb());
    return query.exec(QStringLiteral("SELECT count(*) FROM colours")) && query.next() ? query.value(0).toInt() : -1;
}

void tst_SqlReadSnapshot::init()
{
    QVERIFY(m_connections.open(
        {QStringLiteral("CREATE TABLE colours (name TEXT)"), QStringLiteral("INSERT INTO colours VALUES ('Cyan')")}));
}

void tst_SqlReadSnapshot::cleanup()
{
    m_connections.close();
}

void tst_SqlReadSnapshot::readsSeeOneStateUntilItEnds()
{
    QSqlQuery write(m_connections.otherDb());
    {
        const SqlReadSnapshot snapshot(m_connections.programDb());
        QCOMPARE(rows(), 1);
        QVERIFY(!write.exec(QStringLiteral("INSERT INTO colours VALUES ('Magenta')")));
        QCOMPARE(rows(), 1);
    }
    QVERIFY2(write.exec(QStringLiteral("INSERT INTO colours VALUES ('Magenta')")),
             qPrintable(write.lastError().text()));
    QCOMPARE(rows(), 2);
}

void tst_SqlReadSnapshot::insideATransactionTheOuterUnitStaysOpen()
{
    const QSqlDatabase db = m_connections.programDb();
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
