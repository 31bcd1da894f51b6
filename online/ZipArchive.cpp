/*
 * Loads the zip module and has its exported function build the archive object, so callers deal
 * with the abstract class alone.
 */
#include "ZipArchive.h"

#include "ProgramModule.h"

#include <QCoreApplication>

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray& archive, QString* error, const QString& folder)
{
    using Open = ZipArchive* (*)(const QByteArray&);
    QString reason;
    // The cast must match the exported function's signature; the compiler cannot check it.
    const auto openArchive = reinterpret_cast<Open>(
        ProgramModule::resolve(QStringLiteral("libOmbrelZipArchive.so"), "OmbrelOpenZipArchive", &reason, folder));
    if (!openArchive) {
        if (error)
            *error = QCoreApplication::translate("ZipReader", "Zip archives cannot be read: %1").arg(reason);
        return nullptr;
    }
    // The module releases its pointer, so ownership starts here.
    std::unique_ptr<ZipArchive> opened(openArchive(archive));
    if (!opened && error)
        *error = QCoreApplication::translate("ZipReader", "The data is not a zip archive.");
    return opened;
}
