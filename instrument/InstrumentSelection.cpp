/*
 * Selects a library or job template on the instrument, confirms it by reading the selected name
 * back, and reads the item's read-only mark. An empty command text stands for a kind that cannot
 * be selected, and nothing is sent for it. The selection is held by the instrument, not here, so
 * readOnly() and agreedReadOnly() tell of whatever item is selected at that moment: the caller
 * selects first.
 */
#include "InstrumentSelection.h"

#include "ReplyReader.h"

#include <QCoreApplication>

QString InstrumentSelection::selectCommand(InstrumentList::Kind kind)
{
    switch (kind) {
    case InstrumentList::Kind::ColorLibrary: return QStringLiteral("LIBRARY SELECT");
    case InstrumentList::Kind::JobTemplate: return QStringLiteral("JOBTEMPLATE SELECT");
    case InstrumentList::Kind::Job:
    case InstrumentList::Kind::UserProfile: break;
    }
    return QString();
}

// Has to cover the same kinds as selectCommand(): select() tests only that command for empty text,
// then sends this one untested.
QString InstrumentSelection::selectedNameCommand(InstrumentList::Kind kind)
{
    switch (kind) {
    case InstrumentList::Kind::ColorLibrary: return QStringLiteral("LIBRARY GET NAME");
    case InstrumentList::Kind::JobTemplate: return QStringLiteral("JOBTEMPLATE GET NAME");
    case InstrumentList::Kind::Job:
    case InstrumentList::Kind::UserProfile: break;
    }
    return QString();
}

namespace {

// The item as the end of a sentence names it.
QString itemText(InstrumentList::Kind kind, const QString& name)
{
    return kind == InstrumentList::Kind::JobTemplate
               ? QCoreApplication::translate("InstrumentSelection", "the job template %1").arg(name)
               : QCoreApplication::translate("InstrumentSelection", "the library %1").arg(name);
}

} // namespace

bool InstrumentSelection::select(InstrumentList::Kind kind, const QString& name, QString* why)
{
    const QString command = selectCommand(kind);
    if (command.isEmpty() || name.isEmpty())
        return false;
    // A refusal is the instrument's clear no; any other reply, readable or
    // not, is judged by what the instrument names as selected afterwards.
    if (ReplyReader::ask(command, name).refused()) {
        if (why)
            *why = QCoreApplication::translate("InstrumentSelection", "the instrument did not select %1.")
                       .arg(itemText(kind, name));
        return false;
    }
    const std::optional<QString> selected = ReplyReader::ask(selectedNameCommand(kind)).name();
    // A reply without a readable name holds no value and so equals no name; letter case counts.
    if (selected == name)
        return true;
    // An empty name is told as no answer. The two-text arg() fills both places in one pass, so a
    // "%2" inside the reported name stays as it is.
    if (why)
        *why = selected && !selected->isEmpty() ? QCoreApplication::translate("InstrumentSelection",
                                                      "the instrument reports %1 as selected, not %2.")
                              .arg(itemText(kind, *selected), name)
                        : QCoreApplication::translate("InstrumentSelection",
                                                      "the instrument did not tell whether it selected %1.")
                              .arg(itemText(kind, name));
    return false;
}

bool InstrumentSelection::ensureSelected(InstrumentList::Kind kind, const QString& name)
{
    const QString named = selectedNameCommand(kind);
    if (named.isEmpty() || name.isEmpty())
        return false;
    // The selection is sent only when the first answer does not match; select() then asks for the
    // name again, which makes three commands unless the instrument refuses.
    return ReplyReader::ask(named).name() == name || select(kind, name);
}

std::optional<bool> InstrumentSelection::agreedReadOnly(InstrumentList::Kind kind)
{
    const std::optional<bool> first = readOnly(kind);
    // An unread first mark ends this after one command. An unread second one differs from true and
    // from false, so it counts as disagreement.
    if (!first || readOnly(kind) != first)
        return std::nullopt;
    return first;
}

std::optional<bool> InstrumentSelection::readOnly(InstrumentList::Kind kind)
{
    switch (kind) {
    case InstrumentList::Kind::ColorLibrary: return ReplyReader::ask(QStringLiteral("LIBRARY GET READONLY")).readOnlyMark();
    case InstrumentList::Kind::JobTemplate: return ReplyReader::ask(QStringLiteral("JOBTEMPLATE GET READONLY")).readOnlyMark();
    case InstrumentList::Kind::Job:
    case InstrumentList::Kind::UserProfile: break;
    }
    return std::nullopt;
}
