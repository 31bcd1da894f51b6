#include "ZipArchive.h"

#include <QCoreApplication>
#include <QLibrary>

std::unique_ptr<ZipArchive> ZipArchive::open(const QByteArray& archive, QString* error, const QString& folder)
{
    using Open = ZipArchive* (*)(const QByteArray&);
    const QString place = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    QLibrary module(place + QStringLiteral("/libOmbrelZipArchive.so"));
    // Never unloaded: the archives it opens keep their code there.
    const auto openArchive = reinterpret_cast<Open>(module.resolve("OmbrelOpenZipArchive"));
    if (!openArchive) {
        if (error)
            *error = QCoreApplication::translate("ZipReader", "Zip archives cannot be read: %1").arg(module.errorString());
        return nullptr;
    }
    std::unique_ptr<ZipArchive> opened(openArchive(archive));
    if (!opened && error)
        *error = QCoreApplication::translate("ZipReader", "The data is not a zip archive.");
    return opened;
}
