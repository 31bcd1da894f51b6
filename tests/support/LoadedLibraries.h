#pragma once

// The shared libraries mapped into the test process.
class LoadedLibraries
{
public:
    // Marks every library loaded so far as never unloaded.
    //
    // The GL driver a web view brings in (Mesa's libGLX_mesa, libglapi and
    // swrast_dri on Xvfb) is unloaded when the display closes, taking with it
    // the tables that still point at its own start-up allocations.
    // LeakSanitizer then reports those as leaks of an unloaded, nameless
    // module that no suppression can name. Called once the tests have run,
    // this keeps the libraries mapped until the process ends, so their
    // allocations stay reachable.
    static void keepMappedUntilExit();
};
