/*
 * Installs a stored archive by unpacking it into a temporary staging folder and copying one
 * payload file from there to the install path. Each step reports through its returned text: empty
 * means success and lets run() go on, anything else is the translated reason. run() removes the
 * staging folder on both paths before it logs and returns that reason.
 */
#include "UpdateInstallation.h"

#include "NetworkLimits.h"
#include "OnlineLog.h"
#include "ZipReader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("UpdateInstallation", text);
}

} // namespace

QString UpdateInstallation::run(const Request& request)
{
    QTemporaryDir staging(request.updateFolder + QStringLiteral("/staging-XXXXXX"));
    if (!staging.isValid())
        return translate("No staging folder could be made in %1.").arg(QDir::toNativeSeparators(request.updateFolder));
    QString failure = unpack(request, staging.path());
    if (failure.isEmpty())
        failure = copy(staging.path() + QLatin1Char('/') + request.payload, request);
    // A folder that stays behind is only logged, since the outcome of the installation does not
    // depend on it.
    if (!staging.remove())
        qCDebug(lcOnline) << "The staging folder" << staging.path() << "could not be removed";
    if (!failure.isEmpty())
        qCDebug(lcOnline).noquote() << "Update installation failed:" << failure;
    return failure;
}

QString UpdateInstallation::unpack(const Request& request, const QString& staging)
{
    const NetworkLimits::Values limits = NetworkLimits::current();
    QFile file(request.archive);
    if (!file.open(QIODevice::ReadOnly))
        return translate("The downloaded update %1 cannot be read: %2").arg(request.archive, file.errorString());
    // The extra byte keeps a file above the limit recognisable as too long, instead of cutting it
    // to exactly the permitted size, while still bounding the memory used.
    const QByteArray archive = file.read(limits.updatePayloadBytes + 1);
    ZipReader::Options options;
    options.caps = {limits.updatePayloadBytes, limits.updateUnpackedBytes, limits.updateUnpackedBytes};
    const ZipReader::Extraction result = ZipReader::extractAll(archive, staging, options);
    if (!result.error.isEmpty())
        return translate("The downloaded update cannot be unpacked: %1").arg(result.error);
    // Skipped or failed entries end the installation even if the payload itself was unpacked.
    if (!result.skipped.isEmpty())
        return translate("The downloaded update holds entries that may not be unpacked: %1")
            .arg(result.skipped.join(QStringLiteral(", ")));
    if (!result.failed.isEmpty())
        return translate("Entries of the downloaded update could not be unpacked: %1")
            .arg(result.failed.join(QStringLiteral(", ")));
    return QString();
}

QString UpdateInstallation::copy(const QString& source, const Request& request)
{
    const QFileInfo info(source);
    // isFile() follows symbolic links, so a link has to be ruled out separately.
    if (info.isSymLink() || !info.isFile())
        return translate("The downloaded update does not hold %1.").arg(request.payload);
    QFile in(source);
    // QSaveFile writes to a temporary file, so an earlier copy at the install path stays whole
    // until commit() replaces it.
    QSaveFile out(request.installPath);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return translate("%1 could not be copied to %2.").arg(request.payload, request.installPath);
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = in.read(chunk, sizeof chunk);
        if (n == 0)
            break;
        if (n < 0 || out.write(chunk, n) != n) {
            out.cancelWriting();
            return translate("%1 could not be copied to %2.").arg(request.payload, request.installPath);
        }
    }
    // Permissions are set before commit() so that the file appears with them, and again on the
    // final path; if only that last call fails, the new file is already in place.
    if (!out.setPermissions(request.permissions) || !out.commit()
        || !QFile::setPermissions(request.installPath, request.permissions))
        return translate("%1 could not be copied to %2.").arg(request.payload, request.installPath);
    return QString();
}
