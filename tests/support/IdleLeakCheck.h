#pragma once

// LeakSanitizer's check of a test program that ran a web view, made when the
// tests have run instead of at exit.
//
// At exit the web engine is torn down while its threads go on working, and
// two things break the usual check there: a thread suspended while it extends
// its dynamic TLS leaves a half-written record that crashes the scan
// ("Tracer caught signal 11"), and the GL driver the web view brought in
// (Mesa's libGLX_mesa, libglapi and swrast_dri on Xvfb) is unloaded when the
// display closes, so that its start-up allocations are reported as leaks of a
// nameless module. Called while the application still exists, every thread
// idles and every library is still loaded; the check then runs once, and not
// again at exit. Does nothing in a build without LeakSanitizer.
class IdleLeakCheck
{
public:
    static void run();
};
