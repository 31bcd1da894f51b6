#include "ProgressPoll.h"

#include "ReplyReader.h"
#include "CommandChannel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <limits>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("ProgressPoll", text);
}


// "inf", "infinity" or "nan" in any letter case, signed or not: a number,
// but none that a job's progress can be. Read as a word of the answer
// (ReplyReader::word): the whole answer, nothing around it.
bool isNonFinite(const ReplyReader::Answer& answer)
{
    static const QStringList words = [] {
        QStringList spelt;
        for (const char* sign : {"", "+", "-"}) {
            for (const char* word : {"inf", "infinity", "nan"})
                spelt << QLatin1String(sign) + QLatin1String(word);
        }
        return spelt;
    }();
    return answer.word(words).has_value();
}

void setError(QString* errorText, const QString& text)
{
    if (errorText)
        *errorText = text;
}

} // namespace

ProgressPoll::ProgressPoll(int intervalMs, int stallLimitMs)
    : m_intervalMs(qMax(0, intervalMs))
    , m_stallLimitMs(qMax(0, stallLimitMs))
{
}

void ProgressPoll::wait(int milliseconds)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(static_cast<unsigned long>(qMax(0, milliseconds)));
        return;
    }
    QDeadlineTimer deadline(qMax(0, milliseconds));
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, qMax<qint64>(1, deadline.remainingTime()));
        if (!deadline.hasExpired())
            QThread::msleep(static_cast<unsigned long>(qMin<qint64>(10, deadline.remainingTime())));
    } while (!deadline.hasExpired());
}

QString ProgressPoll::stallText(int stallLimitMs)
{
    // Whole seconds, rounded up; the English text reads right without a
    // plural form from a translation.
    const int seconds = qMax(1, (stallLimitMs + 999) / 1000);
    return seconds == 1 ? translate("The instrument made no progress for 1 second: the operation did not complete.")
                        : translate("The instrument made no progress for %1 seconds: the operation did not complete.")
                              .arg(seconds);
}

bool ProgressPoll::run(const ProgressHandler& onProgress, QString* errorText, bool* mayStillRun) const
{
    if (mayStillRun)
        *mayStillRun = false;
    QElapsedTimer sinceAdvance;
    sinceAdvance.start();
    double best = -1.0;
    // Whether the last reply read as a progress figure.
    bool lastRead = true;

    for (;;) {
        wait(m_intervalMs);
        // Polled many times a second: a failure is told once, below, not logged each time.
        const ReplyReader::Answer answer = ReplyReader::askQuietly(QStringLiteral("GetProgress"));
        if (answer.lost()) {
            // The poll went out and nothing came back: the job may have gone
            // on to its end, or may still be running.
            setError(errorText, translate("The instrument's answer to a progress poll was lost: the end of the "
                                          "operation is not confirmed."));
            if (mayStillRun)
                *mayStillRun = true;
            return false;
        }
        if (answer.refused() || answer.empty()) {
            const QString driverText = answer.failure();
            if (!lastRead) {
                // The reply before did not read: the job may have reached its
                // end there, and the instrument no longer runs it.
                setError(errorText,
                         driverText.isEmpty()
                             ? translate("A progress reply did not read, and the instrument no longer reports the "
                                         "operation: its end is not confirmed.")
                             : translate("A progress reply did not read, and the instrument no longer reports the "
                                         "operation (%1): its end is not confirmed.")
                                   .arg(driverText));
                return false;
            }
            // With the instrument gone the refusal is the driver's, not the
            // instrument's word about its job.
            if (answer.refusedInWords() && !ReplyReader::isConnected()) {
                setError(errorText, translate("The connection to the instrument was lost before the operation was "
                                              "complete: its end is not confirmed."));
                return false;
            }
            // A refusal is the instrument's word, not a silence, nor a word
            // that the operation ended.
            setError(errorText, !answer.refused()
                                    ? translate("The instrument stopped answering before the operation was complete.")
                                : driverText.isEmpty()
                                    ? translate("The instrument refused a progress poll before the operation was "
                                                "complete.")
                                    : translate("The instrument refused a progress poll before the operation was "
                                                "complete: %1")
                                          .arg(driverText));
            return false;
        }

        // An unreadable reply is no figure either.
        const QString reply = answer.text();
        const std::optional<double> figure =
            answer.number(std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
        double percent = figure.value_or(0.0);
        lastRead = figure.has_value();
        if (!figure && !isNonFinite(answer)) {
            // not a progress figure: counts as none, the stall limit decides
        } else if (!figure || percent < 0.0 || percent > 100.0) {
            // "inf", "nan", -5 or 150 is no percent of a job: the poll has failed,
            // whatever the instrument's error code says.
            setError(errorText, translate("The instrument reported an impossible progress (%1): the end of the "
                                          "operation is not confirmed.")
                                    .arg(reply.trimmed().left(32)));
            if (mayStillRun)
                *mayStillRun = true;
            return false;
        }
        if (onProgress)
            onProgress(percent);

        if (percent >= 100.0) {
            if (CommandChannel::lastErrorCode() == 0)
                return true;
            setError(errorText, translate("The instrument reported an error at the end of the operation: %1")
                                    .arg(CommandChannel::lastErrorText()));
            return false;
        }

        if (percent > best) {
            best = percent;
            sinceAdvance.restart();
        } else if (sinceAdvance.elapsed() >= m_stallLimitMs) {
            // The job is still there: the caller stops it, and tells what
            // the instrument made of the stop.
            setError(errorText, stallText(m_stallLimitMs));
            if (mayStillRun)
                *mayStillRun = true;
            return false;
        }
    }
}
