#pragma once

#include "InstrumentOverwrite.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// What the transfer sweep records of a run: both sides' state, what the run
// told, and what a run without faults did and left.
namespace TransferSweepRecords {

// Both sides, item by item: "instrument:<part>/<name>", "instrument:<part>",
// "local:<table>/<name>", "local:<table>".
using State = QMap<QString, QString>;

// What a run told.
struct Told
{
    bool success = false;
    // An existence or list read that said it could not read the instrument.
    bool notKnown = false;
    // What an existence or list read answered, and the items a list
    // marked read-only.
    QString answer;
    QStringList readOnly;
    bool overwrite = false;
    InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
    QString message;
    // A write told not confirmed (the program could not read what the
    // instrument holds, and says the item may be there, or gone), or a
    // profile told kept, whole, for the next connection to store.
    bool unconfirmed = false;
    // Told not confirmed because two reads that could tell what the
    // instrument holds answered and disagreed (not because one did not read).
    bool readsDisagreed = false;
    QString storedName;
    // The profiles a clean-up kept and named as not known to be the program's.
    QStringList named;
};

// What a run without faults did and left.
struct Clean
{
    State before;
    State after;
    Told told;
    QStringList commands;
    // Each command line with its reply, in order, and whether it went
    // as a plain binary frame (its reply recorded without the status).
    QList<QPair<QString, QByteArray>> replies;
    QVector<bool> framed;
    // For each line of `commands`, the simulator's trace: a digit with 1
    // where the command changed what the instrument holds (a selection
    // included), plus 2 where its reply was the one before it.
    QByteArray changes;
};

} // namespace TransferSweepRecords
