/*
 * Declares the TableSet that gives library code the names of the colour-library tables. It adds no
 * data members; its overrides return fixed strings, which are empty for the two tone-value tables.
 */
#pragma once

#include "TableSet.h"

// The tables of the local colour libraries.
class ColorLibraryTableSet : public TableSet
{
public:
    QString libraryTable() const override;
    QString colorSpecificationTable() const override;
    QString colorTable() const override;
    QString libraryIdColumn() const override;
    QString toleranceTable() const override;
    QString reflectanceTable() const override;
    QString labTable() const override;
    QString lchTable() const override;
    QString densityTable() const override;
    QString toneValueTable() const override;
    QString toneValueIncreaseTable() const override;
};
