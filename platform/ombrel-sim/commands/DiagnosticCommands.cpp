// The instrument's diagnostics: the full self test ("System Test Full"), a
// report built from its state with a "PASS" or "FAIL" per part, and its event
// log ("Errorlog Get").

#include "CommandFamily.h"
#include "DeviceState.h"
#include "EventLogState.h"
#include "MaintenanceState.h"
#include "MeasurementState.h"
#include "SelfTestState.h"
#include "SystemState.h"

namespace OmbrelSim {

// Answers two queries from stored state: a verdict on the instrument's parts and the list of
// logged events. The report takes its readings from several state parts through the context, turns
// each finding into a line with line(), and folds the verdicts into one result that closes the
// text. Nothing is measured here, so the report is as current as the stored flags. Both handlers
// refuse a request with arguments before they look at any state.
class DiagnosticCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SYSTEM TEST FULL"), this, &DiagnosticCommands::fullTest);
        table.add(QStringLiteral("ERRORLOG GET"), this, &DiagnosticCommands::eventLog);
    }

private:
    static QString line(const QString& part, const QString& finding, bool pass)
    {
        // One arg() call with three texts fills all places in a single pass, so a finding that
        // happened to hold "%3" stays as it is; chained calls would replace it.
        return QStringLiteral("%1: %2 %3").arg(part, finding, pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
    }

    // One line per part, then the overall result.
    Reply fullTest(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const DeviceState& device = context.part<DeviceState>();
        const SelfTestState& selfTest = context.part<SelfTestState>();
        const MaintenanceState& maintenance = context.part<MaintenanceState>();
        const MeasurementState& measurement = context.part<MeasurementState>();
        const SystemState& system = context.part<SystemState>();

        // The verdict rests on the state word, not on the voltage: 7.4 with "LOW" gives "Battery:
        // 7.40 V LOW FAIL", and a word outside this list passes.
        static const QStringList flatBattery{QStringLiteral("LOW"), QStringLiteral("ABSENT"), QStringLiteral("FAULT")};
        QStringList lines;
        bool all = true;
        // One failed part keeps the overall result at false, but the later parts still get their
        // lines, so the report stays complete after an early failure.
        auto add = [&](const QString& part, const QString& finding, bool pass) {
            lines << line(part, finding, pass);
            all = all && pass;
        };
        add(QStringLiteral("Battery"),
            QStringLiteral("%1 V %2").arg(device.batteryReading, 0, 'f', 2).arg(device.batteryState),
            !flatBattery.contains(device.batteryState));
        add(QStringLiteral("Lamp"), selfTest.lampFault ? QStringLiteral("no light") : QStringLiteral("OK"),
            !selfTest.lampFault);
        // The file count is the sum over these four kinds; samples are counted apart, in
        // device.samples.
        int files = 0;
        for (const char* kind : {"libraries", "jobtemplates", "jobs", "profiles"})
            files += context.state().usage(QLatin1String(kind));
        // The counts are for information. The verdict depends on the file system word alone, so a
        // full store still passes while that word is "OK".
        add(QStringLiteral("Memory"),
            QStringLiteral("%1 of %2 files, %3 samples, file system %4")
                .arg(files)
                .arg(system.capacities.value(SystemState::TotalFilesKind))
                .arg(device.samples)
                .arg(maintenance.fileSystem),
            maintenance.fileSystem == QLatin1String("OK"));
        add(QStringLiteral("Calibration"), measurement.calibrated ? QStringLiteral("valid") : QStringLiteral("due"),
            measurement.calibrated);
        add(QStringLiteral("Touch screen"), selfTest.touchFault ? QStringLiteral("no response") : QStringLiteral("OK"),
            !selfTest.touchFault);
        lines << QStringLiteral("Result: %1").arg(all ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
        return Reply::text(lines.join(QLatin1Char('\n')));
    }

    // The events, oldest first; "No events" when there are none.
    Reply eventLog(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const QStringList& events = context.part<EventLogState>().events;
        return Reply::text(events.isEmpty() ? QStringLiteral("No events") : events.join(QLatin1Char('\n')));
    }
};

OMBREL_SIM_REGISTER_FAMILY(DiagnosticCommands)

} // namespace OmbrelSim
