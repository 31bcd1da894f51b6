/*
 * Draws a translucent panel whose outline reaches out to one button. setButton turns the button's
 * place into frame coordinates and stores the path that paintEvent draws; a resize runs it again,
 * because the path depends on the frame's size.
 */
#include "ContextFrame.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int ColumnWidth = 235;
}

ContextFrame::ContextFrame(QWidget* parent)
    : QFrame(parent)
{
    new QHBoxLayout(this);
}

QPainterPath ContextFrame::calloutPath(const QSize& size, const QPoint& buttonTopLeft, int buttonHeight)
{
    const int wf = size.width();
    const int hf = size.height();
    const int bx = buttonTopLeft.x();
    const int by = buttonTopLeft.y();
    const int tabTop = by - 6;
    const int tabBottom = by + buttonHeight + 6;
    // Keeps the upper left curves within the room above the tab: a button at y 30 gives (30 - 6) /
    // 2 = 12, one at y 100 would give 47 and is held at 20.
    const float r = std::min(float(by - 6) / 2.0f, 20.0f);
    const int ri = int(r);

    QPainterPath path;
    path.moveTo(ColumnWidth + 20, 0);
    path.lineTo(wf - 20, 0);
    path.arcTo(wf - 20, 0, 20, 20, 90, -90);
    path.lineTo(wf, hf - 20);
    path.arcTo(wf - 20, hf - 20, 20, 20, 0, -90);
    path.lineTo(ColumnWidth + 20, hf);
    path.arcTo(ColumnWidth, hf - 20, 20, 20, 270, -90);
    path.lineTo(ColumnWidth, tabBottom + 20);
    path.arcTo(ColumnWidth - 20, tabBottom, 20, 20, 0, 90);
    path.lineTo(bx, tabBottom);
    path.arcTo(bx - 6, tabBottom - 20, 20, 20, 270, -90);
    path.lineTo(bx - 6, by);
    path.arcTo(bx - 6, by - 6, 20, 20, 180, -90);
    path.lineTo(ColumnWidth - 20, tabTop);
    path.arcTo(ColumnWidth - ri, tabTop - ri, ri, ri, 270, 90);
    path.lineTo(ColumnWidth, r);
    path.arcTo(ColumnWidth, 0, ri, ri, 180, -90);
    path.lineTo(ColumnWidth + 20, 0);
    return path;
}

void ContextFrame::setButton(QPushButton* button)
{
    m_button = button;
    if (!button)
        return;
    // The detour through the window is needed because mapTo accepts only an ancestor; button and
    // frame must therefore share one window.
    const QPoint inParent = button->mapTo(button->window(), QPoint(0, 0));
    const QPoint topLeft = mapFrom(window(), inParent);
    m_outline = calloutPath(size(), topLeft, button->height());
}

QHBoxLayout* ContextFrame::NewLayout()
{
    // A widget holds one layout at a time, so the old one must go before the new one can be
    // installed. Widgets in it are not deleted.
    delete layout();
    auto* box = new QHBoxLayout(this);
    box->addSpacing(ColumnWidth);
    return box;
}

void ContextFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor veil(255, 255, 255, 24);
    painter.setPen(QPen(veil, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    QLinearGradient fill(0, height() / 2.0, width(), height() / 2.0);
    fill.setColorAt(0, veil);
    fill.setColorAt(1, veil);
    painter.setBrush(fill);
    painter.drawPath(m_outline);
}

void ContextFrame::resizeEvent(QResizeEvent* event)
{
    setButton(m_button);
    QFrame::resizeEvent(event);
}
