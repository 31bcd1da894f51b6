/*
 * Paints a battery whose filling follows a state word and a numeric reading. The setters only
 * store their values; paintEvent() chooses the picture from the state and uses the reading only
 * for the level words.
 */
#include "BatteryIndicator.h"

#include <QPainter>
#include <QStringList>

namespace {

constexpr double EmptyReading = 6.6;
constexpr double FullReading = 8.4;

} // namespace

BatteryIndicator::BatteryIndicator(QWidget* parent)
    : QWidget(parent)
{
}

void BatteryIndicator::SetReading(double reading)
{
    m_reading = reading;
}

void BatteryIndicator::SetState(const QString& state)
{
    m_state = state;
}

void BatteryIndicator::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QBrush(Qt::gray), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));

    // The right 4 pixels are kept for the tip; the body, its outline and the cross end at w - 4.
    const QRect tip(w - 4, static_cast<int>(0.25 * h), 4, static_cast<int>(0.5 * h));
    const QRect fillArea(4, 4, w - 12, h - 8);
    auto fill = [&](int fillWidth, const QColor& color) {
        painter.fillRect(tip, color);
        painter.fillRect(QRect(fillArea.left(), fillArea.top(), fillWidth, fillArea.height()), color);
    };

    static const QStringList levelWords{QStringLiteral("GOOD"), QStringLiteral("CHARGING"), QStringLiteral("LOW"),
                                        QStringLiteral("ONE_THIRD"), QStringLiteral("TWO_THIRD")};
    if (m_state == QLatin1String("ABSENT") || m_state == QLatin1String("FAULT")) {
        painter.drawLine(0, 0, w - 4, h);
        painter.drawLine(0, h, w - 4, 0);
    } else if (levelWords.contains(m_state)) {
        // A reading of 7.5 gives 0.9 / 1.8 = 0.5 and so a fill of 66 percent. Readings outside the
        // range need no clamping: below 6.6 the level is negative and shows the red third, above
        // 8.4 it shows full.
        const double level = (m_reading - EmptyReading) / (FullReading - EmptyReading);
        if (level > 0.66)
            fill(fillArea.width(), Qt::gray);
        else if (level > 0.33)
            fill(static_cast<int>(0.66 * fillArea.width()), Qt::gray);
        else
            fill(static_cast<int>(0.33 * fillArea.width()), Qt::red);
    } else if (m_state == QLatin1String("CHARGE COMPLETE") || m_state == QLatin1String("FULL")) {
        fill(fillArea.width(), Qt::gray);
    }

    // Drawn last, over the filling; a state that matches no branch shows this outline alone.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRect(0, 0, w - 4, h), 5, 5, Qt::RelativeSize);
}
