#pragma once

#include "ColorLibrary.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "UserProfile.h"

#include <QStringList>

// What tells an old item from its replacement in the overwrite tests: a
// library's colour names in order, a template's patch names in order, a
// profile's tool labels sorted.
namespace OverwriteFingerprints {

inline QString colorNames(const Ombrel::ColorLibrary& library)
{
    QStringList names;
    for (const Ombrel::ColorLibraryColor* color : library.colors())
        names << color->name();
    return names.join(QLatin1Char(','));
}

inline QString patchNames(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList names;
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches())
        names << patch->name();
    return names.join(QLatin1Char(','));
}

inline QString toolLabels(const UserProfile& profile)
{
    QStringList labels;
    for (const Tool& tool : profile.tools)
        labels << tool.getLabel();
    labels.sort();
    return labels.join(QLatin1Char(','));
}

// A profile's tools sorted, each with its label, type and the functions it has switched on.
inline QString tools(const UserProfile& profile)
{
    QStringList prints;
    for (const Tool& tool : profile.tools)
        prints << QStringLiteral("%1/%2/%3").arg(tool.getLabel()).arg(int(tool.getToolType()))
                      .arg(tool.getActiveFunctions().getActiveSettings());
    prints.sort();
    return prints.join(QLatin1Char(','));
}

} // namespace OverwriteFingerprints
