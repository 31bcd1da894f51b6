#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// One zip archive held in memory, read entry after entry: the format's side
// of ZipReader, which keeps every check (caps, names, links, folders). It
// lives in the module libOmbrelZipArchive.so beside the program, loaded with
// the first archive, so that a start never maps the zip library; the module
// stays loaded for the rest of the run.
class ZipArchive
{
public:
    struct Entry
    {
        QString name;
        quint64 unpackedSize = 0;     // as the archive's header says
        bool symbolicLink = false;
    };

    virtual ~ZipArchive() = default;

    // Goes to the first or the next entry; false at the end of the list or
    // when the list is damaged (listDamaged() tells which).
    virtual bool goToFirstEntry() = 0;
    virtual bool goToNextEntry() = 0;
    // The last move along the list failed for another reason than its end.
    virtual bool listDamaged() const = 0;
    // The current entry's header; false when it cannot be read.
    virtual bool currentEntry(Entry& entry) = 0;

    // Opens the current entry for reading.
    virtual bool openEntry() = 0;
    // Up to `size` unpacked bytes of the open entry into `data`; 0 at its
    // end, negative when it cannot be read on.
    virtual qint64 readEntry(char* data, qint64 size) = 0;
    // Closes the open entry; true when it unpacked to its end without an
    // error (its checksum included).
    virtual bool closeEntry() = 0;

    // Opens `archive` with the module in `folder` (the application folder by
    // default): null with `error` set when the data is not a zip archive or
    // the module cannot be loaded.
    static std::unique_ptr<ZipArchive> open(const QByteArray& archive, QString* error,
                                            const QString& folder = QString());
};
