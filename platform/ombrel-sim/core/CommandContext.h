#pragma once

#include "InstrumentState.h"

namespace OmbrelSim {

class JobRunner;

// What a command handler works on: the instrument's state and its long-job runner.
class CommandContext
{
public:
    CommandContext(InstrumentState& state, JobRunner& jobs)
        : m_state(state)
        , m_jobs(jobs)
    {
    }

    InstrumentState& state() const { return m_state; }
    template <class Part>
    Part& part() const { return m_state.part<Part>(); }
    JobRunner& jobs() const { return m_jobs; }

    // Saved content has changed (commands registered with
    // CommandTable::ChangesState get this after every successful reply).
    void markChanged() const { m_state.markChanged(); }
    // Write the state file when this command has been answered (a save point:
    // the end of a transfer, a disconnection).
    void requestSave() { m_saveRequested = true; }
    bool saveRequested() const { return m_saveRequested; }
    // The instrument restarts once this command has been answered: the
    // connection drops as at a reboot, and the instrument stays attached.
    void requestRestart() { m_restartRequested = true; }
    bool restartRequested() const { return m_restartRequested; }
    // A command run on a copy of the state only to learn what it would
    // answer and change: it writes no file.
    void setTrial() { m_trial = true; }
    bool isTrial() const { return m_trial; }
    // The key of the command the instrument handled before this one on the
    // connection (empty for the first).
    const QString& previousCommand() const { return m_previousCommand; }
    void setPreviousCommand(const QString& key) { m_previousCommand = key; }

private:
    InstrumentState& m_state;
    JobRunner& m_jobs;
    bool m_saveRequested = false;
    bool m_restartRequested = false;
    bool m_trial = false;
    QString m_previousCommand;
};

} // namespace OmbrelSim
