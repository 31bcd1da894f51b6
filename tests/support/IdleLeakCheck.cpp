/*
 * Folds clang's and GCC's ways of announcing AddressSanitizer into one macro; without it run() is
 * empty.
 */
#include "IdleLeakCheck.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OMBREL_LEAK_CHECK 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define OMBREL_LEAK_CHECK 1
#endif

#ifdef OMBREL_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

void IdleLeakCheck::run()
{
#ifdef OMBREL_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}
