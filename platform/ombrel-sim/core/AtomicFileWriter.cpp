/*
 * Replaces a file's content in one step. The data goes into a new file in the same directory, is
 * flushed and closed, and only then renamed over the target, so readers find either the old
 * content or the complete new one.
 */
#include "AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace OmbrelSim {

namespace {

constexpr int NameAttempts = 100;

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A name beside the file that no earlier save used: process, counter, clock.
std::string temporaryName(const std::string& nativePath)
{
    static std::atomic<unsigned long> counter{0};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nativePath + ".saving-" + std::to_string(::getpid()) + '-' + std::to_string(++counter) + '-'
        + std::to_string(now.tv_nsec);
}

} // namespace

bool AtomicFileWriter::replace(const std::string& nativePath, const char* data, std::size_t size)
{
    if (nativePath.empty())
        return false;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < NameAttempts; ++attempt) {
        temporary = temporaryName(nativePath);
        // O_EXCL rejects a name already in use, and EEXIST leads to another attempt. The target
        // takes over mode 0600 through the rename.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    const bool written = writeAll(fd, data, size) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written || ::rename(temporary.c_str(), nativePath.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace OmbrelSim
