// The measuring head: the position of the target base and the calibration status.

#include "CommandFamily.h"
#include "MeasurementState.h"

namespace OmbrelSim {

class MeasurementCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("MEAS GET READPOSITION"), this, &MeasurementCommands::readPosition);
        table.add(QStringLiteral("CALSTATUS GET"), this, &MeasurementCommands::calibrationStatus);
    }

private:
    Reply readPosition(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::number(context.part<MeasurementState>().readPosition);
    }

    Reply calibrationStatus(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<MeasurementState>().calibrated ? QStringLiteral("OK")
                                                                      : QStringLiteral("REQUIRED"));
    }
};

OMBREL_SIM_REGISTER_FAMILY(MeasurementCommands)

} // namespace OmbrelSim
