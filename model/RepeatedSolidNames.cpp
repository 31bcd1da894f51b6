#include "RepeatedSolidNames.h"

#include "JobTemplateColor.h"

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

// The first "<name> (n)", n from 2, that no solid holds yet.
QString freeName(const QString& name, const QSet<QString>& taken)
{
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

} // namespace

QList<RepeatedSolidNames::Renaming> RepeatedSolidNames::makeUnique(const QList<JobTemplateColor*>& patches)
{
    QList<JobTemplateColor*> ordered;
    inTemplateOrder(patches, &ordered);
    QSet<QString> taken;
    bool repeated = false;
    for (const JobTemplateColor* patch : ordered) {
        if (!isNamedSolid(patch))
            continue;
        repeated = repeated || taken.contains(patch->name());
        taken.insert(patch->name());
    }
    QList<Renaming> renamed;
    if (!repeated)
        return renamed;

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
        const QString unique = freeName(name, taken);
        taken.insert(unique);
        patch->setName(unique);
        if (description.inkOne == name)
            description.inkOne = unique;
        nearest.insert(name, unique);
        renamed.append({name, unique});
    }
    return renamed;
}

QString RepeatedSolidNames::notice(const QList<Renaming>& renamed)
{
    QStringList lines;
    for (const Renaming& renaming : renamed)
        lines << tr("%1 is now %2").arg(renaming.first, renaming.second);
    return tr("The job template holds several solids of one name. To keep every patch and measurement, the later "
              "solids were renamed:\n%1")
        .arg(lines.join(QLatin1Char('\n')));
}

} // namespace Ombrel
