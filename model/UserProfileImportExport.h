#pragma once

#include <QObject>
#include <QString>

class UserProfile;

namespace Ombrel {

// Reading and writing whole user profiles (with their tools). For a data
// source the name is the profile's name there; for a file class, the path.
class UserProfileImportExport
{
public:
    virtual bool DidGetUserProfile(UserProfile& profile, const QString& name) = 0;
    // The name may come back changed to the name under which the profile was stored.
    virtual bool DidSetUserProfile(UserProfile& profile, QString& name) = 0;

protected:
    ~UserProfileImportExport() = default;
};

} // namespace Ombrel

Q_DECLARE_INTERFACE(Ombrel::UserProfileImportExport, "Ombrel::UserProfileImportExport")
