#pragma once

#include <functional>

// The search for the scan ratio that makes a scan's UV factor agree with the
// spot's within Tolerance. The instrument holds the Preset when the search
// starts, the first value its first phase writes. The ratio starts at 0 with
// a step of 10000; each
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
//
// A scan factor that agrees with the spot's at the Preset itself may be a
// reading that does not move at all (the reply to every read the same): a
// match is then taken only once the ratio moved the factor. The search
// evaluates Preset + FirstStep and then the Preset again: the first must read
// another factor than the Preset did (else the reading is stuck, and the
// search fails), the second must agree with the spot's again.
//
// A match is taken only when the factor, read again at that ratio (no new
// value written, no new read-out), is the one that matched: a read answered
// with another factor (the spot's own, an earlier step's) would otherwise
// end the search at a ratio that does not match. When the two disagree the
// search fails.
class ScanRatioSearch
{
public:
    static constexpr double Tolerance = 0.01;
    static constexpr int Preset = 10000;
    static constexpr int Lowest = 0;
    static constexpr int Highest = 200000;
    static constexpr int FirstStep = 10000;
    static constexpr int MaximumEvaluations = 200;

    // Writes `value` and puts the scan factor it gives into `scanFactor`;
    // false when that failed.
    using Evaluate = std::function<bool(int value, double* scanFactor)>;
    // Reads the scan factor of the ratio last evaluated again into
    // `scanFactor`; false when that failed.
    using ReadAgain = std::function<bool(double* scanFactor)>;

    // True when the scan factor has come within the tolerance (when it
    // started there, once the ratio was seen to move it). `stuck`, when
    // given, tells whether the search failed on a factor that read the same
    // after the ratio moved.
    static bool run(double spotFactor, double scanFactor, bool m1, const Evaluate& evaluate,
                    const ReadAgain& readAgain, bool* stuck = nullptr);
};
