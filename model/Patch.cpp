#include "Patch.h"

namespace Ombrel {

namespace {

struct PatchTypeWord {
    Patch::EPatchType type;
    QLatin1String word;
};

// In the order in which texts are searched: "Paper" before "Tint", so that a
// text naming both is a paper patch.
const PatchTypeWord patchTypeWords[] = {
    {Patch::PatchTypePaper, QLatin1String("Paper")},
    {Patch::PatchTypeSolid, QLatin1String("Solid")},
    {Patch::PatchTypeTint, QLatin1String("Tint")},
    {Patch::PatchTypeOverprint, QLatin1String("Overprint")},
    {Patch::PatchTypeGrayBalance, QLatin1String("Graybalance")},
};

} // namespace

QString PatchTypeName(Patch::EPatchType patchType)
{
    for (const PatchTypeWord& entry : patchTypeWords) {
        if (entry.type == patchType)
            return entry.word;
    }
    return QString();
}

Patch::EPatchType PatchTypeFromName(const QString& text)
{
    for (const PatchTypeWord& entry : patchTypeWords) {
        if (text.contains(entry.word, Qt::CaseInsensitive))
            return entry.type;
    }
    return Patch::PatchTypeNone;
}

} // namespace Ombrel
