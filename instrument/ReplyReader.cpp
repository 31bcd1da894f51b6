#include "ReplyReader.h"

#include "AgreedRead.h"
#include "CommandChannel.h"
#include "InstrumentVersion.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QRegularExpression>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The status of a frame's answer: its command word, a blank, "0x" and two hex digits.
const QRegularExpression& frameStatus()
{
    static const QRegularExpression status(QStringLiteral("^([A-Za-z][A-Za-z0-9_?!]{0,23}) 0x([0-9A-Fa-f]{2})(?: |$)"));
    return status;
}

// The blanks and line ends the channel leaves at a reply's ends: they are
// not part of the value, which is read strictly inside them.
bool isChannelPadding(ushort c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QStringView channelValue(QStringView text)
{
    while (!text.isEmpty() && isChannelPadding(text.front().unicode()))
        text = text.mid(1);
    while (!text.isEmpty() && isChannelPadding(text.back().unicode()))
        text.chop(1);
    return text;
}

QString withoutChannelPadding(const QString& text)
{
    const QStringView value = channelValue(text);
    return value.size() == text.size() ? text : value.toString();
}

} // namespace

bool ReplyReader::Answer::confirms() const
{
    return answered() && ReplyText::isSuccess(m_text);
}

std::optional<qint64> ReplyReader::Answer::integer(qint64 low, qint64 high) const
{
    return answered() ? ReplyReader::integer(m_text, low, high) : std::nullopt;
}

std::optional<double> ReplyReader::Answer::number(double low, double high) const
{
    return answered() ? ReplyReader::number(m_text, low, high) : std::nullopt;
}

std::optional<bool> ReplyReader::Answer::flag() const
{
    return answered() ? ReplyReader::flag(m_text) : std::nullopt;
}

std::optional<QVector<double>> ReplyReader::Answer::numbers() const
{
    return answered() ? ReplyReader::numbers(m_text) : std::nullopt;
}

std::optional<QString> ReplyReader::Answer::name(int maxLength) const
{
    return answered() ? ReplyReader::name(m_text, maxLength) : std::nullopt;
}

std::optional<QString> ReplyReader::Answer::guid() const
{
    return answered() ? ReplyReader::guid(m_text) : std::nullopt;
}

std::optional<bool> ReplyReader::Answer::readOnlyMark() const
{
    if (!answered())
        return std::nullopt;
    const QString mark = m_text.trimmed();
    return !mark.isEmpty() && mark != QLatin1String("0");
}

std::optional<QString> ReplyReader::Answer::password() const
{
    return answered() ? ReplyReader::password(m_text) : std::nullopt;
}

std::optional<QString> ReplyReader::Answer::word(const QStringList& words) const
{
    return answered() ? ReplyReader::word(m_text, words) : std::nullopt;
}

std::optional<qint64> ReplyReader::Answer::scanPacket() const
{
    return answered() ? ReplyReader::scanPacket(m_text) : std::nullopt;
}

std::optional<QString> ReplyReader::Answer::digits(int maxLength) const
{
    return answered() ? ReplyReader::digits(m_text, maxLength) : std::nullopt;
}

std::optional<QByteArray> ReplyReader::Answer::hexBytes() const
{
    return answered() ? ReplyReader::hexBytes(m_text) : std::nullopt;
}

std::optional<QString> ReplyReader::Answer::leadingWord(const QStringList& words) const
{
    return answered() ? ReplyReader::leadingWord(m_text, words) : std::nullopt;
}

std::optional<double> ReplyReader::Answer::temperature() const
{
    return answered() ? ReplyReader::temperature(m_text) : std::nullopt;
}

std::optional<QVector<qint64>> ReplyReader::Answer::versionGroups() const
{
    return answered() ? ReplyReader::versionGroups(m_text) : std::nullopt;
}

ReplyReader::Answer ReplyReader::ask(const QString& command, Channel channel, long frameWait)
{
    if (channel == Channel::Plain) {
        const CommandChannel::TextReply reply = CommandChannel::execute(command, true);
        return textAnswer(reply.bytes, reply.size, reply.answered, reply.error, reply.code);
    }
    QByteArray reply;
    if (channel == Channel::Binary) {
        // Nothing came back: the driver failed the frame.
        if (CommandChannel::executeBinary(command.toLatin1(), reply, frameWait, true) == 0)
            return noFrame();
        return frameAnswer(reply, command);
    }
    QByteArray frame;
    if (Utilities::EncryptAES(command, frame) == 0)
        return Answer(Answer::Kind::Refused);
    if (CommandChannel::executeBinary(frame, reply, frameWait, true) == 0)
        return noFrame();
    QByteArray plain;
    Utilities::DecryptAES(reply, plain);
    const Answer answer = frameAnswer(plain, command);
    explicit_bzero(plain.data(), static_cast<size_t>(plain.size()));
    return answer;
}

ReplyReader::Answer::Kind ReplyReader::ask(const char* command, QString& text)
{
    const CommandChannel::TextReply reply = CommandChannel::execute(command, true);
    return textInto(reply.bytes, reply.size, reply.answered, text);
}

ReplyReader::Answer::Kind ReplyReader::textInto(const char* bytes, int size, bool answered, QString& text)
{
    answered = answered && blankReplyError(bytes, size) == 0;
    // Into the text's own storage when it holds the value: no allocation.
    if (answered && widenPlainAscii(bytes, size, text))
        return Answer::Kind::Answered;
    const Answer answer = plainBytesAnswer(bytes, size, answered);
    text = answer.text();
    return answer.kind();
}

namespace {

QString commandLine(const QString& command, const QString& argument)
{
    return argument.isEmpty() ? command : command + QLatin1Char(' ') + Utilities::wcs2ucn(argument);
}

} // namespace

ReplyReader::Answer ReplyReader::ask(const QString& command, const QString& argument)
{
    return ask(commandLine(command, argument));
}

ReplyReader::Answer::Kind ReplyReader::ask(const QString& command, const QString& argument, QString& text)
{
    // Most lines of a record carry no argument: they go out as they are.
    const CommandChannel::TextReply reply = argument.isEmpty()
        ? CommandChannel::execute(command, true)
        : CommandChannel::execute(commandLine(command, argument), true);
    return textInto(reply.bytes, reply.size, reply.answered, text);
}

bool ReplyReader::lastLost()
{
    return CommandChannel::lastErrorCode() == CommandChannel::CommunicationFailureCode;
}

ReplyReader::Answer ReplyReader::askQuietly(const QString& command, const QString& argument)
{
    const CommandChannel::TextReply reply = CommandChannel::execute(commandLine(command, argument), false);
    return textAnswer(reply.bytes, reply.size, reply.answered, reply.error, reply.code);
}

namespace {

// `ask()` again while its answer did not read and the instrument is there,
// ReplyReader::ReadAsks times in all.
template <class Ask>
ReplyReader::Answer askedUntilRead(Ask&& ask)
{
    ReplyReader::Answer answer = ask();
    for (int asked = 1; asked < ReplyReader::ReadAsks && (answer.unreadable() || answer.lost())
                        && ReplyReader::isConnected();
         ++asked)
        answer = ask();
    return answer;
}

} // namespace

ReplyReader::Answer ReplyReader::askToRead(const QString& command)
{
    return askedUntilRead([&command] { return ask(command); });
}

ReplyReader::Answer ReplyReader::askToReadQuietly(const QString& command)
{
    return askedUntilRead([&command] { return askQuietly(command); });
}

ReplyReader::Answer ReplyReader::askAgreed(const QString& command)
{
    Answer answers[3];
    int last = 0;
    int agreed = 0;
    const AgreedRead::Outcome outcome = AgreedRead::twoOfThree(
        [&](int i) {
            last = i;
            answers[i] = askToRead(command);
            return answers[i].answered();
        },
        [&answers](int i, int j) { return answers[i].text() == answers[j].text(); }, &agreed);
    switch (outcome) {
    case AgreedRead::Outcome::Agreed:
        return answers[agreed];
    case AgreedRead::Outcome::Unread:
        return answers[last];
    case AgreedRead::Outcome::Disagreed:
        break;
    }
    Answer disagreed(Answer::Kind::Unreadable);
    disagreed.m_failure = QStringLiteral("three answers to %1 disagreed").arg(command);
    return disagreed;
}

ReplyReader::Answer ReplyReader::textAnswer(const char* bytes, int size, bool answered, const QString& failure,
                                            int code)
{
    const int blankError = answered ? blankReplyError(bytes, size) : 0;
    if (blankError != 0) {
        Answer answer(Answer::Kind::Refused);
        answer.m_failure = CommandChannel::lastErrorText();
        answer.m_lost = blankError == CommandChannel::CommunicationFailureCode;
        return answer;
    }
    Answer answer = plainBytesAnswer(bytes, size, answered);
    answer.m_failure = failure;
    answer.m_lost = !answered && code == CommandChannel::CommunicationFailureCode;
    return answer;
}

int ReplyReader::blankReplyError(const char* bytes, int size)
{
    // Nearly every reply ends the check at its first byte.
    for (int i = 0; i < size; ++i) {
        if (!isChannelPadding(uchar(bytes[i])))
            return 0;
    }
    return size > 0 ? CommandChannel::lastErrorCode() : 0;
}

ReplyReader::Answer ReplyReader::noFrame()
{
    Answer answer(Answer::Kind::Refused);
    answer.m_lost = CommandChannel::lastErrorCode() == CommandChannel::CommunicationFailureCode;
    return answer;
}

ReplyReader::Answer ReplyReader::askUnframed(const QString& command, long frameWait)
{
    QByteArray reply;
    if (CommandChannel::executeBinary(command.toLatin1(), reply, frameWait, true) == 0)
        return noFrame();
    if (frameAnswer(reply, command).refused())
        return Answer(Answer::Kind::Refused);
    const int zero = reply.indexOf('\0');
    return plainAnswer(QString::fromUtf8(zero < 0 ? reply : reply.left(zero)), true);
}

std::optional<QByteArray> ReplyReader::askBytes(const QByteArray& frame, int capacity, long wait)
{
    QByteArray reply;
    if (CommandChannel::executeBinary(frame, reply, wait, true, capacity) == 0)
        return std::nullopt;
    return reply;
}

bool ReplyReader::isConnected()
{
    return CommandChannel::isConnected();
}

ReplyReader::Answer ReplyReader::frameAnswer(const QByteArray& plainFrame, const QString& command)
{
    const int zero = plainFrame.indexOf('\0');
    const QByteArray bytes = zero < 0 ? plainFrame : plainFrame.left(zero);
    const QString whole = QString::fromUtf8(bytes);
    if (bytes.isEmpty() || !isReadableText(whole))
        return Answer(Answer::Kind::Unreadable);
    const QString text = withoutChannelPadding(whole);
    const QRegularExpressionMatch status = frameStatus().match(text);
    if (!status.hasMatch())
        return Answer(Answer::Kind::Unreadable);
    // The answer names the command it answers: an answer for another
    // command (a late one, read as this one's) is no answer to this one.
    if (!command.isEmpty()) {
        const QString sent = command.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        if (status.captured(1).compare(sent, Qt::CaseInsensitive) != 0)
            return Answer(Answer::Kind::Unreadable);
    }
    if (status.captured(2) != QLatin1String("00"))
        return Answer(Answer::Kind::Refused);
    return Answer(Answer::Kind::Answered, text.mid(status.capturedLength()));
}

ReplyReader::Answer ReplyReader::plainAnswer(const QString& reply, bool answered)
{
    if (!answered)
        return Answer(Answer::Kind::Refused);
    if (!isReadableText(reply))
        return Answer(Answer::Kind::Unreadable);
    return Answer(Answer::Kind::Answered, withoutChannelPadding(reply));
}

bool ReplyReader::plainAsciiValue(const char* bytes, int size, int* begin, int* end)
{
    // Printable ASCII and the channel's blanks and line ends read the same as
    // UTF-8 and as Latin-1, and are readable text: such a reply, nearly every
    // one, is trimmed on its bytes and read once. Any other goes the whole way.
    for (int i = 0; i < size; ++i) {
        const uchar c = uchar(bytes[i]);
        if ((c < 0x20 || c >= 0x7F) && !isChannelPadding(c))
            return false;
    }
    *begin = 0;
    *end = size;
    while (*begin < *end && isChannelPadding(uchar(bytes[*begin])))
        ++*begin;
    while (*end > *begin && isChannelPadding(uchar(bytes[*end - 1])))
        --*end;
    return true;
}

bool ReplyReader::widenPlainAscii(const char* bytes, int size, QString& text)
{
    // The check of plainAsciiValue() and the widening in one walk, eight
    // bytes at a time, into the text's own storage when it holds the value:
    // no allocation. A group that holds a byte outside printable ASCII is
    // looked at byte by byte for the channel's tabs and line ends.
    int begin = 0;
    int end = size;
    while (begin < end && isChannelPadding(uchar(bytes[begin])))
        ++begin;
    while (end > begin && isChannelPadding(uchar(bytes[end - 1])))
        --end;
    const int length = end - begin;
    text.resize(length);
    ushort* out = reinterpret_cast<ushort*>(text.data());
    const uchar* in = reinterpret_cast<const uchar*>(bytes) + begin;
    const auto printable = [](uchar c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\r' || c == '\n'; };
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        quint64 group;
        std::memcpy(&group, in + i, sizeof group);
        // A byte below 0x20, and a byte above 0x7E (exact for any bytes).
        const quint64 below = (group - ones * 0x20) & ~group & highs;
        const quint64 above = ((group + ones) | group) & highs;
        if ((below | above) != 0 && !std::all_of(in + i, in + i + 8, printable))
            return false;
        for (int k = 0; k < 8; ++k)
            out[i + k] = in[i + k];
    }
    for (; i < length; ++i) {
        if (!printable(in[i]))
            return false;
        out[i] = in[i];
    }
    return true;
}

ReplyReader::Answer ReplyReader::plainBytesAnswer(const char* bytes, int size, bool answered)
{
    if (!answered)
        return Answer(Answer::Kind::Refused);
    int begin = 0;
    int end = 0;
    if (!plainAsciiValue(bytes, size, &begin, &end))
        return plainAnswer(QString::fromUtf8(bytes, size), true);
    return Answer(Answer::Kind::Answered, QString::fromLatin1(bytes + begin, end - begin));
}

namespace {

bool isAsciiDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// The value of a text that is a whole decimal number within [low, high],
// without blanks around it: a sign and one to 18 digits (no more than a
// qint64 holds), nothing else.
std::optional<qint64> integerValue(QStringView text, qint64 low, qint64 high)
{
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.front() == QLatin1Char('-');
    if (!text.isEmpty() && (negative || text.front() == QLatin1Char('+')))
        ++i;
    const qsizetype digits = text.size() - i;
    if (digits < 1 || digits > 18)
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const ushort c = text[i].unicode();
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative)
        value = -value;
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<qint64> ReplyReader::integer(const QString& reply, qint64 low, qint64 high)
{
    return integerValue(QStringView(reply).trimmed(), low, high);
}

namespace {

// The longest text a decimal number of a reply may be.
constexpr int MaximumDecimalLength = 64;

// The powers of ten that are exact doubles, and the whole numbers that are:
// a quotient or product of two of them is correctly rounded.
constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                  1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr quint64 exactWholeNumbers = quint64(1) << 53;

// The value of a text that is a decimal number whole, without blanks around
// it: [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]{1,3})?, at most
// MaximumDecimalLength characters; nothing for any other text. Every number
// of every read-out goes through here, so the text is walked once: its form
// is checked while its digits are gathered. The value comes out correctly
// rounded, as QString::toDouble() gives it:
// - digits that make a whole number of at most 2^53 under a power of ten up
//   to 10^22 (by far the most numbers a reply holds) in one division or
//   multiplication: both operands are exact, and IEEE arithmetic rounds the
//   result correctly;
// - any other number by std::from_chars;
// - a value from_chars does not give as a normal number or a zero of zeros
//   (out of range, subnormal, the zero of an underflow) by toDouble(),
//   whose verdict stands.
std::optional<double> decimalValue(QStringView text)
{
    const qsizetype n = text.size();
    if (n > MaximumDecimalLength)
        return std::nullopt;
    const auto at = [&text](qsizetype k) { return text[k].unicode(); };
    qsizetype i = 0;
    const bool negative = n > 0 && at(0) == '-';
    if (n > 0 && (negative || at(0) == '+'))
        ++i;
    // The digits as a whole number, exact while there are at most 19 of them.
    int digits = 0;
    quint64 mantissa = 0;
    const auto takeDigits = [&] {
        for (; i < n && isAsciiDigit(at(i)); ++i, ++digits) {
            if (digits < 19)
                mantissa = mantissa * 10 + (at(i) - '0');
        }
    };
    takeDigits();
    int fractionDigits = 0;
    if (i < n && at(i) == '.') {
        ++i;
        const int whole = digits;
        takeDigits();
        fractionDigits = digits - whole;
    }
    if (digits == 0)
        return std::nullopt;
    const qsizetype mantissaEnd = i;
    int exponent = 0;
    if (i < n && (at(i) == 'e' || at(i) == 'E')) {
        ++i;
        const bool negativeExponent = i < n && at(i) == '-';
        if (i < n && (negativeExponent || at(i) == '+'))
            ++i;
        const qsizetype first = i;
        for (; i < n && isAsciiDigit(at(i)) && i - first < 3; ++i)
            exponent = exponent * 10 + (at(i) - '0');
        if (i == first || (i < n && isAsciiDigit(at(i))))
            return std::nullopt;
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return std::nullopt;

    const int scale = exponent - fractionDigits;
    if (digits <= 19 && mantissa <= exactWholeNumbers && scale >= -22 && scale <= 22) {
        const double whole = double(mantissa);
        const double value = scale < 0 ? whole / powersOfTen[-scale] : whole * powersOfTen[scale];
        return negative ? -value : value;
    }

    // The text narrowed for from_chars, which takes no plus sign.
    char bytes[MaximumDecimalLength];
    int length = 0;
    bool nonZeroDigit = false;
    for (qsizetype k = at(0) == '+' ? 1 : 0; k < n; ++k) {
        bytes[length++] = char(at(k));
        nonZeroDigit = nonZeroDigit || (k < mantissaEnd && at(k) >= '1' && at(k) <= '9');
    }
    double value = 0.0;
    const auto result = std::from_chars(bytes, bytes + length, value, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == bytes + length
        && (std::isnormal(value) || (value == 0.0 && !nonZeroDigit)))
        return value;
    bool ok = false;
    value = text.toString().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// A decimal number from `low` to `high`, finite, without blanks around it.
std::optional<double> decimalWithin(QStringView text, double low, double high)
{
    const std::optional<double> value = decimalValue(text);
    if (!value || !std::isfinite(*value) || *value < low || *value > high)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ReplyReader::number(const QString& reply, double low, double high)
{
    return decimalWithin(QStringView(reply).trimmed(), low, high);
}

std::optional<bool> ReplyReader::flag(const QString& reply)
{
    const QString text = reply.trimmed().toLower();
    if (text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("0") || text == QLatin1String("false") || text == QLatin1String("off"))
        return false;
    return std::nullopt;
}

bool ReplyReader::isReadableText(const QString& reply)
{
    const ushort* u = reply.utf16();
    const ushort* const end = u + reply.size();
    for (; u != end; ++u) {
        // Printable ASCII, by far the most of every reply, in one test.
        if (*u >= 0x20 && *u < 0x7F)
            continue;
        if (*u == '\t' || *u == '\n' || *u == '\r')
            continue;
        if (*u < 0x20 || *u == 0x7F || (*u >= 0x80 && *u < 0xA0) || *u == 0xFFFD || *u == 0xFFFE || *u == 0xFFFF)
            return false;
        // A surrogate is a character only as the first half of a pair
        // followed by its second half.
        if (QChar::isLowSurrogate(*u))
            return false;
        if (QChar::isHighSurrogate(*u)) {
            if (u + 1 == end || !QChar::isLowSurrogate(u[1]))
                return false;
            ++u;
        }
    }
    return true;
}

std::optional<QString> ReplyReader::name(const QString& reply, int maxLength)
{
    // A reply far over the limit is refused before it is decoded: an escape
    // is six characters, so no acceptable name is longer than six times it.
    // Blanks and line ends around it are the reply's, not the name's: the
    // instrument escapes every blank of a name, so one inside it is a
    // character changed or added on the way.
    const QString text = reply.trimmed();
    if (text.size() > 6 * maxLength || !isReadableText(text) || !ReplyText::hasOnlyWholeEscapes(text))
        return std::nullopt;
    for (const QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    const QString decoded = Utilities::ucn2wcs(text);
    if (!isReadableText(decoded) || !ReplyText::isAcceptableName(decoded, maxLength))
        return std::nullopt;
    return decoded;
}

namespace {

// Whether two texts of one length are the same but for the case of ASCII
// letters. The words of the instrument are ASCII: a character outside it is
// only ever itself, whatever Unicode folds it to ("\u017F" is no "s").
bool sameButCase(QStringView a, QStringView b)
{
    const auto lower = [](ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + ('a' - 'A')) : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        const ushort x = a[i].unicode();
        const ushort y = b[i].unicode();
        if (x != y && lower(x) != lower(y))
            return false;
    }
    return true;
}

} // namespace

std::optional<QString> ReplyReader::word(const QString& reply, const QStringList& words)
{
    const QStringView text = channelValue(reply);
    // ASCII letters keep their length in either case: a word of another
    // length is not it.
    for (const QString& known : words) {
        if (known.size() == text.size() && sameButCase(known, text))
            return known;
    }
    return std::nullopt;
}

std::optional<QString> ReplyReader::wordAsSpelled(const QString& reply, const QStringList& words)
{
    const QStringView text = channelValue(reply);
    for (const QString& known : words) {
        if (text == known)
            return known;
    }
    return std::nullopt;
}

std::optional<bool> ReplyReader::firmwareBackup(const QString& reply)
{
    if (word(reply, {QStringLiteral("NONE")}))
        return false;
    const QStringView text = channelValue(reply);
    const QLatin1String factory("FACTORY ");
    if (text.size() > factory.size() && text.startsWith(factory)
        && InstrumentVersion::isDottedNumber(text.mid(factory.size()).toString()))
        return true;
    return std::nullopt;
}

bool ReplyReader::corruptFileSystem(const QString& reply)
{
    return word(reply, {QStringLiteral("INVALID")}).has_value();
}

std::optional<QString> ReplyReader::leadingWord(const QString& reply, const QStringList& words)
{
    const QStringView text = channelValue(reply);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return word(text.left(blank < 0 ? text.size() : blank).toString(), words);
}

std::optional<double> ReplyReader::temperature(const QString& reply)
{
    return number(reply, LowestTemperature, HighestTemperature);
}

std::optional<QVector<qint64>> ReplyReader::versionGroups(const QString& reply)
{
    const QStringView text = channelValue(reply);
    QVector<qint64> groups;
    qsizetype start = 0;
    for (;;) {
        const qsizetype dot = text.indexOf(QLatin1Char('.'), start);
        const QStringView group = text.mid(start, dot < 0 ? text.size() - start : dot - start);
        if (group.isEmpty() || group.size() > 9
            || !std::all_of(group.cbegin(), group.cend(), [](QChar c) { return isAsciiDigit(c.unicode()); }))
            return std::nullopt;
        groups.append(group.toString().toLongLong());
        if (dot < 0)
            return groups;
        start = dot + 1;
    }
}

namespace {

// The fields of a read-out, one blank between two, each read by `read`;
// nothing when a field is empty, has a blank or line end of its own, or does
// not read, or when there are more than `maximum`. The reply is walked once,
// in place: no list of fields or of texts is built, and the values go into
// their vector at the end.
template <class Value, class Read>
std::optional<QVector<Value>> fieldsOf(QStringView reply, int maximum, Read read)
{
    QVarLengthArray<Value, 64> values;
    qsizetype begin = 0;
    while (true) {
        qsizetype end = begin;
        while (end < reply.size() && reply[end] != QLatin1Char(' '))
            ++end;
        const QStringView field = reply.mid(begin, end - begin);
        if (field.isEmpty() || field.front().isSpace() || field.back().isSpace() || values.size() == maximum)
            return std::nullopt;
        const std::optional<Value> value = read(field);
        if (!value)
            return std::nullopt;
        values.append(*value);
        if (end == reply.size())
            break;
        begin = end + 1;
    }
    QVector<Value> all(int(values.size()));
    std::copy(values.cbegin(), values.cend(), all.begin());
    return all;
}

} // namespace

namespace {

// A field that readNumbers() does not read as it passes it, read whole by
// decimalValue(): the text's own characters, or the bytes of a plain ASCII
// reply widened one to one (a field longer than any decimal number is none).
std::optional<double> wholeField(const ushort* field, qsizetype length)
{
    return decimalWithin(QStringView(field, length), std::numeric_limits<double>::lowest(),
                         std::numeric_limits<double>::max());
}

std::optional<double> wholeField(const char* field, qsizetype length)
{
    if (length > MaximumDecimalLength)
        return std::nullopt;
    ushort wide[MaximumDecimalLength];
    for (qsizetype k = 0; k < length; ++k)
        wide[k] = uchar(field[k]);
    return wholeField(wide, length);
}

// The read-out from `p` to `end` into `values`, which it replaces (the
// vector's storage kept when it is its own): false when it does
// not read whole as ReplyReader::numbers() describes. The same walk for a
// reply's text and for the bytes of a plain ASCII reply, so both give the
// same doubles: a field in the form nearly every read-out gives, digits
// with at most one point and at most 19 of them that make a whole number of
// at most 2^53 under a power of ten up to 10^22, is read as it is passed,
// as decimalValue() reads it; any other field is read whole by
// decimalValue().
template <class Char>
bool readNumbers(const Char* p, const Char* const end, QVector<double>& values)
{
    // Written in place, the vector grown (within its storage, mostly) only
    // when a read-out holds more numbers than the last one.
    int count = 0;
    int room = values.size();
    double* out = values.data();
    const auto put = [&](double value) {
        if (count == room) {
            room = std::min(int(ReplyReader::MaximumNumbers), std::max(64, 2 * room));
            values.resize(room);
            out = values.data();
        }
        out[count++] = value;
    };
    const auto digit = [](Char c) { return c >= Char('0') && c <= Char('9'); };
    while (true) {
        if (count == ReplyReader::MaximumNumbers)
            return false;
        const Char* const field = p;
        const bool negative = p != end && *p == Char('-');
        if (p != end && (negative || *p == Char('+')))
            ++p;
        quint64 mantissa = 0;
        int digits = 0;
        for (; p != end && digit(*p); ++p, ++digits)
            mantissa = mantissa * 10 + quint64(*p - Char('0'));
        int fractionDigits = 0;
        if (p != end && *p == Char('.')) {
            for (++p; p != end && digit(*p); ++p, ++fractionDigits)
                mantissa = mantissa * 10 + quint64(*p - Char('0'));
            digits += fractionDigits;
        }
        if ((p == end || *p == Char(' ')) && digits > 0 && digits <= 19 && mantissa <= exactWholeNumbers
            && fractionDigits <= 22) {
            const double whole = double(mantissa);
            const double value = whole / powersOfTen[fractionDigits];
            put(negative ? -value : value);
        } else {
            while (p != end && *p != Char(' '))
                ++p;
            const std::optional<double> value = wholeField(field, p - field);
            if (!value)
                return false;
            put(*value);
        }
        if (p == end)
            break;
        ++p; // the blank between two fields
    }
    values.resize(count);
    return true;
}

} // namespace

std::optional<QVector<double>> ReplyReader::numbers(const QString& reply)
{
    const ushort* p = reply.utf16();
    QVector<double> values;
    if (!readNumbers(p, p + reply.size(), values))
        return std::nullopt;
    return values;
}

ReplyReader::Answer::Kind ReplyReader::askNumbers(const char* command, QVector<double>& values, QString& text,
                                                  NumbersRead* read, int fewest)
{
    const CommandChannel::TextReply reply = CommandChannel::execute(command, true);
    // A read-out of plain ASCII, nearly every one, is read from the reply's
    // bytes inside the channel's blanks and line ends: every byte a number
    // takes is printable ASCII, so such bytes read as numbers are the text
    // the reply would be, read the same. Any other reply is made text first.
    if (reply.answered) {
        const char* begin = reply.bytes;
        const char* end = begin + reply.size;
        while (begin != end && isChannelPadding(uchar(*begin)))
            ++begin;
        while (end != begin && isChannelPadding(uchar(end[-1])))
            --end;
        if (begin != end && readNumbers(begin, end, values) && values.size() >= fewest) {
            *read = NumbersRead::Numbers;
            return Answer::Kind::Answered;
        }
    }
    const Answer::Kind kind = textInto(reply.bytes, reply.size, reply.answered, text);
    if (kind != Answer::Kind::Answered)
        return kind;
    if (text.isEmpty())
        *read = NumbersRead::Empty;
    else
        *read = readNumbers(text.utf16(), text.utf16() + text.size(), values) ? NumbersRead::Numbers
                                                                               : NumbersRead::NotNumbers;
    return kind;
}

std::optional<QVector<qint64>> ReplyReader::integers(const QString& reply, qint64 low, qint64 high)
{
    return fieldsOf<qint64>(reply, MaximumNumbers, [low, high](QStringView field) {
        return integerValue(field, low, high);
    });
}

std::optional<QString> ReplyReader::guid(const QString& reply)
{
    // Identifiers of other writers ("{c-1}") are kept: files and the cloud
    // match colours by them. A GUID travels escaped as a name does, so any
    // other identifier is held to the form of a name (name()): a raw blank
    // or line end inside it (two replies run together), an escape of half a
    // surrogate pair or a backslash that starts no whole escape is no GUID.
    // The instrument's word for a command carried out ("SUCCESS", any case)
    // answers another command: it is never an item's GUID.
    const QString text = reply.trimmed();
    if (text.isEmpty() || ReplyText::isUuid(text))
        return text;
    if (text.compare(QLatin1String("SUCCESS"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    return name(text);
}

std::optional<QString> ReplyReader::digits(const QString& reply, int maxLength)
{
    if (reply.isEmpty() || reply.size() > maxLength)
        return std::nullopt;
    for (const QChar c : reply) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return reply;
}

std::optional<QByteArray> ReplyReader::hexBytes(const QString& reply)
{
    static const QRegularExpression words(QStringLiteral("^0[xX][0-9A-Fa-f]{2}( 0[xX][0-9A-Fa-f]{2})*$"));
    static const QRegularExpression digitsAlone(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    QString hex;
    if (words.match(reply).hasMatch())
        hex = QString(reply).remove(QLatin1Char(' ')).remove(QStringLiteral("0x")).remove(QStringLiteral("0X"));
    else if (digitsAlone.match(reply).hasMatch())
        hex = reply;
    else
        return std::nullopt;
    return QByteArray::fromHex(hex.toLatin1());
}

std::optional<qint64> ReplyReader::scanPacket(const QString& reply)
{
    static const QRegularExpression packet(QStringLiteral("^PACKET ([0-9]{1,9}) ([0-9]{1,9})$"));
    const QRegularExpressionMatch match = packet.match(reply);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

std::optional<std::pair<qint64, QString>> ReplyReader::selection(const QString& reply, qint64 maxIndex)
{
    // The blank before an empty name is the channel's, trimmed with the ends.
    const QString text = withoutChannelPadding(reply);
    const int blank = text.indexOf(QLatin1Char(' '));
    const std::optional<qint64> index = integer(blank < 0 ? text : text.left(blank), 1, maxIndex);
    if (!index)
        return std::nullopt;
    const std::optional<QString> named = blank < 0 ? std::optional<QString>(QString()) : name(text.mid(blank + 1));
    if (!named)
        return std::nullopt;
    return std::make_pair(*index, *named);
}

// --- Values kept from a read: a user profile's login password ---

std::optional<QString> ReplyReader::password(const QString& reply)
{
    const QString text = reply.trimmed();
    if (text.size() > MaxPasswordLength)
        return std::nullopt;
    bool digits = true;
    bool zeros = true;
    for (const QChar c : text) {
        if (c.unicode() < 33 || c.unicode() > 126)
            return std::nullopt;
        digits = digits && c.isDigit();
        zeros = zeros && c == QLatin1Char('0');
    }
    return digits && !zeros ? text : QString();
}
