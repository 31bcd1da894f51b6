#include "ConfirmedCommand.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "ReplyText.h"
#include "Utilities.h"

namespace {

// Only the command's first words reach the log: a later argument may be service data.
QString commandWord(const QString& command)
{
    return command.section(QLatin1Char(' '), 0, 2);
}

bool confirmed(bool confirms, const QString& command)
{
    if (!confirms)
        qCWarning(lcInstrument).noquote() << "The instrument did not confirm" << commandWord(command);
    return confirms;
}

} // namespace

bool ConfirmedCommand::plain(const QString& command)
{
    return confirmed(ReplyText::isSuccess(InstrumentSource::Execute(command)), command);
}

bool ConfirmedCommand::service(const QString& command, long wait)
{
    return confirmed(ReplyText::isSuccess(Utilities::ExecuteServiceCommand(command, wait)), command);
}

bool ConfirmedCommand::binary(const QByteArray& command, long wait)
{
    QByteArray reply;
    InstrumentSource::ExecuteBinary(command, reply, wait, true);
    return confirmed(confirmsFrame(reply), QString::fromLatin1(command));
}

bool ConfirmedCommand::confirmsFrame(const QByteArray& plainAnswer)
{
    const QString value = Utilities::FormatCommandReturn(plainAnswer);
    return value != Utilities::FormatCommandError && ReplyText::isSuccess(value);
}
