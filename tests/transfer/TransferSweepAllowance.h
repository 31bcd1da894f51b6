#pragma once

#include "TransferFault.h"

#include <QString>
#include <QStringList>

// What a row of the transfer sweep may leave or tell otherwise than the run
// without faults, where the program cannot tell the fault from the right
// answer or keeps what it could not name; TransferSweepCheck.cpp holds every
// row to the rest.
namespace TransferSweepAllowance {

// An "Abort" answered as done and not carried out cannot be told: the
// transfer it leaves open goes with the connection, and the next
// "StartLibraries" begins a new one.
bool abortUntold(TransferFault fault, const QString& command);
// Whether a target that is neither as before nor as the run without faults
// leaves it passes: one told done (held to the clean run by the checks of
// success), an overwrite's old item kept in the local database (it need not
// be on the instrument), one read wrongly where no read could tell
// (readWronglyEveryTime: it may differ, but is not lost).
bool targetMayDiffer(bool toldSuccess, bool storedLocally, bool readWronglyEveryTime, bool present);
// A profile the instrument made that the program could not tell as its own
// stays, and the next connection names it: `profile` is the name of a
// profile the row added, `named` those the program named.
bool namedProfileKept(const QString& profile, const QStringList& named);
// A read answered at every occurrence with a valid value of its slot that
// is not the true one cannot be told by any read when every read that could
// tell is answered so too: the instrument says the same each time it is
// asked. An overwrite's old item is then kept, or written back, as the
// instrument described it; it is not lost (it must be there), but it may
// differ where that answer went; and what a write is told rests on that
// answer. Only so when the read was answered wrongly more than once
// (`wrongReplies`, the replies the row's own fault changed): a read the run
// makes once, with a second read of another command that could tell (the
// selection by name after a list), is judged like any other, and so is a
// fault on one occurrence, which the second read tells. A later failure
// (the row's second fault) changes none of this. Not so a selection
// (`selection`: the faulted command selects or opens what the next ones
// read): answered so at every occurrence, the reads that follow read another
// item, and an old item kept or written back from them is not the old item;
// nor a value in a form its slot cannot have (a password that is no whole
// number, "SUCCESS" as a GUID), which the fault model counts as told.
bool readWronglyEveryTime(bool detectable, int occurrence, const QString& command, bool selection,
                          int wrongReplies);
// A write whose value no command reads back (a library's size, a
// standard's calibration standard) counts on the instrument's confirmation
// alone: one given and not carried out, in a form no confirmation could
// fail (`detectable` false), cannot be told by any read.
bool confirmationUntold(bool detectable, const QString& command);
// A user profile's selection answered as done and not carried out at every
// occurrence: the instrument names no selected profile, so nothing tells
// that the reads after it read another profile; they count as a read
// answered wrongly every time.
bool profileSelectionUntold(TransferFault fault, int occurrence, const QString& command);
// A user profile's "Set Name" with the name it holds is also what makes
// sure of the selection before each write to it: the instrument names no
// selected profile, and only its confirmation tells the profile selected.
// Its reply unread at every occurrence (garbled, cut short), nothing after
// the selection is written, and the write is told not done.
bool profileSelectionCheckUnread(TransferFault fault, int occurrence, const QString& command);
// A profile the instrument made under a list that reads at every
// occurrence as it stands once the profile is made: no list tells it from
// the profiles there before, so it may stay unnamed.
bool madeProfileUntold(bool readWronglyEveryTime, const QString& command);
// A write carried out whose reply the program could not read as its
// confirmation, but could tell from one: the write is done.
bool carriedOutUnread(TransferFault fault, bool detectable);

} // namespace TransferSweepAllowance
