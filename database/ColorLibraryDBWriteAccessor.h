#pragma once

#include "LibraryDBWriteAccessor.h"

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
    // Replaces the colours named `replaced` of the stored library by `color`
    // (which may carry another name), in one transaction: false, with the
    // stored colours as they were, when no library has that name, a
    // transaction is already open or any row fails.
    bool DidReplaceColorInColorLibrary(const QString& library, const QString& replaced,
                                       const Ombrel::ColorLibraryColor& color);

protected:
    int _storeLibrary(QString& name, Ombrel::ColorLibrary& library) override;
    bool _storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId) override;

private:
    // Adds the colour to the library, after removing the colours named
    // `replaced` when one is given, as one transaction.
    bool storeColor(const QString& library, const QString* replaced, const Ombrel::ColorLibraryColor& color);

    SqliteStatement* _toleranceStatement = nullptr;
};
