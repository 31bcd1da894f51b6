#include "EditingExtensions.h"

#include "AppExtensions.h"
#include "DialogColorEntry.h"

void installEditing(AppExtensions& extensions)
{
    auto colorEntry = std::make_shared<DialogColorEntry>();
    extensions.colorEntry = colorEntry.get();
    extensions.held.push_back(colorEntry);
}
