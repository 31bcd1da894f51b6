#pragma once

#include "ToleranceDialog.h"

class QComboBox;

// The page of the G7 grey tolerance: the illuminant/observer, the weighted ΔL
// limit (value 1) and, except on process black, the weighted ΔCh limit (value 2).
class WeightedDeltaPageWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    WeightedDeltaPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                            const QStringList& illumObsTexts, bool editable);

    // On process black value 2 is 99, the instrument's "no limit".
    Tolerance GetTolerance() override;
    // An illuminant/observer text missing from the list selects the first entry.
    void SetTolerance(const Tolerance& tolerance) override;
    void SelectIllumObs(const QString& illumObs) override;

    static constexpr double NoChromaLimit = 99.0;

private:
    Ombrel::EColorType m_colorType;
    QComboBox* m_illumObs = nullptr;
    ValueFields m_values;
};
