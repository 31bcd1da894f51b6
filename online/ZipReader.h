#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>

// The one checked unzip for archives from outside. Every entry is read in
// chunks and its bytes counted while they come out: the sizes in an archive's
// headers are the sender's word. An entry that does not unpack to its end
// (damaged data, failed checksum) counts as unreadable.
class ZipReader
{
public:
    // The unpacked first entry; false with `error` set when the archive cannot
    // be read within the caps (the archive's size, the entry's unpacked size).
    static bool firstEntry(const QByteArray& archive, qint64 archiveCap, qint64 entryCap,
                           QByteArray& entry, QString& error);

    struct Caps
    {
        qint64 archiveBytes = 0;    // the archive itself
        qint64 entryBytes = 0;      // one unpacked entry
        qint64 totalBytes = 0;      // all entries together
    };

    struct Options
    {
        Caps caps;
        QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        QFileDevice::Permissions folderPermissions
            = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    };

    struct Extraction
    {
        bool readable = false;     // the data opened as a zip archive
        QString error;             // what stopped the unpacking (unreadable, a cap passed); empty otherwise
        int files = 0;             // files written
        QStringList skipped;       // entries refused for their name or kind (a link), nothing written
        QStringList failed;        // entries that could not be read or written

        // Every entry was written and nothing stopped the unpacking.
        bool complete() const { return readable && error.isEmpty() && skipped.isEmpty() && failed.isEmpty(); }
    };

    // Unpacks every entry of `archive` under `target` (an existing folder), in
    // the archive's order. Entry names are relative paths with "/" between
    // folders; a name that is absolute, has a drive letter, a backslash, an
    // empty, "." or ".." part, and a symbolic-link entry are skipped. Folders
    // are made as needed below the target (never through a link); a file
    // replaces an earlier one of its name only once it was read whole
    // (write-then-rename). Stops at the first cap passed.
    static Extraction extractAll(const QByteArray& archive, const QString& target, const Options& options);

    // Whether an entry name stays below the folder it is unpacked into.
    static bool isSafeEntryName(const QString& name);
};
