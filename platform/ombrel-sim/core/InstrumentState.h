#pragma once

#include "StatePart.h"

#include <QJsonObject>

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace OmbrelSim {

// Everything the simulated instrument holds: one object of each registered
// StatePart class, saved together as one JSON object.
class InstrumentState
{
public:
    static constexpr int FormatVersion = 1;

    InstrumentState();
    InstrumentState(const InstrumentState&) = delete;
    InstrumentState& operator=(const InstrumentState&) = delete;

    // The section of class Part (registered with OMBREL_SIM_REGISTER_STATE_PART).
    template <class Part>
    Part& part() const
    {
        return *static_cast<Part*>(m_byType.at(std::type_index(typeid(Part))));
    }

    // Every section back to the default instrument.
    void reset();

    QJsonObject toJson() const;
    // Replaces the whole state by the content of a state file. On failure the
    // state is unchanged and false is returned with the reason. Sections the
    // file lacks take their defaults; members this build does not know are
    // kept and written back.
    bool fromJson(const QJsonObject& json, QString* error);

    // A copy of every section, what lives only while connected included, for
    // a command to run on without touching this state; null when a section
    // cannot be copied.
    std::unique_ptr<InstrumentState> copy() const;
    // Whether this state holds what `earlier`, a copy() of it, holds: the
    // saved content and what lives only while connected. Two states that
    // differ in it answer some command differently.
    bool sameAs(const InstrumentState& earlier) const;

    // Sum of the sections' usage of a kind of item.
    int usage(const QString& kind) const;
    void disconnected();

    // Set whenever content that is saved has changed.
    bool isChanged() const { return m_changed; }
    void markChanged() { m_changed = true; }
    void clearChanged() { m_changed = false; }

private:
    explicit InstrumentState(std::vector<std::unique_ptr<StatePart>> parts);
    void index();

    std::vector<std::unique_ptr<StatePart>> m_parts;
    std::unordered_map<std::type_index, StatePart*> m_byType;
    QJsonObject m_unknown;
    bool m_changed = false;
};

} // namespace OmbrelSim
