/*
 * Chooses the reads that follow the last command of a run to change the instrument's content, and
 * the faults to put on them. start() finds where that stretch begins in clean.replies, the run's
 * commands with their replies in order. firstOccurrenceIn() and faultedAlone() relate it to
 * occurrence numbers, which count from 1 over the whole run, and rows() uses them to build the
 * faulted rows of one command.
 */
#include "TransferSweepReadBack.h"

#include "TransferSweepSlots.h"

#include <QRegularExpression>

namespace TransferSweepReadBack {

using namespace TransferSweepFaults;

// With no such command `last` stays -1 and the result is 0, so the whole run counts; when it is
// the very last command, the result is the size and no reply lies in the stretch.
int start(const Clean& clean)
{
    int last = -1;
    for (int i = 0; i < clean.replies.size(); ++i) {
        if (changesContent(patternOf(TransferSweepSlots::faulted(clean.replies.at(i).first))))
            last = i;
    }
    return last + 1;
}

namespace {

// The indexes among the run's replies of every reply to the pattern.
QVector<int> repliesTo(const Clean& clean, const QString& pattern)
{
    const QRegularExpression expression = TransferSweepSlots::expression(pattern);
    QVector<int> at;
    for (int i = 0; i < clean.replies.size(); ++i) {
        if (expression.match(TransferSweepSlots::faulted(clean.replies.at(i).first)).hasMatch())
            at << i;
    }
    return at;
}

} // namespace

// With replies at 2, 5 and 9 and a start of 6, the answer is 3, not 1; 0 means that the stretch
// has none.
int firstOccurrenceIn(const Clean& clean, const QString& pattern)
{
    const int from = start(clean);
    const QVector<int> at = repliesTo(clean, pattern);
    for (int k = 0; k < at.size(); ++k) {
        if (at.at(k) >= from)
            return k + 1;
    }
    return 0;
}

// An occurrence of 0 stands for every one and would reach earlier replies too, so it is refused;
// one past the end is refused before it is used as an index.
bool faultedAlone(const Clean& clean, TransferFault fault, const QString& pattern, int occurrence)
{
    switch (fault) {
    case TransferFault::None:
    case TransferFault::Unplugged:
    case TransferFault::UnpluggedBefore:
    case TransferFault::AllGarbage:
    case TransferFault::TrailingBlank:
    case TransferFault::LineEnd:
    case TransferFault::LeadingBlank:
    case TransferFault::UnconfirmedWriteGarbledReadBack:
        return false;
    default:
        break;
    }
    if (occurrence < 1 || changesContent(pattern))
        return false;
    const QVector<int> at = repliesTo(clean, pattern);
    return occurrence <= at.size() && at.at(occurrence - 1) >= start(clean);
}

QVector<Row> rows(const Clean& clean, const Command& command)
{
    QVector<Row> made;
    // Only a read of what the instrument holds ("<ITEM> GET ...", a list):
    // a screen moved or a progress polled tells nothing of the copy.
    const QStringList words = TransferSweepSlots::words(command.line);
    const bool read = words.size() >= 2 && (words.at(1) == QLatin1String("GET") || words.at(1) == QLatin1String("LIST"));
    if (!read || changesContent(command.pattern) || selects(command.line))
        return made;
    const int occurrence = firstOccurrenceIn(clean, command.pattern);
    if (occurrence == 0)
        return made;
    const QVector<int> at = repliesTo(clean, command.pattern);
    const int index = at.at(occurrence - 1);
    const QByteArray& right = clean.replies.at(index).second;
    // No answer given means the stale reply.
    if (makesDifference(clean, command, occurrence, std::nullopt, false))
        made.append({TransferFault::StaleNotDone, occurrence, QString(), QString()});
    // Rounds down: 7 bytes leave 3.
    const QByteArray half = right.left(right.size() / 2);
    if (!right.isEmpty() && makesDifference(clean, command, occurrence, half, true))
        made.append({TransferFault::CutShort, occurrence, QString(), QString()});
    // A valid reply of another moment: the command's own at another
    // occurrence, else the reply two commands back.
    QString other;
    QString what;
    // Takes the earliest reply that differs, before or after this one: for A, A, B at occurrence 1
    // it is occurrence 3.
    for (int k = 0; k < at.size() && other.isEmpty(); ++k) {
        const QByteArray& reply = clean.replies.at(at.at(k)).second;
        if (k != occurrence - 1 && !reply.trimmed().isEmpty() && reply != right) {
            other = QString::fromUtf8(reply);
            what = QStringLiteral("its reply at occurrence %1").arg(k + 1);
        }
    }
    // Two back, since the reply directly before is what the stale row gives.
    if (other.isEmpty() && index >= 2 && clean.replies.at(index - 2).second != right
        && !clean.replies.at(index - 2).second.trimmed().isEmpty()) {
        other = QString::fromUtf8(clean.replies.at(index - 2).second);
        what = QStringLiteral("the reply two commands back");
    }
    if (!other.isEmpty())
        made.append({TransferFault::OtherMoment, occurrence, other, what});
    return made;
}

} // namespace TransferSweepReadBack
