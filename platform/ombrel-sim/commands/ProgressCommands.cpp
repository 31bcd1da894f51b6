// Progress and cancellation of the instrument's long jobs.

#include "CommandFamily.h"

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

    Reply abort(CommandContext& context, const Request&)
    {
        return context.jobs().abort(context);
    }
};

OMBREL_SIM_REGISTER_FAMILY(ProgressCommands)

} // namespace OmbrelSim
