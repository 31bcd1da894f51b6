// Jobs, called collections in the instrument's command language.

#include "CommandFamily.h"
#include "JobState.h"
#include "NameCodec.h"
#include "SystemState.h"

namespace OmbrelSim {

// Keeps the list of jobs and the definition of a new one, which takes three commands in order: set
// new, set name, store. The half-made job lives in JobState as a flag and a pending name, and
// joins the list when it is stored. Listing and clearing work on the finished jobs and leave a
// pending definition alone.
class JobCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("COLLECTION GET NAMES"), this, &JobCommands::names);
        table.add(QStringLiteral("COLLECTION SET NEW"), this, &JobCommands::setNew);
        table.add(QStringLiteral("COLLECTION SET NAME"), this, &JobCommands::setName);
        // The ChangesState flag goes to the two commands that alter the job list; the two before
        // them touch just the pending definition.
        table.add(QStringLiteral("COLLECTION STORE"), this, &JobCommands::store, CommandTable::ChangesState);
        table.add(QStringLiteral("COLLECTION CLEAR"), this, &JobCommands::clear, CommandTable::ChangesState);
    }

private:
    // "<01>Job\u0020A <02>job\u0020b": each escaped name behind its number.
    Reply names(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const QStringList& jobs = context.part<JobState>().jobs;
        QStringList entries;
        // Numbers start at 1 and are padded to two digits: 1 gives "<01>", 12 gives "<12>", 100
        // gives "<100>". The name is filled in last, so a percent sign in it is not taken for a
        // place to fill.
        for (int i = 0; i < jobs.size(); ++i)
            entries << QStringLiteral("<%1>%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(NameCodec::encode(jobs.at(i)));
        return Reply::text(entries.join(QLatin1Char(' ')));
    }

    Reply setNew(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        JobState& state = context.part<JobState>();
        // Sending this again starts over: a name already given is dropped, and store is refused
        // until a new one is set.
        state.defining = true;
        state.pendingName.clear();
        return Reply::success();
    }

    Reply setName(CommandContext& context, const Request& request)
    {
        JobState& state = context.part<JobState>();
        if (!state.defining)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No job being defined"));
        const QString name = request.nameText();
        if (request.argumentCount() != 1 || name.isEmpty() || !NameCodec::isAcceptable(name))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid job name"));
        // A second name replaces the first. Whether the name is already in use is checked in
        // store, not here.
        state.pendingName = name;
        return Reply::success();
    }

    Reply store(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        JobState& state = context.part<JobState>();
        if (!state.defining || state.pendingName.isEmpty())
            return Reply::error(ErrorCode::Refused, QStringLiteral("No named job being defined"));
        // A refusal here or below keeps the pending definition, so the user can set another name
        // or clear a job and then store again.
        if (state.jobs.contains(state.pendingName))
            return Reply::error(ErrorCode::Refused, QStringLiteral("A job of that name exists"));
        // With room for 10 jobs the tenth is accepted at size 9 and the eleventh refused at size
        // 10.
        if (state.jobs.size() >= context.part<SystemState>().capacities.value(QStringLiteral("jobs")))
            return Reply::error(ErrorCode::StorageFull, QStringLiteral("No room for another job"));
        state.jobs.append(state.pendingName);
        state.defining = false;
        state.pendingName.clear();
        return Reply::success();
    }

    // "ALL" as sent (any letter case) clears every job; anything else is an escaped name.
    Reply clear(CommandContext& context, const Request& request)
    {
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        JobState& state = context.part<JobState>();
        if (request.argument(0).compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            state.jobs.clear();
            return Reply::success();
        }
        // The name must match exactly, letter case included, unlike the word "ALL" above.
        if (!state.jobs.removeOne(request.nameText()))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown job"));
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(JobCommands)

} // namespace OmbrelSim
