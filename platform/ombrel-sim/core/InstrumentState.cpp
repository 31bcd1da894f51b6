/*
 * Keeps the instrument's state as a list of parts built by the registered factories, with an index
 * by class that points into that list. The list owns the parts and the index only borrows them, so
 * the index is rebuilt whenever a list is put in place. Loading and copying both fill a separate
 * list first, which leaves the current state untouched if a part fails.
 */
#include "InstrumentState.h"

namespace OmbrelSim {

namespace {

const QString FormatKey = QStringLiteral("format");

std::vector<std::unique_ptr<StatePart>> createParts()
{
    std::vector<std::unique_ptr<StatePart>> parts;
    for (const StatePartFactory& factory : StatePartRegistry::factories()) {
        parts.push_back(factory());
        parts.back()->reset();
    }
    return parts;
}

} // namespace

InstrumentState::InstrumentState()
    : m_parts(createParts())
{
    index();
}

InstrumentState::InstrumentState(std::vector<std::unique_ptr<StatePart>> parts)
    : m_parts(std::move(parts))
{
    index();
}

std::unique_ptr<InstrumentState> InstrumentState::copy() const
{
    std::vector<std::unique_ptr<StatePart>> parts;
    for (const auto& part : m_parts) {
        parts.push_back(StatePartRegistry::copy(*part));
        if (!parts.back())
            return nullptr;
    }
    std::unique_ptr<InstrumentState> copied(new InstrumentState(std::move(parts)));
    // sameAs() compares the unknown members too, so a copy without them would count as different.
    copied->m_unknown = m_unknown;
    copied->m_changed = m_changed;
    return copied;
}

bool InstrumentState::sameAs(const InstrumentState& earlier) const
{
    if (m_parts.size() != earlier.m_parts.size() || m_unknown != earlier.m_unknown)
        return false;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        const StatePart& part = *m_parts[i];
        const StatePart& before = *earlier.m_parts[i];
        // The class is compared first, so a part's sameAs() is only given a part of its own class.
        if (typeid(part) != typeid(before) || !part.sameAs(before))
            return false;
    }
    return true;
}

void InstrumentState::index()
{
    m_byType.clear();
    for (const auto& part : m_parts) {
        // Each part under its own class, the one part() asks for.
        const StatePart& held = *part;
        // Through a reference typeid gives the part's run-time class, which makes the static_cast
        // in part() valid.
        m_byType[std::type_index(typeid(held))] = part.get();
    }
}

void InstrumentState::reset()
{
    for (const auto& part : m_parts)
        part->reset();
    m_unknown = QJsonObject();
    m_changed = true;
}

QJsonObject InstrumentState::toJson() const
{
    // Known sections are inserted over the kept members, so on an equal key the part's own content
    // wins.
    QJsonObject json = m_unknown;
    json.insert(FormatKey, FormatVersion);
    for (const auto& part : m_parts)
        json.insert(part->key(), part->save());
    return json;
}

bool InstrumentState::fromJson(const QJsonObject& json, QString* error)
{
    // A missing or non-numeric format reads as 0 and is refused.
    const int format = json.value(FormatKey).toInt(0);
    if (format < 1 || format > FormatVersion) {
        if (error)
            *error = QStringLiteral("unsupported state format %1").arg(json.value(FormatKey).toVariant().toString());
        return false;
    }
    std::vector<std::unique_ptr<StatePart>> parts = createParts();
    QJsonObject unknown = json;
    unknown.remove(FormatKey);
    for (const auto& part : parts) {
        const QString key = part->key();
        // createParts() has already reset the part, so skipping it leaves its defaults.
        if (!json.contains(key))
            continue;
        QString reason;
        if (!part->load(json.value(key), &reason)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(key, reason);
            return false;
        }
        unknown.remove(key);
    }
    // The old parts are destroyed here, so references obtained earlier from part() end with them;
    // reset() keeps the objects.
    m_parts = std::move(parts);
    m_unknown = unknown;
    index();
    m_changed = false;
    return true;
}

int InstrumentState::usage(const QString& kind) const
{
    int total = 0;
    for (const auto& part : m_parts)
        total += part->usage(kind);
    return total;
}

void InstrumentState::disconnected()
{
    for (const auto& part : m_parts)
        part->disconnected();
}

} // namespace OmbrelSim
