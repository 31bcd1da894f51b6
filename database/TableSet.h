#pragma once

#include <QString>

// The table and column names of one kind of library. Colour libraries and job
// templates are stored in two parallel families of tables; readers, writers and
// list models build their statements from the names a table set returns, so
// one of each serves both kinds. The names are constants of the program.
// Whoever receives a table set owns it and deletes it.
class TableSet
{
public:
    virtual ~TableSet() = default;

    virtual QString libraryTable() const = 0;
    virtual QString colorSpecificationTable() const = 0;
    virtual QString colorTable() const = 0;
    // The column of the colour table that holds the owning library's id.
    virtual QString libraryIdColumn() const = 0;
    virtual QString toleranceTable() const = 0;
    virtual QString reflectanceTable() const = 0;
    virtual QString labTable() const = 0;
    virtual QString lchTable() const = 0;
    virtual QString densityTable() const = 0;
    // Empty for colour libraries, which hold no tone values.
    virtual QString toneValueTable() const = 0;
    virtual QString toneValueIncreaseTable() const = 0;
};
