#pragma once

#include <QString>

// The file name an export proposes for an item, and the item's name when such
// a file is imported again. A name may hold what a file name cannot (a "/",
// which would make folders of its parts, a NUL or another control
// character): the proposal puts "_" in its place, and is never "." or "..".
// A file that still carries the name proposed for the name written inside it
// gives that name back whole; any other file gives the name it carries, as a
// file renamed by its owner means to.
class ExportFileName
{
public:
    // The file name, without folder and extension, proposed for `name`.
    static QString proposal(const QString& name);
    // The name of the item imported from a file whose name, without folder
    // and extension, is `fileBaseName` and which was written for the item
    // `nameInFile` (empty when the file names none).
    static QString importedName(const QString& fileBaseName, const QString& nameInFile);
};
