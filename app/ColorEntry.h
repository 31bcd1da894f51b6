#pragma once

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
    virtual ~ColorEntry() = default;

    // Runs the dialog modally with `parent` as its parent on `color`: an empty
    // colour for a new one (`newColor`), a copy of the stored one otherwise.
    // True when the operator accepted it; `color` then holds the edited
    // colour, which may carry a new name.
    virtual bool run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor) = 0;
};
