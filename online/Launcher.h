#pragma once

#include <QString>
#include <QUrl>

// What the update dialogs hand over to the rest of the system: open a file or
// folder with its desktop application, start a program detached, end the
// application. One process-wide launcher does it; tests put one in its place
// that records the calls.
class Launcher
{
public:
    virtual ~Launcher() = default;

    virtual bool openUrl(const QUrl& url);
    virtual bool startDetached(const QString& program);
    virtual void quit();

    // The launcher in use (the system's when none was set).
    static Launcher& current();
    // Replaces the launcher (not owned; null: the system's again).
    static void set(Launcher* launcher);
};
