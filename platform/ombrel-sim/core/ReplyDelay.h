#pragma once

// How long the simulated instrument takes to answer a command. The real
// instrument answers over USB in some milliseconds a command; the simulator
// answers at once unless told otherwise, so that long work can be run, shown
// and tested at an instrument's speed. OMBREL_SIM_DELAY_MS gives the delay in
// milliseconds (0 to 1000) when the library is loaded; tests change it through
// OmbrelSim_SetReplyDelay. The delay is spent before the command is taken, so
// the simulator stays free for other callers meanwhile.
namespace OmbrelSim {

class ReplyDelay
{
public:
    static constexpr int MaximumMs = 1000;

    // The delay of every reply, in milliseconds.
    static int milliseconds();
    // Sets it, bounded to 0..MaximumMs.
    static void set(int milliseconds);
    // Back to the delay the environment gives (OmbrelSim_Reset).
    static void reset();
    // Waits the delay of one reply.
    static void wait();
};

} // namespace OmbrelSim
