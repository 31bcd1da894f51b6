// The colour and function settings of the current user profile ("PARAM GET
// <key>", "PARAM SET <key> <value>") and of the tool opened for editing
// ("TOOL GET PARAM <key>", "TOOL SET PARAM <key> <value>"), and the number of
// the current default-tolerance type ("PARAM GET# TolTypeDefault"). Every value
// is checked against its setting's vocabulary; anything else is refused.

#include "CommandFamily.h"
#include "ProfileState.h"
#include "SettingParameters.h"

namespace OmbrelSim {

// Two groups of commands share one implementation: each handler picks a parameter map, that of the
// current profile or that of the tool being edited, and passes it to get(), set() or
// toleranceType(). A null map means that nothing is selected, and those three check for it before
// anything else.
class SettingCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("PARAM GET"), this, &SettingCommands::getProfile);
        // PARAM SET writes into the profile itself and carries ChangesState; TOOL SET PARAM below
        // does not, as it alters only the tool being edited.
        table.add(QStringLiteral("PARAM SET"), this, &SettingCommands::setProfile, CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET# TOLTYPEDEFAULT"), this, &SettingCommands::profileToleranceType);
        table.add(QStringLiteral("TOOL GET PARAM"), this, &SettingCommands::getTool);
        table.add(QStringLiteral("TOOL SET PARAM"), this, &SettingCommands::setTool);
        table.add(QStringLiteral("TOOL GET PARAM# TOLTYPEDEFAULT"), this, &SettingCommands::toolToleranceType);
    }

private:
    // The settings the command addresses, null when there are none.
    static QMap<QString, QString>* profileParameters(CommandContext& context)
    {
        ProfileState::Profile* profile = context.part<ProfileState>().current();
        return profile ? &profile->parameters : nullptr;
    }

    static QMap<QString, QString>* toolParameters(CommandContext& context)
    {
        ProfileState& state = context.part<ProfileState>();
        // Both are needed: a current profile and an edit slot above 0. The pointer leads into
        // editTool itself, so set() changes the tool being edited directly.
        return state.current() && state.editSlot > 0 ? &state.editTool.parameters : nullptr;
    }

    static Reply get(QMap<QString, QString>* parameters, const Request& request)
    {
        if (!parameters)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Nothing selected"));
        const SettingParameters::Parameter* parameter = SettingParameters::find(request.argument(0));
        if (request.argumentCount() != 1 || !parameter)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown setting"));
        // The map is read under the key from the setting's own definition, not under the word as
        // typed; set() writes under the same key. A setting that is not in the map answers with
        // its default value.
        return Reply::text(parameters->value(parameter->key, parameter->defaultValue));
    }

    static Reply set(QMap<QString, QString>* parameters, const Request& request)
    {
        if (!parameters)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Nothing selected"));
        const SettingParameters::Parameter* parameter = SettingParameters::find(request.argument(0));
        QString stored;
        // The order matters: the null test must come before *parameter is dereferenced, and the
        // value is normalised last. Any failure returns before the insert below, so a refused
        // command keeps the old value.
        if (request.argumentCount() != 2 || !parameter
            || !SettingParameters::normalise(*parameter, request.argument(1), &stored))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a value of this setting"));
        parameters->insert(parameter->key, stored);
        return Reply::success();
    }

    static Reply toleranceType(QMap<QString, QString>* parameters, const Request& request)
    {
        if (!parameters)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Nothing selected"));
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // Unlike get(), this fills in no default: a key that is not in the map gives an empty
        // word. The qMax below turns a negative type number into 0, so the reply is never
        // negative.
        const QString word = parameters->value(SettingParameters::ToleranceTypeKey);
        return Reply::number(qMax(0, SettingParameters::toleranceTypeNumber(word)));
    }

    Reply getProfile(CommandContext& context, const Request& request)
    {
        return get(profileParameters(context), request);
    }
    Reply setProfile(CommandContext& context, const Request& request)
    {
        return set(profileParameters(context), request);
    }
    Reply profileToleranceType(CommandContext& context, const Request& request)
    {
        return toleranceType(profileParameters(context), request);
    }
    Reply getTool(CommandContext& context, const Request& request)
    {
        return get(toolParameters(context), request);
    }
    // The tool being edited changes; "Tool Store" keeps it.
    Reply setTool(CommandContext& context, const Request& request)
    {
        return set(toolParameters(context), request);
    }
    Reply toolToleranceType(CommandContext& context, const Request& request)
    {
        return toleranceType(toolParameters(context), request);
    }
};

OMBREL_SIM_REGISTER_FAMILY(SettingCommands)

} // namespace OmbrelSim
