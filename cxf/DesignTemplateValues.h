#pragma once

#include "MeasurementEnums.h"

#include <QMap>
#include <QString>

#include <array>

namespace Ombrel {

// What a quality-control design template says about a job: tint steps and
// percentages, target dot areas, tolerances per kind of patch, and the
// objects that make up each overprint and grey balance. A plain value: every
// field starts empty, 0 or 0.0; the maps are ordered by key.
//
// `densityFilter` does not come from the template text: the colour-reading
// loop sets it before each colour, and the colour reader files a patch's
// target dot area as tone-value data under it (M0 for a colour library).
struct DesignTemplateValues
{
    QString designId;
    QString deltaETypeName;
    qint32 processTintCount = 0;
    qint32 spotTintCount = 0;
    qint32 overprintCount = 0;
    qint32 grayBalanceCount = 0;
    float dotTolerance = 0.0f;
    float spotDeltaETolerance = 0.0f;
    float spotDensityTolerance = 0.0f;
    float processDeltaETolerance = 0.0f;
    float processDensityTolerance = 0.0f;
    float overprintDeltaETolerance = 0.0f;
    float grayBalanceDeltaETolerance = 0.0f;
    float substrateDeltaETolerance = 0.0f;
    std::array<float, 3> substrateLabTolerances{};
    std::array<qint32, 6> tintPercentages{};
    std::array<qint32, 6> tintAreas{};
    qint32 templateType = 0;
    QMap<QString, QString> overprintNames;
    QMap<QString, QString> overprintInks;
    QMap<QString, QString> grayBalanceNames;
    QMap<QString, QString> grayBalanceValues;
    QMap<QString, QString> grayBalanceInks;
    EFilter densityFilter = FilterM0;
};

} // namespace Ombrel
