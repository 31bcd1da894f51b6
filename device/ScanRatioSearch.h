#pragma once

#include <functional>

// The search for the scan ratio that makes a scan's UV factor agree with the
// spot's within Tolerance. The ratio starts at 0 with a step of 10000; each
// pass raises it while the scan factor is below the spot factor and lowers it
// while it is above (the other way round for M1, whose factor falls as the
// ratio rises), with the step a hundredth of the last pass's:
//
//   pass   M0 below  M0 above  M1 below  M1 above
//   1      +10000    -1000     -100000   +10000
//   2      +100      -10       -1000     +100
//   3      +1        0         -10       0
//
// Each value is handed to an evaluator, which writes it to the instrument and
// reads the scan factor again. The search fails, rather than going on for
// ever, when a phase would evaluate the value it already has (a step of 0),
// when the next value would leave 0 to 200000 (that value is not evaluated),
// after MaximumEvaluations evaluations, when an evaluation fails (a refused
// read-out, a cancelled run), and when a factor is not a finite number (the
// spot's, the first scan's or one an evaluation read).
class ScanRatioSearch
{
public:
    static constexpr double Tolerance = 0.01;
    static constexpr int Lowest = 0;
    static constexpr int Highest = 200000;
    static constexpr int FirstStep = 10000;
    static constexpr int MaximumEvaluations = 200;

    // Writes `value` and puts the scan factor it gives into `scanFactor`;
    // false when that failed.
    using Evaluate = std::function<bool(int value, double* scanFactor)>;

    // True when the scan factor has come within the tolerance (at once when it
    // started there: nothing is evaluated).
    static bool run(double spotFactor, double scanFactor, bool m1, const Evaluate& evaluate);
};
