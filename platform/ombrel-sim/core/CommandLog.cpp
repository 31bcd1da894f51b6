#include "CommandLog.h"

namespace OmbrelSim {

void CommandLog::append(const QString& line)
{
    if (m_lines.size() >= Capacity)
        m_lines.erase(m_lines.begin(), m_lines.begin() + (m_lines.size() - Capacity + 1));
    m_lines.append(line);
}

void CommandLog::clear()
{
    m_lines.clear();
}

QByteArray CommandLog::text() const
{
    return m_lines.join(QLatin1Char('\n')).toUtf8();
}

} // namespace OmbrelSim
