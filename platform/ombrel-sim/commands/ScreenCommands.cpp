// The touch screen: "Screen bitmap" sends what it shows (ScreenPainter), turned
// as the display scans it (as text, or unframed in a plain binary frame, whose
// reply length tells how much arrived); "Screen Touch Click x y" taps the
// upright drawing (320 × 240) and "Screen Touch FlickLeft|FlickRight|FlickUp|FlickDown x y"
// swipes. On the tool menu a tap on a tool opens its page and a sideways
// swipe turns the menu page; on a tool's page a sideways swipe goes to the
// next or previous tool in the menu's order, an upward or downward one back
// to the menu page that shows it.

#include "CommandFamily.h"
#include "ProfileState.h"
#include "ScreenCanvas.h"
#include "ScreenPainter.h"
#include "ScreenState.h"
#include "SystemState.h"

namespace OmbrelSim {

class ScreenCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SCREEN BITMAP"), this, &ScreenCommands::bitmap);
        table.add(QStringLiteral("SCREEN TOUCH"), this, &ScreenCommands::touch);
    }

private:
    Reply bitmap(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const ScreenCanvas canvas = ScreenPainter::paint(context.state());
        ++context.part<ScreenState>().frame;
        // A plain binary frame carries the bitmap as it is, its length the reply's.
        return request.channel() == Request::Channel::Binary ? Reply::unframed(canvas.turnedBitmap())
                                                             : Reply::bytes(canvas.turnedBitmap());
    }

    Reply touch(CommandContext& context, const Request& request)
    {
        qint64 x = -1;
        qint64 y = -1;
        if (request.argumentCount() != 3 || !request.intArgument(1, &x) || !request.intArgument(2, &y) || x < 0
            || y < 0 || x >= ScreenCanvas::Width || y >= ScreenCanvas::Height)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Screen Touch <gesture> x y"));
        const QString gesture = request.argument(0).toUpper();
        if (gesture == QLatin1String("CLICK"))
            click(context, static_cast<int>(x), static_cast<int>(y));
        else if (gesture == QLatin1String("FLICKLEFT"))
            flickSideways(context, +1);
        else if (gesture == QLatin1String("FLICKRIGHT"))
            flickSideways(context, -1);
        else if (gesture == QLatin1String("FLICKUP") || gesture == QLatin1String("FLICKDOWN"))
            leaveToolPage(context);
        else
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown gesture"));
        return Reply::success();
    }

    static bool isTool(const ProfileState::Profile* profile, int slot)
    {
        return profile && profile->tools.contains(slot) && profile->tools.value(slot).type != QLatin1String("NONE");
    }

    void click(CommandContext& context, int x, int y)
    {
        SystemState& system = context.part<SystemState>();
        ScreenState& screen = context.part<ScreenState>();
        if (system.screen == ScreenState::ToolScreen) {
            // The title bar of a tool's page leads back to the menu.
            if (y < ScreenState::StatusHeight + 30)
                leaveToolPage(context);
            return;
        }
        if (system.screen != QLatin1String("HOME"))
            return;
        const int slot = screen.slotAt(x, y);
        if (!isTool(context.part<ProfileState>().current(), slot))
            return;
        screen.openTool = slot;
        system.screen = ScreenState::ToolScreen;
    }

    // +1: the next menu page or tool; -1: the previous one. Stops at the ends.
    void flickSideways(CommandContext& context, int step)
    {
        ScreenState& screen = context.part<ScreenState>();
        if (context.part<SystemState>().screen == QLatin1String("HOME")) {
            screen.menuPage = qBound(0, screen.menuPage + step, ScreenState::pageCount() - 1);
            return;
        }
        if (context.part<SystemState>().screen != ScreenState::ToolScreen)
            return;
        const ProfileState::Profile* profile = context.part<ProfileState>().current();
        const QList<int> order = ScreenState::menuOrder();
        for (int i = order.indexOf(screen.openTool) + step; i >= 0 && i < order.size(); i += step) {
            if (isTool(profile, order.at(i))) {
                screen.openTool = order.at(i);
                return;
            }
        }
    }

    void leaveToolPage(CommandContext& context)
    {
        ScreenState& screen = context.part<ScreenState>();
        if (context.part<SystemState>().screen != ScreenState::ToolScreen)
            return;
        context.part<SystemState>().screen = QStringLiteral("HOME");
        screen.menuPage = qMax(0, ScreenState::pageOf(screen.openTool));
        screen.openTool = 0;
    }
};

OMBREL_SIM_REGISTER_FAMILY(ScreenCommands)

} // namespace OmbrelSim
