/*
 * Decides which injected fault, if any, meets a command line. Failing, answering, garbling and
 * losing replies each have one pattern, which a new call replaces; reply faults form a list of
 * rules that count their own matches. For those, takeReplyFault() comes first for a line and
 * noteTrueReply() after it, since the first notes which rules still need the reply the second
 * brings. The disconnect countdown and the forced binary count switch themselves off once used.
 */
#include "FaultInjection.h"

namespace OmbrelSim {

namespace {

QRegularExpression compile(const QString& pattern)
{
    if (pattern.isEmpty())
        return QRegularExpression();
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

// An empty expression would match every line, so it is taken as "not set"; an invalid one matches
// nothing.
bool matches(const QRegularExpression& expression, const QString& line)
{
    return !expression.pattern().isEmpty() && expression.isValid() && expression.match(line).hasMatch();
}

} // namespace

void FaultInjection::reset()
{
    *this = FaultInjection();
}

bool FaultInjection::addReplyFault(const QString& pattern, int kind, int occurrence, bool carriedOut,
                                   const QByteArray& text)
{
    const QRegularExpression expression = compile(pattern);
    // Checked before the cast to ReplyFault below, so that a stored rule has a kind the
    // enumeration knows.
    if (pattern.isEmpty() || !expression.isValid() || !isReplyFault(kind) || occurrence < 0)
        return false;
    ReplyFaultRule rule;
    rule.pattern = expression;
    rule.kind = static_cast<ReplyFault>(kind);
    rule.occurrence = occurrence;
    rule.carriedOut = carriedOut;
    rule.text = text;
    m_replyFaults.append(rule);
    return true;
}

bool FaultInjection::isReplyFault(int kind)
{
    // Relies on the order of the enumeration: a kind placed between Garbage and Unplug is accepted
    // at once, one placed elsewhere has to be named here.
    return (kind >= int(ReplyFault::Garbage) && kind <= int(ReplyFault::Unplug)) || kind == int(ReplyFault::Numbers)
           || kind == int(ReplyFault::Earlier) || kind == int(ReplyFault::OtherLine);
}

// Call it once for each command, as each call counts. Matching rules go on counting after a hit:
// with two rules on the same pattern for occurrences 1 and 2, the first command hits the first
// rule and the second command the second.
std::optional<FaultInjection::ReplyFaultRule> FaultInjection::takeReplyFault(const QString& line)
{
    std::optional<ReplyFaultRule> hit;
    m_firstMatches.clear();
    for (int i = 0; i < m_replyFaults.size(); ++i) {
        ReplyFaultRule& rule = m_replyFaults[i];
        if (!matches(rule.pattern, line))
            continue;
        ++rule.seen;
        // An Earlier rule needs the reply to its first match; the index is kept until
        // noteTrueReply() brings it.
        if (rule.kind == ReplyFault::Earlier && rule.seen == 1)
            m_firstMatches.append(i);
        // The rule added first wins. The hit is a copy, including the reply stored so far.
        if (!hit && (rule.occurrence == 0 || rule.occurrence == rule.seen))
            hit = rule;
    }
    return hit;
}

void FaultInjection::noteTrueReply(const QByteArray& reply)
{
    for (const int i : qAsConst(m_firstMatches))
        m_replyFaults[i].first = reply;
    m_firstMatches.clear();
}

// Changes numbers behind the first `prefix` bytes. With the reply "OK 1.5 3" and prefix 3, the
// rule "*2" gives "OK 3 6" and "1=7" gives "OK 1.5 7", positions counting from 0.
QByteArray FaultInjection::changedNumbers(const QByteArray& reply, int prefix, const QByteArray& rule)
{
    QList<QByteArray> numbers = reply.mid(prefix).split(' ');
    for (const QByteArray& number : qAsConst(numbers)) {
        bool ok = false;
        number.toDouble(&ok);
        // One part that is no number leaves the whole reply as it was; two blanks in a row count
        // too, as they make an empty part.
        if (!ok)
            return reply;
    }
    if (rule.startsWith('*')) {
        const double factor = rule.mid(1).toDouble();
        for (QByteArray& number : numbers)
            number = QByteArray::number(number.toDouble() * factor, 'g', 9);
    } else {
        const int at = rule.left(rule.indexOf('=')).toInt();
        if (at >= 0 && at < numbers.size())
            numbers[at] = rule.mid(rule.indexOf('=') + 1);
    }
    return reply.left(prefix) + numbers.join(' ');
}

bool FaultInjection::carriesOut(const ReplyFaultRule& rule)
{
    switch (rule.kind) {
    case ReplyFault::Numbers:
    case ReplyFault::Earlier:
    case ReplyFault::OtherLine:
        // These kinds and the next four have the command carried out whatever the rule's flag
        // says; Unplug does not, and the remaining kinds go by the flag.
        return true;
    case ReplyFault::CutShort:
    case ReplyFault::TrailingBlank:
    case ReplyFault::LineEnd:
    case ReplyFault::LeadingBlank:
        return true;
    case ReplyFault::Unplug:
        return false;
    default:
        return rule.carriedOut;
    }
}

QString FaultInjection::lineCarriedOut(const std::optional<ReplyFaultRule>& rule, const QString& line)
{
    // The rule's text serves here as the command to carry out instead of the one received.
    return rule && rule->kind == ReplyFault::OtherLine ? QString::fromLatin1(rule->text) : line;
}

void FaultInjection::clearReplyFaults()
{
    m_replyFaults.clear();
    m_firstMatches.clear();
    m_applied = 0;
}

void FaultInjection::failCommands(const QString& pattern, int errorCode)
{
    m_failPattern = compile(pattern);
    m_failCode = errorCode == 0 ? ErrorCode::CommunicationFailure : static_cast<ErrorCode>(errorCode);
}

bool FaultInjection::failure(const QString& line, ErrorCode* code) const
{
    if (!matches(m_failPattern, line))
        return false;
    if (code)
        *code = m_failCode;
    return true;
}

void FaultInjection::answerCommands(const QString& pattern, const QByteArray& reply)
{
    m_answerPattern = compile(pattern);
    m_answer = reply;
}

bool FaultInjection::cannedAnswer(const QString& line, QByteArray* reply) const
{
    if (!matches(m_answerPattern, line))
        return false;
    if (reply)
        *reply = m_answer;
    return true;
}

void FaultInjection::garbleReplies(const QString& pattern)
{
    m_garblePattern = compile(pattern);
}

bool FaultInjection::garbles(const QString& line) const
{
    return m_garbage || matches(m_garblePattern, line);
}

void FaultInjection::loseReplies(const QString& pattern)
{
    m_losePattern = compile(pattern);
}

bool FaultInjection::loses(const QString& line) const
{
    return matches(m_losePattern, line);
}

void FaultInjection::disconnectAfter(int count)
{
    // -1 means that no disconnection is planned.
    m_commandsUntilDisconnect = count < 0 ? -1 : count;
}

// True for the command at which the connection drops. After disconnectAfter(3) the calls give
// false, false, true, and then false again as the countdown is off. A count of 0 acts like 1.
bool FaultInjection::countCommand()
{
    if (m_commandsUntilDisconnect < 0)
        return false;
    if (m_commandsUntilDisconnect > 0)
        --m_commandsUntilDisconnect;
    if (m_commandsUntilDisconnect > 0)
        return false;
    m_commandsUntilDisconnect = -1;
    return true;
}

QByteArray FaultInjection::garbageBytes(int maximum)
{
    if (maximum <= 0)
        return QByteArray();
    // The state must not be zero, as xorshift would then give zeros for ever.
    auto next = [this] {
        // xorshift32: reproducible noise.
        m_noise ^= m_noise << 13;
        m_noise ^= m_noise >> 17;
        m_noise ^= m_noise << 5;
        return m_noise;
    };
    // Between 1 and 64 bytes, less if the caller has less room: a maximum of 10 gives a remainder
    // of 0 to 9, so 1 to 10 bytes.
    const int length = 1 + static_cast<int>(next() % static_cast<quint32>(qMin(maximum, 64)));
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(0x80 | (next() & 0x7F)); // never a zero, never plain ASCII
    return bytes;
}

void FaultInjection::forceNextBinaryCount(qint64 count)
{
    // A flag of its own, so that any count can be forced, 0 and negative values included.
    m_forceCount = true;
    m_forcedCount = count;
}

bool FaultInjection::takeForcedBinaryCount(qint64* count)
{
    if (!m_forceCount)
        return false;
    m_forceCount = false;
    if (count)
        *count = m_forcedCount;
    return true;
}

} // namespace OmbrelSim
