#pragma once

#include <QString>

#include <sys/types.h>

// What the file system says about a backup file at one moment: whether it is
// there, which file it is and when it last changed. A backup is taken as
// written only when the file after the job is a regular file other than the
// one before it (or changed since), not empty, and reads back to its last byte.
class BackupFile
{
public:
    explicit BackupFile(const QString& path);

    // Empty when this (later) look at the file shows a backup written since
    // `before`; otherwise what is wrong, for a person to read.
    QString problemAfter(const BackupFile& before) const;

    // Removes the file this look saw when it is a regular file written since
    // `before` (a new file, or the one before changed): what a job left at
    // the path that is no backup. True when it was removed.
    bool removeWrittenSince(const BackupFile& before) const;

private:
    bool sameFileUnchanged(const BackupFile& other) const;
    // Reads the whole file in pieces; false when it cannot be read to the size it shows.
    bool readsBackWhole() const;

    QString m_path;
    bool m_exists = false;
    bool m_regular = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
    off_t m_size = 0;
    qint64 m_modifiedSeconds = 0;
    long m_modifiedNanoseconds = 0;
};
