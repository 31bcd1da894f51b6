#include "SqlScript.h"

namespace {

// The character that closes a literal or quoted name opened by `c`, or a null
// character when `c` opens none.
QChar closingQuote(QChar c)
{
    switch (c.unicode()) {
    case '\'': return QLatin1Char('\'');
    case '"': return QLatin1Char('"');
    case '`': return QLatin1Char('`');
    case '[': return QLatin1Char(']');
    default: return QChar();
    }
}

int lineOf(const QString& text, int position)
{
    return text.leftRef(position).count(QLatin1Char('\n')) + 1;
}

} // namespace

bool SqlScript::split(const QString& text, QStringList* statements, QString* reason)
{
    QStringList result;
    QString current;
    const int n = text.size();
    int i = 0;
    auto finishStatement = [&] {
        const QString statement = current.trimmed();
        if (!statement.isEmpty())
            result.append(statement);
        current.clear();
    };

    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            // A line comment: dropped up to the line break, which is kept.
            while (i < n && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                if (reason)
                    *reason = QStringLiteral("unclosed comment at line %1").arg(lineOf(text, i));
                return false;
            }
            current.append(QLatin1Char(' '));
            i = end + 2;
            continue;
        }
        const QChar closing = closingQuote(c);
        if (!closing.isNull()) {
            // A literal or quoted name, copied whole; a doubled quote inside it
            // stands for one quote character and does not close it.
            int j = i + 1;
            for (;;) {
                j = text.indexOf(closing, j);
                if (j < 0) {
                    if (reason)
                        *reason = QStringLiteral("unclosed %1 at line %2").arg(c).arg(lineOf(text, i));
                    return false;
                }
                if (closing != QLatin1Char(']') && j + 1 < n && text.at(j + 1) == closing) {
                    j += 2;
                    continue;
                }
                break;
            }
            current.append(text.midRef(i, j + 1 - i));
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char(';')) {
            finishStatement();
            ++i;
            continue;
        }
        current.append(c);
        ++i;
    }
    finishStatement();
    if (statements)
        *statements = result;
    return true;
}
