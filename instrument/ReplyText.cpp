#include "ReplyText.h"

#include <QUuid>

bool ReplyText::isAcceptableName(const QString& name)
{
    if (name.size() > MaxNameLength)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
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
    return reply.trimmed() == QLatin1String("SUCCESS");
}
