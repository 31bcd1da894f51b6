// The migration of job templates written before release 1.4: per-colour rows
// re-pointed to the template's own specifications, density settings derived
// from the template type, a colour of its own for every tint patch, the
// configuration row of every template with tints or grey balances, and tone
// values from the old target dot areas. It runs right after the 1.3 to 1.4
// script, whole or not at all.

#include "DataAccessor.h"
#include "DatabaseLog.h"
#include "SqlSavepoint.h"

#include "MeasurementEnums.h"

#include <QDebug>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <vector>

namespace {

// What a template type implies for its density rows, its spread and
// tone-value-increase tolerances and its configuration. Only G7, PSO and
// Japan Color derive settings; rows of the other types are left as they are.
struct TypeSettings
{
    // Guards only the rewriting of density and tolerance rows. writeConfiguration uses the two
    // configuration fields without asking it, so types that derive nothing get 0 for both.
    bool derived = false;
    Ombrel::EFilter densityFilter = Ombrel::FilterM0;
    int densityStatus = 0;
    int whiteBase = 0;
    int configurationWhiteBase = 0;
    // Stored as densMeasCond, which step 10 casts back to a filter in order to name the filter of
    // each tone value.
    int configurationDensityCondition = 0;
};

// The values in braces follow the order of the fields, so moving a field in the struct changes
// their meaning. PSO, for example, gets filter M3, density status 2, white base 1, and then 1 and
// 3 for the configuration row.
TypeSettings settingsOf(int templateType)
{
    switch (templateType) {
    case 2: // G7
    case 5: // Japan Color
        return {true, Ombrel::FilterM0, 5, 2, 2, 0};
    case 3: // PSO
        return {true, Ombrel::FilterM3, 2, 1, 1, 3};
    default:
        return {};
    }
}

// The process-ink colour type named by a colour's name (case-sensitive; the
// first matching line decides), or an empty text.
QString processColorType(const QString& name)
{
    static const struct
    {
        const char* shortMark;
        const char* longMark;
        const char* type;
    } inks[] = {
        {"K-", "Black-", "Process Color Black"},
        {"C-", "Cyan-", "Process Color Cyan"},
        {"M-", "Magenta-", "Process Color Magenta"},
        {"Y-", "Yellow-", "Process Color Yellow"},
    };
    // A mark may stand anywhere in the name, and the order of the table decides between several:
    // "C-K-50" gives black, because the black line is tried first.
    for (const auto& ink : inks) {
        if (name.contains(QLatin1String(ink.shortMark)) || name.contains(QLatin1String(ink.longMark)))
            return QLatin1String(ink.type);
    }
    return QString();
}

// Prepares and runs one statement with its values bound in order.
bool run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error)
{
    // Values are bound by position, so the list must have as many entries, in the same order, as
    // the statement has question marks. If preparing fails, nothing is run.
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

// Every row of a query as a list of values.
bool readAll(QSqlQuery& query, const QString& statement, const QVariantList& values,
             std::vector<QVariantList>* rows, QString* error)
{
    if (!run(query, statement, values, error))
        return false;
    const int columns = query.record().count();
    // Copying out all the rows first frees the query, so callers can run updates through the same
    // object, even on the table they read from, while they walk the list.
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
        // Rows are added to what the vector already holds, so callers pass an empty one.
        rows->push_back(row);
    }
    query.finish();
    return true;
}

// Takes the first column of the first row as a number. On failure the result is not written.
bool count(QSqlQuery& query, const QString& statement, const QVariantList& values, int* result, QString* error)
{
    if (!run(query, statement, values, error) || !query.next()) {
        // If the statement itself failed, run has already set the text; this covers a statement
        // that ran but gave no row.
        if (error && error->isEmpty())
            *error = query.lastError().text();
        return false;
    }
    *result = query.value(0).toInt();
    query.finish();
    return true;
}

// Logs the failure and returns its text with the name of the step in front, as in "updatePatch:
// ...", which becomes the error reported by the migration.
QString failure(const char* where, const QString& error)
{
    qCDebug(lcDatabase).noquote() << QStringLiteral("transpose error during %1: %2\n").arg(QLatin1String(where), error);
    return QStringLiteral("%1: %2").arg(QLatin1String(where), error);
}

// The configuration row of a converted job template, unless it has one: the
// first three tint and grey-balance percentages, the illuminant of its first
// density row's specification, the settings of its type. Empties both lists.
bool writeConfiguration(QSqlDatabase& db, QList<int>& tintPercentages, QList<int>& grayBalancePercentages,
                        int templateId, QString* error)
{
    // The lists are copied and emptied before anything can fail, so the caller can collect the
    // next template's percentages in them whatever the result.
    const QList<int> tints = tintPercentages;
    const QList<int> grayBalances = grayBalancePercentages;
    tintPercentages.clear();
    grayBalancePercentages.clear();

    QSqlQuery query(db);
    int existing = 0;
    if (!count(query, QStringLiteral("SELECT count(*) FROM job_templates_configuration WHERE job_template_id = ?"),
               {templateId}, &existing, error))
        return false;
    // True means that a configuration row exists, not that one was written now. An existing row is
    // not changed, and the collected percentages are dropped.
    if (existing > 0)
        return true;

    std::vector<QVariantList> rows;
    // Takes the first density row by rowid together with the template's specification of lowest
    // id. If the template lacks either, no row comes back and the starting values below are
    // stored: status 1, white base 0, condition 0 and the illuminant D50/2.
    if (!readAll(query,
                 QStringLiteral("SELECT d.status, coalesce(s.illum, ''), s.observer, j.templateType "
                                "FROM job_templates_density d JOIN job_templates_colors c ON c.id = d.color_id "
                                "JOIN job_templates j ON j.id = c.job_id "
                                "JOIN job_templates_colorspecification s ON s.parent_id = j.id "
                                "WHERE j.id = ? ORDER BY d.rowid, s.id LIMIT 1"),
                 {templateId}, &rows, error))
        return false;
    int densityStatus = 1;
    QString illumObs;
    int whiteBase = 0;
    int densityCondition = 0;
    if (!rows.empty()) {
        const QVariantList& row = rows.front();
        // During the migration, step 8 has already rewritten the density rows of patches. A PSO
        // template whose first density row belongs to a patch therefore gives status 2 here.
        densityStatus = row[0].toInt();
        // Illuminant and observer are joined in the form "D50/2". Without an illuminant the text
        // stays empty, and the insert below falls back to D50/2.
        if (!row[1].toString().isEmpty())
            illumObs = row[1].toString() + QLatin1Char('/') + row[2].toString();
        const TypeSettings settings = settingsOf(row[3].toInt());
        whiteBase = settings.configurationWhiteBase;
        densityCondition = settings.configurationDensityCondition;
    }
    auto entry = [](const QList<int>& list, int index) { return index < list.size() ? list.at(index) : 0; };
    // The twelve values follow the column list by position. The colour measurement condition is
    // written as 0 for each template type.
    return run(query,
               QStringLiteral("INSERT INTO job_templates_configuration (tintPercOne, tintPercTwo, tintPercThree, "
                              "grayBalPercOne, grayBalPercTwo, grayBalPercThree, illumObs, colorMeasCond, "
                              "densMeasCond, densStatus, densWhiteBase, job_template_id) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {entry(tints, 0), entry(tints, 1), entry(tints, 2), entry(grayBalances, 0), entry(grayBalances, 1),
                entry(grayBalances, 2), illumObs.isEmpty() ? QStringLiteral("D50/2") : illumObs, 0, densityCondition,
                densityStatus, whiteBase, templateId},
               error);
}

// Records where the rows of one tolerance type went within the current template. Once a tint has
// taken them over, moved is true and source is the id of that tint's colour, from which later
// tints copy.
struct ToleranceKind
{
    const char* type;
    bool moved = false;
    int source = 0;
};

} // namespace

// Passes on only success or failure; the text of a failed step has already been logged by then.
bool DataAccessor::transposeJobTemplates()
{
    QString error;
    return migrateJobTemplates(&error);
}

// The error pointer must not be null, because a failed step writes through it. The order of the
// steps matters: step 9 writes configuration rows from density rows that step 8 has set, and step
// 10 reads those configuration rows.
bool DataAccessor::migrateJobTemplates(QString* error)
{
    ensureOpen();
    SqlSavepoint migration(QStringLiteral("ombrel_migration"), _db);
    if (!migration.begin(error))
        return false;
    QSqlQuery query(_db);
    // Closes the shared query before rolling back, so that it holds no active statement then. It
    // returns false so that a failing step can leave with its result.
    auto fail = [&](const char* where, const QString& text) {
        *error = failure(where, text);
        query.finish();
        migration.rollback();
        return false;
    };
    QString text;

    // Steps 2 to 5: the old rows name their specification by its text
    // reference; they are re-pointed one by one (by rowid, so that a row already
    // re-pointed is never matched again) to the id of the template's
    // specification with that reference. A row whose specification is missing
    // keeps its reference.
    for (const char* table : {"job_templates_reflectances", "job_templates_lab", "job_templates_lch",
                              "job_templates_density"}) {
        std::vector<QVariantList> rows;
        if (!readAll(query,
                     QStringLiteral("SELECT r.rowid, CAST(r.color_spec_id AS TEXT), c.job_id FROM %1 r "
                                    "JOIN job_templates_colors c ON c.id = r.color_id ORDER BY r.rowid")
                         .arg(QLatin1String(table)),
                     {}, &rows, &text))
            return fail("specificationLookup", text);
        for (const QVariantList& row : rows) {
            // Both sides are compared as text, so a reference matches whether it is stored as a
            // number or as text. The parent condition keeps the search inside the row's own
            // template, as other templates may use the same reference.
            if (!run(query,
                     QStringLiteral("SELECT id FROM job_templates_colorspecification "
                                    "WHERE CAST(color_spec_id AS TEXT) = ? AND parent_id = ?"),
                     {row[1].toString(), row[2]}, &text))
                return fail("specificationLookup", text);
            if (!query.next()) {
                qCDebug(lcDatabase).noquote() << "getColorSpec error:" << table << "row" << row[0].toLongLong()
                                   << "names no specification" << row[1].toString();
                continue;
            }
            // The id is taken out before the query is closed, since the same object runs the
            // update next.
            const QVariant specId = query.value(0);
            query.finish();
            if (!run(query, QStringLiteral("UPDATE %1 SET color_spec_id = ? WHERE rowid = ?").arg(QLatin1String(table)),
                     {specId, row[0]}, &text))
                return fail("specificationUpdate", text);
        }
    }

    // Step 6: colour-difference tolerances are measured without filter.
    if (!run(query, QStringLiteral("UPDATE job_templates_tolerances SET FilterCategory = 0 WHERE ToleranceType = 'dE'"),
             {}, &text))
        return fail("toleranceFilter", text);

    // Step 7: process inks get the colour type their colour's name tells.
    {
        std::vector<QVariantList> rows;
        if (!readAll(query,
                     QStringLiteral("SELECT t.color_id, coalesce(c.name, '') FROM job_templates_tolerances t "
                                    "LEFT JOIN job_templates_colors c ON c.id = t.color_id "
                                    "WHERE t.ToleranceType = 'dE' AND t.ToleranceColorType = 'Process' "
                                    "ORDER BY t.rowid"),
                     {}, &rows, &text))
            return fail("processColorType", text);
        for (const QVariantList& row : rows) {
            const QString type = processColorType(row[1].toString());
            if (type.isEmpty())
                continue;
            // The update matches by colour alone, so each tolerance row of that colour gets the
            // type, not just the colour-difference row that led here.
            if (!run(query, QStringLiteral("UPDATE job_templates_tolerances SET ToleranceColorType = ? WHERE color_id = ?"),
                     {type, row[0]}, &text))
                return fail("processColorType", text);
        }
    }

    // Step 8: density rows of patches take the settings of their template type.
    {
        std::vector<QVariantList> rows;
        if (!readAll(query,
                     QStringLiteral("SELECT DISTINCT c.id, j.templateType FROM patch_types p "
                                    "JOIN job_templates_colors c ON c.id = p.color_id "
                                    "JOIN job_templates j ON j.id = c.job_id ORDER BY c.id"),
                     {}, &rows, &text))
            return fail("densitySettings", text);
        for (const QVariantList& row : rows) {
            const TypeSettings settings = settingsOf(row[1].toInt());
            if (!settings.derived)
                continue;
            // The filter is stored by its name in the density rows, while the configuration row
            // keeps the condition as a number.
            if (!run(query,
                     QStringLiteral("UPDATE job_templates_density SET status = ?, whiteBase = ?, FilterCategory = ? "
                                    "WHERE color_id = ?"),
                     {settings.densityStatus, settings.whiteBase, Ombrel::FilterName(settings.densityFilter), row[0]},
                     &text))
                return fail("densitySettings", text);
        }
    }

    // Step 9: every tint patch gets a colour of its own, which takes over the
    // spread and tone-value-increase tolerances of the colour it shared; later
    // tints of the template get copies of them. Templates come in id order, and
    // within one all tints before all grey balances.
    std::vector<QVariantList> patches;
    // The whole list is read before the loop starts, because the loop changes the colour ids that
    // this query joins on. Each row thus still holds the colour its patch had before the step,
    // also for later tints that shared it.
    if (!readAll(query,
                 QStringLiteral("SELECT j.id, p.id, coalesce(p.inkOne, ''), coalesce(CAST(p.percentage AS TEXT), ''), "
                                "j.name, p.patchType, p.color_id, j.templateType FROM patch_types p "
                                "JOIN job_templates_colors c ON c.id = p.color_id "
                                "JOIN job_templates j ON j.id = c.job_id "
                                "WHERE p.patchType IN (3, 5) ORDER BY j.id, p.patchType, p.id"),
                 {}, &patches, &text))
        return fail("readTints", text);

    int currentTemplate = 0;
    QList<int> tints;
    QList<int> grayBalances;
    // Only these two tolerance types follow a tint to its new colour; rows of other types stay
    // with the former colour.
    ToleranceKind kinds[] = {{"SPREAD"}, {"dTVI"}};
    for (size_t i = 0; i < patches.size(); ++i) {
        const QVariantList& row = patches[i];
        const int templateId = row[0].toInt();
        // A new template id closes the previous template. Its configuration is written, which also
        // empties both lists, and the record of moved tolerances starts afresh, so that no tint
        // copies rows from another template.
        if (i == 0 || templateId != currentTemplate) {
            if (i != 0 && !writeConfiguration(_db, tints, grayBalances, currentTemplate, &text))
                return fail("writeConfiguration", text);
            currentTemplate = templateId;
            for (ToleranceKind& kind : kinds)
                kind = ToleranceKind{kind.type};
        }
        const QString percentageText = row[3].toString();
        bool numeric = false;
        // Text that is not a whole number, such as "12.5", counts as 0 in the percentage list,
        // while the name of the tint's colour keeps the text unchanged.
        const int percentage = percentageText.toInt(&numeric, 10);
        const int patchType = row[5].toInt();
        QList<int>& percentages = patchType == 3 ? tints : grayBalances;
        // Keeps the first three different values in the order of the patches: 25, 50, 25, 75, 80
        // gives 25, 50, 75.
        if (percentages.size() < 3 && !percentages.contains(numeric ? percentage : 0))
            percentages.append(numeric ? percentage : 0);
        // Grey balances only add their percentage; they keep their colour and its tolerances.
        if (patchType != 3)
            continue;

        const QVariant formerColor = row[6];
        const TypeSettings settings = settingsOf(row[7].toInt());
        // Counted before this tint moves any rows. It tells whether the former colour still has
        // tolerances, and the new colour's tolerance mark is set from that.
        int formerTolerances = 0;
        if (!count(query, QStringLiteral("SELECT count(*) FROM job_templates_tolerances WHERE color_id = ?"),
                   {formerColor}, &formerTolerances, &text))
            return fail("addTintColor", text);
        // The ink "Cyan" at 50 gives the colour name "Cyan_50%".
        const QString tintName = row[2].toString() + QLatin1Char('_') + percentageText + QLatin1Char('%');
        if (!run(query, QStringLiteral("INSERT INTO job_templates_colors (name, tolerance, job_id) VALUES (?, ?, ?)"),
                 {tintName, formerTolerances > 0 ? 1 : 0, templateId}, &text))
            return fail("addTintColor", text);
        // The id of the colour just inserted, fetched before the same query object runs another
        // statement. The patch and the tolerances below are tied to it.
        const QVariant tintColor = query.lastInsertId();
        if (!run(query, QStringLiteral("UPDATE patch_types SET color_id = ? WHERE id = ?"), {tintColor, row[1]}, &text))
            return fail("updatePatch", text);

        bool copied = false;
        // Say tints A and B share a colour with two SPREAD rows. For A, own is 2 and both rows
        // move to A's colour, which becomes the source. For B, own is 0 and moved is true, so the
        // two rows are copied from A's colour. A later tint whose former colour has rows of its
        // own takes those and becomes the new source.
        for (ToleranceKind& kind : kinds) {
            const QString type = QLatin1String(kind.type);
            int own = 0;
            if (!count(query,
                       QStringLiteral("SELECT count(*) FROM job_templates_tolerances WHERE color_id = ? AND ToleranceType = ?"),
                       {formerColor, type}, &own, &text))
                return fail("toleranceUpdate", text);
            // Settings of a type that derives none stay as the rows hold them.
            const QString whiteBase = settings.derived ? QStringLiteral("?") : QStringLiteral("WhiteBase");
            const QString densityStatus = settings.derived ? QStringLiteral("?") : QStringLiteral("DensityStatus");
            // Holds two values or none, in step with the question marks just put into the text.
            // White base comes before density status, as in both statements below.
            const QVariantList derived = settings.derived ? QVariantList{settings.whiteBase, settings.densityStatus}
                                                          : QVariantList{};
            if (own > 0) {
                if (!run(query,
                         QStringLiteral("UPDATE job_templates_tolerances SET color_id = ?, WhiteBase = %1, "
                                        "DensityStatus = %2 WHERE color_id = ? AND ToleranceType = ?")
                             .arg(whiteBase, densityStatus),
                         QVariantList{tintColor} + derived + QVariantList{formerColor, type}, &text))
                    return fail("toleranceUpdate", text);
                kind.moved = true;
                kind.source = tintColor.toInt();
            } else if (kind.moved) {
                // The marks are bound in the order of the text: new colour, derived settings,
                // source colour, type. The copies leave the source rows in place, so further tints
                // can copy from them too.
                if (!run(query,
                         QStringLiteral("INSERT INTO job_templates_tolerances (color_id, TemplateTolerance, "
                                        "ToleranceType, ToleranceColorType, IllumObs, FilterCategory, WhiteBase, "
                                        "DensityStatus, value1, value2, value3, value4, value5, value6, value7, "
                                        "value8, value9, value10, color_spec_id) "
                                        "SELECT ?, TemplateTolerance, ToleranceType, ToleranceColorType, IllumObs, "
                                        "FilterCategory, %1, %2, value1, value2, value3, value4, value5, value6, "
                                        "value7, value8, value9, value10, color_spec_id "
                                        "FROM job_templates_tolerances WHERE color_id = ? AND ToleranceType = ? "
                                        "ORDER BY rowid")
                             .arg(whiteBase, densityStatus),
                         QVariantList{tintColor} + derived + QVariantList{kind.source, type}, &text))
                    return fail("toleranceUpdate", text);
                // Stays true once one of the two types has supplied copies. Moved rows need no
                // such note, because formerTolerances was then above 0 and the colour was inserted
                // with its mark set.
                copied = copied || query.numRowsAffected() > 0;
            }
        }
        // A tint colour that received copies carries tolerances of its own.
        if (copied
            && !run(query, QStringLiteral("UPDATE job_templates_colors SET tolerance = 1 WHERE id = ?"), {tintColor},
                    &text))
            return fail("toleranceUpdate", text);
    }
    // No further row follows to close the last template, so its configuration is written here.
    // Without patches there is no template to close.
    if (!patches.empty() && !writeConfiguration(_db, tints, grayBalances, currentTemplate, &text))
        return fail("writeConfiguration", text);

    // Step 10: the target dot area of a tint becomes a tone value under the
    // template's density condition, with the template's first specification.
    {
        std::vector<QVariantList> rows;
        // Relies on step 9: each tint patch now has a colour of its own, so clearing by colour
        // further down touches only that patch, and its template has a configuration row for the
        // join.
        if (!readAll(query,
                     QStringLiteral("SELECT p.color_id, p.targetDotArea, "
                                    "(SELECT min(s.id) FROM job_templates_colorspecification s "
                                    "WHERE s.parent_id = c.job_id), cfg.densStatus, cfg.densMeasCond "
                                    "FROM patch_types p JOIN job_templates_colors c ON c.id = p.color_id "
                                    "JOIN job_templates_configuration cfg ON cfg.job_template_id = c.job_id "
                                    "WHERE p.patchType = 3 AND p.targetDotArea > 0 ORDER BY p.color_id, p.id"),
                     {}, &rows, &text))
            return fail("toneValueInsert", text);
        // Limits each colour to one tone value. If the join gives a colour more than once, its
        // first row counts.
        QSet<int> done;
        for (const QVariantList& row : rows) {
            const int color = row[0].toInt();
            // A template without a specification gives NULL here; its tints get no tone value and
            // keep their target dot area.
            if (row[2].isNull() || done.contains(color))
                continue;
            done.insert(color);
            if (!run(query,
                     QStringLiteral("INSERT INTO job_templates_tonevalues (FilterCategory, toneValue, densityStatus, "
                                    "color_spec_id, color_id) VALUES (?, ?, ?, ?, ?)"),
                     {Ombrel::FilterName(Ombrel::EFilter(row[4].toInt())), row[1].toDouble(), row[3], row[2], color},
                     &text))
                return fail("toneValueInsert", text);
            // Once the value has been carried over, the area is set to 0, so the condition above
            // would not select the patch again.
            if (!run(query, QStringLiteral("UPDATE patch_types SET targetDotArea = 0 WHERE color_id = ?"), {color}, &text))
                return fail("resetPatchTargetDotAreas", text);
        }
    }

    query.finish();
    // The query is closed first, so that it is not active while the savepoint is released. If the
    // release fails, the steps are rolled back rather than left in an open savepoint.
    if (!migration.release(error)) {
        migration.rollback();
        return false;
    }
    return true;
}

// Makes the configuration step available outside the migration. Both lists come back empty whether
// or not it succeeds. It neither opens the connection nor sets a savepoint, so the connection must
// already be open, and the template name is used only in the log.
bool DataAccessor::writeConvertedJobTemplateConfig(const QString& templateName, QList<int>& tintPercentages,
                                                   QList<int>& grayBalancePercentages, int templateId)
{
    QString error;
    const bool written = writeConfiguration(_db, tintPercentages, grayBalancePercentages, templateId, &error);
    if (!written)
        qCDebug(lcDatabase).noquote() << "configuration error for" << templateName << error;
    return written;
}
