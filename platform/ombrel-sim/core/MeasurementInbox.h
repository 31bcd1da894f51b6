#pragma once

#include <QString>

namespace OmbrelSim {

class MeasurementState;

// A measurement handed to the simulator as a file, for trying the program
// without an instrument: OMBREL_SIM_MEASURE names it, by default
// "measure.json" beside the state file. The file holds what
// MeasurementState::inject reads; it is taken at the next data-ready query
// that finds it and then removed. A file that is no measurement, not a
// regular file (a FIFO, a link) or larger than 64 KiB is moved aside as
// "<name>.broken" with a warning, never read or waited on.
class MeasurementInbox
{
public:
    static constexpr qint64 MaximumSize = 64 * 1024;

    // The inbox for a state file at `stateFilePath`.
    static QString path(const QString& stateFilePath);
    // Takes a waiting measurement into `measurement`; true when one was taken.
    static bool take(const QString& path, MeasurementState& measurement);
};

} // namespace OmbrelSim
