#include "TransferSweep.h"

#include "InstrumentList.h"
#include "InterruptedOverwrite.h"
#include "NameLimit.h"
#include "TransferSweepAllowance.h"
#include "TransferSweepReadBack.h"
#include "TransferSweepSlots.h"
#include "TransferSweepText.h"
#include "UnfinishedUserProfile.h"

#include <QFile>
#include <QtTest>

// How a row of the transfer sweep is judged.
//
// The oracle is the whole state of both sides: the simulator's every library,
// template, job and profile with all it holds (colour data, tolerances, the
// library size, settings, tools and their parameters) and its other parts,
// and every item of the local database. A condition the instrument holds no
// value for counts as the default it reads as. After a faulted run and what the
// next connection does first (removing a profile left half-written):
// - every item equals what it was before the run or what the run without
//   faults leaves (a target read wrongly from a reply that cannot be told
//   may differ, but is there); nothing else is added (aside from an overwrite's old item
//   kept in the local database, which must equal the old item as read, and a
//   profile the instrument made that the program kept and named as not known
//   to be its own);
// - success is told only when the target equals what the run without faults
//   leaves (for a read: the local copy; for an existence or list read: the
//   same answer, unless the read told that it could not read the instrument);
// - a write the instrument carried out, whatever its reply said, is done;
// - the overwrite's own promises hold, whatever the fault: "not replaced"
//   leaves the old item, "kept" names where and the copy kept equals the old
//   item, and no record of an interrupted overwrite is left;
// - a clean-up that dropped its record did the clean-up.
//
// Where the program cannot tell a fault, TransferSweepAllowance says what a
// row may leave or tell otherwise.

using namespace TransferSweepFaults;

bool TransferSweep::toldFromReads(const Path& path)
{
    return path.action == Action::Delete || path.action == Action::DeleteAll || path.action == Action::MarkReadOnly
           || (path.action == Action::Copy && path.item == Item::Job);
}

bool TransferSweep::readsBackNewItem(const Path& path)
{
    return (path.action == Action::Copy || path.action == Action::Overwrite) && path.item != Item::Job;
}

bool TransferSweep::listOrMarkRead(const Path& path, const QString& line)
{
    const QStringList words = TransferSweepSlots::words(line);
    return words.contains(QLatin1String("READONLY"))
           || words.join(QLatin1Char(' ')) == InstrumentList::command(listKind(path.item)).toUpper();
}

bool TransferSweep::answerReads(const Path& path, const QString& line, const QString& answer)
{
    if (!listOrMarkRead(path, line))
        return false;
    return TransferSweepSlots::words(line).contains(QLatin1String("READONLY"))
           || InstrumentList::names(listKind(path.item), answer).has_value();
}

QString TransferSweep::rowWhere(Fault fault, const QString& command)
{
    QFETCH(int, after);
    QFETCH(int, occurrence);
    QFETCH(QString, readBackCommand);
    QFETCH(QString, firstCommand);
    QFETCH(int, firstOccurrence);
    QString where = fault == Fault::Unplugged ? QStringLiteral("after %1").arg(after) : command;
    if (!readBackCommand.isEmpty())
        where += QLatin1String(" / ") + readBackCommand;
    if (occurrence > 0)
        where += QStringLiteral(" #%1").arg(occurrence);
    if (!firstCommand.isEmpty())
        where += QStringLiteral(" (with %1 #%2 faulted too)").arg(firstCommand).arg(firstOccurrence);
    return where;
}

void TransferSweep::report(const Path& path, Fault fault, const QString& command, const QStringList& problems)
{
    if (m_reportFile.isEmpty() || problems.isEmpty())
        return;
    QFile file(m_reportFile);
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QFETCH(QString, answer);
    const QString where = rowWhere(fault, command);
    for (const QString& problem : problems) {
        const QStringList fields{path.name, TransferSweepText::faultText(fault, answer), where,
                                 QString(problem).replace(QLatin1Char('\t'), QLatin1Char(' '))
                                     .replace(QLatin1Char('\n'), QLatin1Char(' '))};
        file.write(fields.join(QLatin1Char('\t')).toUtf8() + '\n');
    }
}

void TransferSweep::checkRow()
{
    QFETCH(int, path);
    QFETCH(Fault, fault);
    QFETCH(int, after);
    QFETCH(QString, command);
    QFETCH(QString, answer);
    QFETCH(bool, detectable);
    const Path& run = m_paths.at(path);
    const Clean& clean = m_clean.at(path);

    QVERIFY(restart());
    if (run.prepare)
        run.prepare(*this);
    QFETCH(int, occurrence);
    QFETCH(QString, readBackCommand);
    QFETCH(QString, firstCommand);
    QFETCH(int, firstKind);
    QFETCH(int, firstOccurrence);
    QFETCH(QString, firstAnswer);
    // Every fault is a reply fault of the simulator, which counts those it applied.
    const QByteArray pattern = command.toUtf8();
    enum Kind { GarbageReply, LostReply, StaleReply, CutShortReply, TrailingBlankReply, LineEndReply,
                LeadingBlankReply, RefusalReply, AnswerReply, UnplugBefore, OtherLineReply = 22 };
    int rules = 1;
    const auto inject = [this](const QByteArray& pattern, Kind kind, int occurrence, bool carriedOut,
                               const QByteArray& reply = QByteArray()) {
        return m_sim.FaultReply(pattern.constData(), int(kind), occurrence, carriedOut ? 1 : 0, reply.constData()) == 1;
    };
    bool injected = true;
    switch (fault) {
    case Fault::None:
        rules = 0;
        break;
    case Fault::Garbage:
        injected = inject(pattern, GarbageReply, occurrence, false);
        break;
    case Fault::Garbled:
    case Fault::AllGarbage:
        injected = inject(pattern, GarbageReply, occurrence, true);
        break;
    case Fault::Lost:
        injected = inject(pattern, LostReply, occurrence, true);
        break;
    case Fault::WrongAnswer:
        injected = inject(pattern, AnswerReply, occurrence, false, answer.toUtf8());
        break;
    case Fault::AnsweredAsDone:
        injected = inject(pattern, AnswerReply, occurrence, false, "SUCCESS");
        break;
    case Fault::OtherMoment:
        injected = inject(pattern, AnswerReply, occurrence, false, answer.toUtf8());
        break;
    case Fault::UnpluggedBefore:
        injected = inject(pattern, UnplugBefore, occurrence, false);
        break;
    case Fault::SelectedAnother:
        // The answer is the other selection, carried out in its place.
        injected = inject(pattern, OtherLineReply, occurrence, true, answer.toLatin1());
        break;
    case Fault::Refused:
        injected = inject(pattern, RefusalReply, occurrence, false, "5");
        break;
    case Fault::Unplugged:
        // Just before the command after the first `after`.
        injected = inject("^", UnplugBefore, after + 1, false);
        break;
    case Fault::StaleNotDone:
    case Fault::StaleDone:
        injected = inject(pattern, StaleReply, occurrence, fault == Fault::StaleDone);
        break;
    case Fault::CutShort:
        injected = inject(pattern, CutShortReply, occurrence, true);
        break;
    case Fault::TrailingBlank:
        injected = inject(pattern, TrailingBlankReply, occurrence, true);
        break;
    case Fault::LineEnd:
        injected = inject(pattern, LineEndReply, occurrence, true);
        break;
    case Fault::LeadingBlank:
        injected = inject(pattern, LeadingBlankReply, occurrence, true);
        break;
    case Fault::UnconfirmedWriteGarbledReadBack: {
        // Which read of it reads the write back in the run with the write
        // not carried out: the first after the write.
        rules = 2;
        QVERIFY(inject(pattern, AnswerReply, occurrence, false, "SUCCESS"));
        m_sim.ClearCommandLog();
        run.run(*this);
        const QStringList log = SimulatedInstrument::commands(m_sim);
        m_localChanged = true;
        QVERIFY(restart());
        if (run.prepare)
            run.prepare(*this);
        const int readBackOccurrence = occurrenceAfter(log, command, readBackCommand);
        if (readBackOccurrence == 0)
            QSKIP("the write not carried out is found before it is read back");
        injected = inject(pattern, AnswerReply, occurrence, false, "SUCCESS")
                   && inject(readBackCommand.toUtf8(), GarbageReply, readBackOccurrence, true);
        break;
    }
    }
    // The fault put first: a failure, or (with a read answered wrongly)
    // a later failure, which the run need not reach.
    if (!firstCommand.isEmpty()) {
        ++rules;
        injected = injected
                   && inject(firstCommand.toUtf8(), Kind(firstKind), firstOccurrence, false, firstAnswer.toUtf8());
    }
    const bool onlyFirstSure = !firstCommand.isEmpty() && fault == Fault::OtherMoment;
    QVERIFY2(injected, qPrintable(command));

    const Told told = run.run(*this);
    const int applied = m_sim.ReplyFaultsApplied();

    // Both sides as they now are, faults off, at the next connection, after
    // what it does first (unless that is the path itself): it removes a
    // profile left half-written, and names the profiles it keeps as not
    // known to be the program's.
    QStringList problems;
    // The fault was applied: each rule to the one command it names, or to at
    // least one.
    if (onlyFirstSure ? applied < 1
                      : (occurrence > 0 || fault == Fault::Unplugged) && (firstCommand.isEmpty() || firstOccurrence > 0)
                          ? applied != rules
                          : applied < rules)
        problems << QStringLiteral("fault not applied as asked: %1 commands hit").arg(applied);
    clearFaults();
    if (!TransferSweepAllowance::abortUntold(fault, command) && InstrumentSource::isConnected() && transferOpen())
        problems << QStringLiteral("template transfer left open");
    QVERIFY(nextConnection());
    QStringList named = told.named;
    if (run.action != Action::CleanUp)
        named += UnfinishedUserProfile::removeFromInstrument(*m_instrument).kept;
    const State now = state();
    LocalDatabaseItems::Items local;
    for (auto it = now.begin(); it != now.end(); ++it) {
        if (it.key().startsWith(QLatin1String("local:")))
            local.insert(it.key().mid(6), it.value());
    }
    m_localChanged = local != m_baseLocal;

    // Whether the faulted command selects or opens what the next ones read.
    bool selection = false;
    QString faultedLine;
    const QRegularExpression faulted = TransferSweepSlots::expression(command);
    for (const QString& line : clean.commands) {
        if (faulted.match(TransferSweepSlots::faulted(line)).hasMatch()) {
            selection = selects(line);
            faultedLine = line;
            break;
        }
    }
    // The replies the row's own fault changed (the fault put first, when it
    // was applied, counts one).
    const int wrongReplies = applied - (firstCommand.isEmpty() ? 0 : 1);
    const bool readWronglyEveryTime =
        TransferSweepAllowance::readWronglyEveryTime(detectable, occurrence, command, selection, wrongReplies)
        || TransferSweepAllowance::profileSelectionUntold(fault, occurrence, command);
    // Every item is as before or as the clean run leaves it.
    const State& before = clean.before;
    const QStringList targets = targetKeys(run, before, clean.after, now);
    const bool storedLocally = told.overwrite && told.outcome == InstrumentOverwrite::Outcome::StoredLocally;
    const QString kept = storedLocally ? localKey(run.item, told.storedName) : QString();
    QStringList keys = before.keys() + clean.after.keys() + now.keys();
    keys.removeDuplicates();
    const auto same = [&now](const State& state, const QString& key) {
        return now.contains(key) == state.contains(key) && now.value(key) == state.value(key);
    };
    for (const QString& key : qAsConst(keys)) {
        if (key == kept || same(before, key) || same(clean.after, key))
            continue;
        const bool target = targets.contains(key);
        if (target
            && TransferSweepAllowance::targetMayDiffer(told.success, storedLocally, readWronglyEveryTime,
                                                       now.contains(key)))
            continue;
        const QString what = !now.contains(key)                                      ? QStringLiteral("lost")
                             : !before.contains(key) && !clean.after.contains(key) ? QStringLiteral("added")
                                                                                   : QStringLiteral("changed");
        if (what == QLatin1String("added") && key.startsWith(instrumentKey(Item::Profile, QString()))
            && (TransferSweepAllowance::namedProfileKept(key.mid(instrumentKey(Item::Profile, QString()).size()),
                                                         named)
                || TransferSweepAllowance::madeProfileUntold(readWronglyEveryTime, command)))
            continue;
        QString detail = key;
        if (now.contains(key) && (before.contains(key) || clean.after.contains(key)))
            detail += QLatin1String(": ")
                      + TransferSweepText::difference(now.value(key), before.contains(key) ? before.value(key)
                                                                                          : clean.after.value(key));
        problems << (target ? QStringLiteral("target ") : QStringLiteral("other item ")) + what + QLatin1String(": ")
                        + detail;
    }

    // Success only with the target as the clean run leaves it, unless no
    // read could tell the fault. A read of the instrument into the local
    // database is held to it like any other path: the same read again tells
    // a fault at one occurrence.
    const bool untold = readWronglyEveryTime || TransferSweepAllowance::confirmationUntold(detectable, command);
    if (told.success && !untold) {
        for (const QString& key : targets) {
            if (!same(clean.after, key))
                problems << QStringLiteral("success told but target differs: ") + key
                                + (now.contains(key) && clean.after.contains(key)
                                       ? QLatin1String(": ") + TransferSweepText::difference(now.value(key),
                                                                                             clean.after.value(key))
                                       : now.contains(key) ? QStringLiteral(" (still there)")
                                                           : QStringLiteral(" (not there)"));
        }
    }
    if ((run.action == Action::Exists || run.action == Action::List) && !told.notKnown && detectable) {
        if (told.answer != clean.told.answer)
            problems << QStringLiteral("wrong answer told: \"%1\" instead of \"%2\"").arg(told.answer,
                                                                                          clean.told.answer);
        // An item whose read-only mark did not read may be shown read-only,
        // never the other way.
        for (const QString& name : clean.told.readOnly) {
            if (!told.readOnly.contains(name))
                problems << QStringLiteral("read-only mark dropped: ") + name;
        }
    }
    // A write the instrument carried out, whatever its reply, is done, when
    // the instrument can be asked for what it set: a value it cannot be asked
    // for counts only on its confirmation, which a garbled reply is not.
    const bool writes = run.action == Action::Overwrite || run.action == Action::Copy || run.action == Action::Delete
                        || run.action == Action::DeleteAll || run.action == Action::MarkReadOnly;
    if (TransferSweepAllowance::carriedOutUnread(fault, detectable) && writes && changesContent(command)
        && readBack(command) && !told.success
        && !TransferSweepAllowance::profileSelectionCheckUnread(fault, occurrence, command)) {
        problems << QStringLiteral("carried-out write not told done: ") + told.message;
    } else if (writes && !told.overwrite && !told.success && !told.unconfirmed && !targets.isEmpty()
               && !readWronglyEveryTime) {
        // Whatever the fault, what is told of a write is what the instrument
        // then holds: one it carried out (its target as the run without
        // faults leaves it, and not as it was) is told done, or not
        // confirmed where the program could not read what the instrument
        // holds; never not done. A read answered at every occurrence with a
        // valid value of its slot (a list of another moment) is what the
        // instrument says each time it is asked: what it tells cannot be
        // told from the truth.
        bool carriedOut = true;
        bool changed = false;
        for (const QString& key : targets) {
            carriedOut = carriedOut && same(clean.after, key);
            changed = changed || !same(before, key);
        }
        if (carriedOut && changed)
            problems << QStringLiteral("carried-out write told not done: ") + told.message;
    }
    // A copy or overwrite the instrument carried out whole, whose read-back
    // alone was answered otherwise at one reply, is told done (or not
    // confirmed), never not done, whatever the program then undid: the
    // read-back is read again, and one reply of another moment, stale or cut
    // short, is no difference two reads agree on.
    if (readsBackNewItem(run) && firstCommand.isEmpty() && readBackCommand.isEmpty()
        && TransferSweepReadBack::faultedAlone(clean, fault, command, occurrence)) {
        const bool toldNotDone = told.overwrite ? told.outcome != InstrumentOverwrite::Outcome::Replaced
                                                : !told.success && !told.unconfirmed;
        if (toldNotDone)
            problems << QStringLiteral("copy carried out told not done at one read-back reply: ") + told.message;
    }
    // "Not confirmed" tells which reads it rests on: where the fault answered
    // the list or the read-only mark with a value the program reads, no read
    // failed, and a delete, Delete All, read-only mark or job store left not
    // confirmed is so because reads disagreed, and says so.
    if (toldFromReads(run) && told.unconfirmed && !told.readsDisagreed && firstCommand.isEmpty()
        && (fault == Fault::WrongAnswer || fault == Fault::OtherMoment) && answerReads(run, faultedLine, answer))
        problems << QStringLiteral("not confirmed told as a read that failed, but every reply read: ") + told.message;

    // A reply with blanks or a line end about it is the reply: the run goes
    // as without faults, and tells the same.
    if (fault == Fault::TrailingBlank || fault == Fault::LineEnd || fault == Fault::LeadingBlank) {
        for (const QString& key : qAsConst(keys)) {
            if (!same(clean.after, key))
                problems << QStringLiteral("harmless variation changed the outcome: ") + key;
        }
        const Told& right = clean.told;
        if (told.success != right.success || told.notKnown != right.notKnown || told.answer != right.answer
            || told.readOnly != right.readOnly || told.outcome != right.outcome || told.message != right.message
            || told.storedName != right.storedName || told.named != right.named
            || told.unconfirmed != right.unconfirmed)
            problems << QStringLiteral("harmless variation told otherwise: success %1, \"%2\" instead of %3, \"%4\"")
                            .arg(told.success)
                            .arg(told.message + told.answer)
                            .arg(right.success)
                            .arg(right.message + right.answer);
    }

    if (told.overwrite) {
        const QString key = instrumentKey(run.item, run.target);
        switch (told.outcome) {
        case InstrumentOverwrite::Outcome::Replaced:
            break;
        case InstrumentOverwrite::Outcome::NotReplaced:
            if (!now.contains(key))
                problems << QStringLiteral("told not replaced, but the old item is not on the instrument: ") + key;
            else if (!same(before, key) && !readWronglyEveryTime)
                problems << QStringLiteral("told not replaced, but the old item differs from what it was: ") + key
                                + QLatin1String(": ") + TransferSweepText::difference(now.value(key), before.value(key));
            if (!told.message.contains(run.target))
                problems << QStringLiteral("box does not name the item: ") + told.message;
            break;
        case InstrumentOverwrite::Outcome::StoredLocally: {
            const int limit = run.item == Item::Profile ? Ombrel::MaxUserProfileNameLength : Ombrel::MaxNameLength;
            if (!told.storedName.contains(QLatin1String(" (instrument)")) || told.storedName.size() > limit)
                problems << QStringLiteral("kept copy misnamed: ") + told.storedName;
            if (!told.message.contains(run.target) || !told.message.contains(told.storedName))
                problems << QStringLiteral("box does not say where the old item is kept: ") + told.message;
            if (!now.contains(kept))
                problems << QStringLiteral("kept copy missing: ") + kept;
            else if (now.value(kept) != m_oldAsRead.value(run.item) && !readWronglyEveryTime)
                problems << QStringLiteral("kept copy differs from the old item: ")
                                + TransferSweepText::difference(now.value(kept), m_oldAsRead.value(run.item));
            break;
        }
        case InstrumentOverwrite::Outcome::Lost:
            problems << QStringLiteral("old item lost (outcome Lost): ") + told.message;
            break;
        }
        if (!InterruptedOverwrite::take().isEmpty())
            problems << QStringLiteral("record of an interrupted overwrite left");
        // A profile whose clear the instrument refused is still there, whole:
        // nothing is written over it and no copy of it is kept.
        if (run.item == Item::Profile && fault == Fault::Refused && firstCommand.isEmpty()
            && command.startsWith(QLatin1String("^UserProfile Clear"))
            && told.outcome != InstrumentOverwrite::Outcome::NotReplaced)
            problems << QStringLiteral("refused clear not told as not replaced: ") + told.message;
    }

    report(run, fault, command, problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
}
