#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Keeps every log line of the process, from any thread, from start() until
// stop(), and passes each on to the handler that was installed before.
// While it captures, every "ombrel.*" logging category logs at every level
// (their debug lines are off by default); stop() restores the filter that was
// in place before. An observer, when set, sees each line as it is logged, on
// the logging thread, outside the capture's lock.
class LogCapture
{
public:
    static void start();
    static void stop();

    static QStringList lines();
    static void clear();
    // Adds lines as if logged (texts the test checks like log lines).
    static void append(const QStringList& lines);
    static void setObserver(const std::function<void(const QString&)>& observer);

    // Captures from a clean slate while it lives.
    class Scope
    {
    public:
        Scope()
        {
            LogCapture::start();
            LogCapture::clear();
        }
        ~Scope() { LogCapture::stop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

        QStringList lines() const { return LogCapture::lines(); }
        QString text() const { return LogCapture::lines().join(QLatin1Char('\n')); }
    };

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
    static void filter(QLoggingCategory* category);
};
