#pragma once

#include "LibraryDBWriteAccessor.h"

#include <optional>

// Stores colour libraries: the library row, colours with their recipes, and
// colour-library tolerances (limit values, coefficients, spectral wavelength).
class ColorLibraryDBWriteAccessor : public LibraryDBWriteAccessor
{
    Q_OBJECT

public:
    explicit ColorLibraryDBWriteAccessor(QObject* parent = nullptr);

    // Adds one colour, with its specifications, to the stored library of that
    // name, in a transaction of its own. False, with nothing written, when no
    // library has that name, a transaction is already open or any row fails.
    bool DidAddColorToColorLibrary(QString library, const Ombrel::ColorLibraryColor& color);
    // Replaces the colour of row `replacedId` of the stored library by `color`
    // (which may carry another name), in one transaction: false, with the
    // stored colours as they were, when no library has that name, the row is
    // not one of its colours, a transaction is already open or any row fails.
    // Other colours of the replaced one's name stay.
    bool DidReplaceColorInColorLibrary(const QString& library, int replacedId, const Ombrel::ColorLibraryColor& color);

protected:
    int _storeLibrary(QString& name, Ombrel::ColorLibrary& library) override;
    bool _storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId) override;

private:
    // Adds the colour to the library, after removing the colour of row
    // `replacedId` when one is given, as one transaction.
    bool storeColor(const QString& library, std::optional<int> replacedId, const Ombrel::ColorLibraryColor& color);

    SqliteStatement* _toleranceStatement = nullptr;
};
