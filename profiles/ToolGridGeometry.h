#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The arithmetic of a grid of tool tiles: `columns` x `rows` squares in a
// widget of `width` x `height` pixels with an outer margin left, right and
// top, a bottom margin and a gap between neighbouring squares. Positions are
// numbered row by row from 0. Every division cuts toward zero; a grid too
// small for its squares, or without squares, divides by nothing and maps
// every point to position 0.
struct ToolGridGeometry
{
    int columns = 0;
    int rows = 0;
    int width = 0;
    int height = 0;
    int margin = 0;
    int bottomMargin = 0;
    int spacing = 0;

    // The size of one square.
    QSize cellSize() const;
    // The square of `position`; a `forced` size with a positive width and
    // height replaces the cell size.
    QRect rectForPosition(int position, QSize forced = QSize()) const;
    // The column and row of the square a point belongs to: margins belong to
    // the squares along them, the gap right of or below a square to that square.
    QPoint cellAt(QPoint point) const;
    int positionAt(QPoint point) const;
    QRect squareAt(QPoint point) const { return rectForPosition(positionAt(point)); }

    // The two page dots: the radius and the centres of the first and second.
    int dotRadius() const;
    QPoint dotCentre(int dot) const;

    // The lowest of the positions 0 .. count - 1 not in `taken`; false, with
    // `position` at count, when every one is taken.
    static bool firstFreePosition(const QList<int>& taken, int count, int& position);

    // The rows of the tool box: the row below the row of the highest key stays
    // free, never fewer than `initialRows`.
    static int toolBoxRows(int highestKey, int columns, int initialRows);
    // The height of a tool box of `rows` rows of cells `cellHeight` high.
    static int toolBoxHeight(int rows, int cellHeight, int spacing, int margin);

    // The pixel size of a tile's label font: 12, or smaller when the first ten
    // characters (`textWidth` pixels at 12) would not fit an editor of
    // `editorWidth` x `editorHeight`. 12 for an empty label or an editor without size.
    static int labelPixelSize(int editorWidth, int editorHeight, qreal textWidth);
    // The pixel size, at most 12 and at least 6, at which a word `wordWidth`
    // pixels wide at 12 fits a line `lineWidth` wide (a label breaks only
    // where a line may end, never inside a word). 12 for an empty word or a
    // line without width.
    static int wordPixelSize(int lineWidth, qreal wordWidth);
};
