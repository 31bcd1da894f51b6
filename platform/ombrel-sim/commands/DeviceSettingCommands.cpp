/*
 * Answers the device setting commands from one static table of rows. Registration walks the table
 * and binds each row to a shared get handler and, where the row names a level for setting, to a
 * shared set handler. The values themselves are held in DeviceState, which the handlers read and
 * change through the command context. The battery, security password and sample commands have
 * handlers of their own beside the table.
 */
#include "DeviceSettingCommands.h"

#include "DeviceState.h"
#include "MaintenanceState.h"

namespace OmbrelSim {

const QList<DeviceSettingCommands::Setting>& DeviceSettingCommands::settings()
{
    using S = Setting;
    // The order of the words is part of the command set, because PARAM SET picks a word by its
    // position: DateFormat 4 is YMD_DASHES. New words belong at the end, or existing indexes
    // change meaning. For a Digits row the high column limits the length, not the value, so
    // SecurityPassword takes up to 10 digits.
    static const QList<Setting> rows{
        // name, kind, words, low, high, default, level, service only, saved, level to set
        {QStringLiteral("DateFormat"), S::Words,
         {QStringLiteral("MDY_SLASHES"), QStringLiteral("DMY_SLASHES"), QStringLiteral("DMY_DOTS"),
          QStringLiteral("YMD_SLASHES"), QStringLiteral("YMD_DASHES")},
         0, 0, QStringLiteral("MDY_SLASHES"), QStringLiteral("FACTORY"), false, true, QStringLiteral("FACTORY")},
        {QStringLiteral("TimeFormat"), S::Words, {QStringLiteral("24_HOURS"), QStringLiteral("12_HOURS")}, 0, 0,
         QStringLiteral("24_HOURS"), QStringLiteral("FACTORY"), false, true, QStringLiteral("FACTORY")},
        {QStringLiteral("DecimalSeparator"), S::Number, {}, 0, 1, QStringLiteral("0"), QStringLiteral("USER"), false,
         true, QStringLiteral("USER")},
        {QStringLiteral("SecurityPassword"), S::Digits, {}, 0, 10, QString(), QStringLiteral("USER"), false, true,
         QString()},
        {QStringLiteral("ScanCompliant"), S::Number, {}, 0, 255, QStringLiteral("1"), QStringLiteral("FACTORY"), true,
         true, QString()},
    };
    return rows;
}

// Ignores case in the name. The pointer leads into the static table and stays valid; nullptr means
// that no row has the name.
const DeviceSettingCommands::Setting* DeviceSettingCommands::find(const QString& name)
{
    for (const Setting& setting : settings()) {
        if (setting.name.compare(name, Qt::CaseInsensitive) == 0)
            return &setting;
    }
    return nullptr;
}

bool DeviceSettingCommands::accepts(const Setting& setting, const QString& value)
{
    switch (setting.kind) {
    case Setting::Words:
        // The word must match exactly, case included, unlike the setting's name in find().
        return setting.words.contains(value);
    case Setting::Number: {
        bool ok = false;
        const int number = value.toInt(&ok);
        // Comparing with the number printed again admits one spelling per value: "007" and "+7"
        // both parse as 7 but are refused.
        return ok && number >= setting.low && number <= setting.high && value == QString::number(number);
    }
    case Setting::Digits:
        if (value.size() > setting.high)
            return false;
        // An empty value passes, as the loop has nothing to reject; it stands for no password. The
        // comparison with '0' and '9' keeps out the decimal digits of other scripts, which
        // QChar::isDigit would accept.
        for (const QChar c : value) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }
    return false;
}

void DeviceSettingCommands::addCommands(CommandTable& table)
{
    for (const Setting& setting : settings()) {
        // The handlers keep this pointer after the loop ends, which holds because the rows live in
        // a function's static list that is not changed after it is built.
        const Setting* row = &setting;
        table.add(QStringLiteral("PARAM GET ") + setting.name,
                  [this, row](CommandContext& context, const Request& request) { return get(context, request, *row); },
                  setting.serviceOnly ? CommandTable::ServiceOnly : CommandTable::NoFlags);
    }
    for (const Setting& setting : settings()) {
        // SecurityPassword and ScanCompliant have no level here and so get no PARAM SET; the
        // password is changed by ACCESS SET SECURITYPASSWORD below.
        if (setting.setLevel.isEmpty())
            continue;
        const Setting* row = &setting;
        table.add(QStringLiteral("PARAM SET ") + setting.name,
                  [this, row](CommandContext& context, const Request& request) { return set(context, request, *row); },
                  CommandTable::ChangesState);
    }
    table.add(QStringLiteral("BATTERY GET"), this, &DeviceSettingCommands::battery);
    table.add(QStringLiteral("ACCESS SET SECURITYPASSWORD"), this, &DeviceSettingCommands::setSecurityPassword,
              CommandTable::ChangesState);
    table.add(QStringLiteral("SAMPLE CLEAR ALL"), this, &DeviceSettingCommands::clearSamples,
              CommandTable::ChangesState);
}

Reply DeviceSettingCommands::get(CommandContext& context, const Request& request, const Setting& setting)
{
    if (request.hasArguments())
        return Reply::error(ErrorCode::InvalidArgument);
    if (!context.part<MaintenanceState>().hasLevel(setting.level))
        return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
    const QString value = context.part<DeviceState>().value(setting.name);
    // An empty password would give an empty answer, so it is reported as "0".
    if (setting.kind == Setting::Digits && value.isEmpty())
        return Reply::text(QStringLiteral("0"));
    return Reply::text(value);
}

// "Param Set <name> <index>": a word setting by the index of its word, a
// number by itself; any other index is refused.
Reply DeviceSettingCommands::set(CommandContext& context, const Request& request, const Setting& setting)
{
    qint64 index = -1;
    if (request.argumentCount() != 1 || !request.intArgument(0, &index))
        return Reply::error(ErrorCode::InvalidArgument);
    if (!context.part<MaintenanceState>().hasLevel(setting.setLevel))
        return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
    QString value = QString::number(index);
    // The range is tested on the 64-bit index before the cast to int, so a huge index cannot wrap
    // round to a valid one. For TimeFormat, 1 gives 12_HOURS, while 2 or -1 gives an empty string,
    // which is not one of the words.
    if (setting.kind == Setting::Words)
        value = index >= 0 && index < setting.words.size() ? setting.words.at(static_cast<int>(index)) : QString();
    // Numbers arrive here without a range check; the refusal rests on the result of setValue.
    if (!context.part<DeviceState>().setValue(setting.name, value))
        return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Value out of range"));
    return Reply::success();
}

// "Access Set SecurityPassword <0 to 10 digits>"; no digits: no password.
Reply DeviceSettingCommands::setSecurityPassword(CommandContext& context, const Request& request)
{
    const QString password = request.argumentText().trimmed();
    // The count is tested first, so "12 34" is refused before setValue can see it. With no
    // argument the text is empty, which clears the password.
    if (request.argumentCount() > 1 || !context.part<DeviceState>().setValue(QStringLiteral("SecurityPassword"), password))
        return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("0 to 10 digits"));
    return Reply::success();
}

Reply DeviceSettingCommands::clearSamples(CommandContext& context, const Request& request)
{
    // Arguments are refused before the reset, so a mistyped command leaves the samples as they
    // were.
    if (request.hasArguments())
        return Reply::error(ErrorCode::InvalidArgument);
    context.part<DeviceState>().samples = 0;
    return Reply::success();
}

// "<reading> <state>": the battery voltage and its state word(s).
Reply DeviceSettingCommands::battery(CommandContext& context, const Request& request)
{
    if (request.hasArguments())
        return Reply::error(ErrorCode::InvalidArgument);
    const DeviceState& device = context.part<DeviceState>();
    return Reply::text(QString::number(device.batteryReading) + QLatin1Char(' ') + device.batteryState);
}

OMBREL_SIM_REGISTER_FAMILY(DeviceSettingCommands)

} // namespace OmbrelSim
