/*
 * Turns the reply to "Version Get" into a version, or into nothing when any check fails. ask()
 * hands its answer to read(), which passes answered text to parse(); the fields are filled only
 * after the last check.
 */
#include "InstrumentVersion.h"

#include <QRegularExpression>

std::optional<InstrumentVersion> InstrumentVersion::ask()
{
    return read(ReplyReader::askAgreed(QStringLiteral("Version Get")));
}

std::optional<InstrumentVersion> InstrumentVersion::read(const ReplyReader::Answer& answer)
{
    return answer.answered() ? parse(answer.text()) : std::nullopt;
}

bool InstrumentVersion::isDottedNumber(const QString& text)
{
    // The groups as ReplyReader reads a version, of the number alone: no
    // blank or line end around it.
    constexpr int MaximumNumberLength = 32;
    if (text.size() > MaximumNumberLength || text != text.trimmed())
        return false;
    const std::optional<QVector<qint64>> groups = ReplyReader::versionGroups(text);
    // "4.2.7105" has three groups and passes; "4.2" is refused here.
    return groups && groups->size() >= 3;
}

std::optional<InstrumentVersion> InstrumentVersion::parse(const QString& reply)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // A blank at either end would give split() an empty word that counts towards the four.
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
    // Safe to dereference: isDottedNumber() has just got groups from this same text.
    version.m_segments = *ReplyReader::versionGroups(number);
    return version;
}
