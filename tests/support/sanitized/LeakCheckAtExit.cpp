// LeakSanitizer's check of a test program of a sanitized build, made once
// main() has returned and the program's own exit handlers have run, before
// the loader finalizes any library. Linked into every test program of such a
// build (cmake/OmbrelTesting.cmake); the check runs once, and not again when
// the sanitizer's runtime is finalized.
//
// The sanitizer's own check runs when its runtime library is finalized, and
// where that comes among the libraries depends on what the program loaded:
// with GCC, a sanitized module still loaded at exit (the zip archive module,
// for one) has the runtime among its own dependencies, and glibc then
// finalizes libQt5Core before it. Qt's finalizer deletes the key of its
// per-thread data. A Qt 5 thread is detached, and QThread::wait() returns
// before the thread's thread-specific destructors have run, where it frees
// that data; a thread still on its way out at that moment never frees it,
// and once it has gone the check reports the block (120 bytes, allocated in
// QThread::QThread) as a direct leak. QtTest's watchdog thread, stopped at
// the end of qExec(), is such a thread in every test program. Checked here,
// such a thread is either still there, its data reachable from its
// thread-local storage, or has freed it.

#include <sanitizer/lsan_interface.h>

#include <cstdlib>

namespace {

class LeakCheckAtExit
{
public:
    LeakCheckAtExit() { std::atexit(&check); }

private:
    static void check() { __lsan_do_leak_check(); }
};

const LeakCheckAtExit registration;

} // namespace
