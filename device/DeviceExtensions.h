#pragma once

struct AppExtensions;

// Hands the device settings page to the main window: sets
// AppExtensions::deviceSettings. The page belongs to the main window.
void installDevice(AppExtensions& extensions);
