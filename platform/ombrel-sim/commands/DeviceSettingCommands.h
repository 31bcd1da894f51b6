#pragma once

#include "CommandFamily.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace OmbrelSim {

// The instrument's own device settings ("Param Get DateFormat", "PARAM GET
// ScanCompliant", ...) as one table: each row names a setting, its default,
// the values it takes, the access level it needs and whether it is saved.
// The keys are registered whole, so they win over the profile settings'
// "PARAM GET"/"PARAM SET". The values live in DeviceState. Also the battery
// report ("Battery Get"), the security password ("Access Set SecurityPassword")
// and the sample store ("Sample Clear All").
class DeviceSettingCommands : public CommandFamily
{
public:
    struct Setting
    {
        enum Kind {
            Words,  // a word of `words`, kept as its index
            Number, // a whole number in low..high
            Digits, // 0 to `high` decimal digits; none is answered "0"
        };

        QString name; // the instrument's spelling ("DateFormat")
        Kind kind = Number;
        QStringList words;
        int low = 0;
        int high = 0;
        QString defaultValue; // as answered
        QString level;        // the access level needed to read it: "USER" or "FACTORY"
        bool serviceOnly = false;
        bool saved = true;
        // The access level needed to set it by its index ("Param Set DateFormat
        // 4"); empty: not set by a "Param Set" of its own.
        QString setLevel;
    };

    static const QList<Setting>& settings();
    static const Setting* find(const QString& name);
    // Whether the setting takes the value (in its answered form).
    static bool accepts(const Setting& setting, const QString& value);

    void addCommands(CommandTable& table) override;

private:
    Reply get(CommandContext& context, const Request& request, const Setting& setting);
    Reply set(CommandContext& context, const Request& request, const Setting& setting);
    Reply battery(CommandContext& context, const Request& request);
    Reply setSecurityPassword(CommandContext& context, const Request& request);
    Reply clearSamples(CommandContext& context, const Request& request);
};

} // namespace OmbrelSim
