#include "CommandLog.h"

#include <fcntl.h>
#include <unistd.h>

namespace OmbrelSim {

namespace {

void appendToFile(const QByteArray& path, const QString& line)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray bytes = line.toUtf8() + '\n';
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n <= 0)
            break;
        written += n;
    }
    ::close(fd);
}

} // namespace

CommandLog::CommandLog()
    : m_filePath(qgetenv("OMBREL_SIM_LOG"))
{
}

void CommandLog::append(const QString& line)
{
    if (m_lines.size() >= Capacity)
        m_lines.pop_front();
    m_lines.push_back(line);
    if (!m_filePath.isEmpty())
        appendToFile(m_filePath, line);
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
