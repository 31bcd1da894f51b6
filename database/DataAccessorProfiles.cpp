// User profiles: their names and ids, the single values and default settings
// rows of a profile, the languages offered for profiles, and the table models
// of the profile editor. A profile's tools and settings rows go with it when it
// is deleted (foreign keys); the tool box stays.
//
// The login password is stored enciphered (ProfilePasswordCipher). Statements
// are logged, never their bound values.

#include "DataAccessor.h"

#include "DatabaseLog.h"
#include "NameLimit.h"
#include "ProfilePasswordCipher.h"
#include "SettingsRowColumns.h"
#include "SqlSavepoint.h"
#include "Tool.h"
#include "UserProfile.h"
#include "UserProfileSingleValuesModel.h"

#include <QDebug>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Stores a user profile as one name row plus dependent rows that carry its id: single values,
// function and color settings. A full save runs through storeUserProfile, which adds the name,
// looks up the new id, writes the detail rows and then the tools, so that a failure at one step
// undoes the earlier ones. Reading joins the name row to the single values, while the editor works
// on table models filtered by the same id. Methods that query call ensureOpen first and share the
// connection _db.
const QString UserProfiles = QStringLiteral("user_profiles_users");
const QString SingleValues = QStringLiteral("user_profiles_single_values");

} // namespace

// Refills the name-to-id map and appends to names without clearing it, so a caller that reuses a
// list must empty it first, as GetUserProfileNames does. The map is cleared before the query runs;
// if the query fails it stays empty and names is left unchanged.
void DataAccessor::LoadUserProfiles(QStringList& names)
{
    ensureOpen();
    _userProfiles.clear();
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    // Without case first, then exactly: names that differ only in case are
    // distinct profiles and always list in one order.
    if (!query.exec(QStringLiteral("SELECT id, name FROM user_profiles_users ORDER BY name COLLATE NOCASE, name"))) {
        qCDebug(lcDatabase).noquote() << "LoadUserProfiles failed:" << query.lastError().text();
        return;
    }
    while (query.next()) {
        const QString name = query.value(1).toString();
        _userProfiles.insert(name, query.value(0).toInt());
        names.append(name);
    }
}

void DataAccessor::GetUserProfileNames(QStringList& names)
{
    names.clear();
    LoadUserProfiles(names);
}

// The row is inserted with whatever name holds after checkDuplicates, which is why
// storeUserProfile passes a copy and hands that text on afterwards. An insert result of 0 counts
// as failure.
bool DataAccessor::addUserProfile(QString& name)
{
    if (refusesOverlongName(name, Ombrel::MaxUserProfileNameLength, "a user profile"))
        return false;
    ensureOpen();
    checkDuplicates(name, UserProfiles, Ombrel::MaxUserProfileNameLength);
    return insertIntoTable(UserProfiles, {{QStringLiteral("name"), name}}) != 0;
}

// The profile's name row must exist already, because userId is written as the owner of every row
// added here.
bool DataAccessor::createUserProfileDetail(int userId, const UserProfile& profile)
{
    ensureOpen();
    const QString password = ProfilePasswordCipher::encipher(profile.getLoginPw());
    // Only a null result means failure; an empty but non-null one would be stored. Testing it
    // before the savepoint begins leaves nothing to roll back.
    if (password.isNull()) {
        qCDebug(lcDatabase).noquote() << "createUserProfileDetail: the login password cannot be enciphered (no key deployed)";
        return false;
    }
    SqlSavepoint unit(QStringLiteral("ombrel_profile_detail"), _db);
    if (!unit.begin())
        return false;
    const QMap<QString, QVariant> values{
        {QStringLiteral("loginPw"), password},
        {QStringLiteral("securityLevel"), int(profile.getSecurityLevel())},
        {QStringLiteral("handPref"), int(profile.getHandPref())},
        {QStringLiteral("blueToothActive"), profile.getBlueToothActive() ? 1 : 0},
        {QStringLiteral("beeperVolume"), int(profile.getBeeperVolume())},
        {QStringLiteral("powerMode"), int(profile.getPowerMode())},
        {QStringLiteral("language"), profile.getLanguage()},
        {QStringLiteral("avatar"), int(profile.getAvatar())},
        {SettingsRowColumns::UserProfileOwner, userId}};
    // The chain stops at the first insert that fails, and the rollback below then removes the rows
    // written before it.
    const bool ok = insertIntoTable(SingleValues, values) != 0
        && _insertIntoFunctionSettings(profile.functionSettings, &userId, nullptr)
        && _insertIntoColorSettings(profile.colorSettings, &userId, nullptr);
    if (!ok || !unit.release()) {
        unit.rollback();
        return false;
    }
    return true;
}

// The caller's name, tools and userId are assigned only after the savepoint is released, so on
// failure they keep their old values. Both tools and userId may be null.
bool DataAccessor::storeUserProfile(QString& name, const UserProfile& profile, QMap<int, Tool>* tools, int* userId)
{
    ensureOpen();
    SqlSavepoint unit(QStringLiteral("ombrel_store_user_profile"), _db);
    if (!unit.begin())
        return false;
    QString stored = name;
    bool ok = addUserProfile(stored);
    // An id of 0 stands for "not found" and ends the save, since the detail rows would otherwise
    // have no owner.
    const int id = ok ? findSequenceNumber(UserProfiles).toInt() : 0;
    // createUserProfileDetail opens its own savepoint inside this one. Releasing the inner one
    // does not make its rows final: a tool that fails later still takes them back through the
    // outer rollback.
    ok = ok && id != 0 && createUserProfileDetail(id, profile);
    // The tools take their new ids only once the whole profile is stored.
    QMap<int, Tool> storedTools = tools ? *tools : QMap<int, Tool>();
    for (auto it = storedTools.begin(); ok && it != storedTools.end(); ++it)
        ok = storeNewToolWidget(it.value(), it.key(), &stored);
    if (!ok || !unit.release()) {
        unit.rollback();
        return false;
    }
    if (tools)
        *tools = storedTools;
    name = stored;
    if (userId)
        *userId = id;
    return true;
}

// Returns false both when the query fails and when nothing matches, leaving profile and userId
// untouched. The inner join means a profile with a name row but no single values is not found
// either. Function and color settings are not loaded here.
bool DataAccessor::readUserProfileSingleValues(UserProfile& profile, const QString& name, int* userId)
{
    ensureOpen();
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT u.id, u.name, s.loginPw, s.securityLevel, s.handPref, s.blueToothActive, "
                                 "s.beeperVolume, s.powerMode, s.language, s.avatar "
                                 "FROM user_profiles_single_values s "
                                 "JOIN user_profiles_users u ON s.user_profile_user_id = u.id "
                                 "WHERE u.name = :name ORDER BY s.id LIMIT 1"));
    query.bindValue(QStringLiteral(":name"), name);
    if (!query.exec()) {
        qCDebug(lcDatabase).noquote() << "reading a user profile failed:" << query.lastError().text();
        return false;
    }
    if (!query.next())
        return false;
    if (userId)
        *userId = query.value(0).toInt();
    // Values are read by position, so the indexes 0 to 9 must follow the column order of the
    // SELECT.
    profile.setName(query.value(1).toString());
    profile.setLoginPw(ProfilePasswordCipher::decipher(query.value(2).toString()));
    // The enums are stored as plain integers by createUserProfileDetail and cast back here;
    // renumbering an enumerator would change the meaning of existing rows.
    profile.setSecurityLevel(UserProfile::Level(query.value(3).toInt()));
    profile.setHandPref(UserProfile::Handedness(query.value(4).toInt()));
    profile.setBlueToothActive(query.value(5).toBool());
    profile.setBeeperVolume(UserProfile::Level(query.value(6).toInt()));
    profile.setPowerMode(UserProfile::PowerTimeout(query.value(7).toInt()));
    profile.setLanguage(query.value(8).toString());
    profile.setAvatar(UserProfile::Avatar(query.value(9).toInt()));
    return true;
}

// Item 1 of names is the one checked for length. A list of fewer than two skips that check and
// goes to renameUniqueName as it is.
bool DataAccessor::renameUserProfile(QList<QString> names)
{
    if (names.size() >= 2 && refusesOverlongName(names.at(1), Ombrel::MaxUserProfileNameLength, "a user profile rename"))
        return false;
    ensureOpen();
    return renameUniqueName(UserProfiles, names);
}

bool DataAccessor::deleteUserProfile(const QString& name)
{
    return deleteNamedRows(UserProfiles, name, "delete_user_profile");
}

// Adds a language to the list offered for profiles; a profile's own language is written by
// createUserProfileDetail.
bool DataAccessor::setUserProfileLang(const QString& language)
{
    ensureOpen();
    return insertIntoTable(QStringLiteral("user_profiles_supported_languages"), {{QStringLiteral("language"), language}})
        != 0;
}

// An empty list can mean either no rows or a failed query. Without an ORDER BY, the order is not
// guaranteed.
QStringList DataAccessor::getSupportedLanguages()
{
    ensureOpen();
    QStringList languages;
    QSqlQuery query(_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT language FROM user_profiles_supported_languages"))) {
        qCDebug(lcDatabase).noquote() << "getSupportedLanguages failed:" << query.lastError().text();
        return languages;
    }
    while (query.next())
        languages.append(query.value(0).toString());
    return languages;
}

// Points one of the shared models at another profile and returns that same object, so a view still
// holding it from an earlier call now shows the new profile's rows.
MySqlTableModel* DataAccessor::pointAtProfile(MySqlTableModel* model, const QString& table, int userId)
{
    ensureOpen();
    // The table has to be set before the filter, because setTable resets the model and drops its
    // filter.
    model->setTable(table);
    // The filter is built from an integer only.
    model->setFilter(QStringLiteral("%1 = %2").arg(SettingsRowColumns::UserProfileOwner).arg(userId));
    // Each edited field is written to the database at once, with no separate submit.
    model->setEditStrategy(QSqlTableModel::OnFieldChange);
    model->select();
    return model;
}

MySqlTableModel* DataAccessor::UserProfileTableModel(int userId)
{
    return pointAtProfile(_profileValuesModel, SingleValues, userId);
}

MySqlTableModel* DataAccessor::UserProfilesDefaultFunctionSettingsModelForUser(int userId)
{
    return pointAtProfile(_profileFunctionSettingsModel, SettingsRowColumns::FunctionSettingsTable, userId);
}

MySqlTableModel* DataAccessor::UserProfilesDefaultColorSettingsModelForUser(int userId)
{
    return pointAtProfile(_profileColorSettingsModel, SettingsRowColumns::ColorSettingsTable, userId);
}
