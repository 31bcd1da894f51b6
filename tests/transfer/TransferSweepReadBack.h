#pragma once

#include "TransferFault.h"
#include "TransferSweepFaults.h"

#include <QString>
#include <QVector>

// The read-back of a copy or an overwrite in the transfer sweep: the reads
// a run without faults sends after its last write, which tell whether the
// new item is on the instrument as it was sent. A fault on one of their
// replies alone leaves the instrument holding the copy whole: the copy is
// told done, or not confirmed, never not done, whatever the program then
// undid (TransferSweepCheck.cpp).
namespace TransferSweepReadBack {

using TransferSweepRecords::Clean;

// Where the read-back starts among the run's replies: just after its last
// write (the replies' size when there is none).
int start(const Clean& clean);
// Which occurrence of the pattern, counted over the whole run, is its first
// in the read-back: 0 when the read-back does not send it.
int firstOccurrenceIn(const Clean& clean, const QString& pattern);
// Whether the row's own fault, alone, hits one reply of a read in the
// read-back (`occurrence` from 1): so for every kind of fault but an
// unplugging or a harmless variation.
bool faultedAlone(const Clean& clean, TransferFault fault, const QString& pattern, int occurrence);

// A row of one read-back reply answered otherwise: the fault, the occurrence
// it hits and the answer it gives (for OtherMoment), with what it is.
struct Row
{
    TransferFault fault = TransferFault::None;
    int occurrence = 0;
    QString answer;
    QString what;
};
// The rows of a read of the item in the read-back ("<ITEM> GET ...", a
// list; no screen or progress poll), at its first occurrence there: stale,
// cut short, and answered with its reply at another occurrence (else the
// reply two commands back); each only where it changes the reply.
QVector<Row> rows(const Clean& clean, const TransferSweepFaults::Command& command);

} // namespace TransferSweepReadBack
