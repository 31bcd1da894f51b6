#pragma once

#include <QString>

#include <functional>

// Follows the instrument's running long job (backup, restore, library
// transmission, profile transfer) through "GetProgress" until it ends.
//
// The job has succeeded when its progress reached 100 and the driver reports
// no error. It has failed when the instrument stops answering the poll (a
// refused poll, told as refused: the job was aborted, went wrong, or the
// refusal belongs to a poll at which it went on; with the instrument no
// longer connected, a lost connection), when it reports a number
// that is no percent (not finite, below 0 or above 100), or when the progress
// has not moved for the stall limit (the job may then still run: the caller
// stops it, "Abort", and reads the instrument's answer). A reply that is not a number at all counts as no
// progress. A poll whose reply was lost, and a refused poll after a reply
// that did not read, end the poll too, and their text says that the end is
// not confirmed: the job may have reached it. Events are processed between
// polls, so the user interface stays responsive and a Cancel can arrive.
class ProgressPoll
{
public:
    static constexpr int DefaultIntervalMs = 500;
    static constexpr int DefaultStallLimitMs = 60000;

    // Called with each percent the instrument reports, always within 0..100
    // (0 for a reply that is not a number).
    using ProgressHandler = std::function<void(double percent)>;

    explicit ProgressPoll(int intervalMs = DefaultIntervalMs, int stallLimitMs = DefaultStallLimitMs);

    // Polls until the job ends; true on success. On failure `errorText` (when
    // given) receives the reason, for a person to read, and `mayStillRun`
    // (when given) whether the instrument may still be running the job (a
    // poll's reply lost, an impossible progress, no progress for the stall
    // limit): nothing told it to stop.
    bool run(const ProgressHandler& onProgress, QString* errorText = nullptr, bool* mayStillRun = nullptr) const;

    // What a poll that ended at the stall limit says, in whole seconds.
    static QString stallText(int stallLimitMs);

    // Waits, processing events when an application object exists.
    static void wait(int milliseconds);

private:
    int m_intervalMs;
    int m_stallLimitMs;
};
