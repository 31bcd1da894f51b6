/*
 * Answers queries for the tolerances of one quality-control set by set name and tolerance-set
 * name. The constructor takes over the tolerance sets, and both queries walk them in document
 * order, adding to the caller's map. CIELab ranges come from CieLabRanges and colour differences
 * from a table passed through differenceTolerance, while custom ranges are given as plain numbers.
 */
#include "CxF3QualityControlWrapper.h"

#include "CieLabRanges.h"

#include <utility>

namespace {

// A colour difference: value 1 the limit, values 2 to 4 the formula's weights
// as this resource implies them, coefficient 1 the part's coefficient.
Tolerance differenceTolerance(Tolerance::EToleranceType type, const qc::c_SingleDEToleranceType& part,
                              double weight2, double weight3, double weight4)
{
    Tolerance tolerance;
    tolerance.SetToleranceType(type);
    tolerance.SetValue(1, part.get_Limit());
    tolerance.SetValue(2, weight2);
    tolerance.SetValue(3, weight3);
    tolerance.SetValue(4, weight4);
    tolerance.SetCoefficient(1, part.get_Coefficient());
    return tolerance;
}

} // namespace

// The set is taken by value, so its tolerance sets can be moved out without disturbing an object
// the caller still holds.
CxF3QualityControlWrapper::CxF3QualityControlWrapper(qc::c_QCSet set)
    : m_name(QString::fromStdWString(set.get_Name()))
{
    m_toleranceSets.reserve(set.size_ToleranceSet());
    for (std::size_t i = 0; i < set.size_ToleranceSet(); ++i)
        m_toleranceSets.push_back(std::move(set.get_ToleranceSet(i)));
}

bool CxF3QualityControlWrapper::getCIELabTols(const QString& setName, const QString& toleranceSetName,
                                              QMap<QString, Tolerance>& map) const
{
    if (setName != m_name)
        return false;
    // The walk goes on after a match. If a first set has DeltaE2000 and DeltaE and a second of the
    // same name only DeltaE2000, the map ends with the second's DeltaE2000 and the first's DeltaE.
    for (const qc::c_ToleranceSet& set : m_toleranceSets) {
        const QString name = QString::fromStdWString(set.get_Name());
        if (name != toleranceSetName)
            continue;
        const qc::c_CIELabTolerances& lab = set.get_CIELabTolerances();
        const QString prefix = name + QLatin1Char('_');

        const CieLabRanges ranges =
            CieLabRanges::of(lab, [](const qc::c_RangeToleranceType& range) { return range.get_Limit(); });
        for (const CieLabRanges::Range& range : ranges.tolerances())
            map.insert(prefix + range.kind, range.tolerance);

        // The weights become values 2 to 4, so a row with fewer weights fills up with 0: DeltaECMC
        // gives 2, 1 and 0.
        const struct {
            bool present;
            const qc::c_SingleDEToleranceType& part;
            Tolerance::EToleranceType type;
            double weights[3];
        } differences[] = {
            {lab.isset_DeltaE2000(), lab.get_DeltaE2000(), Tolerance::ToleranceDE00, {1.0, 1.0, 1.0}},
            {lab.isset_DeltaE94(), lab.get_DeltaE94(), Tolerance::ToleranceDE94, {1.0, 1.0, 1.0}},
            {lab.isset_DeltaECMC(), lab.get_DeltaECMC(), Tolerance::ToleranceDEcmc, {2.0, 1.0, 0.0}},
            {lab.isset_DeltaE(), lab.get_DeltaE(), Tolerance::ToleranceDE, {0.0, 0.0, 0.0}},
        };
        for (const auto& difference : differences) {
            if (!difference.present)
                continue;
            map.insert(prefix + Tolerance::ToleranceType(difference.type),
                       differenceTolerance(difference.type, difference.part, difference.weights[0],
                                           difference.weights[1], difference.weights[2]));
        }
    }
    // True means that the set name fitted, even if no tolerance set had the wanted name.
    return true;
}

bool CxF3QualityControlWrapper::getCustomTols(const QString& setName, const QString& toleranceSetName,
                                              QMap<QString, double>& map) const
{
    if (setName != m_name)
        return false;
    // Tolerance sets without a name are not searched here, whereas getCIELabTols does match them
    // when asked for an empty name.
    if (toleranceSetName.isEmpty())
        return true;
    for (const qc::c_ToleranceSet& set : m_toleranceSets) {
        const QString name = QString::fromStdWString(set.get_Name());
        if (name != toleranceSetName)
            continue;
        // Of two ranges with the same name the later value stays, also across tolerance sets of
        // one name.
        for (const qc::c_CustomRangeToleranceType& range : set.get_CustomTolerances().list_CustomRange())
            map.insert(name + QLatin1Char('_') + QString::fromStdWString(range.get_Name()), range.get_Value());
    }
    return true;
}
