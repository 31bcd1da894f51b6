/*
 * Stateless predicates that checkRow() asks before it reports a difference from the run without
 * faults; `command` is the row's pattern text, anchors included, not the line sent.
 */
#include "TransferSweepAllowance.h"

#include "TransferSweepFaults.h"

namespace TransferSweepAllowance {

bool abortUntold(TransferFault fault, const QString& command)
{
    return fault == TransferFault::AnsweredAsDone && command == QLatin1String("^Abort$");
}

bool targetMayDiffer(bool toldSuccess, bool storedLocally, bool readWronglyEveryTime, bool present)
{
    // A kept copy excuses only an absent target: with storedLocally and present both true and the
    // other two false, a changed target is still reported.
    return (storedLocally && !present) || toldSuccess || (readWronglyEveryTime && present);
}

bool namedProfileKept(const QString& profile, const QStringList& named)
{
    return named.contains(profile);
}

bool readWronglyEveryTime(bool detectable, int occurrence, const QString& command, bool selection,
                          int wrongReplies)
{
    // Occurrence 0 means every occurrence. checkRow() leaves the fault put first out of
    // wrongReplies, so two applied faults, one of them that, give 1 and no allowance.
    return !detectable && occurrence == 0 && wrongReplies > 1 && !TransferSweepFaults::changesContent(command)
           && !selection;
}

bool confirmationUntold(bool detectable, const QString& command)
{
    return !detectable && TransferSweepFaults::changesContent(command) && !TransferSweepFaults::readBack(command);
}

bool profileSelectionUntold(TransferFault fault, int occurrence, const QString& command)
{
    // checkRow() ORs this with readWronglyEveryTime(), which turns selections down.
    return fault == TransferFault::AnsweredAsDone && occurrence == 0
           && command.startsWith(QLatin1String("^UserProfile Select "));
}

bool profileSelectionCheckUnread(TransferFault fault, int occurrence, const QString& command)
{
    return (fault == TransferFault::Garbled || fault == TransferFault::CutShort) && occurrence == 0
           && command.startsWith(QLatin1String("^UserProfile Set Name "));
}

bool madeProfileUntold(bool readWronglyEveryTime, const QString& command)
{
    return readWronglyEveryTime && command == QLatin1String("^UserProfile List$");
}

bool carriedOutUnread(TransferFault fault, bool detectable)
{
    // A cut-short or stale reply may still pass for a confirmation, so those two also need
    // `detectable`.
    return fault == TransferFault::Garbled
           || (detectable && (fault == TransferFault::CutShort || fault == TransferFault::StaleDone));
}

} // namespace TransferSweepAllowance
