#include "RepeatedSolidNames.h"

#include "FreeNames.h"
#include "JobTemplateColor.h"
#include "ModelLog.h"
#include "NoticeList.h"

#include <QHash>
#include <QSet>

namespace Ombrel {

namespace {

// Unnamed solids are left as they are: no ink name can mean them.
bool isNamedSolid(const JobTemplateColor* patch)
{
    return patch->patch().patchType == Patch::PatchTypeSolid && !patch->name().isEmpty();
}

void inTemplateOrder(const QList<JobTemplateColor*>& patches, QList<JobTemplateColor*>* ordered)
{
    for (JobTemplateColor* patch : patches) {
        ordered->append(patch);
        inTemplateOrder(patch->childPatches(), ordered);
    }
}

bool isTintOfASolid(const JobTemplateColor* patch, const QHash<QString, FreeNames>& solids)
{
    return patch->patch().patchType == Patch::PatchTypeTint && solids.contains(patch->patch().inkOne);
}

// Gives `tint` the first free "<name> (n)" among `taken` when a tint before it
// under the same solid (`seen`) has its name already.
void renameWhenSeen(JobTemplateColor* tint, const QString& solid, QSet<QString>& seen, FreeNames& taken,
                    QList<RepeatedSolidNames::Renaming>* renamed)
{
    const QString name = tint->name();
    if (!seen.contains(name)) {
        seen.insert(name);
        return;
    }
    const QString unique = taken.takeFreeName(name);
    tint->setName(unique);
    renamed->append({name, unique, solid});
}

} // namespace

QList<RepeatedSolidNames::Renaming> RepeatedSolidNames::makeUnique(const QList<JobTemplateColor*>& patches)
{
    QList<JobTemplateColor*> ordered;
    inTemplateOrder(patches, &ordered);
    QList<Renaming> renamed;
    renameLaterSolids(ordered, &renamed);
    renameLaterTints(ordered, &renamed);
    return renamed;
}

void RepeatedSolidNames::renameLaterSolids(const QList<JobTemplateColor*>& ordered, QList<Renaming>* renamed)
{
    FreeNames taken(MaxNameLength);
    bool repeated = false;
    for (const JobTemplateColor* patch : ordered) {
        if (!isNamedSolid(patch))
            continue;
        repeated = repeated || taken.isTaken(patch->name());
        taken.take(patch->name());
    }
    if (!repeated)
        return;

    // What an ink name read so far means: the name now held by the nearest
    // solid of that name. A solid's tints follow it directly, so they mean it.
    QHash<QString, QString> nearest;
    auto follow = [&nearest](QString& ink) { ink = nearest.value(ink, ink); };
    for (JobTemplateColor* patch : ordered) {
        Patch& description = patch->patch();
        if (!isNamedSolid(patch)) {
            follow(description.inkOne);
            follow(description.inkTwo);
            follow(description.inkThree);
            continue;
        }
        const QString name = patch->name();
        if (!nearest.contains(name)) {
            nearest.insert(name, name);
            continue;
        }
        const QString unique = taken.takeFreeName(name);
        patch->setName(unique);
        if (description.inkOne == name)
            description.inkOne = unique;
        nearest.insert(name, unique);
        renamed->append({name, unique, QString()});
    }
}

void RepeatedSolidNames::renameLaterTints(const QList<JobTemplateColor*>& ordered, QList<Renaming>* renamed)
{
    // With every solid name unique, a tint's ink one names the solid whose
    // tints it joins, wherever it stands in the template. Tints of an ink no
    // solid has stay as they are.
    QHash<QString, FreeNames> takenBySolid;
    for (const JobTemplateColor* patch : ordered) {
        if (isNamedSolid(patch))
            takenBySolid.insert(patch->name(), FreeNames(MaxNameLength));
    }
    for (const JobTemplateColor* patch : ordered) {
        if (isTintOfASolid(patch, takenBySolid))
            takenBySolid.find(patch->patch().inkOne)->take(patch->name());
    }
    QHash<QString, QSet<QString>> seenBySolid;
    for (JobTemplateColor* patch : ordered) {
        if (!isTintOfASolid(patch, takenBySolid))
            continue;
        const QString& solid = patch->patch().inkOne;
        renameWhenSeen(patch, solid, seenBySolid[solid], *takenBySolid.find(solid), renamed);
    }
}

QList<RepeatedSolidNames::Renaming> RepeatedSolidNames::makeTintNamesUnique(const JobTemplateColor& solid)
{
    QList<JobTemplateColor*> tints;
    FreeNames taken(MaxNameLength);
    for (JobTemplateColor* child : solid.childPatches()) {
        if (child->patch().patchType != Patch::PatchTypeTint)
            continue;
        tints.append(child);
        taken.take(child->name());
    }
    QList<Renaming> renamed;
    QSet<QString> seen;
    for (JobTemplateColor* tint : tints)
        renameWhenSeen(tint, solid.name(), seen, taken, &renamed);
    return renamed;
}

QString RepeatedSolidNames::notice(const QList<Renaming>& renamed)
{
    QStringList lines;
    for (const Renaming& renaming : renamed)
        lines << (renaming.solid.isEmpty() ? tr("%1 is now %2").arg(renaming.name, renaming.unique)
                                           : tr("%1 of %2 is now %3").arg(renaming.name, renaming.solid, renaming.unique));
    return tr("The job template holds several solids of one name or several tints of one name under one solid. To "
              "keep every patch and measurement, the later ones were renamed:\n%1")
        .arg(NoticeList::join(lines, "Job template patch renamed:"));
}

} // namespace Ombrel
