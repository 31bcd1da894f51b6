/*
 * Places the main window's items in fixed rectangles derived from half the contents height. The
 * layout owns a list of item and position pairs; setGeometry() walks it and asks placement() for
 * each rectangle, while minimumSize() runs the same offsets backwards to find the smallest window.
 * An offset changed in placement() must therefore change in minimumSize() too. The two frame
 * pointers only tell whether the other context frame shows, which decides between half and full
 * height.
 */
#include "MainWindowLayout.h"

#include "ContextFrame.h"

#include <QWidgetItem>

namespace {
constexpr int ColumnWidth = 235;
}

MainWindowLayout::MainWindowLayout(int spacing)
{
    setSpacing(spacing);
}

MainWindowLayout::~MainWindowLayout()
{
    // takeAt(0) returns null once the list is empty, which ends the loop. Deleting a QWidgetItem
    // leaves its widget alone; that belongs to its parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void MainWindowLayout::addWidget(QWidget* widget, Position position)
{
    // The widget keeps the parent it has, as addChildWidget() is not called here.
    m_entries.append({new QWidgetItem(widget), position});
    invalidate();
}

void MainWindowLayout::setContextFrame(ContextFrame* frame, Position position)
{
    if (position == ContextView1Position)
        m_frame2 = frame;
    else
        m_frame3 = frame;
    addWidget(frame, position);
}

void MainWindowLayout::addItem(QLayoutItem* item)
{
    m_entries.append({item, UnplacedPosition});
}

int MainWindowLayout::count() const
{
    return m_entries.size();
}

QLayoutItem* MainWindowLayout::itemAt(int index) const
{
    // Null past either end is how Qt's loops over a layout know they are done.
    return index >= 0 && index < m_entries.size() ? m_entries.at(index).first : nullptr;
}

QLayoutItem* MainWindowLayout::takeAt(int index)
{
    return index >= 0 && index < m_entries.size() ? m_entries.takeAt(index).first : nullptr;
}

Qt::Orientations MainWindowLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

bool MainWindowLayout::hasHeightForWidth() const
{
    return false;
}

QSize MainWindowLayout::minimumSize() const
{
    // The smallest contents rectangle in which placement() gives every shown
    // item at least its own smallest size: the columns take a share of the
    // height, a context frame half of it beside the other one or all of it
    // alone. The window is as small as that and no smaller, so it fits a
    // small screen without scrolling whenever its pages can shrink that far.
    int width = 0;
    int height = 0;
    for (const auto& entry : m_entries) {
        QLayoutItem* item = entry.first;
        if (item->isEmpty())
            continue;
        const QSize smallest = item->minimumSize();
        bool otherVisible = false;
        switch (entry.second) {
        case LocalGroupPosition:
            // Every place starts at the left edge of the contents, so widths are compared, not
            // added.
            width = qMax(width, ColumnWidth);
            // Doubling undoes placement()'s H / 2: a smallest height of 100 asks for 340, whose
            // half, 170, less 70 leaves 100 again.
            height = qMax(height, 2 * (smallest.height() + 70));
            break;
        case DeviceGroupPosition:
            width = qMax(width, ColumnWidth);
            height = qMax(height, 2 * (smallest.height() + 20));
            break;
        case ContextView1Position:
            otherVisible = m_frame3 && m_frame3->isVisible();
            width = qMax(width, smallest.width());
            height = qMax(height, otherVisible ? 2 * (smallest.height() + 10) : smallest.height());
            break;
        case ContextView2Position:
            otherVisible = m_frame2 && m_frame2->isVisible();
            width = qMax(width, smallest.width());
            height = qMax(height, otherVisible ? 2 * smallest.height() : smallest.height());
            break;
        case LogoPosition:
            width = qMax(width, 70);
            // The logo's top lies 45 pixels above the lower edge of the contents; the other 4 of
            // its 49 hang below it.
            height = qMax(height, 45);
            break;
        case UnplacedPosition:
            break;
        }
    }
    if (width == 0 && height == 0)
        return QSize(); // nothing shown
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), height + margins.top() + margins.bottom());
}

QSize MainWindowLayout::sizeHint() const
{
    return QSize();
}

QRect MainWindowLayout::placement(Position position, const QRect& contents, bool otherFrameVisible)
{
    const int L = contents.left();
    const int T = contents.top();
    const int W = contents.width();
    const int H = contents.height();
    const int h = H / 2;
    switch (position) {
    case LocalGroupPosition:
        return QRect(L, T, ColumnWidth, h - 70);
    case DeviceGroupPosition:
        return QRect(L, T + h - 20, ColumnWidth, h - 20);
    case ContextView1Position:
        return otherFrameVisible ? QRect(L, T, W, h - 10) : QRect(L, T, W, H);
    case ContextView2Position:
        return otherFrameVisible ? QRect(L, T + h, W, h) : QRect(L, T, W, H);
    case LogoPosition:
        // Reaches 4 pixels below the contents rectangle.
        return QRect(L, contents.bottom() - 44, 70, 49);
    case UnplacedPosition:
        break;
    }
    return QRect();
}

void MainWindowLayout::setGeometry(const QRect& rect)
{
    // Must come first: contentsRect() is worked out from the rectangle stored here.
    QLayout::setGeometry(rect);
    const QRect contents = contentsRect();
    for (const auto& entry : qAsConst(m_entries)) {
        bool otherVisible = false;
        if (entry.second == ContextView1Position)
            otherVisible = m_frame3 && m_frame3->isVisible();
        else if (entry.second == ContextView2Position)
            otherVisible = m_frame2 && m_frame2->isVisible();
        const QRect r = placement(entry.second, contents, otherVisible);
        // Contents 130 high give the first column 65 - 70 = -5, an invalid rectangle, so that item
        // keeps its old geometry.
        if (r.isValid())
            entry.first->setGeometry(r);
    }
}
