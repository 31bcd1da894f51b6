#pragma once

#include "ColorimetricPageWidget.h"

// The page of the ΔL*a*b* and ΔL*C*H* tolerances: the illuminant/observer and
// one limit per coordinate (values 1 to 3). An illuminant/observer of a
// tolerance missing from the list leaves no entry selected.
class DeltaLabLChPageWidget : public ColorimetricPageWidget
{
    Q_OBJECT

public:
    DeltaLabLChPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                          const QStringList& illumObsTexts, bool editable);
};
