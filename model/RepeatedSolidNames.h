#pragma once

#include "NoticeList.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

namespace Ombrel {

class JobTemplateColor;

// A job template read from a file or the instrument may hold several solids
// of one name, while the local database files each tint under the solid its
// ink names. Where such a template comes in, the later solids of a name are
// renamed, "Cyan (2)", "Cyan (3)", ..., each unique among the template's solid
// names, so that every patch and measurement keeps its place.
//
// In the template's order (a patch, then its children), a tint, overprint or
// grey balance means by an ink name the nearest solid of that name before it
// (the first one when none precedes it); a tint held by a solid follows that
// solid. Their ink names follow the solid they mean.
//
// The database likewise files one tint of a name under a solid, so then the
// later tints of a name that mean one solid (by their ink one, held by it or
// not) are renamed the same way, unique among that solid's tint names.
// Overprints and grey balances are filed by themselves and keep their names.
class RepeatedSolidNames
{
    Q_DECLARE_TR_FUNCTIONS(RepeatedSolidNames)

public:
    // One renamed patch: its name as read, its new name and, for a tint, the
    // name of the solid it means (empty for a solid).
    struct Renaming
    {
        QString name;
        QString unique;
        QString solid;
    };

    // Renames in `patches` (in the template's order) and returns what was
    // renamed, in order; empty when every solid name is unique.
    static QList<Renaming> makeUnique(const QList<JobTemplateColor*>& patches);
    // Renames, by the same rule, the later tints `solid` holds whose name an
    // earlier one of them has, each unique among that solid's tint names; for
    // a template whose tints are already filed under their solid (whatever
    // the solid names) where a tint's name is its key. Returns what was
    // renamed, in order.
    static QList<Renaming> makeTintNamesUnique(const JobTemplateColor& solid);
    // The renamings the notice names; the rest are counted there and logged.
    static constexpr int NoticeLines = NoticeList::ShownLines;

    // What the operator is told about the renamed patches, in one text: the
    // first NoticeLines renamings, then "… and N more" for the others, each
    // of which goes to the log ("ombrel.model", info).
    static QString notice(const QList<Renaming>& renamed);

private:
    // `ordered`: the template's patches in its order, children after their patch.
    static void renameLaterSolids(const QList<JobTemplateColor*>& ordered, QList<Renaming>* renamed);
    static void renameLaterTints(const QList<JobTemplateColor*>& ordered, QList<Renaming>* renamed);
};

} // namespace Ombrel
