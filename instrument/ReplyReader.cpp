#include "ReplyReader.h"

#include "CommandChannel.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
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
QString withoutChannelPadding(const QString& text)
{
    const auto padding = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    int begin = 0;
    int end = text.size();
    while (begin < end && padding(text.at(begin)))
        ++begin;
    while (end > begin && padding(text.at(end - 1)))
        --end;
    return begin == 0 && end == text.size() ? text : text.mid(begin, end - begin);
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

std::optional<QString> ReplyReader::Answer::word(const QStringList& words) const
{
    return answered() ? ReplyReader::word(m_text, words) : std::nullopt;
}

std::optional<qint64> ReplyReader::Answer::scanPacket() const
{
    return answered() ? ReplyReader::scanPacket(m_text) : std::nullopt;
}

ReplyReader::Answer ReplyReader::ask(const QString& command, Channel channel, long frameWait)
{
    if (channel == Channel::Plain) {
        const CommandChannel::TextReply reply = CommandChannel::execute(command, true);
        return textAnswer(reply.text, reply.answered, reply.error, reply.code);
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

namespace {

QString commandLine(const QString& command, const QString& argument)
{
    return argument.isEmpty() ? command : QStringLiteral("%1 %2").arg(command, Utilities::wcs2ucn(argument));
}

} // namespace

ReplyReader::Answer ReplyReader::ask(const QString& command, const QString& argument)
{
    return ask(commandLine(command, argument));
}

ReplyReader::Answer ReplyReader::askQuietly(const QString& command, const QString& argument)
{
    const CommandChannel::TextReply reply = CommandChannel::execute(commandLine(command, argument), false);
    return textAnswer(reply.text, reply.answered, reply.error, reply.code);
}

ReplyReader::Answer ReplyReader::textAnswer(const QString& text, bool answered, const QString& failure, int code)
{
    Answer answer = plainAnswer(text, answered);
    answer.m_failure = failure;
    answer.m_lost = !answered && code == CommandChannel::CommunicationFailureCode;
    return answer;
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

std::optional<qint64> ReplyReader::integer(const QString& reply, qint64 low, qint64 high)
{
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]{1,18}$"));
    const QString text = reply.trimmed();
    if (!digits.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

namespace {

bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

// Whether the text is a decimal number: a sign, digits with a point among or
// before them, and an exponent of one to three digits, as in
// [+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]{1,3})?; checked by hand,
// as every number of every read-out goes through it.
bool isDecimal(const QStringRef& text)
{
    const int n = text.size();
    int i = 0;
    if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text.at(i))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')))
            ++i;
        int exponent = 0;
        while (i < n && isAsciiDigit(text.at(i)) && exponent <= 3) {
            ++i;
            ++exponent;
        }
        if (exponent < 1 || exponent > 3)
            return false;
    }
    return i == n;
}

// The value of a text isDecimal() accepts, converted without the locale
// machinery of QStringRef::toDouble() (most of a read-out's cost): both
// round correctly, so a normal number or a zero of zeros comes out the same.
// Anything else (out of range, subnormal, a zero of an underflow) is left to
// toDouble(), whose verdict stands.
double decimalToDouble(const QStringRef& text, bool* ok)
{
    char bytes[72];
    const int n = text.size();
    int length = 0;
    bool nonZeroDigit = false;
    bool exponent = false;
    for (int i = 0; i < n; ++i) {
        const char c = char(text.at(i).unicode());
        if (c == 'e' || c == 'E')
            exponent = true;
        else if (!exponent && c >= '1' && c <= '9')
            nonZeroDigit = true;
        // from_chars takes no plus sign.
        if (i == 0 && c == '+')
            continue;
        bytes[length++] = c;
    }
    double value = 0.0;
    const auto result = std::from_chars(bytes, bytes + length, value, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == bytes + length
        && (std::isnormal(value) || (value == 0.0 && !nonZeroDigit))) {
        *ok = true;
        return value;
    }
    return text.toDouble(ok);
}

// The value of a text that is a decimal number from `low` to `high` whole,
// without blanks around it.
std::optional<double> untrimmedDecimalValue(const QStringRef& text, double low, double high)
{
    if (text.size() > 64 || !isDecimal(text))
        return std::nullopt;
    bool ok = false;
    const double value = decimalToDouble(text, &ok);
    if (!ok || !std::isfinite(value) || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<double> decimalValue(const QStringRef& reply, double low, double high)
{
    return untrimmedDecimalValue(reply.trimmed(), low, high);
}

} // namespace

std::optional<double> ReplyReader::number(const QString& reply, double low, double high)
{
    return decimalValue(QStringRef(&reply), low, high);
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
    }
    return true;
}

std::optional<QString> ReplyReader::name(const QString& reply, int maxLength)
{
    // A reply far over the limit is refused before it is decoded: an escape
    // is six characters, so no acceptable name is longer than six times it.
    // Blanks and line ends around it are the reply's, not the name's: the
    // instrument escapes every blank of a name.
    const QString text = reply.trimmed();
    if (text.size() > 6 * maxLength || !isReadableText(text) || !ReplyText::hasOnlyWholeEscapes(text))
        return std::nullopt;
    const QString decoded = Utilities::ucn2wcs(text);
    if (!isReadableText(decoded) || !ReplyText::isAcceptableName(decoded, maxLength))
        return std::nullopt;
    return decoded;
}

std::optional<QString> ReplyReader::word(const QString& reply, const QStringList& words)
{
    const QString text = withoutChannelPadding(reply);
    // Case folding keeps a text's length: a word of another length is not it.
    for (const QString& known : words) {
        if (known.size() == text.size() && known.compare(text, Qt::CaseInsensitive) == 0)
            return known;
    }
    return std::nullopt;
}

namespace {

// The fields of a read-out, one blank between two, each read by `read`;
// nothing when a field is empty, has a blank or line end of its own, or does
// not read, or when there are more than `maximum`.
template <class Value, class Read>
std::optional<QVector<Value>> fieldsOf(const QString& reply, int maximum, Read read)
{
    // The fields are walked in place: no list of them is built.
    const int fields = reply.count(QLatin1Char(' ')) + 1;
    if (fields > maximum)
        return std::nullopt;
    QVector<Value> values;
    values.reserve(fields);
    int begin = 0;
    while (true) {
        int end = reply.indexOf(QLatin1Char(' '), begin);
        if (end < 0)
            end = reply.size();
        const QStringRef field(&reply, begin, end - begin);
        if (field.isEmpty() || field.at(0).isSpace() || field.at(field.size() - 1).isSpace())
            return std::nullopt;
        const std::optional<Value> value = read(field);
        if (!value)
            return std::nullopt;
        values.append(*value);
        if (end == reply.size())
            break;
        begin = end + 1;
    }
    return values;
}

} // namespace

std::optional<QVector<double>> ReplyReader::numbers(const QString& reply)
{
    // A field has no blank at its ends (fieldsOf refuses it): nothing to trim.
    return fieldsOf<double>(reply, MaximumNumbers, [](const QStringRef& field) {
        return untrimmedDecimalValue(field, std::numeric_limits<double>::lowest(), std::numeric_limits<double>::max());
    });
}

std::optional<QVector<qint64>> ReplyReader::integers(const QString& reply, qint64 low, qint64 high)
{
    return fieldsOf<qint64>(reply, MaximumNumbers, [low, high](const QStringRef& field) {
        return integer(field.toString(), low, high);
    });
}

std::optional<QString> ReplyReader::guid(const QString& reply)
{
    // Identifiers of other writers ("{c-1}") are kept: files and the cloud
    // match colours by them. A text no writer would give is none.
    const QString text = reply.trimmed();
    if (text.isEmpty())
        return text;
    if (!isReadableText(text) || (!ReplyText::isUuid(text) && !ReplyText::isAcceptableName(text)))
        return std::nullopt;
    return text;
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
