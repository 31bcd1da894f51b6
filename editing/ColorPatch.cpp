#include "ColorPatch.h"

#include <QGraphicsDropShadowEffect>

ColorPatch::ColorPatch(bool withShadow, QWidget* parent)
    : QFrame(parent)
{
    if (withShadow) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(5);
        shadow->setOffset(4, 4);
        setGraphicsEffect(shadow);
    }
    baseStyleSheet = QStringLiteral("ColorPatch{border: 1px solid white;border-radius: 5px;color: lightgray;}");
    setStyleSheet(baseStyleSheet);
}

ColorPatch::ColorPatch(QWidget* parent)
    : ColorPatch(true, parent)
{
}

QString ColorPatch::backgroundRule(const QColor& color)
{
    const QColor light = color.lighter(120);
    return QStringLiteral("ColorPatch{background-color:rgba(%1, %2, %3, %4);}")
        .arg(light.red())
        .arg(light.green())
        .arg(light.blue())
        .arg(light.alpha());
}

void ColorPatch::SetColor(QColor color)
{
    setStyleSheet(baseStyleSheet + backgroundRule(color));
}
