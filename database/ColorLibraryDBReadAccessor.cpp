/*
 * Reads a colour library from the database together with the recipes of its colours. The recipes
 * are first collected in one query, keyed by colour id and measurement condition, and each colour
 * then picks up its own when it is finished. That order matters: a colour finished before the
 * recipe query would get none.
 */
#include "ColorLibraryDBReadAccessor.h"

#include "ColorLibrary.h"
#include "ColorLibraryTableSet.h"
#include "DataAccessor.h"


ColorLibraryDBReadAccessor::ColorLibraryDBReadAccessor(QObject* parent)
    : LibraryDBReadAccessor(new ColorLibraryTableSet, parent)
{
}

bool ColorLibraryDBReadAccessor::DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                               const ColorName& colorName)
{
    const DataAccessor::Operation operation("a library read");
    if (operation.refused())
        return false;
    const bool read = _DidPrepareGetLibrary(library, name, colorName) && _DidGetRecipes(name, colorName)
        && _DidGetColors(library, name, colorName);
    // Sent after a failed read as well, so the progress display does not stay up; only a refused
    // operation skips it.
    emit sgProgressReset();
    return read;
}

bool ColorLibraryDBReadAccessor::_DidGetRecipes(const QString& name, const ColorName& colorName)
{
    const auto query = run(QStringLiteral("SELECT c.id, rc.name, rc.colorantValue, rc.FilterCategory")
                               + fromLibraryColors(QStringLiteral("JOIN recipeColorants rc ON c.id = rc.color_id"),
                                                   colorName),
                           name, colorName);
    if (!query)
        return false;
    while (query->next()) {
        Ombrel::EFilter filter = Ombrel::FilterM0;
        // A row whose condition cannot be used is skipped without failing the read.
        if (!conditionOf(*query, 3, filter, "recipeColorants"))
            continue;
        _recipes[query->intValue(0)][filter].insert(query->textValue(1), query->doubleValue(2));
    }
    // The loop ends both after the last row and on an error; this tells them apart.
    return !query->failed();
}

void ColorLibraryDBReadAccessor::_PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId)
{
    LibraryDBReadAccessor::_PostProcessSingleColorGet(color, colorId);
    // A colour without recipe rows gets an empty set.
    color->setRecipes(_recipes.value(colorId));
}

Ombrel::ColorLibraryColor* ColorLibraryDBReadAccessor::_CreateColor()
{
    return new Ombrel::ColorLibraryColor;
}
