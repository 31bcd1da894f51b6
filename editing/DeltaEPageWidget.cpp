#include "DeltaEPageWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// The weight rows of a formula: label and starting value, in row order.
struct Weight
{
    const char* label;
    double start;
};

QList<Weight> weightsOf(Tolerance::EToleranceType type)
{
    switch (type) {
    case Tolerance::ToleranceDE94: return {{"kL*", 1.0}, {"kC*", 1.0}, {"kH*", 1.0}};
    case Tolerance::ToleranceDE00: return {{"KL*", 1.0}, {"KC*", 1.0}, {"KH*", 1.0}};
    case Tolerance::ToleranceDEcmc: return {{"l*", 2.0}, {"c*", 1.0}};
    default: return {};
    }
}

} // namespace

DeltaEPageWidget::DeltaEPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                   const QStringList& illumObsTexts, bool editable)
    : TolerancePageWidget(type)
    , m_colorType(colorType)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Illuminant/Observer"), this), 0, 0);
    m_illumObs = newIllumObsCombo(illumObsTexts, editable);
    grid->addWidget(m_illumObs, 0, 1);
    const QList<Weight> weights = weightsOf(type);
    for (int i = 0; i < weights.size(); ++i) {
        const QByteArray role = "weight" + QByteArray::number(i + 1);
        grid->addWidget(new QLabel(QLatin1String(weights.at(i).label), this), i + 1, 0, Qt::AlignRight);
        QDoubleSpinBox* field = newLimitField(role.constData());
        field->setValue(weights.at(i).start);
        grid->addWidget(field, i + 1, 1, Qt::AlignLeft);
        m_values << qMakePair(i + 2, field);
    }
    grid->addWidget(new QLabel(QStringLiteral("%1E*").arg(QChar(0x0394)), this), 4, 0, Qt::AlignRight);
    QDoubleSpinBox* limit = newLimitField("limit");
    grid->addWidget(limit, 4, 1, Qt::AlignLeft);
    m_values.prepend(qMakePair(1, limit));
}

Tolerance DeltaEPageWidget::GetTolerance()
{
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = currentIllumObs(m_illumObs);
    writeValues(m_values, tolerance);
    return tolerance;
}

void DeltaEPageWidget::SetTolerance(const Tolerance& tolerance)
{
    readValues(m_values, tolerance);
    selectData(m_illumObs, tolerance.IllumObs, true);
}

void DeltaEPageWidget::SelectIllumObs(const QString& illumObs)
{
    selectData(m_illumObs, illumObs, false);
}
