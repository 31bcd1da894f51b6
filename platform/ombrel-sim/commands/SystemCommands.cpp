// Identity and system commands: features, version, model, file summary.

#include "CommandFamily.h"
#include "SystemState.h"

namespace OmbrelSim {

// Answers questions about the instrument: its feature bytes, version text, model and how full it
// is. Each handler refuses arguments, then formats values from SystemState as text; summarize also
// asks context.state() for the items held. None is registered as changing state, and they can be
// called in any order.
class SystemCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("SYSTEM SUPPORTS? FEATURES"), this, &SystemCommands::features);
        table.add(QStringLiteral("VERSION GET"), this, &SystemCommands::version);
        table.add(QStringLiteral("PARAM GET MODEL"), this, &SystemCommands::model);
        table.add(QStringLiteral("FILE SUMMARIZE"), this, &SystemCommands::summarize);
    }

private:
    // "0x04 0x00 ...": the feature bytes, first byte first.
    Reply features(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const QByteArray& bytes = context.part<SystemState>().features;
        QStringList words;
        // The cast to uchar keeps a byte above 0x7F from being sign-extended where char is signed;
        // 0xFE would otherwise print as a long run of F digits. Padding and upper case apply to
        // the digits alone, so 10 becomes "0x0A".
        for (const char byte : bytes)
            words << QLatin1String("0x") + QString::number(static_cast<uchar>(byte), 16).rightJustified(2, QLatin1Char('0')).toUpper();
        // Without feature bytes the reply is still one byte, never a blank text.
        if (words.isEmpty())
            words << QStringLiteral("0x00");
        return Reply::text(words.join(QLatin1Char(' ')));
    }

    Reply version(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<SystemState>().versionText());
    }

    Reply model(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::text(context.part<SystemState>().model);
    }

    // One line per kind of content (kind, items held, capacity), then the
    // standards of all libraries, the patches of all job templates and the
    // capacity of all files together.
    Reply summarize(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const QMap<QString, int>& capacities = context.part<SystemState>().capacities;
        QStringList lines;
        // QMap iterates in key order, so these lines come sorted by kind. The total is held back
        // here and written last, without a usage figure.
        for (auto it = capacities.cbegin(); it != capacities.cend(); ++it) {
            if (it.key() != SystemState::TotalFilesKind)
                lines << QStringLiteral("%1 %2 %3").arg(it.key()).arg(context.state().usage(it.key())).arg(it.value());
        }
        // These lines have no capacity, so they carry two fields where those above carry three.
        for (const char* kind : {"standards", "patches"})
            lines << QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(context.state().usage(QLatin1String(kind)));
        lines << QStringLiteral("%1 %2").arg(SystemState::TotalFilesKind).arg(capacities.value(SystemState::TotalFilesKind));
        return Reply::text(lines.join(QLatin1Char('\n')));
    }
};

OMBREL_SIM_REGISTER_FAMILY(SystemCommands)

} // namespace OmbrelSim
