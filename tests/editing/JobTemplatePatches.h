#pragma once

// Job-template patches for the tests of the job-template editor, written as
// short words:
//   "P Paper"            a paper named Paper
//   "S Cyan spot 25 75"  a spot solid Cyan (without "spot": process cyan)
//                        with tints of 25 % and 75 %, named "Cyan 25", "Cyan 75"
//   "O Red Magenta Yellow"  an overprint Red of two inks
//   "G Gray 48 50"       a grey balance with percentage 48, nominal 50
// A word "+" after a patch gives it (or its last tint) L*a*b* data under M0.
// Every tint's target is its percentage + 1, so tests see which tint kept it.

#include "ColorDataLabLch.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"

#include <QStringList>

#include <memory>

namespace JobTemplatePatches {

inline Ombrel::JobTemplateColor* patch(Ombrel::Patch::EPatchType type, const QString& name)
{
    auto* color = new Ombrel::JobTemplateColor;
    color->setName(name);
    Ombrel::Patch description;
    description.patchType = type;
    description.name = name;
    color->setPatch(description);
    return color;
}

inline void giveLab(Ombrel::JobTemplateColor& color, Ombrel::EFilter filter = Ombrel::FilterM0, double lightness = 60.0)
{
    color.setColorData(std::make_unique<Ombrel::ColorLibraryColor::ColorDataLabLch>(QVector<double>{lightness, 10.0, -20.0}),
                       filter, Ombrel::ColorSpaceLab);
}

inline Ombrel::JobTemplateColor* solid(const QString& words)
{
    const QStringList parts = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = parts.value(0);
    Ombrel::JobTemplateColor* result = patch(Ombrel::Patch::PatchTypeSolid, name);
    result->patch().inkOne = name;
    result->patch().patchColorType = Ombrel::ColorTypeProcessCyan;
    Ombrel::JobTemplateColor* last = result;
    for (const QString& word : parts.mid(1)) {
        if (word == QLatin1String("spot")) {
            result->patch().patchColorType = Ombrel::ColorTypeSpot;
        } else if (word == QLatin1String("+")) {
            giveLab(*last);
        } else {
            const int percentage = word.toInt();
            last = patch(Ombrel::Patch::PatchTypeTint, QStringLiteral("%1 %2").arg(name).arg(percentage));
            last->patch().inkOne = name;
            last->patch().percentage = last->patch().percentageNominal = percentage;
            last->patch().targetDotArea = percentage + 1;
            last->patch().patchColorType = result->patch().patchColorType;
            result->AddChildPatch(last);
        }
    }
    return result;
}

inline void build(Ombrel::JobTemplate& jobTemplate, const QString& outline)
{
    for (const QString& part : outline.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList words = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString kind = words.value(0);
        Ombrel::JobTemplateColor* added = nullptr;
        if (kind == QLatin1String("P")) {
            added = patch(Ombrel::Patch::PatchTypePaper, words.value(1));
            added->patch().patchColorType = Ombrel::ColorTypeSubstrate;
        } else if (kind == QLatin1String("S")) {
            added = solid(QStringList(words.mid(1)).join(QLatin1Char(' ')));
        } else if (kind == QLatin1String("O")) {
            added = patch(Ombrel::Patch::PatchTypeOverprint, words.value(1));
            added->patch().inkOne = words.value(2);
            added->patch().inkTwo = words.value(3);
            added->patch().patchColorType = Ombrel::ColorTypeOverprint;
        } else if (kind == QLatin1String("G")) {
            added = patch(Ombrel::Patch::PatchTypeGrayBalance, words.value(1));
            added->patch().percentage = words.value(2).toInt();
            added->patch().percentageNominal = words.value(3).toInt();
            added->patch().patchColorType = Ombrel::ColorTypeGrayBalance;
        }
        if (!added)
            continue;
        if (kind != QLatin1String("S") && words.contains(QStringLiteral("+")))
            giveLab(*added);
        jobTemplate.AddColor(added);
    }
}

// A solid's tints as "name:target", with "+" for data: "Cyan_25%:26+ Cyan_50%:0".
inline QString tints(const Ombrel::JobTemplateColor& solid)
{
    QStringList words;
    for (const Ombrel::JobTemplateColor* tint : solid.childPatches())
        words << QStringLiteral("%1:%2%3")
                     .arg(tint->name())
                     .arg(tint->patch().targetDotArea)
                     .arg(tint->colorDataMap().isEmpty() ? QString() : QStringLiteral("+"));
    return words.join(QLatin1Char(' '));
}

// The top-level patches' names, in order.
inline QString names(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList words;
    for (const Ombrel::JobTemplateColor* color : jobTemplate.patches())
        words << color->name();
    return words.join(QLatin1Char(' '));
}

inline QList<int> percentages(const QString& text)
{
    QList<int> values;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        values << word.toInt();
    return values;
}

} // namespace JobTemplatePatches
