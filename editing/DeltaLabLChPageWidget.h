#pragma once

#include "ToleranceDialog.h"

class QComboBox;

// The page of the ΔL*a*b* and ΔL*C*H* tolerances: the illuminant/observer and
// one limit per coordinate (values 1 to 3).
class DeltaLabLChPageWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    DeltaLabLChPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                          const QStringList& illumObsTexts, bool editable);

    Tolerance GetTolerance() override;
    // An illuminant/observer text missing from the list leaves no entry selected.
    void SetTolerance(const Tolerance& tolerance) override;
    void SelectIllumObs(const QString& illumObs) override;

private:
    Ombrel::EColorType m_colorType;
    QComboBox* m_illumObs = nullptr;
    ValueFields m_values;
};
