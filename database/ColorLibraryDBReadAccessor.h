#pragma once

#include "LibraryDBReadAccessor.h"

// Reads a colour library: the shared read flow plus the colours' recipes.
class ColorLibraryDBReadAccessor : public LibraryDBReadAccessor
{
    Q_OBJECT

public:
    explicit ColorLibraryDBReadAccessor(QObject* parent = nullptr);

    // Fills `library` (a new, empty one) with the stored library of that name,
    // or with its colours of one name. False when the library is missing or
    // any query fails.
    virtual bool DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name, const ColorName& colorName);

protected:
    bool _DidGetRecipes(const QString& name, const ColorName& colorName);
    void _PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId) override;
    Ombrel::ColorLibraryColor* _CreateColor() override;

    QMap<int, Ombrel::ColorLibraryColor::Recipes> _recipes;
};
