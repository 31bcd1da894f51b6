#pragma once

#include <QSqlDatabase>

// A run of reads that sees one state of the database and locks the file once.
// Outside a transaction SQLite takes its shared lock, checks whether the file
// changed (and drops its page cache when it did) and lets the lock go around
// every single statement; a reader of many statements holds one of these for
// its whole run instead. Outside a transaction it opens a deferred one,
// inside one a savepoint of it; either ends when this goes out of scope.
//
// Only for reads: statements run under it must be finished before it ends.
class SqlReadSnapshot
{
public:
    explicit SqlReadSnapshot(const QSqlDatabase& db = QSqlDatabase::database());
    ~SqlReadSnapshot();

    SqlReadSnapshot(const SqlReadSnapshot&) = delete;
    SqlReadSnapshot& operator=(const SqlReadSnapshot&) = delete;

private:
    QSqlDatabase _db;
    bool _open = false;
};
