#include "JobTemplateState.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace OmbrelSim {

OMBREL_SIM_REGISTER_STATE_PART(JobTemplateState)

namespace {

const QString List = QStringLiteral("list");
const QString Name = QStringLiteral("name");
const QString ReadOnly = QStringLiteral("readOnly");

} // namespace

void JobTemplateState::reset()
{
    templates = {JobTemplate{QStringLiteral("Coated Proof"), false}};
    received.clear();
    disconnected();
}

void JobTemplateState::disconnected()
{
    selectedName.clear();
    transferOpen = false;
    queue.clear();
}

int JobTemplateState::usage(const QString& kind) const
{
    return kind == QLatin1String("jobtemplates") ? templates.size() : 0;
}

int JobTemplateState::indexOf(const QString& name) const
{
    for (int i = 0; i < templates.size(); ++i) {
        if (templates.at(i).name == name)
            return i;
    }
    return -1;
}

JobTemplateState::JobTemplate* JobTemplateState::selected()
{
    const int index = selectedName.isEmpty() ? -1 : indexOf(selectedName);
    return index < 0 ? nullptr : &templates[index];
}

bool JobTemplateState::remove(const QString& name)
{
    const int index = indexOf(name);
    if (index < 0)
        return false;
    templates.removeAt(index);
    if (selectedName == name)
        selectedName.clear();
    return true;
}

void JobTemplateState::removeAll()
{
    templates.clear();
    selectedName.clear();
}

QJsonValue JobTemplateState::save() const
{
    QJsonArray list;
    for (const JobTemplate& t : templates)
        list.append(QJsonObject{{Name, t.name}, {ReadOnly, t.readOnly}});
    return QJsonObject{{List, list}};
}

bool JobTemplateState::load(const QJsonValue& value, QString* error)
{
    if (!value.isObject() || !value.toObject().value(List).isArray()) {
        *error = QStringLiteral("not an object with a list of job templates");
        return false;
    }
    QList<JobTemplate> read;
    for (const QJsonValue& entry : value.toObject().value(List).toArray()) {
        const QJsonObject o = entry.toObject();
        JobTemplate t{o.value(Name).toString(), o.value(ReadOnly).toBool(false)};
        if (t.name.isEmpty()
            || std::any_of(read.cbegin(), read.cend(), [&](const JobTemplate& r) { return r.name == t.name; })) {
            *error = QStringLiteral("a job template without a name or named twice");
            return false;
        }
        read.append(t);
    }
    templates = read;
    received.clear();
    disconnected();
    return true;
}

} // namespace OmbrelSim
