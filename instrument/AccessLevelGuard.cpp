#include "AccessLevelGuard.h"

#include "InstrumentLog.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"

#include <QCoreApplication>

namespace {

ReplyReader::Channel readerChannel(AccessLevelGuard::Channel channel)
{
    return channel == AccessLevelGuard::Channel::ServiceFrame ? ReplyReader::Channel::ServiceFrame
                                                              : ReplyReader::Channel::Plain;
}

} // namespace

AccessLevelGuard::AccessLevelGuard(Level level, Channel channel, long serviceWait)
    : m_level(level)
    , m_lowerChannel(channel)
    , m_serviceWait(serviceWait)
{
    const ReplyReader::Answer answer =
        ReplyReader::ask(level == Level::Factory ? QStringLiteral("Access Set Level Factory")
                                                 : QStringLiteral("Access Set Level Developer"),
                         readerChannel(channel), m_serviceWait);
    m_raised = answer.confirms();
    m_refused = answer.refusedInWords();
    // A reply lost on the way is no refusal, and a refusal may be another
    // command's late reply or a wrong code: the instrument may have raised
    // the level, unless there was no instrument to ask.
    m_unconfirmed = !m_raised && !m_refused;
    m_unsure = !m_raised && ReplyReader::isConnected();
    if (m_unconfirmed)
        qCWarning(lcInstrument) << "The instrument answered the raise of its access level without confirming it";
}

AccessLevelGuard::~AccessLevelGuard()
{
    lower();
    if (!m_reportTaken && !levelReport().isEmpty())
        qCWarning(lcInstrument) << "The instrument may have stayed above the user level, and nobody took the report";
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
    const QString back = QStringLiteral("Access Set Level User");
    ReplyReader::ask(back, readerChannel(m_lowerChannel), m_serviceWait);
    // The first return's own answer may be a late or stale one (the raise's
    // confirmation reads as its own): the second return, a no-op at the user
    // level, confirms where the instrument stands.
    m_leftRaised = !ReplyReader::isConnected()
                   || !ReplyReader::ask(back, readerChannel(m_lowerChannel), m_serviceWait).confirms();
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
