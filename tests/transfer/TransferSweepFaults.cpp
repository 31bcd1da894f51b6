#include "TransferSweepFaults.h"

#include "TransferSweepLists.h"
#include "TransferSweepSlots.h"

#include "Utilities.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace TransferSweepFaults {

QString patternOf(const QString& command)
{
    // The whole command, word by word: a word that is a number (a position,
    // a slot, a value, a list of values) matches any number, so that the
    // command is hit wherever it is sent; every other word (a command word,
    // a name, a GUID, escaped text) is matched as it is. The number wildcard
    // holds no blank and no letter but the exponent's: it cannot run past
    // its word, nor take a word that is no number.
    static const QRegularExpression number(
        QStringLiteral("^[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?(,[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)"
                       "([eE][-+]?[0-9]+)?)*$"));
    // A service frame's command is logged after a "|", and faulted as deciphered.
    const QString line = command.startsWith(QLatin1Char('|')) ? command.mid(1) : command;
    // A command word with ";" ends the command at it: a file path follows.
    const int semicolon = line.indexOf(QLatin1Char(';'));
    if (semicolon >= 0 && !line.left(semicolon).contains(QLatin1Char(' ')))
        return QLatin1Char('^') + QRegularExpression::escape(line.left(semicolon + 1));
    // The log shows a password as a "*" for each of its characters: any
    // characters but a blank, as many.
    static const QRegularExpression masked(QStringLiteral("^\\*+$"));
    QStringList words = line.split(QLatin1Char(' '));
    for (QString& word : words) {
        if (number.match(word).hasMatch())
            word = QStringLiteral("[-+0-9.eE,]+");
        else if (masked.match(word).hasMatch())
            word = QStringLiteral("[^ ]{%1}").arg(word.size());
        else
            word = QRegularExpression::escape(word);
    }
    return QLatin1Char('^') + words.join(QLatin1Char(' ')) + QLatin1Char('$');
}

// A command that changes what the instrument holds (rather than reads it or
// moves its screen).
bool changesContent(const QString& pattern)
{
    static const QRegularExpression words(
        QStringLiteral("\\b(SET|STORE|CLEAR)\\b|^\\^(StartLibraries|AddLibrary;|Start TransmitLibraries)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch();
}

bool readBack(const QString& pattern)
{
    static const QRegularExpression unread(
        QStringLiteral("^\\^(LIBRARY SET SIZE|STANDARD SET CALSTD|UserProfile Select)( |\\\\|$)"),
        QRegularExpression::CaseInsensitiveOption);
    return !unread.match(pattern).hasMatch();
}

bool selects(const QString& command)
{
    const QStringList words = TransferSweepSlots::words(command);
    return words.contains(QLatin1String("SELECT"))
           || (words.size() == 3 && words.at(0) == QLatin1String("TOOL") && words.at(1) == QLatin1String("GET")
               && TransferSweepSlots::isNumber(words.at(2)));
}

QList<QPair<QString, bool>> wrongAnswers(const QString& command, const QByteArray& reply)
{
    using namespace TransferSweepSlots;
    const QString text = QString::fromUtf8(reply).trimmed();
    // A write: a readable reply that is not the instrument's confirmation.
    if (text == QLatin1String("SUCCESS"))
        return {{QStringLiteral("0"), true}};
    // Another list (one that reads as a list of its command: the rows of
    // another moment add more), another name: as good as the right one.
    if (list(command))
        return {{TransferSweepLists::anotherList(command, text), false}};
    if (freeText(command))
        return {{QStringLiteral("SUCCESS"), false}};
    // A password, a GUID: the status word, which has not their form.
    if (formedSlot(command))
        return {{QStringLiteral("SUCCESS"), !readsAsValue(command, reply, "SUCCESS")}};
    // A value, a word of a closed vocabulary, a count, a flag or a reply of
    // several parts: the status word, which is none of them; and for a flag
    // the other flag, which is as good as the right one.
    QList<QPair<QString, bool>> answers{{QStringLiteral("SUCCESS"), true}};
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        answers.append({text == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"), false});
    return answers;
}

int madeAt(const QStringList& lines)
{
    static const QRegularExpression setNew(QStringLiteral("^\\^?\\|?UserProfile Set New$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (int i = 0; i < lines.size(); ++i) {
        if (setNew.match(lines.at(i)).hasMatch())
            return i;
    }
    return -1;
}

QVector<OtherReply> otherMoments(const Clean& clean, const QString& pattern, const QString& target)
{
    using namespace TransferSweepSlots;
    const QRegularExpression expression = TransferSweepSlots::expression(pattern);
    QVector<int> at;
    for (int i = 0; i < clean.replies.size(); ++i) {
        if (expression.match(clean.replies.at(i).first).hasMatch())
            at << i;
    }
    QVector<OtherReply> others;
    if (at.isEmpty())
        return others;
    const QString line = clean.replies.at(at.first()).first;
    const QByteArray& right = clean.replies.at(at.first()).second;
    const QString text = QString::fromUtf8(right).trimmed();
    const auto add = [&](const QString& what, const QString& answer, int occurrence) {
        if (answer.isEmpty() || answer.toUtf8() == right)
            return;
        for (const OtherReply& other : qAsConst(others)) {
            if (other.answer == answer && other.occurrence == occurrence)
                return;
        }
        others.append({what, answer, occurrence, !readsAsValue(line, right, answer.toUtf8())});
    };
    // What the command answered at another occurrence: another colour's,
    // patch's or tool's value, a list as it stood before or after a change.
    for (int k = 1; k < at.size(); ++k) {
        if (clean.replies.at(at.at(k)).second != right) {
            add(QStringLiteral("its reply at occurrence %1").arg(k + 1), QString::fromUtf8(clean.replies.at(at.at(k)).second),
                1);
            break;
        }
    }
    // A list without the target, or naming it, at every occurrence.
    if (list(line)) {
        add(QStringLiteral("the list without the target"), TransferSweepLists::without(line, text, target), 0);
        add(QStringLiteral("the list naming the target"), TransferSweepLists::with(line, text, target), 0);
        // The list as it stands once the instrument has made a new item,
        // under the name it gives it: at every occurrence, and at the last
        // one before (the names the program holds as there before it).
        QStringList lines;
        for (const auto& reply : clean.replies)
            lines << reply.first;
        const int made = madeAt(lines);
        int last = 0;
        while (last < at.size() && at.at(last) < made)
            ++last;
        if (made >= 0 && last < at.size()) {
            const QString after = QString::fromUtf8(clean.replies.at(at.at(last)).second);
            add(QStringLiteral("the list as it stands once the new item is made"), after, 0);
            if (last > 0)
                add(QStringLiteral("the list as it stands once the new item is made"), after, last);
        }
    }
    // A smaller or larger count or number.
    bool whole = false;
    const qint64 number = text.toLongLong(&whole);
    const bool count = words(line).contains(QLatin1String("COUNT")) || words(line).contains(QLatin1String("SIZE"));
    if (whole && number >= 0 && (number > 1 || count)) {
        if (number > 0)
            add(QStringLiteral("a smaller number"), QString::number(number - 1), 0);
        add(QStringLiteral("a larger number"), QString::number(number + 1), 0);
    }
    // The reply two commands back.
    if (at.first() >= 2)
        add(QStringLiteral("the reply two commands back"), QString::fromUtf8(clean.replies.at(at.first() - 2).second), 1);
    return others;
}

QString anotherSelection(const Clean& clean, const QString& pattern, int occurrence)
{
    using namespace TransferSweepSlots;
    const QRegularExpression expression = TransferSweepSlots::expression(pattern);
    QString line;
    int seen = 0;
    for (const QString& sent : clean.commands) {
        if (expression.match(faulted(sent)).hasMatch() && ++seen == occurrence) {
            line = faulted(sent);
            break;
        }
    }
    const QStringList parts = line.split(QLatin1Char(' '));
    const QStringList upper = words(line);
    if (parts.size() < 3 || upper.size() != parts.size() || upper.at(1) != QLatin1String("SELECT"))
        return QString();
    const QString selection = parts.at(0) + QLatin1Char(' ') + parts.at(1) + QLatin1Char(' ');
    const QString item = upper.at(0);
    if (item == QLatin1String("LIBRARY") || item == QLatin1String("JOBTEMPLATE")) {
        // Another library or template the instrument held before the run
        // (the state's keys name them in order).
        const QString prefix = item == QLatin1String("LIBRARY") ? QStringLiteral("instrument:libraries/")
                                                                : QStringLiteral("instrument:jobTemplates/");
        const QString argument = line.section(QLatin1Char(' '), 2);
        for (auto it = clean.before.cbegin(); it != clean.before.cend(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            const QString name = Utilities::wcs2ucn(it.key().mid(prefix.size()));
            if (name != argument)
                return selection + name;
        }
        return QString();
    }
    if ((item == QLatin1String("STANDARD") || item == QLatin1String("PATCH")) && parts.size() == 4
        && upper.at(3) == QLatin1String("INDEX") && isNumber(parts.at(2))) {
        // The indexes the item holds: those whose selection the run without
        // faults was not refused.
        QSet<int> held;
        for (const auto& reply : clean.replies) {
            if (expression.match(reply.first).hasMatch() && !reply.second.trimmed().isEmpty())
                held.insert(words(reply.first).value(2).toInt());
        }
        const int n = parts.at(2).toInt();
        for (const int other : {n + 1, n - 1}) {
            if (held.contains(other))
                return selection + QString::number(other) + QLatin1Char(' ') + parts.at(3);
        }
    }
    return QString();
}

QVector<Command> distinctCommands(const Clean& clean)
{
    QVector<Command> commands;
    QHash<QString, int> index;
    for (const QString& line : clean.commands) {
        const QString pattern = patternOf(line);
        if (index.contains(pattern))
            continue;
        index.insert(pattern, commands.size());
        Command command;
        command.pattern = pattern;
        command.line = line;
        const QRegularExpression expression = TransferSweepSlots::expression(pattern);
        for (const QString& other : clean.commands)
            command.count += expression.match(TransferSweepSlots::faulted(other)).hasMatch() ? 1 : 0;
        for (const auto& reply : clean.replies) {
            if (expression.match(reply.first).hasMatch()) {
                command.reply = reply.second;
                break;
            }
        }
        commands.append(command);
    }
    return commands;
}

bool staleTellable(const Clean& clean, const Command& command, bool carriedOut)
{
    using namespace TransferSweepSlots;
    const QRegularExpression expression = TransferSweepSlots::expression(command.pattern);
    const bool write = changesContent(command.pattern);
    for (int i = 0; i < clean.replies.size(); ++i) {
        const QString& line = clean.replies.at(i).first;
        if (!expression.match(line).hasMatch())
            continue;
        // The last command carried out before it: one of the same pattern
        // was not, when none is.
        int before = i - 1;
        while (!carriedOut && before >= 0 && expression.match(clean.replies.at(before).first).hasMatch())
            --before;
        if (before < 0)
            return false;
        const QByteArray& right = clean.replies.at(i).second;
        const QByteArray& stale = clean.replies.at(before).second;
        // A refusal again (an empty reply, here) is a refusal like any other.
        if (stale.trimmed().isEmpty())
            return false;
        if (QString::fromUtf8(right).trimmed() == QString::fromUtf8(stale).trimmed()) {
            // The right answer: the command not carried out is told only
            // where a read shows it.
            if (!carriedOut && write && !readBack(command.pattern))
                return false;
            continue;
        }
        // A frame's answer names its command: another command's is no answer.
        const QString word = words(line).value(0);
        if (line.startsWith(QLatin1Char('^')) && words(clean.replies.at(before).first).value(0) != word)
            continue;
        if (readsAsValue(command.line, right, stale))
            return false;
    }
    return true;
}

bool makesDifference(const Clean& clean, const Command& command, int occurrence,
                     const std::optional<QByteArray>& answer, bool carriedOut)
{
    using namespace TransferSweepSlots;
    const QRegularExpression expression = TransferSweepSlots::expression(command.pattern);
    int seen = 0;
    if (!carriedOut) {
        for (int i = 0; i < clean.commands.size(); ++i) {
            if (!expression.match(faulted(clean.commands.at(i))).hasMatch())
                continue;
            ++seen;
            if ((occurrence == 0 || occurrence == seen) && ((clean.changes.at(i) - '0') & 1))
                return true;
        }
    }
    seen = 0;
    for (int i = 0; i < clean.replies.size(); ++i) {
        const QString& line = clean.replies.at(i).first;
        if (!expression.match(line).hasMatch())
            continue;
        ++seen;
        if (occurrence != 0 && occurrence != seen)
            continue;
        const QByteArray& right = clean.replies.at(i).second;
        if (answer) {
            if (*answer != right)
                return true;
            continue;
        }
        // The stale reply: the true one of the last command carried out
        // before, a frame's naming its command.
        int before = i - 1;
        while (!carriedOut && before >= 0 && expression.match(clean.replies.at(before).first).hasMatch())
            --before;
        if (before < 0 || clean.framed.at(before) != clean.framed.at(i) || clean.replies.at(before).second != right)
            return true;
        if (clean.framed.at(i) && words(clean.replies.at(before).first).value(0) != words(line).value(0))
            return true;
    }
    return false;
}

QString readBackOf(const Clean& clean, const Command& write)
{
    using namespace TransferSweepSlots;
    const QStringList set = words(write.line);
    if (set.size() < 3 || set.at(1) != QLatin1String("SET"))
        return QString();
    const QRegularExpression written = expression(write.pattern);
    int at = 0;
    while (at < clean.commands.size() && !written.match(faulted(clean.commands.at(at))).hasMatch())
        ++at;
    for (int j = at + 1; j < clean.commands.size(); ++j) {
        const QStringList get = words(clean.commands.at(j));
        if (get.size() >= 3 && get.at(0) == set.at(0) && get.at(1) == QLatin1String("GET")
            && get.at(2).startsWith(set.at(2)))
            return patternOf(clean.commands.at(j));
    }
    return QString();
}

int occurrenceAfter(const QStringList& log, const QString& write, const QString& read)
{
    using namespace TransferSweepSlots;
    const QRegularExpression written = expression(write);
    const QRegularExpression reads = expression(read);
    bool after = false;
    int occurrence = 0;
    for (const QString& line : log) {
        const bool isRead = reads.match(faulted(line)).hasMatch();
        occurrence += isRead ? 1 : 0;
        if (after && isRead)
            return occurrence;
        after = after || written.match(faulted(line)).hasMatch();
    }
    return 0;
}

QVector<FirstFault> failuresOf(const Clean& clean)
{
    using namespace TransferSweepSlots;
    const QStringList& log = clean.commands;
    // The occurrence of line i's command among the commands of the run.
    const auto occurrenceAt = [&log](int i) {
        const QRegularExpression expression = TransferSweepSlots::expression(patternOf(log.at(i)));
        int occurrence = 0;
        for (int j = 0; j <= i; ++j)
            occurrence += expression.match(faulted(log.at(j))).hasMatch() ? 1 : 0;
        return occurrence;
    };
    QVector<FirstFault> failures;
    const auto refuse = [&](int i) {
        const QString pattern = patternOf(log.at(i));
        const int occurrence = occurrenceAt(i);
        for (const FirstFault& failure : qAsConst(failures)) {
            if (failure.pattern == pattern && failure.occurrence == occurrence)
                return;
        }
        failures.append({QStringLiteral("%1 #%2 refused").arg(pattern).arg(occurrence), pattern, 7, occurrence,
                         QStringLiteral("5")});
    };
    int last = -1;
    int firstClear = -1;
    int afterClear = -1;
    int poll = -1;
    for (int i = 0; i < log.size(); ++i) {
        const QString pattern = patternOf(log.at(i));
        const bool clear = words(log.at(i)).contains(QLatin1String("CLEAR"));
        if (changesContent(pattern)) {
            last = i;
            if (firstClear >= 0 && afterClear < 0 && !clear)
                afterClear = i;
        }
        if (clear && firstClear < 0)
            firstClear = i;
        if (poll < 0 && words(log.at(i)).value(0) == QLatin1String("GETPROGRESS"))
            poll = i;
    }
    if (last >= 0)
        refuse(last);
    if (afterClear >= 0)
        refuse(afterClear);
    if (poll >= 0)
        refuse(poll);
    // The instrument made a new item under a name of its own, and its naming
    // is refused: the program removes the item it cannot name.
    const int made = madeAt(log);
    for (int i = made + 1; made >= 0 && i < log.size(); ++i) {
        if (changesContent(patternOf(log.at(i)))) {
            refuse(i);
            break;
        }
    }
    return failures;
}

} // namespace TransferSweepFaults
