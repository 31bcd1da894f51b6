#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class DBSource;

// The overwrite on the instrument that is running, remembered from before the
// instrument's old item is cleared until the overwrite has returned and its
// box has told how it ended. A record still there at the next start belongs to
// an overwrite that never returned (the program was ended): the next
// connection says which item it was and under which name its old content is
// kept, when the local database holds that copy (the program may have ended
// before it was written).
//
// The records are kept in a small file beside the local database, since they
// name copies in it. A record is on disk before begin() returns; finish()
// and take() remove the file once it holds no record, waiting for the disk
// only when it carried a staged library: any other record that comes back
// after a power cut names a copy that is gone by then, and the next
// connection passes over it.
//
// A colour library's record carries the old library itself (staged): the
// local database gets a copy only when one is needed, when the old library
// could not go back to the instrument (keepLibrary), or at the next start for
// an overwrite that never returned (keepStagedLibraries, and take() for one
// that start could not store). The record, and with it the staged
// library, goes only once that copy is committed.
class InterruptedOverwrite
{
public:
    enum class Kind { ColorLibrary, JobTemplate, UserProfile };

    struct Item
    {
        Kind kind = Kind::ColorLibrary;
        QString name;   // the item on the instrument
        QString kept;   // its old content's name in the local database
        QByteArray library; // a colour library's old content (ColorLibraryArchive), if staged
        // The staged library could not be put in the local database: it is
        // still only in the record, which stays for the next start.
        bool onlyStaged = false;
    };

    // The old content of the instrument's item `name` is about to be kept
    // locally as `kept`, and the instrument's item replaced; `library` is
    // the old colour library itself, staged in the record. On disk when this
    // returns true.
    static bool begin(Kind kind, const QString& name, const QString& kept, const QByteArray& library = QByteArray());
    // The overwrite of `name` returned (whatever its outcome).
    static void finish(Kind kind, const QString& name);
    // The overwrites that never returned, oldest first; the records go. A
    // staged library is put in the local database first (keepLibrary); one
    // that cannot be stays recorded, marked onlyStaged.
    static QList<Item> take();
    // At the start of the program, before any connection: the libraries that
    // overwrites which never returned staged go into the local database, so
    // that they are there from the start; their records stay, without the
    // staged library, for the next connection to tell of.
    static void keepStagedLibraries();
    // Puts the staged library of `item` in the local database as item.kept,
    // unless it is there already (put there before the program ended); a
    // different library that took the name since makes it the next free name,
    // written back to item.kept. True once the database holds it.
    static bool keepLibrary(DBSource& local, Item& item);

    // The file of the records: beside the local database.
    static QString filePath();
};
