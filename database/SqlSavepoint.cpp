#include "SqlSavepoint.h"

#include "DatabaseLog.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// SQLITE_ERROR, the code of "cannot start a transaction within a transaction".
const char SqliteError[] = "1";

} // namespace

SqlSavepoint::SqlSavepoint(const QString& name, const QSqlDatabase& db)
    : _db(db)
    , _name(name)
{
}

SqlSavepoint::~SqlSavepoint()
{
    if (_active)
        rollback();
}

bool SqlSavepoint::run(const QString& statement, QString* error, QString* nativeCode)
{
    QSqlQuery query(_db);
    if (query.exec(statement))
        return true;
    const QString text = query.lastError().text();
    if (nativeCode)
        *nativeCode = query.lastError().nativeErrorCode();
    else
        qCDebug(lcDatabase).noquote() << QStringLiteral("transaction error: %1: %2").arg(statement, text);
    if (error)
        *error = text;
    return false;
}

bool SqlSavepoint::begin(QString* error)
{
    if (_active)
        return true;
    // Taking the write lock at once makes a busy database wait here (and fail
    // here), before any work is done. Inside a transaction BEGIN fails with
    // SQLite's plain error code: the unit is then a savepoint of it.
    QString code;
    _outermost = run(QStringLiteral("BEGIN IMMEDIATE"), error, &code);
    if (!_outermost && code != QLatin1String(SqliteError)) {
        qCDebug(lcDatabase).noquote() << "transaction error: BEGIN:" << (error ? *error : code);
        return false;
    }
    _active = _outermost || run(QStringLiteral("SAVEPOINT %1").arg(_name), error);
    return _active;
}

bool SqlSavepoint::release(QString* error)
{
    if (!_active)
        return false;
    if (!run(_outermost ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE %1").arg(_name), error))
        return false; // still active: the caller rolls back
    _active = false;
    return true;
}

bool SqlSavepoint::rollback(QString* error)
{
    if (!_active)
        return false;
    // A failed rollback is reported once and not tried again (SQLite may have
    // rolled the whole transaction back itself).
    _active = false;
    if (_outermost)
        return run(QStringLiteral("ROLLBACK"), error);
    const bool undone = run(QStringLiteral("ROLLBACK TO %1").arg(_name), error);
    return run(QStringLiteral("RELEASE %1").arg(_name), error) && undone;
}
