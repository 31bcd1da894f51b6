/*
 * Supplies the table and column names under which job templates are stored, so that the shared
 * library accessors can build their SQL for this kind of library. Each function returns a fixed
 * literal and keeps no state.
 */
#include "JobTemplateTableSet.h"

// The reader compares this name with the same literal to limit tolerances to template ones, so
// both must change together.
QString JobTemplateTableSet::libraryTable() const { return QStringLiteral("job_templates"); }
QString JobTemplateTableSet::colorSpecificationTable() const { return QStringLiteral("job_templates_colorspecification"); }
QString JobTemplateTableSet::colorTable() const { return QStringLiteral("job_templates_colors"); }
QString JobTemplateTableSet::libraryIdColumn() const { return QStringLiteral("job_id"); }
QString JobTemplateTableSet::toleranceTable() const { return QStringLiteral("job_templates_tolerances"); }
QString JobTemplateTableSet::reflectanceTable() const { return QStringLiteral("job_templates_reflectances"); }
QString JobTemplateTableSet::labTable() const { return QStringLiteral("job_templates_lab"); }
QString JobTemplateTableSet::lchTable() const { return QStringLiteral("job_templates_lch"); }
QString JobTemplateTableSet::densityTable() const { return QStringLiteral("job_templates_density"); }
QString JobTemplateTableSet::toneValueTable() const { return QStringLiteral("job_templates_tonevalues"); }
QString JobTemplateTableSet::toneValueIncreaseTable() const { return QStringLiteral("job_templates_tonevalueincreases"); }
