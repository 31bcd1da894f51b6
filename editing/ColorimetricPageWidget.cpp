/*
 * Builds the grid that colorimetric tolerance pages share and moves its entries to and from a
 * Tolerance. The constructor fills row 0; addValueRow then both lays out a limit field and
 * registers it in m_values, the table through which GetTolerance and SetTolerance work.
 */
#include "ColorimetricPageWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

ColorimetricPageWidget::ColorimetricPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                               const QStringList& illumObsTexts, bool editable,
                                               bool firstWhenMissing)
    : TolerancePageWidget(type)
    , m_colorType(colorType)
    , m_firstWhenMissing(firstWhenMissing)
{
    m_grid = newGrid();
    m_grid->addWidget(new QLabel(tr("Illuminant/Observer"), this), 0, 0);
    m_illumObs = newIllumObsCombo(illumObsTexts, editable);
    m_grid->addWidget(m_illumObs, 0, 1);
}

// Rows start at 1, because row 0 holds the illuminant/observer list. A field missing from m_values
// would show but would not be loaded or saved.
QDoubleSpinBox* ColorimetricPageWidget::addValueRow(int row, const QString& label, const char* role, int valueIndex)
{
    auto* text = new QLabel(label, this);
    QDoubleSpinBox* field = newLimitField(role);
    m_grid->addWidget(text, row, 0, Qt::AlignRight);
    m_grid->addWidget(field, row, 1, Qt::AlignLeft);
    m_values << qMakePair(valueIndex, field);
    return field;
}

Tolerance ColorimetricPageWidget::GetTolerance()
{
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = currentIllumObs(m_illumObs);
    writeValues(m_values, tolerance);
    return tolerance;
}

// The colour type of the given tolerance is not taken over; GetTolerance reports the one set at
// construction.
void ColorimetricPageWidget::SetTolerance(const Tolerance& tolerance)
{
    readValues(m_values, tolerance);
    selectData(m_illumObs, tolerance.IllumObs, m_firstWhenMissing);
}

void ColorimetricPageWidget::SelectIllumObs(const QString& illumObs)
{
    selectData(m_illumObs, illumObs, false);
}
