#include "KolvaneListReader.h"

#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "OnlineLog.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"

#include <QDebug>
#include <QFile>
#include <QXmlStreamReader>

#include <memory>

void KolvaneListReader::read(const QString& fileName, bool enciphered, const QString& entryElement,
                             const char* errorLine, const EntryReader& readEntry)
{
    QFile file(KolvaneCache::folder(Preferences()) + fileName);
    std::unique_ptr<SimpleCryptDevice> cipher;
    QIODevice* device = &file;
    if (enciphered) {
        cipher.reset(new SimpleCryptDevice(DeploymentSettings::paletteCacheKey(), &file));
        device = cipher.get();
    }
    if (!device->open(QIODevice::ReadOnly))
        return;

    QXmlStreamReader xml(device);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("DbObject")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == entryElement)
                    readEntry(xml);
                else
                    xml.skipCurrentElement();
            }
        } else if (xml.name() == QLatin1String("Error")) {
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("ErrorCode")) {
                    QString code;
                    if (readText(xml, code))
                        qCDebug(lcOnline).noquote() << QLatin1String(errorLine) << code;
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
        // Any other element is entered: its children are read by this loop.
        if (xml.hasError())
            return;
    }
}

bool KolvaneListReader::readText(QXmlStreamReader& xml, QString& text)
{
    text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    return !xml.hasError();
}
