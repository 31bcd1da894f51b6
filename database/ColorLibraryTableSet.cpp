/*
 * Supplies the fixed table and column names of the colour libraries for building SQL.
 * ColorLibraryDBWriteAccessor takes the library and tolerance tables from here, but its storeColor
 * spells out color_libraries, colors and color_library_id itself, so those names must be changed
 * in both places.
 */
#include "ColorLibraryTableSet.h"

QString ColorLibraryTableSet::libraryTable() const { return QStringLiteral("color_libraries"); }
QString ColorLibraryTableSet::colorSpecificationTable() const { return QStringLiteral("colorspecification"); }
QString ColorLibraryTableSet::colorTable() const { return QStringLiteral("colors"); }
QString ColorLibraryTableSet::libraryIdColumn() const { return QStringLiteral("color_library_id"); }
QString ColorLibraryTableSet::toleranceTable() const { return QStringLiteral("tolerances"); }
QString ColorLibraryTableSet::reflectanceTable() const { return QStringLiteral("reflectances"); }
QString ColorLibraryTableSet::labTable() const { return QStringLiteral("lab"); }
QString ColorLibraryTableSet::lchTable() const { return QStringLiteral("lch"); }
QString ColorLibraryTableSet::densityTable() const { return QStringLiteral("density"); }
// Both tone-value names are null strings, so they cannot be put into SQL as a table.
QString ColorLibraryTableSet::toneValueTable() const { return QString(); }
QString ColorLibraryTableSet::toneValueIncreaseTable() const { return QString(); }
