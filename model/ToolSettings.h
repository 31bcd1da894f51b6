#pragma once

#include <QVariant>
#include <QVector>

// One row of tool settings: cells addressed by column number from 0.
class ToolSettings
{
public:
    ToolSettings() = default;

    // The cell of the column becomes the value; a shorter row is first
    // lengthened with invalid cells. Negative columns are ignored.
    void SetCol(int column, const QVariant& value);
    // The cell, or an invalid QVariant when the row has no such cell.
    QVariant GetCol(int column) const;

    int size() const { return _cells.size(); }

private:
    QVector<QVariant> _cells;
};
