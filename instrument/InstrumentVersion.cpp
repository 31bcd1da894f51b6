#include "InstrumentVersion.h"

#include <QRegularExpression>

std::optional<InstrumentVersion> InstrumentVersion::ask()
{
    return read(ReplyReader::ask(QStringLiteral("Version Get")));
}

std::optional<InstrumentVersion> InstrumentVersion::read(const ReplyReader::Answer& answer)
{
    return answer.answered() ? parse(answer.text()) : std::nullopt;
}

bool InstrumentVersion::isDottedNumber(const QString& text)
{
    static const QRegularExpression dotted(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){2,}$"));
    constexpr int MaximumNumberLength = 32;
    return text.size() <= MaximumNumberLength && dotted.match(text).hasMatch();
}

std::optional<InstrumentVersion> InstrumentVersion::parse(const QString& reply)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    if (!ReplyReader::isReadableText(reply) || reply != reply.trimmed())
        return std::nullopt;
    const QStringList words = reply.split(blanks);
    if (words.size() < 4)
        return std::nullopt;
    const QString& number = words.last();
    if (!isDottedNumber(number))
        return std::nullopt;
    InstrumentVersion version;
    version.m_reply = reply;
    version.m_number = number;
    for (const QString& group : number.split(QLatin1Char('.')))
        version.m_segments << group.toLongLong();
    return version;
}
