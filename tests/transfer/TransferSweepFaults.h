#pragma once

#include "TransferSweepRecords.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The fault model of the transfer sweep: the commands of a run without
// faults as the simulator's reply faults hit them (each distinct command a
// pattern), the wrong answers a reply can be given and whether the program
// can tell them from the right one, whether a fault makes a difference, and
// the failures that make a run send the commands only a failing run sends.
namespace TransferSweepFaults {

using TransferSweepRecords::Clean;

// Where among a run's command lines the instrument was asked to make a user
// profile under a name of its own ("UserProfile Set New"): -1 where it was
// not.
int madeAt(const QStringList& lines);
// A command as the simulator's pattern for every command of its kind.
QString patternOf(const QString& command);
// A command that changes what the instrument holds (rather than reads it or
// moves its screen).
bool changesContent(const QString& pattern);
// Whether the instrument can be asked for what the write sets: the size
// a library is made for, a standard's calibration standard and the
// profile selected it keeps without a command that reads them (no
// "LIBRARY GET SIZE", "STANDARD GET CALSTD" or read of the profile
// selected among its commands), so that their write answered as done
// cannot be told from one carried out. Every other write and selection
// can be read back, "TOOL GET <slot>" by "TOOL GET".
bool readBack(const QString& pattern);
// A command that selects or opens what the next ones work on: a
// selection, or a tool opened by its slot ("TOOL GET <slot>").
bool selects(const QString& command);
// Readable answers to `command` (whose reply in the run without faults
// was `reply`) that are not the right one, each with whether its form
// tells it from the right one (TransferSweepSlots::readsAsValue).
QList<QPair<QString, bool>> wrongAnswers(const QString& command, const QByteArray& reply);
// Valid replies of another moment to a read: each with what it is, the
// occurrence it answers (0 every one), and whether its form tells it
// from the right one.
struct OtherReply
{
    QString what;
    QString answer;
    int occurrence = 0;
    bool detectable = false;
};
QVector<OtherReply> otherMoments(const Clean& clean, const QString& pattern, const QString& target);
// The selection to carry out in place of the one at `occurrence` (from 1)
// of `pattern` in the run without faults, on another item that exists then:
// for a library or a job template selected by name, another one the
// instrument holds before the run; for a colour or a patch selected by its
// index, the next one of the same library or template, or the previous one
// for the last. Empty when the command is no such selection or no other
// item exists.
QString anotherSelection(const Clean& clean, const QString& pattern, int occurrence);
// A command of a run without faults, as the rows fault it: its pattern,
// its first line and reply, and how many commands of the run the
// pattern matches.
struct Command
{
    QString pattern;
    QString line;
    QByteArray reply;
    int count = 0;
};
QVector<Command> distinctCommands(const Clean& clean);
// Whether a stale reply to every occurrence of the command (carried out
// or not) can be told from the right one: not when the reply before it
// reads as a value of the command's slot.
bool staleTellable(const Clean& clean, const Command& command, bool carriedOut);
// Whether a fault on the command (every occurrence: 0, else the nth)
// makes a difference the simulator counts: the reply given (`answer`,
// else the stale one) is not the true one, or a command not carried out
// would have changed what the instrument holds. A row whose fault makes
// none tests nothing.
bool makesDifference(const Clean& clean, const Command& command, int occurrence,
                     const std::optional<QByteArray>& answer, bool carriedOut);
// The first read after the write's first occurrence that reads back what
// it set ("<ITEM> GET <WORD>" after "<ITEM> SET <WORD>"): its pattern;
// empty when there is none.
QString readBackOf(const Clean& clean, const Command& write);
// Which occurrence of `read` in the log is the first after the first of
// `write`: 0 when none is.
int occurrenceAfter(const QStringList& log, const QString& write, const QString& read);
// A fault put first in a row of two faults: a failure that sends the
// commands only a failing run sends, or a read answered wrongly.
struct FirstFault
{
    QString what;
    QString pattern;
    int kind = 0; // the simulator's reply fault
    int occurrence = 0;
    QString answer;
};
// The failures of a path that make it clean up or write back: the last
// write of the run refused, the first write after the first clear
// refused, the first progress poll refused, the naming of a profile the
// instrument made refused (the first write after "UserProfile Set New").
QVector<FirstFault> failuresOf(const Clean& clean);

} // namespace TransferSweepFaults
