/*
 * Unpacks zip archives from memory and puts size caps, name rules and link checks around
 * ZipArchive, which just knows the format. Both firstEntry() and extractAll() check the archive's
 * size before opening it, go to an entry, open it and pull its bytes through readEntry(), one into
 * a byte array, the other into a QSaveFile. In extractAll() a bad entry is listed and the loop
 * goes on, whereas a passed cap or a damaged list ends the run and leaves the files written so far
 * in place.
 */
#include "ZipReader.h"

#include "ZipArchive.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>

namespace {

QString translate(const char* text)
{
    return QCoreApplication::translate("ZipReader", text);
}

QString archiveTooLarge(qint64 cap)
{
    return translate("The archive is larger than %1 bytes.").arg(cap);
}

QString entryTooLarge(qint64 cap)
{
    return translate("The archive entry is larger than %1 bytes.").arg(cap);
}

// Damaged covers a failed read as well as a failed close, where the checksum counts; SinkFailed
// means the receiver did not take a chunk.
enum class ReadResult { Whole, TooLarge, Damaged, SinkFailed };

// Reads the open entry to its end in chunks, handing each chunk to `sink`;
// stops as soon as more than `cap` bytes came out.
template <class Sink>
ReadResult readEntry(ZipArchive& zip, qint64 cap, qint64& bytes, Sink sink)
{
    char chunk[64 * 1024];
    bytes = 0;
    for (;;) {
        const qint64 n = zip.readEntry(chunk, sizeof chunk);
        if (n < 0)
            return ReadResult::Damaged;
        if (n == 0)
            break;
        bytes += n;
        // Checked before the sink gets the chunk, so no more than `cap` bytes are handed on. With
        // a cap of 100000, a second full chunk raises the count from 65536 to 131072 and is
        // dropped.
        if (bytes > cap)
            return ReadResult::TooLarge;
        if (!sink(chunk, n))
            return ReadResult::SinkFailed;
    }
    // The entry is closed here after its end was reached; after an early return it stays open
    // until the archive moves on or is destroyed.
    return zip.closeEntry() ? ReadResult::Whole : ReadResult::Damaged;
}

enum class PathKind { Missing, Folder, File, Other };

// What is at `path` itself: a link is never followed.
PathKind kindOf(const QString& path)
{
    struct stat st {};
    // Any lstat failure reads as Missing, not just an absent path, so the mkdir or save that
    // follows has to report the trouble.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return PathKind::Missing;
    if (S_ISDIR(st.st_mode))
        return PathKind::Folder;
    return S_ISREG(st.st_mode) ? PathKind::File : PathKind::Other;
}

// Makes `relative` (folders joined by "/") under `target`, one level after
// the other; an existing level must be a real folder, not a link.
bool makeFolders(const QString& target, const QStringList& relative, QFileDevice::Permissions permissions)
{
    QString path = target;
    for (const QString& part : relative) {
        path += QLatin1Char('/') + part;
        switch (kindOf(path)) {
        case PathKind::Folder:
            // Goes on with the next level of the loop; a folder that was already there keeps its
            // permissions.
            continue;
        case PathKind::File:
        case PathKind::Other:
            return false;
        case PathKind::Missing:
            // The umask can cut the mode given to mkdir, so the wanted permissions are set in a
            // second step.
            if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 || !QFile::setPermissions(path, permissions))
                return false;
        }
    }
    return true;
}

} // namespace

bool ZipReader::isSafeEntryName(const QString& name)
{
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    // A null character would cut the path short in the C calls that receive it.
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)) || driveLetter.match(name).hasMatch())
        return false;
    QStringList parts = name.split(QLatin1Char('/'));
    // "docs/" splits into "docs" and an empty part, which is dropped; "docs//" keeps one empty
    // part and is refused below.
    if (name.endsWith(QLatin1Char('/')))
        parts.removeLast();   // a folder entry
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return !parts.isEmpty();
}

bool ZipReader::firstEntry(const QByteArray& archive, qint64 archiveCap, qint64 entryCap,
                           QByteArray& entry, QString& error)
{
    entry.clear();
    if (archive.size() > archiveCap) {
        error = archiveTooLarge(archiveCap);
        return false;
    }
    const std::unique_ptr<ZipArchive> zip = ZipArchive::open(archive, &error);
    if (!zip)
        return false;
    if (!zip->goToFirstEntry()) {
        error = translate("The data is not a zip archive.");
        return false;
    }
    ZipArchive::Entry info;
    // An early refusal by the header's size; a header that states too little is caught by the
    // count in readEntry().
    if (zip->currentEntry(info) && info.unpackedSize > quint64(entryCap)) {
        error = entryTooLarge(entryCap);
        return false;
    }
    if (!zip->openEntry()) {
        error = translate("The archive entry cannot be opened.");
        return false;
    }
    qint64 bytes = 0;
    const ReadResult result = readEntry(*zip, entryCap, bytes, [&entry](const char* data, qint64 n) {
        // The cast loses nothing, as a chunk holds at most 65536 bytes.
        entry.append(data, int(n));
        return true;
    });
    if (result == ReadResult::Whole)
        return true;
    // Chunks taken before the failure are thrown away, so a false result leaves `entry` empty.
    entry.clear();
    error = result == ReadResult::TooLarge ? entryTooLarge(entryCap) : translate("The archive entry is damaged.");
    return false;
}

ZipReader::Extraction ZipReader::extractAll(const QByteArray& archive, const QString& target, const Options& options)
{
    Extraction result;
    const Caps& caps = options.caps;
    if (archive.size() > caps.archiveBytes) {
        result.error = archiveTooLarge(caps.archiveBytes);
        return result;
    }
    const std::unique_ptr<ZipArchive> zip = ZipArchive::open(archive, &result.error);
    if (!zip)
        return result;
    result.readable = true;
    if (!zip->goToFirstEntry()) {
        // An archive without entries has nothing to unpack.
        if (zip->listDamaged())
            result.error = translate("The archive's list of entries is damaged.");
        return result;
    }
    // The target itself may be a link the user made; what is below it is checked level by level.
    if (!QFileInfo(target).isDir()) {
        result.error = translate("The folder %1 does not exist.").arg(target);
        return result;
    }

    qint64 total = 0;
    // The step to the next entry also runs after each `continue`, so a refused or failed entry
    // does not stop the loop.
    for (bool more = true; more; more = zip->goToNextEntry()) {
        ZipArchive::Entry info;
        // Without a header there is no name to list, so this ends the run instead of counting as
        // one failed entry.
        if (!zip->currentEntry(info)) {
            result.error = translate("The archive's list of entries is damaged.");
            return result;
        }
        const QString name = info.name;
        if (!isSafeEntryName(name) || info.symbolicLink) {
            result.skipped << name;
            continue;
        }
        // For "docs/a.txt" the parts are "docs" and "a.txt"; taking the last one off leaves the
        // folders to make.
        QStringList parts = name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (name.endsWith(QLatin1Char('/'))) {
            if (!makeFolders(target, parts, options.folderPermissions))
                result.failed << name;
            continue;
        }
        const QString fileName = parts.takeLast();
        const QString folder = parts.isEmpty() ? target : target + QLatin1Char('/') + parts.join(QLatin1Char('/'));
        const QString path = folder + QLatin1Char('/') + fileName;
        // Only a plain file is replaced: a save would follow a link in the way.
        const bool placed = makeFolders(target, parts, options.folderPermissions);
        const PathKind existing = kindOf(path);
        if (!placed || (existing != PathKind::Missing && existing != PathKind::File)) {
            result.failed << name;
            continue;
        }

        // What remains of the total also limits the entry. With 100 bytes per entry, 250 in total
        // and 200 already unpacked, `left` and `cap` are 50, so an entry of 60 bytes stops the
        // run. As that returns, `total` never passes its cap.
        const qint64 left = caps.totalBytes - total;
        const qint64 cap = qMin(caps.entryBytes, left);
        QSaveFile out(path);
        if (!zip->openEntry()) {
            result.failed << name;
            continue;
        }
        if (!out.open(QIODevice::WriteOnly)) {
            zip->closeEntry();
            result.failed << name;
            continue;
        }
        qint64 bytes = 0;
        const ReadResult read = readEntry(*zip, cap, bytes, [&out](const char* data, qint64 n) {
            // A short write counts as a failure too.
            return out.write(data, n) == n;
        });
        // Bytes of an entry that fails later count as well, so damaged entries use up the total.
        total += bytes;
        if (read == ReadResult::TooLarge) {
            out.cancelWriting();
            // Names the limit that was the smaller one; at a tie it is the entry's.
            result.error = caps.entryBytes <= left ? entryTooLarge(caps.entryBytes)
                                                    : translate("The archive unpacks to more than %1 bytes.")
                                                          .arg(caps.totalBytes);
            return result;
        }
        // The order matters: commit() moves the finished file into place after a whole read, and
        // the permissions are then set at its final path.
        if (read != ReadResult::Whole || !out.commit() || !QFile::setPermissions(path, options.filePermissions)) {
            if (read != ReadResult::Whole)
                out.cancelWriting();
            result.failed << name;
            continue;
        }
        ++result.files;
    }
    // The loop ends the same way at the end of the list and at damage; this tells them apart.
    if (zip->listDamaged())
        result.error = translate("The archive's list of entries is damaged.");
    return result;
}
