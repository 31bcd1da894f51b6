/*
 * Fetches the names of one kind of item and answers whether a given name is among them. Control
 * runs from presence through read to names, which cuts the reply into tokens and has escapedName
 * decode each one. A failure at any stage comes back as an empty optional, which presence reports
 * as NotKnown.
 */
#include "InstrumentList.h"

#include "ReplyReader.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QRegularExpression>

namespace {

const QLatin1String StatusLine("SUCCESS");

// The longest name the instrument keeps for an item of the kind.
int maxNameLength(InstrumentList::Kind kind)
{
    switch (kind) {
    case InstrumentList::Kind::Job: return Ombrel::MaxJobNameLength;
    case InstrumentList::Kind::UserProfile: return Ombrel::MaxUserProfileNameLength;
    default: return ReplyText::MaxNameLength;
    }
}

// One escaped name as the instrument writes it: no blank of its own, within
// its kind's limit, escapes as every name has them (ReplyReader::name).
std::optional<QString> escapedName(const QString& token, InstrumentList::Kind kind)
{
    // Checked before decoding, so only a blank written as such is refused here. This matters for
    // user profiles, whose lines are not split at blanks.
    for (const QChar c : token) {
        if (c.isSpace())
            return std::nullopt;
    }
    const std::optional<QString> name = ReplyReader::name(token, maxNameLength(kind));
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

} // namespace

QString InstrumentList::command(Kind kind)
{
    switch (kind) {
    case Kind::ColorLibrary: return QStringLiteral("Library Get Names");
    case Kind::JobTemplate: return QStringLiteral("JOBTEMPLATE GET NAMES");
    case Kind::Job: return QStringLiteral("Collection Get Names");
    case Kind::UserProfile: return QStringLiteral("UserProfile List");
    }
    return QString();
}

std::optional<QStringList> InstrumentList::names(Kind kind, const QString& reply)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n"));
    // "<03>Cover" gives "Cover"; an entry of "<03>" alone leaves an empty name, and the whole list
    // then counts as unreadable.
    static const QRegularExpression entryNumber(QStringLiteral("^<\\d{1,6}>"));
    if (!ReplyReader::isReadableText(reply))
        return std::nullopt;

    QStringList tokens;
    if (kind == Kind::UserProfile) {
        // Trimming first drops the line end after the status, so that the status is the last
        // token. A reply of "SUCCESS" alone leaves no tokens and gives an empty list, which is a
        // known answer and no failure.
        tokens = reply.trimmed().split(lineEnd);
        if (tokens.isEmpty() || tokens.last().trimmed() != StatusLine)
            return std::nullopt;
        tokens.removeLast();
    } else {
        tokens = reply.split(blanks, Qt::SkipEmptyParts);
    }

    QStringList names;
    names.reserve(tokens.size());
    for (QString token : tokens) {
        if (kind == Kind::Job) {
            // Only the leading entry number goes, so a name that itself holds
            // "<12>" is kept whole.
            const QRegularExpressionMatch number = entryNumber.match(token);
            if (!number.hasMatch())
                return std::nullopt;
            token.remove(0, number.capturedLength());
        }
        const std::optional<QString> name = escapedName(token, kind);
        if (!name)
            return std::nullopt;
        names << *name;
    }
    return names;
}

std::optional<QStringList> InstrumentList::read(Kind kind)
{
    const ReplyReader::Answer answer = ReplyReader::ask(command(kind));
    if (!answer.answered())
        return std::nullopt;
    return names(kind, answer.text());
}

InstrumentList::Presence InstrumentList::presence(Kind kind, const QString& name)
{
    const std::optional<QStringList> list = read(kind);
    if (!list)
        return Presence::NotKnown;
    // The match is exact and minds letter case, against names already decoded, so `name` must be
    // given without escapes.
    return list->contains(name) ? Presence::Listed : Presence::NotListed;
}
