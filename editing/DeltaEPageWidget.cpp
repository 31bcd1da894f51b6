/*
 * Builds the rows of a tolerance page for a formula with up to three weights and one limit. The
 * formula type picks the weights from a table, and the constructor adds a row for each before the
 * limit.
 */
#include "DeltaEPageWidget.h"

#include <QDoubleSpinBox>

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
    : ColorimetricPageWidget(type, colorType, illumObsTexts, editable, true)
{
    const QList<Weight> weights = weightsOf(type);
    const char* roles[] = {"weight1", "weight2", "weight3"};
    // Rows count from 1 but the weights are values 2 to 4, so for DEcmc "l*" is row 1, value 2 and
    // "c*" is row 2, value 3.
    for (int i = 0; i < weights.size(); ++i)
        addValueRow(i + 1, QLatin1String(weights.at(i).label), roles[i], i + 2)->setValue(weights.at(i).start);
    // The limit keeps row 4 and value 1 even when the formula has fewer than three weights.
    addValueRow(4, QStringLiteral("%1E*").arg(QChar(0x0394)), "limit", 1);
}
