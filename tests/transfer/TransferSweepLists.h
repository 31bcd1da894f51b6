#pragma once

#include <QString>
#include <QStringList>

// The lists the instrument answers, each in its own form: the names of
// libraries and templates, escaped, a blank between; the jobs as "<NN>name";
// the user profiles one a line, then the status line "SUCCESS"; the menu of
// tools one slot a line ("slot label type"). The transfer sweep answers a
// list read with another list of the same form.
namespace TransferSweepLists {

enum class Form { Names, Numbered, Lines, Menu };

Form formOf(const QString& command);
// The escaped names a list holds, in order.
QStringList names(Form form, const QString& reply);
QString listOf(Form form, const QStringList& names);
// The list without the name, or with it added: empty when the list already
// is so, or is a menu of tools.
QString without(const QString& command, const QString& reply, const QString& name);
QString with(const QString& command, const QString& reply, const QString& name);
// Another valid list of the command: its last name left out (a name added
// to an empty one); a menu with its first tool's slot empty.
QString anotherList(const QString& command, const QString& reply);
// A menu of tools cut at the line end before its last tool: every line
// still reads, the tools after the cut are gone. Empty for a menu without
// a tool, and for any other reply.
QString cutBeforeLastItem(const QString& reply);

} // namespace TransferSweepLists
