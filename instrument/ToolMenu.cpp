/*
 * Turns the instrument's text replies about menus and function lists into checked values, and
 * opens a tool by its slot. ask() fetches the menu text and read() takes it apart, with line()
 * judging each row; open() uses the same line() to compare the tool the instrument reports with a
 * menu entry. One unreadable part voids the whole reply. Type words are held in upper case, which
 * the comparisons rely on.
 */
#include "ToolMenu.h"

#include "NameLimit.h"
#include "ReplyReader.h"

#include <QRegularExpression>

namespace {

// The order matters: read() takes the last word as the entry that must close a menu.
const QStringList& fixedEntryWords()
{
    static const QStringList words{QStringLiteral("USERS"), QStringLiteral("SETTINGS"),
                                   QStringLiteral("DIAGNOSTICS")};
    return words;
}

// The instrument's menu is far shorter; a longer reply is no menu.
constexpr int MaximumMenuLines = 256;

} // namespace

// line() refuses a type word found neither here nor in fixedEntryWords(), and one refused line
// voids the menu, so a new tool type must be added here before its menus read.
const QStringList& ToolMenu::toolTypeWords()
{
    static const QStringList words{QStringLiteral("BASIC"),      QStringLiteral("COMPARE"),
                                   QStringLiteral("SEARCH"),     QStringLiteral("SIMPLE"),
                                   QStringLiteral("G7"),         QStringLiteral("PSO"),
                                   QStringLiteral("JAPANCOLOR"), QStringLiteral("AUTOPATCH"),
                                   QStringLiteral("DENSITYTVI"), QStringLiteral("CIELAB"),
                                   QStringLiteral("NONE")};
    return words;
}

bool ToolMenu::isToolWord(const QString& typeWord)
{
    const QString word = typeWord.toUpper();
    return word != QLatin1String("NONE") && toolTypeWords().contains(word);
}

std::optional<std::pair<int, ToolMenu::Entry>> ToolMenu::line(const QString& text)
{
    // The label is one run without blanks: "3 Check G7" gives slot 3, label "Check" and type "G7",
    // while "3 My Check G7" does not match. At most four digits keep toInt() from overflowing.
    static const QRegularExpression fields(QStringLiteral("^([0-9]{1,4}) (\\S+) ([A-Za-z0-9]+)$"));
    const QRegularExpressionMatch match = fields.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString typeWord = match.captured(3).toUpper();
    if (!toolTypeWords().contains(typeWord) && !fixedEntryWords().contains(typeWord))
        return std::nullopt;
    const std::optional<QString> label = ReplyReader::name(match.captured(2), Ombrel::MaxToolLabelLength);
    if (!label || label->isEmpty())
        return std::nullopt;
    return std::make_pair(match.captured(1).toInt(), Entry{*label, typeWord});
}

std::optional<ToolMenu> ToolMenu::read(const QString& reply)
{
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n"));
    if (!ReplyReader::isReadableText(reply))
        return std::nullopt;
    const QStringList lines = reply.trimmed().split(lineEnd);
    // With an empty reply refused here, the loop appends at least one entry, which constLast()
    // below needs.
    if (reply.trimmed().isEmpty() || lines.size() > MaximumMenuLines)
        return std::nullopt;
    ToolMenu menu;
    for (const QString& text : lines) {
        const std::optional<std::pair<int, Entry>> entry = line(text);
        // Slots must run without gap or repeat: after two entries only slot 3 is taken. tools()
        // relies on this to derive the slot from the index.
        if (!entry || entry->first != menu.m_entries.size() + 1)
            return std::nullopt;
        menu.m_entries.append(entry->second);
    }
    // The fixed entries close the menu: one without its last ("DIAGNOSTICS")
    // was cut short at a line end, and the tools after the cut would be lost.
    if (menu.m_entries.constLast().typeWord != fixedEntryWords().constLast())
        return std::nullopt;
    return menu;
}

bool ToolMenu::open(int slot, const Entry& listed)
{
    // Opening the same tool again changes nothing: both are asked again
    // while their replies do not read.
    if (!ReplyReader::askToRead(QStringLiteral("TOOL GET %1").arg(slot)).confirms())
        return false;
    const ReplyReader::Answer answer = ReplyReader::askToRead(QStringLiteral("TOOL GET"));
    if (!answer.answered())
        return false;
    const std::optional<std::pair<int, Entry>> open = line(answer.text());
    return open && open->first == slot && open->second.label == listed.label
        && open->second.typeWord == listed.typeWord.toUpper();
}

std::optional<ToolMenu> ToolMenu::ask()
{
    const ReplyReader::Answer answer = ReplyReader::askToRead(QStringLiteral("Tool List Menu"));
    if (!answer.answered())
        return std::nullopt;
    return read(answer.text());
}

QMap<int, ToolMenu::Entry> ToolMenu::tools() const
{
    // Keys are slot numbers and can have gaps: the types BASIC, NONE, G7 give keys 1 and 3.
    QMap<int, Entry> tools;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (isToolWord(m_entries.at(i).typeWord))
            tools.insert(i + 1, m_entries.at(i));
    }
    return tools;
}

std::optional<QStringList> ToolMenu::functions(const QString& reply, const QStringList& keywords)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    if (!ReplyReader::isReadableText(reply))
        return std::nullopt;
    const QStringList words = reply.split(blanks, Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    if (words.size() == 1 && words.first().compare(QLatin1String("EMPTY"), Qt::CaseInsensitive) == 0)
        return QStringList();
    QStringList list;
    for (const QString& word : words) {
        const QString keyword = word.toUpper();
        // `keywords` must be in upper case, as the word was just converted and contains() minds
        // the case.
        if (!keywords.contains(keyword))
            return std::nullopt;
        if (!list.contains(keyword))
            list << keyword;
    }
    // Sorting lets agreedFunctions() compare two replies by content, whatever order their words
    // came in.
    list.sort();
    return list;
}

std::optional<QStringList> ToolMenu::agreedFunctions(const QString& category, const QStringList& keywords,
                                                     bool* disagreed)
{
    if (disagreed)
        *disagreed = false;
    const QString command = QStringLiteral("TOOL GET FUNCTIONLIST ") + category;
    const std::optional<QStringList> first = functions(ReplyReader::askToRead(command).text(), keywords);
    if (!first)
        return std::nullopt;
    const std::optional<QStringList> again = functions(ReplyReader::askToRead(command).text(), keywords);
    // An unread second reply differs from `first` too; `disagreed` is then false, which tells it
    // from two readable lists that differ.
    if (again != first) {
        if (disagreed)
            *disagreed = again.has_value();
        return std::nullopt;
    }
    return first;
}
