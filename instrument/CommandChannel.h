#pragma once

#include <QByteArray>
#include <QString>

// The driver's command entry points, the lowest layer of the instrument's
// command channel. What comes back here is raw: text that may not be text, a
// frame that may not be one. Only ReplyReader reaches it, and it hands on
// nothing but what it has read; every other part of the program sends its
// commands and reads their replies through ReplyReader.
class CommandChannel
{
public:
    // Whether the driver is loaded and reports a connected instrument.
    static bool isConnected();
    // The connected instrument's serial number as the driver reports it:
    // printable ASCII of at most MaximumSerialLength characters; empty when
    // there is no driver or instrument, or the driver's text is not one.
    static QString serialNumber();
    static constexpr int MaximumSerialLength = 32;

    // The reply buffer of a binary exchange holds this many bytes plus a zero.
    static constexpr int BinaryReplyCapacity = 512;
    // The driver's last-error code of an exchange whose reply never came back:
    // the command went out, and the instrument may have carried it out.
    static constexpr int CommunicationFailureCode = 9;

private:
    friend class ReplyReader;

    struct TextReply
    {
        // The reply read as UTF-8.
        QString text;
        // True for every non-empty reply and for an empty one with error code 0.
        bool answered = false;
        // The driver's error text of a failed command.
        QString error;
        // The driver's error code of a failed command (-1: no driver).
        int code = 0;
    };

    // Sends the line as Latin-1. An empty reply is an answer only when the
    // driver's last error code is 0. With `log`, a failure logs the line and
    // the driver's error; a line that carries a secret goes without.
    static TextReply execute(const QString& line, bool log);
    // Sends a frame and replaces `reply` with at most `capacity` reply bytes;
    // returns their number, 0 when nothing (or nothing believable) came back.
    static long executeBinary(const QByteArray& frame, QByteArray& reply, long wait, bool log,
                              int capacity = BinaryReplyCapacity);
    // The driver's last-error code, read right after the exchange it belongs
    // to (-1 without a driver).
    static int lastErrorCode();
};
