// The measuring head: the position of the target base and of the filter
// switch (which a service operator turns when asked), the calibration status,
// and the density of the last sample.

#include "CommandFamily.h"
#include "MaintenanceState.h"
#include "MeasurementState.h"

namespace OmbrelSim {

class MeasurementCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("MEAS GET READPOSITION"), this, &MeasurementCommands::readPosition);
        table.add(QStringLiteral("MEAS GET FILTERPOSITION"), this, &MeasurementCommands::filterPosition);
        table.add(QStringLiteral("CALSTATUS GET"), this, &MeasurementCommands::calibrationStatus);
        table.add(QStringLiteral("SAMPLE GET DENSITY"), this, &MeasurementCommands::sampleDensity);
    }

private:
    Reply readPosition(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::number(context.part<MeasurementState>().readPosition);
    }

    // A service procedure that finds the switch in the wrong place asks the
    // operator to turn it and reads it again: that second read, right after
    // the first and at the factory level or above, finds it turned.
    Reply filterPosition(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        MeasurementState& measurement = context.part<MeasurementState>();
        if (measurement.operatorTurnsSwitch && context.previousCommand() == request.key()
            && context.part<MaintenanceState>().hasLevel(QStringLiteral("FACTORY"))) {
            measurement.filterPosition = !measurement.filterPosition;
            context.markChanged();
        }
        return Reply::number(measurement.filterPosition ? 1 : 0);
    }

    // "SAMPLE GET DENSITY 0 <condition>": the last measurement's density for
    // condition 0..3, two decimals. Another sample than 0, another condition
    // or no measurement is refused.
    Reply sampleDensity(CommandContext& context, const Request& request)
    {
        qint64 sample = -1;
        qint64 condition = -1;
        double value = 0.0;
        if (request.argumentCount() != 2 || !request.intArgument(0, &sample) || sample != 0
            || !request.intArgument(1, &condition) || condition < 0 || condition > 3)
            return Reply::error(ErrorCode::InvalidArgument);
        if (!context.part<MeasurementState>().density(static_cast<int>(condition), &value))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("no measurement"));
        return Reply::text(QString::number(value, 'f', 2));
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
