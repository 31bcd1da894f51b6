#pragma once

// Test support: the driver's entry points, which only the command channel
// calls, for the tests of the driver binding and for tests that stand in for
// the driver (an operator's click while the instrument answers, a kill once it
// has, a measurement whose values are not numbers). Tests connect and
// disconnect through CommandChannel, as the program does.

#include "Spectro.h"

struct SpectroTestAccess
{
    // Named as the entry points, so that the driver's list can name them.
#define OMBREL_TEST_ACCESS(name) \
    static Ombrel##name##Fn& name(Spectro& table) { return table.name; }
    OMBREL_DRIVER_ENTRY_POINTS(OMBREL_TEST_ACCESS)
#undef OMBREL_TEST_ACCESS
};
