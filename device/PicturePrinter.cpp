/*
 * Creates a printer through a factory function looked up by name in a shared library at run time.
 */
#include "PicturePrinter.h"

#include "ProgramModule.h"

std::unique_ptr<PicturePrinter> PicturePrinter::load(QString* error, const QString& folder)
{
    using Create = PicturePrinter* (*)();
    const auto create = reinterpret_cast<Create>(
        ProgramModule::resolve(QStringLiteral("libOmbrelPicturePrinter.so"), "OmbrelCreatePicturePrinter", error, folder));
    // Without the function the result is null; otherwise the caller owns the new object.
    return std::unique_ptr<PicturePrinter>(create ? create() : nullptr);
}
