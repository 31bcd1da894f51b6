#pragma once

#include <QMetaType>

// The faults of the transfer sweep (TransferSweepRows.cpp tells which rows
// put which), each one of the simulator's reply faults or two of them.
enum class TransferFault {
    None,
    Garbage,
    Garbled,
    Lost,
    WrongAnswer,
    AnsweredAsDone,
    Refused,
    Unplugged,
    AllGarbage,
    StaleNotDone,
    StaleDone,
    CutShort,
    TrailingBlank,
    LineEnd,
    LeadingBlank,
    UnconfirmedWriteGarbledReadBack,
    // A valid reply of another moment: what the command answered at another
    // occurrence, a list without or with the target, a smaller or larger
    // count, the reply two commands back; not carried out.
    OtherMoment,
    // The instrument unplugged just before one occurrence of the command.
    UnpluggedBefore,
    // A selection carried out on another item that exists (another library
    // or template, another colour's or patch's index) in place of the one
    // sent, and answered as that one is.
    SelectedAnother,
};
Q_DECLARE_METATYPE(TransferFault)
