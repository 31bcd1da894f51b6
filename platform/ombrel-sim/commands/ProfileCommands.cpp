// The list of user profiles: listing, selecting, creating, naming, storing and
// clearing. A profile is selected by its slot number (digits only) or by its
// escaped name; a name made of digits, or the name "All" given to "UserProfile
// Clear", arrives with at least one character escaped and so is never taken
// for a number or for the word.

#include "CommandFamily.h"
#include "NameCodec.h"
#include "ProfileState.h"
#include "SystemState.h"

namespace OmbrelSim {

// Keeps the list of profiles and two slot numbers, currentSlot and editSlot, in the shared
// ProfileState. Slots count from 1 and 0 means none, so slot n is list entry n - 1. Each handler
// checks its request first and returns an error before it changes anything. Naming and storing
// work on the current profile, so a select or a "Set New" has to come before them. Whenever
// another profile, or none, becomes current, editSlot goes back to 0 with it.
class ProfileCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("USERPROFILE LIST"), this, &ProfileCommands::list);
        table.add(QStringLiteral("USERPROFILE SELECT"), this, &ProfileCommands::select);
        table.add(QStringLiteral("USERPROFILE CLEAR"), this, &ProfileCommands::clear, CommandTable::ChangesState);
        table.add(QStringLiteral("USERPROFILE SET NEW"), this, &ProfileCommands::setNew, CommandTable::ChangesState);
        table.add(QStringLiteral("USERPROFILE SET NAME"), this, &ProfileCommands::setName,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("USERPROFILE STORE"), this, &ProfileCommands::store, CommandTable::ChangesState);
    }

private:
    // Compares with '0' to '9' directly, so digits of other scripts, signs and blanks make the
    // argument a name: "12" is a number, "-1" and "+3" are not. An empty argument is no number
    // either.
    static bool isSlotNumber(const QString& argument)
    {
        if (argument.isEmpty())
            return false;
        for (const QChar c : argument) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
        return true;
    }

    // One escaped name per line, then the status word.
    Reply list(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        QStringList lines;
        // The names go out in list order, so the line number is the slot number that select
        // accepts. An empty list gives the status word alone.
        for (const ProfileState::Profile& profile : context.part<ProfileState>().profiles)
            lines << NameCodec::encode(profile.name);
        lines << QStringLiteral("SUCCESS");
        return Reply::text(lines.join(QLatin1Char('\n')));
    }

    Reply select(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        const QString argument = request.argument(0);
        // The digit test looks at the argument as it was sent, while the lookup uses the name
        // form. A number too large for int makes toInt return 0, the same value slotOf gives for
        // an unknown name.
        const int slot = isSlotNumber(argument) ? argument.toInt() : state.slotOf(request.name(0));
        if (!state.select(slot))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No such user profile"));
        // Reset only after the selection has succeeded, so a refused command leaves the earlier
        // selection and its editSlot as they were.
        state.editSlot = 0;
        return Reply::success();
    }

    Reply clear(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        // Compared as sent and in any case. Both slot numbers must go to 0 with the list, or they
        // would point at entries that no longer exist.
        if (request.argument(0).compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            state.profiles.clear();
            state.currentSlot = 0;
            state.editSlot = 0;
            return Reply::success();
        }
        // Unlike select, this takes no slot number: digits are looked up as a name.
        const int slot = state.slotOf(request.name(0));
        if (slot == 0)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No such user profile"));
        state.profiles.removeAt(slot - 1);
        // Removing an entry moves the later ones down by one. With slot 3 current, removing slot 1
        // makes it slot 2, still the same profile, so editSlot stays. Removing slot 3 itself
        // leaves none selected, and removing slot 4 changes nothing here.
        if (state.currentSlot == slot) {
            state.currentSlot = 0;
            state.editSlot = 0;
        } else if (state.currentSlot > slot) {
            --state.currentSlot;
        }
        return Reply::success();
    }

    // A new profile with the instrument's defaults and an empty menu becomes
    // the current one; it is named by "UserProfile Set Name".
    Reply setNew(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const int capacity = context.part<SystemState>().capacities.value(QStringLiteral("profiles"));
        if (state.profiles.size() >= capacity)
            return Reply::error(ErrorCode::StorageFull, QStringLiteral("No room for another user profile"));
        QString name;
        // The empty name forces the first pass, then the loop runs until the name is free. With
        // the two profiles "User 1" and "User 3", n starts at 3, "User 3" is taken, and the new
        // one becomes "User 4".
        for (int n = state.profiles.size() + 1; name.isEmpty() || state.slotOf(name) != 0; ++n)
            name = QStringLiteral("User %1").arg(n);
        state.profiles.append(ProfileState::newProfile(name));
        // Read after the append, the size is the slot of the new last entry.
        state.currentSlot = state.profiles.size();
        state.editSlot = 0;
        return Reply::success();
    }

    Reply setName(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        ProfileState::Profile* profile = state.current();
        if (!profile)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        if (request.argumentCount() != 1 || request.name(0).isEmpty() || !NameCodec::isAcceptable(request.name(0)))
            return Reply::error(ErrorCode::InvalidArgument);
        const QString name = request.name(0);
        const int holder = state.slotOf(name);
        // Names stay unique because select and clear find profiles by them. The current profile
        // may hold the name already, so setting the same name again succeeds.
        if (holder != 0 && holder != state.currentSlot)
            return Reply::error(ErrorCode::Refused, QStringLiteral("Another user profile has this name"));
        profile->name = name;
        return Reply::success();
    }

    Reply store(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        if (!context.part<ProfileState>().current())
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        // The save is requested from the context, not carried out here, and only when a profile is
        // selected.
        context.requestSave();
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(ProfileCommands)

} // namespace OmbrelSim
