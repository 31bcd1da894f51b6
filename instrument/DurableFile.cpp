/*
 * Replaces, appends to and removes files, and reports success only when each step it was asked to
 * take has succeeded. Renaming or removing a file changes its folder's entries, which syncing the
 * file does not cover. So replace ends in syncFolderOf, and so does remove when told to wait,
 * while append syncs the file alone.
 */
#include "DurableFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool writeWhole(int fd, const char* data, qint64 size)
{
    // A write may take fewer bytes than asked: if 60 of 100 are taken, the next turn offers the
    // remaining 40 from data + 60.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

bool DurableFile::replace(const QString& path, const QByteArray& data)
{
    return replace(path, [&data](QIODevice& file) { return file.write(data) == data.size(); });
}

bool DurableFile::replace(const QString& path, const std::function<bool(QIODevice&)>& write)
{
    // QSaveFile syncs the new file's data before it renames it into place.
    QSaveFile file(path);
    // The order matters: commit renames the new file into place, so it runs only once `write` has
    // succeeded.
    return file.open(QIODevice::WriteOnly) && write(file) && file.commit() && syncFolderOf(path);
}

bool DurableFile::append(const QString& path, const QByteArray& data, bool wait)
{
    const QByteArray name = QFile::encodeName(path);
    // Without O_CREAT a missing file makes the append fail, and O_NOFOLLOW refuses a path that
    // ends in a symbolic link.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    // fdatasync covers the appended data and the file's new length.
    const bool appended = writeWhole(fd, data.constData(), data.size()) && (!wait || ::fdatasync(fd) == 0);
    ::close(fd);
    return appended;
}

bool DurableFile::remove(const QString& path, bool wait)
{
    const QByteArray name = QFile::encodeName(path);
    if (::unlink(name.constData()) != 0)
        return errno == ENOENT;
    return !wait || syncFolderOf(path);
}

bool DurableFile::syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
