#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The slot a command's reply fills, as the transfer sweep judges a reply
// given instead of the true one: its command words, whether it is a list or
// free text, and whether another answer reads as a value of the same slot.
namespace TransferSweepSlots {

// The command words of a line, without a binary frame's "^" or a service
// frame's "|", in capitals.
QStringList words(const QString& command);
// A read whose answer is a list of names.
bool list(const QString& command);
// A read whose answer is free text: a name, an ink's name, the read-only
// mark.
bool freeText(const QString& command);
// A read whose answer has a form of its own: a password (digits, or the
// instrument's words for none), a GUID (a UUID, or another writer's
// identifier of printable characters that is not "SUCCESS").
bool formedSlot(const QString& command);
// A read whose value a read of an item keeps only when two reads agree,
// since a fault at one occurrence gives another valid value there (cut
// short, stale, empty, of another moment): the read-only mark, the PIN, a
// GUID, the tool menu, a tool's function list, and the settings read in a
// run of their kind (the Yule-Nielsen factors, the metamerism illuminants,
// the paper indices, the tone formulas).
bool keptOnAgreement(const QString& command);
// A read of a user profile's login password.
bool password(const QString& command);
// Whether `answer` has the form of the slot `command` reads (any answer,
// for a slot without a form of its own).
bool ofSlotForm(const QString& command, const QString& answer);
bool isNumber(const QString& token);
// Whether `answer`, given to `command` instead of its true reply, is a value
// of the same slot, which the program cannot tell from the right one.
bool readsAsValue(const QString& command, const QByteArray& trueReply, const QByteArray& answer);
// The line as the simulator's faults see it: a service frame deciphered, without its mark.
QString faulted(const QString& line);
QRegularExpression expression(const QString& pattern);

} // namespace TransferSweepSlots
