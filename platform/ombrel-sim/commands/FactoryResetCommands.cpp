// "System ResetToFactory": the user content (every profile but the default
// one, the tools, libraries, job templates, jobs and samples), the regional
// formats and the security password go back to the instrument's defaults;
// its identity, calibration, characterisation, battery and event log stay.
// The instrument answers, then restarts as after "System Reset".

#include "CommandFamily.h"
#include "DeviceState.h"
#include "EventLogState.h"
#include "JobState.h"
#include "JobTemplateState.h"
#include "LibraryState.h"
#include "ProfileState.h"

namespace OmbrelSim {

class FactoryResetCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SYSTEM RESETTOFACTORY"), this, &FactoryResetCommands::resetToFactory,
                  CommandTable::ChangesState);
    }

private:
    Reply resetToFactory(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);

        ProfileState& profiles = context.part<ProfileState>();
        profiles.reset();
        while (profiles.profiles.size() > 1)
            profiles.profiles.removeLast();
        context.part<LibraryState>().reset();
        context.part<JobTemplateState>().reset();
        context.part<JobState>().reset();

        DeviceState& device = context.part<DeviceState>();
        const double batteryReading = device.batteryReading;
        const QString batteryState = device.batteryState;
        device.reset();
        device.samples = 0;
        device.batteryReading = batteryReading;
        device.batteryState = batteryState;

        context.part<EventLogState>().record(QStringLiteral("Factory settings restored"));
        context.requestRestart();
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(FactoryResetCommands)

} // namespace OmbrelSim
