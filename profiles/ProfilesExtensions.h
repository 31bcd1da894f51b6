#pragma once

struct AppExtensions;

// Hands the user-profile pages of this folder to the main window: the local
// page (the database listed, the database for the tool box), the instrument
// page (the instrument listed, the database for the tool box) and the "Import
// Tools" command. The two pages share one link that keeps their tool boxes
// in step whichever is made first; it lives until the program ends.
void installProfiles(AppExtensions& extensions);
