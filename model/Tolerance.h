#pragma once

#include "MeasurementEnums.h"

#include <QString>

#include <array>

// One acceptance limit of a colour standard or job-template patch: its kind, the
// colour role and measurement conditions it applies to, its limit values and
// formula coefficients. A value class; the six condition fields are used directly.
class Tolerance
{
public:
    enum EToleranceType : int {
        ToleranceNone = 0,
        ToleranceDLab = 1,             // values 1 dL*, 2 da*, 3 db*
        ToleranceDLCh = 2,             // 1 dL*, 2 dC*, 3 dh*
        ToleranceDE = 3,               // 1 dE*76
        ToleranceDE94 = 4,             // 1 dE*94; 2 kL, 3 kC, 4 kH
        ToleranceDE00 = 5,             // 1 dE00; 2 kL, 3 kC, 4 kH
        ToleranceDEcmc = 6,            // 1 dE CMC; 2 l, 3 c
        ToleranceDDensity = 7,         // 1 C, 2 M, 3 Y, 4 K, 5 spot; 6 spot wavelength (nm)
        ToleranceDSpectralDensity = 8, // 1 limit
        ToleranceSpread = 9,           // 1 limit
        ToleranceDTVI = 10,            // 1 limit
        ToleranceDTV = 11,             // 1 limit
        ToleranceDTrapping = 12,       // 1 limit
        ToleranceG7Gray = 13           // 1 weighted dL, 2 weighted dCh
    };

    static constexpr int ValueCount = 11;       // index 0 exists and is unused
    static constexpr int CoefficientCount = 6;  // index 0 exists and is unused

    Tolerance();
    Tolerance(const Tolerance&) = default;
    Tolerance& operator=(const Tolerance&) = default;
    virtual ~Tolerance();

    // Belongs to the job template itself; not part of equality.
    bool TemplateTolerance = true;
    QString IllumObs;                                  // "D50/2" form, or empty
    Ombrel::EFilter FilterCategory = Ombrel::FilterNone;
    Ombrel::EWhiteBase WhiteBase = Ombrel::WhiteBaseUnknown;
    Ombrel::EDensitySts DensityStatus = Ombrel::DensityStatusUnknown;
    int SpectralWavelength = 0;                        // nm, for spectral density

    // Limit value i (0..10) and coefficient i (0..5). An index outside the
    // range reads as 0 and is not written.
    double GetValue(int i) const;
    void SetValue(int i, double value);
    double GetCoefficient(int i) const;
    void SetCoefficient(int i, double value);

    // The illuminant of IllumObs: the text before the first "/" (all of it when
    // there is no "/").
    QString GetIlluminant() const;
    // The observer of IllumObs: -1 when the text is empty; else the part after
    // the first "/" as a decimal number, 0 when it is none ("D50", "D50/x").
    int GetObserver() const;

    EToleranceType GetToleranceType() const { return m_type; }
    void SetToleranceType(EToleranceType type) { m_type = type; }
    Ombrel::EColorType GetToleranceColorType() const { return m_colorType; }
    void SetToleranceColorType(Ombrel::EColorType colorType) { m_colorType = colorType; }

    // Persistent and command texts of the kinds: "dLab", "dLCh", "dE", ...,
    // "G7Gray". Unknown kinds give an empty text; unknown texts (compared
    // ignoring case) give 0.
    static QString ToleranceType(EToleranceType type);
    static EToleranceType ToleranceType(const QString& text);
    // Texts of the colour roles: "Spot", "Overprint", "GrayBalance", "Substrate",
    // "ProcessCyan", ..., "ProcessBlack". Unknown roles give an empty text;
    // unknown texts (compared case-sensitively) give 0.
    static QString ToleranceColorType(Ombrel::EColorType colorType);
    static Ombrel::EColorType ToleranceColorType(const QString& text);

    // Every field but TemplateTolerance equal; values and coefficients as doubles
    // (a NaN equals nothing).
    bool operator==(const Tolerance& other) const;
    bool operator!=(const Tolerance& other) const { return !(*this == other); }

private:
    // Inline: a library holds tolerances by the ten thousand.
    std::array<double, ValueCount> m_values{};
    std::array<double, CoefficientCount> m_coefficients{};
    EToleranceType m_type = ToleranceNone;
    Ombrel::EColorType m_colorType = Ombrel::ColorTypeNone;
};
