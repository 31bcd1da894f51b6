/*
 * Takes a snapshot of a path with stat and judges from two of them, one made before a job and one
 * after, whether the job left a new and readable backup there. The constructor fills the snapshot
 * once and nothing refreshes it, so the later object is the one to ask, with the earlier one
 * passed in as `before`. Reading and removing look at the disk again and go on only while what
 * they find still matches the snapshot; moveTo goes by the path alone.
 */
#include "BackupFile.h"

#include "BackupFileForm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("BackupFile", text);
}

} // namespace

BackupFile::BackupFile(const QString& path)
    : m_path(path)
{
    struct stat info {};
    // Follows links, so a link to a regular file counts as one. When stat fails for whatever
    // reason, the file counts as absent and the other fields keep their zeros.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return;
    m_exists = true;
    m_regular = S_ISREG(info.st_mode);
    m_device = info.st_dev;
    m_inode = info.st_ino;
    m_size = info.st_size;
    m_modifiedSeconds = static_cast<qint64>(info.st_mtim.tv_sec);
    m_modifiedNanoseconds = info.st_mtim.tv_nsec;
}

bool BackupFile::sameFileUnchanged(const BackupFile& other) const
{
    // Two absent files are not "unchanged". The nanoseconds tell apart a rewrite to the same size
    // within one second.
    return m_exists && other.m_exists && m_device == other.m_device && m_inode == other.m_inode
        && m_size == other.m_size && m_modifiedSeconds == other.m_modifiedSeconds
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds;
}

QString BackupFile::besidePath(const QString& path)
{
    // The first of "<path>.part.bkq", "<path>.part2.bkq", ... that nothing
    // holds (a folder that cannot be looked into ends the search: the
    // instrument cannot write there either).
    for (int n = 1;; ++n) {
        const QString beside = path + (n == 1 ? QStringLiteral(".part.bkq") : QStringLiteral(".part%1.bkq").arg(n));
        struct stat info {};
        // lstat, not stat: a link that points nowhere still holds its name.
        if (::lstat(QFile::encodeName(beside).constData(), &info) != 0)
            return beside;
    }
}

bool BackupFile::readsAsBackup() const
{
    if (m_size > BackupFileForm::MaximumSize)
        return false;
    // Opened without waiting, so that whatever took the file's place cannot hold the program.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    // Asked of the open descriptor, so that the file checked here is the very one read below.
    bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == m_size;
    QByteArray content;
    if (whole)
        content.resize(static_cast<int>(m_size));
    off_t total = 0;
    while (whole) {
        // One byte more than the size shows: a file that grew is not the one looked at.
        char extra = 0;
        // With a size of 10, reads fill the buffer up to 10, then one byte is asked for into
        // `extra`: end of file leaves the total at 10, while a byte makes it 11 and fails the
        // check. A file that ends early leaves the total short and fails at the return.
        char* at = total < m_size ? content.data() + total : &extra;
        const size_t room = total < m_size ? static_cast<size_t>(m_size - total) : 1;
        const ssize_t count = ::read(fd, at, room);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            whole = false;
        if (count <= 0)
            break;
        total += count;
        whole = total <= m_size;
    }
    ::close(fd);
    return whole && total == m_size && BackupFileForm::read(content).has_value();
}

QString BackupFile::problemAfter(const BackupFile& before) const
{
    if (!m_exists)
        return translate("no backup file was written.");
    if (!m_regular)
        return translate("the backup is not a file.");
    if (sameFileUnchanged(before))
        return translate("the backup file was not written: it is unchanged.");
    if (m_size <= 0)
        return translate("the backup file is empty.");
    // Last, because it reads the whole file and relies on the size being above zero.
    if (!readsAsBackup())
        return translate("the backup file is not a whole backup file: it cannot be restored.");
    return QString();
}

QString BackupFile::moveTo(const QString& path) const
{
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(path).constData()) == 0)
        return QString();
    return translate("the new backup file could not take the place of %1: %2")
        .arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

bool BackupFile::removeWrittenSince(const BackupFile& before) const
{
    if (!m_exists || !m_regular || sameFileUnchanged(before))
        return false;
    // Only the file this look saw: one that took its place since stays.
    const BackupFile now(m_path);
    // Size and time are not compared, so a file still being written to since this look is removed
    // too.
    if (!now.m_exists || !now.m_regular || now.m_device != m_device || now.m_inode != m_inode)
        return false;
    return ::unlink(QFile::encodeName(m_path).constData()) == 0;
}
