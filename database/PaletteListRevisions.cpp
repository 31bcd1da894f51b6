#include "PaletteListRevisions.h"

#include "DeploymentSettings.h"
#include "SimpleCryptDevice.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

// One "Palette" element: its id and revision children; nested content skipped.
void readPalette(QXmlStreamReader& xml, QHash<QString, QString>& revisions)
{
    QString id;
    QString revision;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("PaletteOID"))
            id = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else if (xml.name() == QLatin1String("LibraryRevisionNumber"))
            revision = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    if (!id.isEmpty())
        revisions.insert(id, revision);
}

// Walks down to every "DbObject" and reads its "Palette" children.
void readLevel(QXmlStreamReader& xml, QHash<QString, QString>& revisions)
{
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DbObject")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("Palette"))
                    readPalette(xml, revisions);
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("Error")) {
            xml.skipCurrentElement();
        } else {
            readLevel(xml, revisions);
        }
    }
}

} // namespace

QHash<QString, QString> PaletteListRevisions::read(const QString& cacheFolder)
{
    QHash<QString, QString> revisions;
    QFile file(cacheFolder + QLatin1String(FileName));
    if (!file.exists())
        return revisions;
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::ReadOnly))
        return revisions;
    QXmlStreamReader xml(&device);
    readLevel(xml, revisions);
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        revisions.clear();
    return revisions;
}
