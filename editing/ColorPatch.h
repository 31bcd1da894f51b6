#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

// A colour swatch: a rounded frame whose background shows a colour, lightened.
class ColorPatch : public QFrame
{
    Q_OBJECT

public:
    ColorPatch(bool withShadow, QWidget* parent);
    // The large swatch of a form: with its drop shadow.
    explicit ColorPatch(QWidget* parent = nullptr);

    // Shows the colour as it is, the swatch the lists show for the same
    // colour; the base rule stays beside the background.
    void SetColor(QColor color);

    // The style sheet text that shows `color` as the background.
    static QString backgroundRule(const QColor& color);

    // The frame, border and text rule; a tile may replace it before SetColor.
    QString baseStyleSheet;
};
