// User profiles: their names. A profile's tools and settings rows go with it
// when it is deleted (foreign keys); the tool box stays.

#include "DataAccessor.h"

namespace {

const QString UserProfiles = QStringLiteral("user_profiles_users");

} // namespace

void DataAccessor::GetUserProfileNames(QStringList& names)
{
    ensureOpen();
    names = sortedNames(UserProfiles);
}

bool DataAccessor::renameUserProfile(QList<QString> names)
{
    ensureOpen();
    return renameUniqueName(UserProfiles, names);
}

bool DataAccessor::deleteUserProfile(const QString& name)
{
    return deleteNamedRows(UserProfiles, name, "delete_user_profile");
}
