#pragma once

// LeakSanitizer's check of a test program that ran a web view, made when the
// tests have run instead of at exit.
//
// At exit the display closes and the GL driver the web view brought in
// (Mesa's libGLX_mesa, libglapi and swrast_dri on Xvfb) is unloaded, taking
// with it the tables that still point at its own start-up allocations: the
// check at exit reports those as leaks of a nameless module that no
// suppression can name. Among them are blocks that the driver's shader code
// (llvmpipe compiles it at run time into memory of its own, once a window is
// composed through GL, as beside a web view) allocated itself: their stacks
// have that code's addresses alone, which clang's runtime names no module and
// GCC's names after the library mapped just below that memory (seen as two
// 56-byte blocks "in libOmbrelDevice.so"). Called while the application still
// exists, every library is still loaded and the web engine's threads idle;
// the check then runs once, and not again at exit. Every test program that
// shows a web view calls it. Does nothing in a build without LeakSanitizer.
class IdleLeakCheck
{
public:
    static void run();
};
