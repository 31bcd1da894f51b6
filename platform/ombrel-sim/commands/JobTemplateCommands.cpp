// Job templates: listing, selection, the read-only flag, the patch count,
// clearing, and the transfer of new templates ("StartLibraries",
// "AddLibrary;<path>", "Start TransmitLibraries", then "GetProgress" until 100).

#include "CommandFamily.h"
#include "JobTemplateState.h"
#include "NameCodec.h"
#include "RegularFileReader.h"
#include "TemplateTransferReader.h"

#include <QFileInfo>

namespace OmbrelSim {

// Manages the stored job templates and brings in new ones from files. Most commands act on a
// selected template, which JobTemplateState remembers by name, so a selection has to come first. A
// transfer runs in three steps: opening it empties the queue, each added file is read, checked and
// queued, and transmitting starts a background job that moves the queue into the store. Templates
// in the queue are not listed until that job has stored them.
class JobTemplateCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("JOBTEMPLATE GET NAMES"), this, &JobTemplateCommands::names);
        table.add(QStringLiteral("JOBTEMPLATE SELECT"), this, &JobTemplateCommands::select);
        table.add(QStringLiteral("JOBTEMPLATE GET NAME"), this, &JobTemplateCommands::selectedName);
        table.add(QStringLiteral("JOBTEMPLATE GET READONLY"), this, &JobTemplateCommands::getReadOnly);
        table.add(QStringLiteral("JOBTEMPLATE SET READONLY"), this, &JobTemplateCommands::setReadOnly,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("JOBTEMPLATE GET NUMPATCHES"), this, &JobTemplateCommands::patchCount);
        table.add(QStringLiteral("JOBTEMPLATE CLEAR"), this, &JobTemplateCommands::clear,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("STARTLIBRARIES"), this, &JobTemplateCommands::startTransfer);
        // The semicolon belongs to the command word; the path comes after it as the argument.
        table.add(QStringLiteral("ADDLIBRARY;"), this, &JobTemplateCommands::addFile);
        // Registered without ChangesState because the handler merely starts the job; the job
        // itself marks the change once the templates are stored.
        table.add(QStringLiteral("START TRANSMITLIBRARIES"), this, &JobTemplateCommands::transmit);
    }

private:
    static JobTemplateState& templates(CommandContext& context) { return context.part<JobTemplateState>(); }

    Reply names(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        QStringList names;
        for (const JobTemplateState::JobTemplate& t : templates(context).templates)
            names << NameCodec::encode(t.name);
        return Reply::text(names.join(QLatin1Char(' ')));
    }

    Reply select(CommandContext& context, const Request& request)
    {
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        JobTemplateState& state = templates(context);
        const QString name = request.nameText();
        // The name is checked before it is stored, so an unknown name leaves the earlier selection
        // in place.
        if (state.indexOf(name) < 0)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown job template"));
        state.selectedName = name;
        return Reply::success();
    }

    // The escaped name of the selected template.
    Reply selectedName(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // The selection is looked up anew for each request and may be null, either because nothing
        // was selected or because no template matches any more.
        const JobTemplateState::JobTemplate* selected = templates(context).selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        return Reply::text(NameCodec::encode(selected->name));
    }

    Reply getReadOnly(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const JobTemplateState::JobTemplate* selected = templates(context).selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        return Reply::text(selected->readOnly ? QStringLiteral("1") : QStringLiteral("0"));
    }

    Reply setReadOnly(CommandContext& context, const Request& request)
    {
        const QString flag = request.argument(0);
        // Exactly "0" or "1" is accepted; "01", "true" or an extra argument is refused before the
        // selection is looked at.
        if (request.argumentCount() != 1 || (flag != QLatin1String("0") && flag != QLatin1String("1")))
            return Reply::error(ErrorCode::InvalidArgument);
        JobTemplateState::JobTemplate* selected = templates(context).selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        // The pointer leads into the stored list, so this assignment changes the template itself
        // and not a copy.
        selected->readOnly = flag == QLatin1String("1");
        return Reply::success();
    }

    Reply patchCount(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const JobTemplateState::JobTemplate* selected = templates(context).selected();
        if (!selected)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No job template selected"));
        // A template without patches answers 0, which differs from the refusal given when no
        // template is selected.
        return Reply::number(selected->patches.size());
    }

    // "ALL" as sent (any letter case) clears every template; anything else is an escaped name.
    Reply clear(CommandContext& context, const Request& request)
    {
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        JobTemplateState& state = templates(context);
        if (request.argument(0).compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            // Clearing everything succeeds even when there is nothing to clear, whereas clearing
            // one unknown name is refused.
            state.removeAll();
            return Reply::success();
        }
        if (!state.remove(request.nameText()))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown job template"));
        return Reply::success();
    }

    Reply startTransfer(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // A running job may still be working through the queue that is emptied below, so a new
        // transfer has to wait until it ends.
        if (context.jobs().isRunning())
            return Reply::error(ErrorCode::Busy);
        JobTemplateState& state = templates(context);
        state.transferOpen = true;
        // Opening a transfer that is already open is allowed and discards the files queued so far.
        state.queue.clear();
        return Reply::success();
    }

    // The escaped path of a transfer file follows the command word; the file is
    // read and checked when it is handed over, and a file that is no job
    // template is refused here.
    Reply addFile(CommandContext& context, const Request& request)
    {
        JobTemplateState& state = templates(context);
        if (!state.transferOpen)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No transfer started"));
        // The limit is checked before the path, so a full queue is answered without opening the
        // file. With a limit of n, the file that finds n entries waiting is refused.
        if (state.queue.size() >= JobTemplateState::MaxQueuedFiles)
            return Reply::error(ErrorCode::StorageFull);
        const QString path = request.nameText();
        // A relative path would depend on the working directory of the simulator's process, which
        // the sender cannot know.
        if (request.argumentCount() != 1 || path.isEmpty() || QFileInfo(path).isRelative())
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Transfer needs an absolute file path"));
        QByteArray content;
        // The size limit is handed to the reader, so an oversized file is turned away before any
        // attempt to parse it. A missing path and one that is no regular file get the same answer.
        switch (RegularFileReader::read(path, JobTemplateState::MaxTransferFileSize, &content)) {
        case RegularFileReader::Result::Read:
            break;
        case RegularFileReader::Result::Missing:
        case RegularFileReader::Result::NotRegular:
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Transfer file not found"));
        case RegularFileReader::Result::Unreadable:
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Transfer file cannot be read"));
        case RegularFileReader::Result::TooLarge:
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a transfer file"));
        }
        // The template is built in a local variable and queued after the last check. A refused
        // file therefore leaves the queue as it was and the transfer open, and the next file can
        // follow.
        JobTemplateState::JobTemplate jobTemplate;
        QString problem;
        if (!TemplateTransferReader::read(content, &jobTemplate, &problem))
            return Reply::error(ErrorCode::InvalidArgument, problem);
        // The instrument keeps no name it could not show.
        bool namesAcceptable = NameCodec::isAcceptable(jobTemplate.name);
        for (const JobTemplateState::Patch& patch : jobTemplate.patches)
            namesAcceptable = namesAcceptable && NameCodec::isAcceptable(patch.name);
        for (const JobTemplateState::Ink& ink : jobTemplate.inks)
            namesAcceptable = namesAcceptable && NameCodec::isAcceptable(ink.name);
        if (!namesAcceptable)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid name in transfer file"));
        state.queue.append(jobTemplate);
        return Reply::success();
    }

    Reply transmit(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        JobTemplateState& state = templates(context);
        // An open transfer without files is refused here but stays open, so files can still be
        // added.
        if (!state.transferOpen || state.queue.isEmpty())
            return Reply::error(ErrorCode::Refused, QStringLiteral("Nothing to transmit"));
        // A success reply means that the job was started, not that the templates are stored. The
        // work happens in the first function below; the second one drops the queue and closes the
        // transfer without storing anything.
        const bool started = context.jobs().start(
            QStringLiteral("transmit"),
            [](CommandContext& job) {
                // The state is fetched again from the job's own context, because the references of
                // this request do not outlive the handler.
                JobTemplateState& s = job.part<JobTemplateState>();
                for (const JobTemplateState::JobTemplate& t : s.queue)
                    s.store(t);
                // The queue is emptied after the loop has stored every entry; clearing it earlier
                // would lose the templates.
                s.queue.clear();
                // The job has to report its change and ask for the save itself, since the command
                // that started it has long been answered.
                job.markChanged();
                s.transferOpen = false;
                job.requestSave();
                return Reply::success();
            },
            [](CommandContext& job) {
                JobTemplateState& s = job.part<JobTemplateState>();
                s.queue.clear();
                s.transferOpen = false;
            });
        // If the job could not be started, the queue and the open transfer are untouched, and the
        // command can be sent again later.
        return started ? Reply::success() : Reply::error(ErrorCode::Busy);
    }
};

OMBREL_SIM_REGISTER_FAMILY(JobTemplateCommands)

} // namespace OmbrelSim
