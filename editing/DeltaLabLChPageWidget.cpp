#include "DeltaLabLChPageWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

DeltaLabLChPageWidget::DeltaLabLChPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                             const QStringList& illumObsTexts, bool editable)
    : TolerancePageWidget(type)
    , m_colorType(colorType)
{
    const QChar delta(0x0394), plusMinus(0x00B1);
    const bool lch = type == Tolerance::ToleranceDLCh;
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Illuminant/Observer"), this), 0, 0);
    m_illumObs = newIllumObsCombo(illumObsTexts, editable);
    grid->addWidget(m_illumObs, 0, 1);
    const QStringList labels{QStringLiteral("%1L* %2"), lch ? QStringLiteral("%1C* %2") : QStringLiteral("%1a* %2"),
                             lch ? QStringLiteral("%1H* %2") : QStringLiteral("%1b* %2")};
    for (int i = 0; i < labels.size(); ++i) {
        const QByteArray role = "limit" + QByteArray::number(i + 1);
        grid->addWidget(new QLabel(labels.at(i).arg(delta, plusMinus), this), i + 1, 0, Qt::AlignRight);
        QDoubleSpinBox* field = newLimitField(role.constData());
        grid->addWidget(field, i + 1, 1, Qt::AlignLeft);
        m_values << qMakePair(i + 1, field);
    }
}

Tolerance DeltaLabLChPageWidget::GetTolerance()
{
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = currentIllumObs(m_illumObs);
    writeValues(m_values, tolerance);
    return tolerance;
}

void DeltaLabLChPageWidget::SetTolerance(const Tolerance& tolerance)
{
    readValues(m_values, tolerance);
    selectData(m_illumObs, tolerance.IllumObs, false);
}

void DeltaLabLChPageWidget::SelectIllumObs(const QString& illumObs)
{
    selectData(m_illumObs, illumObs, false);
}
