#pragma once

#include "StatePart.h"

#include <QString>

namespace OmbrelSim {

// The instrument's firmware file system and its internal factory backup, the
// clock last set, and how the maintenance commands are to answer (tests and
// state files set the refusals to model a failing instrument).
class MaintenanceState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("maintenance"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;
    QJsonValue session() const override;

    // "OK" or "INVALID" (a corrupt file system), as "VERSION GET FFS" answers.
    QString fileSystem;
    // Whether the instrument holds an internal factory backup.
    bool hasBackup = true;
    // Refusals of the service access, the format and the factory restore.
    bool refuseFactoryAccess = false;
    bool refuseFormat = false;
    bool refuseRestore = false;
    // The last "CLOCK SET", as "yyyy-MM-dd hh:mm:ss"; empty before the first.
    QString clock;

    // Not saved: the access level of the connection ("USER", "FACTORY" or
    // "DEVELOPER") and whether a factory restore waits for the next restart to
    // take effect.
    QString accessLevel;
    bool restorePending = false;

    // Whether the connection's level is the given one or above it
    // (USER < FACTORY < DEVELOPER).
    bool hasLevel(const QString& needed) const;

    static bool isFileSystemWord(const QString& word);
};

} // namespace OmbrelSim
