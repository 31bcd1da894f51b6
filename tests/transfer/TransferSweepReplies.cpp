/*
 * Passes each command on to the entry points held in the shared recorder and, while a replies list
 * is set, notes the command with its reply. Both entry points must be set before a call, and
 * framed along with replies, since only replies is checked.
 */
#include "TransferSweepReplies.h"

#include <QRegularExpression>

namespace TransferSweepReplies {

Recorder& recorder()
{
    static Recorder recorder;
    return recorder;
}

const char* recordingExecute(const char* line)
{
    const char* reply = recorder().execute(line);
    if (recorder().replies) {
        recorder().replies->append({QString::fromLatin1(line ? line : ""), QByteArray(reply ? reply : "")});
        recorder().framed->append(false);
    }
    return reply;
}

int64_t recordingExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    const int64_t count = recorder().executeBinary(frame, length, wait, reply, capacity);
    if (recorder().replies && frame && length > 0 && frame[0] != '|') {
        // "OK 0x0 12" is recorded as "12"; the dot also matches line ends, so a reply of several
        // lines stays whole.
        static const QRegularExpression status(QStringLiteral("^\\S+ 0x[0-9A-Fa-f]+ (.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
        // A negative count must become 0, as fromUtf8 takes -1 to mean "up to the terminator".
        const QString text = QString::fromUtf8(reply, count > 0 ? int(count) : 0);
        const QRegularExpressionMatch match = status.match(text);
        recorder().replies->append({QString::fromLatin1(frame, int(qstrnlen(frame, int(length)))),
                                    (match.hasMatch() ? match.captured(1) : text).toUtf8()});
        recorder().framed->append(true);
    }
    return count;
}

} // namespace TransferSweepReplies
