#pragma once

#include "Reply.h"

#include <QString>

#include <functional>

namespace OmbrelSim {

class CommandContext;

// The instrument's one long-running job (backup, restore, library transmission,
// ...), advanced by the "GetProgress" polls and stopped by "Abort".
class JobRunner
{
public:
    // Runs when the job reaches 100 %: its reply is a success, or the refusal that
    // the poll then reports.
    using Completion = std::function<Reply(CommandContext&)>;
    using AbortHandler = std::function<void(CommandContext&)>;

    // Starts a job; false while another one runs.
    bool start(const QString& name, Completion completion = {}, AbortHandler aborted = {});
    bool isRunning() const { return m_phase == Phase::Running; }
    const QString& name() const { return m_name; }

    // "GetProgress": advances a running job by one step and answers its percent;
    // the poll that completes it answers 100. With no job running (none started,
    // or the completed one's 100 already answered) the poll is refused, and so
    // is every poll after an aborted or failed job until the next one starts.
    Reply poll(CommandContext& context);
    // "Abort": stops a running job; nothing to stop is not an error.
    Reply abort(CommandContext& context);
    // Forgets the job without running its handlers (the connection dropped).
    void clear();

    // Whether two runners stand at the same point of the same job (its
    // handlers aside): a poll or an "Abort" that left them apart moved the job.
    bool sameProgress(const JobRunner& other) const
    {
        return m_phase == other.m_phase && m_name == other.m_name && m_percent == other.m_percent;
    }

    void setStep(int percentPerPoll);
    int step() const { return m_step; }

private:
    enum class Phase { Idle, Running, Aborted, Failed };

    Phase m_phase = Phase::Idle;
    QString m_name;
    int m_percent = 0;
    int m_step = 25;
    Completion m_completion;
    AbortHandler m_aborted;
    Reply m_failure;
};

} // namespace OmbrelSim
