#include "DestructiveStep.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "InstrumentSelection.h"
#include "InstrumentSource.h"
#include "TransferFile.h"

DestructiveStep::Presence DestructiveStep::presence(InstrumentList::Kind kind, const QString& name,
                                                    const SelectByName& select)
{
    const std::optional<QStringList> list = InstrumentList::read(kind);
    return list ? presence(*list, kind, name, select) : Presence::NotKnown;
}

DestructiveStep::Presence DestructiveStep::presence(const QStringList& listed, InstrumentList::Kind kind,
                                                    const QString& name, const SelectByName& select)
{
    if (listed.contains(name))
        return Presence::Listed;
    // The list may be one of another moment: the item itself is asked for.
    if (select) {
        const ReplyReader::Answer answer = select();
        if (answer.confirms())
            return Presence::Listed;
        return answer.refusedInWords() && ReplyReader::isConnected() ? Presence::NotListed : Presence::NotKnown;
    }
    const QString command = InstrumentSelection::selectCommand(kind);
    if (command.isEmpty())
        return Presence::NotKnown;
    const ReplyReader::Answer answer = ReplyReader::ask(command, name);
    if (answer.refusedInWords())
        return ReplyReader::isConnected() ? Presence::NotListed : Presence::NotKnown;
    // A selection that was not refused counts once the instrument names it.
    return ReplyReader::ask(InstrumentSelection::selectedNameCommand(kind)).name() == name ? Presence::Listed
                                                                                           : Presence::NotKnown;
}

bool DestructiveStep::holdsWhole(InstrumentSource& source, const InstrumentReadBack::Sent& asRead)
{
    return ReplyReader::isConnected() && InstrumentReadBack::difference(source, asRead).isEmpty();
}

InstrumentReadBack::Sent DestructiveStep::library(const Ombrel::ColorLibrary& asRead)
{
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::ColorLibrary;
    sent.name = asRead.name();
    sent.readOnly = asRead.isReadOnly();
    for (const Ombrel::ColorLibraryColor* color : asRead.colors())
        sent.standards.append({color->name(), color->guid()});
    // Records are compared only when each colour has one, in the same order.
    const InstrumentSource::LibraryRecords built = InstrumentSource::buildRecords(asRead);
    if (built.withoutData.isEmpty() && built.firstProblem().isEmpty() && built.slotProblem.isEmpty()
        && built.records.size() == sent.standards.size())
        sent.records = built.records;
    return sent;
}

std::optional<InstrumentReadBack::Sent> DestructiveStep::jobTemplate(const QString& transferFilePath)
{
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::JobTemplate;
    if (!TransferFile::announcedTemplate(transferFilePath, &sent.name, &sent.patchCount, &sent.readOnly,
                                         &sent.patchTolerances))
        return std::nullopt;
    return sent;
}
