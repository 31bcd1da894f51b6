#pragma once

#include "InstrumentList.h"
#include "InstrumentReadBack.h"
#include "ReplyReader.h"

#include <QString>

#include <functional>
#include <optional>

class InstrumentSource;

namespace Ombrel {
class ColorLibrary;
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
// and kept on the computer by the caller (InstrumentOverwrite).
class DestructiveStep
{
public:
    using Presence = InstrumentList::Presence;
    // Asks the instrument to select the item by name and gives its answer.
    using SelectByName = std::function<ReplyReader::Answer()>;

    // Whether the instrument holds an item of the kind named `name`: Listed
    // when its list names it, or when the list leaves it out and the
    // selection by name is confirmed; NotListed only when the list, read
    // whole, leaves it out and the selection is refused in words; otherwise
    // NotKnown. `select` is the kind's selection (libraries and templates
    // have one of their own: none needed).
    static Presence presence(InstrumentList::Kind kind, const QString& name, const SelectByName& select = nullptr);
    // The same with the kind's list read whole just before (`listed`).
    static Presence presence(const QStringList& listed, InstrumentList::Kind kind, const QString& name,
                             const SelectByName& select = nullptr);

    // Whether the instrument holds `asRead` whole: every part the read-back
    // can ask for, item by item. False when it did not tell.
    static bool holdsWhole(InstrumentSource& source, const InstrumentReadBack::Sent& asRead);

    // What the read-back compares with for a colour library as it was read
    // from the instrument: its colours by name and GUID in order, their
    // records when every colour has one, its read-only mark.
    static InstrumentReadBack::Sent library(const Ombrel::ColorLibrary& asRead);
    // The same for the job template a transfer file announces (the file that
    // writes an old template back holds it as it was read); nothing when the
    // file announces none.
    static std::optional<InstrumentReadBack::Sent> jobTemplate(const QString& transferFilePath);
};
