#pragma once

#include <QList>
#include <QStringList>

namespace Ombrel {
class JobTemplate;
class JobTemplateColor;
} // namespace Ombrel

// The patches a job template derives from its configured percentages: the
// tints of each solid and the grey-balance patches. The job-template editor
// runs them on its own copy at every rebuild of its tint and grey-balance
// panels, so running them again on their own result changes nothing.
namespace JobTemplateGeneration {

// At most this many tints per solid.
constexpr int MaximumTints = 3;

// The name of a tint: "Cyan_40%" for the solid Cyan at 40 %.
QString tintName(const QString& solid, int percentage);

// Brings the tints of `solid` in line with the first three of `percentages`,
// matching by value: a tint whose percentage is configured keeps its data,
// tolerances and target and is named after its solid; a configured percentage
// without a tint gets a new, empty one (target 0) of the solid's colour type;
// every other tint goes. The tints end in ascending order of percentage. The
// names of removed tints that held colour data or tolerances are returned.
QStringList generateTintsForSolid(Ombrel::JobTemplateColor& solid, const QList<int>& percentages);

// Appends a grey-balance patch for every entry of `percentages` that no
// grey-balance patch of the template stands for yet (a patch counts with its
// percentage, or its nominal percentage when the percentage is below 1; one
// patch per entry, so a percentage listed twice needs two). Patches of
// percentages no longer configured stay.
void generateGrayBalances(Ombrel::JobTemplate& jobTemplate, const QList<int>& percentages);

// Gives every tint of `solid` the solid's spectral wavelength.
void setTintsSpectralWavelength(Ombrel::JobTemplateColor& solid);

// Whether a patch holds anything the operator entered or measured: colour
// data or tolerances.
bool holdsEnteredValues(const Ombrel::JobTemplateColor& patch);

} // namespace JobTemplateGeneration
