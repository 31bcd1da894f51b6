#pragma once

#include <QString>

#include <sys/types.h>

// What the file system says about a backup file at one moment: whether it is
// there, which file it is and when it last changed. A backup is taken as
// written only when the file after the job is a regular file other than the
// one before it (or changed since), not empty, reads back to its last byte,
// and what it reads is a backup file in the form the instrument's restore
// reads (BackupFileForm).
class BackupFile
{
public:
    explicit BackupFile(const QString& path);

    // A free name beside `path`, in its folder, for the instrument to write
    // a new backup into before it replaces a file at `path`: nothing is there
    // when this returns.
    static QString besidePath(const QString& path);

    // Empty when this (later) look at the file shows a backup written since
    // `before`; otherwise what is wrong, for a person to read.
    QString problemAfter(const BackupFile& before) const;

    // Renames the file this look saw to `path`, over any file there, in one
    // step; empty when done, otherwise what went wrong, for a person to read.
    QString moveTo(const QString& path) const;

    // Removes the file this look saw when it is a regular file written since
    // `before` (a new file, or the one before changed): what a job left at
    // the path that is no backup. True when it was removed.
    bool removeWrittenSince(const BackupFile& before) const;

private:
    bool sameFileUnchanged(const BackupFile& other) const;
    // Reads the whole file; false when it cannot be read to the size it
    // shows, or what it holds is not a backup file in form.
    bool readsAsBackup() const;

    QString m_path;
    bool m_exists = false;
    bool m_regular = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    qint64 m_modifiedSeconds = 0;
    long m_modifiedNanoseconds = 0;
};
