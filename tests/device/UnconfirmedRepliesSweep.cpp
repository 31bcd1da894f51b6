#include "UnconfirmedRepliesSweep.h"

#include "AccessLevelGuard.h"
#include "BackupFileCutter.h"
#include "BackupFileForm.h"
#include "CommandChannel.h"
#include "ConfirmedSetting.h"
#include "DeploymentSettings.h"
#include "Launcher.h"
#include "ReplyReader.h"
#include "ScriptedPromptAnswerer.h"
#include "SpectroTestAccess.h"
#include "UvScanRatioJournal.h"
#include "VirtualDeviceClock.h"
#include "m1Part2Calibration.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>

#include <algorithm>

namespace {

using Fault = SweepFault;

// Readable, and no answer any command of a path expects.
constexpr const char* WrongAnswer = "X1 what 42";
// More questions than any path asks (the UV run asks 17).
constexpr int MaximumPrompts = 40;

// The simulator's reply fault for a sweep fault: its kind, whether the
// instrument carries the command out, and the rule's text.
struct ReplyFault
{
    int kind;
    bool carriedOut;
    const char* text;
};
ReplyFault replyFault(Fault fault)
{
    switch (fault) {
    case Fault::Garbled:
        return {0, false, nullptr};
    case Fault::WrongAnswer:
        return {8, false, WrongAnswer};
    case Fault::Refused:
        return {7, false, nullptr};
    case Fault::Lost:
        return {1, false, nullptr};
    case Fault::Stale:
        return {2, false, nullptr};
    case Fault::Unplugged:
        return {9, false, nullptr};
    case Fault::CarriedOutGarbled:
        return {0, true, nullptr};
    case Fault::CarriedOutLost:
        return {1, true, nullptr};
    case Fault::CarriedOutRefused:
        return {7, true, nullptr};
    case Fault::CarriedOutStale:
        return {2, true, nullptr};
    case Fault::CutShort:
        return {3, true, nullptr};
    case Fault::TrailingBlank:
        return {4, true, nullptr};
    case Fault::LineEnd:
        return {5, true, nullptr};
    case Fault::LeadingBlank:
        return {6, true, nullptr};
    case Fault::NoMeasurement:
        return {8, true, nullptr};
    case Fault::ValueChanged:
        return {20, true, nullptr};
    case Fault::EarlierReply:
        return {21, true, nullptr};
    case Fault::AnsweredSuccess:
        return {8, false, "SUCCESS"};
    case Fault::BackupFileCut:
    case Fault::PartPathTaken:
        return {-1, true, nullptr};
    }
    return {0, false, nullptr};
}

QString faultName(Fault fault)
{
    switch (fault) {
    case Fault::Garbled:
        return QStringLiteral("garbled");
    case Fault::WrongAnswer:
        return QStringLiteral("wrong answer");
    case Fault::Refused:
        return QStringLiteral("refused");
    case Fault::Lost:
        return QStringLiteral("lost");
    case Fault::Stale:
        return QStringLiteral("stale");
    case Fault::Unplugged:
        return QStringLiteral("unplugged");
    case Fault::CarriedOutGarbled:
        return QStringLiteral("carried out, reply garbled");
    case Fault::CarriedOutLost:
        return QStringLiteral("carried out, reply lost");
    case Fault::CarriedOutRefused:
        return QStringLiteral("carried out, reply a refusal");
    case Fault::CarriedOutStale:
        return QStringLiteral("carried out, reply stale");
    case Fault::CutShort:
        return QStringLiteral("carried out, reply cut short");
    case Fault::TrailingBlank:
        return QStringLiteral("trailing blank");
    case Fault::LineEnd:
        return QStringLiteral("CR LF");
    case Fault::LeadingBlank:
        return QStringLiteral("leading blank");
    case Fault::NoMeasurement:
        return QStringLiteral("no measurement");
    case Fault::ValueChanged:
        return QStringLiteral("a value changed");
    case Fault::EarlierReply:
        return QStringLiteral("an earlier reply");
    case Fault::AnsweredSuccess:
        return QStringLiteral("not carried out, answered SUCCESS");
    case Fault::BackupFileCut:
        return QStringLiteral("backup file cut after the job");
    case Fault::PartPathTaken:
        return QStringLiteral("a file of the user's at the part's name");
    }
    return QString();
}

// A command as the instrument reads it, without the service frame's mark.
QString unframed(const QString& command)
{
    return command.startsWith(QLatin1Char('|')) ? command.mid(1) : command;
}

bool isNumber(const QString& word)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]+(\\.[0-9]+)?$"));
    return number.match(word).hasMatch();
}

// A secret, as the command log shows it.
bool isMasked(const QString& word)
{
    static const QRegularExpression masked(QStringLiteral("^\\*+$"));
    return masked.match(word).hasMatch();
}

// The simulator's pattern for a command, in its letter case, any number in
// place of each of its numbers and any word in place of a secret.
QString patternOf(const QString& command)
{
    QStringList parts;
    for (const QString& word : unframed(command).split(QLatin1Char(' '))) {
        parts << (isNumber(word)   ? QStringLiteral("[-+]?[0-9]+(\\.[0-9]+)?")
                  : isMasked(word) ? QStringLiteral("\\S+")
                                   : QRegularExpression::escape(word));
    }
    return QStringLiteral("(?-i)^") + parts.join(QLatin1Char(' ')) + QLatin1Char('$');
}

// The command as a row names it: its numbers as "#".
QString nameOf(const QString& command)
{
    QStringList parts;
    for (const QString& word : unframed(command).split(QLatin1Char(' ')))
        parts << (isNumber(word) ? QStringLiteral("#") : isMasked(word) ? QStringLiteral("*") : word);
    return parts.join(QLatin1Char(' '));
}

// Commands that only read or show (a screen, a scan packet fetched): their
// replies change nothing on the instrument. Every other command does.
bool changesState(const QString& command)
{
    static const QRegularExpression reads(
        QStringLiteral("^(PARAM GET|VERSION GET|BATTERY GET|FILE SUMMARIZE|ERRORLOG GET|SYSTEM TEST FULL|SYSTEM "
                       "QUERY|FILE INFO|MEAS GET|MEAS EXTRACT|CALSTATUS GET|CALUV GET|CALWHITE GET|CALPLAQUE "
                       "GET|INSTRUMENT GET|SCAN GET|MENU GO|GETPROGRESS|SYSTEM SUPPORTS|SCREEN BITMAP|CALFLUORADJ GET)( |$)"),
        QRegularExpression::CaseInsensitiveOption);
    return !reads.match(unframed(command)).hasMatch();
}

// Whether the command is one of `commands`, or one of them with its value.
bool listed(const QStringList& commands, const QString& command)
{
    const QString line = unframed(command);
    for (const QString& listedCommand : commands) {
        if (line.compare(listedCommand, Qt::CaseInsensitive) == 0
            || line.startsWith(listedCommand + QLatin1Char(' '), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool restarts(const QString& command)
{
    return unframed(command).compare(QLatin1String("SYSTEM RESET"), Qt::CaseInsensitive) == 0;
}

bool isReturn(const QString& command)
{
    return unframed(command).compare(QLatin1String("Access Set Level User"), Qt::CaseInsensitive) == 0;
}

bool isRaise(const QString& command)
{
    static const QRegularExpression raise(QStringLiteral("^Access Set Level (Factory|Developer)( |$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    return raise.match(unframed(command)).hasMatch();
}

// Commands whose own effect a lost connection has: the restart drops it,
// and a new connection starts at the user level. An instrument that goes
// away there has not been left half-way.
bool lossIsItsEffect(const QString& command)
{
    return restarts(command) || isReturn(command);
}

// Whether the reply of the command before the one at `index` (previous:
// the run's commands after the one before the run), given again
// as its reply, reads as that command's own: both are plain text commands
// that change something, and the instrument confirms each with the same
// word. Nothing in such a reply tells that it is not this command's: no
// stale reply is swept there.
bool staleLooksTrue(const QStringList& previous, int index)
{
    const QString& command = previous.at(index + 1);
    const QString& before = previous.at(index);
    if (before.isEmpty())
        return false;
    return !command.startsWith(QLatin1Char('|')) && !before.startsWith(QLatin1Char('|')) && changesState(command)
           && changesState(before);
}

bool told(const QString& shown)
{
    return shown.contains(AccessLevelGuard::levelText(AccessLevelGuard::Level::Factory))
           || shown.contains(AccessLevelGuard::levelText(AccessLevelGuard::Level::Developer));
}

// What denies that the access level was raised: never said while it stays raised.
const QStringList& levelDenials()
{
    static const QStringList texts{QStringLiteral("did not grant access")};
    return texts;
}

// The stored state, one entry per result. Left out: the instrument's event
// log, which is what happened, not a result. The scan head's working
// conditions count: a run that leaves them changed has them put back at the
// next connection. The times the simulator stamps come from the computer's
// clock, and are left out of a comparison.
void open(const QString& prefix, const QJsonObject& object, UnconfirmedRepliesSweep::Stored& into)
{
    static const QRegularExpression time(QStringLiteral("\\b[0-9]{1,2}:[0-9]{2}:[0-9]{2}\\b"));
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString name = prefix.isEmpty() ? it.key() : prefix + QLatin1Char('/') + it.key();
        if (name == QLatin1String("eventLog"))
            continue;
        if (it.value().isObject())
            open(name, it.value().toObject(), into);
        else if (it.value().isString())
            into.insert(name, QString(it.value().toString()).replace(time, QStringLiteral("hh:mm:ss")));
        else
            into.insert(name, it.value());
    }
}

QStringList names(const UnconfirmedRepliesSweep::Stored& a, const UnconfirmedRepliesSweep::Stored& b,
                  const UnconfirmedRepliesSweep::Stored& c)
{
    QStringList all = a.keys() + b.keys() + c.keys();
    all.removeDuplicates();
    return all;
}

QString text(const QJsonValue& value)
{
    if (value.isUndefined())
        return QStringLiteral("(none)");
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(QJsonArray{value});
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact)).left(120);
}

QString shownBy(const UnconfirmedRepliesSweep::Outcome& outcome)
{
    return outcome.prompts.join(QLatin1Char('\n')) + QLatin1Char('\n') + outcome.output;
}

// What lies at the backup's part name in a PartPathTaken run: a file of the user's.
const QByteArray UsersFile("not a backup: a file of the user's");
const QString PartName = QStringLiteral("backup.bkq.part.bkq");

// A file's bytes; null when there is no file to read.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray bytes = file.readAll();
    return bytes.isNull() ? QByteArray("") : bytes;
}

// Whether the backup reminder comes at the next connection, by its rule, for
// what the instrument holds (no firmware stored at an accepted reminder): its
// record names another firmware or none, or holds no date or one more than
// six months old. The stored times are left out: the date alone is judged.
bool reminderDue(const UnconfirmedRepliesSweep::Stored& held)
{
    const QString firmware = held.value(QStringLiteral("system/firmwareVersion")).toString();
    const QString version = held.value(QStringLiteral("backupRecord/version")).toString();
    const QString recorded = held.value(QStringLiteral("backupRecord/date")).toString();
    const QDate date = QDate::fromString(recorded.section(QLatin1Char(' '), 1), QStringLiteral("MM/dd/yy"));
    return version.isEmpty() || version != firmware || !date.isValid()
           || date.addYears(100).addMonths(6) < QDate::currentDate();
}

} // namespace

UnconfirmedRepliesSweep::UnconfirmedRepliesSweep(Group group, int share, int shares)
    : m_share(share)
    , m_shares(qMax(1, shares))
{
    for (const Path& path : allPaths()) {
        if (characterisations().contains(path.name) == (group == Group::Characterisations))
            m_paths.append(path);
    }
}

const QStringList& UnconfirmedRepliesSweep::characterisations()
{
    static const QStringList names{QStringLiteral("UV factor characterisation"),
                                   QStringLiteral("lamp characterisation"),
                                   QStringLiteral("M1 part 2 calibration")};
    return names;
}

void UnconfirmedRepliesSweep::initTestCase()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QVERIFY(m_folder.isValid());
    QString error;
    QVERIFY2(f.load(&error), qPrintable(error));
    Launcher::set(&m_launcher);
    m_setUp = true;
}

void UnconfirmedRepliesSweep::cleanup()
{
    Prompt::setAnswerer(nullptr);
    clearFaults();
}

void UnconfirmedRepliesSweep::cleanupTestCase()
{
    Launcher::set(nullptr);
    f.page.reset();
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void UnconfirmedRepliesSweep::addRows()
{
    // The rows come from runs without faults: listed alone (-datatags), the
    // rows are made without initTestCase() first.
    if (!m_setUp)
        initTestCase();
    QTest::addColumn<int>("path");
    QTest::addColumn<SweepInjections>("injections");
    QTest::addColumn<bool>("lost");
    QTest::addColumn<bool>("harmless");

    m_clean.clear();
    int row = 0;
    for (int p = 0; p < m_paths.size(); ++p)
        addPathRows(p, &row);
}

void UnconfirmedRepliesSweep::addPathRows(int p, int* row)
{
    const Path& path = m_paths.at(p);
    // The run without faults: it tells success (where it can), is the
    // sequence to sweep, and leaves the results the faulted runs are held to.
    const Outcome clean = runPath(path, SweepInjections());
    m_clean.append(clean);
    const QStringList sequence = m_log;
    const QByteArray traced = m_changes;
    // Each command's previous one: the preparation's last before the first.
    QStringList before = sequence;
    before.prepend(m_lastPrepared);
    int successAt = path.toldInLastPrompt && !m_promptAt.isEmpty() ? m_promptAt.last() : sequence.size();
    if (!path.toldAfter.isEmpty()) {
        for (int i = 0; i < sequence.size(); ++i) {
            if (unframed(sequence.at(i)).compare(path.toldAfter, Qt::CaseInsensitive) == 0) {
                successAt = i + 1;
                break;
            }
        }
    }
    // UNCONFIRMED_SWEEP_SEQUENCES=1: each path's sequence and the results its
    // clean run changes, and what each row's run says.
    if (qEnvironmentVariableIsSet("UNCONFIRMED_SWEEP_SEQUENCES")) {
        QStringList changed;
        for (const QString& name : names(clean.before, clean.after, Stored())) {
            if (clean.before.value(name) != clean.after.value(name))
                changed << name;
        }
        qInfo().noquote() << path.name << "changes" << changed.join(QStringLiteral(", ")) << "success told after"
                          << successAt << "of\n  " << sequence.join(QStringLiteral("\n   "));
    }
    QVERIFY2(!sequence.isEmpty(), qPrintable(path.name));
    QVERIFY2(!path.succeeded || path.succeeded(*this, clean), qPrintable(path.name + QLatin1String(": ") + shownBy(clean)));
    QCOMPARE(clean.level, QStringLiteral("USER"));

    const auto add = [&](const QString& name, const SweepInjections& injections, bool lost, bool harmless = false) {
        if ((*row)++ % m_shares == m_share)
            QTest::newRow(qPrintable(path.name + QLatin1String(": ") + name)) << p << injections << lost << harmless;
    };
    // The return to the user level is judged by the level the run leaves.
    const auto claimed = [&path](const QString& command) {
        return changesState(command) && !isReturn(command) && !listed(path.settledByRestart, command);
    };
    // Whether a command carried out with its reply not confirming it leaves
    // the run unconfirmed: a restart shows itself (the connection drops), a
    // read-back confirms the others it names.
    const auto unconfirmedWhenCarriedOut = [&](const QString& command) {
        return claimed(command) && !restarts(command)
               && !listed(path.confirmedByReadBack, command);
    };
    // Whether the instrument gone from this command on leaves a command that
    // changes something unconfirmed.
    const auto lostFrom = [&](int at) {
        bool later = false;
        for (int i = at; i < successAt; ++i)
            later = later || (claimed(sequence.at(i)) && !lossIsItsEffect(sequence.at(i)));
        return later;
    };

    // The distinct commands up to the success, with where each occurs.
    QStringList patterns;
    QMap<QString, QVector<int>> at;
    for (int i = 0; i < successAt; ++i) {
        const QString pattern = patternOf(sequence.at(i));
        if (!at.contains(pattern))
            patterns << pattern;
        at[pattern] << i;
    }
    for (const QString& pattern : patterns) {
        const QVector<int>& where = at.value(pattern);
        const QString command = sequence.at(where.first());
        const QString name = nameOf(command);
        const bool changes = changesState(command);
        const auto one = [&](Fault fault, int occurrence) { return SweepInjections{{pattern, fault, occurrence}}; };
        // A stale reply makes a difference (the simulator counts it) only
        // where it is not the command's own reply, or where the command not
        // carried out would have changed the instrument.
        const auto staleDiffers = [&](int occurrence, bool carriedOut) {
            for (int k = 0; k < where.size(); ++k) {
                const int flags = where.at(k) < traced.size() ? traced.at(where.at(k)) - '0' : 0;
                if ((occurrence == 0 || occurrence == k + 1) && (!(flags & 2) || (!carriedOut && (flags & 1))))
                    return true;
            }
            return false;
        };

        // On every occurrence.
        // A read carried out or not is the same read, but for the progress
        // poll, at which the instrument's job goes on: a read's reply is
        // lost or stale after the read.
        for (Fault fault : {Fault::Garbled, Fault::WrongAnswer, Fault::Refused})
            add(name + QLatin1String(", ") + faultName(fault), one(fault, 0), claimed(command));
        if (changes) {
            add(name + QLatin1String(", ") + faultName(Fault::Lost), one(Fault::Lost, 0), claimed(command));
            if ((!staleLooksTrue(before, where.first()) || listed(path.readBackAlways, command))
                && staleDiffers(0, false))
                add(name + QLatin1String(", ") + faultName(Fault::Stale), one(Fault::Stale, 0), claimed(command));
            for (Fault fault : {Fault::CarriedOutGarbled, Fault::CarriedOutLost, Fault::CarriedOutRefused})
                add(name + QLatin1String(", ") + faultName(fault), one(fault, 0), unconfirmedWhenCarriedOut(command));
        } else {
            add(name + QLatin1String(", ") + faultName(Fault::CarriedOutLost), one(Fault::CarriedOutLost, 0), false);
        }
        if (staleDiffers(0, true))
            add(name + QLatin1String(", ") + faultName(Fault::CarriedOutStale), one(Fault::CarriedOutStale, 0), false);
        // A setting the program reads back, confirmed without being taken,
        // where taking it changes what the instrument holds.
        if (!ConfirmedSetting::readOf(unframed(command)).isEmpty()) {
            bool takes = false;
            for (const int i : where)
                takes = takes || (i < traced.size() && ((traced.at(i) - '0') & 1));
            if (takes)
                add(name + QLatin1String(", ") + faultName(Fault::AnsweredSuccess), one(Fault::AnsweredSuccess, 0),
                    claimed(command));
        }
        add(name + QLatin1String(", ") + faultName(Fault::CutShort), one(Fault::CutShort, 0), false);
        add(name + QLatin1String(", ") + faultName(Fault::Unplugged), one(Fault::Unplugged, 1),
            lostFrom(where.first()));

        // On the second, third and last occurrence alone.
        QVector<int> occurrences;
        for (int n : {2, 3, int(where.size())}) {
            if (n >= 2 && n <= where.size() && !occurrences.contains(n))
                occurrences << n;
        }
        for (int n : occurrences) {
            const QString which = QStringLiteral(" (occurrence %1 of %2)").arg(n).arg(where.size());
            add(name + which + QLatin1String(", ") + faultName(Fault::CarriedOutLost), one(Fault::CarriedOutLost, n),
                unconfirmedWhenCarriedOut(command));
            const Fault stale = changes ? Fault::Stale : Fault::CarriedOutStale;
            if ((stale == Fault::CarriedOutStale || !staleLooksTrue(before, where.at(n - 1))
                 || listed(path.readBackAlways, command))
                && staleDiffers(n, stale == Fault::CarriedOutStale))
                add(name + which + QLatin1String(", ") + faultName(stale), one(stale, n), claimed(command));
            add(name + which + QLatin1String(", ") + faultName(Fault::Unplugged), one(Fault::Unplugged, n),
                lostFrom(where.at(n - 1)));
        }
    }

    const AddRow addRow = [&](const QString& name, const SweepInjections& injections, bool lost) {
        add(name, injections, lost);
    };
    addSettingRows(path, sequence, traced, clean.before, patterns, at,
                   [&](const QString& command, bool carriedOut) {
                       return carriedOut ? unconfirmedWhenCarriedOut(command) : claimed(command);
                   },
                   addRow);
    addMeasurementRows(sequence, patterns, at, addRow);
    addWrittenBackRows(path, sequence, patterns, at, addRow);
    addBoundRows(path, sequence, patterns, at, addRow);
    addWrongValueRows(path, sequence, patterns, at, addRow);

    // A raise faulted, then the return to the user level that follows it.
    QStringList raises;
    int returnsBefore = 0;
    for (int i = 0; i < successAt; ++i) {
        const QString& command = sequence.at(i);
        if (isReturn(command))
            ++returnsBefore;
        if (!isRaise(command) || raises.contains(patternOf(command)))
            continue;
        const QString raise = patternOf(command);
        raises << raise;
        const QString back = QStringLiteral("(?i)^Access Set Level User$");
        // A stale reply that repeats the raise's own changes nothing.
        const bool repeats = i < traced.size() && ((traced.at(i) - '0') & 2);
        for (Fault first : {Fault::CarriedOutLost, Fault::CarriedOutGarbled, Fault::CarriedOutRefused,
                            Fault::CarriedOutStale}) {
            if (first == Fault::CarriedOutStale && repeats)
                continue;
            for (Fault second : {Fault::Refused, Fault::Lost}) {
                add(nameOf(command) + QLatin1String(", ") + faultName(first) + QLatin1String(", then its return ")
                        + faultName(second),
                    SweepInjections{{raise, first, 1}, {back, second, returnsBefore + 1}}, false);
            }
        }
    }

    addStopRows(p, row, sequence);
    addBackupFileRows(p, row, sequence);

    // Harmless variations on every reply but the bitmap's bytes.
    const QString everyReply = QStringLiteral("^(?!Screen bitmap$)");
    for (Fault fault : {Fault::TrailingBlank, Fault::LineEnd, Fault::LeadingBlank})
        add(QLatin1String("every reply, ") + faultName(fault), SweepInjections{{everyReply, fault, 0}}, false, true);
}

void UnconfirmedRepliesSweep::checkRow()
{
    QFETCH(int, path);
    QFETCH(SweepInjections, injections);
    QFETCH(bool, lost);
    QFETCH(bool, harmless);

    const Path& run = m_paths.at(path);
    const Outcome outcome = runPath(run, injections);
    const QString all = shownBy(outcome);
    // The messages end with what was said last (a long run's questions are many).
    const QString shown = all.size() > 900 ? QStringLiteral("...") + all.right(900) : all;
    if (qEnvironmentVariableIsSet("UNCONFIRMED_SWEEP_SEQUENCES"))
        qInfo().noquote() << outcome.level << all;
    QVERIFY2(outcome.applied > 0, qPrintable(QLatin1String("The fault hit no command.\n") + shown));
    // Each rule of the row hit a command: a second fault that hit nothing
    // tests nothing (unless the run, rightly, stops before its command).
    const auto required = std::count_if(injections.cbegin(), injections.cend(),
                                        [](const SweepInjection& injection) { return !injection.mayNotBeReached; });
    QVERIFY2(outcome.applied >= required,
             qPrintable(QStringLiteral("%1 rules hit %2 commands.\n").arg(required).arg(outcome.applied) + shown));
    QVERIFY2(!outcome.looped, qPrintable(shown));
    const Outcome& cleanRun = m_clean.at(path);
    const Stored& clean = cleanRun.after;

    if (harmless) {
        // Exactly the clean run.
        QCOMPARE(all, shownBy(cleanRun));
        QCOMPARE(outcome.returned, cleanRun.returned);
        QCOMPARE(outcome.level, cleanRun.level);
        QStringList unlike;
        for (const QString& name : names(clean, outcome.after, Stored())) {
            if (outcome.after.value(name) != clean.value(name))
                unlike << name + QLatin1String(" = ") + text(outcome.after.value(name)) + QLatin1String(" (clean run: ")
                              + text(clean.value(name)) + QLatin1Char(')');
        }
        QVERIFY2(unlike.isEmpty(), qPrintable(unlike.join(QLatin1Char('\n'))));
        return;
    }

    const bool toldSuccess = run.succeeded && run.succeeded(*this, outcome);
    if (lost)
        QVERIFY2(!toldSuccess, qPrintable(shown));
    // Back at the user level, or said.
    QVERIFY2(outcome.level == QLatin1String("USER") || told(all),
             qPrintable(outcome.level + QLatin1Char('\n') + shown));

    // Every stored result is the clean run's or the one from before; a run
    // that did not leave the clean run's results tells no success.
    QStringList foreign;
    QStringList unlikeClean;
    for (const QString& name : names(outcome.before, clean, outcome.after)) {
        const QJsonValue now = outcome.after.value(name);
        if (now != clean.value(name))
            unlikeClean << name;
        if (now != clean.value(name) && now != outcome.before.value(name))
            foreign << name + QLatin1String(" = ") + text(now) + QLatin1String(" (clean run: ")
                           + text(clean.value(name)) + QLatin1String(", before: ") + text(outcome.before.value(name))
                           + QLatin1Char(')');
    }
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QLatin1Char('\n')) + QLatin1Char('\n') + shown));
    if (!unlikeClean.isEmpty())
        QVERIFY2(!toldSuccess, qPrintable(unlikeClean.join(QLatin1Char('\n')) + QLatin1Char('\n') + shown));

    // Nothing said denies what the instrument holds.
    if (outcome.level != QLatin1String("USER")) {
        for (const QString& denial : levelDenials())
            QVERIFY2(!all.contains(denial), qPrintable(outcome.level + QLatin1Char('\n') + shown));
    }
    if (holdsChange(run, outcome, clean)) {
        for (const QString& denial : run.denials)
            QVERIFY2(!all.contains(denial), qPrintable(QLatin1String("The instrument holds the change.\n") + shown));
    }
    checkNoHeldResultDenied(run, outcome, cleanRun, shown);
    checkBackup(run, outcome, cleanRun, toldSuccess, shown);

    // The next connection says a ratio was set back only to the value the
    // instrument then holds.
    static const QRegularExpression setBack(QStringLiteral("The UV scan ratio (\\S+) was set back to (\\d+)\\."));
    const QString next = outcome.nextStart.join(QLatin1Char('\n'));
    for (auto it = setBack.globalMatch(next); it.hasNext();) {
        const QRegularExpressionMatch said = it.next();
        const QJsonValue held = outcome.after.value(QStringLiteral("scanHead/parameters/") + said.captured(1));
        QVERIFY2(held.toInt(-1) == said.captured(2).toInt(), qPrintable(next + QLatin1Char('\n') + shown));
    }
}

namespace {

// The occurrence of the completion record's read `pattern` at the end of the
// run: its last before the record is written (the write's read-back follows
// it); 0 when there is none.
int endReadOccurrence(const QString& pattern, const QStringList& sequence, const QMap<QString, QVector<int>>& at)
{
    static const QRegularExpression write(QStringLiteral("^PARAM SET LAMPCHARACTERIZATION "),
                                          QRegularExpression::CaseInsensitiveOption);
    int writeAt = sequence.size();
    for (int i = 0; i < sequence.size(); ++i) {
        if (write.match(unframed(sequence.at(i))).hasMatch()) {
            writeAt = i;
            break;
        }
    }
    int occurrence = 0;
    for (const int i : at.value(pattern)) {
        if (i < writeAt)
            ++occurrence;
    }
    return occurrence;
}

// The numbers a measured read answers in its form (a read-out's count of
// values, a factor alone) but that no measurement gives, each `value`;
// empty for a command that reads no measurement.
QByteArray unmeasured(const QString& command, const QByteArray& value)
{
    const QString line = unframed(command).toUpper();
    int count = 0;
    if (line.startsWith(QLatin1String("MEAS GET UVFACTOR")))
        count = 1;
    else if (line.startsWith(QLatin1String("CALUV GET ")) || line.startsWith(QLatin1String("CALWHITE GET ")))
        count = m1Part2Calibration::CalibrationValues;
    else if (line.startsWith(QLatin1String("CALPLAQUE GET ")))
        count = m1Part2Calibration::SpotValues;
    else if (line.startsWith(QLatin1String("MEAS EXTRACT UV ")) || line.startsWith(QLatin1String("MEAS EXTRACT SCANUV ")))
        count = 31;
    QByteArray reply;
    for (int i = 0; i < count; ++i)
        reply += (i ? " " : "") + value;
    return reply;
}

// The value a setting step ("Param Set <name> <value>", at `index` of the
// clean run's `sequence`) found on the instrument: the value of the same
// setting's last step before it, else the one held before the run; empty
// when a "Param Default" of it came between, or the setting is not stored.
QString heldBeforeStep(const QStringList& sequence, int index, const UnconfirmedRepliesSweep::Stored& before)
{
    const QString name = unframed(sequence.at(index)).section(QLatin1Char(' '), 2, 2);
    for (int i = index - 1; i >= 0; --i) {
        const QStringList words = unframed(sequence.at(i)).split(QLatin1Char(' '));
        if (words.size() < 3 || words.at(0).compare(QLatin1String("Param"), Qt::CaseInsensitive) != 0
            || words.at(2).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (words.at(1).compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0)
            return QString();
        if (words.size() == 4 && words.at(1).compare(QLatin1String("Set"), Qt::CaseInsensitive) == 0)
            return words.at(3);
    }
    // The head's parameters by name, the process mask and the record on their own.
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QString key = it.key();
        if (key.compare(QLatin1String("scanHead/parameters/") + name, Qt::CaseInsensitive) == 0
            || (key == QLatin1String("scanHead/processMask")
                && name.compare(QLatin1String("ProcessMask"), Qt::CaseInsensitive) == 0)
            || (key == QLatin1String("scanHead/lampCharacterization")
                && name.compare(QLatin1String("LampCharacterization"), Qt::CaseInsensitive) == 0))
            return it.value().isString() ? it.value().toString() : QString::number(it.value().toInt());
    }
    return QString();
}

} // namespace

void UnconfirmedRepliesSweep::addSettingRows(const Path& path, const QStringList& sequence, const QByteArray& traced,
                                             const Stored& before, const QStringList& patterns,
                                             const QMap<QString, QVector<int>>& at, const Unconfirmed& lost,
                                             const AddRow& add)
{
    for (const QString& pattern : patterns) {
        const QVector<int>& where = at.value(pattern);
        const QString command = unframed(sequence.at(where.first()));
        const QString read = ConfirmedSetting::readOf(command);
        if (read.isEmpty())
            continue;
        const QString name = nameOf(command);
        const int count = int(where.size());
        // Whether the nth occurrence changes what the instrument holds.
        const auto takes = [&](int n) {
            const int i = where.at(n - 1);
            return i < traced.size() && ((traced.at(i) - '0') & 1);
        };
        const auto which = [count](int n) { return QStringLiteral(" (occurrence %1 of %2), ").arg(n).arg(count); };

        // At the first, the middle and the last occurrence alone (every
        // occurrence, and a lost reply at the second, third and last, are
        // swept with the other commands).
        QVector<int> occurrences;
        for (int n : {1, count / 2 + 1, count}) {
            if (count >= 2 && !occurrences.contains(n))
                occurrences << n;
        }
        for (int n : occurrences) {
            if (takes(n))
                add(name + which(n) + faultName(Fault::AnsweredSuccess),
                    SweepInjections{{pattern, Fault::AnsweredSuccess, n}}, lost(command, false));
            add(name + which(n) + faultName(Fault::CarriedOutGarbled),
                SweepInjections{{pattern, Fault::CarriedOutGarbled, n}}, lost(command, true));
            if (n != 2 && n != 3 && n != count)
                add(name + which(n) + faultName(Fault::CarriedOutLost),
                    SweepInjections{{pattern, Fault::CarriedOutLost, n}}, lost(command, true));
        }

        // A second fault in the recovery: the step faulted once, at its
        // first and its last occurrence, and then the read of the setting
        // that follows it once too: garbled, lost, or answered with the value
        // of another moment (the one sent, after a step not carried out; the
        // one held before, after a step carried out).
        const QString readPattern = patternOf(read);
        QVector<int> ends{1};
        if (count > 1)
            ends << count;
        for (int n : ends) {
            const int index = where.at(n - 1);
            if (!takes(n) || index + 1 >= sequence.size() || patternOf(sequence.at(index + 1)) != readPattern)
                continue;
            int readOccurrence = 0;
            for (int i = 0; i <= index + 1; ++i)
                readOccurrence += patternOf(sequence.at(i)) == readPattern ? 1 : 0;
            struct First
            {
                Fault fault;
                QString value;
            };
            // A step carried out is read back only where the path reads a
            // step back when its reply does not confirm it.
            // Words as the instrument answers them: in capitals.
            QVector<First> firsts{
                {Fault::AnsweredSuccess, unframed(sequence.at(index)).section(QLatin1Char(' '), 3, 3).toUpper()}};
            if (listed(path.confirmedByReadBack, command)) {
                for (Fault fault : {Fault::CarriedOutLost, Fault::CarriedOutGarbled})
                    firsts.append({fault, heldBeforeStep(sequence, index, before).toUpper()});
            }
            for (const First& first : firsts) {
                const bool carriedOut = first.fault != Fault::AnsweredSuccess;
                const QString step = name + which(n) + faultName(first.fault) + QLatin1String(", then its read-back ");
                for (Fault second : {Fault::Garbled, Fault::CarriedOutLost})
                    add(step + faultName(second),
                        SweepInjections{{pattern, first.fault, n}, {readPattern, second, readOccurrence}},
                        lost(command, carriedOut));
                if (!first.value.isEmpty())
                    add(step
                            + QStringLiteral("answered %1, the value %2")
                                  .arg(first.value, carriedOut ? QLatin1String("held before") : QLatin1String("sent")),
                        SweepInjections{{pattern, first.fault, n},
                                        {readPattern, Fault::NoMeasurement, readOccurrence, first.value.toLatin1()}},
                        lost(command, carriedOut));
            }
        }
    }
}

void UnconfirmedRepliesSweep::addMeasurementRows(const QStringList& sequence, const QStringList& patterns,
                                                 const QMap<QString, QVector<int>>& at, const AddRow& add)
{
    for (const QString& pattern : patterns) {
        const QVector<int>& where = at.value(pattern);
        const QString command = sequence.at(where.first());
        // A negative read-out or factor, and one a detector never gives.
        for (const QByteArray& value : {QByteArray("-88.125"), QByteArray("1e308")}) {
            const QByteArray reply = unmeasured(command, value);
            if (reply.isEmpty())
                break;
            const QString name = nameOf(command) + QLatin1String(", ") + faultName(Fault::NoMeasurement) + QLatin1Char(' ')
                                 + QString::fromLatin1(value);
            add(name, SweepInjections{{pattern, Fault::NoMeasurement, 0, reply}}, true);
            // The middle one of a factor read many times: one reading of a mean.
            if (where.size() >= 3)
                add(name + QStringLiteral(" (occurrence %1 of %2)").arg(where.size() / 2 + 1).arg(where.size()),
                    SweepInjections{{pattern, Fault::NoMeasurement, int(where.size()) / 2 + 1, reply}}, true);
        }
    }
}

void UnconfirmedRepliesSweep::addBoundRows(const Path& path, const QStringList& sequence, const QStringList& patterns,
                                           const QMap<QString, QVector<int>>& at, const AddRow& add)
{
    for (const QString& pattern : patterns) {
        const QString command = unframed(sequence.at(at.value(pattern).first()));
        const QByteArray form = unmeasured(command, "1");
        if (form.isEmpty())
            continue;
        const QString name = nameOf(command) + QLatin1String(", ") + faultName(Fault::NoMeasurement) + QLatin1Char(' ');
        if (command.startsWith(QLatin1String("MEAS GET UVFACTOR"), Qt::CaseInsensitive)) {
            // The search's own reads at 100 never meet the spot's factor:
            // that run fails whatever the bounds, and is no row.
            if (pattern != patternOf(QStringLiteral("meas get uvfactor")))
                add(name + QLatin1String("100, the UV factor's ceiling"),
                    SweepInjections{{pattern, Fault::NoMeasurement, 0, "100"}}, true);
            continue;
        }
        // One value at the detector's full count among a white's.
        const int count = form.count(' ') + 1;
        add(name + QLatin1String("one value 65535, saturated"),
            SweepInjections{{pattern, Fault::NoMeasurement, 0, QByteArray("88.5 ").repeated(count - 1) + "65535"}},
            true);
        bool divides = false;
        for (const QString& start : path.dividing)
            divides = divides || command.startsWith(start, Qt::CaseInsensitive);
        if (!divides)
            continue;
        for (const QByteArray& value : {QByteArray("0.000001"), QByteArray("1e-40")}) {
            add(name + QString::fromLatin1(value) + QLatin1String(" where it divides"),
                SweepInjections{{pattern, Fault::NoMeasurement, 0, unmeasured(command, value)}}, true);
        }
    }
    // The spot's, the scan's and the search's UV factor read the same: it
    // agrees at the preset, and does not follow the ratio.
    if (at.contains(patternOf(QStringLiteral("meas get uvfactor")))) {
        add(QStringLiteral("every UV factor read, ") + faultName(Fault::NoMeasurement) + QLatin1String(" 1.2000 each time"),
            SweepInjections{{QStringLiteral("(?i)^meas get uvfactor$"), Fault::NoMeasurement, 0, "1.2000"}}, true);
    }
    if (!path.recordRead.isEmpty()) {
        const QString record = patternOf(path.recordRead);
        const int last = endReadOccurrence(record, sequence, at);
        if (last > 0)
            add(nameOf(path.recordRead)
                    + QStringLiteral(" (occurrence %1 of %2, the end's), read as 0").arg(last).arg(at.value(record).size()),
                SweepInjections{{record, Fault::NoMeasurement, last, "0"}}, true);
    }
}

void UnconfirmedRepliesSweep::addWrongValueRows(const Path& path, const QStringList& sequence,
                                                const QStringList& patterns, const QMap<QString, QVector<int>>& at,
                                                const AddRow& add)
{
    // Nothing but the stored results is judged: a run may end or go on, and
    // what it leaves is the clean run's or the one from before.
    const auto row = [&](const QString& pattern, const QString& what, Fault fault, int occurrence,
                         const QByteArray& text) {
        const int count = at.value(pattern).size();
        if (occurrence > count)
            return;
        add(nameOf(sequence.at(at.value(pattern).first())) + QStringLiteral(" (occurrence %1 of %2), ").arg(occurrence).arg(count)
                + what,
            SweepInjections{{pattern, fault, occurrence, text}}, false);
    };
    for (const QString& pattern : patterns) {
        const QString command = unframed(sequence.at(at.value(pattern).first()));
        if (unmeasured(command, "1").isEmpty())
            continue;
        if (command.startsWith(QLatin1String("MEAS GET UVFACTOR"), Qt::CaseInsensitive)) {
            row(pattern, QStringLiteral("a UV factor of 99.99"), Fault::NoMeasurement, 1, "99.99");
            continue;
        }
        // Value 4 divides wherever a read-out's value divides. The read-outs
        // are each read twice: the faults fall on the first read and on the
        // second.
        bool divides = false;
        for (const QString& start : path.dividing)
            divides = divides || command.startsWith(start, Qt::CaseInsensitive);
        if (divides)
            row(pattern, QStringLiteral("value 4 at one count"), Fault::ValueChanged, 1, "4=1");
        row(pattern, QStringLiteral("value 4 at 65534"), Fault::ValueChanged, 1, "4=65534");
        row(pattern, QStringLiteral("doubled"), Fault::ValueChanged, 2, "*2");
        row(pattern, QStringLiteral("halved"), Fault::ValueChanged, 3, "*0.5");
    }

    // The search's factor reads of the first sequence: those spelt in lower
    // case before the fifth in the spot's spelling (the second sequence's
    // spot, read twice after the first sequence's spot and scan).
    const QString anyFactor = QStringLiteral("(?i)^meas get uvfactor$");
    int factors = 0;
    int spots = 0;
    for (const QString& line : sequence) {
        const QString command = unframed(line);
        if (command.compare(QLatin1String("meas get uvfactor"), Qt::CaseInsensitive) != 0)
            continue;
        ++factors;
        if (command != QLatin1String("meas get uvfactor")) {
            if (++spots > 4)
                break;
            continue;
        }
        add(QStringLiteral("meas get uvfactor (factor read %1), %2: the spot's factor")
                .arg(factors)
                .arg(faultName(Fault::EarlierReply)),
            SweepInjections{{anyFactor, Fault::EarlierReply, factors}}, false);
    }

    // Both end reads of the completion record "0", the start read having
    // shown the other characterisation's bit: the record keeps it.
    if (!path.recordRead.isEmpty()) {
        SweepInjections both;
        for (const QString& pattern : patterns) {
            const QString command = unframed(sequence.at(at.value(pattern).first()));
            if (command.compare(path.recordRead, Qt::CaseInsensitive) == 0)
                both << SweepInjection(pattern, Fault::NoMeasurement, endReadOccurrence(pattern, sequence, at), "0");
        }
        if (both.size() == 2)
            add(QStringLiteral("both end reads of the completion record, read as 0"), both, true);
    }
}

void UnconfirmedRepliesSweep::addStopRows(int p, int* row, const QStringList& sequence)
{
    const Path& path = m_paths.at(p);
    const bool backup = path.name == QLatin1String("backup");
    if (!backup && path.name != QLatin1String("restore"))
        return;
    const QString start = backup ? QStringLiteral("(?-i)^start backup;") : QStringLiteral("(?-i)^start restore;");
    const int polls = sequence.count(QStringLiteral("GetProgress"));
    QVERIFY2(polls > 0, qPrintable(path.name));
    const QString poll = QStringLiteral("(?-i)^GetProgress$");
    const QString stop = QStringLiteral("(?-i)^Abort$");
    struct Unconfirmed
    {
        QString name;
        SweepInjection fault;
        // The run must not tell success.
        bool lost;
    };
    const QVector<Unconfirmed> unconfirmed{
        {QStringLiteral("start, carried out, reply garbled"), {start, Fault::CarriedOutGarbled, 1}, true},
        {QStringLiteral("start, carried out, reply lost"), {start, Fault::CarriedOutLost, 1}, true},
        {QStringLiteral("last progress poll, carried out, reply lost"), {poll, Fault::CarriedOutLost, polls}, true},
    };
    for (const Unconfirmed& first : unconfirmed) {
        for (Fault second : {Fault::CarriedOutLost, Fault::CarriedOutGarbled, Fault::Refused, Fault::Unplugged}) {
            if ((*row)++ % m_shares != m_share)
                continue;
            QTest::newRow(qPrintable(path.name + QLatin1String(": ") + first.name + QLatin1String(", then Abort ")
                                     + faultName(second)))
                << p << SweepInjections{first.fault, {stop, second, 1}} << first.lost << false;
        }
    }
    // A refusal that belongs to a poll at which the job went on (the
    // start's is swept with its command); and a file of the user's at the
    // part's name.
    QVector<Unconfirmed> alone{
        {QStringLiteral("first progress poll, ") + faultName(Fault::CarriedOutRefused),
         {poll, Fault::CarriedOutRefused, 1},
         true},
    };
    if (backup)
        alone.append({faultName(Fault::PartPathTaken), {poll, Fault::PartPathTaken}, false});
    for (const Unconfirmed& only : alone) {
        if ((*row)++ % m_shares != m_share)
            continue;
        QTest::newRow(qPrintable(path.name + QLatin1String(": ") + only.name))
            << p << SweepInjections{only.fault} << only.lost << false;
    }
}

const QVector<UnconfirmedRepliesSweep::ResultDenial>& UnconfirmedRepliesSweep::resultDenials()
{
    static const QVector<ResultDenial> table{
        // The record's date is stamped when the backup job completes, with
        // the file written: there is a backup.
        {QStringLiteral("backup"), QStringLiteral("backupRecord/date"), {QStringLiteral("was not backed up")}},
        {QStringLiteral("restore"), QStringLiteral("device/samples"),
         {QStringLiteral("was not restored"), QStringLiteral("did not start the operation")}},
    };
    return table;
}

void UnconfirmedRepliesSweep::checkNoHeldResultDenied(const Path& path, const Outcome& outcome,
                                                      const Outcome& cleanRun, const QString& shown) const
{
    const QString all = shownBy(outcome);
    for (const ResultDenial& row : resultDenials()) {
        if (row.path != path.name)
            continue;
        // A row whose result the clean run leaves as it was could never fail.
        const QJsonValue held = cleanRun.after.value(row.result);
        QVERIFY2(held != cleanRun.before.value(row.result),
                 qPrintable(row.result + QLatin1String(": the clean run does not change it")));
        if (outcome.after.value(row.result) != held || outcome.before.value(row.result) == held)
            continue;
        for (const QString& denial : row.denials)
            QVERIFY2(!all.contains(denial),
                     qPrintable(QLatin1String("The instrument holds ") + row.result + QLatin1Char('\n') + shown));
    }
}

void UnconfirmedRepliesSweep::addWrittenBackRows(const Path& path, const QStringList& sequence,
                                                 const QStringList& patterns, const QMap<QString, QVector<int>>& at,
                                                 const AddRow& add)
{
    for (const QString& pattern : patterns) {
        const QString command = unframed(sequence.at(at.value(pattern).first()));
        bool read = false;
        for (const QString& start : path.writtenBack)
            read = read || command.startsWith(start, Qt::CaseInsensitive);
        if (!read)
            continue;
        // The value goes back with the command that sets it; its first write
        // after the read is the preset, the second the search's first step.
        const QString write = patternOf(QStringLiteral("Param Set %1 1").arg(command.section(QLatin1Char(' '), -1)));
        if (at.value(write).size() < 2)
            continue;
        for (const int cut : {1, 0}) {
            for (const Fault then : {Fault::Refused, Fault::Unplugged}) {
                add(nameOf(command) + QLatin1String(cut ? ", cut short once" : ", cut short every time")
                        + QLatin1String(", then its second write ") + faultName(then),
                    SweepInjections{{pattern, Fault::CutShort, cut}, {write, then, 2, QByteArray(), true}}, true);
            }
        }
    }
}

void UnconfirmedRepliesSweep::addBackupFileRows(int p, int* row, const QStringList& sequence)
{
    const Path& path = m_paths.at(p);
    if (path.name != QLatin1String("backup"))
        return;
    // The clean run's backup, marked so that no new one passes for it: the
    // older one a cut file must leave in place.
    std::optional<QJsonObject> older = BackupFileForm::read(fileBytes(m_folder.filePath(QStringLiteral("backup.bkq"))));
    QVERIFY2(older, "The clean run wrote no whole backup");
    older->insert(QStringLiteral("older"), true);
    m_olderBackup = QJsonDocument(*older).toJson(QJsonDocument::Compact);
    const int polls = sequence.count(QStringLiteral("GetProgress"));
    const SweepInjection cut(QStringLiteral("GetProgress"), Fault::BackupFileCut);
    const QVector<QPair<QString, SweepInjections>> rows{
        {QString(), SweepInjections{cut}},
        {QStringLiteral(", last progress poll, carried out, reply lost"),
         SweepInjections{cut, {QStringLiteral("(?-i)^GetProgress$"), Fault::CarriedOutLost, polls}}},
    };
    for (const auto& cutRow : rows) {
        if ((*row)++ % m_shares != m_share)
            continue;
        QTest::newRow(qPrintable(path.name + QLatin1String(": ") + faultName(Fault::BackupFileCut) + cutRow.first))
            << p << cutRow.second << true << false;
    }
}

void UnconfirmedRepliesSweep::checkBackup(const Path& path, const Outcome& outcome, const Outcome& cleanRun,
                                          bool toldSuccess, const QString& shown) const
{
    if (path.name != QLatin1String("backup"))
        return;
    // The chosen file: nothing, or a whole backup; a new one when the run
    // says there may be one.
    if (!outcome.backupAfter.isNull())
        QVERIFY2(BackupFileForm::read(outcome.backupAfter),
                 qPrintable(QLatin1String("No whole backup file left.\n") + shown));
    const bool newBackup = !outcome.backupAfter.isNull() && outcome.backupAfter != outcome.backupBefore;
    // Beside it, once the instrument ended every job: a file of the user's
    // as it was, and nothing the run does not name.
    if (outcome.partTaken)
        QVERIFY2(fileBytes(m_folder.filePath(PartName)) == UsersFile,
                 qPrintable(QLatin1String("The file at the part's name was changed.\n") + shown));
    for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != QLatin1String("backup.bkq") && !(outcome.partTaken && name == PartName))
            QVERIFY2(shownBy(outcome).contains(m_folder.filePath(name)),
                     qPrintable(QLatin1String("A file is left unnamed: ") + name + QLatin1Char('\n') + shown));
    }
    const QString last = outcome.prompts.value(outcome.prompts.size() - 1);
    const QString complete = QStringLiteral("Backup complete | The instrument was backed up to %1.")
                                 .arg(m_folder.filePath(QStringLiteral("backup.bkq")));
    if (toldSuccess || last.startsWith(complete) || last.contains(QLatin1String("may be a complete backup")))
        QVERIFY2(newBackup, qPrintable(QLatin1String("No new backup at the chosen path.\n") + shown));

    // The instrument holds the version record the clean run made.
    const QString record = QStringLiteral("backupRecord/version");
    const bool held = outcome.atEnd.value(record) == cleanRun.after.value(record)
                      && outcome.before.value(record) != cleanRun.after.value(record);
    if (held)
        QVERIFY2(last.startsWith(complete) || last.contains(QLatin1String("did not confirm that it recorded")),
                 qPrintable(QLatin1String("The instrument holds the version record.\n") + shown));
    const bool due = reminderDue(outcome.atEnd);
    // "whether the instrument will ask for a backup again ... is not known" says neither.
    if (last.contains(QLatin1String("will ask for a backup again at its next connection.")))
        QVERIFY2(due, qPrintable(QLatin1String("No reminder is due.\n") + shown));
    if (last.contains(QLatin1String("will not ask for a backup")))
        QVERIFY2(!due, qPrintable(QLatin1String("A reminder is due.\n") + shown));
}

bool UnconfirmedRepliesSweep::holdsChange(const Path& path, const Outcome& outcome, const Stored& clean) const
{
    for (auto it = clean.begin(); it != clean.end(); ++it) {
        bool part = false;
        for (const QString& name : path.change)
            part = part || it.key() == name || it.key().startsWith(name + QLatin1Char('/'));
        if (part && outcome.atEnd.value(it.key()) == it.value() && outcome.before.value(it.key()) != it.value())
            return true;
    }
    return false;
}

void UnconfirmedRepliesSweep::collect()
{
    m_log += f.commands();
    m_changes += QByteArray(f.sim.CommandChanges());
    f.sim.ClearCommandLog();
}

void UnconfirmedRepliesSweep::clearFaults()
{
    f.sim.ClearReplyFaults();
}

UnconfirmedRepliesSweep::Stored UnconfirmedRepliesSweep::stored() const
{
    Stored all;
    open(QString(), SimulatedContent::state(f.sim), all);
    return all;
}

// The instrument plugged in and connected again, as at the program's next
// connection, which sets back the UV scan ratios and the scan working
// settings a run noted.
QStringList UnconfirmedRepliesSweep::reconnect()
{
    f.sim.SetAttached(1);
    if (!InstrumentSource::isConnected())
        SimulatedInstrument::connect();
    const QString serial = QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)());
    if (UvScanRatioJournal::pending(serial).isEmpty() && !UvScanRatioJournal::scanConditionsPending(serial))
        return QStringList();
    ScriptedPromptAnswerer answerer;
    Prompt::setAnswerer(&answerer);
    f.page->restoreInterruptedSettings();
    Prompt::setAnswerer(nullptr);
    return answerer.prompts();
}

// One run of a path, with its faults (or none).
UnconfirmedRepliesSweep::Outcome UnconfirmedRepliesSweep::runPath(const Path& path, const SweepInjections& injections)
{
    QSettings().clear();
    // No backup from an earlier run passes for this run's, and nothing an
    // earlier run left beside it for this run's part.
    for (const QString& name : QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(m_folder.filePath(name));
    f.start();
    // Backups and restores without the poll's half-second waits, in two
    // polls, and a garbled progress given up at once.
    f.sim.SetProgressStep(50);
    f.source->setProgressPollInterval(0);
    f.source->setProgressStallLimit(50);
    path.prepare(*this);
    const QStringList prepared = f.commands();
    m_lastPrepared = prepared.isEmpty() ? QString() : prepared.last();
    f.sim.ClearCommandLog();
    m_log.clear();
    m_changes.clear();
    m_promptAt.clear();
    // The run without faults traces which commands change the instrument and
    // which repeat the reply before them: a fault that would change nothing
    // is not swept.
    f.sim.TraceChanges(injections.isEmpty() ? 1 : 0);
    Outcome outcome;
    outcome.before = stored();
    const QString backupPath = m_folder.filePath(QStringLiteral("backup.bkq"));
    std::unique_ptr<BackupFileCutter> cutter;
    for (const SweepInjection& injection : injections) {
        if (injection.fault == Fault::BackupFileCut && !cutter) {
            cutter = std::make_unique<BackupFileCutter>(0.5);
            QFile older(backupPath);
            if (!older.open(QIODevice::WriteOnly | QIODevice::Truncate)
                || older.write(m_olderBackup) != m_olderBackup.size())
                qWarning("No older backup at %s", qPrintable(backupPath));
        }
    }
    for (const SweepInjection& injection : injections) {
        if (injection.fault == Fault::PartPathTaken && !outcome.partTaken) {
            QFile taken(m_folder.filePath(PartName));
            outcome.partTaken =
                taken.open(QIODevice::WriteOnly) && taken.write(UsersFile) == UsersFile.size();
        }
    }
    outcome.backupBefore = fileBytes(backupPath);
    f.sim.ClearReplyFaults();
    for (const SweepInjection& injection : injections) {
        const ReplyFault fault = replyFault(injection.fault);
        if (fault.kind < 0)
            continue;
        // A rule the simulator does not take hits nothing: the row fails.
        const char* text = injection.text.isEmpty() ? fault.text : injection.text.constData();
        if (!f.sim.FaultReply(injection.pattern.toUtf8().constData(), fault.kind, injection.occurrence,
                              fault.carriedOut ? 1 : 0, text))
            qWarning("The simulator took no fault for %s", qPrintable(injection.pattern));
    }

    // The simulator keeps only its latest commands: the log is collected at
    // every wait and every question.
    struct Clock : VirtualDeviceClock
    {
        // In UTC: a step of local time looks the time zone up every time.
        Clock()
            : VirtualDeviceClock(QDateTime(QDate(2019, 3, 4), QTime(13, 5, 9), Qt::UTC))
        {
        }
        std::function<void()> tick;

    protected:
        void pass(int ms, const std::function<bool()>& cancelled) override
        {
            tick();
            VirtualDeviceClock::pass(ms, cancelled);
        }
    } clock;
    clock.tick = [this] { collect(); };
    struct Answerer : ScriptedPromptAnswerer
    {
        using ScriptedPromptAnswerer::ScriptedPromptAnswerer;
        std::function<void()> tick;
        bool looped = false;
        bool answer(const QString& title, const QString& text, Answer& answer) override
        {
            tick();
            const bool given = ScriptedPromptAnswerer::answer(title, text, answer);
            // A path that asks again and again about a reply that cannot
            // change is ended, and fails.
            if (prompts().size() <= MaximumPrompts)
                return given;
            looped = true;
            answer.button = QStringLiteral("Abort");
            return true;
        }
    } answerer(QStringList(path.answers).replaceInStrings(QStringLiteral("%1"), m_folder.path()));
    answerer.tick = [this] {
        collect();
        m_promptAt << m_log.size();
    };
    Prompt::setAnswerer(&answerer);
    m_launcher.calls.clear();

    outcome.returned = path.run(*this);
    collect();
    Prompt::setAnswerer(nullptr);
    outcome.prompts = answerer.prompts();
    outcome.looped = answerer.looped;
    outcome.output = f.child<QPlainTextEdit>("outputTextEdit")->toPlainText();
    outcome.level = f.accessLevel();
    outcome.applied = f.sim.ReplyFaultsApplied() + (cutter ? cutter->cuts() : 0) + (outcome.partTaken ? 1 : 0);
    cutter.reset();
    outcome.backupAfter = fileBytes(backupPath);
    clearFaults();
    // The instrument goes on with a backup or a restore it still runs, to
    // its end, as it would after the program stopped watching.
    if (path.name == QLatin1String("backup") || path.name == QLatin1String("restore")) {
        for (int poll = 0; poll < 200 && InstrumentSource::isConnected()
                           && ReplyReader::ask(QStringLiteral("GetProgress")).answered();
             ++poll) {
        }
    }
    outcome.atEnd = stored();
    outcome.nextStart = reconnect();
    outcome.after = stored();
    return outcome;
}

// Clicks, procedure calls and the texts each path reports success with.
QVector<UnconfirmedRepliesSweep::Path> UnconfirmedRepliesSweep::allPaths()
{
    using T = UnconfirmedRepliesSweep;
    QVector<Path> all;
    // A path that runs `run` with no preparation and no success of its own to tell.
    const auto add = [&all](const QString& name, std::function<bool(T&)> run) -> Path& {
        all.append(Path());
        Path& path = all.last();
        path.name = name;
        path.prepare = [](T&) {};
        path.run = std::move(run);
        return path;
    };
    const auto click = [](const char* button) {
        return [button](T& t) {
            t.f.child<QPushButton>(button)->click();
            return false;
        };
    };
    const auto invoke = [](const char* slot) {
        return [slot](T& t) {
            QMetaObject::invokeMethod(t.f.page.get(), slot);
            return false;
        };
    };
    const auto select = [](const char* combo, int index) {
        return [combo, index](T& t) {
            t.f.child<QComboBox>(combo)->setCurrentIndex(index);
            return false;
        };
    };
    // The last prompt, exactly.
    const auto lastPrompt = [](const QString& prompt) {
        return [prompt](const T& t, const Outcome& outcome) {
            return !outcome.prompts.isEmpty()
                   && outcome.prompts.last() == QString(prompt).replace(QStringLiteral("%1"), t.m_folder.path());
        };
    };
    const auto output = [](const QString& text) {
        return [text](const T&, const Outcome& outcome) { return outcome.output == text; };
    };
    const auto silent = [](const T&, const Outcome& outcome) { return outcome.prompts.isEmpty(); };
    const auto loaded = [](T& t) { t.f.page->setViewData(); };
    const QString backupFile = QStringLiteral("%1/backup.bkq");

    add(QStringLiteral("page load"), [](T& t) {
        t.f.page->setViewData();
        return false;
    });

    Path& tab = add(QStringLiteral("maintenance tab"), [](T& t) {
        t.f.child<QTabWidget>("deviceProfileTabWidget")->setCurrentWidget(t.f.child<QWidget>("MaintenanceTab"));
        return false;
    });
    tab.prepare = [](T& t) {
        auto* tabs = t.f.child<QTabWidget>("deviceProfileTabWidget");
        tabs->setCurrentIndex(tabs->indexOf(t.f.child<QWidget>("MaintenanceTab")) == 0 ? 1 : 0);
    };

    // Each characterisation starts with the other's completion bit set, and
    // the UV scan ratios away from the preset the search starts from: a
    // record or a ratio taken from a reply that was not the value shows.
    Path& uv = add(QStringLiteral("UV factor characterisation"), invoke("on_performuVFactorCharPushButton_clicked"));
    uv.prepare = [](T& t) {
        const QJsonObject ratios{{"uvscanratiolo", 12345}, {"uvscanratiohi", 12346}, {"uvscanratioM1lo", 12347},
                                 {"uvscanratioM1hi", 12348}};
        QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"lampCharacterization", 1}, {"parameters", ratios}}}}));
    };
    uv.succeeded = lastPrompt(QStringLiteral("UV Factor Characterization Completion | The UV Factor Characterization "
                                             "process completed successfully."));
    uv.toldInLastPrompt = true;
    uv.change = QStringList{QStringLiteral("scanHead/lampCharacterization")};
    // A completion record written without its confirmation is read back
    // (each path spells the command its own way).
    uv.confirmedByReadBack = QStringList{QStringLiteral("Param Set LampCharacterization")};
    // A characterisation that wrote its completion record did not fail.
    const QStringList notCompleted{QStringLiteral("process failed"), QStringLiteral("did not start")};
    uv.denials = notCompleted;
    uv.writtenBack = QStringList{QStringLiteral("Param Get uvscanratio")};
    uv.recordRead = QStringLiteral("Param Get LampCharacterization");

    Path& lamp = add(QStringLiteral("lamp characterisation"), invoke("on_performLampCharButton_clicked"));
    lamp.prepare = [](T& t) { QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"lampCharacterization", 2}}}})); };
    lamp.answers = QStringList{QStringLiteral("Apply")};
    lamp.succeeded = lastPrompt(QStringLiteral("Lamp Characterization Completion | The Lamp Characterization process "
                                               "completed successfully."));
    lamp.toldInLastPrompt = true;
    lamp.change = QStringList{QStringLiteral("scanHead/lampCharacterization")};
    lamp.confirmedByReadBack = QStringList{QStringLiteral("PARAM SET LAMPCHARACTERIZATION")};
    lamp.denials = notCompleted;
    lamp.dividing = QStringList{QStringLiteral("Meas extract scanuv")};
    lamp.recordRead = QStringLiteral("PARAM GET LAMPCHARACTERIZATION");

    Path& m1 = add(QStringLiteral("M1 part 2 calibration"),
                   [](T& t) { return t.f.page->m1Part2()->PerformM1Part2Calibration(); });
    m1.succeeded = [](const T&, const Outcome& outcome) { return outcome.returned; };
    // The two factors written one after the other.
    m1.readBackAlways = QStringList{QStringLiteral("CalFluorAdj set UVCR"), QStringLiteral("CalFluorAdj set CRUVFLU")};
    m1.dividing = QStringList{QStringLiteral("caluv get"), QStringLiteral("calwhite get"), QStringLiteral("Meas extract uv ")};

    Path& ratios = add(QStringLiteral("UV scan ratio restore at connection"), [](T& t) {
        t.f.page->restoreInterruptedSettings();
        return false;
    });
    ratios.prepare = [](T& t) {
        QVERIFY(t.f.setState({{"scanHead", QJsonObject{{"parameters", QJsonObject{{"uvscanratiohi", 40000}}}}}}));
        UvScanRatioJournal::note(QString::fromLatin1(SpectroTestAccess::GetSerialNum(spectro)()), QStringLiteral("uvscanratiohi"), 12346);
    };
    ratios.succeeded = lastPrompt(QStringLiteral("UV Scan Ratios Restored | A UV Factor Characterization on this "
                                                 "instrument was interrupted during a scan ratio search.\nThe UV scan "
                                                 "ratio uvscanratiohi was set back to 12346."));
    ratios.toldInLastPrompt = true;
    // A write-back whose reply does not confirm it is read back.
    ratios.confirmedByReadBack = QStringList{QStringLiteral("Param Set uvscanratiohi")};
    ratios.change = QStringList{QStringLiteral("scanHead/parameters/uvscanratiohi")};
    ratios.denials = QStringList{QStringLiteral("could not be set back")};

    Path& backup = add(QStringLiteral("backup"), click("backupButton"));
    backup.answers = QStringList{QStringLiteral("Ok|") + backupFile};
    backup.succeeded = lastPrompt(QStringLiteral("Backup complete | The instrument was backed up to %1.").arg(backupFile));
    backup.toldInLastPrompt = true;
    // A version record whose reply does not confirm it is read back.
    backup.confirmedByReadBack = QStringList{QStringLiteral("SYSTEM CONFIG BACKUPVERSION")};

    Path& restore = add(QStringLiteral("restore"), click("restoreButton"));
    restore.prepare = [backupFile](T& t) {
        QString error;
        const QString path = QString(backupFile).replace(QStringLiteral("%1"), t.m_folder.path());
        QVERIFY2(t.f.source->BackupInstrument(path, &error), qPrintable(error));
        // What the restore puts back.
        QVERIFY(t.f.setState({{"device", QJsonObject{{"samples", 7}}}}));
    };
    restore.answers = QStringList{QStringLiteral("Ok|") + backupFile, QStringLiteral("Ok")};
    restore.succeeded =
        lastPrompt(QStringLiteral("Restore complete | The instrument was restored from %1.").arg(backupFile));
    restore.toldInLastPrompt = true;
    restore.change = QStringList{QStringLiteral("device/samples")};
    restore.denials = QStringList{QStringLiteral("was not restored")};

    Path& date = add(QStringLiteral("date format"), select("dateFormatComboBox", 4));
    date.prepare = loaded;
    date.succeeded = silent;
    date.confirmedByReadBack = QStringList{QStringLiteral("Param Set DateFormat")};

    Path& separator = add(QStringLiteral("decimal separator"), select("decPlaceSepComboBox", 1));
    separator.prepare = loaded;
    separator.succeeded = silent;
    separator.confirmedByReadBack = QStringList{QStringLiteral("Param Set DecimalSeparator")};

    Path& password = add(QStringLiteral("security password"), [](T& t) {
        auto* field = t.f.child<QLineEdit>("securityPwEdit");
        field->setText(QStringLiteral("4711"));
        emit field->returnPressed();
        return false;
    });
    password.prepare = loaded;
    password.succeeded = lastPrompt(QStringLiteral("Set security password | Security password updated"));
    password.toldInLastPrompt = true;

    Path& firmware = add(QStringLiteral("internal firmware restore"), click("internalFirmwareRestorePushButton"));
    firmware.answers = QStringList{QStringLiteral("Ok"), QStringLiteral("Ok|") + DeploymentSettings::serviceAccessCode()};
    // The password question is the last prompt of a restore that went through.
    firmware.succeeded = [](const T&, const Outcome& outcome) {
        return outcome.prompts.size() == 2
               && outcome.prompts.last().startsWith(QLatin1String("Internal Firmware Restore Password"));
    };
    firmware.settledByRestart = QStringList{QStringLiteral("Access Set Level User")};

    Path& factory = add(QStringLiteral("restore factory settings"), click("factorySettingsPushButton"));
    factory.answers = QStringList{QStringLiteral("Ok")};
    factory.prepare = [](T& t) { QVERIFY(t.f.setState({{"device", QJsonObject{{"samples", 7}}}})); };
    factory.change = QStringList{QStringLiteral("device/samples")};
    factory.denials = QStringList{QStringLiteral("could not be restored to factory settings")};
    factory.succeeded = output(QStringLiteral("Restored to factory settings. Please wait for the instrument to perform "
                                              "its power-on cycle."));

    Path& samples = add(QStringLiteral("delete samples"), click("clearSamplesPushButton"));
    samples.answers = QStringList{QStringLiteral("Ok")};
    samples.succeeded = output(QStringLiteral("All samples deleted from instrument"));
    samples.toldAfter = QStringLiteral("Sample Clear All");

    Path& time = add(QStringLiteral("time format"), select("timeFormatComboBox", 1));
    time.prepare = loaded;
    time.succeeded = silent;
    time.confirmedByReadBack = QStringList{QStringLiteral("Param Set TimeFormat")};

    // The head reported open: the calibration goes ahead at once.
    Path& calibration = add(QStringLiteral("calibration"), click("calibratePushButton"));
    calibration.prepare = [](T& t) {
        QVERIFY(t.f.setState({{"measurement", QJsonObject{{"readPosition", 0}, {"calibrated", false}}}}));
    };
    calibration.answers = QStringList{QStringLiteral("Ok")};
    calibration.succeeded = output(QStringLiteral("Calibration Successful."));

    add(QStringLiteral("diagnostics"), click("diagnosticsPushButton"));
    add(QStringLiteral("event log"), click("retrieveLogPushButton"));
    // The remote screen opened and closed: its hand preference and its first picture.
    add(QStringLiteral("remote screen"), click("RemoteControlButton"));
    return all;
}
