#pragma once

#include "ToleranceDialog.h"

class QComboBox;

// The page of the ΔE*76, ΔE*94, ΔE00 and ΔE cmc tolerances: the
// illuminant/observer, the weights of the formula (values 2 to 4, as many as
// the formula has) and the ΔE limit (value 1).
class DeltaEPageWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    DeltaEPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType, const QStringList& illumObsTexts,
                     bool editable);

    // A weight the formula does not have is returned as 0.
    Tolerance GetTolerance() override;
    // An illuminant/observer text missing from the list selects the first entry.
    void SetTolerance(const Tolerance& tolerance) override;
    void SelectIllumObs(const QString& illumObs) override;

private:
    Ombrel::EColorType m_colorType;
    QComboBox* m_illumObs = nullptr;
    ValueFields m_values;
};
