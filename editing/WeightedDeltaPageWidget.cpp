/*
 * Adds two weighted limit rows to the colorimetric page; process black shows only the first and
 * gets a fixed second value on reading.
 */
#include "WeightedDeltaPageWidget.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

WeightedDeltaPageWidget::WeightedDeltaPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                                 const QStringList& illumObsTexts, bool editable)
    : ColorimetricPageWidget(type, colorType, illumObsTexts, editable, true)
{
    const QChar delta(0x0394);
    addValueRow(1, QStringLiteral("w%1L").arg(delta), "limit1", 1);
    QDoubleSpinBox* chroma = addValueRow(2, QStringLiteral("w%1Ch").arg(delta), "limit2", 2);
    // Process black has no chroma limit; the field stays, hidden.
    if (colorType == Ombrel::ColorTypeProcessBlack) {
        chroma->hide();
        // Column 0 of the row holds the label, which would otherwise remain without its field.
        m_grid->itemAtPosition(2, 0)->widget()->hide();
    }
}

Tolerance WeightedDeltaPageWidget::GetTolerance()
{
    Tolerance tolerance = ColorimetricPageWidget::GetTolerance();
    // Replaces whatever the base class read for value 2.
    if (m_colorType == Ombrel::ColorTypeProcessBlack)
        tolerance.SetValue(2, NoChromaLimit);
    return tolerance;
}
