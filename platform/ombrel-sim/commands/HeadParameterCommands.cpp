// The measuring head's parameters, registered one by one ahead of the profile
// settings' "PARAM GET"/"PARAM SET": "Param Get|Set|Default <name>" for the
// scan parameters, the UV scan ratios and "m0m1compliant" (developer level to
// write), "Param Get|Set ProcessMask auto|lowgain|highgain", and the
// characterisation record "Param Get|Set LampCharacterization" (0 to 3,
// factory level to write). Plain text and service frame alike.

#include "CommandFamily.h"
#include "MaintenanceState.h"
#include "ScanHeadState.h"

namespace OmbrelSim {

// Builds get, set and default commands from the scan head's parameter table and adds fixed
// commands for the process mask and the lamp characterisation. The generated handlers carry their
// parameter's name and share set(), which checks the range and the access level before it stores a
// value. All values live in ScanHeadState, while the access level comes from MaintenanceState. A
// refused command leaves the stored values as they were.
class HeadParameterCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        // A new row in the parameter table gets its three commands from this loop. Only a
        // parameter with an access rule of its own needs further code, in set().
        for (const ScanHeadState::Parameter& parameter : ScanHeadState::parameters()) {
            const QString name = QLatin1String(parameter.name);
            // The name is captured by value because the handler runs long after this loop's
            // variable is gone.
            table.add(QStringLiteral("PARAM GET ") + name, [name](CommandContext& context, const Request& request) {
                if (request.hasArguments())
                    return Reply::error(ErrorCode::InvalidArgument);
                return Reply::number(context.part<ScanHeadState>().value(name));
            });
            table.add(QStringLiteral("PARAM SET ") + name, [name](CommandContext& context, const Request& request) {
                qint64 value = 0;
                if (request.argumentCount() != 1 || !request.intArgument(0, &value))
                    return Reply::error(ErrorCode::InvalidArgument);
                return set(context, name, value);
            }, CommandTable::ChangesState);
            table.add(QStringLiteral("PARAM DEFAULT ") + name, [name](CommandContext& context, const Request& request) {
                if (request.hasArguments())
                    return Reply::error(ErrorCode::InvalidArgument);
                // The default takes the same path as a value sent by the user, so resetting
                // "m0m1compliant" needs developer level too. The lookup cannot fail, as the name
                // came from the same table.
                return set(context, name, ScanHeadState::findParameter(name)->defaultValue);
            }, CommandTable::ChangesState);
        }
        table.add(QStringLiteral("PARAM GET PROCESSMASK"), this, &HeadParameterCommands::processMask);
        table.add(QStringLiteral("PARAM SET PROCESSMASK"), this, &HeadParameterCommands::setProcessMask,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET LAMPCHARACTERIZATION"), this, &HeadParameterCommands::characterization);
        table.add(QStringLiteral("PARAM SET LAMPCHARACTERIZATION"), this,
                  &HeadParameterCommands::setCharacterization, CommandTable::ChangesState);
    }

private:
    // Stores one parameter for both the set and the default command. The name must be one from the
    // parameter table, since the result of the lookup is used without a null check.
    static Reply set(CommandContext& context, const QString& name, qint64 value)
    {
        const ScanHeadState::Parameter* parameter = ScanHeadState::findParameter(name);
        // Both limits are allowed values. The range is checked before the access level, so an
        // out-of-range value is answered as such at any level, and the cast to int below gets a
        // value already within the limits.
        if (value < parameter->low || value > parameter->high)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Out of range"));
        if (name == QLatin1String("m0m1compliant")
            && !context.part<MaintenanceState>().hasLevel(QStringLiteral("DEVELOPER")))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Developer access required"));
        context.part<ScanHeadState>().values.insert(name, static_cast<int>(value));
        return Reply::success();
    }

    Reply processMask(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<ScanHeadState>().processMask);
    }

    Reply setProcessMask(CommandContext& context, const Request& request)
    {
        // The mask is kept in upper case, so "lowgain" is stored and later reported as "LOWGAIN".
        const QString mask = request.argument(0).toUpper();
        if (request.argumentCount() != 1
            || !(mask == QLatin1String("AUTO") || mask == QLatin1String("LOWGAIN") || mask == QLatin1String("HIGHGAIN")))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("ProcessMask auto|lowgain|highgain"));
        context.part<ScanHeadState>().processMask = mask;
        return Reply::success();
    }

    Reply characterization(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::number(context.part<ScanHeadState>().lampCharacterization);
    }

    Reply setCharacterization(CommandContext& context, const Request& request)
    {
        qint64 value = -1;
        // The tests run from left to right, so the value is compared only after it was read as a
        // number: "3" passes, "4" and "x" are refused.
        if (request.argumentCount() != 1 || !request.intArgument(0, &value) || value < 0 || value > 3)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("0 to 3"));
        // The level is asked for after the value was checked, so a bad value gives "0 to 3" even
        // without factory level.
        if (!context.part<MaintenanceState>().hasLevel(QStringLiteral("FACTORY")))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
        context.part<ScanHeadState>().lampCharacterization = static_cast<int>(value);
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(HeadParameterCommands)

} // namespace OmbrelSim
