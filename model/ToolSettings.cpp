/*
 * Grows a row of cells on write, while reads leave its length alone.
 */
#include "ToolSettings.h"

void ToolSettings::SetCol(int column, const QVariant& value)
{
    if (column < 0)
        return;
    if (_cells.size() <= column)
        _cells.resize(column + 1);
    _cells[column] = value;
}

QVariant ToolSettings::GetCol(int column) const
{
    return _cells.value(column);
}
