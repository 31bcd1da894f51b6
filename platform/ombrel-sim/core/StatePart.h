#pragma once

#include "Registry.h"

#include <QJsonValue>
#include <QString>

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
    // "jobs", "samples", "standards", "patches") the section holds; the file
    // summary adds them up.
    virtual int usage(const QString& kind) const;
    // The connection dropped: forget what lives only while connected.
    virtual void disconnected();
    // What lives only while connected (a selection, an item being built), in
    // a form that shows whether a command changed it; null for a section
    // that keeps nothing of the kind.
    virtual QJsonValue session() const;
    // Whether this section holds what `earlier`, a copy of it (same class)
    // taken before, holds: its saved content and what lives only while
    // connected. Compares save() and session(); a section with much content
    // first asks whether its containers still share their data with the copy's
    // (Qt's implicit sharing: untouched since the copy, hence equal).
    virtual bool sameAs(const StatePart& earlier) const;
};

using StatePartRegistry = Registry<StatePart>;
using StatePartFactory = StatePartRegistry::Factory;

} // namespace OmbrelSim

#define OMBREL_SIM_REGISTER_STATE_PART(Class) \
    namespace { const OmbrelSim::StatePartRegistry::Registration<Class> ombrelSimStatePart##Class; }
