/*
 * Checks a label's length and characters, and spells out control characters for messages.
 */
#include "ToolLabel.h"

bool ToolLabel::isAcceptable(const QString& label)
{
    if (label.size() > MaximumLength)
        return false;
    for (const QChar c : label) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString ToolLabel::shown(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            result += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'));
        else
            result += c;
    }
    return result;
}
