#pragma once

#include "ToleranceDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QSpinBox;

// The page of the Δdensity tolerance: white base, density status, up to four
// ink limits (values 1 to 4) and a spectral limit (value 5) at a wavelength
// (value 6). Which rows show, and their labels, follow from the patch: a
// colour-library colour shows the four process inks and the spectral row.
class DeltaDensityWidget : public ToleranceDialog::TolerancePageWidget
{
    Q_OBJECT

public:
    // The text of the first ink label that marks a colour-library colour.
    static const QString LibraryInkLabel;

    // The value rows of a patch: labels L1 to L6 (an empty label hides its
    // row: L1 to L4 the ink rows, L5 the spectral row, whose limit L6
    // labels), whether the wavelength is a library colour's (420 to 700 nm),
    // and the colour type the page's tolerances carry.
    struct Rows
    {
        std::array<QString, 6> labels;
        bool libraryWavelength = false;
        Ombrel::EColorType colorType = Ombrel::ColorTypeNone;
    };
    // Colour types 2, 3 and above 8 keep the colour type given.
    static Rows rowsFor(const QString& firstInkLabel, const QString& secondInkLabel, Ombrel::EColorType colorType,
                        Ombrel::Patch::EPatchType patchType);
    // "ΔO ±" for a one-letter ink, "Δλ560 ±" for any other label.
    static QString spotText(const QString& inkLabel);

    DeltaDensityWidget(Tolerance::EToleranceType type, const QList<Ombrel::EWhiteBase>& whiteBases,
                       const QList<Ombrel::EDensitySts>& densityStatuses, Ombrel::EColorType colorType,
                       Ombrel::Patch::EPatchType patchType, const QString& firstInkLabel,
                       const QString& secondInkLabel, bool editable);

    Tolerance GetTolerance() override;
    // A white base or density status missing from its list selects the first entry.
    void SetTolerance(const Tolerance& tolerance) override;

    Ombrel::EColorType pageColorType() const { return m_colorType; }

private slots:
    void setInputFields(int index);

private:
    QComboBox* m_whiteBase = nullptr;
    QComboBox* m_status = nullptr;
    QSpinBox* m_wavelength = nullptr;
    std::array<QLabel*, 6> m_labels{};
    ValueFields m_values;
    Ombrel::EColorType m_colorType;
};
