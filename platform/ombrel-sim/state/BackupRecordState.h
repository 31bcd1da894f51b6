#pragma once

#include "StatePart.h"

#include <QDateTime>
#include <QString>

namespace OmbrelSim {

// The instrument's record of its last backup: the firmware version the
// program recorded after it ("SYSTEM CONFIG BACKUPVERSION") and the local time
// a backup job completed. Both answer "NOT SET YET" until set. Saved, and
// carried by the backups like every content section.
class BackupRecordState : public StatePart
{
public:
    QString key() const override { return QStringLiteral("backupRecord"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;

    // Empty: not set yet.
    QString version;
    // "hh:mm:ss MM/dd/yy" local time; empty: not set yet.
    QString date;

    static QString dateText(const QDateTime& localTime);
    // The longest version text the instrument keeps.
    static constexpr int MaximumVersionLength = 32;
};

} // namespace OmbrelSim
