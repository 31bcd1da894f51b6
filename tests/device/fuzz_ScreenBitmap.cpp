// The remote screen's reply parser under a fuzzer: any bytes, of any length,
// as the driver's reply to "Screen bitmap". Built with libFuzzer (and the
// address and undefined-behaviour sanitizers) by Clang; with another compiler
// it replays the files named on its command line, or its own seeds without
// any, so that it keeps building and running as a test.

#include "ScreenBitmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A buffer of exactly the input's length: a read past it is a read past
    // the allocation, as with the driver's reply.
    const std::vector<char> reply(data, data + size);
    const char* bytes = reply.empty() ? nullptr : reply.data();
    const auto length = static_cast<qint64>(size);
    if (const uchar* pixels = ScreenBitmap::pixels(bytes, length))
        ScreenBitmap::upright(pixels);
    ScreenBitmap::decode(bytes, length);
    return 0;
}

#if !defined(OMBREL_LIBFUZZER)
namespace {

int run(const std::vector<char>& input)
{
    return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::vector<char> withHeader(const char* header, size_t size)
{
    std::vector<char> reply(size, '\x55');
    if (size > 0)   // an empty vector's data() may be null, which memcpy must never get
        std::memcpy(reply.data(), header, std::min(size, std::strlen(header) + 1));
    return reply;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        for (int i = 1; i < argc; ++i) {
            std::FILE* file = std::fopen(argv[i], "rb");
            if (!file) {
                std::fprintf(stderr, "cannot open %s\n", argv[i]);
                return 1;
            }
            std::vector<char> input;
            char chunk[4096];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, file)) > 0;)
                input.insert(input.end(), chunk, chunk + n);
            std::fclose(file);
            run(input);
        }
        return 0;
    }
    const size_t whole = ScreenBitmap::ReplySize;
    for (size_t size : {size_t(0), size_t(1), size_t(7), size_t(8), whole - 1, whole, whole + 1})
        for (const char* header : {"240x320", "9999x9999", "320x240", "x"})
            run(withHeader(header, size));
    return 0;
}
#endif
