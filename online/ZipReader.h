#pragma once

#include <QByteArray>
#include <QString>

// The one checked unzip: reads the first entry of a zip archive held in memory,
// refusing an archive larger than its cap and an entry whose unpacked size passes
// the entry cap (by its header or by what it really unpacks to), and an entry
// that does not unpack to its end (damaged data, failed checksum).
class ZipReader
{
public:
    // The unpacked first entry; false with `error` set when the archive cannot
    // be read within the caps.
    static bool firstEntry(const QByteArray& archive, qint64 archiveCap, qint64 entryCap,
                           QByteArray& entry, QString& error);
};
