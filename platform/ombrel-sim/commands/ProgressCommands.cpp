// Progress and cancellation of the instrument's long jobs.

#include "CommandFamily.h"
#include "JobTemplateState.h"

namespace OmbrelSim {

class ProgressCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("GETPROGRESS"), this, &ProgressCommands::progress);
        table.add(QStringLiteral("ABORT"), this, &ProgressCommands::abort);
    }

private:
    Reply progress(CommandContext& context, const Request&)
    {
        const Reply reply = context.jobs().poll(context);
        if (!context.jobs().isRunning())
            context.requestSave(); // a finished job has changed what it worked on
        return reply;
    }

    // Stops the running job, and closes a template transfer opened by
    // "StartLibraries" whose transmission never started: its queued files go.
    Reply abort(CommandContext& context, const Request&)
    {
        const Reply reply = context.jobs().abort(context);
        JobTemplateState& templates = context.part<JobTemplateState>();
        templates.transferOpen = false;
        templates.queue.clear();
        return reply;
    }
};

OMBREL_SIM_REGISTER_FAMILY(ProgressCommands)

} // namespace OmbrelSim
