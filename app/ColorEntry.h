#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace Ombrel {
class ColorLibraryColor;
}

// The colour-entry dialog as the colour-library page uses it: one new colour,
// or one stored colour edited. The editing pages implement it and the program
// installs it through AppExtensions; without one no colour is added or edited
// on the page.
class ColorEntry
{
public:
    // Stores the colour as the operator left it; false with the reason to
    // show (a refused name, the database's failure).
    using StoreStep = std::function<bool(const Ombrel::ColorLibraryColor& color, QString& reason)>;

    virtual ~ColorEntry() = default;

    // Runs the dialog modally with `parent` as its parent on `color`: an empty
    // colour for a new one (`newColor`), a copy of the stored one otherwise.
    // OK runs `store` while the dialog is still open: a refusal shows its
    // reason and keeps the dialog with every change, so nothing typed is lost.
    // True when the colour was stored; `color` then holds it.
    virtual bool run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor, const StoreStep& store) = 0;
};
