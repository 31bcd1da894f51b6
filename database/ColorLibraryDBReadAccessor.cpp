#include "ColorLibraryDBReadAccessor.h"

#include "ColorLibrary.h"
#include "ColorLibraryTableSet.h"

#include <QSqlQuery>

ColorLibraryDBReadAccessor::ColorLibraryDBReadAccessor(QObject* parent)
    : LibraryDBReadAccessor(new ColorLibraryTableSet, parent)
{
}

bool ColorLibraryDBReadAccessor::DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name,
                                               const ColorName& colorName)
{
    const bool read = _DidPrepareGetLibrary(library, name, colorName) && _DidGetRecipes(name, colorName)
        && _DidGetColors(library, name, colorName);
    emit sgProgressReset();
    return read;
}

bool ColorLibraryDBReadAccessor::_DidGetRecipes(const QString& name, const ColorName& colorName)
{
    QSqlQuery query;
    if (!run(query, QStringLiteral("SELECT c.id, rc.name, rc.colorantValue, rc.FilterCategory")
                        + fromLibraryColors(QStringLiteral("JOIN recipeColorants rc ON c.id = rc.color_id"), colorName),
             name, colorName))
        return false;
    while (query.next()) {
        Ombrel::EFilter filter = Ombrel::FilterM0;
        if (!conditionOf(query.value(3), filter, "recipeColorants"))
            continue;
        _recipes[query.value(0).toInt()][filter].insert(query.value(1).toString(), query.value(2).toDouble());
    }
    return true;
}

void ColorLibraryDBReadAccessor::_PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId)
{
    LibraryDBReadAccessor::_PostProcessSingleColorGet(color, colorId);
    color->setRecipes(_recipes.value(colorId));
}

Ombrel::ColorLibraryColor* ColorLibraryDBReadAccessor::_CreateColor()
{
    return new Ombrel::ColorLibraryColor;
}
