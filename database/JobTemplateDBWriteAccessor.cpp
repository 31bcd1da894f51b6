/*
 * Writes a job template into its tables: one row for the template, then for each patch a colour
 * row, a patch_types row and its tolerance rows. The general colour storage comes from
 * LibraryDBWriteAccessor, and the overrides here add what is particular to job templates. Child
 * patches are stored recursively under the same template id, each after its parent. Failure is
 * passed up as an id below 1 or as false.
 */
#include "JobTemplateDBWriteAccessor.h"

#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateTableSet.h"


JobTemplateDBWriteAccessor::JobTemplateDBWriteAccessor(QObject* parent)
    : LibraryDBWriteAccessor(new JobTemplateTableSet, parent)
{
}

// Uses the name passed in, not the library's own. A library that isn't a job template gives 0 and
// writes nothing.
int JobTemplateDBWriteAccessor::_storeLibrary(QString& name, Ombrel::ColorLibrary& library)
{
    auto* jobTemplate = dynamic_cast<Ombrel::JobTemplate*>(&library);
    if (!jobTemplate)
        return 0;
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("name"), name);
    values.insert(QStringLiteral("templateType"), jobTemplate->templateType());
    values.insert(QStringLiteral("version"), library.version());
    values.insert(QStringLiteral("IsReadOnly"), library.isReadOnly());
    values.insert(QStringLiteral("VersionDate"), library.versionDate());
    return _insertIntoTable(_tableSet->libraryTable(), values);
}

// The parent's row must precede its children's: the tree itself isn't stored, and
// JobTemplateDBReadAccessor puts a tint under the nearest solid of its ink before it. A failing
// child makes the whole call return 0.
int JobTemplateDBWriteAccessor::_storeColorLibraryColor(int libraryId, const Ombrel::ColorLibraryColor& color)
{
    const int colorId = LibraryDBWriteAccessor::_storeColorLibraryColor(libraryId, color);
    const auto* patch = dynamic_cast<const Ombrel::JobTemplateColor*>(&color);
    if (colorId < 1 || !patch)
        return colorId;
    if (!_storePatches(*patch, colorId))
        return 0;
    for (const Ombrel::JobTemplateColor* child : patch->childPatches()) {
        if (_storeColorLibraryColor(libraryId, *child) < 1)
            return 0;
    }
    return colorId;
}

// The ink colour responses are left out, as reading derives them again from the solids.
bool JobTemplateDBWriteAccessor::_storePatches(const Ombrel::JobTemplateColor& color, int colorId)
{
    const Ombrel::Patch& patch = color.patch();
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral("inkOne"), patch.inkOne);
    values.insert(QStringLiteral("inkTwo"), patch.inkTwo);
    values.insert(QStringLiteral("inkThree"), patch.inkThree);
    // Enums are stored as numbers and cast back on reading, so renumbering them would change the
    // meaning of stored rows.
    values.insert(QStringLiteral("patchType"), static_cast<int>(patch.patchType));
    values.insert(QStringLiteral("patchColorType"), static_cast<int>(patch.patchColorType));
    values.insert(QStringLiteral("percentageNominal"), patch.percentageNominal);
    values.insert(QStringLiteral("percentage"), patch.percentage);
    values.insert(QStringLiteral("targetDotArea"), patch.targetDotArea);
    values.insert(QStringLiteral("SpectralWavelength"), patch.spectralWavelength);
    values.insert(QStringLiteral("SpectralWavelengthManOvr"), patch.spectralWavelengthManOvr);
    values.insert(QStringLiteral("color_id"), colorId);
    return _insertIntoTable(QStringLiteral("patch_types"), values) > 0;
}

bool JobTemplateDBWriteAccessor::_storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId)
{
    for (const Tolerance& tolerance : color.tolerances()) {
        QMap<QString, QVariant> values;
        values.insert(QStringLiteral("TemplateTolerance"), tolerance.TemplateTolerance);
        values.insert(QStringLiteral("ToleranceType"), Tolerance::ToleranceType(tolerance.GetToleranceType()));
        values.insert(QStringLiteral("ToleranceColorType"), Ombrel::ColorTypeName(tolerance.GetToleranceColorType()));
        values.insert(QStringLiteral("IllumObs"), tolerance.IllumObs);
        values.insert(QStringLiteral("FilterCategory"), static_cast<int>(tolerance.FilterCategory));
        values.insert(QStringLiteral("WhiteBase"), static_cast<int>(tolerance.WhiteBase));
        values.insert(QStringLiteral("DensityStatus"), static_cast<int>(tolerance.DensityStatus));
        values.insert(QStringLiteral("value1"), tolerance.GetValue(1));
        // Job templates keep one number per position: a limit that is not set
        // gives its place to the coefficient of the position before.
        for (int k = 2; k <= 6; ++k) {
            // Zero and negative limits count as not set. If value 3 is 0 and coefficient 2 is 1.5,
            // value3 stores 1.5; if value 3 is 2, it stores 2 and the coefficient is not written.
            const double value = tolerance.GetValue(k);
            values.insert(QStringLiteral("value%1").arg(k), value > 0 ? value : tolerance.GetCoefficient(k - 1));
        }
        for (int k = 7; k <= 10; ++k)
            values.insert(QStringLiteral("value%1").arg(k), tolerance.GetValue(k));
        values.insert(QStringLiteral("color_id"), colorId);
        if (_insertIntoTable(_tableSet->toleranceTable(), values) <= 0)
            return false;
    }
    if (color.tolerances().isEmpty())
        return true;
    // Flags the colour as having tolerances, so this runs only after at least one row was stored.
    // Requiring exactly one changed row turns an unknown colour id into a failure.
    SqliteStatement* mark = statement(QStringLiteral("UPDATE job_templates_colors SET tolerance = 1 WHERE id = ?"));
    if (!mark)
        return false;
    mark->bind(0, colorId);
    return mark->exec("update job_templates_colors error is: ") && mark->changes() == 1;
}
