/*
 * Keeps the job names in order, beside the unsaved state of a job being defined. reset() and
 * load() both end in disconnected(), so replacing the list also drops a definition in progress.
 */
#include "JobState.h"

#include <QJsonArray>
#include <QJsonObject>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(JobState)

namespace {

const QString List = QStringLiteral("list");

} // namespace

void JobState::reset()
{
    jobs = QStringList{QStringLiteral("Press Check")};
    disconnected();
}

void JobState::disconnected()
{
    defining = false;
    pendingName.clear();
}

QJsonValue JobState::session() const
{
    return QJsonObject{{QStringLiteral("defining"), defining}, {QStringLiteral("pendingName"), pendingName}};
}

int JobState::usage(const QString& kind) const
{
    return kind == QLatin1String("jobs") ? jobs.size() : 0;
}

QJsonValue JobState::save() const
{
    return QJsonObject{{List, QJsonArray::fromStringList(jobs)}};
}

bool JobState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject() || !value.toObject().value(List).isArray()) {
        *error = QStringLiteral("not an object with a list of jobs");
        return false;
    }
    // Filled apart from jobs and assigned once every entry has passed, so a refused list changes
    // nothing.
    QStringList read;
    for (const QJsonValue& entry : value.toObject().value(List).toArray()) {
        const QString name = entry.toString();
        // An entry that is not text reads as empty and is refused here as well. Of "A", "B", "A"
        // the third entry fails.
        if (name.isEmpty() || read.contains(name)) {
            *error = QStringLiteral("a job without a name or named twice");
            return false;
        }
        read.append(name);
    }
    jobs = read;
    disconnected();
    return true;
}

} // namespace OmbrelSim
