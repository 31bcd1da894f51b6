/*
 * Converts names to and from an escaped ASCII form, one UTF-16 unit at a time, and checks which
 * names may be kept. A character made of two surrogates becomes two escapes, and decoding puts the
 * pair together again.
 */
#include "NameCodec.h"

namespace OmbrelSim {

namespace {

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

QString NameCodec::encode(const QString& name)
{
    static const char digits[] = "0123456789ABCDEF";
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u >= 33 && u <= 126 && u != '\\' && u != ';') {
            out += c;
        } else {
            out += QLatin1String("\\u");
            out += QLatin1Char(digits[(u >> 12) & 0xF]);
            out += QLatin1Char(digits[(u >> 8) & 0xF]);
            out += QLatin1Char(digits[(u >> 4) & 0xF]);
            out += QLatin1Char(digits[u & 0xF]);
        }
    }
    return out;
}

QString NameCodec::decode(const QString& escaped)
{
    QString out;
    out.reserve(escaped.size());
    const int n = escaped.size();
    for (int i = 0; i < n; ++i) {
        // An escape takes six characters, so the last one, at i + 5, must still lie inside the
        // string.
        if (escaped.at(i) == QLatin1Char('\\') && i + 5 < n && escaped.at(i + 1) == QLatin1Char('u')) {
            int value = 0;
            bool complete = true;
            for (int k = 2; k < 6; ++k) {
                const int digit = hexValue(escaped.at(i + k));
                if (digit < 0) {
                    complete = false;
                    break;
                }
                value = value * 16 + digit;
            }
            if (complete) {
                out += QChar(static_cast<ushort>(value));
                // Together with the loop's own step this passes all six characters.
                i += 5;
                continue;
            }
        }
        // After a broken escape only the backslash is copied here; the characters behind it are
        // then looked at one by one.
        out += escaped.at(i);
    }
    return out;
}

bool NameCodec::isAcceptable(const QString& name)
{
    // The length is that of the string as given, so an escaped name would count six for each
    // escape. An empty name is accepted.
    if (name.size() > MaxNameLength)
        return false;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

} // namespace OmbrelSim
