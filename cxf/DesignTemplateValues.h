#pragma once

#include "MeasurementEnums.h"

#include <QMap>
#include <QString>

#include <array>

namespace Ombrel {

// What a quality-control design template says about a job: its id, the colour
// difference formula, tint steps and percentages, target dot areas, tolerances
// per kind of patch, the template type, and the objects that make up each
// overprint and grey balance. A plain value; every field starts empty or 0.
struct DesignTemplateValues
{
    QString designId;        // empty: no design template
    QString deltaETypeName;
    int processTintCount = 0;
    int spotTintCount = 0;
    int overprintCount = 0;
    int grayBalanceCount = 0;
    float dotTolerance = 0.0f;
    float spotDeltaETolerance = 0.0f;
    float spotDensityTolerance = 0.0f;
    float processDeltaETolerance = 0.0f;
    float processDensityTolerance = 0.0f;
    float overprintDeltaETolerance = 0.0f;
    float grayBalanceDeltaETolerance = 0.0f;
    float substrateDeltaETolerance = 0.0f;
    std::array<float, 3> substrateLabTolerances{};  // ΔL*, Δa*, Δb*
    // "tint1".."tint6" at [0]..[5]: [0]..[2] process tints, [3]..[5] spot tints.
    std::array<int, 6> tintPercentages{};
    // "area1".."area6": the target dot area of the tint with the same number.
    std::array<int, 6> tintAreas{};
    int templateType = 0;
    // Keyed by the entry's key as written ("OP1", "OP1Inks", "GB2Value", ...).
    QMap<QString, QString> overprintNames;
    QMap<QString, QString> overprintInks;     // object names joined by ","
    QMap<QString, QString> grayBalanceNames;
    QMap<QString, QString> grayBalanceValues;
    QMap<QString, QString> grayBalanceInks;   // object names joined by ","
    // Not part of the text: the job template's density measurement condition,
    // set by the reader before each colour.
    EFilter densityFilter = FilterM0;
};

} // namespace Ombrel
