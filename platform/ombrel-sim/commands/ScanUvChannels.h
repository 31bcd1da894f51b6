#pragma once

#include "CommandContext.h"
#include "Reply.h"
#include "Request.h"

#include <QString>

#include <functional>

namespace OmbrelSim {

// The channels of "Meas extract scanuv <channel> r<row>" that other command
// families read out: a family adds its channels in addCommands(); the scan
// family's one handler hands a request for such a channel to it, once a scan
// has been fetched. UVX (the scan's UV factor) stays the scan family's own.
class ScanUvChannels
{
public:
    using ReadOut = std::function<Reply(CommandContext&, const Request&)>;

    // Adds the read-out of a channel (any letter case); false when the
    // channel is taken or is UVX.
    static bool add(const QString& channel, ReadOut readOut);
    // The read-out of a channel; null when no family added it.
    static const ReadOut* find(const QString& channel);
};

} // namespace OmbrelSim
