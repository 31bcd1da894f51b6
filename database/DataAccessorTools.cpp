// Tools: the tool rows of user profiles and of the tool box, with their
// active-settings rows and their two settings rows, and the default quick tools.

#include "DataAccessor.h"

#include "ActiveFunctionsModel.h"
#include "DatabaseLog.h"
#include "SettingsRowColumns.h"
#include "SqlSavepoint.h"
#include "Tool.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString Tools = QStringLiteral("user_profiles_tools");
const QString ActiveSettings = QStringLiteral("user_profiles_tools_active_settings");
const QString DensityTvLabel = QStringLiteral("Density/TV");
const QString CieLabLabel = QStringLiteral("CIEL*a*b*");
constexpr int QuickToolSpotWavelength = 400;

// Binds the values by position, so they must stand in the order of the question marks in the
// statement. False means the prepare or the execution failed, and the error is then logged under
// logName. A statement that matches no row still returns true, so an update or delete for an
// unknown id counts as success.
bool runBound(QSqlDatabase& db, const QString& statement, const QVariantList& values, const char* logName)
{
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok)
        qCDebug(lcDatabase).noquote() << logName << query.lastError().text() << statement;
    return ok;
}

// The id of the profile of that name; 0 when there is none.
int profileId(QSqlDatabase& db, const QString& name)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT id FROM user_profiles_users WHERE name = ?"));
    query.addBindValue(name);
    // A failed query ends in the same 0 as a missing name. Callers treat 0 as "no such profile",
    // which relies on no real profile having id 0.
    if (query.exec() && query.next())
        return query.value(0).toInt();
    return 0;
}

// Copies the profile's default settings row of a table into a new row of the
// tool: every setting column, with `overrides` (column -> value) in place of
// the profile's values. True also when the profile has no such row.
template <class Model>
bool copySettingsRow(QSqlDatabase& db, const QString& table, const QVector<SettingsColumn<Model>>& columns,
                     int profile, int tool, const QMap<QString, QVariant>& overrides)
{
    QStringList names = SettingsRowColumns::names(columns);
    QStringList sources;
    // An overridden column becomes a named placeholder in the select list, while the insert list
    // keeps its plain name. With columns a and b and an override for b, the statement reads INSERT
    // (a, b, owner) SELECT a, :b, :tool. Both lists must keep the same order, since SQL matches
    // them by position.
    for (const QString& name : names)
        sources.append(overrides.contains(name) ? QLatin1Char(':') + name : name);
    // The copy runs inside the database, from and to the same table. Ordering by id with LIMIT 1
    // takes the oldest row if a profile has several, so a tool gets at most one. Without a source
    // row the select is empty, nothing is inserted and the statement still succeeds.
    const QString statement = QStringLiteral("INSERT INTO %1 (%2, %3) SELECT %4, :tool FROM %1 "
                                             "WHERE %5 = :profile ORDER BY id LIMIT 1")
                                  .arg(table, names.join(QStringLiteral(", ")), SettingsRowColumns::ToolOwner,
                                       sources.join(QStringLiteral(", ")), SettingsRowColumns::UserProfileOwner);
    QSqlQuery query(db);
    bool ok = query.prepare(statement);
    if (ok) {
        // Each key must be one of the column names, because only those were given a placeholder
        // above.
        for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
        query.bindValue(QStringLiteral(":tool"), tool);
        query.bindValue(QStringLiteral(":profile"), profile);
        ok = query.exec();
    }
    if (!ok)
        qCDebug(lcDatabase).noquote() << "copying the default settings to a quick tool failed:" << query.lastError().text();
    return ok;
}

} // namespace

// Stores a tool for the named profile, or in the tool box when userName is null. The tool row,
// both settings rows and the active-settings row are written under one savepoint, so either all of
// them stay or none. An unknown profile name returns false before anything is written.
bool DataAccessor::storeNewToolWidget(Tool& tool, int position, const QString* userName)
{
    ensureOpen();
    int owner = 0;
    if (userName) {
        owner = profileId(_db, *userName);
        if (owner == 0)
            return false;
    }
    SqlSavepoint unit(QStringLiteral("ombrel_store_tool"), _db);
    if (!unit.begin())
        return false;
    QMap<QString, QVariant> row{{QStringLiteral("toolType"), int(tool.getToolType())},
                                {QStringLiteral("label"), tool.getLabel()},
                                {QStringLiteral("position"), position}};
    // Tool box rows are recognised by a null owner in readTools and findNextToolboxPosition, so
    // the owner is set only for a profile's tool.
    if (userName)
        row.insert(SettingsRowColumns::UserProfileOwner, owner);
    // The tool row goes first because the other three rows refer to its id. The chain stops at the
    // first failing insert, and 0 stands for a failed one.
    int toolId = insertIntoTable(Tools, row);
    bool ok = toolId != 0 && _insertIntoFunctionSettings(tool.getFunctionSettings(), nullptr, &toolId)
              && _insertIntoColorSettings(tool.getColorSettings(), nullptr, &toolId)
              && insertIntoTable(ActiveSettings, {{SettingsRowColumns::ToolOwner, toolId},
                                                  {QStringLiteral("activeSettings"),
                                                   tool.getActiveFunctions().getActiveSettings()}})
                     != 0;
    if (!ok || !unit.release()) {
        unit.rollback();
        return false;
    }
    // Set only after the savepoint is released, so a failed call leaves the caller's tool with its
    // old id.
    tool.setId(toolId);
    return true;
}

// Fills the map with position as key, so of two tools at one position the one with the higher id
// remains. Entries already in the map are kept unless their position is read again. A profile name
// that doesn't exist yields no rows and still returns true; false means the tool query itself
// failed.
bool DataAccessor::readTools(QMap<int, Tool>& tools, const QString* userName)
{
    ensureOpen();
    QSqlQuery query(_db);
    if (userName) {
        query.prepare(QStringLiteral("SELECT t.id, t.toolType, t.position, t.label FROM user_profiles_tools t "
                                     "JOIN user_profiles_users u ON u.id = t.user_profile_user_id WHERE u.name = ? "
                                     "ORDER BY t.id"));
        query.addBindValue(*userName);
    } else {
        query.prepare(QStringLiteral("SELECT id, toolType, position, label FROM user_profiles_tools "
                                     "WHERE user_profile_user_id IS NULL ORDER BY id"));
    }
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "DataAccessor::readTools" << query.lastError().text();
        return false;
    }
    while (query.next()) {
        const int id = query.value(0).toInt();
        ColorSettingsModel color;
        FunctionSettingsModel function;
        readColorSettings(color, SettingsOwner::Tool, id);
        readFunctionSettings(function, SettingsOwner::Tool, id);
        ActiveFunctionsModel active;
        active.setActiveSettings(GetToolActiveFunctionsSettings(id));
        tools.insert(query.value(2).toInt(), Tool(id, static_cast<Tool::EToolType>(query.value(1).toInt()),
                                                  query.value(3).toString(), color, function, active));
    }
    return true;
}

// Returns a null string both when the query fails and when the tool has no row. Both cases are
// logged, the second without a database error to show.
QString DataAccessor::GetToolActiveFunctionsSettings(int toolId)
{
    ensureOpen();
    QSqlQuery query(_db);
    query.prepare(QStringLiteral("SELECT activeSettings FROM user_profiles_tools_active_settings WHERE tool_id = ?"));
    query.addBindValue(toolId);
    if (query.exec() && query.next())
        return query.value(0).toString();
    qCDebug(lcDatabase).noquote() << "GetToolActiveFunctionsSettings query error is: " << query.lastError().text();
    return QString();
}

// Rewrites type, label, settings and active settings as one unit. Position and owner are not
// touched; DidUpdatePosition handles the position. The id is given twice on purpose: a mismatch is
// refused before anything is written, so one tool's data can't land in another's rows.
bool DataAccessor::DidUpdateTool(int toolId, const Tool& tool)
{
    if (toolId != tool.getId()) {
        qCDebug(lcDatabase).noquote() << "DataAccessor::DidUpdateTool: the id given is not the tool's own id";
        return false;
    }
    ensureOpen();
    SqlSavepoint unit(QStringLiteral("ombrel_update_tool"), _db);
    if (!unit.begin())
        return false;
    const bool ok =
        runBound(_db, QStringLiteral("UPDATE user_profiles_tools SET toolType = ?, label = ? WHERE id = ?"),
                 {int(tool.getToolType()), tool.getLabel(), toolId}, "DataAccessor::DidUpdateTool")
        && _DidUpdateFunctionSettingsForTool(tool.getFunctionSettings(), toolId)
        && _DidUpdateColorSettingsForTool(tool.getColorSettings(), toolId)
        && runBound(_db, QStringLiteral("UPDATE user_profiles_tools_active_settings SET activeSettings = ? "
                                        "WHERE tool_id = ?"),
                    {tool.getActiveFunctions().getActiveSettings(), toolId}, "toolsActiveSettingsUpdate error: ");
    if (!ok || !unit.release()) {
        unit.rollback();
        return false;
    }
    return true;
}

// Changes only this tool's row. Other tools aren't shifted, so a caller that reorders tools must
// call this for each one that moves.
bool DataAccessor::DidUpdatePosition(Tool& tool, int position)
{
    ensureOpen();
    return runBound(_db, QStringLiteral("UPDATE user_profiles_tools SET position = ? WHERE id = ?"),
                    {position, tool.getId()}, "DataAccessor::DidUpdatePosition");
}

// The positions of the remaining tools are not closed up after a delete.
bool DataAccessor::DidDeleteTool(int toolId)
{
    ensureOpen();
    return runBound(_db, QStringLiteral("DELETE FROM user_profiles_tools WHERE id = ?"), {toolId},
                    "DataAccessor::DidDeleteTool");
}

// Returns the highest position in use, not the free one after it; the caller adds one. With
// positions 1, 2 and 4 the result is 4. In an empty tool box max() gives NULL, which converts to
// 0, so the first tool lands at 1.
int DataAccessor::findNextToolboxPosition()
{
    ensureOpen();
    QSqlQuery query(_db);
    if (query.exec(QStringLiteral("SELECT max(position) FROM user_profiles_tools WHERE user_profile_user_id IS NULL"))
        && query.next())
        return query.value(0).toInt();
    return 0;
}

// Appends the tools after those already in the tool box, in the order of their map keys; the keys
// themselves are not kept. With 4 as the highest position, tools under keys 1 and 7 are stored at
// 5 and 6. The outer savepoint encloses the one each storeNewToolWidget call opens, so one failure
// undoes the whole import.
bool DataAccessor::storeToolsInToolBox(QMap<int, Tool>& tools)
{
    ensureOpen();
    SqlSavepoint unit(QStringLiteral("ombrel_tool_box_import"), _db);
    if (!unit.begin())
        return false;
    int next = findNextToolboxPosition();
    bool ok = true;
    for (auto it = tools.begin(); ok && it != tools.end(); ++it)
        ok = storeNewToolWidget(it.value(), ++next, nullptr);
    if (!ok || !unit.release()) {
        unit.rollback();
        return false;
    }
    return true;
}

// Serves profiles that have neither quick tool; a profile with just one of them is left as it is.
// Once a profile has its tools, a further call skips it. Each profile has its own savepoint, so a
// failure undoes that profile alone, the loop goes on, and the result is false.
bool DataAccessor::addDefaultQuickTools()
{
    ensureOpen();
    QSqlQuery query(_db);
    // The inner IS NOT NULL is essential: in SQL, NOT IN against a list holding a NULL is never
    // true, so a single quick tool in the tool box would otherwise exclude every profile.
    const QString statement =
        QStringLiteral("SELECT id AS userProfileId FROM user_profiles_users WHERE id NOT IN "
                       "(SELECT user_profile_user_id FROM user_profiles_tools "
                       "WHERE user_profile_user_id IS NOT NULL AND toolType IN (?, ?)) ORDER BY id");
    query.prepare(statement);
    query.addBindValue(int(Tool::E_QuickDensityTV));
    query.addBindValue(int(Tool::E_QuickCIELab));
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "userProfilesWithOutQuickTools query failed:" << query.lastError().text();
        return false;
    }
    // The ids are collected and the query finished before any write, because the loop inserts into
    // the table this select reads.
    QList<int> profiles;
    while (query.next())
        profiles.append(query.value(0).toInt());
    query.finish();

    bool allDone = true;
    const QList<QPair<Tool::EToolType, QString>> quickTools = {{Tool::E_QuickDensityTV, DensityTvLabel},
                                                              {Tool::E_QuickCIELab, CieLabLabel}};
    for (int profile : profiles) {
        SqlSavepoint unit(QStringLiteral("ombrel_quick_tools"), _db);
        bool ok = unit.begin();
        int position = 0;
        for (const auto& quickTool : quickTools) {
            ++position;
            // A failed begin or an earlier failed tool leaves ok false; toolId then becomes 0 and
            // the remaining steps are skipped.
            int toolId = ok ? insertIntoTable(Tools, {{SettingsRowColumns::UserProfileOwner, profile},
                                                      {QStringLiteral("toolType"), int(quickTool.first)},
                                                      {QStringLiteral("label"), quickTool.second},
                                                      {QStringLiteral("position"), position}})
                            : 0;
            // Both quick tools start from the profile's own defaults. Only the spot wavelength in
            // the colour settings is replaced, by QuickToolSpotWavelength; the function settings
            // are copied unchanged.
            ok = toolId != 0
                 && copySettingsRow(_db, SettingsRowColumns::ColorSettingsTable, SettingsRowColumns::color(), profile,
                                    toolId,
                                    {{QStringLiteral("DefaultTolDDensitySpotWavelength"), QuickToolSpotWavelength}})
                 && copySettingsRow(_db, SettingsRowColumns::FunctionSettingsTable, SettingsRowColumns::function(),
                                    profile, toolId, {});
        }
        if (!ok || !unit.release()) {
            qCDebug(lcDatabase).noquote() << "Error when adding the default quick tools of a user profile";
            unit.rollback();
            allDone = false;
        }
    }
    return allDone;
}
