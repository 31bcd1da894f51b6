#include "TransferSweepSlots.h"

#include <algorithm>

namespace TransferSweepSlots {

// The command words of a line, without a binary frame's "^" or a service
// frame's "|", in capitals.
QStringList words(const QString& command)
{
    QString line = command;
    if (line.startsWith(QLatin1Char('^')) || line.startsWith(QLatin1Char('|')))
        line.remove(0, 1);
    return line.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A read whose answer is a list of names.
bool list(const QString& command)
{
    const QStringList all = words(command);
    return all.contains(QLatin1String("NAMES")) || all.contains(QLatin1String("LIST"))
           || all.contains(QLatin1String("MENU"));
}

// A read of the named slot: "<ITEM> GET ... <WORD> ...".
static bool reads(const QStringList& all, const char* word)
{
    return all.size() >= 2 && all.at(1) == QLatin1String("GET") && all.contains(QLatin1String(word));
}

// A read whose answer is free text: a name or an ink's name. Any text reads
// as one of those ("SUCCESS" is a name like any other). So does the
// read-only mark: an empty answer and "0" are writable, any other answer is
// read-only.
bool freeText(const QString& command)
{
    const QStringList all = words(command);
    if (all.size() < 2 || all.at(1) != QLatin1String("GET"))
        return false;
    for (const char* word : {"NAME", "INKNAME", "INKONE", "INKTWO", "INKTHREE", "READONLY"}) {
        if (all.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

bool formedSlot(const QString& command)
{
    const QStringList all = words(command);
    return reads(all, "PASSWORD") || reads(all, "GUID");
}

bool keptOnAgreement(const QString& command)
{
    const QStringList all = words(command);
    if (all.size() < 2)
        return false;
    if (all.size() == 3 && all.at(1) == QLatin1String("LIST") && all.at(2) == QLatin1String("MENU"))
        return true;
    if (all.at(1) != QLatin1String("GET"))
        return false;
    static const QRegularExpression run(
        QStringLiteral("^(READONLY|PASSWORD|GUID|FUNCTIONLIST|YULENIELSENFACTOR.*|METAMERISM[0-9]|PAPERINDICESSLOT[0-9]"
                       "|TONEFORMULA.*)$"));
    return std::any_of(all.cbegin(), all.cend(), [](const QString& word) { return run.match(word).hasMatch(); });
}

bool password(const QString& command)
{
    return reads(words(command), "PASSWORD");
}

bool ofSlotForm(const QString& command, const QString& answer)
{
    const QStringList all = words(command);
    // A password is digits; the word "EMPTY" (like an empty answer, or
    // zeros) is the instrument's "no password".
    static const QRegularExpression password(QStringLiteral("^([0-9]+|EMPTY)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression guid(
        QStringLiteral("^\\{?[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}?$"));
    if (reads(all, "PASSWORD"))
        return password.match(answer).hasMatch();
    // Another writer's identifier travels as a name does: escaped, nothing
    // raw but printable characters without a blank; never the instrument's
    // word for a command carried out.
    static const QRegularExpression identifier(QStringLiteral("^[!-~]+$"));
    if (reads(all, "GUID"))
        return guid.match(answer).hasMatch()
               || (identifier.match(answer).hasMatch()
                   && answer.compare(QLatin1String("SUCCESS"), Qt::CaseInsensitive) != 0);
    return true;
}

bool isNumber(const QString& token)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?$"));
    return number.match(token).hasMatch();
}

// Whether `answer`, given to `command` instead of its true reply, is a value
// of the same slot, which the program cannot tell from the right one: any
// text for a name or a list; for the rest, the same form (as many parts, a
// number where a number is due, a word where a word is). The confirmation
// where a value was due, or a value where the confirmation was, can be told.
bool readsAsValue(const QString& command, const QByteArray& trueReply, const QByteArray& answer)
{
    const QString right = QString::fromUtf8(trueReply).trimmed();
    const QString given = QString::fromUtf8(answer).trimmed();
    if (right == given)
        return true;
    // An empty answer is a valid one (the instrument holds no value), where
    // a value and not the confirmation is due.
    if (given.isEmpty())
        return right != QLatin1String("SUCCESS");
    // A password or a GUID is a value only in its form.
    if (formedSlot(command))
        return ofSlotForm(command, given);
    // The confirmation alone is also an empty list.
    if (right == QLatin1String("SUCCESS") || given == QLatin1String("SUCCESS"))
        return list(command) || (right != QLatin1String("SUCCESS") && freeText(command));
    if (freeText(command) || list(command))
        return true;
    // An ink's colour response is a process letter or a wavelength, either;
    // a profile's security or volume level a word or its number.
    static const QRegularExpression response(QStringLiteral("^([CMYK]|[0-9]{1,3})$"));
    if (words(command).contains(QLatin1String("COLORRESPONSE")) && response.match(right).hasMatch()
        && response.match(given).hasMatch())
        return true;
    static const QRegularExpression level(QStringLiteral("^(OFF|LOW|HIGH|[012])$"),
                                          QRegularExpression::CaseInsensitiveOption);
    if ((words(command).contains(QLatin1String("SECURITYLEVEL")) || words(command).contains(QLatin1String("VOLUMELEVEL")))
        && level.match(right).hasMatch() && level.match(given).hasMatch())
        return true;
    const QStringList rightParts = right.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList givenParts = given.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A tolerance's limits or coefficients are read by position, as many as
    // the reply holds: any list of numbers is one.
    const auto numbersOnly = [](const QStringList& parts) {
        return std::all_of(parts.begin(), parts.end(), [](const QString& part) { return isNumber(part); });
    };
    const QStringList all = words(command);
    const bool byPosition = all.contains(QLatin1String("TOLERANCE"))
                            && (all.contains(QLatin1String("HIGH")) || all.contains(QLatin1String("LOW"))
                                || all.contains(QLatin1String("COEF")));
    if (byPosition && numbersOnly(rightParts) && numbersOnly(givenParts))
        return true;
    if (rightParts.size() != givenParts.size())
        return false;
    for (int i = 0; i < rightParts.size(); ++i) {
        if (isNumber(rightParts.at(i)) != isNumber(givenParts.at(i)))
            return false;
    }
    return true;
}

// The line as the simulator's faults see it: a service frame deciphered, without its mark.
QString faulted(const QString& line)
{
    return line.startsWith(QLatin1Char('|')) ? line.mid(1) : line;
}

QRegularExpression expression(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

} // namespace TransferSweepSlots
