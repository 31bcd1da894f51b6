#pragma once

#include <QHash>
#include <QString>

// The revision of every palette named in a cloud cache folder's enciphered
// palette list ("PaletteList.xml", written by the cloud client): palette id ->
// the text of its "LibraryRevisionNumber". The list is outside input; a missing,
// damaged or error list gives no revisions, and an entry without an id is
// skipped. Only what the library list shows is read.
class PaletteListRevisions
{
public:
    static constexpr const char* FileName = "PaletteList.xml";

    // Reads "<cacheFolder>PaletteList.xml"; `cacheFolder` ends with "/".
    static QHash<QString, QString> read(const QString& cacheFolder);
};
