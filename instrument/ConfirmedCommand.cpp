/*
 * Sends a command through ReplyReader on one of three channels, plain, service frame or binary,
 * and reports only whether the reply confirms it; the public methods differ just in the channel
 * and the wait they pass to confirmed().
 */
#include "ConfirmedCommand.h"

#include "InstrumentLog.h"
#include "ReplyReader.h"

namespace {

// Only the command's first words reach the log: a later argument may be service data.
QString commandWord(const QString& command)
{
    // Sections 0 to 2 are the first three words; whatever follows them is dropped.
    return command.section(QLatin1Char(' '), 0, 2);
}

bool confirmed(const QString& command, ReplyReader::Channel channel, long wait)
{
    const bool confirms = ReplyReader::ask(command, channel, wait).confirms();
    if (!confirms)
        qCWarning(lcInstrument).noquote() << "The instrument did not confirm" << commandWord(command);
    return confirms;
}

} // namespace

bool ConfirmedCommand::plain(const QString& command)
{
    return confirmed(command, ReplyReader::Channel::Plain, 0);
}

bool ConfirmedCommand::service(const QString& command, long wait)
{
    return confirmed(command, ReplyReader::Channel::ServiceFrame, wait);
}

bool ConfirmedCommand::binary(const QByteArray& command, long wait)
{
    return confirmed(QString::fromLatin1(command), ReplyReader::Channel::Binary, wait);
}
