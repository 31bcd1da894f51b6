// The lamp and its scan compensation: the instrument's temperature, the twelve
// compensation tables (written at the factory access level, kept by
// "CalSideTable Store") and the scan read-outs of the channels M1, M2 and M3.

#include "CommandFamily.h"
#include "LampScanModel.h"
#include "LampState.h"
#include "MaintenanceState.h"
#include "ScanHeadState.h"
#include "ScanUvChannels.h"
#include "SystemState.h"

#include <cmath>

namespace OmbrelSim {

class LampCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("INSTRUMENT GET TEMP"), this, &LampCommands::temperature);
        table.add(QStringLiteral("CALSIDETABLE SET REFLS"), this, &LampCommands::setRefls);
        table.add(QStringLiteral("CALSIDETABLE SET SECONDS"), this, &LampCommands::setSeconds);
        table.add(QStringLiteral("CALSIDETABLE SET INDICES"), this, &LampCommands::setIndices);
        table.add(QStringLiteral("CALSIDETABLE STORE"), this, &LampCommands::store, CommandTable::ChangesState);
        for (const char* channel : {"M1", "M2", "M3"}) {
            const QString name = QLatin1String(channel);
            ScanUvChannels::add(name, [name](CommandContext& context, const Request& request) {
                return readOut(context, request, name);
            });
        }
    }

private:
    static Reply factoryRequired(const CommandContext& context)
    {
        if (context.part<MaintenanceState>().accessLevel != QLatin1String("FACTORY"))
            return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
        return Reply();
    }

    // The table named by the first three arguments and the row number after
    // them (1..25), or a refusal.
    static Reply tableRow(const Request& request, int* index, int* row)
    {
        qint64 number = 0;
        qint64 rowNumber = 0;
        if (!request.intArgument(2, &number) || !request.intArgument(3, &rowNumber))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Table and row numbers expected"));
        *index = LampState::tableIndex(request.argument(0), request.argument(1), static_cast<int>(number));
        if (*index < 0 || rowNumber < 1 || rowNumber > LampState::RowCount)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("No such compensation table row"));
        *row = static_cast<int>(rowNumber) - 1;
        return Reply();
    }

    static bool finiteArgument(const Request& request, int i, float* value)
    {
        double v = 0.0;
        if (!request.doubleArgument(i, &v) || !std::isfinite(v) || !std::isfinite(static_cast<float>(v)))
            return false;
        *value = static_cast<float>(v);
        return true;
    }

    Reply temperature(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(QString::number(context.part<LampState>().temperature, 'f', 1));
    }

    // "CalSideTable Set Refls <channel> <gain> <3|4> <row> <31 ratios>".
    Reply setRefls(CommandContext& context, const Request& request)
    {
        Reply refused = factoryRequired(context);
        int index = 0;
        int row = 0;
        if (refused.isError() || (refused = tableRow(request, &index, &row)).isError())
            return refused;
        if (request.argumentCount() != 4 + LampState::ValueCount)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("A row holds 31 values"));
        QVector<float> values(LampState::ValueCount);
        for (int w = 0; w < LampState::ValueCount; ++w) {
            if (!finiteArgument(request, 4 + w, &values[w]) || !(values[w] > 0.0f))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Ratios are numbers above 0"));
        }
        context.part<LampState>().inForce[index].rows[row] = values;
        return Reply::success();
    }

    // "CalSideTable Set Seconds <3|4> <seconds>": the time value of table
    // number 3 or 4 of every channel and gain.
    Reply setSeconds(CommandContext& context, const Request& request)
    {
        const Reply refused = factoryRequired(context);
        if (refused.isError())
            return refused;
        qint64 number = 0;
        qint64 seconds = 0;
        if (request.argumentCount() != 2 || !request.intArgument(0, &number) || !request.intArgument(1, &seconds)
            || (number != 3 && number != 4) || seconds < 0 || seconds > 3600)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Table number and seconds expected"));
        LampState& lamp = context.part<LampState>();
        for (int t = 0; t < LampState::TableCount; ++t) {
            if (LampState::tableNumber(t) == number)
                lamp.inForce[t].seconds = static_cast<int>(seconds);
        }
        return Reply::success();
    }

    // "CalSideTable Set Indices <channel> <gain> <3|4> <row> <index value>".
    Reply setIndices(CommandContext& context, const Request& request)
    {
        Reply refused = factoryRequired(context);
        int index = 0;
        int row = 0;
        if (refused.isError() || (refused = tableRow(request, &index, &row)).isError())
            return refused;
        float value = 0.0f;
        if (request.argumentCount() != 5 || !finiteArgument(request, 4, &value))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("One index value expected"));
        context.part<LampState>().inForce[index].indices[row] = value;
        return Reply::success();
    }

    Reply store(CommandContext& context, const Request& request)
    {
        const Reply refused = factoryRequired(context);
        if (refused.isError())
            return refused;
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        LampState& lamp = context.part<LampState>();
        lamp.stored = lamp.inForce;
        context.requestSave();
        return Reply::success();
    }

    // "Meas extract scanuv M1|M2|M3 r<row>": the channel's white reading now, with
    // the lamp's drift (the packets fetched since the scan began, the scan
    // gain) unless the tables in force take it away.
    // (The scan family has checked the request and that a scan was fetched.)
    static Reply readOut(CommandContext& context, const Request& /*request*/, const QString& channel)
    {
        LampState& lamp = context.part<LampState>();
        const ScanHeadState& head = context.part<ScanHeadState>();
        if (lamp.refuseReadOuts)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No scan data"));
        if (channel == QLatin1String("M3")
            && context.part<SystemState>().versionPrefix.contains(QLatin1String("KZ"), Qt::CaseInsensitive))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No polarised channel"));
        const QString tableChannel = channel == QLatin1String("M3")   ? QStringLiteral("POL")
                                     : channel == QLatin1String("M2") ? QStringLiteral("UVX")
                                                                      : QStringLiteral("M1");
        const QString gain = head.scanGain;
        double residual = lamp.compensates(tableChannel, gain) ? 0.0 : 1.0;
        if (lamp.uncompensableDrift)
            residual = std::max(residual, 0.6);
        // The same read-out again (this channel, no packet fetched since) is
        // the one given before.
        const QString key = channel + QLatin1Char(':') + QString::number(head.packetsSinceStart);
        const int warmth = key == lamp.lastReadOut ? lamp.readOuts - 1 : lamp.readOuts++;
        lamp.lastReadOut = key;
        const QVector<float> values = LampScanModel::readOut(channel, gain, head.packetsSinceStart, warmth, residual);
        return Reply::text(LampScanModel::text(values, lamp.shortReadOuts ? LampState::ValueCount - 1
                                                                           : LampState::ValueCount));
    }
};

OMBREL_SIM_REGISTER_FAMILY(LampCommands)

} // namespace OmbrelSim
