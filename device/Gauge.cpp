#include "Gauge.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include <cmath>

namespace {

// The narrowest portion whose colour still shows inside its white outline.
constexpr int MinimumPortionWidth = 5;

} // namespace

Gauge::Gauge(QWidget* parent)
    : QWidget(parent)
{
}

void Gauge::SetMaximum(double maximum)
{
    m_maximum = maximum;
}

void Gauge::AddEntry(const QColor& color, const double& value)
{
    // A percentage of a capacity of 0 is infinite or no number: no portion.
    if (value > 0.0 && std::isfinite(value))
        m_entries.append(Entry{color, value});
}

void Gauge::ClearEntries()
{
    m_entries.clear();
}

void Gauge::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::white), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    QLinearGradient background(w / 2, 0, w / 2, h);
    background.setColorAt(0, QColor(36, 36, 36));
    background.setColorAt(1, QColor(150, 150, 150));
    painter.setBrush(background);
    painter.drawRoundedRect(QRect(0, 0, w, h), 5, 5, Qt::AbsoluteSize);

    if (!(m_maximum > 0.0))
        return;
    int x = 0;
    for (const Entry& entry : m_entries) {
        if (x >= w)
            break;
        // A share beyond the bar is cut at its right edge, before it becomes pixels.
        const double share = std::min(entry.value / m_maximum * w, double(w - x));
        // The white outline takes a pixel on each side: a small share is
        // widened until its colour shows inside it, or a few standards among
        // thousands of files would leave their quantity out of the bar.
        const int portionWidth = std::min(std::max(static_cast<int>(share), MinimumPortionWidth), w - x);
        if (portionWidth <= 0)
            continue;

        QLinearGradient fill(portionWidth / 2, 0, portionWidth / 2, h / 2);
        fill.setColorAt(0, entry.color);
        fill.setColorAt(1, entry.color.lighter(150));
        fill.setSpread(QGradient::ReflectSpread);
        painter.setBrush(fill);

        const QRect portion(x, 0, portionWidth, h);
        if (x == 0) {
            const int top = portion.top();
            const int bottom = portion.bottom();
            const int right = portion.right();
            QPainterPath path;
            path.moveTo(10, top);
            path.lineTo(right + 1, top);
            path.lineTo(right + 1, bottom + 1);
            path.lineTo(10, bottom + 1);
            path.arcTo(QRectF(0, bottom - 9, 10, 10), 270, -90);
            path.lineTo(0, top + 10);
            path.arcTo(QRectF(0, top, 10, 10), 180, -90);
            path.lineTo(10, top);
            painter.drawPath(path);
        } else {
            painter.drawRect(portion);
        }
        x += portionWidth;
    }
}
