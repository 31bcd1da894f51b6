/*
 * Holds the simulated instrument's maintenance condition in two groups: values that travel through
 * save() and load(), and the access level and pending restore, which last no longer than a
 * connection. reset() fills the first group and leaves the second to disconnected(), so a fresh
 * state and a dropped connection agree on it. session() reports just the second group.
 */
#include "MaintenanceState.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(MaintenanceState)

namespace {

const QString FileSystem = QStringLiteral("fileSystem");
const QString HasBackup = QStringLiteral("hasBackup");
const QString RefuseFactoryAccess = QStringLiteral("refuseFactoryAccess");
const QString RefuseFormat = QStringLiteral("refuseFormat");
const QString RefuseRestore = QStringLiteral("refuseRestore");
const QString Clock = QStringLiteral("clock");

} // namespace

bool MaintenanceState::isFileSystemWord(const QString& word)
{
    return word == QLatin1String("OK") || word == QLatin1String("INVALID");
}

// Ranks a level by its position in the list, USER 0, FACTORY 1, DEVELOPER 2, so the list must stay
// in ascending order. A connection at FACTORY meets a need for USER (1 >= 0) but not for DEVELOPER
// (1 < 2).
bool MaintenanceState::hasLevel(const QString& needed) const
{
    static const QStringList order{QStringLiteral("USER"), QStringLiteral("FACTORY"), QStringLiteral("DEVELOPER")};
    return order.indexOf(accessLevel) >= order.indexOf(needed);
}

void MaintenanceState::reset()
{
    fileSystem = QStringLiteral("OK");
    hasBackup = true;
    refuseFactoryAccess = false;
    refuseFormat = false;
    refuseRestore = false;
    clock.clear();
    disconnected();
}

void MaintenanceState::disconnected()
{
    accessLevel = QStringLiteral("USER");
    restorePending = false;
}

QJsonValue MaintenanceState::session() const
{
    return QJsonObject{{QStringLiteral("accessLevel"), accessLevel}, {QStringLiteral("restorePending"), restorePending}};
}

QJsonValue MaintenanceState::save() const
{
    return QJsonObject{
        {FileSystem, fileSystem},
        {HasBackup, hasBackup},
        {RefuseFactoryAccess, refuseFactoryAccess},
        {RefuseFormat, refuseFormat},
        {RefuseRestore, refuseRestore},
        {Clock, clock},
    };
}

bool MaintenanceState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    // The one field that can be refused is checked before anything is assigned, so a failed load
    // changes nothing. A file without it keeps the present word.
    if (json.contains(FileSystem)) {
        const QString word = json.value(FileSystem).toString();
        if (!isFileSystemWord(word)) {
            *error = QStringLiteral("the file system must be OK or INVALID");
            return false;
        }
        fileSystem = word;
    }
    // A missing entry, or one of the wrong type, keeps the present value.
    hasBackup = json.value(HasBackup).toBool(hasBackup);
    refuseFactoryAccess = json.value(RefuseFactoryAccess).toBool(refuseFactoryAccess);
    refuseFormat = json.value(RefuseFormat).toBool(refuseFormat);
    refuseRestore = json.value(RefuseRestore).toBool(refuseRestore);
    clock = json.value(Clock).toString(clock);
    return true;
}

} // namespace OmbrelSim
