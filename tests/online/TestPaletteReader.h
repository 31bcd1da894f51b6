#pragma once

#include "ColorLibraryColor.h"
#include "CxfProcessorLock.h"
#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "KolvaneColorLibrary.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"

#include <QFile>
#include <QXmlStreamReader>

// Stands in for the CxF3 reader of cached palettes: under the CxF3 processor
// lock, reads the enciphered "Palettes/<id>.cxf" of the settings' cache folder
// and makes one colour per "Object" with its GUID and name.
inline bool readTestPalette(Ombrel::KolvaneColorLibrary& library, const QString& paletteId)
{
    QMutexLocker lock(&CxfProcessorLock::mutex());
    QFile file(KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(paletteId));
    if (!file.exists())
        return false;
    SimpleCryptDevice device(DeploymentSettings::paletteCacheKey(), &file);
    if (!device.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&device);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Object")) {
            auto* color = new Ombrel::ColorLibraryColor;
            color->setGuid(xml.attributes().value(QLatin1String("GUID")).toString());
            color->setName(xml.attributes().value(QLatin1String("Name")).toString());
            color->setCloudPaletteId(paletteId);
            color->setCloudColor(true);
            library.AddColor(color);
        }
    }
    library.setName(paletteId);
    return !xml.hasError() && library.colorCount() > 0;
}
