#pragma once

// Test support: replaces one section of the simulated instrument's state
// ("libraries", "jobs", "jobTemplates", ...) and reads sections back.

#include "OmbrelSimControl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SimulatedContent {

inline QJsonObject state(const OmbrelSimControl& control)
{
    return QJsonDocument::fromJson(control.StateJson()).object();
}

// The section's list ("list" member).
inline QJsonArray list(const OmbrelSimControl& control, const QString& section)
{
    return state(control).value(section).toObject().value(QStringLiteral("list")).toArray();
}

inline bool setList(const OmbrelSimControl& control, const QString& section, const QJsonArray& list)
{
    QJsonObject whole = state(control);
    whole.insert(section, QJsonObject{{QStringLiteral("list"), list}});
    return control.SetStateJson(QJsonDocument(whole).toJson(QJsonDocument::Compact).constData()) == 1;
}

// Replaces members of sections and keeps the rest: {"device": {"DateFormat": 2}}.
inline bool setMembers(const OmbrelSimControl& control, const QJsonObject& sections)
{
    QJsonObject whole = state(control);
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        QJsonObject section = whole.value(it.key()).toObject();
        const QJsonObject members = it.value().toObject();
        for (auto m = members.begin(); m != members.end(); ++m)
            section.insert(m.key(), m.value());
        whole.insert(it.key(), section);
    }
    return control.SetStateJson(QJsonDocument(whole).toJson(QJsonDocument::Compact).constData()) == 1;
}

// A library of that name with standards of the given names (and GUIDs, when given).
inline QJsonObject library(const QString& name, const QStringList& standards = {}, const QStringList& guids = {})
{
    QJsonArray list;
    for (int i = 0; i < standards.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("name"), standards.at(i)},
                                {QStringLiteral("guid"), guids.value(i)}});
    return QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("standards"), list}};
}

// The names in a section's list: "name" members, or the plain texts of the job list.
inline QStringList names(const OmbrelSimControl& control, const QString& section)
{
    QStringList out;
    for (const QJsonValue& entry : list(control, section))
        out << (entry.isString() ? entry.toString() : entry.toObject().value(QStringLiteral("name")).toString());
    return out;
}

} // namespace SimulatedContent
