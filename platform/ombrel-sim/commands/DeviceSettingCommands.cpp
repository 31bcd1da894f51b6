#include "DeviceSettingCommands.h"

#include "DeviceState.h"
#include "MaintenanceState.h"

namespace OmbrelSim {

const QList<DeviceSettingCommands::Setting>& DeviceSettingCommands::settings()
{
    using S = Setting;
    static const QList<Setting> rows{
        // name, kind, words, low, high, default, level, service only, saved
        {QStringLiteral("DateFormat"), S::Words,
         {QStringLiteral("MDY_SLASHES"), QStringLiteral("DMY_SLASHES"), QStringLiteral("DMY_DOTS"),
          QStringLiteral("YMD_SLASHES"), QStringLiteral("YMD_DASHES")},
         0, 0, QStringLiteral("MDY_SLASHES"), QStringLiteral("FACTORY"), false, true},
        {QStringLiteral("TimeFormat"), S::Words, {QStringLiteral("24_HOURS"), QStringLiteral("12_HOURS")}, 0, 0,
         QStringLiteral("24_HOURS"), QStringLiteral("FACTORY"), false, true},
        {QStringLiteral("DecimalSeparator"), S::Number, {}, 0, 1, QStringLiteral("0"), QStringLiteral("USER"), false,
         true},
        {QStringLiteral("SecurityPassword"), S::Digits, {}, 0, 10, QString(), QStringLiteral("USER"), false, true},
        {QStringLiteral("ScanCompliant"), S::Number, {}, 0, 255, QStringLiteral("1"), QStringLiteral("FACTORY"), true,
         true},
    };
    return rows;
}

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
        return setting.words.contains(value);
    case Setting::Number: {
        bool ok = false;
        const int number = value.toInt(&ok);
        return ok && number >= setting.low && number <= setting.high && value == QString::number(number);
    }
    case Setting::Digits:
        if (value.size() > setting.high)
            return false;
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
        const Setting* row = &setting;
        table.add(QStringLiteral("PARAM GET ") + setting.name,
                  [this, row](CommandContext& context, const Request& request) { return get(context, request, *row); },
                  setting.serviceOnly ? CommandTable::ServiceOnly : CommandTable::NoFlags);
    }
    table.add(QStringLiteral("BATTERY GET"), this, &DeviceSettingCommands::battery);
}

Reply DeviceSettingCommands::get(CommandContext& context, const Request& request, const Setting& setting)
{
    if (request.hasArguments())
        return Reply::error(ErrorCode::InvalidArgument);
    if (!context.part<MaintenanceState>().hasLevel(setting.level))
        return Reply::error(ErrorCode::AccessDenied, QStringLiteral("Factory access required"));
    const QString value = context.part<DeviceState>().value(setting.name);
    if (setting.kind == Setting::Digits && value.isEmpty())
        return Reply::text(QStringLiteral("0"));
    return Reply::text(value);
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
