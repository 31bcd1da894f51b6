/*
 * Turns the instrument's state into signals on a timer: first a label text, then, if the driver
 * has new data, the ready signal. A missing connection ends the tick after the label, so data is
 * asked for only while connected. Asking also takes the report, so a positive answer has to reach
 * the owner in the same tick.
 */
#include "MeasurementPoll.h"

#include "CommandChannel.h"
#include "EditingLog.h"
#include "EditionRules.h"
#include "ReplyReader.h"
#include "WaitCursor.h"

#include <QTimer>

#include <limits>

namespace {

bool connected()
{
    return CommandChannel::isConnected();
}

} // namespace

MeasurementPoll::MeasurementPoll(QObject* parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setInterval(Interval);
    connect(m_timer, &QTimer::timeout, this, &MeasurementPoll::check);
}

void MeasurementPoll::start()
{
    m_timer->start(Interval);
}

void MeasurementPoll::stop()
{
    m_timer->stop();
}

bool MeasurementPoll::isActive() const
{
    return m_timer->isActive();
}

void MeasurementPoll::check()
{
    if (!connected()) {
        emit labelChanged(tr("No Instrument"));
        return;
    }
    QString conditions;
    // The switch is asked first, so at M1 the label names M1 alone, whatever the edition measures.
    if (switchPosition())
        conditions = QStringLiteral("M1");
    else if (isKZFilmDevice())
        conditions = QStringLiteral("M0/M1/M2");
    else
        conditions = QStringLiteral("M0/M1/M2/M3");
    emit labelChanged(tr("Measure %1").arg(conditions, 0, QLatin1Char(' ')));

    if (!CommandChannel::isDataReady())
        return;
    // No second reading can start while one runs, also from a box it shows.
    const bool wasActive = m_timer->isActive();
    // A check() called directly while the poll is stopped leaves it stopped, because the restart
    // depends on wasActive.
    m_timer->stop();
    emit measurementReady();
    if (wasActive)
        m_timer->start(Interval);
}

void MeasurementPoll::resetConnection()
{
    const WaitCursor wait;
    qCDebug(lcEditing) << "Before spectro reconnect loop in ResetInstrumentConnection";
    // The connection is tested before each attempt, so a connected driver gets no connect call and
    // a failing one at most ten.
    for (int attempt = 0; attempt < ConnectAttempts && !connected(); ++attempt) {
        CommandChannel::connect();
        qCDebug(lcEditing) << "spectro re-connected in ResetInstrumentConnection";
    }
    qCDebug(lcEditing) << "After spectro reconnect loop in ResetInstrumentConnection";
    discardEarlier();
}

// The query in the condition does the discarding and the log line only records it; removing both
// would leave the old measurement for the first tick.
void MeasurementPoll::discardEarlier()
{
    // Reported once: asking takes it.
    if (connected() && CommandChannel::isDataReady())
        qCDebug(lcEditing) << "A measurement from before the dialog opened is not taken";
}

bool MeasurementPoll::switchPosition()
{
    // The switch's position is a whole number: 1 at M1.
    return ReplyReader::ask(QStringLiteral("Meas Get FilterPosition")).integer(0, std::numeric_limits<qint64>::max())
           == 1;
}

bool MeasurementPoll::isKZFilmDevice()
{
    return !EditionRules::instrumentAllowsM3();
}
