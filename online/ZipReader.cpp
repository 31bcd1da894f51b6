#include "ZipReader.h"

#include <quazip.h>
#include <quazipfile.h>
#include <quazipfileinfo.h>

#include <QBuffer>
#include <QCoreApplication>

bool ZipReader::firstEntry(const QByteArray& archive, qint64 archiveCap, qint64 entryCap,
                           QByteArray& entry, QString& error)
{
    entry.clear();
    if (archive.size() > archiveCap) {
        error = QCoreApplication::translate("ZipReader", "The archive is larger than %1 bytes.").arg(archiveCap);
        return false;
    }
    QByteArray copy = archive;
    QBuffer buffer(&copy);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.goToFirstFile()) {
        error = QCoreApplication::translate("ZipReader", "The data is not a zip archive.");
        return false;
    }
    QuaZipFileInfo64 info;
    if (zip.getCurrentFileInfo(&info) && info.uncompressedSize > quint64(entryCap)) {
        error = QCoreApplication::translate("ZipReader", "The archive entry is larger than %1 bytes.").arg(entryCap);
        return false;
    }
    QuaZipFile file(&zip);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("ZipReader", "The archive entry cannot be opened.");
        return false;
    }
    // The header's size is the sender's word: count what really comes out.
    char chunk[64 * 1024];
    bool failed = false;
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0) {
            failed = true;
            break;
        }
        if (n == 0)
            break;
        if (entry.size() + n > entryCap) {
            entry.clear();
            file.close();
            error = QCoreApplication::translate("ZipReader", "The archive entry is larger than %1 bytes.").arg(entryCap);
            return false;
        }
        entry.append(chunk, int(n));
    }
    file.close();
    if (failed || file.getZipError() != UNZ_OK) {
        entry.clear();
        error = QCoreApplication::translate("ZipReader", "The archive entry is damaged.");
        return false;
    }
    return true;
}
