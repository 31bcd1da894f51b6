#pragma once

// Test support: the simulated instrument loaded as the program loads its
// driver, and its control functions.

#include "CommandChannel.h"
#include "OmbrelSimControl.h"
#include "Spectro.h"

#include <QCoreApplication>
#include <QStringList>
#include <QtGlobal>

namespace SimulatedInstrument {

// Opens "<application folder>/libOmbrel.so" into `spectro` and resolves the
// control functions from it.
inline bool load(OmbrelSimControl& control, QString* error)
{
    const QByteArray path = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    if (!spectro.LoadDLL(path.constData(), error))
        return false;
    return control.resolve(spectro.hModule);
}

inline bool connect()
{
    return CommandChannel::connect();
}

// Answers the commands that match the pattern with `reply`, or fails them when
// the reply is empty.
inline void answer(const OmbrelSimControl& control, const QByteArray& pattern, const QString& reply)
{
    if (reply.isEmpty())
        control.FailCommands(pattern.constData(), 0);
    else
        control.AnswerCommands(pattern.constData(), reply.toUtf8().constData());
}

// Ends every fault: failures, canned answers, garbled, lost and garbage
// replies, and an unplugging still to come (an instrument already unplugged
// stays so).
inline void clearFaults(const OmbrelSimControl& control)
{
    control.DisconnectAfter(-1);
    control.FailCommands(nullptr, 0);
    control.AnswerCommands(nullptr, nullptr);
    control.GarbleReplies(nullptr);
    control.LoseReplies(nullptr);
    control.GarbageReplies(0);
    control.ClearReplyFaults();
}

// The commands the instrument received since the log was last cleared.
inline QStringList commands(const OmbrelSimControl& control)
{
    const QString log = QString::fromUtf8(control.CommandLog());
    return log.isEmpty() ? QStringList() : log.split(QLatin1Char('\n'));
}

} // namespace SimulatedInstrument
