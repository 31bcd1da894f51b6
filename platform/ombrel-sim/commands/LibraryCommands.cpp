// Colour libraries: listing, selection, definition ("LIBRARY SET NEW" ..
// "LIBRARY STORE"), the read-only flag and clearing. A library stored but not
// finalised yet ("STANDARD SET FINALIZE") can be selected and written, but is
// not listed: the list shows what the instrument keeps.

#include "CommandFamily.h"
#include "LibraryState.h"
#include "NameCodec.h"
#include "SystemState.h"

namespace OmbrelSim {

// Answers the text commands that list, select, define, flag and clear colour libraries. They all
// work on the context's one LibraryState, which holds the stored libraries, the selection (a
// library name and a standard number) and a single draft in pendingLibrary. A definition runs in
// order: SET NEW opens the draft, SET NAME, SET SIZE and SET READONLY fill it, and STORE copies it
// into the list and closes it. Without an open draft SET NAME, SET SIZE and STORE are refused,
// while SET READONLY then acts on the selected library.
class LibraryCommands : public CommandFamily
{
public:
    // The longest library name the instrument keeps, in bytes of UTF-8.
    static constexpr int MaxNameBytes = 60;

    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("LIBRARY GET NAMES"), this, &LibraryCommands::names);
        table.add(QStringLiteral("LIBRARY SELECT"), this, &LibraryCommands::select);
        table.add(QStringLiteral("LIBRARY GET NAME"), this, &LibraryCommands::selectedName);
        table.add(QStringLiteral("LIBRARY SET NEW"), this, &LibraryCommands::setNew);
        table.add(QStringLiteral("LIBRARY SET NAME"), this, &LibraryCommands::setName);
        table.add(QStringLiteral("LIBRARY SET SIZE"), this, &LibraryCommands::setSize);
        // ChangesState goes with the three commands that can alter a stored library; SET NEW, SET
        // NAME and SET SIZE touch only the draft.
        table.add(QStringLiteral("LIBRARY SET READONLY"), this, &LibraryCommands::setReadOnly,
                  CommandTable::ChangesState);
        table.add(QStringLiteral("LIBRARY GET READONLY"), this, &LibraryCommands::getReadOnly);
        table.add(QStringLiteral("LIBRARY STORE"), this, &LibraryCommands::store, CommandTable::ChangesState);
        table.add(QStringLiteral("LIBRARY CLEAR"), this, &LibraryCommands::clear, CommandTable::ChangesState);
    }

private:
    static LibraryState& libraries(CommandContext& context) { return context.part<LibraryState>(); }

    // Escaped names separated by blanks, in the order the libraries were
    // stored; a library still open is left out.
    Reply names(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        QStringList names;
        for (const LibraryState::Library& library : libraries(context).libraries) {
            if (!library.open)
                names << NameCodec::encode(library.name);
        }
        return Reply::text(names.join(QLatin1Char(' ')));
    }

    // The escaped name of the selected library.
    Reply selectedName(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const LibraryState::Library* library = libraries(context).selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        return Reply::text(NameCodec::encode(library->name));
    }

    // Selects a library whether or not it is finalised, since the open flag is not looked at. An
    // unknown name leaves the previous selection as it was.
    Reply select(CommandContext& context, const Request& request)
    {
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        LibraryState& state = libraries(context);
        const QString name = request.nameText();
        if (state.indexOf(name) < 0)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown library"));
        state.selectedName = name;
        // The standard number belongs to the library selected before, so it must not carry over
        // into the new one. Selecting the same library again resets it too.
        state.selectedStandard = 0;
        return Reply::success();
    }

    // Starts with an empty draft. A definition already under way is dropped without an error; the
    // selection and the stored libraries stay untouched.
    Reply setNew(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        LibraryState& state = libraries(context);
        state.defining = true;
        state.pendingLibrary = LibraryState::Library();
        return Reply::success();
    }

    Reply setName(CommandContext& context, const Request& request)
    {
        LibraryState& state = libraries(context);
        if (!state.defining)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No library being defined"));
        const QString name = request.nameText();
        // The limit counts bytes, not letters: 30 letters of two bytes each make 60 and pass, 31
        // make 62 and are refused. An empty name must not get through, as STORE takes it for a
        // draft without a name.
        if (request.argumentCount() != 1 || name.isEmpty() || name.toUtf8().size() > MaxNameBytes
            || !NameCodec::isAcceptable(name))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid library name"));
        state.pendingLibrary.name = name;
        return Reply::success();
    }

    Reply setSize(CommandContext& context, const Request& request)
    {
        LibraryState& state = libraries(context);
        qint64 size = 0;
        if (!state.defining)
            return Reply::error(ErrorCode::Refused, QStringLiteral("No library being defined"));
        if (request.argumentCount() != 1 || !request.intArgument(0, &size) || size < 1
            || size > LibraryState::MaxLibrarySize)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Invalid library size"));
        state.pendingLibrary.size = static_cast<int>(size);
        return Reply::success();
    }

    // The library being defined, else the selected one.
    Reply setReadOnly(CommandContext& context, const Request& request)
    {
        LibraryState& state = libraries(context);
        const QString flag = request.argument(0);
        if (request.argumentCount() != 1 || (flag != QLatin1String("0") && flag != QLatin1String("1")))
            return Reply::error(ErrorCode::InvalidArgument);
        // An open draft takes precedence, so between SET NEW and STORE the flag goes to the draft
        // even when a library is selected. The pointer leads into the state, and the write below
        // changes it in place.
        LibraryState::Library* library = state.defining ? &state.pendingLibrary : state.selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        library->readOnly = flag == QLatin1String("1");
        return Reply::success();
    }

    Reply getReadOnly(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        const LibraryState::Library* library = libraries(context).selected();
        if (!library)
            return Reply::error(ErrorCode::NotFound, QStringLiteral("No library selected"));
        return Reply::text(library->readOnly ? QStringLiteral("1") : QStringLiteral("0"));
    }

    // A library of the same name is replaced. The stored library stays open
    // (discarded if the connection drops) until "STANDARD SET FINALIZE".
    Reply store(CommandContext& context, const Request& request)
    {
        if (request.hasArguments())
            return Reply::error(ErrorCode::InvalidArgument);
        LibraryState& state = libraries(context);
        // Only the name is required; a draft without SET SIZE or SET READONLY is stored with the
        // values a new Library starts with.
        if (!state.defining || state.pendingLibrary.name.isEmpty())
            return Reply::error(ErrorCode::Refused, QStringLiteral("No named library being defined"));
        LibraryState::Library library = state.pendingLibrary;
        library.open = true;
        const int existing = state.indexOf(library.name);
        // Replacing keeps the library's position in the list and needs no free room, so it works
        // even at full capacity.
        if (existing >= 0) {
            state.libraries[existing] = library;
            // The selection is kept by name and now means the new content, so a standard number
            // chosen in the old one no longer applies.
            if (state.selectedName == library.name)
                state.selectedStandard = 0;
        } else {
            const int capacity = context.part<SystemState>().capacities.value(QStringLiteral("libraries"));
            // A refusal here leaves the draft open, so a client can clear a library and send STORE
            // again without defining anew. With a capacity of 10, the eleventh new name is
            // refused.
            if (state.libraries.size() >= capacity)
                return Reply::error(ErrorCode::StorageFull, QStringLiteral("No room for another library"));
            state.libraries.append(library);
        }
        // Reached only once the library is in the list. Closing the draft makes a second STORE in
        // a row a refusal.
        state.defining = false;
        state.pendingLibrary = LibraryState::Library();
        return Reply::success();
    }

    // "ALL" as sent (any letter case) clears every library; any other argument
    // is a library name, escaped (so "\u0041LL" names a library called "ALL").
    Reply clear(CommandContext& context, const Request& request)
    {
        if (request.argumentCount() != 1)
            return Reply::error(ErrorCode::InvalidArgument);
        LibraryState& state = libraries(context);
        if (request.argument(0).compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
            state.removeAll();
            return Reply::success();
        }
        if (!state.remove(request.nameText()))
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Unknown library"));
        return Reply::success();
    }
};

OMBREL_SIM_REGISTER_FAMILY(LibraryCommands)

} // namespace OmbrelSim
