#pragma once

#include <QString>

// The file name an export proposes for an item, and the item's name when such
// a file is imported again. A name may hold what a file name cannot (a "/",
// which would make folders of its parts, a NUL or another control
// character): the proposal puts "_" in its place, and is never "." or "..".
// A name may also be longer than a file name can be: the proposal is cut,
// at a whole character, so that the file name with its extension and the
// writer's temporary name beside it ("<file>.<8 hex>.tmp") stay within the
// system's limit.
// A file that still carries the name proposed for the name written inside it
// gives that name back whole; any other file gives the name it carries, as a
// file renamed by its owner means to.
class ExportFileName
{
public:
    // The longest file name, in UTF-8 bytes, a folder holds.
    static constexpr int MaximumFileNameBytes = 255;
    // What the writer adds to the file name for its temporary file: ".<8 hex>.tmp".
    static constexpr int TemporarySuffixBytes = 13;

    // The file name, without folder and extension, proposed for `name`, for
    // a file with `extension` (".cxf"; it counts against the limit).
    static QString proposal(const QString& name, const QString& extension = QString());
    // Whether a file of that name (without folder, extension included) and
    // the writer's temporary name beside it fit the limit.
    static bool fits(const QString& fileName);
    // The name of the item imported from a file whose name, without folder
    // and extension, is `fileBaseName` and which was written for the item
    // `nameInFile` (empty when the file names none).
    static QString importedName(const QString& fileBaseName, const QString& nameInFile);
};
