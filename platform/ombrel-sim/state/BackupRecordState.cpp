/*
 * Keeps two texts about the last backup and moves them to and from a JSON object, with an empty
 * text meaning not set.
 */
#include "BackupRecordState.h"

#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(BackupRecordState)

namespace {

const QString Version = QStringLiteral("version");
const QString Date = QStringLiteral("date");

} // namespace

QString BackupRecordState::dateText(const QDateTime& localTime)
{
    // 14:05:09 on 3 February 2024 gives "14:05:09 02/03/24".
    return localTime.toString(QStringLiteral("hh:mm:ss MM/dd/yy"));
}

void BackupRecordState::reset()
{
    version.clear();
    date.clear();
}

QJsonValue BackupRecordState::save() const
{
    return QJsonObject{{Version, version}, {Date, date}};
}

bool BackupRecordState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject()) {
        *error = QStringLiteral("not an object");
        return false;
    }
    const QJsonObject json = value.toObject();
    const QString newVersion = json.value(Version).toString();
    // Tested before either member is assigned, so a refused record leaves both texts as they were.
    // A missing or non-text version reads as empty and passes.
    if (newVersion.size() > MaximumVersionLength) {
        *error = QStringLiteral("the backup version is too long");
        return false;
    }
    version = newVersion;
    date = json.value(Date).toString();
    return true;
}

} // namespace OmbrelSim
