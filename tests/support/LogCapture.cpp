/*
 * Hooks Qt's process-wide message handler and category filter, and keeps what passes through in
 * state shared by the whole process. The mutex guards the lines and the observer, which logging
 * threads reach at any time. Captures do not nest: a second start() changes nothing, and the first
 * stop() ends the capture. The lines outlast stop(), until clear().
 */
#include "LogCapture.h"

namespace {

QMutex g_mutex;
QStringList g_lines;
std::function<void(const QString&)> g_observer;
QtMessageHandler g_previous = nullptr;
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;
bool g_capturing = false;

} // namespace

void LogCapture::start()
{
    if (g_capturing)
        return;
    g_capturing = true;
    g_previous = qInstallMessageHandler(&LogCapture::handle);
    g_previousFilter = QLoggingCategory::installFilter(&LogCapture::filter);
}

void LogCapture::stop()
{
    if (!g_capturing)
        return;
    g_capturing = false;
    QLoggingCategory::installFilter(g_previousFilter);   // the categories take the rules of before again
    qInstallMessageHandler(g_previous);
    QMutexLocker lock(&g_mutex);
    g_observer = nullptr;
}

QStringList LogCapture::lines()
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

void LogCapture::clear()
{
    QMutexLocker lock(&g_mutex);
    g_lines.clear();
}

void LogCapture::append(const QStringList& lines)
{
    QMutexLocker lock(&g_mutex);
    g_lines << lines;
}

void LogCapture::setObserver(const std::function<void(const QString&)>& observer)
{
    QMutexLocker lock(&g_mutex);
    g_observer = observer;
}

void LogCapture::filter(QLoggingCategory* category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    // Runs after the earlier filter, so its choice wins for these categories; 7 is the length of
    // the prefix with its dot.
    if (qstrncmp(category->categoryName(), "ombrel.", 7) == 0) {
        for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
            category->setEnabled(type, true);
    }
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A copy, so that a setObserver() on another thread cannot destroy the function while it runs.
    std::function<void(const QString&)> observer;
    {
        QMutexLocker lock(&g_mutex);
        g_lines.append(message);
        observer = g_observer;
    }
    if (observer)
        observer(message);   // outside the lock: it may take locks of its own
    if (g_previous)
        g_previous(type, context, message);
}
