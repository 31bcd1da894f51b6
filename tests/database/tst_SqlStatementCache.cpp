#include "SqlStatementCache.h"
#include "SqliteStatement.h"
#include "TwoConnections.h"

// Statements kept per connection: a statement runs again with new values,
// a run inside a run of the same text gets a statement of its own, a run that
// ends before its last row leaves no read open, and a cleared cache lets the
// connection close.
class tst_SqlStatementCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void runsAgainWithNewValues();
    void runInsideARunOfTheSameText();
    void endedRunLeavesNoReadOpen_data();
    void endedRunLeavesNoReadOpen();
    void clearedCacheLetsTheConnectionClose();

private:
    TwoConnections m_connections;
};

namespace {

const QString ByNumber = QStringLiteral("SELECT name FROM colours WHERE id = ?");
const QString All = QStringLiteral("SELECT id FROM colours ORDER BY id");

QStringList names(SqlStatementCache::Run& run)
{
    QStringList out;
    while (run->next())
        out << run->textValue(0);
    return out;
}

} // namespace

void tst_SqlStatementCache::init()
{
    QVERIFY(m_connections.open({QStringLiteral("CREATE TABLE colours (id INTEGER PRIMARY KEY, name TEXT)"),
                                QStringLiteral("INSERT INTO colours (id, name) VALUES (1, 'Cyan'), (2, 'Magenta'), "
                                               "(3, 'Yellow')")}));
}

void tst_SqlStatementCache::cleanup()
{
    m_connections.close();
}

void tst_SqlStatementCache::runsAgainWithNewValues()
{
    SqlStatementCache cache(m_connections.programDb());
    SqliteStatement* first = nullptr;
    {
        SqlStatementCache::Run run = cache.run(ByNumber, {1});
        QVERIFY(run);
        first = &run.statement();
        QCOMPARE(names(run), QStringList{QStringLiteral("Cyan")});
    }
    SqlStatementCache::Run again = cache.run(ByNumber, {3});
    QVERIFY(again);
    QCOMPARE(&again.statement(), first);
    QCOMPARE(names(again), QStringList{QStringLiteral("Yellow")});
}

void tst_SqlStatementCache::runInsideARunOfTheSameText()
{
    SqlStatementCache cache(m_connections.programDb());
    SqlStatementCache::Run outer = cache.run(All, {});
    QVERIFY(outer && outer->next());
    QCOMPARE(outer->intValue(0), 1);
    {
        SqlStatementCache::Run inner = cache.run(All, {});
        QVERIFY(inner);
        QVERIFY(&inner.statement() != &outer.statement());
        QCOMPARE(names(inner), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    }
    // The outer run goes on where it was.
    QVERIFY(outer->next());
    QCOMPARE(outer->intValue(0), 2);
}

void tst_SqlStatementCache::endedRunLeavesNoReadOpen_data()
{
    QTest::addColumn<int>("rowsRead");
    QTest::newRow("ended before its first row") << 0;
    QTest::newRow("ended after one of three rows") << 1;
    QTest::newRow("ended after its last row") << 3;
}

void tst_SqlStatementCache::endedRunLeavesNoReadOpen()
{
    QFETCH(int, rowsRead);
    SqlStatementCache cache(m_connections.programDb());
    {
        SqlStatementCache::Run run = cache.run(All, {});
        QVERIFY(run);
        for (int i = 0; i < rowsRead; ++i)
            QVERIFY(run->next());
    }
    // A writer on another connection is not kept out by a read left open.
    QSqlQuery write(m_connections.otherDb());
    QVERIFY2(write.exec(QStringLiteral("INSERT INTO colours (id, name) VALUES (4, 'Black')")),
             qPrintable(write.lastError().text()));
}

void tst_SqlStatementCache::clearedCacheLetsTheConnectionClose()
{
    QSqlDatabase db = m_connections.programDb();
    SqlStatementCache cache(db);
    {
        SqlStatementCache::Run run = cache.run(ByNumber, {2});
        QCOMPARE(names(run), QStringList{QStringLiteral("Magenta")});
    }
    cache.clear();
    db.close();
    QCOMPARE(db.lastError().type(), QSqlError::NoError);
    // The connection opens again and the cache prepares anew on it.
    QVERIFY(db.open());
    SqlStatementCache::Run run = cache.run(ByNumber, {1});
    QVERIFY(run);
    QCOMPARE(names(run), QStringList{QStringLiteral("Cyan")});
}

QTEST_GUILESS_MAIN(tst_SqlStatementCache)
#include "tst_SqlStatementCache.moc"
