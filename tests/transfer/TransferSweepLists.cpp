/*
 * Takes a list reply apart into bare escaped names and writes names back in the same form, so that
 * a read can be answered with a changed but well-formed list. The command's first word picks the
 * form, and the functions that add or drop a name edit the list between names() and listOf(). A
 * menu of tools has no such round trip: both return empty for it, and it is changed line by line
 * as text.
 */
#include "TransferSweepLists.h"

#include "TransferSweepSlots.h"
#include "Utilities.h"

namespace TransferSweepLists {

// The first word alone decides; an empty command or any other first word falls through to Names,
// since value(0) gives an empty string when there is no word.
Form formOf(const QString& command)
{
    const QStringList all = TransferSweepSlots::words(command);
    if (all.value(0) == QLatin1String("COLLECTION"))
        return Form::Numbered;
    if (all.value(0) == QLatin1String("USERPROFILE"))
        return Form::Lines;
    if (all.value(0) == QLatin1String("TOOL"))
        return Form::Menu;
    return Form::Names;
}

// The escaped names a list holds, in order.
QStringList names(Form form, const QString& reply)
{
    QStringList all;
    switch (form) {
    case Form::Names:
        return reply.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    case Form::Numbered:
        // Without a '>' indexOf gives -1, so mid(0) keeps the whole entry; "<02>Red" gives "Red".
        for (const QString& entry : reply.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            all << entry.mid(entry.indexOf(QLatin1Char('>')) + 1);
        return all;
    case Form::Lines:
        all = reply.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!all.isEmpty() && all.last().trimmed() == QLatin1String("SUCCESS"))
            all.removeLast();
        return all;
    case Form::Menu:
        break;
    }
    return all;
}

QString listOf(Form form, const QStringList& names)
{
    QStringList entries;
    switch (form) {
    case Form::Names:
        return names.join(QLatin1Char(' '));
    case Form::Numbered:
        // Numbers come from the position, so a list with an entry taken out closes up: the third
        // name is "<03>" whatever it was before.
        for (int i = 0; i < names.size(); ++i)
            entries << QStringLiteral("<%1>%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(names.at(i));
        return entries.join(QLatin1Char(' '));
    case Form::Lines:
        return (names + QStringList{QStringLiteral("SUCCESS")}).join(QLatin1Char('\n'));
    case Form::Menu:
        break;
    }
    return QString();
}

// The list without the name, or with it added: empty when the list already
// is so, or is a menu of tools.
QString without(const QString& command, const QString& reply, const QString& name)
{
    const Form form = formOf(command);
    QStringList all = names(form, reply);
    // removeAll returns how many it took out, so 0 means the name was not in the list.
    if (form == Form::Menu || !all.removeAll(Utilities::wcs2ucn(name)))
        return QString();
    return listOf(form, all);
}

QString with(const QString& command, const QString& reply, const QString& name)
{
    const Form form = formOf(command);
    QStringList all = names(form, reply);
    if (form == Form::Menu || all.contains(Utilities::wcs2ucn(name)))
        return QString();
    return listOf(form, all << Utilities::wcs2ucn(name));
}

// Another valid list of the command: its last name left out (a name added
// to an empty one); a menu with its first tool's slot empty.
QString anotherList(const QString& command, const QString& reply)
{
    const Form form = formOf(command);
    if (form == Form::Menu) {
        QStringList lines = reply.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const QStringList parts = line.split(QLatin1Char(' '));
            // isNumber has to come before toInt, which gives 0 for a word and would pass the
            // limit. "12 Probe BASIC" becomes "12 DEFAULT NONE", and the other lines stay as they
            // were.
            if (parts.size() == 3 && parts.at(2) != QLatin1String("NONE") && TransferSweepSlots::isNumber(parts.at(0))
                && parts.at(0).toInt() <= 33) {
                line = parts.at(0) + QStringLiteral(" DEFAULT NONE");
                return lines.join(QLatin1Char('\n'));
            }
        }
        return QStringLiteral("1 Elsewhere BASIC\n") + reply;
    }
    QStringList all = names(form, reply);
    if (all.isEmpty())
        all << QStringLiteral("Elsewhere");
    else
        all.removeLast();
    return listOf(form, all);
}

// Searches from the bottom and drops the line found with all below it: of "1 A BASIC", "2 B
// BASIC", "3 C NONE" only the first line is left. The first line is not tried, as nothing would
// remain before it.
QString cutBeforeLastItem(const QString& reply)
{
    static const QStringList notTools{QStringLiteral("NONE"), QStringLiteral("USERS"), QStringLiteral("SETTINGS"),
                                      QStringLiteral("DIAGNOSTICS")};
    const QStringList lines = reply.split(QLatin1Char('\n'));
    for (int i = lines.size() - 1; i > 0; --i) {
        const QStringList fields = lines.at(i).trimmed().split(QLatin1Char(' '));
        if (fields.size() == 3 && !notTools.contains(fields.last().toUpper()))
            return QStringList(lines.mid(0, i)).join(QLatin1Char('\n'));
    }
    return QString();
}

} // namespace TransferSweepLists
