#pragma once

#include <QString>

class InstrumentSource;

// The user profile being written to the instrument, remembered in the
// settings from before its first command until it is complete (or removed
// again), so that a profile left half-written (the instrument unplugged, the
// program ended) is known at the next connection and can be removed then:
// removing it needs the instrument to answer. The instrument's serial number
// is kept beside the name, so that only the same instrument is cleared.
class UnfinishedUserProfile
{
public:
    static constexpr const char* NameKey = "UnfinishedUserProfile/Name";
    static constexpr const char* SerialKey = "UnfinishedUserProfile/Serial";

    // Before the profile `name` is created on the connected instrument.
    static void begin(const QString& name);
    // The profile is complete on the instrument, or not there.
    static void finish();
    // The name remembered, empty when none.
    static QString pending();

    // At a new connection: removes the unfinished profile from the connected
    // instrument when it is the one it was written to and holds it. Returns
    // the name removed, or empty (nothing to remove; the record goes once the
    // instrument answered, and stays while it cannot be cleared).
    static QString removeFromInstrument(InstrumentSource& instrument);
};
