/*
 * Runs one job as a small state machine whose progress comes from polls alone, with no timer or
 * thread. The poll that reaches 100 runs the completion handler, and its result decides between
 * idle and failed.
 */
#include "JobRunner.h"

#include "CommandContext.h"

namespace OmbrelSim {

bool JobRunner::start(const QString& name, Completion completion, AbortHandler aborted)
{
    if (m_phase == Phase::Running)
        return false;
    m_phase = Phase::Running;
    m_name = name;
    m_percent = 0;
    m_completion = std::move(completion);
    m_aborted = std::move(aborted);
    m_failure = Reply();
    return true;
}

Reply JobRunner::poll(CommandContext& context)
{
    switch (m_phase) {
    case Phase::Idle:
        // Progress of nothing: never a "100" that could pass for a completed job.
        return Reply::error(ErrorCode::NotFound, QStringLiteral("No operation is running"));
    case Phase::Aborted:
        return Reply::error(ErrorCode::Aborted);
    case Phase::Failed:
        return m_failure;
    case Phase::Running:
        break;
    }
    // With a step of 30 the polls give 30, 60 and 90, and the fourth is capped from 120 to 100.
    m_percent = qMin(100, m_percent + m_step);
    if (m_percent < 100)
        return Reply::number(m_percent);

    // The handler is moved to a local so it runs at most once. The phase is still Running
    // meanwhile, so start() called from inside it returns false.
    const Completion completion = std::move(m_completion);
    m_completion = nullptr;
    m_aborted = nullptr;
    const Reply outcome = completion ? completion(context) : Reply::success();
    if (outcome.isError()) {
        m_phase = Phase::Failed;
        m_failure = outcome;
        return outcome;
    }
    // The 100 is reported once; a later poll asks after a job that no longer runs.
    m_phase = Phase::Idle;
    return Reply::number(100);
}

Reply JobRunner::abort(CommandContext& context)
{
    if (m_phase == Phase::Running) {
        const AbortHandler aborted = std::move(m_aborted);
        m_completion = nullptr;
        m_aborted = nullptr;
        // The phase changes before the handler runs, so the handler already sees the job as
        // stopped.
        m_phase = Phase::Aborted;
        if (aborted)
            aborted(context);
    }
    return Reply::success();
}

void JobRunner::clear()
{
    m_phase = Phase::Idle;
    m_name.clear();
    m_percent = 0;
    m_completion = nullptr;
    m_aborted = nullptr;
    m_failure = Reply();
}

void JobRunner::setStep(int percentPerPoll)
{
    // At least 1, so that every poll advances the job and it ends.
    m_step = qBound(1, percentPerPoll, 100);
}

} // namespace OmbrelSim
