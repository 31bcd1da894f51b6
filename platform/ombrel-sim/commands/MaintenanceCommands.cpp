// Firmware maintenance: the file-system check, the clock, the firmware version,
// the internal factory backup and its restore behind the factory access level
// (granted as a text command and in a service frame alike; the developer level
// above it for the calibration work), and the restart
// that ends a restore.

#include "CommandFamily.h"
#include "EventLogState.h"
#include "MaintenanceState.h"
#include "SystemState.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace OmbrelSim {

// Answers the maintenance commands from MaintenanceState, SystemState and the event log. The
// access level links them: the ACCESS commands write it, and format and restore check it through
// refusedFactoryCommand. A full restore takes three commands in order: ACCESS SET LEVEL FACTORY,
// then FILE RESTORE FACTORY, which only sets restorePending and logs the event, then SYSTEM RESET,
// which sets the file system to OK and asks for the restart. The refuse flags in the state decide
// whether access, format and restore fail.
class MaintenanceCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("VERSION GET FFS"), this, &MaintenanceCommands::fileSystem);
        table.add(QStringLiteral("CLOCK SET"), this, &MaintenanceCommands::setClock, CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET FIRMWARE"), this, &MaintenanceCommands::firmware);
        table.add(QStringLiteral("FILE INFO BACKUP"), this, &MaintenanceCommands::backupInfo);
        table.add(QStringLiteral("ACCESS SET LEVEL FACTORY"), this, &MaintenanceCommands::factoryAccess);
        table.add(QStringLiteral("ACCESS SET LEVEL DEVELOPER"), this, &MaintenanceCommands::developerAccess);
        table.add(QStringLiteral("ACCESS SET LEVEL USER"), this, &MaintenanceCommands::userAccess);
        table.add(QStringLiteral("FILE FORMAT FFS"), this, &MaintenanceCommands::format);
        table.add(QStringLiteral("FILE RESTORE FACTORY"), this, &MaintenanceCommands::restore);
        table.add(QStringLiteral("SYSTEM RESET"), this, &MaintenanceCommands::restart);
    }

private:
    Reply fileSystem(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<MaintenanceState>().fileSystem);
    }

    // "CLOCK SET month day year hour minute second".
    Reply setClock(CommandContext& context, const Request& request)
    {
        qint64 v[6];
        for (int i = 0; i < 6; ++i) {
            if (!request.intArgument(i, &v[i]))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Clock Set needs six numbers"));
        }
        // The command gives month, day, year while QDate takes year, month, day, hence the order
        // v[2], v[0], v[1]. The arguments "3 14 2025 9 5 0" are kept as "2025-03-14 09:05:00".
        const QDate date{static_cast<int>(v[2]), static_cast<int>(v[0]), static_cast<int>(v[1])};
        const QTime time{static_cast<int>(v[3]), static_cast<int>(v[4]), static_cast<int>(v[5])};
        // The count catches a seventh argument, and isValid() catches impossible values such as 30
        // February or hour 24. The clock then keeps its old value.
        if (request.argumentCount() != 6 || !date.isValid() || !time.isValid())
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid date or time"));
        context.part<MaintenanceState>().clock = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        return Reply::success();
    }

    Reply firmware(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<SystemState>().firmwareVersion);
    }

    // The backup's description, or "NONE"; a plain binary frame carries it as it is.
    Reply backupInfo(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // The version shown is the one PARAM GET FIRMWARE answers, since both read it from
        // SystemState.
        const QString info = context.part<MaintenanceState>().hasBackup
                                 ? QStringLiteral("FACTORY ") + context.part<SystemState>().firmwareVersion
                                 : QStringLiteral("NONE");
        return request.channel() == Request::Channel::Binary ? Reply::unframed(info.toLatin1()) : Reply::text(info);
    }

    // Replaces whatever level was set before, so it also leads from DEVELOPER back to FACTORY. A
    // refusal leaves the current level as it was.
    Reply factoryAccess(CommandContext& context, const Request& request)
    {
        MaintenanceState& maintenance = context.part<MaintenanceState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        if (maintenance.refuseFactoryAccess)
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access refused"));
        maintenance.accessLevel = QStringLiteral("FACTORY");
        return Reply::success();
    }

    // The level of the calibration work at the factory; refused with the factory level.
    Reply developerAccess(CommandContext& context, const Request& request)
    {
        MaintenanceState& maintenance = context.part<MaintenanceState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        if (maintenance.refuseFactoryAccess)
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Developer access refused"));
        maintenance.accessLevel = QStringLiteral("DEVELOPER");
        return Reply::success();
    }

    // Giving up a level needs no permission, so refuseFactoryAccess is not consulted. Format and
    // restore are denied from here on.
    Reply userAccess(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        context.part<MaintenanceState>().accessLevel = QStringLiteral("USER");
        return Reply::success();
    }

    // A factory command: no arguments, and only at the factory access level.
    static Reply refusedFactoryCommand(const MaintenanceState& maintenance, const Request& request)
    {
        // Arguments are checked before the level, so a command with stray arguments answers
        // InvalidArgument at any level.
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        if (maintenance.accessLevel != QLatin1String("FACTORY"))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
        // A default Reply stands for no objection: both callers test isError() and go on when it
        // is false.
        return Reply();
    }

    // Checks the access and answers as refuseFormat says. Success changes nothing in the state, so
    // the file system status stays as it was.
    Reply format(CommandContext& context, const Request& request)
    {
        const MaintenanceState& maintenance = context.part<MaintenanceState>();
        const Reply refused = refusedFactoryCommand(maintenance, request);
        if (refused.isError())
            return refused;
        return maintenance.refuseFormat ? Reply::error(ErrorCode::Refused, QStringLiteral("Format failed"))
                                        : Reply::success();
    }

    Reply restore(CommandContext& context, const Request& request)
    {
        MaintenanceState& maintenance = context.part<MaintenanceState>();
        Reply reply = refusedFactoryCommand(maintenance, request);
        // The order fixes which refusal a client sees: arguments and access first, then the
        // missing backup, then the failed restore. Without a backup the answer is NotFound even
        // when refuseRestore is set.
        if (!reply.isError() && !maintenance.hasBackup)
            reply = Reply::error(ErrorCode::NotFound, QStringLiteral("No factory backup"));
        else if (!reply.isError() && maintenance.refuseRestore)
            reply = Reply::error(ErrorCode::Refused, QStringLiteral("Restore failed"));
        if (reply.isError())
            return reply;
        // The file system status is not touched yet: VERSION GET FFS goes on answering the old
        // value until SYSTEM RESET finds this flag set.
        maintenance.restorePending = true;
        context.part<EventLogState>().record(QStringLiteral("Factory firmware restore"));
        return Reply::success();
    }

    // The instrument restarts: a restored file system is sound from now on.
    Reply restart(CommandContext& context, const Request& request)
    {
        MaintenanceState& maintenance = context.part<MaintenanceState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // Only a pending restore repairs the status; a plain reset leaves it as it is.
        if (maintenance.restorePending) {
            maintenance.fileSystem = QStringLiteral("OK");
            context.markChanged();
        }
        // Each restart adds a log entry, so the state is marked as changed even without a pending
        // restore. Both happen before the restart is asked for.
        context.part<EventLogState>().record(QStringLiteral("System reset"));
        context.markChanged();
        context.requestRestart();
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(MaintenanceCommands)

} // namespace OmbrelSim
