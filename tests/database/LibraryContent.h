/*
 * Fills colour libraries and job templates with fixed, predictable data and reads the stored
 * tables back as a list of text. Small setters wrap one kind of colour data each; fill combines
 * them into a complete colour, which fillLibrary uses directly and fillTemplate through patch. The
 * same two specification objects, for M0 and M2, are registered with the container and attached to
 * the data of its colours. Taking a dump before and after a store and comparing the two lists
 * shows any changed row.
 */
#pragma once

// In-memory colour libraries and job templates for the whole-library store and
// read tests, and a dump of every library table to compare a database before
// and after a store.

#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorSpecification.h"
#include "DatabaseFixture.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"

namespace LibraryContent {

using Ombrel::ColorLibraryColor;

// A spectrum that differs in every value; `level` scales it (a dark colour
// stays far below 0.1).
inline QVector<double> spectrum(double level)
{
    QVector<double> values;
    // Gives 31 rising values: level 1 runs from 0.2 to 0.8, level 0.01 from 0.002 to 0.008. No two
    // are equal, so a swapped or shifted value is noticed.
    for (int i = 0; i < 31; ++i)
        values.append(level * (0.2 + 0.02 * i));
    return values;
}

inline void setSpectrum(ColorLibraryColor& color, Ombrel::EFilter filter, const QVector<double>& values,
                        const QSharedPointer<Ombrel::ColorSpecification>& spec)
{
    ColorLibraryColor::ColorDataDoubles data(values);
    data.setSpecification(spec);
    color.setColorData(data, filter, Ombrel::ColorSpaceSpectral);
}

// L*a*b* and L*C*h share one data class; only the colour space argument tells them apart, so it
// has to match the meaning of the three values.
inline void setLab(ColorLibraryColor& color, Ombrel::EFilter filter, Ombrel::EColorSpace space,
                   const QVector<double>& values, const QSharedPointer<Ombrel::ColorSpecification>& spec)
{
    ColorLibraryColor::ColorDataLabLch data(values);
    data.setSpecification(spec);
    color.setColorData(data, filter, space);
}

inline Tolerance tolerance(Tolerance::EToleranceType type, double first)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = Ombrel::FilterM0;
    t.WhiteBase = Ombrel::WhiteBasePaper;
    t.DensityStatus = Ombrel::DensityStatusE;
    // The six values differ from each other and from those of the second tolerance in fill: 0.5
    // gives 1.5 to 6.5, and 1.5 gives 2.5 to 7.5.
    for (int i = 1; i <= 6; ++i)
        t.SetValue(i, first + i);
    return t;
}

// Fills a colour with the data of the round trip: M0 and M2 spectra, L*a*b*,
// L*C*h, a density and two tolerances.
inline void fill(ColorLibraryColor& color, const QString& name, double level, const QVector<double>& lab,
                 const QSharedPointer<Ombrel::ColorSpecification>& m0,
                 const QSharedPointer<Ombrel::ColorSpecification>& m2)
{
    color.setName(name);
    // The guid is derived from the name, so two colours of the same name would also share their
    // guid.
    color.setGuid(QStringLiteral("guid-") + name);
    setSpectrum(color, Ombrel::FilterM0, spectrum(level), m0);
    // The factor 0.9 keeps the M2 spectrum different from the M0 one, so mixing up the filters
    // shows.
    setSpectrum(color, Ombrel::FilterM2, spectrum(level * 0.9), m2);
    setLab(color, Ombrel::FilterM0, Ombrel::ColorSpaceLab, lab, m0);
    // Only L* is taken from lab, which must therefore not be empty. Chroma and hue are fixed and
    // not computed: a grey of (50, 0, 0) still carries 12.5 and 270.25, so a reader that derives
    // L*C*h from L*a*b* would be caught.
    setLab(color, Ombrel::FilterM0, Ombrel::ColorSpaceLch, {lab.at(0), 12.5, 270.25}, m0);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(m0);
    density.setDensityValue(1.45);
    density.setDensityStatus(Ombrel::DensityStatusT);
    density.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    density.setSingleWaveLength(450);
    color.setColorData(density, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
    color.addTolerance(tolerance(Tolerance::ToleranceDE00, 0.5));
    color.addTolerance(tolerance(Tolerance::ToleranceDLab, 1.5));
}

// Two colours: a neutral grey with L*a*b* (50, 0, 0) and a dark one with
// (0, -1, -1); recipes on the first.
inline void fillLibrary(Ombrel::ColorLibrary& library, int colors = 2)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    library.colorSpecifications().AddSpecification(m0);
    library.colorSpecifications().AddSpecification(m2);
    library.setVersion(QStringLiteral("3.1"));
    // A fixed time in UTC, so the stored date does not depend on the time zone of the machine.
    library.setVersionDate(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        // Even indexes are grey: C1 is grey, C2 dark, and with three colours C3 is grey again and
        // has recipes too.
        const bool grey = i % 2 == 0;
        fill(*color, QStringLiteral("C%1").arg(i + 1), grey ? 1.0 : 0.01,
             grey ? QVector<double>{50, 0, 0} : QVector<double>{0, -1, -1}, m0, m2);
        // The filters get recipes of different length, two colorants for M0 and one for M2, with a
        // different amount of Cyan in each.
        if (grey)
            color->setRecipes({{Ombrel::FilterM0, {{QStringLiteral("Cyan"), 12.5}, {QStringLiteral("Base"), 87.5}}},
                               {Ombrel::FilterM2, {{QStringLiteral("Cyan"), 13.0}}}});
        library.AddColor(color);
    }
}

// The returned colour is allocated here and not deleted; the caller passes it on to a template or
// a parent patch. L* follows the level, so 0.5 gives (25, 0, 0).
inline Ombrel::JobTemplateColor* patch(const QString& name, Ombrel::Patch::EPatchType type, Ombrel::EColorType colorType,
                                       const QString& ink, double level,
                                       const QSharedPointer<Ombrel::ColorSpecification>& m0,
                                       const QSharedPointer<Ombrel::ColorSpecification>& m2)
{
    auto* color = new Ombrel::JobTemplateColor;
    fill(*color, name, level, {level * 50, 0, 0}, m0, m2);
    color->patch().patchType = type;
    color->patch().patchColorType = colorType;
    color->patch().inkOne = ink;
    // Only a tint gets 50; every other type gets 100, the paper included.
    color->patch().percentage = type == Ombrel::Patch::PatchTypeTint ? 50 : 100;
    color->patch().percentageNominal = color->patch().percentage;
    color->patch().targetDotArea = 12.5;
    color->patch().spectralWavelength = 550;
    ColorLibraryColor::ColorDataToneValue tone;
    tone.setSpecification(m0);
    tone.setValues({48.5});
    tone.setDensityStatus(Ombrel::DensityStatusT);
    tone.setToneFormula(QStringLiteral("MURRAY-DAVIES"));
    color->setColorData(tone, Ombrel::FilterM0, Ombrel::ColorSpaceToneValue);
    return color;
}

// A spot solid "Spot" with one tint, and a paper.
inline void fillTemplate(Ombrel::JobTemplate& jobTemplate)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    jobTemplate.setTemplateType(2);
    jobTemplate.setReadOnly(true);
    auto* paper = patch(QStringLiteral("Paper"), Ombrel::Patch::PatchTypePaper, Ombrel::ColorTypeSubstrate, QString(), 1.0,
                        m0, m2);
    auto* solid = patch(QStringLiteral("Spot"), Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeSpot,
                        QStringLiteral("Spot"), 0.5, m0, m2);
    // The tint is attached to its solid and not added to the template itself, so it is reachable
    // only as a child. Both carry the ink name Spot.
    solid->AddChildPatch(patch(QStringLiteral("Spot 50"), Ombrel::Patch::PatchTypeTint, Ombrel::ColorTypeSpot,
                               QStringLiteral("Spot"), 0.7, m0, m2));
    jobTemplate.AddColor(paper);
    jobTemplate.AddColor(solid);
}

// Every row of every table that holds library or template content.
inline QStringList dump()
{
    QStringList all;
    // A table not named here is left out of the comparison, so a new content table has to be added
    // to this list.
    for (const char* table : {"color_libraries", "colors", "colorspecification", "reflectances", "lab", "lch",
                              "density", "tolerances", "recipeColorants", "job_templates", "job_templates_colors",
                              "job_templates_colorspecification", "job_templates_reflectances", "job_templates_lab",
                              "job_templates_lch", "job_templates_density", "job_templates_tolerances", "patch_types",
                              "job_templates_tonevalues", "job_templates_tonevalueincreases",
                              "job_templates_configuration"}) {
        // The name goes in front of the rows, so an empty table still leaves an entry and equal
        // rows in different tables cannot be confused.
        all.append(QString::fromLatin1(table));
        // Sorting by rowid gives the lists a fixed order; without it SQLite promises none and
        // equal content could compare as different.
        all += DatabaseFixture::rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(QLatin1String(table)));
    }
    return all;
}

} // namespace LibraryContent
