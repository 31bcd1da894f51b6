#pragma once

#include "ToleranceDialog.h"

class QComboBox;

// The page of the spread, ΔTVI, ΔTV and Δtrapping tolerances: the density
// status and one limit (value 1). The illuminant/observer of its tolerances
// is the job template's (SetIllumObs), empty for a colour library.
class TintOverprintTolerancesWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    TintOverprintTolerancesWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                  const QList<Ombrel::EDensitySts>& densityStatuses, bool editable);

    Tolerance GetTolerance() override;
    // A density status missing from the list selects the first entry.
    void SetTolerance(const Tolerance& tolerance) override;

private:
    Ombrel::EColorType m_colorType;
    QComboBox* m_status = nullptr;
    ValueFields m_values;
};
