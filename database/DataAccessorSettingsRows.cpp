// The settings rows of user profiles and tools: color_settings and
// function_settings, moved whole through the column lists of SettingsRowColumns.

#include "DataAccessor.h"

#include "DatabaseLog.h"
#include "SettingsRowColumns.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Inserts, updates and reads single settings rows, where a row belongs to a user profile or a tool
// through one of two owner columns. The public methods open the database first, then pass a table
// and its matching column list to shared templates, so colour and function settings follow one
// path. Inserts fill both owner columns, and a null id pointer becomes an SQL NULL; updates and
// reads select by one owner column.
QVariant ownerId(const int* id)
{
    return id ? QVariant(*id) : QVariant(QVariant::Int);
}

// Any owner other than Tool selects the user profile column.
const QString& ownerColumn(DataAccessor::SettingsOwner owner)
{
    return owner == DataAccessor::SettingsOwner::Tool ? SettingsRowColumns::ToolOwner
                                                      : SettingsRowColumns::UserProfileOwner;
}

// The owner entries go in last, so they replace any entry of the same name from the column list.
// With a null userProfileId and a toolId pointing to 7, the row gets NULL for the profile and 7
// for the tool.
template <class Model>
QMap<QString, QVariant> insertValues(const QVector<SettingsColumn<Model>>& columns, const Model& settings,
                                     int* userProfileId, int* toolId)
{
    QMap<QString, QVariant> values = SettingsRowColumns::values(columns, settings);
    values.insert(SettingsRowColumns::UserProfileOwner, ownerId(userProfileId));
    values.insert(SettingsRowColumns::ToolOwner, ownerId(toolId));
    return values;
}

// True means that the statement ran, not that a row changed: a tool without a settings row also
// gives true, and no row is inserted.
template <class Model>
bool updateForTool(QSqlDatabase& db, const QString& table, const QVector<SettingsColumn<Model>>& columns,
                   const Model& settings, int toolId, const char* logName)
{
    QSqlQuery query(db);
    // Table and column names cannot be bound in SQL, so they are put into the text; the values and
    // the id are bound.
    const QString statement = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :ownerId")
                                  .arg(table, SettingsRowColumns::assignments(columns), SettingsRowColumns::ToolOwner);
    bool ok = query.prepare(statement);
    if (ok) {
        SettingsRowColumns::bind(query, columns, settings);
        query.bindValue(QStringLiteral(":ownerId"), toolId);
        ok = query.exec();
    }
    if (!ok)
        qCDebug(lcDatabase).noquote() << logName << query.lastError().text() << statement;
    return ok;
}

template <class Model>
bool readRow(QSqlDatabase& db, const QString& table, const QVector<SettingsColumn<Model>>& columns,
             Model& settings, DataAccessor::SettingsOwner owner, int id)
{
    QSqlQuery query(db);
    // If an owner has several rows, the one with the lowest id is read: of ids 4 and 9, row 4.
    const QString statement = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :ownerId ORDER BY id LIMIT 1")
                                  .arg(SettingsRowColumns::names(columns).join(QStringLiteral(", ")), table,
                                       ownerColumn(owner));
    query.prepare(statement);
    query.bindValue(QStringLiteral(":ownerId"), id);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "DataAccessor: reading a settings row failed" << table << query.lastError().text();
        return false;
    }
    // No row gives false like a failed query, but without a log entry; in both cases settings
    // keeps the caller's values.
    if (!query.next())
        return false;
    SettingsRowColumns::read(query, columns, settings);
    return true;
}

} // namespace

bool DataAccessor::_insertIntoColorSettings(const ColorSettingsModel& settings, int* userProfileId, int* toolId)
{
    ensureOpen();
    // A result of 0 from insertIntoTable counts as failure.
    return insertIntoTable(SettingsRowColumns::ColorSettingsTable,
                           insertValues(SettingsRowColumns::color(), settings, userProfileId, toolId)) != 0;
}

bool DataAccessor::_insertIntoFunctionSettings(const FunctionSettingsModel& settings, int* userProfileId, int* toolId)
{
    ensureOpen();
    return insertIntoTable(SettingsRowColumns::FunctionSettingsTable,
                           insertValues(SettingsRowColumns::function(), settings, userProfileId, toolId)) != 0;
}

bool DataAccessor::_DidUpdateColorSettingsForTool(const ColorSettingsModel& settings, int toolId)
{
    ensureOpen();
    return updateForTool(_db, SettingsRowColumns::ColorSettingsTable, SettingsRowColumns::color(), settings, toolId,
                         "DataAccessor::_DidUpdateColorSettingsForTool");
}

bool DataAccessor::_DidUpdateFunctionSettingsForTool(const FunctionSettingsModel& settings, int toolId)
{
    ensureOpen();
    return updateForTool(_db, SettingsRowColumns::FunctionSettingsTable, SettingsRowColumns::function(), settings,
                         toolId, "DataAccessor::DidUpdateFunctionSettingsForTool");
}

bool DataAccessor::readColorSettings(ColorSettingsModel& settings, SettingsOwner owner, int id)
{
    // Runs before _db is handed to the query.
    ensureOpen();
    return readRow(_db, SettingsRowColumns::ColorSettingsTable, SettingsRowColumns::color(), settings, owner, id);
}

bool DataAccessor::readFunctionSettings(FunctionSettingsModel& settings, SettingsOwner owner, int id)
{
    ensureOpen();
    return readRow(_db, SettingsRowColumns::FunctionSettingsTable, SettingsRowColumns::function(), settings, owner,
                   id);
}
