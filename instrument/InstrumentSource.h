#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The connected instrument. For now: the command channel, through which every
// part of the program talks to the instrument.
class InstrumentSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The reply buffer of a binary exchange holds this many bytes plus a zero.
    static constexpr int BinaryReplyCapacity = 512;

    // Sends the command, or the command, a blank and the argument escaped with
    // Utilities::wcs2ucn, as Latin-1; returns the reply read as UTF-8, empty when
    // the command failed. With `reportError`, a failure logs the line and the
    // driver's error text and code, and appends the error text to `errorText`
    // when one is given. Commands that carry a password go with `reportError` off.
    static QString Execute(const QString& command, const QString& argument = QString(), bool reportError = true,
                           QString* errorText = nullptr);
    // Sends a frame and replaces `reply` with the reply bytes; returns their
    // number, 0 when nothing (or nothing believable) came back. `wait` goes to
    // the driver unchanged; `log` logs a frame that got no reply.
    static long ExecuteBinary(const QByteArray& frame, QByteArray& reply, long wait, bool log);
};
