/*
 * Converts between tile positions, squares and pixels, and derives row counts and font sizes, all
 * from plain numbers without touching a widget. cellSize is the base: rectForPosition and cellAt
 * both build on it, so drawing and hit-testing agree as long as no forced size is used.
 */
#include "ToolGridGeometry.h"

#include <QtGlobal>

#include <algorithm>

QSize ToolGridGeometry::cellSize() const
{
    // 4 columns in a width of 430 with margin and spacing 10 give (430 - 20 - 30) / 4 = 95 pixels.
    const int w = columns > 0 ? (width - 2 * margin - spacing * (columns - 1)) / columns : 0;
    const int h = rows > 0 ? (height - margin - bottomMargin - spacing * (rows - 1)) / rows : 0;
    return QSize(w, h);
}

QRect ToolGridGeometry::rectForPosition(int position, QSize forced) const
{
    const QSize cell = forced.width() > 0 && forced.height() > 0 ? forced : cellSize();
    if (columns <= 0)
        return QRect(margin, margin, cell.width(), cell.height());
    // With 4 columns, position 5 is column 1 of row 1.
    const int column = position % columns;
    const int row = position / columns;
    return QRect((spacing + cell.width()) * column + margin, (spacing + cell.height()) * row + margin, cell.width(),
                 cell.height());
}

QPoint ToolGridGeometry::cellAt(QPoint point) const
{
    const QSize cell = cellSize();
    const int stepX = spacing + cell.width();
    const int stepY = spacing + cell.height();
    if (stepX <= 0 || stepY <= 0)
        return QPoint(0, 0);
    // With cells 95 wide and margin and spacing 10 the step is 105: x = 114, in the gap, gives 104
    // / 105 = 0, and x = 115 gives column 1. The bounds below catch points outside the grid.
    const int column = (point.x() - margin) / stepX;
    const int row = (point.y() - margin) / stepY;
    return QPoint(qBound(0, column, std::max(0, columns - 1)), qBound(0, row, std::max(0, rows - 1)));
}

int ToolGridGeometry::positionAt(QPoint point) const
{
    const QPoint cell = cellAt(point);
    return cell.y() * columns + cell.x();
}

int ToolGridGeometry::dotRadius() const
{
    return bottomMargin > 10 ? 2 : 1;
}

QPoint ToolGridGeometry::dotCentre(int dot) const
{
    // A bottom margin of 15 puts the dots 10 pixels above the lower edge.
    const int cy = int(height - bottomMargin / 1.5);
    return QPoint(width / 2 - (dot == 0 ? 20 : 0), cy);
}

bool ToolGridGeometry::firstFreePosition(const QList<int>& taken, int count, int& position)
{
    position = 0;
    for (int p = 0; p < count; ++p) {
        if (!taken.contains(p)) {
            position = p;
            return true;
        }
    }
    position = std::max(0, count);
    return false;
}

int ToolGridGeometry::toolBoxRows(int highestKey, int columns, int initialRows)
{
    if (columns <= 0)
        return initialRows;
    // Key 9 in 4 columns lies in row 2; 9 / 4 + 2 = 4 rows leave row 3 free.
    const int rows = int(quint16(highestKey)) / columns + 2;
    return std::max(rows, initialRows);
}

int ToolGridGeometry::toolBoxHeight(int rows, int cellHeight, int spacing, int margin)
{
    return rows * cellHeight + (rows - 1) * spacing + 2 * margin;
}

int ToolGridGeometry::labelPixelSize(int editorWidth, int editorHeight, qreal textWidth)
{
    if (editorWidth <= 0 || textWidth <= 0)
        return 12;
    const float ratio = float(textWidth) / float(editorWidth);
    // An editor of 80 x 30 with text 120 wide has the ratio 1.5, and half the height, 15, divided
    // by it gives 10 pixels.
    const int size = int(float(editorHeight / 2) / ratio);
    if (size <= 0)
        return 12;
    return std::min(size, 12);
}

int ToolGridGeometry::wordPixelSize(int lineWidth, qreal wordWidth)
{
    constexpr int Largest = 12;
    constexpr int Smallest = 6;
    if (lineWidth <= 0 || wordWidth <= lineWidth)
        return Largest;
    // A word of 80 on a line of 60 gives 12 * 60 / 80 = 9; one of 200 would give 3 and is raised
    // to 6.
    return std::max(Smallest, int(Largest * lineWidth / wordWidth));
}
