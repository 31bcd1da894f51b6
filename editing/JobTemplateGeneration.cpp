/*
 * Works out tints and grey-balance patches from lists of percentages. Tints are children of their
 * solid: the whole set is taken off, matched, completed, sorted, renamed and attached again.
 * Grey-balance patches belong to the template itself and are only added. In both cases the list of
 * percentages is a working copy from which each matching patch strikes one entry; what remains
 * gets new patches.
 */
#include "JobTemplateGeneration.h"

#include "JobTemplate.h"
#include "JobTemplateColor.h"

#include <QCoreApplication>

#include <algorithm>

namespace JobTemplateGeneration {

QString tintName(const QString& solid, int percentage)
{
    // The last percent sign is literal, because no digit follows it.
    return QStringLiteral("%1_%2%").arg(solid).arg(percentage);
}

bool holdsEnteredValues(const Ombrel::JobTemplateColor& patch)
{
    return !patch.colorDataMap().isEmpty() || !patch.tolerances().isEmpty();
}

QStringList generateTintsForSolid(Ombrel::JobTemplateColor& solid, const QList<int>& percentages)
{
    // mid() accepts a shorter list as it is. With 25, 50, 75 configured and tints of 20, 50 and
    // 50, the first 50 is kept, the other two go, and 25 and 75 are left for new tints.
    QList<int> wanted = percentages.mid(0, MaximumTints);
    QStringList removed;
    QList<Ombrel::JobTemplateColor*> kept;
    // Each configured entry takes at most one tint of its percentage, the
    // first in tint order; the others go.
    const QList<Ombrel::JobTemplateColor*> tints = solid.childPatches();
    // The loop runs over a copy of the child list, since its body takes children out of the solid.
    for (Ombrel::JobTemplateColor* tint : tints) {
        if (wanted.removeOne(tint->patch().percentage)) {
            kept << solid.TakeChildPatch(tint);
            continue;
        }
        // The name has to be read before the tint leaves the solid.
        if (holdsEnteredValues(*tint))
            removed << tint->name();
        solid.RemoveChildPatch(tint);
    }
    const Ombrel::Patch& solidPatch = solid.patch();
    for (int percentage : wanted) {
        auto* tint = new Ombrel::JobTemplateColor;
        Ombrel::Patch patch;
        patch.patchType = Ombrel::Patch::PatchTypeTint;
        patch.patchColorType = solidPatch.patchColorType;
        patch.inkOne = solid.name();
        patch.percentageNominal = percentage;
        patch.percentage = percentage;
        tint->setPatch(patch);
        kept << tint;
    }
    // The sort is stable, so of two equal percentages the tint that already existed stays ahead of
    // a new one.
    std::stable_sort(kept.begin(), kept.end(), [](const Ombrel::JobTemplateColor* a, const Ombrel::JobTemplateColor* b) {
        return a->patch().percentage < b->patch().percentage;
    });
    // Kept tints are renamed too, so they follow a solid whose name has changed. The name is held
    // twice, in the colour and in its patch, and both must agree.
    for (Ombrel::JobTemplateColor* tint : kept) {
        const QString name = tintName(solid.name(), tint->patch().percentage);
        tint->setName(name);
        tint->patch().name = name;
        solid.AddChildPatch(tint);
    }
    return removed;
}

void generateGrayBalances(Ombrel::JobTemplate& jobTemplate, const QList<int>& percentages)
{
    QList<int> missing = percentages;
    for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        const Ombrel::Patch& description = patch->patch();
        if (description.patchType != Ombrel::Patch::PatchTypeGrayBalance)
            continue;
        // A patch with percentage 0 and nominal percentage 50 strikes out 50. A value that is not
        // in the list changes nothing.
        missing.removeOne(description.percentage < 1 ? description.percentageNominal : description.percentage);
    }
    for (int percentage : missing) {
        auto* gray = new Ombrel::JobTemplateColor;
        const QString name = QCoreApplication::translate("JobTemplateControlForm", "Gray_%1%").arg(percentage);
        gray->setName(name);
        Ombrel::Patch patch;
        patch.patchType = Ombrel::Patch::PatchTypeGrayBalance;
        patch.patchColorType = Ombrel::ColorTypeGrayBalance;
        patch.name = name;
        patch.percentageNominal = percentage;
        patch.percentage = percentage;
        gray->setPatch(patch);
        // Patches are added only after the loop over the template's patches has ended, so that
        // list does not change while it is read.
        jobTemplate.AddColor(gray);
    }
}

void setTintsSpectralWavelength(Ombrel::JobTemplateColor& solid)
{
    // generateTintsForSolid does not touch wavelengths, so a changed wavelength of the solid
    // reaches its tints only through this call.
    for (Ombrel::JobTemplateColor* tint : solid.childPatches())
        tint->patch().spectralWavelength = solid.patch().spectralWavelength;
}

} // namespace JobTemplateGeneration
