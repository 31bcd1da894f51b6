#include "TransferSweepAllowance.h"

#include "TransferSweepFaults.h"

namespace TransferSweepAllowance {

bool abortUntold(TransferFault fault, const QString& command)
{
    return fault == TransferFault::AnsweredAsDone && command == QLatin1String("^Abort$");
}

bool targetMayDiffer(bool toldSuccess, bool storedLocally, bool detectable, bool present)
{
    return (storedLocally && !present) || toldSuccess || (!detectable && present);
}

bool namedProfileKept(const QString& profile, const QStringList& named)
{
    return named.contains(profile);
}

bool readWronglyEveryTime(bool detectable, int occurrence, const QString& command, bool selection)
{
    return !detectable && occurrence == 0 && !TransferSweepFaults::changesContent(command) && !selection;
}

bool carriedOutUnread(TransferFault fault, bool detectable)
{
    return fault == TransferFault::Garbled
           || (detectable && (fault == TransferFault::CutShort || fault == TransferFault::StaleDone));
}

} // namespace TransferSweepAllowance
