#pragma once

// Test support: the driver's command entry points, which only the command
// channel calls, for the tests of the driver binding and for tests that stand
// in for the driver's command entry (an operator's click while the instrument
// answers, a kill once it has).

#include "Spectro.h"

struct SpectroTestAccess
{
    // Named as the entry points, so that the driver's list can name them.
    static OmbrelExecuteFn& Execute(Spectro& table) { return table.Execute; }
    static OmbrelExecuteBinaryFn& ExecuteBinary(Spectro& table) { return table.ExecuteBinary; }
};
