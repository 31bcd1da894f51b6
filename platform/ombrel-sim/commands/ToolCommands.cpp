// The menu of the current user profile and its tools. "Tool Set Edit <slot>"
// and "TOOL GET <slot>" open the tool of a slot for editing (a copy); the
// "TOOL SET ..." commands and "TOOL SET PARAM" change that copy; "Tool Store
// <slot>" writes it back, and a tool of type "NONE" empties its slot.

#include "CommandFamily.h"
#include "NameCodec.h"
#include "ProfileState.h"

namespace OmbrelSim {

// Shows the tool menu of the current profile and edits one tool at a time. open copies a slot's
// tool into editTool of ProfileState and notes its number in editSlot; the set commands change
// that copy through editedTool, and store writes it to the profile under the same number. Until
// then the menu shows the old tool, and opening a slot again or another one drops unsaved edits.
// An editSlot of 0 means that nothing is open, so a slot must be opened before its tool can be
// read, changed or stored.
class ToolCommands : public CommandFamily
{
public:
    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("TOOL LIST MENU"), this, &ToolCommands::listMenu);
        table.add(QStringLiteral("TOOL GET"), this, &ToolCommands::getOrOpen);
        table.add(QStringLiteral("TOOL SET EDIT"), this, &ToolCommands::open);
        table.add(QStringLiteral("TOOL GET FUNCTIONLIST"), this, &ToolCommands::getFunctions);
        table.add(QStringLiteral("TOOL SET NAME"), this, &ToolCommands::setName);
        table.add(QStringLiteral("TOOL SET TYPE"), this, &ToolCommands::setType);
        table.add(QStringLiteral("TOOL SET FUNCTIONLIST"), this, &ToolCommands::setFunctions);
        // Only this command is flagged as changing state; the set commands touch the working copy
        // and not the profile.
        table.add(QStringLiteral("TOOL STORE"), this, &ToolCommands::store, CommandTable::ChangesState);
    }

private:
    // The fixed entries that follow the tool slots.
    static const QStringList& fixedEntries()
    {
        static const QStringList words{QStringLiteral("USERS"), QStringLiteral("SETTINGS"),
                                       QStringLiteral("DIAGNOSTICS")};
        return words;
    }

    // Takes exactly one argument within 1..ToolSlotCount and writes slot only on success. open and
    // store share it, so both accept the same range.
    static bool slotArgument(const Request& request, int* slot)
    {
        qint64 value = 0;
        if (request.argumentCount() != 1 || !request.intArgument(0, &value) || value < 1
            || value > ProfileState::ToolSlotCount)
            return false;
        *slot = int(value);
        return true;
    }

    // Null means that no profile is selected or no slot is open, and callers answer both with "No
    // tool open". The pointer leads into ProfileState itself, so a change made through it outlasts
    // the command.
    static ProfileState::ToolSlot* editedTool(CommandContext& context)
    {
        ProfileState& state = context.part<ProfileState>();
        return state.current() && state.editSlot > 0 ? &state.editTool : nullptr;
    }

    // One line per entry: slot, escaped label, type word.
    Reply listMenu(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const ProfileState::Profile* profile = context.part<ProfileState>().current();
        if (!profile)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        QStringList lines;
        for (int slot = 1; slot <= ProfileState::ToolSlotCount; ++slot) {
            // A slot without a stored tool is shown as ToolSlot::empty(), so the menu has a line
            // for each slot number, used or not.
            const ProfileState::ToolSlot tool = profile->tools.value(slot, ProfileState::ToolSlot::empty());
            // Label and type are filled in by one two-argument call, so a "%3" inside the encoded
            // label could not be mistaken for the place of the type.
            lines << QStringLiteral("%1 %2 %3").arg(slot).arg(NameCodec::encode(tool.label), tool.type);
        }
        // Numbering goes on after the tool slots: USERS gets ToolSlotCount + 1, SETTINGS + 2 and
        // DIAGNOSTICS + 3. slotArgument refuses these numbers, so the fixed entries cannot be
        // opened or stored.
        int slot = ProfileState::ToolSlotCount;
        // "%2" stands twice, so the word serves as both label and type and the line keeps its
        // three fields.
        for (const QString& entry : fixedEntries())
            lines << QStringLiteral("%1 %2 %2").arg(++slot).arg(entry);
        return Reply::text(lines.join(QLatin1Char('\n')));
    }

    // "TOOL GET n" opens the tool of slot n; "TOOL GET" without an argument
    // names the open tool as its menu line does: slot, escaped label, type.
    Reply getOrOpen(CommandContext& context, const Request& request)
    {
        // open does the range check and also refuses a second argument.
        if (request.hasArguments())
            return open(context, request);
        ProfileState& state = context.part<ProfileState>();
        if (!state.current() || state.editSlot < 1)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        return Reply::text(
            QStringLiteral("%1 %2 %3").arg(state.editSlot).arg(NameCodec::encode(state.editTool.label), state.editTool.type));
    }

    Reply open(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        const ProfileState::Profile* profile = state.current();
        if (!profile)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No user profile selected"));
        int slot = 0;
        // Nothing is assigned before this check, so a bad slot number leaves the tool that is
        // already open as it was.
        if (!slotArgument(request, &slot))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("No such tool slot"));
        state.editSlot = slot;
        state.editTool = profile->tools.value(slot, ProfileState::ToolSlot::empty());
        return Reply::success();
    }

    Reply getFunctions(CommandContext& context, const Request& request)
    {
        const ProfileState::ToolSlot* tool = editedTool(context);
        if (!tool)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        const QString category = request.argument(0).toUpper();
        if (request.argumentCount() != 1 || !ProfileState::functionCategories().contains(category))
            return Reply::error(ErrorCode::InvalidArgument);
        // A category without an entry and one with an empty list both answer "EMPTY", the same
        // word that setFunctions takes to clear a category.
        const QStringList keywords = tool->functions.value(category);
        return Reply::text(keywords.isEmpty() ? QStringLiteral("EMPTY") : keywords.join(QLatin1Char(' ')));
    }

    Reply setName(CommandContext& context, const Request& request)
    {
        ProfileState::ToolSlot* tool = editedTool(context);
        if (!tool)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        if (request.argumentCount() != 1 || request.name(0).isEmpty())
            return Reply::error(ErrorCode::InvalidArgument);
        tool->label = request.name(0);
        return Reply::success();
    }

    Reply setType(CommandContext& context, const Request& request)
    {
        ProfileState::ToolSlot* tool = editedTool(context);
        if (!tool)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        const QString type = request.argument(0).toUpper();
        if (request.argumentCount() != 1 || !ProfileState::toolTypeWords().contains(type))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown tool type"));
        // Label and function lists stay as they are in the copy. A type of "NONE" reaches the
        // profile only when store finds it.
        tool->type = type;
        return Reply::success();
    }

    // "EMPTY" clears a category; keywords are added to it, each once.
    Reply setFunctions(CommandContext& context, const Request& request)
    {
        ProfileState::ToolSlot* tool = editedTool(context);
        if (!tool)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        const QString category = request.argument(0).toUpper();
        if (request.argumentCount() < 2 || !ProfileState::functionCategories().contains(category))
            return Reply::error(ErrorCode::InvalidArgument);
        const QStringList keywords = request.arguments().mid(1);
        // "EMPTY" clears only as the sole word, in upper or lower case; next to other words it has
        // to pass the keyword check like them.
        if (keywords.size() == 1 && keywords.first().compare(QLatin1String("EMPTY"), Qt::CaseInsensitive) == 0) {
            tool->functions.remove(category);
            return Reply::success();
        }
        // Words are gathered in a local list that is put back only after the loop, so one unknown
        // word rejects the whole request and keeps none of it. For known keywords A and B, a list
        // "A" given "b a B" becomes "A B".
        QStringList list = tool->functions.value(category);
        for (const QString& keyword : keywords) {
            const QString word = keyword.toUpper();
            if (!ProfileState::functionKeywords().contains(word))
                return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Unknown function"));
            if (!list.contains(word))
                list << word;
        }
        tool->functions.insert(category, list);
        return Reply::success();
    }

    Reply store(CommandContext& context, const Request& request)
    {
        ProfileState& state = context.part<ProfileState>();
        ProfileState::Profile* profile = state.current();
        if (!profile || state.editSlot == 0)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No tool open"));
        int slot = 0;
        // The caller must repeat the number it opened: after opening slot 2 only "TOOL STORE 2"
        // passes, so a tool cannot be copied to another slot this way.
        if (!slotArgument(request, &slot) || slot != state.editSlot)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not the slot being edited"));
        // Once the entry is removed, listMenu and open fall back to ToolSlot::empty() for this
        // slot.
        if (state.editTool.type == QLatin1String("NONE"))
            profile->tools.remove(slot);
        else
            profile->tools.insert(slot, state.editTool);
        // editSlot and editTool are left alone, so the tool stays open and can be edited and
        // stored again without reopening.
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(ToolCommands)

} // namespace OmbrelSim
