/*
 * Maps each code to the text shown when a refusal has none of its own. The switch has no default,
 * so a compiler can warn about a new code without a case.
 */
#include "SimError.h"

namespace OmbrelSim {

QString errorText(ErrorCode code)
{
    switch (code) {
    case ErrorCode::None: return QString();
    case ErrorCode::NotConnected: return QStringLiteral("Instrument not connected");
    case ErrorCode::UnknownCommand: return QStringLiteral("Unknown command");
    case ErrorCode::InvalidArgument: return QStringLiteral("Invalid argument");
    case ErrorCode::NotFound: return QStringLiteral("Item not found");
    case ErrorCode::Refused: return QStringLiteral("Command refused");
    case ErrorCode::Busy: return QStringLiteral("Instrument busy");
    case ErrorCode::Aborted: return QStringLiteral("Operation aborted");
    case ErrorCode::MalformedFrame: return QStringLiteral("Malformed frame");
    case ErrorCode::CommunicationFailure: return QStringLiteral("Communication failure");
    case ErrorCode::AccessDenied: return QStringLiteral("Access denied");
    case ErrorCode::StorageFull: return QStringLiteral("Instrument memory full");
    }
    // Reached by numbers outside the enumeration, such as a refusal fault with the number 42,
    // which gives "Error 42".
    return QStringLiteral("Error %1").arg(static_cast<int>(code));
}

} // namespace OmbrelSim
