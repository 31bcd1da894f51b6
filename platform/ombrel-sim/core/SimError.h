#pragma once

#include <QString>

namespace OmbrelSim {

// The last-error codes the instrument reports through GetLastErrorCode.
enum class ErrorCode : int {
    None = 0,
    NotConnected = 1,
    UnknownCommand = 2,
    InvalidArgument = 3,
    NotFound = 4,
    Refused = 5,
    Busy = 6,
    Aborted = 7,
    MalformedFrame = 8,
    CommunicationFailure = 9,
    AccessDenied = 10,
    StorageFull = 11,
};

// The instrument's text for a code, used when a refusal carries no text of its own.
QString errorText(ErrorCode code);

} // namespace OmbrelSim
