/*
 * Looks up the tolerances of one colour and adds them to the caller's map under generated keys.
 * The constructor takes over the tolerance sets and converts their references, filling two lists
 * that share one index. Each query hands a lambda to forEachSet, which checks the set name,
 * selects by reference and builds the key prefix; the lambda reads its own kind of entry and
 * inserts the results. Custom and density entries pass through setCondition first, so that a
 * condition fills its field and not a value.
 */
#include "CxF3OmbrelTolerancingWrapper.h"

#include "CieLabRanges.h"

#include <cmath>
#include <limits>
#include <utility>

namespace {

// A number of the resource as a whole number, truncated toward zero; NaN gives
// 0 and numbers beyond the int range the nearest end of it.
int truncated(double value)
{
    // Comparisons with NaN are false, so without this test it would pass both range checks and
    // reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    // The range checks precede the cast because converting a double beyond the int range is
    // undefined. A value of -2.9 passes both and becomes -2.
    if (value <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(value);
}

// "Density Status" and "White Base" entries set those fields; false for other names.
bool setCondition(Tolerance& tolerance, const std::wstring& name, double value)
{
    // True tells the caller that the entry is used up and must not be stored as a value too.
    if (name == L"Density Status") {
        tolerance.DensityStatus = Ombrel::EDensitySts(truncated(value));
        return true;
    }
    if (name == L"White Base") {
        tolerance.WhiteBase = Ombrel::EWhiteBase(truncated(value));
        return true;
    }
    return false;
}

// Value position of a density channel named for it; 0 for other names.
int densityChannelPosition(const std::wstring& name)
{
    // Positions start at 1, which leaves 0 free to mean "not found". The comparison is exact, so
    // "c" is not "C".
    static const struct {
        const wchar_t* name;
        int position;
    } channels[] = {
        {L"C", 1}, {L"M", 2}, {L"Y", 3}, {L"K", 4}, {L"Wavelength Value", 5}, {L"Wavelength Increment", 6},
    };
    for (const auto& channel : channels) {
        if (name == channel.name)
            return channel.position;
    }
    return 0;
}

// Stores each weight twice, as a value after the limit and as a coefficient: with `weights` 2,
// values 2 and 3 and coefficients 1 and 2 are set. `weights` must not exceed 3, the length of the
// array.
Tolerance differenceTolerance(Tolerance::EToleranceType type, const et::DEToleranceType& part, int weights)
{
    Tolerance tolerance;
    tolerance.SetToleranceType(type);
    tolerance.SetValue(1, part.get_Limit());
    const double values[] = {part.get_Weight1(), part.get_Weight2(), part.get_Weight3()};
    for (int i = 0; i < weights; ++i) {
        tolerance.SetValue(2 + i, values[i]);
        tolerance.SetCoefficient(1 + i, values[i]);
    }
    return tolerance;
}

} // namespace

CxF3OmbrelTolerancingWrapper::CxF3OmbrelTolerancingWrapper(et::QCSet set)
    : m_name(QString::fromStdWString(set.get_Name()))
    , m_colorName(QString::fromStdWString(set.get_ColorName()))
{
    m_toleranceSets.reserve(set.size_ToleranceSet());
    m_references.reserve(set.size_ToleranceSet());
    for (std::size_t i = 0; i < set.size_ToleranceSet(); ++i) {
        // Read before the next line moves the tolerance set away, as its text may be gone
        // afterwards.
        m_references.push_back(QString::fromStdWString(set.get_ToleranceSet(i).get_ColorSpecification()));
        m_toleranceSets.push_back(std::move(set.get_ToleranceSet(i)));
    }
}

// The result tells only whether the set name fits: it is true even when no tolerance set matches
// and `visit` is never called.
template <class Visit>
bool CxF3OmbrelTolerancingWrapper::forEachSet(const QString& setName, const QString& reference,
                                              bool skipUnreferenced, Visit visit) const
{
    if (setName != m_name)
        return false;
    for (std::size_t position = 0; position < m_toleranceSets.size(); ++position) {
        const QString& setReference = m_references[position];
        // An empty `reference` equals that of a tolerance set without one. CIELab queries accept
        // this match, the others drop it through skipUnreferenced.
        if (setReference != reference || (skipUnreferenced && setReference.isEmpty()))
            continue;
        // The position counts the passed-over sets too: with references A, B, A, a query for A
        // gives the prefixes A_000_ and A_002_.
        visit(m_toleranceSets[position], QStringLiteral("%1_%2_").arg(setReference).arg(position, 3, 10, QLatin1Char('0')));
    }
    return true;
}

bool CxF3OmbrelTolerancingWrapper::getCIELabTols(const QString& setName, const QString& reference,
                                                 QMap<QString, Tolerance>& map) const
{
    return forEachSet(setName, reference, false, [&map](const et::ToleranceSet& set, const QString& prefix) {
        const et::CIELabTolerances& lab = set.get_CIELabTolerances();
        // Only the first limit is read: the writers put the same number into both.
        const CieLabRanges ranges =
            CieLabRanges::of(lab, [](const et::RangeToleranceType& range) { return range.get_Limit1(); });
        for (const CieLabRanges::Range& range : ranges.tolerances())
            map.insert(prefix + range.kind, range.tolerance);

        // The last column tells differenceTolerance how many weights count for the formula; 0
        // keeps the limit alone.
        const struct {
            bool present;
            const et::DEToleranceType& part;
            Tolerance::EToleranceType type;
            int weights;
        } differences[] = {
            {lab.isset_DeltaE2000(), lab.get_DeltaE2000(), Tolerance::ToleranceDE00, 3},
            {lab.isset_DeltaE94(), lab.get_DeltaE94(), Tolerance::ToleranceDE94, 3},
            {lab.isset_DeltaECMC(), lab.get_DeltaECMC(), Tolerance::ToleranceDEcmc, 2},
            {lab.isset_DeltaE(), lab.get_DeltaE(), Tolerance::ToleranceDE, 0},
        };
        for (const auto& difference : differences) {
            // A difference that is not set gets no key, which keeps it distinct from one with a
            // limit of 0.
            if (difference.present)
                map.insert(prefix + Tolerance::ToleranceType(difference.type),
                           differenceTolerance(difference.type, difference.part, difference.weights));
        }
    });
}

bool CxF3OmbrelTolerancingWrapper::getCustomTols(const QString& setName, const QString& reference,
                                                 QMap<QString, Tolerance>& map) const
{
    return forEachSet(setName, reference, true, [&map](const et::ToleranceSet& set, const QString& prefix) {
        for (const et::CustomRangeToleranceType& entry : set.get_CustomTolerances().list_CustomRange()) {
            Tolerance tolerance;
            // A condition uses Value1 only, yet still gets a map entry of its own under its name.
            if (!setCondition(tolerance, entry.get_Name(), entry.get_Value1())) {
                tolerance.SetValue(1, entry.get_Value1());
                tolerance.SetValue(2, entry.get_Value2());
            }
            // QMap::insert replaces, so of two entries with one name in a tolerance set the later
            // one stays.
            map.insert(prefix + QString::fromStdWString(entry.get_Name()), tolerance);
        }
    });
}

bool CxF3OmbrelTolerancingWrapper::getDensityTols(const QString& setName, const QString& reference,
                                                  QMap<QString, Tolerance>& map) const
{
    return forEachSet(setName, reference, true, [&map](const et::ToleranceSet& set, const QString& prefix) {
        for (const et::DensityTolerance& density : set.get_DensityTolerances().list_DensityTolerance()) {
            Tolerance tolerance;
            const std::vector<et::CustomRangeToleranceType>& channels = density.list_Channel();
            for (std::size_t k = 0; k < channels.size(); ++k) {
                const std::wstring& name = channels[k].get_Name();
                const double value = channels[k].get_Value1();
                // A condition still uses up its place in the list, since k counts it: in the list
                // "Density Status", "X", the channel X has k = 1 and becomes value 2.
                if (setCondition(tolerance, name, value))
                    continue;
                // A known name decides the slot wherever it stands, so "M" listed first is still
                // value 2. For other names the cap is applied in std::size_t, before the narrowing
                // to int.
                const int position = densityChannelPosition(name);
                // Tolerance::SetValue ignores a position beyond its values.
                tolerance.SetValue(position > 0 ? position : int(qMin<std::size_t>(k + 1, Tolerance::ValueCount)), value);
            }
            tolerance.SetToleranceColorType(Ombrel::ColorTypeFromName(QString::fromStdWString(density.get_ColorType())));
            tolerance.SetToleranceType(Tolerance::ToleranceDDensity);
            map.insert(prefix + QString::fromStdWString(density.get_Name()), tolerance);
        }
    });
}
