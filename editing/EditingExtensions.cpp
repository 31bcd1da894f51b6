/*
 * Fills the main window's extension points with the editors made here.
 */
#include "EditingExtensions.h"

#include "AppExtensions.h"
#include "DialogColorEntry.h"
#include "JobTemplateControlForm.h"

void installEditing(AppExtensions& extensions)
{
    auto colorEntry = std::make_shared<DialogColorEntry>();
    extensions.colorEntry = colorEntry.get();
    // The extension point holds a raw pointer, so this shared pointer keeps the object alive.
    extensions.held.push_back(colorEntry);
    extensions.jobTemplateEditor = [](QWidget* parent) { return new JobTemplateControlForm(parent); };
}
