#pragma once

// Test support: a backup file damaged after the instrument wrote it. While a
// cutter lives, the driver's Execute entry notes the file each "start
// backup;" names, and at the progress poll after which that file is another
// than before the start, or changed (the poll that ended the job, which
// wrote it), cuts it, once, to `keep` of its length.

#include "SpectroTestAccess.h"
#include "Utilities.h"

#include <QFile>
#include <QLatin1String>
#include <QString>

#include <sys/stat.h>

class BackupFileCutter
{
public:
    explicit BackupFileCutter(double keep)
    {
        state() = State{};
        state().keep = keep;
        state().realExecute = SpectroTestAccess::Execute(spectro);
        SpectroTestAccess::Execute(spectro) = &execute;
    }
    ~BackupFileCutter() { SpectroTestAccess::Execute(spectro) = state().realExecute; }
    BackupFileCutter(const BackupFileCutter&) = delete;
    BackupFileCutter& operator=(const BackupFileCutter&) = delete;

    // How many files were cut.
    int cuts() const { return state().cuts; }

private:
    struct State
    {
        OmbrelExecuteFn realExecute = nullptr;
        double keep = 0.5;
        QString written;
        // The file at the start: inode, modification time, size (all 0: none).
        struct stat atStart {};
        int cuts = 0;
    };
    static State& state()
    {
        static State current;
        return current;
    }
    static struct stat look(const QString& path)
    {
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) != 0)
            info = {};
        return info;
    }
    static bool sameFile(const struct stat& a, const struct stat& b)
    {
        return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
               && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
    }
    static const char* execute(const char* line)
    {
        State& s = state();
        const QLatin1String start("start backup;");
        const QString command = line ? QString::fromLatin1(line) : QString();
        if (command.startsWith(start)) {
            s.written = Utilities::ucn2wcs(command.mid(start.size()));
            s.atStart = look(s.written);
        }
        const char* reply = s.realExecute(line);
        if (command == QLatin1String("GetProgress") && !s.written.isEmpty() && QFile::exists(s.written)
            && !sameFile(look(s.written), s.atStart)) {
            QFile::resize(s.written, qint64(QFile(s.written).size() * s.keep));
            s.written.clear();
            ++s.cuts;
        }
        return reply;
    }
};
