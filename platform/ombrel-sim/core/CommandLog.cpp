#include "CommandLog.h"

namespace OmbrelSim {

void CommandLog::append(const QString& line)
{
    if (m_lines.size() >= Capacity)
        m_lines.pop_front();
    m_lines.push_back(line);
}

void CommandLog::clear()
{
    m_lines.clear();
}

QByteArray CommandLog::text() const
{
    QByteArray text;
    bool first = true;
    for (const QString& line : m_lines) {
        if (!first)
            text += '\n';
        first = false;
        text += line.toUtf8();
    }
    return text;
}

} // namespace OmbrelSim
