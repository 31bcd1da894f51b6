#pragma once

#include "Launcher.h"

#include <QStringList>

// A launcher that opens and starts nothing: it records each call as
// "open <local path or address>", "start <program>" or "quit", and answers
// as told.
class RecordingLauncher : public Launcher
{
public:
    bool openUrl(const QUrl& url) override
    {
        calls << QStringLiteral("open ") + (url.isLocalFile() ? url.toLocalFile() : url.toString());
        return succeed;
    }
    bool startDetached(const QString& program) override
    {
        calls << QStringLiteral("start ") + program;
        return succeed;
    }
    void quit() override { calls << QStringLiteral("quit"); }

    QStringList calls;
    bool succeed = true;
};
