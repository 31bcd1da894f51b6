/*
 * Loads a file through a single descriptor: it is opened, checked for kind and size with fstat,
 * and then read, so the file that was checked is the one read even when the path is replaced
 * meanwhile. The output is emptied first and filled only on success.
 */
#include "RegularFileReader.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OmbrelSim {

RegularFileReader::Result RegularFileReader::read(const QString& path, qint64 maximumSize, QByteArray* content,
                                                  Links links)
{
    content->clear();
    if (path.isEmpty())
        return Result::Missing;
    // O_NONBLOCK: opening a FIFO with no writer returns at once instead of waiting.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (links == Links::Refuse ? O_NOFOLLOW : 0);
    const int fd = ::open(QFile::encodeName(path).constData(), flags);
    if (fd < 0) {
        // With O_NOFOLLOW, open reports a link in the last path component as ELOOP; links among
        // the directories are still followed.
        if (errno == ELOOP && links == Links::Refuse)
            return Result::NotRegular;
        return errno == ENOENT || errno == ENOTDIR ? Result::Missing : Result::Unreadable;
    }
    struct stat info {};
    Result result = Result::Read;
    if (::fstat(fd, &info) != 0)
        result = Result::Unreadable;
    else if (!S_ISREG(info.st_mode))
        result = Result::NotRegular;
    else if (info.st_size > maximumSize)
        result = Result::TooLarge;
    if (result != Result::Read) {
        ::close(fd);
        return result;
    }

    // One byte more than the size shown: a file that grew meanwhile is noticed.
    QByteArray bytes(static_cast<int>(info.st_size) + 1, Qt::Uninitialized);
    qint64 total = 0;
    while (total < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + total, static_cast<size_t>(bytes.size() - total));
        // A signal came before any byte arrived; the read is tried again.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            result = Result::Unreadable;
            break;
        }
        if (count == 0)
            break;
        total += count;
    }
    ::close(fd);
    if (result != Result::Read)
        return result;
    // With a limit of 100 and a size of 100, the buffer holds 101 bytes; a 101st byte read means
    // too large.
    if (total > maximumSize)
        return Result::TooLarge;
    // Drops the spare byte, and more when the file shrank.
    bytes.truncate(static_cast<int>(total));
    *content = bytes;
    return Result::Read;
}

} // namespace OmbrelSim
