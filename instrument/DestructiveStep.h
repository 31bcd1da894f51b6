#pragma once

#include "InstrumentList.h"
#include "InstrumentReadBack.h"
#include "ReplyReader.h"

#include <QString>

#include <functional>
#include <optional>

class InstrumentSource;
class UserProfile;

namespace Ombrel {
class ColorLibrary;
class JobTemplate;
} // namespace Ombrel

// What the instrument is taken to hold before and after a step that destroys
// or overwrites an item of it (a clear, an overwrite, a creation under a name
// that may be taken). A reply may be a valid value of its slot given at
// another moment (a list as it stood before a clear, a count of another
// library, a number cut short), so no single reply decides what is destroyed
// or what counts as kept:
// - an item is absent only when the list leaves it out and the instrument, asked
//   to select it by name, refuses in its own words: two replies of different
//   commands; any other pair is "not known", never "absent";
// - an old item counts as still held (so that the copy kept of it on the
//   computer may go) only when the instrument, read back item by item
//   (InstrumentReadBack), holds it whole as it was read before the step; a
//   list that still names it tells nothing.
// The old item itself is read before the step by reads that confirm its size
// (the colour count by the position past it, see LibraryInstrumentReadAccessor)
// and kept on the computer by the caller (InstrumentOverwrite). What is kept is
// what is written back should the new item fail, so it is read again before the
// step and must agree (holdsWhole against the item as read, or a second read):
// a value read once cut short or of another moment is never written back.
class DestructiveStep
{
public:
    using Presence = InstrumentList::Presence;
    // Asks the instrument to select the item by name and gives its answer.
    using SelectByName = std::function<ReplyReader::Answer()>;

    // Whether the instrument holds an item of the kind named `name`: Listed
    // when its list names it, or when the list leaves it out and the
    // selection by name is confirmed by what the instrument names next: the
    // item it has selected (libraries, templates), or, with `select`, the
    // selection of a kind it names no selected item of (user profiles), its
    // list read again; NotListed only when the list, read whole, leaves it
    // out and the selection is refused in words; otherwise NotKnown.
    // Libraries and templates have a selection of their own: none needed.
    static Presence presence(InstrumentList::Kind kind, const QString& name, const SelectByName& select = nullptr);
    // The same with the kind's list read whole just before (`listed`).
    static Presence presence(const QStringList& listed, InstrumentList::Kind kind, const QString& name,
                             const SelectByName& select = nullptr);
    // What the instrument holds of an item it was told to clear. A read may
    // answer as the instrument stood before the clear, so neither answer
    // decides alone: NotListed (gone) only when the list leaves it out and
    // its selection is refused in words, Listed (not cleared) only when the
    // list names it and the selection is confirmed (by the name of the item
    // selected, or for user profiles, which the instrument names no
    // selection of, by its answer); jobs have no selection: their list is
    // read twice, and both reads must agree. Any other pair is NotKnown, and
    // `disagreed`, when given, says whether both reads answered and
    // contradict each other (rather than one not reading).
    static Presence afterClear(InstrumentList::Kind kind, const QString& name, const SelectByName& select = nullptr,
                               bool* disagreed = nullptr);

    // Whether the instrument holds `asRead` whole: every part the read-back
    // can ask for, item by item. False when it did not tell.
    static bool holdsWhole(InstrumentSource& source, const InstrumentReadBack::Sent& asRead);

    // Whether two reads of a user profile agree: every setting of the profile
    // and each tool by slot (type, label, settings and functions).
    static bool sameProfile(const UserProfile& read, const UserProfile& readAgain);
    // Whether two reads of a job template agree: its type, configuration and
    // read-only mark, and each patch (its tints after it) with its
    // description, colour data and tolerances (a GUID only where the
    // instrument holds one: the one the reader makes for a patch without
    // is new at every read).
    static bool sameTemplate(const Ombrel::JobTemplate& read, const Ombrel::JobTemplate& readAgain);

    // What the read-back compares with for a colour library as it was read
    // from the instrument: its colours by name and GUID in order, their
    // records when every colour has one, its read-only mark.
    static InstrumentReadBack::Sent library(const Ombrel::ColorLibrary& asRead);
    // The same for the job template a transfer file announces (the file that
    // writes an old template back holds it as it was read); nothing when the
    // file announces none.
    static std::optional<InstrumentReadBack::Sent> jobTemplate(const QString& transferFilePath);
};
