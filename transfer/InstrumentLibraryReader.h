#pragma once

#include <QString>

class InstrumentSource;

namespace Ombrel {
class ColorLibrary;
class JobTemplate;
} // namespace Ombrel

// The whole-library reads from the instrument as the instrument source offers
// them: each reads into a fresh object and hands the result over only when the
// read succeeded, so a failed read leaves the caller's library or template as
// it was; the source's lastTransferError() then says which colour and command
// failed.
class InstrumentLibraryReader
{
public:
    // Appends the colours of the instrument library `name` to `library` and
    // takes over its read-only flag and the specifications of the data read.
    static bool readColorLibrary(InstrumentSource& source, Ombrel::ColorLibrary& library, const QString& name);
    // Reads the instrument template named by `jobTemplate`'s own name: its
    // version, type, configuration and read-only flag replace the template's,
    // and its patches (tints under their solids) are appended.
    static bool readJobTemplate(InstrumentSource& source, Ombrel::JobTemplate& jobTemplate);
};
