#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>
#include <utility>

// The menu of the current user profile as "Tool List Menu" answers it: one
// line per slot from slot 1 on, each "<slot> <escaped label> <type word>";
// empty slots are of type "NONE", and the instrument's fixed entries (users,
// settings, diagnostics) follow the tool slots. A menu counts only when every
// line of it reads so: a line that does not read could hide a tool, so a
// menu with one is not known (never "no tools"); and only when its last line
// is the last fixed entry ("DIAGNOSTICS"): a menu cut at a line end reads
// line by line, but is not whole.
//
// A tool's function list ("TOOL GET FUNCTIONLIST <category>") reads the same
// way: "EMPTY" for none, otherwise keywords of the instrument's functions
// between blanks; a word that is no such keyword makes the list unread.
class ToolMenu
{
public:
    struct Entry
    {
        QString label;
        QString typeWord; // upper case
    };

    // Opens the tool of `slot` ("TOOL GET <slot>") and confirms that it is
    // open: asked which tool is open ("TOOL GET"), the instrument names the
    // slot, label and type the menu lists for it (`listed`). False when the
    // open is not confirmed: the settings read or written next would be
    // another tool's.
    static bool open(int slot, const Entry& listed);

    // The menu a reply stands for; nothing when it does not read whole.
    static std::optional<ToolMenu> read(const QString& reply);
    // Asks the instrument for the current profile's menu.
    static std::optional<ToolMenu> ask();

    // The slots that hold a tool (not empty, not a fixed entry), by slot.
    QMap<int, Entry> tools() const;
    // Every line, slot 1 first.
    const QVector<Entry>& entries() const { return m_entries; }

    // Whether the type word names a tool; false for an empty slot and the fixed entries.
    static bool isToolWord(const QString& typeWord);
    // The type words of tools the instrument knows (the empty slot's "NONE" among them).
    static const QStringList& toolTypeWords();

    // The keywords of a function list reply, upper case and sorted, each
    // once; nothing when a word is not among `keywords` (compared in upper
    // case) or the reply is no list.
    static std::optional<QStringList> functions(const QString& reply, const QStringList& keywords);
    // The open tool's function list of `category` ("TOOL GET FUNCTIONLIST
    // <category>") to be kept: a list stale (the category before's), cut
    // short at a blank or of another moment reads as a list, so it is asked
    // twice and counts only when the two reads agree; nothing otherwise,
    // and `disagreed` (when given) tells whether both read and disagreed.
    static std::optional<QStringList> agreedFunctions(const QString& category, const QStringList& keywords,
                                                      bool* disagreed = nullptr);

private:
    // One line "<slot> <escaped label> <type word>" with its slot; nothing
    // when it does not read so.
    static std::optional<std::pair<int, Entry>> line(const QString& text);

    QVector<Entry> m_entries;
};
