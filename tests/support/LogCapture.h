#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// Keeps every log line of the process, from any thread, from start() until
// stop(), and passes each on to the handler that was installed before.
// An observer, when set, sees each line as it is logged, on the logging
// thread, outside the capture's lock.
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

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message);
};
