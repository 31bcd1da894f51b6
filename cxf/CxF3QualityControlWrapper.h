#pragma once

#include "QualityControl.h"
#include "Tolerance.h"

#include <QMap>
#include <QString>

#include <vector>

// One quality-control set of the "qc:QualityControl" custom resource: a name
// and tolerance sets, each named after the colour specification it applies to.
// Its CIELab and custom tolerances come out as Tolerance values and numbers.
//
// Self-contained; the queries are const and change nothing, so a wrapper may
// be read after the document holder's lock is released and from any thread.
class CxF3QualityControlWrapper
{
public:
    explicit CxF3QualityControlWrapper(qc::c_QCSet set);

    QString GetName() const { return m_name; }

    // False, with the map untouched, when `setName` is not this set's name
    // (whole text, case-sensitive). Otherwise adds, for every tolerance set
    // named `toleranceSetName`, one tolerance per colour difference and one per
    // range kind (see CieLabRanges), keyed "<tolerance-set name>_<kind>" with the
    // kind text of Tolerance::ToleranceType after the last "_"; a later
    // tolerance set of the same name replaces the entries of an earlier one.
    bool getCIELabTols(const QString& setName, const QString& toleranceSetName, QMap<QString, Tolerance>& map) const;
    // False, with the map untouched, when `setName` is not this set's name.
    // Otherwise adds every custom range of the tolerance sets named
    // `toleranceSetName` (not empty) as "<tolerance-set name>_<custom name>" -> value.
    bool getCustomTols(const QString& setName, const QString& toleranceSetName, QMap<QString, double>& map) const;

private:
    QString m_name;
    std::vector<qc::c_ToleranceSet> m_toleranceSets;
};
