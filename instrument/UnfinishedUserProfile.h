#pragma once

#include <QString>
#include <QStringList>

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
// removes anything. The record also keeps how many tools the complete
// profile holds: a profile found with all of them was written to its end
// (the program ended after its last tool, or once the instrument had stored
// it): it is stored and stays.
//
// A new profile gets its name only after the instrument made it under a name
// of its own ("UserProfile Set New", then "UserProfile Set Name"): from just
// before it is made until its name is confirmed, the names the instrument
// held before are kept, and the one name that is new at the next connection
// is the profile that was made, and is removed.
class UnfinishedUserProfile
{
public:
    static constexpr const char* NameKey = "UnfinishedUserProfile/Name";
    static constexpr const char* SerialKey = "UnfinishedUserProfile/Serial";
    static constexpr const char* ClearedKey = "UnfinishedUserProfile/Cleared";
    static constexpr const char* ToolCountKey = "UnfinishedUserProfile/ToolCount";
    static constexpr const char* ListedBeforeKey = "UnfinishedUserProfile/ListedBeforeCreation";

    // Before the profile `name` is created on the connected instrument; the
    // complete profile holds `toolCount` tools (negative: not known, and a
    // profile found under the name is unfinished).
    static void begin(const QString& name, int toolCount = -1);
    // No profile of that name that was there before is left on the
    // instrument: whatever stands under the name is the one being written.
    static void markCleared();
    // Just before the instrument makes a new profile: `listedBefore`, the
    // names it holds (the profile being written aside).
    static void beginCreation(const QStringList& listedBefore);
    // The new profile carries its name, or is gone again.
    static void endCreation();
    // The profile is complete on the instrument, or not there.
    static void finish();
    // The name remembered, empty when none.
    static QString pending();
    // The profile a creation made: the one name in `listedNow` that is not in
    // `listedBefore`; empty when there is none, or more than one (one
    // creation makes one profile, and which one it made cannot be told).
    static QString madeProfile(const QStringList& listedBefore, const QStringList& listedNow);

    // At a new connection: removes the unfinished profile from the connected
    // instrument when it is the one it was written to and holds it: the
    // profile made but never named (the one name not held before), or the
    // profile of the name when the record is marked cleared (without the mark
    // the profile there may be the whole one that was to be replaced, and it
    // stays) and it does not hold all its tools (one that does is stored and
    // stays). Returns the name removed, or
    // empty (nothing to remove; the record goes once the instrument answered,
    // and stays while it cannot be cleared).
    static QString removeFromInstrument(InstrumentSource& instrument);
};
