/*
 * Factories for the two kinds of answer, data or refusal. Callers tell them apart by the code
 * alone, so the functions that carry data leave it at None.
 */
#include "Reply.h"

namespace OmbrelSim {

Reply Reply::text(const QString& text)
{
    Reply reply;
    reply.m_data = text.toUtf8();
    return reply;
}

Reply Reply::number(qint64 value)
{
    Reply reply;
    reply.m_data = QByteArray::number(value);
    return reply;
}

Reply Reply::bytes(const QByteArray& data)
{
    Reply reply;
    reply.m_data = data;
    return reply;
}

Reply Reply::unframed(const QByteArray& data)
{
    Reply reply;
    reply.m_data = data;
    reply.m_unframed = true;
    return reply;
}

Reply Reply::success()
{
    return text(QStringLiteral("SUCCESS"));
}

Reply Reply::error(ErrorCode code, const QString& message)
{
    Reply reply;
    // A refusal with None would pass for an answer, so it becomes Refused.
    reply.m_code = code == ErrorCode::None ? ErrorCode::Refused : code;
    reply.m_message = message.isEmpty() ? errorText(reply.m_code) : message;
    return reply;
}

} // namespace OmbrelSim
