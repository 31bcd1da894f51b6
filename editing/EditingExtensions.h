#pragma once

struct AppExtensions;

// Hands the editors of this folder to the main window: the colour-entry
// dialog of the colour-library pages and the job-template editor of the
// local job-template page. `main` calls it before the page makers,
// which copy what it sets; what it makes lives until the program ends.
void installEditing(AppExtensions& extensions);
