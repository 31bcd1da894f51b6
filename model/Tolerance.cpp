/*
 * Gives access to a tolerance's numbers and to its illuminant and observer, translates tolerance
 * types and colour types to and from text, and compares two tolerances. Each translation uses one
 * table in both directions, with the enum value as the index, so a text and its number cannot
 * drift apart. A lookup without a match logs a debug line and gives a null string or the "none"
 * value. An index out of range reads as 0.0 and is ignored on writing.
 */
#include "Tolerance.h"
#include "ModelLog.h"

#include <QDebug>

#include <algorithm>

namespace {

// The position is the enum value, so reordering or inserting texts changes what each type is
// called. Entry 0 is a null placeholder that neither lookup reaches.
const char* const toleranceTypeTexts[] = {
    nullptr, "dLab", "dLCh", "dE", "dE94", "dE00", "dEcmc", "dDensity",
    "dSpectralDensity", "Spread", "dTVI", "dTV", "dTrapping", "G7Gray",
};
// Follows the table: 14 entries make 1 to 13 valid, "G7Gray" being 13.
constexpr int toleranceTypeCount = int(sizeof toleranceTypeTexts / sizeof *toleranceTypeTexts);

// Element by element with the double ==, so that a NaN equals nothing.
template <std::size_t N>
bool sameNumbers(const std::array<double, N>& a, const std::array<double, N>& b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin());
}

const char* const colorTypeTexts[] = {
    nullptr, "Spot", "Overprint", "GrayBalance", "Substrate",
    "ProcessCyan", "ProcessMagenta", "ProcessYellow", "ProcessBlack",
};
constexpr int colorTypeCount = int(sizeof colorTypeTexts / sizeof *colorTypeTexts);

} // namespace

Tolerance::Tolerance() = default;

Tolerance::~Tolerance() = default;

QString Tolerance::GetIlluminant() const
{
    // "D50/2" gives "D50"; a text without "/" is returned whole.
    return IllumObs.section(QLatin1Char('/'), 0, 0);
}

int Tolerance::GetObserver() const
{
    // -1 keeps an unset text apart from one with an unreadable observer, which gives 0.
    if (IllumObs.isEmpty())
        return -1;
    // A text without "/" has no observer part; toInt() gives 0 for it.
    return IllumObs.section(QLatin1Char('/'), 1, 1).toInt();
}

double Tolerance::GetValue(int i) const
{
    return i >= 0 && i < ValueCount ? m_values[i] : 0.0;
}

void Tolerance::SetValue(int i, double value)
{
    if (i >= 0 && i < ValueCount)
        m_values[i] = value;
}

double Tolerance::GetCoefficient(int i) const
{
    return i >= 0 && i < CoefficientCount ? m_coefficients[i] : 0.0;
}

void Tolerance::SetCoefficient(int i, double value)
{
    if (i >= 0 && i < CoefficientCount)
        m_coefficients[i] = value;
}

QString Tolerance::ToleranceType(EToleranceType type)
{
    if (type > ToleranceNone && type < toleranceTypeCount)
        return QLatin1String(toleranceTypeTexts[type]);
    qCDebug(lcModel) << "not existing tolerance type" << int(type);
    return QString();
}

Tolerance::EToleranceType Tolerance::ToleranceType(const QString& text)
{
    for (int type = 1; type < toleranceTypeCount; ++type) {
        // Case is ignored here, so "DE94" finds entry 4.
        if (text.compare(QLatin1String(toleranceTypeTexts[type]), Qt::CaseInsensitive) == 0)
            return EToleranceType(type);
    }
    qCDebug(lcModel) << "not existing tolerance type" << text;
    return ToleranceNone;
}

QString Tolerance::ToleranceColorType(Ombrel::EColorType colorType)
{
    if (colorType > Ombrel::ColorTypeNone && colorType < colorTypeCount)
        return QLatin1String(colorTypeTexts[colorType]);
    qCDebug(lcModel).nospace() << "not existing ToleranceColorType " << int(colorType);
    return QString();
}

Ombrel::EColorType Tolerance::ToleranceColorType(const QString& text)
{
    for (int colorType = 1; colorType < colorTypeCount; ++colorType) {
        // Case counts here, unlike for tolerance types: "spot" gives ColorTypeNone.
        if (text == QLatin1String(colorTypeTexts[colorType]))
            return Ombrel::EColorType(colorType);
    }
    qCDebug(lcModel) << "not existing ToleranceColorType" << text;
    return Ombrel::ColorTypeNone;
}

bool Tolerance::operator==(const Tolerance& other) const
{
    // A NaN among the values or coefficients makes a tolerance unequal even to itself.
    return IllumObs == other.IllumObs
        && FilterCategory == other.FilterCategory
        && WhiteBase == other.WhiteBase
        && DensityStatus == other.DensityStatus
        && SpectralWavelength == other.SpectralWavelength
        && m_type == other.m_type
        && m_colorType == other.m_colorType
        && sameNumbers(m_values, other.m_values)
        && sameNumbers(m_coefficients, other.m_coefficients);
}
