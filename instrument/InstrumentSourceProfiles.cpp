// User profiles, tools, capacities and profile transfer on the instrument.

#include "InstrumentSource.h"

#include "ActiveFunctionsModel.h"
#include "UserProfile.h"

#include <QAbstractItemModel>

// --- User profiles ---

// Filled by the library/profile commands.
QAbstractItemModel* InstrumentSource::UserProfilesDetailItemModel(QVariant)
{
    return nullptr;
}

// Filled by the library/profile commands.
QMap<QString, int>* InstrumentSource::UserProfileMap()
{
    return &m_profileSlots;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidCreateUserProfile(QVariant&, UserProfile&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidSelectUserProfileWithName(QString)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidSelectUserProfileWithSlot(int)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::SubmitUserProfile()
{
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteUserProfile(const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::deleteAllUserProfiles()
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::renameUserProfile(QList<QString>)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::GetUserProfileNames(QStringList& names)
{
    names.clear();
}

// Filled by the library/profile commands.
void InstrumentSource::_LoadUserProfiles(QStringList&)
{
}

// --- Capacities and profile transfer ---

// Filled by the library/profile commands.
quint16 InstrumentSource::MaxNumberOfUserProfiles()
{
    return 0;
}

// Filled by the library/profile commands.
quint16 InstrumentSource::MaxNumberOfLibraries()
{
    return 0;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidGetUserProfile(UserProfile&, const QString&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidSetUserProfile(UserProfile&, QString&)
{
    return false;
}

// --- Tools of a user ---

// Filled by the library/profile commands.
QAbstractItemModel* InstrumentSource::UserProfilesDefaultFunctionSettingsModelForUser(QVariant)
{
    return nullptr;
}

// Filled by the library/profile commands.
QAbstractItemModel* InstrumentSource::UserProfilesDefaultColorSettingsModelForUser(QVariant)
{
    return nullptr;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidGetToolsForUser(QMap<int, Tool>&, QString*)
{
    return false;
}

// Filled by the library/profile commands.
QString InstrumentSource::GetToolActiveFunctionsSettings(int)
{
    return QString();
}

// Filled by the library/profile commands.
bool InstrumentSource::_DidGetToolForCurrentUser(Tool&, int, QString, QString)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::_ReadActiveFunctionsForCategory(ActiveFunctionsModel&, QString, Tool::EPatchType)
{
}

// --- Storing tools ---

// Filled by the library/profile commands.
bool InstrumentSource::storeNewToolWidget(Tool&, int, QVariant)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidDeleteTool(int)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidUpdateTool(int, const Tool&)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::DidUpdatePosition(Tool&, int)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::_DidSetDefaultTool(int, QVariant)
{
    return false;
}

// Filled by the library/profile commands.
bool InstrumentSource::_DidToolPrepSucceed(const Tool&, int, QVariant)
{
    return false;
}

// Filled by the library/profile commands.
void InstrumentSource::_SendToolActiveFunctions(Tool::EPatchType, QStringList&)
{
}

// Filled by the library/profile commands.
void InstrumentSource::_StoreTool(int)
{
}
