/*
 * Writes job templates straight into the database tables with parameterised SQL, so a test
 * controls each stored column itself instead of going through the program's own save code. The ids
 * tie the rows together: addTemplate() returns the id that configuration, specification and patch
 * rows refer to, and addPatch() returns the colour id that reflectance, Lab, LCh, density, tone
 * and tolerance rows need. Parents therefore have to be inserted before their children. The three
 * functions at the end combine these helpers into complete templates that differ in type,
 * conditions, patch kinds and kinds of measured value.
 */
#pragma once

// Stored job templates for the transfer tests, written row by row with SQL
// into the program's database.

#include "LocalContent.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

using LocalContent::TestDatabase;

namespace TemplateRows {

// The id of the row the last insert made.
inline int lastId()
{
    // SQLite keeps this id per connection, so the query has to run on the connection that did the
    // insert and before another insert there. A QSqlQuery built without arguments uses the default
    // connection.
    QSqlQuery query;
    return query.exec(QStringLiteral("SELECT last_insert_rowid()")) && query.next() ? query.value(0).toInt() : 0;
}

// Inserts one row and returns its id, or 0 when the statement fails. Columns and values are
// matched by position, so both lists must have the same length and order.
inline int insert(const QString& table, const QStringList& columns, const QVariantList& values)
{
    QStringList marks;
    // One placeholder per column: three columns give "?,?,?".
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // SQL can bind values but not table or column names, so the names become part of the statement
    // text while the values are bound. This keeps quotes or non-ASCII letters in a value from
    // changing the statement.
    if (!LocalContent::run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QLatin1Char(',')),
                                                                    marks.join(QLatin1Char(','))),
             values))
        return 0;
    return lastId();
}

// The read-only flag is a QVariant so that a caller can store it as a number or as text;
// grayTemplate() passes the text "true" where the default is the number 0.
inline int addTemplate(const QString& name, int templateType = 1, const QVariant& readOnly = 0)
{
    return insert(QStringLiteral("job_templates"), {QStringLiteral("name"), QStringLiteral("templateType"),
                                                    QStringLiteral("IsReadOnly")},
                  {name, templateType, readOnly});
}

// illumObs, density status, white base, colour and density conditions.
inline void addConfiguration(int templateId, const QString& illumObs, int densStatus, int whiteBase, int colorCond,
                             int densCond)
{
    insert(QStringLiteral("job_templates_configuration"),
           {QStringLiteral("job_template_id"), QStringLiteral("illumObs"), QStringLiteral("densStatus"),
            QStringLiteral("densWhiteBase"), QStringLiteral("colorMeasCond"), QStringLiteral("densMeasCond")},
           {templateId, illumObs, densStatus, whiteBase, colorCond, densCond});
}

// Returns the specification's id, which colorimetric rows store as color_spec_id beside the colour
// id. Density and tolerance rows do without it.
inline int addSpecification(int templateId, const QString& illum, int observer, const QString& calibrationStandard)
{
    return insert(QStringLiteral("job_templates_colorspecification"),
                  {QStringLiteral("parent_id"), QStringLiteral("illum"), QStringLiteral("observer"),
                   QStringLiteral("calibrationStandard")},
                  {templateId, illum, observer, calibrationStandard});
}

// A patch row: its type, colour type and inks; the rest set by name where a test needs it.
struct Patch
{
    // The defaults let a caller name just what matters: Patch{1, 4} is a patch of type 1 and
    // colour type 4 with no inks.
    Patch(int patchType = 2, int colorType = 5, const QString& inkOne = QString(), const QString& inkTwo = QString(),
          const QString& inkThree = QString())
        : patchType(patchType), colorType(colorType), inkOne(inkOne), inkTwo(inkTwo), inkThree(inkThree)
    {
    }

    int patchType;
    int colorType;
    QString inkOne;
    QString inkTwo;
    QString inkThree;
    int percentage = 0;
    int nominal = 0;
    double targetDotArea = 0.0;
    int spectralWaveLength = 0;
    QString m0type;
    QString m3type;
    bool cloud = false;
};

// A colour with its patch row; returns the colour id.
inline int addPatch(int templateId, const QString& name, const QString& guid, const Patch& patch)
{
    // The colour row comes first because the patch row refers to it by id. One Patch feeds both
    // tables: the m0type, m3type and cloud values go to the colour, the others to patch_types.
    const int colorId = insert(QStringLiteral("job_templates_colors"),
                               {QStringLiteral("job_id"), QStringLiteral("name"), QStringLiteral("guid"),
                                QStringLiteral("m0type"), QStringLiteral("m3type"), QStringLiteral("IsKolvane")},
                               {templateId, name, guid, patch.m0type, patch.m3type, patch.cloud ? 1 : 0});
    insert(QStringLiteral("patch_types"),
           {QStringLiteral("color_id"), QStringLiteral("patchType"), QStringLiteral("patchColorType"),
            QStringLiteral("inkOne"), QStringLiteral("inkTwo"), QStringLiteral("inkThree"),
            QStringLiteral("percentage"), QStringLiteral("percentageNominal"), QStringLiteral("targetDotArea"),
            QStringLiteral("SpectralWavelength")},
           {colorId, patch.patchType, patch.colorType, patch.inkOne, patch.inkTwo, patch.inkThree, patch.percentage,
            patch.nominal, patch.targetDotArea, patch.spectralWaveLength});
    return colorId;
}

// A spectrum rising from `first` by `step` per wavelength, as fractions.
inline void addReflectance(int colorId, int specId, const QString& filter, double first, double step)
{
    // Columns and values grow together in the loop below, so the three leading entries of both
    // lists must stay in the same order.
    QStringList columns{QStringLiteral("color_id"), QStringLiteral("color_spec_id"), QStringLiteral("FilterCategory")};
    QVariantList values{colorId, specId, filter};
    // 31 values cover 400 to 700 in steps of 10, one column each. With first 0.5 and step 0.01,
    // reflValue400 gets 0.5, reflValue410 gets 0.51 and reflValue700 gets 0.8.
    for (int i = 0; i < 31; ++i) {
        columns << QStringLiteral("reflValue%1").arg(400 + 10 * i);
        values << first + step * i;
    }
    insert(QStringLiteral("job_templates_reflectances"), columns, values);
}

inline void addLab(int colorId, int specId, const QString& filter, double L, double a, double b)
{
    insert(QStringLiteral("job_templates_lab"),
           {QStringLiteral("color_id"), QStringLiteral("color_spec_id"), QStringLiteral("FilterCategory"),
            QStringLiteral("lValue"), QStringLiteral("aValue"), QStringLiteral("bValue")},
           {colorId, specId, filter, L, a, b});
}

inline void addLch(int colorId, int specId, const QString& filter, double L, double C, double h)
{
    insert(QStringLiteral("job_templates_lch"),
           {QStringLiteral("color_id"), QStringLiteral("color_spec_id"), QStringLiteral("FilterCategory"),
            QStringLiteral("lValue"), QStringLiteral("cValue"), QStringLiteral("hValue")},
           {colorId, specId, filter, L, C, h});
}

// The filter number is stored twice, as text and as a number: filter 3 gives FilterCategory "M3"
// and filter 3. The other value helpers take the category as ready text.
inline void addDensity(int colorId, int filter, double value, int status, int singleWaveLength = 0)
{
    insert(QStringLiteral("job_templates_density"),
           {QStringLiteral("color_id"), QStringLiteral("FilterCategory"), QStringLiteral("filter"),
            QStringLiteral("densityValue"), QStringLiteral("status"), QStringLiteral("singleWaveLength")},
           {colorId, QStringLiteral("M%1").arg(filter), filter, value, status, singleWaveLength});
}

// A tone value (or, with `increase`, a tone-value increase).
inline void addTone(int colorId, int specId, const QString& filter, int status, double value, const QString& formula,
                    bool increase = false)
{
    // The flag switches the table and the value column together; the remaining columns have the
    // same names in both tables, so one statement serves for either.
    insert(increase ? QStringLiteral("job_templates_tonevalueincreases") : QStringLiteral("job_templates_tonevalues"),
           {QStringLiteral("color_id"), QStringLiteral("color_spec_id"), QStringLiteral("FilterCategory"),
            QStringLiteral("densityStatus"), increase ? QStringLiteral("toneValueIncrease") : QStringLiteral("toneValue"),
            QStringLiteral("toneFormula")},
           {colorId, specId, filter, status, value, formula});
}

// The number of values decides how many value columns the row names: {3, 1.5, 1.5} fills value1 to
// value3, and a fourth value adds value4. Columns that are not named keep the table's default,
// which is NULL where none is declared.
inline void addTolerance(int colorId, const QVariant& templateTolerance, const QString& type,
                         const QString& colorTypeName, const QString& illumObs, const QList<double>& values)
{
    QStringList columns{QStringLiteral("color_id"), QStringLiteral("TemplateTolerance"), QStringLiteral("ToleranceType"),
                        QStringLiteral("ToleranceColorType"), QStringLiteral("IllumObs")};
    QVariantList row{colorId, templateTolerance, type, colorTypeName, illumObs};
    for (int i = 0; i < values.size(); ++i) {
        // The list counts from 0 but the columns from 1.
        columns << QStringLiteral("value%1").arg(i + 1);
        row << values.at(i);
    }
    insert(QStringLiteral("job_templates_tolerances"), columns, row);
}

// A process solid "Cyan" with a 50 % tint carrying a tone value.
inline void processTemplate()
{
    const int t = addTemplate(QStringLiteral("Process Set"), 1);
    addConfiguration(t, QStringLiteral("D50/2"), 1, 2, 0, 1);
    const int spec = addSpecification(t, QStringLiteral("D50"), 2, QStringLiteral("VOKZ"));
    const int cyan = addPatch(t, QStringLiteral("Cyan"), QStringLiteral("{c-1}"), Patch{2, 5, QStringLiteral("Cyan")});
    // Gives the solid a spectrum and a density but no Lab row, while the tint below gets Lab and a
    // tone value but no spectrum, so the two patches exercise different tables.
    addReflectance(cyan, spec, QStringLiteral("M1"), 0.5, 0.01);
    addDensity(cyan, 1, 1.45, 1);
    Patch tint{3, 5, QStringLiteral("Cyan")};
    // The constructor does not take the percentage, so it has to be set before addPatch() writes
    // the row.
    tint.percentage = 50;
    const int tintId = addPatch(t, QStringLiteral("Cyan 50"), QStringLiteral("{c-2}"), tint);
    addLab(tintId, spec, QStringLiteral("M1"), 70.5, -20.25, -30);
    addTone(tintId, spec, QStringLiteral("M1"), 1, 48, QStringLiteral("MURRAY-DAVIES"));
}

// A PSO template: a spot solid and an overprint, with the M3 trapping flag set.
inline void psoTemplate()
{
    const int t = addTemplate(QStringLiteral("PSO Coated"), 3);
    addConfiguration(t, QStringLiteral("D50/2"), 2, 1, 1, 3);
    Patch spot{2, 1, QStringLiteral("Rubine")};
    // The patch's wavelength, 500, differs from the 510 stored with its density below, so reading
    // one in place of the other gives a different number.
    spot.spectralWaveLength = 500;
    spot.m0type = QStringLiteral("SPECTRAL");
    spot.m3type = QStringLiteral("LAB");
    const int rubine = addPatch(t, QStringLiteral("Rubine Red"), QStringLiteral("{p-1}"), spot);
    addDensity(rubine, 3, 1.2, 7, 510);
    Patch overprint{4, 2, QStringLiteral("Rubine"), QStringLiteral("Cyan")};
    // A fractional dot area, which a reader that rounds to whole numbers would not return
    // unchanged.
    overprint.targetDotArea = 85.5;
    addPatch(t, QStringLiteral("Rubine+Cyan"), QStringLiteral("{p-2}"), overprint);
}

// A grey balance with a paper patch: tolerances in the patch-type, general
// and density forms.
inline void grayTemplate()
{
    const int t = addTemplate(QStringLiteral("Gray Set"), 2, QStringLiteral("true"));
    // These conditions use D65/10 while the tolerances below use D50/2, so the two illuminant
    // settings of this template can be told apart.
    addConfiguration(t, QStringLiteral("D65/10"), 4, 1, 2, 0);
    Patch paper{1, 4};
    const int paperId = addPatch(t, QStringLiteral("Paper"), QStringLiteral("{g-1}"), paper);
    // A three-value tolerance; the density one after it for the same colour has four values and so
    // also fills value4.
    addTolerance(paperId, 1, QStringLiteral("dLAB"), QStringLiteral("Substrate"), QStringLiteral("D50/2"), {3, 1.5, 1.5});
    addTolerance(paperId, 1, QStringLiteral("dDensity"), QStringLiteral("Substrate"), QStringLiteral("D50/2"),
                 {0.05, 0.04, 0.03, 0.02});
    Patch gray{5, 3, QStringLiteral("Cyan"), QStringLiteral("Magenta"), QStringLiteral("Yellow")};
    gray.nominal = 50;
    const int grayId = addPatch(t, QStringLiteral("Gray 50"), QStringLiteral("{g-2}"), gray);
    addTolerance(grayId, 1, QStringLiteral("dE00"), QStringLiteral("Graybalance"), QStringLiteral("D50/2"), {2, 1, 1, 1});
    addTolerance(grayId, 1, QStringLiteral("dEcmc"), QStringLiteral("Graybalance"), QStringLiteral("D50/2"), {2, 2, 1});
    // Differs from the paper's "dLAB" in letter case as well as in colour type, so both spellings
    // occur among the stored rows.
    addTolerance(grayId, 1, QStringLiteral("dLab"), QStringLiteral("Graybalance"), QStringLiteral("D50/2"), {2, 2, 2});
}

} // namespace TemplateRows
