#include "WeightedDeltaPageWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

WeightedDeltaPageWidget::WeightedDeltaPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                                 const QStringList& illumObsTexts, bool editable)
    : TolerancePageWidget(type)
    , m_colorType(colorType)
{
    const QChar delta(0x0394);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Illuminant/Observer"), this), 0, 0);
    m_illumObs = newIllumObsCombo(illumObsTexts, editable);
    grid->addWidget(m_illumObs, 0, 1);
    auto* lightnessLabel = new QLabel(QStringLiteral("w%1L").arg(delta), this);
    QDoubleSpinBox* lightness = newLimitField("limit1");
    grid->addWidget(lightnessLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(lightness, 1, 1, Qt::AlignLeft);
    auto* chromaLabel = new QLabel(QStringLiteral("w%1Ch").arg(delta), this);
    QDoubleSpinBox* chroma = newLimitField("limit2");
    grid->addWidget(chromaLabel, 2, 0, Qt::AlignRight);
    grid->addWidget(chroma, 2, 1, Qt::AlignLeft);
    // Process black has no chroma limit; the field stays, hidden.
    const bool black = colorType == Ombrel::ColorTypeProcessBlack;
    chromaLabel->setVisible(!black);
    chroma->setVisible(!black);
    m_values << qMakePair(1, lightness) << qMakePair(2, chroma);
}

Tolerance WeightedDeltaPageWidget::GetTolerance()
{
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = currentIllumObs(m_illumObs);
    writeValues(m_values, tolerance);
    if (m_colorType == Ombrel::ColorTypeProcessBlack)
        tolerance.SetValue(2, NoChromaLimit);
    return tolerance;
}

void WeightedDeltaPageWidget::SetTolerance(const Tolerance& tolerance)
{
    readValues(m_values, tolerance);
    selectData(m_illumObs, tolerance.IllumObs, true);
}

void WeightedDeltaPageWidget::SelectIllumObs(const QString& illumObs)
{
    selectData(m_illumObs, illumObs, false);
}
