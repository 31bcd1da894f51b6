#pragma once

// Benchmarks on the simulated instrument: its state kept in a folder of the
// run, the driver loaded from the application folder as the program loads
// it, the default content, connected.

#include "CommandChannel.h"
#include "OmbrelSimControl.h"
#include "Spectro.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace BenchSimulatedInstrument {

// False, with the reason printed, when the simulator cannot be loaded or connected.
inline bool open(const QTemporaryDir& dir, OmbrelSimControl& sim)
{
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(dir.filePath(QStringLiteral("sim-state.json"))));
    QString error;
    const QByteArray driver = (QCoreApplication::applicationDirPath() + QLatin1String(Spectro::LibraryFileName)).toUtf8();
    if (!spectro.LoadDLL(driver.constData(), &error) || !sim.resolve(spectro.hModule)) {
        std::fprintf(stderr, "simulated instrument not loaded: %s\n", qPrintable(error));
        return false;
    }
    sim.Reset();
    if (!CommandChannel::connect()) {
        std::fprintf(stderr, "simulated instrument not connected\n");
        return false;
    }
    return true;
}

} // namespace BenchSimulatedInstrument
