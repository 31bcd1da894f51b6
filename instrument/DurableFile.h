#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

// Small files that must survive a kill or a power cut as they were last
// written: the records of work on the instrument that the next start or
// connection finishes. Each function has reached the disk when it returns
// true (and, for the ones that may leave that out, when asked to wait).
class DurableFile
{
public:
    // Replaces the file `path` by `data` whole: written beside it, synced,
    // renamed into place and the folder synced. A power cut leaves the old
    // file or the new one, never a part of either.
    static bool replace(const QString& path, const QByteArray& data);
    // The same, the new content written by `write` (false: nothing replaced).
    static bool replace(const QString& path, const std::function<bool(QIODevice&)>& write);
    // Appends `data` to the existing file `path`; with `wait`, synced. What
    // the file held before stays as it was, whatever happens to the append:
    // a reader must tell a part of `data`, or a gap in its place, from a
    // whole one (a length and a digest per piece).
    static bool append(const QString& path, const QByteArray& data, bool wait);
    // Removes the file `path` (true when there is none); with `wait`, its
    // removal reaches the disk before this returns.
    static bool remove(const QString& path, bool wait);
    // The folder's entries of `path` (a file just renamed into it or removed)
    // reach the disk.
    static bool syncFolderOf(const QString& path);
};
