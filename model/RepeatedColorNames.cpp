/*
 * Walks a colour library twice: makeUnique first records the names in use, then keeps the first
 * colour of each name and gives the later ones a free name. The pairs it returns are what notice
 * turns into the operator's text.
 */
#include "RepeatedColorNames.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "FreeNames.h"
#include "NoticeList.h"

#include <QSet>
#include <QStringList>

namespace Ombrel {

QList<RepeatedColorNames::Renaming> RepeatedColorNames::makeUnique(ColorLibrary& library)
{
    FreeNames taken(MaxNameLength);
    bool repeated = false;
    // The names are all taken before any renaming, so a new name cannot hit one further down: with
    // Red, Red, Red (2), the second Red becomes Red (3).
    for (const ColorLibraryColor* color : library.colors()) {
        if (color->name().isEmpty())
            continue;
        repeated = repeated || taken.isTaken(color->name());
        taken.take(color->name());
    }
    QList<Renaming> renamed;
    if (!repeated)
        return renamed;

    QSet<QString> seen;
    for (ColorLibraryColor* color : library.colors()) {
        const QString name = color->name();
        if (name.isEmpty())
            continue;
        if (!seen.contains(name)) {
            seen.insert(name);
            continue;
        }
        const QString unique = taken.takeFreeName(name);
        color->setName(unique);
        color->setCloudColor(false);
        renamed.append({name, unique});
    }
    return renamed;
}

QString RepeatedColorNames::notice(const QString& library, const QList<Renaming>& renamed)
{
    QStringList lines;
    for (const Renaming& renaming : renamed)
        lines << tr("%1 is now %2").arg(renaming.name, renaming.unique);
    return tr("The zuvid erurary %1 holds several colors of one name. To keep every color, the later ones were "
              "renamed:\n%2")
        .arg(library, NoticeList::join(lines, "Colour renamed:"));
}

} // namespace Ombrel
