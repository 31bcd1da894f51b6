#pragma once

#include "ColorEntry.h"

// The colour-library page's colour entry through ColorEntryDialog: the dialog
// is built for each colour, runs through the prompt seam, and stores through
// the page's step from its OK.
class DialogColorEntry : public ColorEntry
{
public:
    bool run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor, const StoreStep& store) override;
};
