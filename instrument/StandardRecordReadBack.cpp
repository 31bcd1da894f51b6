#include "StandardRecordReadBack.h"

#include "ReplyReader.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <system_error>

namespace {

using Result = StandardRecordReadBack::Result;
using Coverage = StandardRecordReadBack::Coverage;

// The lines of a record that no command reads back, and what stands for each.
struct UnreadLine
{
    QLatin1String line;
    Coverage coverage;
};
const UnreadLine UnreadLines[] = {
    // The standard made and filed: the standard read back at its position
    // (and the library's count).
    {QLatin1String("STANDARD SET NEW"), Coverage::ByAnother},
    {QLatin1String("STANDARD STORE"), Coverage::ByAnother},
    // A slot switched on: its type, read back, is "NONE" for a slot that is off.
    {QLatin1String("STANDARD SET COLORSPACE ENABLE"), Coverage::ByAnother},
    {QLatin1String("STANDARD SET TOLERANCE ENABLE"), Coverage::ByAnother},
    // No command reads them: only the instrument's own confirmation counts.
    {QLatin1String("STANDARD SET CALSTD"), Coverage::ByAnswer},
    {QLatin1String("STANDARD SET NOTETYPE"), Coverage::ByAnswer},
    {QLatin1String("STANDARD SET NOTE"), Coverage::ByAnswer},
};

// Whether `command` is the line `line`, alone or followed by its arguments.
bool isLine(const QString& command, QLatin1String line)
{
    return command.startsWith(line) && (command.size() == line.size() || command.at(line.size()) == QLatin1Char(' '));
}

// How a read line is compared with its reply.
enum class Compare { Name, Guid, Word, Numbers };

// The query that reads a line back at `position` as it goes out (zero-
// terminated Latin-1, a character beyond it as "?", as the channel narrows
// every line), and what the reply is compared with.
struct Query
{
    QVarLengthArray<char, 80> command;
    Compare compare = Compare::Word;
    QStringRef sent; // the word, or the numbers, as the line sent them
};

// The first words of a record line, split at single blanks: no line is told
// by more than its first six, and a seventh says that it has more.
constexpr int WordsTelling = 7;
using Words = QVarLengthArray<QStringRef, WordsTelling>;

Words wordsOf(const QString& command)
{
    Words words;
    const QChar* const units = command.constData();
    const int size = command.size();
    int start = 0;
    for (int i = 0; i <= size && words.size() < WordsTelling; ++i) {
        if (i == size || units[i] == QLatin1Char(' ')) {
            if (i > start)
                words.append(QStringRef(&command, start, i - start));
            start = i + 1;
        }
    }
    return words;
}

// The rest of the line from word `first` on.
QStringRef restFrom(const QString& command, const Words& words, int first)
{
    return command.midRef(words.at(first).position());
}

bool isOneOf(const QStringRef& word, std::initializer_list<QLatin1String> known)
{
    for (const QLatin1String& k : known) {
        if (word == k)
            return true;
    }
    return false;
}

// Whether a line is one the instrument can be asked for; with `query`, the
// query that reads it back at `position` and what its reply is compared with.
bool queryOf(int position, const ColorRecordWriter::Command& line, Query* query)
{
    const QString& command = line.command;
    if (!command.startsWith(QLatin1String("STANDARD SET ")))
        return false;
    // "STANDARD GET <what> <position>", then each of `after` after a blank,
    // compared as `compare` with `sent`.
    const auto ask = [position, query](const QStringRef& what, std::initializer_list<QStringRef> after,
                                       Compare compare, const QStringRef& sent) {
        if (!query)
            return true;
        QVarLengthArray<char, 80>& text = query->command;
        const auto append = [&text](const QStringRef& word) {
            for (const QChar c : word)
                text.append(c.unicode() < 0x100 ? char(c.unicode()) : '?');
        };
        static const char prefix[] = "STANDARD GET ";
        text.clear();
        text.append(prefix, int(sizeof prefix) - 1);
        append(what);
        text.append(' ');
        char digits[16];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, position);
        text.append(digits, int(written.ptr - digits));
        for (const QStringRef& word : after) {
            text.append(' ');
            append(word);
        }
        text.append('\0');
        query->compare = compare;
        query->sent = sent;
        return true;
    };
    const int set = int(qstrlen("STANDARD SET "));
    if (command == QLatin1String("STANDARD SET NAME"))
        return ask(command.midRef(set), {}, Compare::Name, QStringRef());
    if (command == QLatin1String("STANDARD SET GUID"))
        return ask(command.midRef(set), {}, Compare::Guid, QStringRef());
    const Words words = wordsOf(command);
    if (words.size() < 4)
        return false;
    const QStringRef& what = words.at(2);
    if ((what == QLatin1String("FILETYPE") || what == QLatin1String("DENSITYBASE")) && words.size() == 4)
        return ask(what, {}, Compare::Word, words.at(3));
    if (what == QLatin1String("REFL") && words.size() > 4)
        return ask(what, {words.at(3)}, Compare::Numbers, restFrom(command, words, 4));
    // "STANDARD SET COLORSPACE|TOLERANCE <field> <slot> <values...>"
    const bool colorSpace = what == QLatin1String("COLORSPACE");
    if ((!colorSpace && what != QLatin1String("TOLERANCE")) || words.size() < 6)
        return false;
    const QStringRef& field = words.at(3);
    const bool numbers = colorSpace ? field == QLatin1String("DATA")
                                    : isOneOf(field, {QLatin1String("HIGH"), QLatin1String("LOW"), QLatin1String("COEF")});
    if (numbers)
        return ask(what, {field, words.at(4)}, Compare::Numbers, restFrom(command, words, 5));
    const bool word = isOneOf(field, {QLatin1String("TYPE"), QLatin1String("ILLUMOBS"), QLatin1String("ILLUMFILTER"),
                                      QLatin1String("DENSITYSTATUS")});
    if (word && words.size() == 6)
        return ask(what, {field, words.at(4)}, Compare::Word, words.at(5));
    return false;
}

// The numbers of a line as the writer sent them (its own text: six
// significant digits, one blank between two); nothing when one is no number.
std::optional<QVarLengthArray<double, 32>> sentNumbers(const QStringRef& text)
{
    // The writer's text is ASCII: it is narrowed once and each field
    // converted exactly where it stands.
    QVarLengthArray<char, 512> ascii(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        if (c > 127)
            return std::nullopt;
        ascii[i] = char(c);
    }
    QVarLengthArray<double, 32> values;
    const char* const end = ascii.constData() + ascii.size();
    const char* field = ascii.constData();
    for (const char* p = field;; ++p) {
        if (p != end && *p != ' ')
            continue;
        double value = 0.0;
        // A leading "+" is no number the writer makes; from_chars reads none either.
        const std::from_chars_result read = std::from_chars(field, p, value);
        if (field == p || read.ec != std::errc() || read.ptr != p || !std::isfinite(value))
            return std::nullopt;
        values.append(value);
        if (p == end)
            break;
        field = p + 1;
    }
    return values;
}

// Numbers go out with six significant digits and come back with more.
Result compareNumbers(const QString& reply, const QStringRef& sentText)
{
    const std::optional<QVarLengthArray<double, 32>> sent = sentNumbers(sentText);
    if (!sent)
        return Result::Differs;
    const std::optional<QVector<double>> held = ReplyReader::numbers(reply);
    if (!held)
        return Result::Untold;
    if (sent->size() != held->size())
        return Result::Differs;
    for (int i = 0; i < sent->size(); ++i) {
        const double value = sent->at(i);
        if (std::fabs(value - held->at(i)) > 1e-6 * std::max(1.0, std::fabs(value)))
            return Result::Differs;
    }
    return Result::Same;
}

// One line of the record against what the instrument holds at `position`;
// `reply` holds the reply's text, its storage kept from line to line.
Result compareLine(int position, const ColorRecordWriter::Command& line, QString& reply)
{
    Query query;
    if (!queryOf(position, line, &query)) {
        // A line no command reads: confirmed by what stands for it, when it is
        // one of those listed; any other line is not confirmed.
        return StandardRecordReadBack::coverage(line.command) == Coverage::Unknown ? Result::Differs : Result::Same;
    }
    if (ReplyReader::ask(query.command.constData(), reply) != ReplyReader::Answer::Kind::Answered)
        return Result::Untold;
    switch (query.compare) {
    case Compare::Name: {
        const std::optional<QString> name = ReplyReader::name(reply);
        if (!name)
            return Result::Untold;
        return *name == line.argument ? Result::Same : Result::Differs;
    }
    case Compare::Guid: {
        const std::optional<QString> guid = ReplyReader::guid(reply);
        if (!guid)
            return Result::Untold;
        return guid->compare(line.argument.trimmed(), Qt::CaseInsensitive) == 0 ? Result::Same : Result::Differs;
    }
    case Compare::Word:
        return reply.trimmed().compare(query.sent, Qt::CaseInsensitive) == 0 ? Result::Same : Result::Differs;
    case Compare::Numbers:
        return compareNumbers(reply, query.sent);
    }
    return Result::Differs;
}

} // namespace

StandardRecordReadBack::Coverage StandardRecordReadBack::coverage(const QString& command)
{
    for (const UnreadLine& unread : UnreadLines) {
        if (isLine(command, unread.line))
            return unread.coverage;
    }
    return queryOf(1, ColorRecordWriter::Command{command, QString()}, nullptr) ? Coverage::Read : Coverage::Unknown;
}

bool StandardRecordReadBack::confirmedByAnswerAlone(const QString& command)
{
    for (const UnreadLine& unread : UnreadLines) {
        if (unread.coverage == Coverage::ByAnswer && isLine(command, unread.line))
            return true;
    }
    return false;
}

StandardRecordReadBack::Result StandardRecordReadBack::compare(int position,
                                                               const QVector<ColorRecordWriter::Command>& record,
                                                               QString* what)
{
    QString reply;
    for (const ColorRecordWriter::Command& line : record) {
        const Result result = compareLine(position, line, reply);
        if (result != Result::Same) {
            if (what)
                *what = line.command;
            return result;
        }
    }
    return Result::Same;
}
