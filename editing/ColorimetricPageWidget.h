#pragma once

#include "ToleranceDialog.h"

class QComboBox;

// What the colorimetric pages (ΔL*a*b*/ΔL*C*H*, ΔE, G7 grey) share: the
// illuminant/observer list in the first row, the colour type they record
// and their limit fields, read and written through one value table.
class ColorimetricPageWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    Tolerance GetTolerance() override;
    void SetTolerance(const Tolerance& tolerance) override;
    // A text missing from the list leaves no entry selected.
    void SelectIllumObs(const QString& illumObs) override;

protected:
    // `firstWhenMissing`: SetTolerance selects the first entry for an
    // illuminant/observer missing from the list, instead of none.
    ColorimetricPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                           const QStringList& illumObsTexts, bool editable, bool firstWhenMissing);

    // A value row below the illuminant/observer: label right, field left.
    QDoubleSpinBox* addValueRow(int row, const QString& label, const char* role, int valueIndex);

    Ombrel::EColorType m_colorType;
    QComboBox* m_illumObs = nullptr;
    QGridLayout* m_grid = nullptr;
    ValueFields m_values;

private:
    bool m_firstWhenMissing;
};
