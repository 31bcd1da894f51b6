/*
 * Runs one SQL statement on the native connection taken from Qt's SQLite driver. The constructor
 * prepares it, the bind() overloads fill its parameters, and then either exec() runs it to its end
 * or next() delivers rows for the column readers. Both leave the statement reset when they finish,
 * but only exec() also drops the bindings. Binding and column reads do not check the statement, so
 * callers test isValid() first; column reads need a row from next().
 */
#include "SqliteStatement.h"

#include "DatabaseLog.h"
#include "SqlTruth.h"

#include <QDate>
#include <QDateTime>
#include <QDebug>
#include <QSqlDriver>
#include <QTime>

#include <sqlite3.h>

#include <limits>

namespace {

// The native connection under a Qt SQLite connection; null for any other driver.
sqlite3* nativeHandle(const QSqlDatabase& db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    // The driver hands over its handle as a QVariant that holds a sqlite3*. The type name is
    // compared before the cast because other drivers hold other types there, and constData()
    // points at the stored pointer, hence the extra dereference.
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace

SqliteStatement::SqliteStatement(const QString& sql, const QSqlDatabase& db)
    : _db(nativeHandle(db))
    , _sql(sql)
{
    if (!_db) {
        qCDebug(lcDatabase).noquote() << "SQLite statement: no open SQLite connection for" << _sql;
        return;
    }
    const QByteArray text = sql.toUtf8();
    // The length is given in bytes of the UTF-8 text. SQLite compiles only the first statement of
    // the text, and the null last argument means that whatever follows it is not reported.
    if (sqlite3_prepare_v2(_db, text.constData(), text.size(), &_stmt, nullptr) != SQLITE_OK) {
        logFailure("SQLite statement does not prepare:");
        sqlite3_finalize(_stmt);
        _stmt = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(_stmt);
}

QString SqliteStatement::lastError() const
{
    // The message belongs to the connection, so a later SQLite call by another statement on it can
    // replace the text.
    return _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QStringLiteral("no SQLite connection");
}

void SqliteStatement::logFailure(const char* what) const
{
    // The statement and SQLite's message, never the bound values: they are
    // the user's content.
    qCDebug(lcDatabase).noquote() << what << lastError() << _sql;
}

// --- binding -------------------------------------------------------------------

void SqliteStatement::bind(int index, double value)
{
    // SQLite numbers parameters from 1 and this class from 0, so index 0 binds parameter 1. Every
    // bind function shifts the same way.
    sqlite3_bind_double(_stmt, index + 1, value);
}

void SqliteStatement::bind(int index, int value)
{
    sqlite3_bind_int(_stmt, index + 1, value);
}

void SqliteStatement::bind(int index, qint64 value)
{
    sqlite3_bind_int64(_stmt, index + 1, value);
}

void SqliteStatement::bind(int index, const QString& value)
{
    // A null QString and an empty one are stored differently: the first as NULL, the second as a
    // text of length zero.
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    // UTF-16 in host order, copied by SQLite.
    sqlite3_bind_text16(_stmt, index + 1, value.utf16(), value.size() * int(sizeof(QChar)), SQLITE_TRANSIENT);
}

void SqliteStatement::bindStaticText(int index, const char* utf8)
{
    // SQLite keeps the pointer without a copy and reads up to the terminating zero, so the text
    // must live as long as the binding is used. exec() drops the binding; next() and reset() keep
    // it.
    sqlite3_bind_text(_stmt, index + 1, utf8, -1, SQLITE_STATIC);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(_stmt, index + 1);
}

void SqliteStatement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.userType()) {
    case QMetaType::Bool:
        bind(index, value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
        bind(index, value.toLongLong());
        break;
    // Example: 9223372036854775807 still binds as an integer, while 9223372036854775808 binds as a
    // real, which can lose its lowest digits.
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // What does not fit a signed 64-bit integer is kept as a number.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            bind(index, value.toDouble());
        else
            bind(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(_stmt, index + 1, bytes.constData(), bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    default:
        // Dates and times as Qt's SQLite driver writes them (ISO 8601), and
        // every other value as its text.
        if (value.userType() == QMetaType::QDateTime)
            bind(index, value.toDateTime().toString(Qt::ISODateWithMs));
        else if (value.userType() == QMetaType::QDate)
            bind(index, value.toDate().toString(Qt::ISODate));
        else if (value.userType() == QMetaType::QTime)
            bind(index, value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        else
            bind(index, value.toString());
        break;
    }
}

int SqliteStatement::parameterIndex(const char* name) const
{
    // SQLite answers 0 for an unknown name, which the shift to a 0-based index turns into -1. The
    // name includes its prefix, as in ":id".
    return sqlite3_bind_parameter_index(_stmt, name) - 1;
}

// --- running ---------------------------------------------------------------------

bool SqliteStatement::exec(const char* what)
{
    if (!_stmt)
        return false;
    int rc = sqlite3_step(_stmt);
    // Rows the statement may return are stepped over, since it has finished its work only at
    // SQLITE_DONE.
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(_stmt);
    _failed = rc != SQLITE_DONE;
    // Logged before the reset, while the connection's message is still the one of the failed step.
    if (_failed)
        logFailure(what);
    sqlite3_reset(_stmt);
    // Without this, a parameter left unbound in the next run would silently take this run's value;
    // now it is NULL.
    sqlite3_clear_bindings(_stmt);
    return !_failed;
}

qint64 SqliteStatement::lastInsertId() const
{
    return _db ? sqlite3_last_insert_rowid(_db) : 0;
}

int SqliteStatement::changes() const
{
    // The count is kept per connection: an insert, update or delete run through another statement
    // or a QSqlQuery replaces it, so it must be read right after exec().
    return _db ? sqlite3_changes(_db) : 0;
}

bool SqliteStatement::next()
{
    // A statement that did not prepare counts as a failed query, so that failed() tells it from an
    // empty result.
    if (!_stmt) {
        _failed = true;
        return false;
    }
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW)
        return true;
    _failed = rc != SQLITE_DONE;
    if (_failed)
        logFailure("SQLite query failed:");
    // Ends the read, so that no statement stays open on the connection.
    sqlite3_reset(_stmt);
    // After the reset, another call to next() would run the query again from its first row with
    // the same bindings.
    return false;
}

void SqliteStatement::reset()
{
    _failed = false;
    if (_stmt)
        sqlite3_reset(_stmt);
}

// --- columns -----------------------------------------------------------------------

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(_stmt, column) == SQLITE_NULL;
}

bool SqliteStatement::isReal(int column) const
{
    return sqlite3_column_type(_stmt, column) == SQLITE_FLOAT;
}

double SqliteStatement::doubleValue(int column) const
{
    return sqlite3_column_double(_stmt, column);
}

int SqliteStatement::intValue(int column) const
{
    // Goes through int64Value() so that a real rounds the same way: 2.6 reads as 3, where SQLite's
    // own integer conversion would give 2.
    return static_cast<int>(int64Value(column));
}

qint64 SqliteStatement::int64Value(int column) const
{
    // A stored real is rounded, as QVariant rounds it.
    if (sqlite3_column_type(_stmt, column) == SQLITE_FLOAT)
        return qRound64(sqlite3_column_double(_stmt, column));
    return sqlite3_column_int64(_stmt, column);
}

bool SqliteStatement::boolValue(int column) const
{
    // The type is asked before the text is read, because SQLite no longer defines it once a read
    // has converted the value.
    switch (sqlite3_column_type(_stmt, column)) {
    case SQLITE_NULL:
        return false;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(_stmt, column) != 0;
    case SQLITE_FLOAT:
        return sqlite3_column_double(_stmt, column) != 0.0;
    default: {
        // A text or a blob, by the one reading of stored truth values.
        const std::string_view text = textView(column);
        return SqlTruth::ofText(QString::fromUtf8(text.data(), int(text.size())));
    }
    }
}

QString SqliteStatement::textValue(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    if (!text)
        return QString();
    // The byte count is asked after the text, so that it counts the UTF-8 form, and it keeps zero
    // bytes inside the value. A NULL column has returned a null QString above, which bind() would
    // write back as NULL.
    return QString::fromUtf8(text, sqlite3_column_bytes(_stmt, column));
}

std::string_view SqliteStatement::textView(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    return text ? std::string_view(text, std::size_t(sqlite3_column_bytes(_stmt, column))) : std::string_view();
}
