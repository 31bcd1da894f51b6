/*
 * Passes requests on to Qt's desktop and process services, through a replaceable process-wide
 * object that current() looks up on each call.
 */
#include "Launcher.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

namespace {

Launcher*& replacement()
{
    static Launcher* launcher = nullptr;
    return launcher;
}

} // namespace

bool Launcher::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool Launcher::startDetached(const QString& program)
{
    // The program's own folder becomes its working directory.
    return QProcess::startDetached(program, {}, QFileInfo(program).absolutePath());
}

void Launcher::quit()
{
    QCoreApplication::quit();
}

Launcher& Launcher::current()
{
    static Launcher system;
    return replacement() ? *replacement() : system;
}

void Launcher::set(Launcher* launcher)
{
    // Writes through the returned reference into the static pointer.
    replacement() = launcher;
}
