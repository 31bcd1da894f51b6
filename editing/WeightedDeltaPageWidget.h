#pragma once

#include "ColorimetricPageWidget.h"

// The page of the G7 grey tolerance: the illuminant/observer, the weighted ΔL
// limit (value 1) and, except on process black, the weighted ΔCh limit
// (value 2). An illuminant/observer of a tolerance missing from the list
// selects the first entry.
class WeightedDeltaPageWidget : public ColorimetricPageWidget
{
    Q_OBJECT

public:
    WeightedDeltaPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                            const QStringList& illumObsTexts, bool editable);

    // On process black value 2 is 99, the instrument's "no limit".
    Tolerance GetTolerance() override;

    static constexpr double NoChromaLimit = 99.0;
};
