#pragma once

#include <QByteArray>

namespace Ombrel {

class ColorLibrary;

// A colour library as one block of bytes, and back: its name, version and
// date, read-only mark, specifications, and every colour with its texts,
// recipes, tolerances and colour data of every kind, each pointing to its
// specification as before. What is read back is what the local database would
// have stored of the library written; the bytes are for this program only.
class ColorLibraryArchive
{
public:
    static QByteArray write(const ColorLibrary& library);
    // False, with `library` left in an unspecified state, for bytes that are
    // not an archive this program wrote. `library` is expected empty.
    static bool read(const QByteArray& bytes, ColorLibrary& library);
};

} // namespace Ombrel
