#pragma once

#include <QByteArray>
#include <QString>

namespace OmbrelSim {

// Reads a file that the instrument is handed by path (a backup to restore, a
// transfer file): only a regular file, opened without waiting (a FIFO or a
// device in its place is refused at once, never waited on or read), and only
// up to a size limit, checked before anything is read. With Links::Refuse a
// symbolic link in the file's place counts as not regular.
class RegularFileReader
{
public:
    enum class Result { Read, Missing, NotRegular, TooLarge, Unreadable };
    enum class Links { Follow, Refuse };

    static Result read(const QString& path, qint64 maximumSize, QByteArray* content, Links links = Links::Follow);
};

} // namespace OmbrelSim
