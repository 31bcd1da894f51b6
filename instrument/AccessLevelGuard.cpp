#include "AccessLevelGuard.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QCoreApplication>

AccessLevelGuard::AccessLevelGuard(Level level, Channel channel, QWidget* parent, long serviceWait)
    : m_level(level)
    , m_channel(channel)
    , m_lowerChannel(channel)
    , m_parent(parent)
    , m_serviceWait(serviceWait)
{
    bool refused = false;
    const QString reply = send(level == Level::Factory ? QStringLiteral("Access Set Level Factory")
                                                       : QStringLiteral("Access Set Level Developer"),
                               m_channel, &refused);
    m_raised = ReplyText::isSuccess(reply);
    m_unsure = !m_raised && !refused;
    if (m_unsure)
        qCWarning(lcInstrument) << "The instrument answered the raise of its access level without confirming it";
}

AccessLevelGuard::~AccessLevelGuard()
{
    lower();
    if (!m_reportTaken)
        tell(m_parent, levelReport());
}

void AccessLevelGuard::tell(QWidget* parent, const QString& report)
{
    if (!report.isEmpty())
        Prompt::warning(parent, QCoreApplication::translate("AccessLevelGuard", "Instrument Access Level"), report);
}

QString AccessLevelGuard::levelText(Level level)
{
    if (level == Level::Developer)
        return QCoreApplication::translate("AccessLevelGuard",
                                           "The instrument did not confirm its return to the user level: it may "
                                           "still be at the developer level. Disconnect the instrument and connect "
                                           "it again.");
    return QCoreApplication::translate("AccessLevelGuard",
                                       "The instrument did not confirm its return to the user level: it may still "
                                       "be at the factory level. Disconnect the instrument and connect it again.");
}

bool AccessLevelGuard::lower()
{
    if (!m_raised && !m_unsure)
        return !m_leftRaised;
    m_raised = false;
    m_unsure = false;
    bool refused = false;
    m_leftRaised = !ReplyText::isSuccess(send(QStringLiteral("Access Set Level User"), m_lowerChannel, &refused));
    if (m_leftRaised)
        qCWarning(lcInstrument) << "The instrument did not confirm the return to the user level";
    return !m_leftRaised;
}

QString AccessLevelGuard::takeLevelReport()
{
    lower();
    m_reportTaken = true;
    return levelReport();
}

QString AccessLevelGuard::levelReport() const
{
    // A new connection starts at the user level: only a connected instrument
    // can have been left above it.
    return m_leftRaised && InstrumentSource::isConnected() ? levelText(m_level) : QString();
}

QString AccessLevelGuard::send(const QString& command, Channel channel, bool* refused) const
{
    if (channel == Channel::ServiceFrame) {
        const QString value = Utilities::ExecuteServiceCommand(command, m_serviceWait);
        // No answer that deciphers to a "0x00" status: refused, or nothing came.
        *refused = value == Utilities::FormatCommandError;
        return value;
    }
    bool answered = false;
    const QString reply = InstrumentSource::Execute(command, QString(), true, nullptr, &answered);
    *refused = !answered;
    return reply;
}
