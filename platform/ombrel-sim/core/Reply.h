#pragma once

#include "SimError.h"

#include <QByteArray>
#include <QString>

namespace OmbrelSim {

// The instrument's answer to one command: reply bytes, or a refusal with its
// last-error code and text. A refused text command has an empty reply.
class Reply
{
public:
    // A text answer, sent as UTF-8.
    static Reply text(const QString& text);
    static Reply number(qint64 value);
    // An answer of raw bytes (binary blocks such as a screen image).
    static Reply bytes(const QByteArray& data);
    // Bytes a plain binary frame carries as they are, without the status word
    // ("WORD 0x00 ...") that heads every other binary answer.
    static Reply unframed(const QByteArray& data);
    // The instrument's status word for a command that changes something.
    static Reply success();
    // A refusal; an empty message takes the code's own text.
    static Reply error(ErrorCode code, const QString& message = QString());

    bool isError() const { return m_code != ErrorCode::None; }
    ErrorCode code() const { return m_code; }
    const QString& message() const { return m_message; }
    const QByteArray& data() const { return m_data; }
    bool isUnframed() const { return m_unframed; }

private:
    QByteArray m_data;
    ErrorCode m_code = ErrorCode::None;
    QString m_message;
    bool m_unframed = false;
};

} // namespace OmbrelSim
