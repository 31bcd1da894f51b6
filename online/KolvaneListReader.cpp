/*
 * Reads XML lists in layers: walk() moves through the start elements and keeps a stack of
 * contexts, readList() gives those contexts their meaning, and read() and readPaletteList() supply
 * the device and the callbacks. The first XML error ends the walk, and entries handed over before
 * it stay with the caller. A callback must consume its element up to the end tag, or the stack no
 * longer matches the document.
 */
#include "KolvaneListReader.h"

#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "OnlineLog.h"
#include "Preferences.h"
#include "SimpleCryptDevice.h"

#include <QDebug>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

void KolvaneListReader::walk(QXmlStreamReader& xml, const Visitor& visit)
{
    // The contexts of the entered elements, innermost last.
    std::vector<int> entered;
    for (;;) {
        // False means an end tag, the end of the document or an error. For a root holding one
        // DbObject, both elements push a context here and their two end tags pop them again.
        if (xml.readNextStartElement()) {
            const int context = visit(xml, entered.empty() ? 0 : entered.back());
            // A handled element is not pushed, since its end tag is already consumed; pushing it
            // would make a later end tag pop the wrong context.
            if (context != Handled)
                entered.push_back(context);
        } else if (xml.hasError() || xml.atEnd() || entered.empty()) {
            return;
        } else {
            entered.pop_back();   // the end tag of an entered element
        }
        // The visitor can raise an error itself, as readText() does on a child element, so the
        // state is tested again after the visit.
        if (xml.hasError())
            return;
    }
}

void KolvaneListReader::readList(QXmlStreamReader& xml, const QString& entryElement, const EntryReader& readEntry,
                                 const EntryReader& readError)
{
    // Outside has to be 0, the context walk() passes while its stack is empty.
    enum { Outside = 0, InDbObject = 1 };
    walk(xml, [&](QXmlStreamReader& reader, int context) {
        if (context == InDbObject) {
            if (reader.name() == entryElement)
                readEntry(reader);
            else
                reader.skipCurrentElement();
            return Handled;
        }
        if (reader.name() == QLatin1String("DbObject"))
            return int(InDbObject);
        if (reader.name() == QLatin1String("Error")) {
            readError(reader);
            return Handled;
        }
        return int(Outside);
    });
}

QStringList KolvaneListReader::errorCodes(QXmlStreamReader& xml)
{
    QStringList codes;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("ErrorCode"))
            codes << xml.readElementText(QXmlStreamReader::SkipChildElements);
        else
            xml.skipCurrentElement();
    }
    return codes;
}

KolvaneListReader::PaletteListContent KolvaneListReader::readPaletteList(QIODevice* device)
{
    PaletteListContent content;
    QXmlStreamReader xml(device);
    readList(
        xml, QStringLiteral("Palette"),
        [&](QXmlStreamReader& reader) {
            PaletteEntry entry;
            while (reader.readNextStartElement()) {
                const QStringRef name = reader.name();
                if (name == QLatin1String("PaletteOID"))
                    entry.id = reader.readElementText(QXmlStreamReader::SkipChildElements);
                else if (name == QLatin1String("Name"))
                    entry.name = reader.readElementText(QXmlStreamReader::SkipChildElements);
                else if (name == QLatin1String("LibraryRevisionNumber"))
                    entry.revision = reader.readElementText(QXmlStreamReader::SkipChildElements);
                else if (name == QLatin1String("Status")) {
                    bool ok = false;
                    // " 1 " and "01" both make the entry active; "true" does not convert, gives 0
                    // and leaves it inactive.
                    entry.active =
                        reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed().toInt(&ok) == 1 && ok;
                } else
                    reader.skipCurrentElement();
            }
            // An entry cut short by an XML error is appended too, with the fields read so far, so
            // callers have to look at `complete` and `damaged`.
            content.palettes.append(entry);
        },
        [&](QXmlStreamReader& reader) {
            content.errorDocument = true;
            content.errorCodes << errorCodes(reader);
        });
    // A document that merely stops early is neither damaged nor complete; a mismatched tag makes
    // it damaged as well as incomplete.
    content.damaged = xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError;
    content.complete = !xml.hasError();
    return content;
}

void KolvaneListReader::read(const QString& fileName, bool enciphered, const QString& entryElement,
                             const char* errorLine, const EntryReader& readEntry)
{
    QFile file(KolvaneCache::folder(Preferences()) + fileName);
    // Declared after the file, so the cipher is destroyed first, while the device it was given
    // still exists.
    std::unique_ptr<SimpleCryptDevice> cipher;
    QIODevice* device = &file;
    if (enciphered) {
        cipher.reset(new SimpleCryptDevice(DeploymentSettings::paletteCacheKey(), &file));
        device = cipher.get();
    }
    if (!device->open(QIODevice::ReadOnly))
        return;

    QXmlStreamReader xml(device);
    readList(xml, entryElement, readEntry, [&](QXmlStreamReader& reader) {
        for (const QString& code : errorCodes(reader))
            qCDebug(lcOnline).noquote() << QLatin1String(errorLine) << code;
    });
}

bool KolvaneListReader::readText(QXmlStreamReader& xml, QString& text)
{
    text = xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
    return !xml.hasError();
}
