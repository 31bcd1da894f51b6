/*
 * Keeps the received command lines in memory and, when a log file is named, appends them there
 * too. append() masks a line before it goes anywhere, then adds a zero flag for it. markChanged()
 * and markRepeated() set bits in the newest flag, so they must follow the append() of their own
 * command. text() and changes() read the two parallel queues back.
 */
#include "CommandLog.h"

#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace OmbrelSim {

namespace {

void appendToFile(const QByteArray& path, const QString& line)
{
    // O_NONBLOCK makes opening a FIFO that has no reader fail at once, where the program would
    // otherwise hang.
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

void CommandLog::append(const QString& received)
{
    const QString line = masked(received);
    if (m_lines.size() >= Capacity) {
        m_lines.pop_front();
        // Both queues lose their oldest entry together, so that a flag keeps the position of its
        // line.
        m_changed.pop_front();
    }
    m_lines.push_back(line);
    m_changed.push_back(0);
    if (!m_filePath.isEmpty())
        appendToFile(m_filePath, line);
}

QString CommandLog::masked(const QString& line)
{
    // "Access Set SecurityPassword <digits>" and a profile's PIN, "UserProfile
    // Set Password <pin>", as text, in a plain frame or deciphered from a
    // service frame ("|..."): the words as sent, every character of the
    // argument as "*".
    static const QRegularExpression password(
        QStringLiteral("^(\\|?\\s*(?:ACCESS\\s+SET\\s+SECURITYPASSWORD|USERPROFILE\\s+SET\\s+PASSWORD))(\\s*)(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = password.match(line);
    if (!match.hasMatch())
        return line;
    // "Access Set SecurityPassword 1234" becomes "Access Set SecurityPassword ****".
    return match.captured(1) + match.captured(2) + QString(match.captured(3).size(), QLatin1Char('*'));
}

void CommandLog::clear()
{
    m_lines.clear();
    m_changed.clear();
}

void CommandLog::markChanged()
{
    if (!m_changed.empty())
        m_changed.back() |= 1;
}

void CommandLog::markRepeated()
{
    if (!m_changed.empty())
        m_changed.back() |= 2;
}

QByteArray CommandLog::changes() const
{
    QByteArray flags;
    // The two bits give 0 to 3, hence one digit a line: 3 is a command that both changed something
    // and repeated the reply before it.
    for (const char changed : m_changed)
        flags += char('0' + changed);
    return flags;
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
