// The own settings of the current user profile: password, security level, hand
// preference, Bluetooth, beeper volume, power timeout, language and icon.

#include "CommandFamily.h"
#include "ProfileState.h"

namespace OmbrelSim {

// Reads and changes the settings of whichever profile is current in ProfileState. Each handler
// passes a small lambda to read or write, which find the profile, refuse the command when there is
// none, and run the lambda on its settings. A setter returns false for a value it does not accept,
// and write turns that into InvalidArgument. Most setters go through setWord or setNumber, which
// check the value before they store it, so a refused command leaves the setting unchanged.
class ProfileSettingsCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("USERPROFILE GET PASSWORD"), this, &ProfileSettingsCommands::getPassword);
        table.add(QStringLiteral("USERPROFILE SET PASSWORD"), this, &ProfileSettingsCommands::setPassword,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("USERPROFILE GET SECURITYLEVEL"), this, &ProfileSettingsCommands::getSecurityLevel);
        table.add(QStringLiteral("USERPROFILE SET SECURITYLEVEL"), this, &ProfileSettingsCommands::setSecurityLevel,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("USERPROFILE GET ICON"), this, &ProfileSettingsCommands::getIcon);
        table.add(QStringLiteral("USERPROFILE SET ICON"), this, &ProfileSettingsCommands::setIcon,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET HANDPREFERENCE"), this, &ProfileSettingsCommands::getHandPreference);
        table.add(QStringLiteral("PARAM SET HANDPREFERENCE"), this, &ProfileSettingsCommands::setHandPreference,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET BLUETOOTHENABLE"), this, &ProfileSettingsCommands::getBluetooth);
        table.add(QStringLiteral("PARAM SET BLUETOOTHENABLE"), this, &ProfileSettingsCommands::setBluetooth,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET VOLUMELEVEL"), this, &ProfileSettingsCommands::getVolume);
        table.add(QStringLiteral("PARAM SET VOLUMELEVEL"), this, &ProfileSettingsCommands::setVolume,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET POWERMODESETTINGS"), this, &ProfileSettingsCommands::getPowerTimeout);
        table.add(QStringLiteral("PARAM SET POWERMODESETTINGS"), this, &ProfileSettingsCommands::setPowerTimeout,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("PARAM GET LANGUAGE"), this, &ProfileSettingsCommands::getLanguage);
        table.add(QStringLiteral("PARAM SET LANGUAGE"), this, &ProfileSettingsCommands::setLanguage,
                  CommandTable::ChangesState);
    }

private:
    using Settings = ProfileState::Settings;
    using Getter = std::function<Reply(const Settings&)>;
    using Setter = std::function<bool(Settings&, const QString&)>;

    // Every command addresses the current profile.
    static Reply read(CommandContext& context, const Request& request, const Getter& getter)
    {
        // Arguments are refused before the profile is looked up, so a getter called with one
        // reports InvalidArgument even when no profile is selected.
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        // The pointer is null while no profile is selected, so it has to be tested before the
        // getter receives the settings.
        ProfileState::Profile* profile = context.part<ProfileState>().current();
        if (!profile)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        return getter(profile->settings);
    }

    // Looks for the profile first, so without a selection the reply is NotFound whatever the
    // arguments are. The setter works directly on the profile's settings, not on a copy: it must
    // not change anything before it returns false, since nothing here would undo it.
    static Reply write(CommandContext& context, const Request& request, const Setter& setter)
    {
        ProfileState::Profile* profile = context.part<ProfileState>().current();
        if (!profile)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        // The order matters: the setter runs only when there is exactly one argument, so a command
        // with a surplus argument stores nothing.
        if (request.argumentCount() != 1 || !setter(profile->settings, request.argument(0)))
            return Reply::error(ErrorCode::InvalidArgument);
        return Reply::success();
    }

    // Accepts a word in any case and stores it in upper case, which is also how the getters report
    // it. With "HIGH" in the list, "high" is stored as "HIGH". The lists passed in must therefore
    // hold upper-case words, as a lower-case entry could never match.
    static bool setWord(QString* field, const QStringList& words, const QString& value)
    {
        const QString word = value.toUpper();
        if (!words.contains(word))
            return false;
        *field = word;
        return true;
    }

    // Both limits are included. Text that is no number, an empty value and a number beyond int all
    // clear ok and are refused. The result is held in a local variable until it has passed, so on
    // false the field keeps its old value; setPowerTimeout relies on this to try the value as a
    // word next.
    static bool setNumber(int* field, int low, int high, const QString& value)
    {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok || number < low || number > high)
            return false;
        *field = number;
        return true;
    }

    Reply getPassword(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) {
            // An absent password is reported by the same word that setPassword takes to remove
            // one, so the reply is never empty.
            return Reply::text(s.password.isEmpty() ? QStringLiteral("EMPTY") : s.password);
        });
    }

    // The password arrives as it was typed; "EMPTY" removes it. The refusal
    // never repeats what was sent.
    Reply setPassword(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // Tested before the validity rule, so that removal does not depend on what
            // isValidPassword accepts. The comparison is case-sensitive: "empty" is not the word
            // and goes on to the rule as a password.
            if (value == QLatin1String("EMPTY")) {
                s.password.clear();
                return true;
            }
            if (!ProfileState::isValidPassword(value))
                return false;
            // Stored exactly as received. Unlike the word settings it must not pass through
            // setWord, which would turn it into upper case.
            s.password = value;
            return true;
        });
    }

    Reply getSecurityLevel(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::text(s.securityLevel); });
    }

    Reply setSecurityLevel(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // The volume level uses the same word list, so a change to levelWords affects both
            // settings.
            return setWord(&s.securityLevel, ProfileState::levelWords(), value);
        });
    }

    Reply getIcon(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::number(s.icon); });
    }

    Reply setIcon(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // Icons count from 0, so the highest is one below the count: if IconCount were 8, "7"
            // would pass and "8" would be refused.
            return setNumber(&s.icon, 0, ProfileState::IconCount - 1, value);
        });
    }

    Reply getHandPreference(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::number(s.handPreference); });
    }

    Reply setHandPreference(CommandContext& context, const Request& request)
    {
        // The number is kept as sent, 0 or 1, and getHandPreference returns it unchanged.
        return write(context, request,
                     [](Settings& s, const QString& value) { return setNumber(&s.handPreference, 0, 1, value); });
    }

    Reply getBluetooth(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::number(s.bluetooth ? 1 : 0); });
    }

    // The switch takes "1" or "0" only.
    Reply setBluetooth(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // setNumber writes to an int while the setting is a bool, so the value goes through a
            // local variable and reaches the setting only after the range check. getBluetooth
            // turns it back into 1 or 0.
            int on = 0;
            if (!setNumber(&on, 0, 1, value))
                return false;
            s.bluetooth = on == 1;
            return true;
        });
    }

    Reply getVolume(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::text(s.volumeLevel); });
    }

    Reply setVolume(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // A level is given by its word here, not by an index as the power timeout may be.
            return setWord(&s.volumeLevel, ProfileState::levelWords(), value);
        });
    }

    Reply getPowerTimeout(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::text(s.powerTimeout); });
    }

    // The timeout is set by its index in the instrument's list, or by its word;
    // it is reported by its word.
    Reply setPowerTimeout(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            const QStringList& words = ProfileState::powerTimeoutWords();
            int index = -1;
            // The index is tried first. With three words in the list, "2" picks the third, while
            // "3" is out of range and falls through to setWord, which refuses it unless it is
            // itself a word of the list. An empty list gives the range 0 to -1, which no number
            // meets, so words.at is not reached.
            if (setNumber(&index, 0, words.size() - 1, value)) {
                // The word is stored rather than the index, so the getter needs no lookup and a
                // later change in the list's order does not alter what a profile holds.
                s.powerTimeout = words.at(index);
                return true;
            }
            return setWord(&s.powerTimeout, words, value);
        });
    }

    Reply getLanguage(CommandContext& context, const Request& request)
    {
        return read(context, request, [](const Settings& s) { return Reply::text(s.language); });
    }

    Reply setLanguage(CommandContext& context, const Request& request)
    {
        return write(context, request, [](Settings& s, const QString& value) {
            // A language outside the list is refused and the profile keeps the one it had.
            return setWord(&s.language, ProfileState::languageWords(), value);
        });
    }
};

OMBREL_SIM_REGISTER_FAMILY(ProfileSettingsCommands)

} // namespace OmbrelSim
