#include "PicturePrinter.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<PicturePrinter> PicturePrinter::load(QString* error, const QString& folder)
{
    using Create = PicturePrinter* (*)();
    const QString place = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    QLibrary module(place + QStringLiteral("/libOmbrelPicturePrinter.so"));
    // Never unloaded: the printers it makes keep their code there.
    auto create = reinterpret_cast<Create>(module.resolve("OmbrelCreatePicturePrinter"));
    std::unique_ptr<PicturePrinter> printer(create ? create() : nullptr);
    if (!printer && error)
        *error = module.errorString();
    return printer;
}
