#pragma once

#include <QList>
#include <QString>

// The overwrite on the instrument that is running, remembered from just before
// the old item is written to the local database (before the instrument's copy
// is cleared) until the overwrite has returned and its box has told how it
// ended. A record still there at the next start belongs to an overwrite that
// never returned (the program was ended): the next connection says which item
// it was and under which name its old content is kept, when the local
// database holds that copy (the program may have ended before it was written).
//
// The records are kept in a small file beside the local database, since they
// name copies in it. A record is on disk before begin() returns; finish()
// and take() only remove the file once it holds no record, without waiting
// for the disk: a record that comes back after a power cut names a copy that
// is gone by then, and the next connection passes over it.
class InterruptedOverwrite
{
public:
    enum class Kind { ColorLibrary, JobTemplate, UserProfile };

    struct Item
    {
        Kind kind = Kind::ColorLibrary;
        QString name;   // the item on the instrument
        QString kept;   // its old content's name in the local database
    };

    // The old content of the instrument's item `name` is about to be kept
    // locally as `kept`, and the instrument's item replaced. On disk when
    // this returns.
    static void begin(Kind kind, const QString& name, const QString& kept);
    // The overwrite of `name` returned (whatever its outcome).
    static void finish(Kind kind, const QString& name);
    // The overwrites that never returned, oldest first; the records go.
    static QList<Item> take();

    // The file of the records: beside the local database.
    static QString filePath();
};
