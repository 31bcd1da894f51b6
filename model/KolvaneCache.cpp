/*
 * Builds the cache's paths and empties the cache. Paths are put together as text without touching
 * the disk: root, then server and user as one segment each, then the palette file. Only
 * removeAllFiles() changes files, and it checks the data location and the root itself before
 * walking the tree.
 */
#include "KolvaneCache.h"

#include "ModelLog.h"
#include "Preferences.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString KolvaneCache::rootFolder()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // With no location the base is empty and the path would begin at the file system's root;
    // removeAllFiles() tests for that case itself.
    const QString base = locations.isEmpty() ? QString() : locations.first();
    return base + QStringLiteral("/Morvex/Ombrel Manager/Kolvane/");
}

QString KolvaneCache::folder(const QString& serverName, const QString& userName)
{
    // Server "a/b" with an empty user gives "a_b/_/" below the root.
    return rootFolder() + pathSegment(serverName) + QLatin1Char('/') + pathSegment(userName) + QLatin1Char('/');
}

QString KolvaneCache::folder(const Preferences& preferences)
{
    return folder(preferences.ServerName(), preferences.m_KolvaneUser);
}

QString KolvaneCache::paletteFileName(const QString& paletteId)
{
    // The id is inserted unchecked; isValidPaletteId() is the test to make beforehand.
    return QStringLiteral("Palettes/") + paletteId + QStringLiteral(".cxf");
}

QString KolvaneCache::pathSegment(const QString& name)
{
    // As segments, "." would stay in the parent folder and ".." would climb out of it.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    QString segment = name;
    segment.replace(QLatin1Char('/'), QLatin1Char('_'));
    segment.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return segment;
}

bool KolvaneCache::isValidPaletteId(const QString& paletteId)
{
    if (paletteId.isEmpty() || paletteId.size() > 128 || paletteId.startsWith(QLatin1Char('.')))
        return false;
    for (const QChar c : paletteId) {
        const ushort u = c.unicode();
        // Spelled out as ASCII ranges because QChar::isLetter() also accepts letters of other
        // scripts.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || u == '.' || u == '_' || u == '-' || u == '{' || u == '}';
        if (!ok)
            return false;
    }
    return true;
}

bool KolvaneCache::removeAllFiles()
{
    const QStringList locations = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    if (locations.isEmpty() || locations.first().isEmpty() || !QDir::isAbsolutePath(locations.first())) {
        qCDebug(lcModel) << "Kolvane cache: no data location, nothing removed";
        return false;
    }
    const QString root = rootFolder();
    // cleanPath() drops the trailing "/", with which the path would name the link's target instead
    // of the link.
    if (QFileInfo(QDir::cleanPath(root)).isSymLink())
        return false;   // the cache root itself is never followed elsewhere
    // Without FollowSymlinks the walk does not enter linked folders; a link,
    // to a file or a folder, is listed as an entry and removed as a link.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // The link test is needed because isDir() follows links: a link to a folder would
        // otherwise pass for a folder and stay.
        if (info.isSymLink() || !info.isDir())
            QFile::remove(info.filePath());
    }
    // Means that the walk was made, even if the root does not exist or a file could not be
    // removed.
    return true;
}
