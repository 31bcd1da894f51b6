#pragma once

#include "InstrumentList.h"

#include <QString>

#include <optional>

// The library or job template the instrument works on: the standard, patch
// and read-only commands all address the item selected last. A reply to a
// selection tells nothing of what was selected (an answer to a command that
// was not carried out reads like any other), so a selection counts only once
// the instrument, asked which item it has selected, names the one meant.
// Anything written or read after an unconfirmed selection could belong to
// another item.
class InstrumentSelection
{
public:
    // Selects the colour library or job template `name`; true only when the
    // instrument then names it as its selection. Kinds other than libraries
    // and templates are never selected. When it is not confirmed, `why`
    // (when given) says so for a person, as the end of a sentence: the
    // instrument refused the selection, named another item as its selection
    // (a selection carried out on another item: that item is named, so that
    // the user knows which one the instrument took), or did not tell which.
    static bool select(InstrumentList::Kind kind, const QString& name, QString* why = nullptr);
    // As select(), without the selection when the instrument names `name` as
    // its selection already (one command instead of two): for a read-back
    // right after the write that selected it.
    static bool ensureSelected(InstrumentList::Kind kind, const QString& name);
    // The read-only mark of the selected library or template: an empty
    // answer and "0" are writable, any other answer read-only; nothing when
    // the instrument did not answer readably.
    static std::optional<bool> readOnly(InstrumentList::Kind kind);
    // The mark as a read from the instrument keeps it: any answer reads as a
    // mark (one cut to empty or of another moment too), so it is asked twice
    // and counts only when the two reads agree; nothing otherwise.
    static std::optional<bool> agreedReadOnly(InstrumentList::Kind kind);
    // The command that selects an item of the kind, and the one that names the selection.
    static QString selectCommand(InstrumentList::Kind kind);
    static QString selectedNameCommand(InstrumentList::Kind kind);
};
