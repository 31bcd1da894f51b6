// The scan side of the measuring head: the scan set-up ("scan config <interval>
// <count> [ALL|M1]", "Scan Set Gain low|high|auto"), the scan itself ("Scan
// Start"), the fetch of its packets ("Scan Get !" first, then "Scan Get") and
// the read-out of one channel of the scan ("Meas extract scanuv <channel>
// r<row>", 31 values; the UVX read-out also gives the scan's UV factor for
// "Meas get uvfactor").

#include "CommandFamily.h"
#include "NumberList.h"
#include "ScanHeadState.h"
#include "ScanUvChannels.h"

#include <QRegularExpression>

namespace OmbrelSim {

// Steps a simulated scan through its stages, with all state kept in ScanHeadState. Start marks a
// scan as taken and sets the packet count to 0, each packet fetched raises the count, and extract
// answers only once at least one packet has been fetched. The set-up commands just store their
// values and may come at any time, as start does not ask for them. A read-out comes either from a
// function found through ScanUvChannels or from the built-in channels here.
class ScanCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SCAN CONFIG"), this, &ScanCommands::configure);
        table.add(QStringLiteral("SCAN SET GAIN"), this, &ScanCommands::setGain, CommandTable::ChangesState);
        table.add(QStringLiteral("SCAN START"), this, &ScanCommands::start);
        table.add(QStringLiteral("SCAN GET"), this, &ScanCommands::nextPacket);
        table.add(QStringLiteral("SCAN GET !"), this, &ScanCommands::firstPacket);
        table.add(QStringLiteral("MEAS EXTRACT SCANUV"), this, &ScanCommands::extract);
    }

    // The channels of a scan read-out.
    static const QStringList& channels()
    {
        // Built on the first call and kept until the program ends, so callers may hold on to the
        // reference.
        static const QStringList all{QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("M3"),
                                     QStringLiteral("UVX")};
        return all;
    }

private:
    Reply configure(CommandContext& context, const Request& request)
    {
        // Starts outside the accepted range of 1 to 1000.
        qint64 interval = -1;
        qint64 count = -1;
        const QString selection = request.argument(2).toUpper();
        // The argument count is tested before the numbers are parsed, and the selection is checked
        // only when a third argument was given. "scan config 10 200 m1" passes and stores 10, 200
        // and "M1"; "scan config 0 200" fails on the interval.
        if (request.argumentCount() < 2 || request.argumentCount() > 3 || !request.intArgument(0, &interval)
            || !request.intArgument(1, &count) || interval < 1 || interval > 1000 || count < 1 || count > 1000
            || (request.argumentCount() == 3 && selection != QLatin1String("ALL") && selection != QLatin1String("M1")))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("scan config <interval> <count> [ALL|M1]"));
        ScanHeadState& head = context.part<ScanHeadState>();
        // Nothing is stored until the whole command has passed, so a refused one keeps the earlier
        // set-up. The casts lose nothing, as both numbers are at most 1000.
        head.scanInterval = static_cast<int>(interval);
        head.scanCount = static_cast<int>(count);
        head.scanSelection = selection;
        return Reply::success();
    }

    Reply setGain(CommandContext& context, const Request& request)
    {
        // Put in upper case before the comparison, so "auto" is accepted and stored as "AUTO".
        const QString gain = request.argument(0).toUpper();
        if (request.argumentCount() != 1
            || !(gain == QLatin1String("LOW") || gain == QLatin1String("HIGH") || gain == QLatin1String("AUTO")))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Scan Set Gain low|high|auto"));
        context.part<ScanHeadState>().scanGain = gain;
        return Reply::success();
    }

    Reply start(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        ScanHeadState& head = context.part<ScanHeadState>();
        head.scanTaken = true;
        // Starting again also begins the count anew, so extract refuses until a packet of the new
        // scan has been fetched.
        head.packetsSinceStart = 0;
        return Reply::success();
    }

    // Shared by both fetch commands, so they draw on one count. It is raised before the reply is
    // built: the first packet after a start is number 1, the next number 2. Without a scan the
    // count stays as it is.
    static Reply packet(ScanHeadState& head)
    {
        if (!head.scanTaken)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("no scan"));
        ++head.packetsSinceStart;
        return Reply::text(QStringLiteral("PACKET %1 %2").arg(head.packetsSinceStart).arg(head.value(QStringLiteral("MaxScanRotPerPacket"))));
    }

    // "Scan Get !": the scan's first packet, as the fetch begins.
    Reply firstPacket(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return packet(context.part<ScanHeadState>());
    }

    Reply nextPacket(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return packet(context.part<ScanHeadState>());
    }

    Reply extract(CommandContext& context, const Request& request)
    {
        // One to three digits after the letter: "r7" and "R120" match, "7" and "r1000" do not.
        // Being static, the pattern is built only once.
        static const QRegularExpression row(QStringLiteral("^[rR]([0-9]{1,3})$"));
        const QString channel = request.argument(0).toUpper();
        const QRegularExpressionMatch rowMatch = row.match(request.argument(1));
        // A null result means that no added read-out has this channel, which leaves the built-in
        // ones.
        const ScanUvChannels::ReadOut* added = ScanUvChannels::find(channel);
        if (request.argumentCount() != 2 || !(added || channels().contains(channel)) || !rowMatch.hasMatch())
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("meas extract scanuv <channel> r<row>"));
        ScanHeadState& head = context.part<ScanHeadState>();
        // A scan that was started but not yet fetched is refused in the same way as no scan at
        // all.
        if (!head.scanTaken || head.packetsSinceStart == 0)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("no scan"));
        // An added read-out takes precedence over a built-in channel of the same name. It is
        // called after the checks above, so it can count on a scan with at least one packet
        // fetched.
        if (added)
            return (*added)(context, request);
        // Only this channel sets the UV factor; reading another built-in channel leaves an earlier
        // factor in place.
        if (channel == QLatin1String("UVX")) {
            head.lastUvFactor = head.scanUvFactor();
            head.hasUvFactor = true;
        }
        return Reply::text(numberList(ScanHeadState::whiteSpectrum(channel)));
    }
};

OMBREL_SIM_REGISTER_FAMILY(ScanCommands)

} // namespace OmbrelSim
