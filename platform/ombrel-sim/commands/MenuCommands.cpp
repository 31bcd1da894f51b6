// The screen the instrument shows. "Menu Go Sync" puts it on its sync screen for
// a transfer, "Menu Go Scan" on its scan screen, "Menu Go Home" brings it back,
// which also ends a transfer: a save point for the state.

#include "CommandFamily.h"
#include "SystemState.h"

namespace OmbrelSim {

class MenuCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("MENU GO"), this, &MenuCommands::go);
    }

private:
    Reply go(CommandContext& context, const Request& request)
    {
        static const QStringList screens{
            QStringLiteral("HOME"),
            QStringLiteral("SYNC"),
            QStringLiteral("SPOTOPEN"),
            QStringLiteral("SCAN"),
        };
        const QString screen = request.argument(0).toUpper();
        if (request.argumentCount() != 1 || !screens.contains(screen))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown screen"));
        context.part<SystemState>().screen = screen;
        if (screen == QLatin1String("HOME"))
            context.requestSave();
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(MenuCommands)

} // namespace OmbrelSim
