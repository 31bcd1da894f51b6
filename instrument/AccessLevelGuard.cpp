#include "AccessLevelGuard.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QCoreApplication>

AccessLevelGuard::AccessLevelGuard(Level level, Channel channel, long serviceWait)
    : m_channel(channel)
    , m_lowerChannel(channel)
    , m_serviceWait(serviceWait)
{
    QString reply;
    m_raised = send(level == Level::Factory ? QStringLiteral("Access Set Level Factory")
                                            : QStringLiteral("Access Set Level Developer"),
                    m_channel, &reply);
}

AccessLevelGuard::~AccessLevelGuard()
{
    // An operation that reports to the operator checks lower() itself.
    if (!lower())
        qCWarning(lcInstrument) << "The instrument refused the return to the user level";
}

QString AccessLevelGuard::stayedAtFactoryLevelText()
{
    return QCoreApplication::translate("AccessLevelGuard",
                                       "The instrument did not return to the user level: it stayed at the factory "
                                       "level. Disconnect the instrument and connect it again.");
}

bool AccessLevelGuard::lower()
{
    if (!m_raised)
        return true;
    m_raised = false;
    // Only the instrument's confirmation says the level came down: a garbled
    // reply leaves it unknown, and is told as a refusal.
    QString reply;
    if (!send(QStringLiteral("Access Set Level User"), m_lowerChannel, &reply))
        return false;
    if (ReplyText::isSuccess(reply))
        return true;
    qCWarning(lcInstrument) << "The instrument did not confirm the return to the user level";
    return false;
}

bool AccessLevelGuard::send(const QString& command, Channel channel, QString* reply) const
{
    if (channel == Channel::ServiceFrame) {
        *reply = Utilities::ExecuteServiceCommand(command, m_serviceWait);
        return *reply != Utilities::FormatCommandError;
    }
    *reply = InstrumentSource::Execute(command);
    return !reply->isEmpty();
}
