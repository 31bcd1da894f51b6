#include "DeleteButton.h"

#include <QPainter>

DeleteButton::DeleteButton(QWidget* parent)
    : QAbstractButton(parent)
{
}

QSize DeleteButton::sizeHint() const
{
    return QSize(20, 20);
}

void DeleteButton::paintEvent(QPaintEvent*)
{
    // The shape fills the whole button, whatever part of it is repainted.
    const int w = width();
    const int h = height();
    QPainter painter(this);
    painter.save();
    painter.setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen pen(Qt::white, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter.setPen(pen);
    painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
    painter.drawEllipse(QRectF(1, 1, w - 2, h - 2));
    // The cross stays in button coordinates whatever part is repainted.
    painter.drawLine(QPointF(6, 6), QPointF(13, 14));
    painter.drawLine(QPointF(13, 6), QPointF(6, 14));
    painter.restore();
}
