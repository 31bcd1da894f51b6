#include "StandardRecordReadBack.h"

#include "ReplyReader.h"

#include <QVarLengthArray>

#include <charconv>
#include <cstring>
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
    QStringView sent; // the word, or the numbers, as the line sent them
};

// A word of a record line: where it starts and how long it is.
struct Word
{
    int begin = 0;
    int size = 0;
};

// The first words of a record line, split at blanks (a run of blanks is one
// break): no line is told by more than its first six, and a seventh says
// that it has more.
constexpr int WordsTelling = 7;
struct Words
{
    Word at[WordsTelling];
    int count = 0;
};

Words wordsOf(const QChar* units, int size)
{
    Words words;
    int start = 0;
    for (int i = 0; i <= size && words.count < WordsTelling; ++i) {
        if (i == size || units[i] == QLatin1Char(' ')) {
            if (i > start)
                words.at[words.count++] = Word{start, i - start};
            start = i + 1;
        }
    }
    return words;
}

// Whether `word` of the line `units` is `text`, letter for letter.
bool is(const QChar* units, const Word& word, QLatin1String text)
{
    if (word.size != text.size())
        return false;
    const char* const latin = text.data();
    for (int i = 0; i < word.size; ++i) {
        if (units[word.begin + i].unicode() != uchar(latin[i]))
            return false;
    }
    return true;
}

// Whether a line is one the instrument can be asked for; with `query`, the
// query that reads it back at `position` and what its reply is compared with.
bool queryOf(int position, const ColorRecordWriter::Command& line, Query* query)
{
    static const QLatin1String set("STANDARD SET ");
    const QString& command = line.command;
    const QChar* const units = command.constData();
    const int size = command.size();
    if (size < set.size() || !is(units, Word{0, set.size()}, set))
        return false;
    // "STANDARD GET <what> <position>", then each of `after` after a blank,
    // compared as `compare` with `sent`: the query's text made in one pass.
    const auto ask = [position, query, units](const Word& what, std::initializer_list<Word> after,
                                              Compare compare, QStringView sent) {
        if (!query)
            return true;
        static const char prefix[] = "STANDARD GET ";
        constexpr int prefixSize = int(sizeof prefix) - 1;
        char digits[16];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, position);
        const int digitCount = int(written.ptr - digits);
        int length = prefixSize + what.size + 1 + digitCount;
        for (const Word& word : after)
            length += 1 + word.size;
        QVarLengthArray<char, 80>& text = query->command;
        text.resize(length + 1);
        char* out = text.data();
        const auto append = [&out, units](const Word& word) {
            for (int i = 0; i < word.size; ++i) {
                const ushort c = units[word.begin + i].unicode();
                *out++ = c < 0x100 ? char(c) : '?';
            }
        };
        std::memcpy(out, prefix, prefixSize);
        out += prefixSize;
        append(what);
        *out++ = ' ';
        std::memcpy(out, digits, size_t(digitCount));
        out += digitCount;
        for (const Word& word : after) {
            *out++ = ' ';
            append(word);
        }
        *out = '\0';
        query->compare = compare;
        query->sent = sent;
        return true;
    };
    const Word rest{set.size(), size - set.size()};
    if (is(units, rest, QLatin1String("NAME")))
        return ask(rest, {}, Compare::Name, QStringView());
    if (is(units, rest, QLatin1String("GUID")))
        return ask(rest, {}, Compare::Guid, QStringView());
    const Words words = wordsOf(units, size);
    if (words.count < 4)
        return false;
    const auto wordText = [units](const Word& word) { return QStringView(units + word.begin, word.size); };
    // The rest of the line from word `first` on.
    const auto restFrom = [units, size, &words](int first) {
        const int begin = words.at[first].begin;
        return QStringView(units + begin, size - begin);
    };
    const Word& what = words.at[2];
    if ((is(units, what, QLatin1String("FILETYPE")) || is(units, what, QLatin1String("DENSITYBASE")))
        && words.count == 4)
        return ask(what, {}, Compare::Word, wordText(words.at[3]));
    if (is(units, what, QLatin1String("REFL")) && words.count > 4)
        return ask(what, {words.at[3]}, Compare::Numbers, restFrom(4));
    // "STANDARD SET COLORSPACE|TOLERANCE <field> <slot> <values...>"
    const bool colorSpace = is(units, what, QLatin1String("COLORSPACE"));
    if ((!colorSpace && !is(units, what, QLatin1String("TOLERANCE"))) || words.count < 6)
        return false;
    const Word& field = words.at[3];
    const bool numbers = colorSpace ? is(units, field, QLatin1String("DATA"))
                                    : is(units, field, QLatin1String("HIGH")) || is(units, field, QLatin1String("LOW"))
                                        || is(units, field, QLatin1String("COEF"));
    if (numbers)
        return ask(what, {field, words.at[4]}, Compare::Numbers, restFrom(5));
    const bool word = is(units, field, QLatin1String("TYPE")) || is(units, field, QLatin1String("ILLUMOBS"))
        || is(units, field, QLatin1String("ILLUMFILTER")) || is(units, field, QLatin1String("DENSITYSTATUS"));
    if (word && words.count == 6)
        return ask(what, {field, words.at[4]}, Compare::Word, wordText(words.at[5]));
    return false;
}

// The numbers of a line as the writer sent them (its own text: six
// significant digits, one blank between two); nothing when one is no number.
std::optional<QVarLengthArray<double, 32>> sentNumbers(QStringView text)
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

// The longest number of the writer's own form: six significant digits, a
// sign, a point and a two-digit exponent take 13 characters.
constexpr int LongestPlainNumber = 16;

// Whether `text` is numbers in the writer's own form only, one blank between
// two: -?[0-9]+(\.[0-9]+)?(e[+-][0-9]{2})?, each at most LongestPlainNumber
// characters, at most ReplyReader::MaximumNumbers of them. Each is a finite
// number to every reader of decimal text, and one text is one value to all.
bool isPlainNumberList(QStringView text)
{
    const QChar* p = text.data();
    const QChar* const end = p + text.size();
    const auto digitsAt = [&p, end] {
        const QChar* const first = p;
        while (p != end && p->unicode() >= '0' && p->unicode() <= '9')
            ++p;
        return p != first;
    };
    int count = 0;
    while (true) {
        const QChar* const field = p;
        if (p != end && *p == QLatin1Char('-'))
            ++p;
        if (!digitsAt())
            return false;
        if (p != end && *p == QLatin1Char('.')) {
            ++p;
            if (!digitsAt())
                return false;
        }
        if (p != end && *p == QLatin1Char('e')) {
            ++p;
            if (p == end || (*p != QLatin1Char('+') && *p != QLatin1Char('-')))
                return false;
            ++p;
            const QChar* const exponent = p;
            if (!digitsAt() || p - exponent != 2)
                return false;
        }
        if (p - field > LongestPlainNumber || ++count > ReplyReader::MaximumNumbers)
            return false;
        if (p == end)
            return true;
        if (*p != QLatin1Char(' '))
            return false;
        ++p;
    }
}

// Whether the instrument's `held` value is the `sent` one. Numbers go out
// with six significant digits (ColorRecordWriter::FormatNumber) and come back
// with more: a value the instrument got from the program is the sent one
// within a millionth; one it got otherwise (its own library, another
// program's) may carry more digits than go out, and is the sent one when
// the writer writes it as it wrote the sent one. A value the six digits
// cannot carry is thus no difference; any other still is.
bool heldAsSent(double held, double sent)
{
    if (std::fabs(sent - held) <= 1e-6 * std::max(1.0, std::fabs(sent)))
        return true;
    return ColorRecordWriter::FormatNumber(held).toDouble() == sent;
}

Result compareNumbers(const QString& reply, QStringView sentText)
{
    // A reply that repeats the line's numbers as they were sent holds them:
    // the same text in the writer's own form reads as the same values, and
    // is compared as text, once, without being read.
    if (QStringView(reply) == sentText && isPlainNumberList(sentText))
        return Result::Same;
    const std::optional<QVarLengthArray<double, 32>> sent = sentNumbers(sentText);
    if (!sent)
        return Result::Differs;
    const std::optional<QVector<double>> held = ReplyReader::numbers(reply);
    if (!held)
        return Result::Untold;
    if (sent->size() != held->size())
        return Result::Differs;
    for (int i = 0; i < sent->size(); ++i) {
        if (!heldAsSent(held->at(i), sent->at(i)))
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
        return QStringView(reply).trimmed().compare(query.sent, Qt::CaseInsensitive) == 0 ? Result::Same
                                                                                          : Result::Differs;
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
