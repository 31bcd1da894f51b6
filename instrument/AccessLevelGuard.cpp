#include "AccessLevelGuard.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "Utilities.h"

#include <QCoreApplication>

AccessLevelGuard::AccessLevelGuard(Level level, Channel channel, long serviceWait)
    : m_channel(channel)
    , m_lowerChannel(channel)
    , m_serviceWait(serviceWait)
{
    m_raised = send(level == Level::Factory ? QStringLiteral("Access Set Level Factory")
                                            : QStringLiteral("Access Set Level Developer"),
                    m_channel);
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
    return send(QStringLiteral("Access Set Level User"), m_lowerChannel);
}

bool AccessLevelGuard::send(const QString& command, Channel channel) const
{
    if (channel == Channel::ServiceFrame)
        return Utilities::ExecuteServiceCommand(command, m_serviceWait) != Utilities::FormatCommandError;
    return !InstrumentSource::Execute(command).isEmpty();
}
