#pragma once

#include <QString>

class InstrumentSource;

// The user profile being written to the instrument, remembered in the
// settings from before its first command until it is complete (or removed
// again), so that a profile left half-written (the instrument unplugged, the
// program ended) is known at the next connection and can be removed then:
// removing it needs the instrument to answer. The instrument's serial number
// is kept beside the name, so that only the same instrument is cleared.
//
// When the write replaces a profile of the same name, that profile is whole
// until the instrument has cleared it: the record says a profile found under
// the name is the one being written only once markCleared() was called. A
// record without that mark (the program ended before the clear) never
// removes anything.
class UnfinishedUserProfile
{
public:
    static constexpr const char* NameKey = "UnfinishedUserProfile/Name";
    static constexpr const char* SerialKey = "UnfinishedUserProfile/Serial";
    static constexpr const char* ClearedKey = "UnfinishedUserProfile/Cleared";

    // Before the profile `name` is created on the connected instrument.
    static void begin(const QString& name);
    // No profile of that name that was there before is left on the
    // instrument: whatever stands under the name is the one being written.
    static void markCleared();
    // The profile is complete on the instrument, or not there.
    static void finish();
    // The name remembered, empty when none.
    static QString pending();

    // At a new connection: removes the unfinished profile from the connected
    // instrument when it is the one it was written to and holds it, and the
    // record is marked cleared (without the mark the profile there may be the
    // whole one that was to be replaced, and it stays). Returns the name
    // removed, or empty (nothing to remove; the record goes once the
    // instrument answered, and stays while it cannot be cleared).
    static QString removeFromInstrument(InstrumentSource& instrument);
};
