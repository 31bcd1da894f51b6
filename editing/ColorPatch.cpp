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
    // The colour as it is: lightened, a pale paper turned white and a swatch
    // no longer matched the same colour in the lists.
    return QStringLiteral("ColorPatch{background-color:rgba(%1, %2, %3, %4);}")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void ColorPatch::SetColor(QColor color)
{
    setStyleSheet(baseStyleSheet + backgroundRule(color));
}
