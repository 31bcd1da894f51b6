#include "StandardRecordReadBack.h"

#include "ReplyReader.h"

#include <QStringList>

#include <cmath>

namespace {

using Result = StandardRecordReadBack::Result;

// Numbers go out with six significant digits and come back with more.
bool sameNumbers(const QVector<double>& sent, const QVector<double>& held)
{
    if (sent.size() != held.size())
        return false;
    for (int i = 0; i < sent.size(); ++i) {
        if (std::fabs(sent.at(i) - held.at(i)) > 1e-6 * std::max(1.0, std::fabs(sent.at(i))))
            return false;
    }
    return true;
}

// The numbers of the words from `first` on; nothing when one is no number.
std::optional<QVector<double>> numbersOf(const QStringList& words, int first)
{
    return ReplyReader::numbers(words.mid(first).join(QLatin1Char(' ')));
}

Result compareWord(const QString& query, const QString& word)
{
    const ReplyReader::Answer answer = ReplyReader::ask(query);
    if (!answer.answered())
        return Result::Untold;
    return answer.text().trimmed().compare(word, Qt::CaseInsensitive) == 0 ? Result::Same : Result::Differs;
}

Result compareNumbers(const QString& query, const QVector<double>& sent)
{
    const std::optional<QVector<double>> held = ReplyReader::ask(query).numbers();
    if (!held)
        return Result::Untold;
    return sameNumbers(sent, *held) ? Result::Same : Result::Differs;
}

// One line of the record against what the instrument holds at `position`.
Result compareLine(int position, const ColorRecordWriter::Command& line)
{
    const QString n = QString::number(position);
    const QStringList words = line.command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString verb = words.mid(0, 3).join(QLatin1Char(' '));
    if (verb == QLatin1String("STANDARD SET NAME")) {
        const ReplyReader::Answer answer = ReplyReader::ask(QStringLiteral("STANDARD GET NAME"));
        const std::optional<QString> name = answer.name();
        if (!name)
            return Result::Untold;
        return *name == line.argument ? Result::Same : Result::Differs;
    }
    if (verb == QLatin1String("STANDARD SET GUID")) {
        const std::optional<QString> guid = ReplyReader::ask(QStringLiteral("STANDARD GET GUID")).guid();
        if (!guid)
            return Result::Untold;
        return guid->compare(line.argument.trimmed(), Qt::CaseInsensitive) == 0 ? Result::Same : Result::Differs;
    }
    if (verb == QLatin1String("STANDARD SET FILETYPE") && words.size() == 4)
        return compareWord(QStringLiteral("STANDARD GET FILETYPE"), words.at(3));
    if (verb == QLatin1String("STANDARD SET REFL") && words.size() > 4) {
        const std::optional<QVector<double>> sent = numbersOf(words, 4);
        if (!sent)
            return Result::Differs;
        return compareNumbers(QStringLiteral("STANDARD GET REFL %1 %2").arg(n, words.at(3)), *sent);
    }
    if (verb == QLatin1String("STANDARD SET DENSITYBASE") && words.size() == 4)
        return compareWord(QStringLiteral("STANDARD GET DENSITYBASE %1").arg(n), words.at(3));
    // "STANDARD SET COLORSPACE|TOLERANCE <what> <slot> <values...>"
    if ((verb == QLatin1String("STANDARD SET COLORSPACE") || verb == QLatin1String("STANDARD SET TOLERANCE"))
        && words.size() >= 5) {
        const QString what = words.at(3);
        if (what == QLatin1String("ENABLE"))
            return Result::Same; // confirmed by the slot's type
        const QString query =
            QStringLiteral("STANDARD GET %1 %2 %3 %4").arg(words.at(2), n, what, words.at(4));
        if (what == QLatin1String("DATA") || what == QLatin1String("HIGH") || what == QLatin1String("LOW")
            || what == QLatin1String("COEF")) {
            const std::optional<QVector<double>> sent = numbersOf(words, 5);
            if (!sent)
                return Result::Differs;
            return compareNumbers(query, *sent);
        }
        if (words.size() == 6)
            return compareWord(query, words.at(5));
    }
    // No read command: "STANDARD SET CALSTD", "STANDARD SET NOTETYPE",
    // "STANDARD SET NOTE"; "STANDARD SET NEW" and "STANDARD STORE" make the
    // standard, which the count and the position confirm.
    return Result::Same;
}

} // namespace

StandardRecordReadBack::Result StandardRecordReadBack::compare(int position,
                                                               const QVector<ColorRecordWriter::Command>& record,
                                                               QString* what)
{
    for (const ColorRecordWriter::Command& line : record) {
        const Result result = compareLine(position, line);
        if (result != Result::Same) {
            if (what)
                *what = line.command;
            return result;
        }
    }
    return Result::Same;
}
