#include "ReplyText.h"

#include <QStringView>
#include <QUuid>

bool ReplyText::isAcceptableName(const QString& name, int maxLength)
{
    if (name.size() > maxLength)
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.category() == QChar::Other_Control)
            return false;
        // Half of a surrogate pair is no character.
        if (c.isLowSurrogate())
            return false;
        if (c.isHighSurrogate()) {
            if (i + 1 == name.size() || !name.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        }
    }
    return true;
}

bool ReplyText::hasOnlyWholeEscapes(const QString& escaped)
{
    const auto isHex = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
            || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    };
    for (int i = 0; i < escaped.size(); ++i) {
        if (escaped.at(i) != QLatin1Char('\\'))
            continue;
        if (i + 5 >= escaped.size() || escaped.at(i + 1) != QLatin1Char('u'))
            return false;
        for (int k = 2; k < 6; ++k) {
            if (!isHex(escaped.at(i + k)))
                return false;
        }
        i += 5;
    }
    return true;
}

bool ReplyText::isUuid(const QString& text)
{
    // 36 characters, or 38 with braces; QUuid reads nothing else but also
    // takes a longer text that starts with a UUID.
    return (text.size() == 36 || text.size() == 38) && !QUuid::fromString(text).isNull();
}

bool ReplyText::isSuccess(const QString& reply)
{
    // Read in place: every line a copy writes is answered, and asked about, so.
    return QStringView(reply).trimmed() == QLatin1String("SUCCESS");
}
