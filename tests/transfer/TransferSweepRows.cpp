#include "TransferSweep.h"

#include "SimulatedInstrument.h"
#include "TransferSweepLists.h"
#include "TransferSweepReadBack.h"
#include "TransferSweepSlots.h"
#include "TransferSweepText.h"
#include "UnfinishedUserProfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// The rows of the transfer sweep.
//
// Every distinct command of a path is faulted in turn, wherever the path
// sends it: the command with all its words, a word that is a number (a
// position, a slot, a value) matching any number, every other word (a name,
// a GUID, escaped text) as it is; so each colour-space query, each tool
// parameter and each patch's name is a command of its own. Every fault is one
// of the simulator's reply faults, which count the commands they hit: a row
// whose fault hit nothing (or, for one occurrence, not exactly that one)
// fails. On every occurrence of the command at once:
// - answered with garbage and not carried out;
// - carried out, its reply garbled;
// - carried out, its reply lost (empty, with the communication-failure code);
// - refused;
// - answered readably but wrongly and not carried out: a write answered "0"
//   instead of "SUCCESS"; a value, a word of a closed vocabulary, a count, a
//   flag or a reply of several parts answered "SUCCESS"; these can be told.
//   Only an answer that is a valid value of the slot cannot: another list,
//   another name or GUID ("SUCCESS" is a name like any other), the other
//   flag, any text for a read-only mark (only an empty answer and "0" are
//   writable), another list of numbers for a tolerance's limits or
//   coefficients (read by position, as many as there are); then the target
//   may be read wrongly, but it is not lost and nothing else suffers;
// - answered as done ("SUCCESS") and not carried out, for a write, a
//   selection or an open ("LIBRARY SELECT", "PATCH SELECT", "TOOL GET
//   <slot>"); this cannot be told only where the instrument has no command
//   that reads back what the command sets: the size a library is made for
//   ("LIBRARY SET SIZE"), a standard's calibration standard ("STANDARD SET
//   CALSTD") and the profile selected ("UserProfile Select");
// - a stale reply: the previous command's true reply again, the command not
//   carried out, and (for a write) carried out; told only where that reply
//   is no value of the command's slot;
// - carried out, the true reply cut short (its first half); told unless it
//   is a value of the slot (an empty answer is a valid one, "no value");
// - a harmless variation, one in turn per command (a trailing blank, CR LF,
//   a leading blank), which must leave everything and tell everything as
//   the run without faults;
// - a selection of a library, a job template, a colour or a patch carried
//   out on another item that exists then (another library or template the
//   instrument holds, the next colour or patch, the previous one for the
//   last) and answered as that one is: at its first occurrence, one in the
//   middle and the last. The program reads back which item is selected, so
//   nothing of either item may go to the other.
// One occurrence only, for a command sent more than once: the first, one in
// the middle and the last, the cases where a fault makes one item's data go
// to another (a selection or a write answered as done and not carried out,
// a read answered wrongly; on the short paths also a write carried out with
// its reply garbled, a read whose reply is lost). The long profile paths send
// a few hundred commands per tool: there the occurrence rows keep one kind
// each, and the new kinds one row each per distinct command, rather than the
// full cross product.
// - a read answered with a valid reply of another moment, not carried out:
//   its reply at another occurrence (another colour's, patch's or tool's
//   value, a list as it stood before or after a clear), a list without the
//   target or naming it (in the list's own form), a smaller or larger count,
//   the reply two commands back. Where that reads as a value of the slot it
//   cannot be told, and the row is held to "nothing lost, nothing else
//   changed" (TransferSweepCheck.cpp).
// - on a read of an item into the local database, a read whose value is kept
//   only when two reads agree (the read-only mark, the PIN, a GUID, the tool
//   menu, a tool's function list, a function setting read in a run of its
//   kind: TransferSweepSlots::keptOnAgreement): on its first occurrence
//   alone, stale, cut short (at its half; a menu also at the line end
//   before its last tool), empty, blanks only, and its reply at another
//   occurrence or two commands back; each told, so a wrong value stored
//   with success fails the row;
// - on a copy or an overwrite, each read of the new item's read-back (the
//   reads after the run's last write) at its first occurrence there alone:
//   stale, cut short, and answered with its reply at another occurrence (or
//   the reply two commands back); the instrument holds the copy whole, so
//   it is told done or not confirmed, never not done
//   (TransferSweepReadBack.h), which holds every row faulting one reply of
//   the read-back alone;
// - a password answered "0" and "00000" at every occurrence where the
//   profile has none: that is the instrument's "no password", the truth.
// A fault counts as applied only where it makes a difference (the simulator's
// reply, bytes and code, is not the true one, or a command not carried out
// would have changed what the instrument holds): the run without faults
// traces which commands changed the instrument, and no row is added whose
// fault would change nothing (a stale "SUCCESS" after a "SUCCESS", a write
// answered as done that would set the value already held).
// Two faults in one run: a write's first occurrence answered as done and not
// carried out, and the read that reads it back garbled (the first such read
// after the write in a run with the write not carried out; the row is
// skipped where the program finds the write missing before it reads it
// back). The commands only a failing run sends (the clear of a failed new
// item, the old item written back, the template put back, "Abort"), each
// faulted once after the failure that makes the run send them: the run's
// last write refused, the first write after the first clear refused, the
// first progress poll refused. On an overwrite, a count or value of the old
// item read wrongly (a valid value of another moment), then a later failure:
// the last write refused wherever it is sent, or the instrument unplugged
// just before the first write after the first clear (the run need not get
// there: only the read's fault must apply).
// All the rows, some 14500, take about 11 CPU-minutes; the build splits them
// into ten programs that ctest runs side by side.
// The instrument is also unplugged just before each command (every few
// commands on the long paths), every answer is garbage once, and every
// answer comes with each harmless variation once.

using namespace TransferSweepFaults;

QVector<TransferSweep::SentAfter> TransferSweep::afterFailure(const Path& path, const FirstFault& failure)
{
    QVector<SentAfter> sent;
    if (!restart())
        return sent;
    if (path.prepare)
        path.prepare(*this);
    m_sim.FaultReply(failure.pattern.toUtf8().constData(), failure.kind, failure.occurrence, 0,
                     failure.answer.toUtf8().constData());
    m_sim.ClearCommandLog();
    m_sim.TraceChanges(1);
    path.run(*this);
    m_sim.TraceChanges(0);
    const QStringList log = SimulatedInstrument::commands(m_sim);
    const QByteArray changes(m_sim.CommandChanges());
    clearFaults();
    m_localChanged = true;
    using TransferSweepSlots::faulted;
    const QRegularExpression failed = TransferSweepSlots::expression(failure.pattern);
    int hits = 0;
    bool after = false;
    for (int i = 0; i < log.size(); ++i) {
        if (after) {
            const QString pattern = patternOf(log.at(i));
            bool known = false;
            for (const SentAfter& command : qAsConst(sent))
                known = known || command.pattern == pattern;
            if (!known) {
                // Its occurrence as the simulator counts it: every line the
                // pattern matches, in any letter case.
                const QRegularExpression expression = TransferSweepSlots::expression(pattern);
                int occurrence = 0;
                for (int j = 0; j <= i; ++j)
                    occurrence += expression.match(faulted(log.at(j))).hasMatch() ? 1 : 0;
                sent.append({pattern, occurrence, bool((changes.at(i) - '0') & 1)});
            }
        }
        if (!after && failed.match(faulted(log.at(i))).hasMatch())
            after = ++hits == failure.occurrence || failure.occurrence == 0;
    }
    return sent;
}

void TransferSweep::addRows()
{
    // The rows come from runs without faults: listed alone (-datatags), the
    // rows are made without initTestCase() first.
    if (!m_instrument)
        initTestCase();
    QTest::addColumn<int>("path");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("after");       // unplugged: the commands answered first
    QTest::addColumn<QString>("command"); // the pattern of the faulted commands
    QTest::addColumn<int>("occurrence");  // which of them: 0 every one, n the nth
    QTest::addColumn<QString>("answer");  // the wrong answer
    QTest::addColumn<bool>("detectable"); // whether the fault can be told from the right answer
    QTest::addColumn<QString>("readBackCommand"); // two faults: the pattern of the write's read-back, garbled
    QTest::addColumn<int>("readBackOccurrence");
    // A fault put first (a failure, a read answered wrongly), as the
    // simulator's pattern, kind, occurrence and text; empty pattern: none.
    QTest::addColumn<QString>("firstCommand");
    QTest::addColumn<int>("firstKind");
    QTest::addColumn<int>("firstOccurrence");
    QTest::addColumn<QString>("firstAnswer");

    m_paths.clear();
    m_clean.clear();
    for (const Path& path : allPaths()) {
        if (m_names.contains(path.name))
            m_paths.append(path);
    }
    QVERIFY2(m_paths.size() == m_names.size(), "a path named is not in the sweep");

    // The clean-up paths start from copies of "Fresh Room" cut short: right
    // after the instrument made the profile and listed it (the program's
    // profile under the instrument's name for it), in the middle of its
    // settings (named, partly written), and after its last tool was stored
    // (whole, not yet stored as a profile).
    bool cleanUps = false;
    for (const Path& path : qAsConst(m_paths))
        cleanUps = cleanUps || path.action == Action::CleanUp;
    if (cleanUps)
        prepareInterruptedCopies();
    if (QTest::currentTestFailed())
        return;

    // Every row, this program's share of them added.
    int row = 0;
    QSet<QString> tags;
    const auto add = [this, &row, &tags](QString tag, int path, Fault fault, int after, const QString& command,
                                         int occurrence, const QString& answer, bool detectable,
                                         const QString& readBack = QString(), const FirstFault& first = FirstFault()) {
        if (occurrence > 0)
            tag += QStringLiteral(" #%1").arg(occurrence);
        if (!first.what.isEmpty())
            tag = first.what + QStringLiteral(", then ") + tag;
        if (tags.contains(tag))
            return;
        tags.insert(tag);
        if (row++ % m_shares == m_share)
            QTest::newRow(qPrintable(tag)) << path << fault << after << command << occurrence << answer << detectable
                                           << readBack << 0 << first.pattern << first.kind << first.occurrence
                                           << first.answer;
    };
    namespace Text = TransferSweepText;
    for (int p = 0; p < m_paths.size(); ++p) {
        const Path& path = m_paths.at(p);
        Clean clean;
        clean.told = runClean(path, clean);
        m_clean.append(clean);
        QVERIFY2(!clean.commands.isEmpty(), qPrintable(path.name));
        // A run without faults does what it is for.
        if (path.action != Action::Exists && path.action != Action::List)
            QVERIFY2(clean.told.success, qPrintable(path.name + QLatin1String(": ") + clean.told.message
                                                    + m_instrument->lastTransferError()));
        QVERIFY2(!clean.told.notKnown, qPrintable(path.name));
        // A long path (a profile sends a few hundred commands for each
        // tool) is swept more thinly where rows multiply.
        const bool longPath = clean.commands.size() > 300;

        const QString label = path.name + QLatin1String(": ");
        add(label + QLatin1String("clean"), p, Fault::None, -1, QString(), 0, QString(), true);
        // A long path is unplugged at every few commands, which still falls
        // into every phase (read, clear, create, tools, store, read-back,
        // write-back).
        const int step = longPath ? qMax(5, int(clean.commands.size() / 120)) : 1;
        for (int k = 0; k < clean.commands.size(); k += step)
            add(label + QStringLiteral("unplugged after %1").arg(k), p, Fault::Unplugged, k, QString(), 0, QString(),
                true);
        // Every answer garbage, or every answer with a harmless variation.
        for (Fault fault : {Fault::AllGarbage, Fault::TrailingBlank, Fault::LineEnd, Fault::LeadingBlank})
            add(label + Text::faultText(fault, QString()) + QLatin1String(" (every command)"), p, fault, -1,
                QStringLiteral("^"), 0, QString(), true);

        const QVector<Command> commands = distinctCommands(clean);
        for (int c = 0; c < commands.size(); ++c) {
            const Command& command = commands.at(c);
            const QString& pattern = command.pattern;
            const bool write = changesContent(pattern);
            const bool select = selects(command.line);
            const bool told = readBack(pattern);
            const auto row = [&](Fault fault, int occurrence, bool detectable, const QString& answer = QString()) {
                add(label + Text::faultText(fault, answer) + QLatin1Char(' ') + pattern, p, fault, -1, pattern,
                    occurrence, answer, detectable);
            };
            // Every occurrence of the command at once.
            for (Fault fault : {Fault::Garbage, Fault::Garbled, Fault::Lost, Fault::Refused})
                row(fault, 0, true);
            const QList<QPair<QString, bool>> wrong = wrongAnswers(command.line, command.reply);
            for (const auto& answer : wrong)
                row(Fault::WrongAnswer, 0, answer.second, answer.first);
            // A read answered with a valid reply of another moment: as good
            // as the right one, so the target may be read wrongly, but
            // nothing is lost and nothing else changes.
            if (!write && !select) {
                for (const OtherReply& other : otherMoments(clean, pattern, path.target))
                    add(label + QStringLiteral("answered with %1, not carried out ").arg(other.what) + pattern, p,
                        Fault::OtherMoment, -1, pattern, other.occurrence, other.answer, other.detectable);
            }
            // What a delete, a Delete All, a job's store or a read-only mark
            // reads of the instrument afterwards, answered as it stood before
            // the run (the list naming the item deleted, or any item at all;
            // the list without the job stored; the mark of before), at one
            // read alone, each in turn: the reads that can tell then disagree.
            // At every read the lists are among the rows above.
            if (toldFromReads(path) && !write && !select && listOrMarkRead(path, command.line)) {
                const bool mark = TransferSweepSlots::words(command.line).contains(QLatin1String("READONLY"));
                const QString text = QString::fromUtf8(command.reply).trimmed();
                const QString before = mark ? QStringLiteral("0")
                                       : path.action == Action::Copy
                                           ? TransferSweepLists::without(command.line, text, path.target)
                                           : TransferSweepLists::with(command.line, text, path.target);
                const QString what = mark ? QStringLiteral("the mark of before")
                                          : QStringLiteral("the list as it stood before");
                const bool told = !TransferSweepSlots::readsAsValue(command.line, command.reply, before.toUtf8());
                for (int occurrence = mark ? 0 : 1; occurrence <= command.count && !before.isEmpty(); ++occurrence) {
                    if (occurrence > 0 && !makesDifference(clean, command, occurrence, before.toUtf8(), false))
                        continue;
                    add(label + QStringLiteral("answered with %1, not carried out ").arg(what) + pattern, p,
                        Fault::OtherMoment, -1, pattern, occurrence, before, told);
                }
            }
            // A selection answered with its reply at another occurrence (what
            // another item's selection answered), and not carried out: on
            // its first occurrence, and on every one.
            if (!write && select) {
                for (const OtherReply& other : otherMoments(clean, pattern, path.target)) {
                    if (!other.what.startsWith(QLatin1String("its reply")))
                        continue;
                    for (int occurrence : {other.occurrence, 0})
                        add(label + QStringLiteral("answered with %1, not carried out ").arg(other.what) + pattern,
                            p, Fault::OtherMoment, -1, pattern, occurrence, other.answer, other.detectable);
                }
            }
            // A selection of a library, a template, a colour or a patch
            // carried out on another item that exists then, and answered as
            // that one is: at its first occurrence, one in the middle and the
            // last. What follows works on the other item, unless the program
            // finds the selection is not the one it asked for.
            if (select) {
                for (int occurrence : {1, (command.count + 1) / 2, command.count}) {
                    const QString other = anotherSelection(clean, pattern, occurrence);
                    if (!other.isEmpty())
                        add(label + Text::faultText(Fault::SelectedAnother, other) + QLatin1Char(' ') + pattern, p,
                            Fault::SelectedAnother, -1, pattern, occurrence, other, true);
                }
            }
            // Each only where it makes a difference: a write answered as
            // done that would have set what the instrument holds already,
            // a stale reply equal to the true one, test nothing.
            const QByteArray done("SUCCESS");
            if ((write || select) && makesDifference(clean, command, 0, done, false))
                row(Fault::AnsweredAsDone, 0, told);
            if (makesDifference(clean, command, 0, std::nullopt, false))
                row(Fault::StaleNotDone, 0, staleTellable(clean, command, false));
            if (write && makesDifference(clean, command, 0, std::nullopt, true))
                row(Fault::StaleDone, 0, staleTellable(clean, command, true));
            if (!command.reply.isEmpty()) {
                const QByteArray half = command.reply.left(command.reply.size() / 2);
                row(Fault::CutShort, 0, !TransferSweepSlots::readsAsValue(command.line, command.reply, half));
            }
            // One harmless variation of the reply to each command, in turn
            // (a refusal, whose empty reply a variation leaves as it is, aside).
            const Fault harmless[] = {Fault::TrailingBlank, Fault::LineEnd, Fault::LeadingBlank};
            bool answered = false;
            const QRegularExpression matches = TransferSweepSlots::expression(pattern);
            for (const auto& reply : clean.replies)
                answered = answered || (!reply.second.isEmpty() && matches.match(reply.first).hasMatch());
            if (answered)
                row(harmless[c % 3], 0, true);

            // One occurrence only: the first, one in the middle, the last. A
            // write or a selection not carried out (what follows works on
            // the wrong item); a read answered wrongly; on the short paths
            // also a write carried out whose reply is garbled.
            if (command.count > 1) {
                for (int occurrence : {1, (command.count + 1) / 2, command.count}) {
                    if (write || select) {
                        if (makesDifference(clean, command, occurrence, done, false))
                            row(Fault::AnsweredAsDone, occurrence, told);
                    } else if (makesDifference(clean, command, occurrence, wrong.first().first.toUtf8(), false)) {
                        row(Fault::WrongAnswer, occurrence, wrong.first().second, wrong.first().first);
                    }
                    if (!longPath)
                        row(write ? Fault::Garbled : Fault::Lost, occurrence, true);
                }
            }
            // A read whose value goes into the local database, where a
            // fault at one occurrence gives another valid value: stale, cut
            // short (at its half; a menu also at the line end before its
            // last tool), empty, blanks only, a value of another moment, on
            // its first occurrence. The program reads it again and keeps it
            // only when the two agree, so each row is judged against what
            // the instrument holds.
            if (path.action == Action::Read && !write && !select
                && TransferSweepSlots::keptOnAgreement(command.line)) {
                if (makesDifference(clean, command, 1, std::nullopt, false))
                    row(Fault::StaleNotDone, 1, true);
                if (!command.reply.isEmpty())
                    row(Fault::CutShort, 1, true);
                QStringList answers{QString(), QStringLiteral("   ")};
                const QString cut = TransferSweepLists::cutBeforeLastItem(QString::fromUtf8(command.reply));
                if (!cut.isEmpty())
                    answers << cut;
                for (const QString& answer : qAsConst(answers)) {
                    if (makesDifference(clean, command, 1, answer.toUtf8(), false))
                        row(Fault::WrongAnswer, 1, true, answer);
                }
                for (const OtherReply& other : otherMoments(clean, pattern, path.target)) {
                    if (other.occurrence == 1)
                        add(label + QStringLiteral("answered with %1, not carried out ").arg(other.what) + pattern,
                            p, Fault::OtherMoment, -1, pattern, 1, other.answer, true);
                }
            }
            // A copy's or overwrite's read-back answered otherwise at one
            // reply, its first in the read-back: stale, cut short, with a
            // valid reply of another moment; the copy the instrument holds
            // whole is told done (TransferSweepCheck.cpp). On the long paths
            // one kind per command, in turn.
            if (readsBackNewItem(path) && !write && !select) {
                QVector<TransferSweepReadBack::Row> readBackRows = TransferSweepReadBack::rows(clean, command);
                if (longPath && !readBackRows.isEmpty())
                    readBackRows = {readBackRows.at(c % readBackRows.size())};
                for (const TransferSweepReadBack::Row& readBackRow : qAsConst(readBackRows)) {
                    if (readBackRow.fault == Fault::OtherMoment)
                        add(label + QStringLiteral("answered with %1, not carried out ").arg(readBackRow.what)
                                + pattern,
                            p, Fault::OtherMoment, -1, pattern, readBackRow.occurrence, readBackRow.answer, true);
                    else
                        row(readBackRow.fault, readBackRow.occurrence, true);
                }
            }
            // A password whose value is 0 (one zero or several) is the
            // instrument's "no password", at every occurrence: where the
            // profile has none, that is the truth.
            if (!write && TransferSweepSlots::password(command.line)
                && QString::fromUtf8(command.reply).trimmed() == QLatin1String("EMPTY")) {
                for (const QString& zeros : {QStringLiteral("0"), QStringLiteral("00000")})
                    row(Fault::WrongAnswer, 0, true, zeros);
            }
            // Two faults in one run: the write's first occurrence answered
            // as done and not carried out, and the read-back that would show
            // it garbled.
            if (write && told && makesDifference(clean, command, 1, done, false)) {
                const QString readBackPattern = readBackOf(clean, command);
                if (!readBackPattern.isEmpty())
                    add(label + Text::faultText(Fault::UnconfirmedWriteGarbledReadBack, QString()) + QLatin1Char(' ')
                            + pattern + QLatin1String(" / ") + readBackPattern,
                        p, Fault::UnconfirmedWriteGarbledReadBack, -1, pattern, 1, QString(), true, readBackPattern);
            }
        }

        // The commands only a failing run sends (the clear of the failed
        // new item, the old item written back, the template put back,
        // "Abort"), each faulted once after the failure that sends them. On
        // the long paths one kind per command, in turn.
        QSet<QString> afterFailures;
        for (const FirstFault& failure : failuresOf(clean)) {
            const QVector<SentAfter> sent = afterFailure(path, failure);
            if (QTest::currentTestFailed())
                return;
            int turn = 0;
            for (const SentAfter& command : sent) {
                if (afterFailures.contains(command.pattern))
                    continue;
                afterFailures.insert(command.pattern);
                // Answered as done and not carried out where carrying it out
                // changed the instrument (else that tests nothing), and the
                // instrument can be asked for what it sets (else it cannot
                // be told: the main rows sweep that).
                QVector<Fault> kinds{Fault::Garbage, Fault::Lost, Fault::Refused, Fault::UnpluggedBefore};
                if (command.changed && readBack(command.pattern))
                    kinds << Fault::AnsweredAsDone;
                if (longPath)
                    kinds = {kinds.at(turn++ % kinds.size())};
                for (Fault fault : qAsConst(kinds))
                    add(label + Text::faultText(fault, QString()) + QLatin1Char(' ') + command.pattern, p, fault, -1,
                        command.pattern, command.occurrence, QString(), true, QString(), failure);
            }
        }

        // Two faults: a count or a value of the old item read wrongly (a
        // valid value of another moment), then a later failure: the last
        // write refused wherever it is sent, or the instrument unplugged
        // just before the first write after the first clear.
        if (path.action == Action::Overwrite) {
            const QVector<FirstFault> failures = failuresOf(clean);
            int clearAt = 0;
            while (clearAt < clean.replies.size()
                   && !TransferSweepSlots::words(clean.replies.at(clearAt).first).contains(QLatin1String("CLEAR")))
                ++clearAt;
            QVector<FirstFault> later;
            if (!failures.isEmpty()) {
                FirstFault refused = failures.first();
                refused.occurrence = 0;
                refused.what = QStringLiteral("%1 refused everywhere").arg(refused.pattern);
                later << refused;
            }
            for (int i = clearAt + 1; i < clean.replies.size(); ++i) {
                const QString pattern = patternOf(clean.replies.at(i).first);
                if (!changesContent(pattern))
                    continue;
                int occurrence = 0;
                const QRegularExpression expression = TransferSweepSlots::expression(pattern);
                for (int j = 0; j <= i; ++j)
                    occurrence += expression.match(TransferSweepSlots::faulted(clean.replies.at(j).first)).hasMatch();
                later << FirstFault{QStringLiteral("unplugged before %1 #%2").arg(pattern).arg(occurrence), pattern,
                                    9, occurrence, QString()};
                break;
            }
            QSet<QString> seen;
            int sampled = 0;
            for (int i = 0; i < clearAt && i < clean.replies.size(); ++i) {
                const QString pattern = patternOf(clean.replies.at(i).first);
                if (seen.contains(pattern) || changesContent(pattern) || selects(clean.replies.at(i).first))
                    continue;
                seen.insert(pattern);
                for (const OtherReply& other : otherMoments(clean, pattern, path.target)) {
                    const bool number = other.what.contains(QLatin1String("number"));
                    if (!number && !other.what.startsWith(QLatin1String("its reply")))
                        continue;
                    if (longPath && !number && sampled++ % 5 != 0)
                        continue;
                    for (const FirstFault& failure : qAsConst(later)) {
                        // The failure is put first among the rules, the read
                        // fault is the row's own.
                        add(label + QStringLiteral("answered with %1, not carried out ").arg(other.what) + pattern
                                + QStringLiteral(", then ") + failure.what,
                            p, Fault::OtherMoment, -1, pattern, other.occurrence, other.answer, other.detectable,
                            QString(), FirstFault{QString(), failure.pattern, failure.kind, failure.occurrence,
                                                  failure.answer});
                    }
                }
            }
        }
    }
    // The report counts the rows run beside the failing ones.
    QFile file(m_reportFile);
    if (!m_reportFile.isEmpty() && file.open(QIODevice::Append | QIODevice::Text))
        file.write(QByteArray("#rows\t") + QByteArray::number((row + m_shares - 1 - m_share) / m_shares) + '\n');
}

void TransferSweep::prepareInterruptedCopies()
{
    QVERIFY(restart());
    m_sim.ClearCommandLog();
    UserProfile profile = m_newProfile;
    QString name = itemName(Action::Copy, Item::Profile);
    QVERIFY2(m_instrument->DidSetUserProfile(profile, name), qPrintable(m_instrument->lastTransferError()));
    m_localChanged = true;
    const QStringList log = SimulatedInstrument::commands(m_sim);
    const auto find = [&log](const QString& command, int from) {
        for (int i = qMax(from, 0); i < log.size(); ++i) {
            if (log.at(i).compare(command, Qt::CaseInsensitive) == 0
                || log.at(i).startsWith(command + QLatin1Char(' '), Qt::CaseInsensitive))
                return i;
        }
        return -1;
    };
    // The profile "Set New" made is selected by the name the instrument
    // gave it, then named.
    const int made = find(QStringLiteral("UserProfile Set New"), 0);
    const int selected = find(QStringLiteral("UserProfile Select"), made);
    const int named = find(QStringLiteral("UserProfile Set Name"), selected);
    const int stored = find(QStringLiteral("UserProfile Store"), named);
    QVERIFY(made >= 0 && selected > made && named > selected && stored > named);
    using Outlook = UnfinishedUserProfile::Outlook;
    const struct
    {
        const char* path;
        int count;
        Outlook outlook;
    } cuts[] = {
        {"clean-up: profile made, never named", selected + 1, Outlook::Removed},
        {"clean-up: profile named, partly written", named + 5, Outlook::Removed},
        {"clean-up: profile whole, not stored", stored, Outlook::Kept},
    };
    for (const auto& cut : cuts) {
        if (!m_names.contains(QLatin1String(cut.path)))
            continue;
        QByteArray instrument;
        QByteArray record;
        QVERIFY2(interruptedCopy(cut.count, &instrument, &record), cut.path);
        setUnfinishedRecord(record);
        QVERIFY2(UnfinishedUserProfile::outlook() == cut.outlook,
                 qPrintable(QLatin1String(cut.path) + QLatin1String(": outlook ")
                            + QString::number(int(UnfinishedUserProfile::outlook()))));
        m_interrupted.insert(QLatin1String(cut.path), {instrument, record});
    }
    UnfinishedUserProfile::finish();
}
