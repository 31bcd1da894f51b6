/*
 * Splits off the text after the command key and converts single arguments when asked. The text is
 * kept both whole and split, because names may hold blanks that the split would lose.
 */
#include "Request.h"

#include "NameCodec.h"

namespace OmbrelSim {

Request::Request(Channel channel, const QString& line, const QString& key, int argumentStart)
    : m_channel(channel)
    , m_line(line)
    , m_key(key)
{
    // A start at or past the end means a command without arguments.
    if (argumentStart < line.size()) {
        m_argumentText = line.mid(argumentStart);
        m_arguments = m_argumentText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
}

QString Request::firstWordOf(const QString& line)
{
    // Leading blanks are skipped: "  meas get" gives "MEAS".
    return line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toUpper();
}

QString Request::argument(int i) const
{
    return i >= 0 && i < m_arguments.size() ? m_arguments.at(i) : QString();
}

QString Request::name(int i) const
{
    return NameCodec::decode(argument(i));
}

QString Request::nameText() const
{
    return NameCodec::decode(m_argumentText);
}

bool Request::intArgument(int i, qint64* value) const
{
    bool ok = false;
    const qint64 number = argument(i).toLongLong(&ok, 10);
    // On failure the caller's value stays untouched; a null pointer only tests the argument.
    if (ok && value)
        *value = number;
    return ok;
}

bool Request::doubleArgument(int i, double* value) const
{
    bool ok = false;
    const double number = argument(i).toDouble(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

} // namespace OmbrelSim
