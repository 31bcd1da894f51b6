// ombrel-sim-loader: the firmware loader of the simulated instrument. It reads
// the firmware appended to its own program file, checks it, and leaves it for
// the instrument beside the instrument's state file; the instrument applies it
// at its next start. Anything else is refused and changes nothing.
//
// "ombrel-sim-loader --make <a.b.c> <file>" writes a copy of the loader that
// carries firmware <a.b.c>: the program of a test firmware package.

#include "PendingFirmware.h"
#include "StateFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// A copy of this loader (without firmware of its own) that carries `version`.
int makeLoader(const QByteArray& program, const QString& version, const QString& path)
{
    if (!OmbrelSim::PendingFirmware::versionOf(program).isEmpty()) {
        std::fprintf(stderr, "ombrel-sim-loader: this copy already carries firmware\n");
        return 2;
    }
    const QByteArray payload = OmbrelSim::PendingFirmware::payload(version);
    if (OmbrelSim::PendingFirmware::versionOf(payload).isEmpty()) {
        std::fprintf(stderr, "ombrel-sim-loader: the version must be a.b.c in decimal digits\n");
        return 2;
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) || out.write(program + payload) != program.size() + payload.size()
        || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
        std::fprintf(stderr, "ombrel-sim-loader: %s could not be written\n", qPrintable(path));
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    // The program file itself, not a name found on the search path.
    QFile self(QStringLiteral("/proc/self/exe"));
    if (!self.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ombrel-sim-loader: cannot read its own program file\n");
        return 2;
    }
    const QByteArray program = self.readAll();
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--make"))
        return makeLoader(program, arguments.at(2), arguments.at(3));
    const QString version = OmbrelSim::PendingFirmware::versionOf(program);
    if (version.isEmpty()) {
        std::fprintf(stderr, "ombrel-sim-loader: no firmware, or damaged firmware; nothing changed\n");
        return 1;
    }
    const QString stateFile = OmbrelSim::StateFile::defaultPath();
    if (!OmbrelSim::PendingFirmware::leave(stateFile, version)) {
        std::fprintf(stderr, "ombrel-sim-loader: the firmware could not be left for the instrument\n");
        return 2;
    }
    std::printf("ombrel-sim-loader: firmware %s is installed at the instrument's next start\n", qPrintable(version));
    return 0;
}
