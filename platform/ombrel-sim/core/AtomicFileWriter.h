#pragma once

#include <cstddef>
#include <string>

namespace OmbrelSim {

// Replaces a file whole: the content goes into a new temporary file beside it,
// created exclusively (never an existing file, never through a link) and
// readable by the owner only, and is renamed over the file once it is on disk.
// A failure leaves the previous file as it was and no temporary behind. Uses
// only the C library, so that it works while the process ends and the Qt
// library is being taken down.
class AtomicFileWriter
{
public:
    static bool replace(const std::string& nativePath, const char* data, std::size_t size);
};

} // namespace OmbrelSim
