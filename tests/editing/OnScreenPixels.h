#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QWidget>

// What the screen shows of a widget: the pixels of its window's backing
// store. A grab of the widget would paint it afresh and hide faults of
// partial repaints.
namespace OnScreenPixels {

// Lets the repaints that showing, laying out and refilling queue take place.
inline void settle()
{
    for (int pass = 0; pass < 4; ++pass)
        QCoreApplication::processEvents();
}

// The part of `window` on screen that `widget` covers.
inline QImage of(QWidget& window, const QWidget& widget)
{
    const QPoint at = widget.mapTo(&window, QPoint(0, 0));
    return window.screen()->grabWindow(window.winId(), at.x(), at.y(), widget.width(), widget.height()).toImage();
}

// How many pixels of `after` differ from `before`, and the first of them;
// empty when none does.
inline QString changed(const QImage& before, const QImage& after)
{
    int count = 0;
    QPoint first;
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y) && count++ == 0)
                first = QPoint(x, y);
        }
    }
    if (count == 0)
        return QString();
    return QStringLiteral("%1 pixels changed, the first at (%2, %3): %4 before, %5 after")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(QColor(before.pixel(first)).name(), QColor(after.pixel(first)).name());
}

} // namespace OnScreenPixels
