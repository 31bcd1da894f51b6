#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <map>
#include <memory>

class SqliteStatement;

// Statements prepared once on a connection and run again with new values:
// SQLite parses and plans a statement at every prepare, which for the wide
// joins of the local tables costs more than running them. A statement is kept
// under its text, which is a program constant (values are only ever bound),
// so the cache holds a fixed set of statements. They run through SQLite's own
// interface (SqliteStatement), on the connection's transaction.
//
// A run holds its statement until it ends; the statement is then reset, so
// that no read stays open on the database between runs. A statement whose
// text is already running (a run inside a run) is prepared afresh for the
// inner run and not kept.
//
// The statements belong to the connection: the cache is cleared before the
// connection closes or opens another file, and when the schema changes.
class SqlStatementCache
{
    struct Entry;

public:
    explicit SqlStatementCache(const QSqlDatabase& db = QSqlDatabase::database());
    ~SqlStatementCache();

    SqlStatementCache(const SqlStatementCache&) = delete;
    SqlStatementCache& operator=(const SqlStatementCache&) = delete;

    // One run of a statement, before its first row: next() steps through the
    // rows, and failed() tells whether the rows ended on a failure.
    class Run
    {
    public:
        Run(Run&& other) noexcept;
        Run& operator=(Run&&) = delete;
        ~Run();

        // False when the statement did not prepare (logged by the statement).
        explicit operator bool() const { return m_statement != nullptr; }
        SqliteStatement& statement() { return *m_statement; }
        SqliteStatement* operator->() { return m_statement; }

    private:
        friend class SqlStatementCache;
        Run() = default;

        SqliteStatement* m_statement = nullptr;
        std::shared_ptr<Entry> m_entry; // the kept statement, or one prepared for this run only
    };

    // `statement` with `values` bound to its parameters in order (given in
    // place: no list is made for them).
    Run run(const QString& statement, std::initializer_list<QVariant> values);

    // Drops every prepared statement; one still running is dropped when its
    // run ends.
    void clear();

private:
    QSqlDatabase m_db;
    std::map<QString, std::shared_ptr<Entry>> m_entries;
};
