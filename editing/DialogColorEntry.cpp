#include "DialogColorEntry.h"

#include "ColorEntryDialog.h"
#include "Prompt.h"

bool DialogColorEntry::run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor, const StoreStep& store)
{
    ColorEntryDialog dialog(parent);
    if (newColor)
        dialog.Initialize();
    else
        dialog.SetColorLibraryColor(color);
    dialog.setStoreStep(store);
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return false;
    color = *dialog.editedColor();
    return true;
}
