#pragma once

#include <QJsonValue>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace OmbrelSim {

// One section of the instrument's state (its identity, its libraries, its user
// profiles, ...). Each section keeps its own content, builds its default
// content, and saves it as one member of the state file. Content that lives only
// while connected (selections, the current screen) stays out of save().
//
// A new section is a class derived from StatePart with
// OMBREL_SIM_REGISTER_STATE_PART(Class) in its .cpp; commands reach it through
// CommandContext::part<Class>().
class StatePart
{
public:
    virtual ~StatePart();

    // The member name of the section in the state file.
    virtual QString key() const = 0;
    // The content of the default instrument.
    virtual void reset() = 0;
    virtual QJsonValue save() const = 0;
    // Reads content written by save(); false (with a reason) when the value is
    // not acceptable. The caller discards a section that failed to load.
    virtual bool load(const QJsonValue& value, QString* error) = 0;

    // How many items of a kind ("profiles", "libraries", "jobtemplates",
    // "jobs") the section holds; the file summary adds them up.
    virtual int usage(const QString& kind) const;
    // The connection dropped: forget what lives only while connected.
    virtual void disconnected();
};

using StatePartFactory = std::function<std::unique_ptr<StatePart>()>;

// The sections known to this build, registered during static initialisation.
class StatePartRegistry
{
public:
    static void add(StatePartFactory factory);
    static const std::vector<StatePartFactory>& factories();
};

template <class Part>
struct StatePartRegistration
{
    StatePartRegistration()
    {
        StatePartRegistry::add([] { return std::unique_ptr<StatePart>(new Part); });
    }
};

} // namespace OmbrelSim

#define OMBREL_SIM_REGISTER_STATE_PART(Class) \
    namespace { const OmbrelSim::StatePartRegistration<Class> ombrelSimStatePart##Class; }
