#include "HeadPosition.h"

#include "DeviceLog.h"

#include <QCoreApplication>

namespace {

// The highest position the instrument reports (0: open, 1: closed; room for more).
constexpr qint64 HighestPosition = 255;
// How long the driver may wait for the binary frame's reply.
constexpr long BinaryWait = 5000;

} // namespace

std::optional<qint64> HeadPosition::read(ReplyReader::Channel channel)
{
    const ReplyReader::Answer answer =
        channel == ReplyReader::Channel::Binary
            ? ReplyReader::ask(QStringLiteral("meas get readposition"), channel, BinaryWait)
            : ReplyReader::ask(QStringLiteral("meas get READPOSITION"), channel);
    const std::optional<qint64> position = answer.integer(0, HighestPosition);
    if (!position)
        qCWarning(lcDevice).noquote() << "The read position could not be read:" << answer.text().left(32);
    return position;
}

QString HeadPosition::unansweredText()
{
    return QCoreApplication::translate("HeadPosition",
                                       "The instrument did not answer when asked for the position of its head.");
}
