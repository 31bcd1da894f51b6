/*
 * Places two screens side by side, each about 1.5 times as wide as high, with the tool box below
 * them in a tall area and to their right in a wide one. setGeometry lets the grid do its own
 * layout first and then overrides the three items with the rectangles that place works out from
 * its arguments alone.
 */
#include "MainScreenLayout.h"

#include <QWidget>

#include <algorithm>

MainScreenLayout::MainScreenLayout(QWidget* parent)
    : QGridLayout(parent)
{
    setRowStretch(0, 1);
    setRowStretch(1, 1);
}

MainScreenLayout::Placement MainScreenLayout::place(const QRect& contents, int spacing, int firstScreenMinimumHeight)
{
    const int x = contents.x();
    const int y = contents.y();
    const int W = contents.width();
    const int H = contents.height();
    const int s = spacing;
    Placement placement;
    if (H > W / 2) {
        int h = H / 2;
        int w = int(h * 1.5);
        int bottomWidth = 2 * w;
        // With W 1000, H 800 and s 10, the screens would be 600 wide and need 1210, so they shrink
        // to 495 by 330.
        if (s + 2 * w > W) {
            const int room = W - s;
            w = room / 2;
            h = int(w / 1.5);
            // Clears the lowest bit so that the width equals 2 * w: 991 becomes 990.
            bottomWidth = room & ~1;
        }
        placement.firstScreen = QRect(x, y, w, h);
        placement.secondScreen = QRect(x + w + s, y, w, h);
        // The first screen's minimum height counts here, so the tool box starts below it even when
        // h is smaller.
        const int top = y + std::max(h, firstScreenMinimumHeight) + s;
        placement.toolBox = QRect(x, top, bottomWidth + s, y + H - top);
    } else {
        // Two screens and the tool box twice as wide, with two spacings
        // between them, within the width.
        const int w = (W - 2 * s) / 4;
        const int h = int(w / 1.5);
        placement.firstScreen = QRect(x, y, w, h);
        placement.secondScreen = QRect(x + w + s, y, w, h);
        placement.toolBox = QRect(x + 2 * w + 2 * s, y, 2 * w, H);
    }
    return placement;
}

void MainScreenLayout::setGeometry(const QRect& rect)
{
    QGridLayout::setGeometry(rect);
    QLayoutItem* first = itemAtPosition(0, 0);
    QLayoutItem* second = itemAtPosition(0, 1);
    QLayoutItem* box = itemAtPosition(1, 0);
    const int minimum = first && first->widget() ? first->widget()->minimumHeight() : 0;
    const Placement placement = place(contentsRect(), spacing(), minimum);
    if (first)
        first->setGeometry(placement.firstScreen);
    if (second)
        second->setGeometry(placement.secondScreen);
    if (box)
        box->setGeometry(placement.toolBox);
}
