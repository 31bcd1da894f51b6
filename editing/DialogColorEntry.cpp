/*
 * Runs a colour entry dialog for a new or existing colour and hands the result back when it is
 * accepted.
 */
#include "DialogColorEntry.h"

#include "ColorEntryDialog.h"
#include "Prompt.h"
#include "SpotModeBracket.h"

bool DialogColorEntry::run(QWidget* parent, Ombrel::ColorLibraryColor& color, bool newColor, const StoreStep& store)
{
    ColorEntryDialog dialog(parent);
    if (newColor)
        dialog.Initialize();
    else
        dialog.SetColorLibraryColor(color);
    dialog.setStoreStep(store);
    ColorEntryDialog::ResetInstrumentConnection();
    const SpotModeBracket spotMode;
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return false;
    // The caller's colour is overwritten after acceptance and stays untouched on cancel.
    color = *dialog.editedColor();
    return true;
}
