/*
 * Reads the palette list through a deciphering device and gathers revisions by trimmed id.
 */
#include "PaletteListRevisions.h"

#include "DeploymentSettings.h"
#include "KolvaneListReader.h"
#include "SimpleCryptDevice.h"

#include <QFile>

QHash<QString, QString> PaletteListRevisions::read(const QString& cacheFolder)
{
    QHash<QString, QString> revisions;
    QFile file(cacheFolder + QLatin1String(FileName));
    if (!file.exists())
        return revisions;
    // Declared after the file it wraps, so it is destroyed before it.
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::ReadOnly))
        return revisions;
    const KolvaneListReader::PaletteListContent content = KolvaneListReader::readPaletteList(&device);
    // Entries read before the damage was found are dropped too.
    if (content.damaged)
        return revisions;
    for (const KolvaneListReader::PaletteEntry& entry : content.palettes) {
        const QString id = entry.id.trimmed();
        // When an id occurs twice, the later entry's revision replaces the earlier one.
        if (!id.isEmpty())
            revisions.insert(id, entry.revision);
    }
    return revisions;
}
