#pragma once

#include <QByteArray>
#include <QString>

// Commands that change something on the instrument, sent so that only the
// instrument's own confirmation counts: "SUCCESS" (ReplyText::isSuccess) as
// the reply of a plain text command, or as the value of a binary frame's
// "WORD 0x00 value" answer, in the clear or in the enciphered service frame.
// The replies are read by ReplyReader: a refusal, no reply, and a garbled or
// unexpected reply all leave the command unconfirmed, and the caller treats
// it as not carried out.
class ConfirmedCommand
{
public:
    // A plain text command.
    static bool plain(const QString& command);
    // A command in the service frame (the caller has put the service key in
    // force, Utilities::StartServiceSequence).
    static bool service(const QString& command, long wait);
    // A command's bytes sent as an unenciphered binary frame.
    static bool binary(const QByteArray& command, long wait);
};
