#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One statement prepared on the SQLite connection under a Qt database
// connection, run through SQLite's own interface: values are bound and read
// by position without passing through QVariant, which is what makes the
// widest and most frequent rows of the library tables cheap to write and read.
// It shares the connection's transaction with every QSqlQuery on it.
//
// Only values travel as bound parameters; the statement text is a program
// constant. Failures are logged with the statement and SQLite's message,
// never with a value.
//
// The statement must be destroyed before its connection is closed.
class SqliteStatement
{
public:
    // Prepares `sql` on `db`; isValid() tells whether that worked.
    explicit SqliteStatement(const QString& sql, const QSqlDatabase& db = QSqlDatabase::database());
    ~SqliteStatement();

    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return _stmt != nullptr; }
    const QString& text() const { return _sql; }
    // SQLite's message of the last failure.
    QString lastError() const;

    // --- values bound to the parameters, counted from 0 ----------------------
    void bind(int index, double value);
    void bind(int index, int value);
    void bind(int index, qint64 value);
    void bind(int index, bool value) { bind(index, value ? 1 : 0); }
    // Text; a null QString binds NULL.
    void bind(int index, const QString& value);
    // Text given as UTF-8 that outlives the statement's next step.
    void bindStaticText(int index, const char* utf8);
    void bindNull(int index);
    // Any value Qt holds; invalid and null variants bind NULL.
    void bind(int index, const QVariant& value);
    // The position of a named parameter (":name"), -1 when there is none.
    int parameterIndex(const char* name) const;

    // --- running ----------------------------------------------------------
    // Runs a statement that returns no rows (an insert, update or delete) and
    // makes it ready for the next values. `what` heads the log line on failure.
    bool exec(const char* what);
    // The row id of the last insert on the connection.
    qint64 lastInsertId() const;
    // Rows changed by the last exec().
    int changes() const;

    // Steps through the rows of a query: true while there is a row; false at
    // the end or on a failure, which failed() then tells (and the log shows).
    bool next();
    bool failed() const { return _failed; }
    // Starts the statement again with the same bindings, or new ones.
    void reset();

    // --- the current row's columns, counted from 0 ---------------------------
    bool isNull(int column) const;
    // Whether the column holds a real (a floating-point number).
    bool isReal(int column) const;
    double doubleValue(int column) const;
    int intValue(int column) const;
    qint64 int64Value(int column) const;
    // The column as a stored truth value (SqlTruth): a number is true when
    // not 0; a text when it is neither empty, "0" nor "false" in any letter case.
    bool boolValue(int column) const;
    QString textValue(int column) const;
    // The column's text as SQLite holds it (UTF-8), valid until the next
    // step; empty for NULL. For comparing and looking up without a copy.
    std::string_view textView(int column) const;

private:
    void logFailure(const char* what) const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _stmt = nullptr;
    QString _sql;
    bool _failed = false;
};
