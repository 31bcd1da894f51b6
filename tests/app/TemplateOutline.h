#pragma once

// Job templates written and read as one line of text, for the tests of the
// job-template pages. Patches are separated by ";":
//   "P Paper"          a paper named Paper ("P" alone: an unnamed paper)
//   "S Cyan 25 50"     a solid Cyan with the tints of 25 % and 50 %
//   "G Gray1 48 50"    a grey balance with percentage 48 and nominal 50
//   "T Cyan 50"        a tint of ink Cyan at 50 % on its own: stored as its
//                      own row at that place, built at the template's top
// Tints are named after their solid (or ink) and percentage ("Cyan 25").

#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "TemplateRows.h"

#include <QStringList>

namespace TemplateOutline {

inline Ombrel::JobTemplateColor* patch(Ombrel::Patch::EPatchType type, const QString& name, const QString& ink,
                                       int percentage = 0, int nominal = 0)
{
    auto* color = new Ombrel::JobTemplateColor;
    color->setName(name);
    Ombrel::Patch description;
    description.patchType = type;
    description.name = name;
    description.inkOne = ink;
    description.percentage = percentage;
    description.percentageNominal = nominal;
    color->setPatch(description);
    return color;
}

inline void build(Ombrel::JobTemplate& jobTemplate, const QString& outline)
{
    for (const QString& part : outline.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = words.value(0);
        const QString name = words.value(1);
        if (kind == QLatin1String("P")) {
            jobTemplate.AddColor(patch(Ombrel::Patch::PatchTypePaper, name, QString()));
        } else if (kind == QLatin1String("S")) {
            Ombrel::JobTemplateColor* solid = patch(Ombrel::Patch::PatchTypeSolid, name, name);
            for (int i = 2; i < words.size(); ++i) {
                const int percentage = words.at(i).toInt();
                solid->AddChildPatch(patch(Ombrel::Patch::PatchTypeTint, QStringLiteral("%1 %2").arg(name).arg(percentage),
                                           name, percentage, percentage));
            }
            jobTemplate.AddColor(solid);
        } else if (kind == QLatin1String("G")) {
            jobTemplate.AddColor(patch(Ombrel::Patch::PatchTypeGrayBalance, name, QString(), words.value(2).toInt(),
                                       words.value(3).toInt()));
        } else if (kind == QLatin1String("T")) {
            const int percentage = words.value(2).toInt();
            jobTemplate.AddColor(patch(Ombrel::Patch::PatchTypeTint, QStringLiteral("%1 %2").arg(name).arg(percentage),
                                       name, percentage, percentage));
        }
    }
}

// Writes the outlined template row by row into the program's database, each
// patch with L*a*b* values under M1 measured at 45/0, with a configuration of
// D50/2 and the given colour measurement condition; returns the template's id.
inline int store(const QString& name, const QString& outline, int colorCondition = 0)
{
    const int t = TemplateRows::addTemplate(name, 1);
    TemplateRows::addConfiguration(t, QStringLiteral("D50/2"), 5, 2, colorCondition, 1);
    const int spec = TemplateRows::addSpecification(t, QStringLiteral("D50"), 2, QStringLiteral("VOKZ"));
    // The instrument's geometry, which CxF3 files must carry.
    LocalContent::run(QStringLiteral("UPDATE job_templates_colorspecification SET singleAngleConfig = 'Annular', "
                                     "illumAngle = 45, measAngle = 0 WHERE id = ?"),
                      {spec});
    int count = 0;
    auto add = [&](const QString& patchName, const TemplateRows::Patch& patch) {
        ++count;
        const int id = TemplateRows::addPatch(t, patchName, QStringLiteral("{%1-%2}").arg(t).arg(count), patch);
        TemplateRows::addLab(id, spec, QStringLiteral("M1"), 95.0 - 4 * count, count, -count);
    };
    for (const QString& part : outline.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        TemplateRows::Patch patch;
        patch.colorType = 5;
        if (words.value(0) == QLatin1String("P")) {
            patch.patchType = 1;
            patch.colorType = 4;
            add(words.value(1), patch);
        } else if (words.value(0) == QLatin1String("S")) {
            patch.inkOne = words.value(1);
            add(words.value(1), patch);
            patch.patchType = 3;
            for (int i = 2; i < words.size(); ++i) {
                patch.percentage = patch.nominal = words.at(i).toInt();
                add(QStringLiteral("%1 %2").arg(words.value(1), words.at(i)), patch);
            }
        } else if (words.value(0) == QLatin1String("G")) {
            patch.patchType = 5;
            patch.colorType = 3;
            patch.percentage = words.value(2).toInt();
            patch.nominal = words.value(3).toInt();
            add(words.value(1), patch);
        } else if (words.value(0) == QLatin1String("T")) {
            patch.patchType = 3;
            patch.inkOne = words.value(1);
            patch.percentage = patch.nominal = words.value(2).toInt();
            add(QStringLiteral("%1 %2").arg(words.value(1), words.value(2)), patch);
        }
    }
    return t;
}

inline QString describe(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList parts;
    for (const Ombrel::JobTemplateColor* color : jobTemplate.patches()) {
        const Ombrel::Patch& description = color->patch();
        QStringList words;
        switch (description.patchType) {
        case Ombrel::Patch::PatchTypePaper:
            words << QStringLiteral("P");
            break;
        case Ombrel::Patch::PatchTypeSolid:
            words << QStringLiteral("S");
            break;
        case Ombrel::Patch::PatchTypeGrayBalance:
            words << QStringLiteral("G");
            break;
        case Ombrel::Patch::PatchTypeTint:
            words << QStringLiteral("T") << description.inkOne << QString::number(description.percentage);
            parts << words.join(QLatin1Char(' '));
            continue;
        default:
            words << QString::number(int(description.patchType));
            break;
        }
        if (!color->name().isEmpty())
            words << color->name();
        for (const Ombrel::JobTemplateColor* tint : color->childPatches())
            words << QString::number(tint->patch().percentage);
        if (description.patchType == Ombrel::Patch::PatchTypeGrayBalance)
            words << QString::number(description.percentage) << QString::number(description.percentageNominal);
        parts << words.join(QLatin1Char(' '));
    }
    return parts.join(QLatin1Char(';'));
}

} // namespace TemplateOutline
