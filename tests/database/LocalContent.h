#pragma once

// Content of a test database and of the cloud cache beside it, written through
// the program's connection and the cache's own cipher.

#include "DatabaseFixture.h"
#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "PaletteCacheFile.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QVariantList>

namespace LocalContent {

// A fresh database of this release in a private folder, the program's database
// while it lives, with an empty cloud cache beside it. Never the user's own.
class TestDatabase
{
public:
    TestDatabase() { QStandardPaths::setTestModeEnabled(true); }
    ~TestDatabase() { DataAccessor::Instance()->setDatabasePath(QString()); }

    bool open()
    {
        QDir(KolvaneCache::rootFolder()).removeRecursively();
        return _dir.isValid() && DatabaseFixture::openNewDatabase(_dir.filePath(QStringLiteral("db.sqlite")));
    }

private:
    QTemporaryDir _dir;
};

// Runs one statement with its values bound in order.
inline bool run(const QString& statement, const QVariantList& values = {})
{
    QSqlQuery query;
    if (!query.prepare(statement)) {
        qWarning().noquote() << "prepare failed:" << statement << query.lastError().text();
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qWarning().noquote() << "statement failed:" << statement << query.lastError().text();
        return false;
    }
    return true;
}

inline int lastId()
{
    return DatabaseFixture::value(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

inline int addLibrary(const QString& name, const QVariant& versionDate = QStringLiteral("2026-01-02"),
                      const QVariant& readOnly = 0)
{
    run(QStringLiteral("INSERT INTO color_libraries (name, VersionDate, IsReadOnly) VALUES (?, ?, ?)"),
        {name, versionDate, readOnly});
    return lastId();
}

// One colour row: kinds for M0..M3, packed colour, cloud flag and GUID.
struct ColorRow
{
    ColorRow(const QString& name, const QStringList& kinds = {QStringLiteral("SPECTRAL")}, int rgb = 0, int cloud = 0,
             const QString& guid = QString())
        : name(name), kinds(kinds), rgb(rgb), cloud(cloud), guid(guid)
    {
    }

    QString name;
    QStringList kinds;   // missing ones are NULL
    int rgb;
    int cloud;
    QString guid;
};

inline int addColor(const QString& table, const QString& libraryColumn, int libraryId, const ColorRow& row)
{
    run(QStringLiteral("INSERT INTO %1 (%2, name, guid, m0type, m1type, m2type, m3type, RGB, IsKolvane) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(table, libraryColumn),
        {libraryId, row.name, row.guid, row.kinds.value(0), row.kinds.value(1), row.kinds.value(2),
         row.kinds.value(3), row.rgb, row.cloud});
    return lastId();
}

inline int addLibraryColor(int libraryId, const ColorRow& row)
{
    return addColor(QStringLiteral("colors"), QStringLiteral("color_library_id"), libraryId, row);
}

inline int addTemplate(const QString& name, const QVariant& readOnly = 0)
{
    run(QStringLiteral("INSERT INTO job_templates (name, IsReadOnly) VALUES (?, ?)"), {name, readOnly});
    return lastId();
}

// A template colour with one patch row.
inline int addPatch(int templateId, const ColorRow& row, int patchType, const QVariant& wavelength = QVariant())
{
    const int colorId = addColor(QStringLiteral("job_templates_colors"), QStringLiteral("job_id"), templateId, row);
    run(QStringLiteral("UPDATE job_templates_colors SET tolerance = 1 WHERE id = ?"), {colorId});
    run(QStringLiteral("INSERT INTO patch_types (color_id, patchType, SpectralWavelength) VALUES (?, ?, ?)"),
        {colorId, patchType, wavelength});
    return colorId;
}

inline QString cacheFolder()
{
    return KolvaneCache::folder(Preferences());
}

// Writes the enciphered palette list: id -> revision.
// `nesting` further elements around the list's "DbObject".
inline bool writePaletteList(const QList<QPair<QString, QString>>& palettes, int nesting = 0)
{
    QDir().mkpath(cacheFolder());
    QByteArray xml = "<?xml version=\"1.0\"?><Response>" + QByteArray("<n>").repeated(nesting) + "<DbObject>";
    for (const auto& palette : palettes)
        xml += "<Palette><PaletteOID>" + palette.first.toUtf8() + "</PaletteOID><Name>n</Name>"
               "<LibraryRevisionNumber>" + palette.second.toUtf8() + "</LibraryRevisionNumber>"
               "<Status>1</Status></Palette>";
    xml += "</DbObject>" + QByteArray("</n>").repeated(nesting) + "</Response>";
    QFile file(cacheFolder() + QStringLiteral("PaletteList.xml"));
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::WriteOnly))
        return false;
    const bool written = device.write(xml) == xml.size();
    device.close();
    return written;
}

inline QString paletteFile(const QString& paletteId)
{
    return cacheFolder() + KolvaneCache::paletteFileName(paletteId);
}

inline bool writePaletteFile(const QString& paletteId)
{
    QDir().mkpath(cacheFolder() + QStringLiteral("Palettes"));
    return DatabaseFixture::writeFile(paletteFile(paletteId), "cached palette");
}

// Writes a cached palette holding one L*a*b* colour (L* 50, 45/0) per name,
// with its spectrum too when `spectra`.
inline bool writeCloudPalette(const QString& paletteId, const QStringList& colorNames, bool spectra = false)
{
    return writePaletteCacheFile(paletteFile(paletteId),
                                 QByteArray::fromStdString(cloudPaletteDocument(colorNames, spectra).writeString()));
}

} // namespace LocalContent
