// The instrument's record of its last backup: queried by anyone, the version
// written at the factory access level. A backup job sets the date itself.

#include "BackupRecordState.h"
#include "CommandFamily.h"
#include "MaintenanceState.h"

#include <QRegularExpression>

namespace OmbrelSim {

class BackupRecordCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SYSTEM QUERY BACKUPVERSION"), this, &BackupRecordCommands::version);
        table.add(QStringLiteral("SYSTEM QUERY BACKUPDATE"), this, &BackupRecordCommands::date);
        table.add(QStringLiteral("SYSTEM CONFIG BACKUPVERSION"), this, &BackupRecordCommands::setVersion,
                  CommandTable::ChangesState);
    }

private:
    static Reply recorded(const QString& value, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(value.isEmpty() ? QStringLiteral("NOT SET YET") : value);
    }

    Reply version(CommandContext& context, const Request& request)
    {
        return recorded(context.part<BackupRecordState>().version, request);
    }

    Reply date(CommandContext& context, const Request& request)
    {
        return recorded(context.part<BackupRecordState>().date, request);
    }

    // "SYSTEM CONFIG BACKUPVERSION <version>": digits and dots, at the factory level.
    Reply setVersion(CommandContext& context, const Request& request)
    {
        if (!context.part<MaintenanceState>().hasLevel(QStringLiteral("FACTORY")))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
        // Anchored at both ends: a "$" alone would let a trailing line feed through.
        static const QRegularExpression versionForm(QRegularExpression::anchoredPattern(
            QStringLiteral("[0-9.]{1,%1}").arg(BackupRecordState::MaximumVersionLength)));
        if (request.argumentCount() != 1 || !versionForm.match(request.argument(0)).hasMatch())
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a firmware version"));
        context.part<BackupRecordState>().version = request.argument(0);
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(BackupRecordCommands)

} // namespace OmbrelSim
