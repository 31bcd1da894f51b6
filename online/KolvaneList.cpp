#include "KolvaneList.h"

#include "KolvaneListReader.h"

#include <QXmlStreamReader>

KolvaneList::KolvaneList(const QString& fileName, const QString& elementName, bool enciphered)
{
    const QString oidElement = elementName + QStringLiteral("OID");
    KolvaneListReader::read(
        fileName, enciphered, elementName, "KolvaneList: could not retrieve data. Error Code :",
        [&](QXmlStreamReader& xml) {
            QString oid;
            Entry entry;
            while (xml.readNextStartElement()) {
                const QStringRef name = xml.name();
                QString text;
                if (name == oidElement || name == QLatin1String("Name") || name == QLatin1String("LibraryRevisionNumber")
                    || name == QLatin1String("Status")) {
                    if (!KolvaneListReader::readText(xml, text))
                        return;
                } else {
                    xml.skipCurrentElement();
                    Entries.insert(oid, entry);
                    continue;
                }
                if (name == oidElement) {
                    oid = text;
                } else if (name == QLatin1String("Name")) {
                    entry.Name = text;
                    if (text.isEmpty())
                        continue;   // an empty name stores nothing
                } else if (name == QLatin1String("LibraryRevisionNumber")) {
                    entry.LibraryRevisionNumber = text;
                } else {
                    bool ok = false;
                    entry.Status = text.trimmed().toInt(&ok, 10) == 1 && ok;
                }
                Entries.insert(oid, entry);
            }
        });
}
