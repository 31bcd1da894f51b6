/*
 * Hands out prepared statements as runs: run() finds or prepares the entry for a text, marks it
 * running, binds the values and returns a Run, whose destructor resets the statement and clears
 * the mark. The map and the Run share the entry, so clear() during a run leaves that run's
 * statement alive.
 */
#include "SqlStatementCache.h"

#include "SqliteStatement.h"

struct SqlStatementCache::Entry
{
    Entry(const QString& text, const QSqlDatabase& db)
        : statement(text, db)
    {
    }

    SqliteStatement statement;
    bool running = false;
};

SqlStatementCache::SqlStatementCache(const QSqlDatabase& db)
    : m_db(db)
{
}

SqlStatementCache::~SqlStatementCache() = default;

SqlStatementCache::Run::Run(Run&& other) noexcept
    : m_statement(other.m_statement)
    , m_entry(std::move(other.m_entry))
{
    // The moved-from Run then tests false, and its emptied m_entry makes its destructor do
    // nothing.
    other.m_statement = nullptr;
}

SqlStatementCache::Run::~Run()
{
    if (!m_entry)
        return;
    // A statement stopped before its last row would keep its read open.
    m_entry->statement.reset();
    m_entry->running = false;
}

SqlStatementCache::Run SqlStatementCache::run(const QString& statement, std::initializer_list<QVariant> values)
{
    Run run;
    std::shared_ptr<Entry>& kept = m_entries[statement];
    if (kept && !kept->running) {
        run.m_entry = kept;
    } else {
        auto prepared = std::make_shared<Entry>(statement, m_db);
        if (!prepared->statement.isValid()) {
            // The lookup above inserted an empty slot for a new text; a failed prepare takes it
            // out again.
            if (!kept)
                m_entries.erase(statement);
            return run;
        }
        if (!kept)
            kept = prepared;
        run.m_entry = std::move(prepared);
    }
    run.m_entry->running = true;
    run.m_statement = &run.m_entry->statement;
    int index = 0;
    for (const QVariant& value : values)
        run.m_statement->bind(index++, value);
    return run;
}

void SqlStatementCache::clear()
{
    m_entries.clear();
}
