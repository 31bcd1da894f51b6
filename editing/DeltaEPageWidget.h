#pragma once

#include "ColorimetricPageWidget.h"

// The page of the ΔE*76, ΔE*94, ΔE00 and ΔE cmc tolerances: the
// illuminant/observer, the weights of the formula (values 2 to 4, as many as
// the formula has; 0 for the others) and the ΔE limit (value 1). An
// illuminant/observer of a tolerance missing from the list selects the first entry.
class DeltaEPageWidget : public ColorimetricPageWidget
{
    Q_OBJECT

public:
    DeltaEPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType, const QStringList& illumObsTexts,
                     bool editable);
};
