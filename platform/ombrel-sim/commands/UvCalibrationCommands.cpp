// The measuring head's spot measurement and its UV calibration data: "Meas Run"
// (a spot measurement), "SetConfiguration STOP_POLL", "CalWhite run" (the white
// calibration, in the measuring position only), "Meas extract uv UVX" (the spot's
// UV read-out, which also gives the spot's UV factor), "Meas get uvfactor" (the
// factor of the last UV read-out, spot or scan), the factory's UV calibration
// read-outs ("caluv get uvx low factory", "calwhite get uvx low factory": 32
// values; "calplaque get uvx": 5 values) and the fluorescence corrections
// written at the developer level ("CalFluor set <table> <31 numbers>",
// "CalFluorAdj set <factor> <number>").

#include "CommandFamily.h"
#include "MaintenanceState.h"
#include "MeasurementState.h"
#include "NumberList.h"
#include "ScanHeadState.h"

#include <cmath>

namespace OmbrelSim {

// Runs the spot measurement and the white calibration, gives out UV figures and stores
// fluorescence corrections. MeasurementState holds the read position and the calibrated flag,
// ScanHeadState the spot flag, the last UV factor and the calibration data, and MaintenanceState
// the access level. A spot must be measured before its UV read-out, and that read-out sets the
// factor which uvFactor reports. The correction commands check for the developer level before they
// look at their arguments.
class UvCalibrationCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("MEAS RUN"), this, &UvCalibrationCommands::measure);
        table.add(QStringLiteral("SETCONFIGURATION STOP_POLL"), this, &UvCalibrationCommands::stopPolling);
        table.add(QStringLiteral("CALWHITE RUN"), this, &UvCalibrationCommands::whiteCalibration,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("MEAS EXTRACT UV"), this, &UvCalibrationCommands::spotUv);
        table.add(QStringLiteral("MEAS GET UVFACTOR"), this, &UvCalibrationCommands::uvFactor);
        table.add(QStringLiteral("CALUV GET"), this, &UvCalibrationCommands::calibrationUv);
        table.add(QStringLiteral("CALWHITE GET"), this, &UvCalibrationCommands::calibrationWhite);
        table.add(QStringLiteral("CALPLAQUE GET"), this, &UvCalibrationCommands::calibrationPlaque);
        table.add(QStringLiteral("CALFLUOR SET"), this, &UvCalibrationCommands::setTable, CommandTable::ChangesState);
        table.add(QStringLiteral("CALFLUORADJ SET"), this, &UvCalibrationCommands::setFactor,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("CALFLUORADJ GET"), this, &UvCalibrationCommands::factor);
    }

private:
    Reply measure(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        context.part<MeasurementState>().measure();
        // spotUv refuses until this flag is set. Nothing in this class resets it, so one spot
        // serves repeated read-outs.
        context.part<ScanHeadState>().spotTaken = true;
        return Reply::success();
    }

    Reply stopPolling(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // Only records the stop: a second call succeeds too and changes nothing.
        context.part<ScanHeadState>().pollingStopped = true;
        return Reply::success();
    }

    Reply whiteCalibration(CommandContext& context, const Request& request)
    {
        MeasurementState& measurement = context.part<MeasurementState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // Only read position 0 allows the calibration; elsewhere the command is refused and
        // calibrated keeps its former value.
        if (measurement.readPosition != 0)
            return Reply::error(ErrorCode::Refused, QStringLiteral("Not in the calibration position"));
        measurement.calibrated = true;
        return Reply::success();
    }

    Reply spotUv(CommandContext& context, const Request& request)
    {
        ScanHeadState& head = context.part<ScanHeadState>();
        if (request.argumentCount() != 1 || request.argument(0).toUpper() != QLatin1String("UVX"))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Meas extract uv UVX"));
        // Refusing here, before anything is assigned, leaves the factor of an earlier read-out in
        // place.
        if (!head.spotTaken)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("no measurement"));
        // The factor is stored as a side effect of the read-out, and uvFactor answers with it
        // until another read-out replaces it. Value and flag must be set together, since uvFactor
        // relies on the flag alone.
        head.lastUvFactor = head.spotUvFactor();
        head.hasUvFactor = true;
        // The numbers sent are those whiteSpectrum gives for "UVX"; the factor stored above is not
        // part of this reply.
        return Reply::text(numberList(ScanHeadState::whiteSpectrum(QStringLiteral("UVX"))));
    }

    Reply uvFactor(CommandContext& context, const Request& request)
    {
        const ScanHeadState& head = context.part<ScanHeadState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // The flag, not the number, tells whether a factor exists, so a factor of 0 would still go
        // out as "0.0000".
        if (!head.hasUvFactor)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("no UV read-out"));
        // Four fixed decimals, so 0.98768 goes out as "0.9877"; the stored factor keeps its full
        // precision.
        return Reply::text(QString::number(head.lastUvFactor, 'f', 4));
    }

    // Needs exactly these three words in this order, in upper or lower case: "uvx Low FACTORY"
    // passes, "low uvx factory" does not. calibrationUv and calibrationWhite share the test and
    // differ only in their data and hint text.
    static bool isUvxLowFactory(const Request& request)
    {
        return request.argumentCount() == 3 && request.argument(0).toUpper() == QLatin1String("UVX")
               && request.argument(1).toUpper() == QLatin1String("LOW")
               && request.argument(2).toUpper() == QLatin1String("FACTORY");
    }

    Reply calibrationUv(CommandContext& context, const Request& request)
    {
        if (!isUvxLowFactory(request))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("caluv get uvx low factory"));
        return Reply::text(numberList(context.part<ScanHeadState>().calUv));
    }

    Reply calibrationWhite(CommandContext& context, const Request& request)
    {
        if (!isUvxLowFactory(request))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("calwhite get uvx low factory"));
        return Reply::text(numberList(context.part<ScanHeadState>().calWhite));
    }

    Reply calibrationPlaque(CommandContext& context, const Request& request)
    {
        // A single word is expected here, so adding "low factory" as for the two read-outs above
        // is refused.
        if (request.argumentCount() != 1 || request.argument(0).toUpper() != QLatin1String("UVX"))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("calplaque get uvx"));
        return Reply::text(numberList(context.part<ScanHeadState>().calPlaque));
    }

    // Callers test isError() on the result and return it only if it is an error. The
    // default-constructed Reply therefore just means "go on", which relies on it not counting as
    // an error.
    static Reply refusedBelowDeveloper(const CommandContext& context)
    {
        if (!context.part<MaintenanceState>().hasLevel(QStringLiteral("DEVELOPER")))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Developer access required"));
        return Reply();
    }

    Reply setTable(CommandContext& context, const Request& request)
    {
        static const QStringList tables{QStringLiteral("M0M2"), QStringLiteral("M1M0"), QStringLiteral("M1M2")};
        // Checked before the arguments, so without the developer level even a malformed command is
        // answered with AccessDenied.
        const Reply refused = refusedBelowDeveloper(context);
        if (refused.isError())
            return refused;
        const QString table = request.argument(0).toUpper();
        // One table word and 31 numbers make 32 arguments. The exact count ensures that the loop
        // below collects a full table.
        if (request.argumentCount() != 1 + ScanHeadState::WavelengthCount || !tables.contains(table))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("CalFluor set <table> <31 numbers>"));
        // Numbers are gathered locally and inserted only after the last one has passed: a bad 31st
        // value leaves the stored table as it was.
        QVector<double> values;
        for (int i = 1; i < request.argumentCount(); ++i) {
            double v = 0.0;
            // isfinite also keeps out infinity and NaN, in case the parser accepts them as
            // numbers.
            if (!request.doubleArgument(i, &v) || !std::isfinite(v))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a number"));
            values.append(v);
        }
        // Replaces an earlier table of the same name as a whole; the other tables stay.
        context.part<ScanHeadState>().calFluor.insert(table, values);
        return Reply::success();
    }

    Reply setFactor(CommandContext& context, const Request& request)
    {
        static const QStringList factors{QStringLiteral("M0UV"), QStringLiteral("UVFLU"), QStringLiteral("UVCR"),
                                         QStringLiteral("CRUVFLU")};
        const Reply refused = refusedBelowDeveloper(context);
        if (refused.isError())
            return refused;
        const QString factor = request.argument(0).toUpper();
        double v = 0.0;
        // The tests run from left to right, so v is parsed only once count and name have passed,
        // and checked for being finite only once it has been parsed.
        if (request.argumentCount() != 2 || !factors.contains(factor) || !request.doubleArgument(1, &v)
            || !std::isfinite(v))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("CalFluorAdj set <factor> <number>"));
        context.part<ScanHeadState>().calFluorAdj.insert(factor, v);
        return Reply::success();
    }

    // "CalFluorAdj get <factor>": the factor as stored, at the developer level.
    Reply factor(CommandContext& context, const Request& request)
    {
        const Reply refused = refusedBelowDeveloper(context);
        if (refused.isError())
            return refused;
        const QString name = request.argument(0).toUpper();
        const auto& factors = context.part<ScanHeadState>().calFluorAdj;
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("CalFluorAdj get <factor>"));
        // The name is not compared with the list in setFactor, so a misspelt name and a valid one
        // that was never set get the same answer.
        if (!factors.contains(name))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Factor not set"));
        // Seventeen significant digits let a double be read back exactly: 0.1 goes out as
        // "0.10000000000000001" and parses to the same value.
        return Reply::text(QString::number(factors.value(name), 'g', 17));
    }
};

OMBREL_SIM_REGISTER_FAMILY(UvCalibrationCommands)

} // namespace OmbrelSim
