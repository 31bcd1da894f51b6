/*
 * Lets the operator edit a density status and a single limit, and turns them into a Tolerance and
 * back. The constructor records the limit field in m_values, which GetTolerance and SetTolerance
 * both pass to the base class helpers, so reading and writing cannot disagree on the value index.
 */
#include "TintOverprintTolerancesWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

TintOverprintTolerancesWidget::TintOverprintTolerancesWidget(Tolerance::EToleranceType type,
                                                             Ombrel::EColorType colorType,
                                                             const QList<Ombrel::EDensitySts>& densityStatuses,
                                                             bool editable)
    : TolerancePageWidget(type)
    , m_colorType(colorType)
{
    const QChar delta(0x0394);
    auto* grid = newGrid();
    grid->addWidget(new QLabel(tr("Density Status"), this), 0, 0);
    m_status = newDensityStatusCombo(densityStatuses, editable);
    grid->addWidget(m_status, 0, 1);
    QString label;
    switch (type) {
    case Tolerance::ToleranceSpread: label = tr("Spread"); break;
    case Tolerance::ToleranceDTVI: label = tr("%1TVI").arg(delta); break;
    case Tolerance::ToleranceDTV: label = tr("%1TV").arg(delta); break;
    case Tolerance::ToleranceDTrapping: label = tr("%1Trapping").arg(delta); break;
    // Another kind gets no limit field: m_values stays empty and no limit is read or written.
    default: return;
    }
    grid->addWidget(new QLabel(label, this), 1, 0, Qt::AlignRight);
    QDoubleSpinBox* limit = newLimitField("limit");
    grid->addWidget(limit, 1, 1, Qt::AlignLeft);
    m_values << qMakePair(1, limit);
}

Tolerance TintOverprintTolerancesWidget::GetTolerance()
{
    // Kind and measurement condition are left to ToleranceDialog::GetTolerance, which sets them
    // afterwards.
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = illumObs();
    tolerance.DensityStatus = currentDensityStatus(m_status);
    writeValues(m_values, tolerance);
    return tolerance;
}

void TintOverprintTolerancesWidget::SetTolerance(const Tolerance& tolerance)
{
    // The list stores each status as int, so the search uses an int too. The tolerance's colour
    // type is not taken over; the constructor's stays.
    selectData(m_status, int(tolerance.DensityStatus), true);
    readValues(m_values, tolerance);
}
