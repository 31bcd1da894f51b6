#pragma once

// The fault sweep of the device page and the device procedures, shared by
// the test programs that run it (UnconfirmedRepliesProgram.cpp: each program
// sweeps a group of paths, the longer groups split into shares of their rows,
// so that ctest runs them side by side).
//
// The paths: the page's load and its Maintenance tab, the UV scan ratio
// restore at connection, backup, restore, the regional settings (date,
// time, decimal separator), the security password, the internal firmware
// restore, the factory settings, the deletion of the samples, the
// calibration, the diagnostics, the event log and the remote screen
// (tst_UnconfirmedReplies); the UV factor and the lamp characterisation and
// the M1 part 2 calibration (tst_UnconfirmedCharacterisations0 to 5).
//
// A path's sequence is what the instrument receives in a run without faults.
// Each distinct command of it is faulted on its own row, numbers counting as
// any number and a masked secret as any word (the scan ratio set at every
// step of the search is one command; "calwhite get uvx low factory" and
// "caluv get uvx low factory" are two); letter case counts (the completion
// record read at the start and at the end, spelt differently, are two
// commands). The faults, all through the simulator's reply faults
// (OmbrelSim_FaultReply), on every occurrence of the command:
// - not carried out: its reply garbled, a readable answer of the wrong form,
//   refused; for a command that changes something also lost, and stale (the
//   reply of the command before it) where that can be told from its own
//   reply: not after a plain text command that the instrument confirms with
//   the same word, which nothing tells apart but a read-back (swept where
//   the path reads the command back after every write: the M1 factors);
// - carried out: its reply cut short to its first half, lost or stale, and
//   for a command that changes something also garbled or read as a refusal
//   (a read carried out or not is the same read, but for the progress poll,
//   at which the instrument's job goes on);
// - the instrument unplugged just before its first occurrence.
// A setting step ("Param Set <name> <value>") whose setting the program
// reads back (ConfirmedSetting): not carried out and answered "SUCCESS", on
// every occurrence, where that leaves the instrument otherwise than the clean
// run (the run tells no success). A setting the instrument has no read for
// ("Scan Set Gain", "Param Default", the regional settings' "Param Set"
// by index) is not swept so: its "SUCCESS" is the only word there is.
// Such a step sent more than once is faulted again at its first, middle and
// last occurrence alone (addSettingRows): answered "SUCCESS" where that
// occurrence changes what the instrument holds, carried out with its reply
// garbled or lost. And a second fault in the recovery: the step at its first
// and last occurrence answered "SUCCESS" (or, where the path reads a step
// back when its reply does not confirm it, carried out with its reply lost
// or garbled), then the read of the setting that follows it garbled, lost,
// or answered with the value of another moment (the value sent, or the one
// held before): no value unlike the instrument's is stored, and nothing told
// denies what it holds.
// Values inside the bounds, wrong at one occurrence (addWrongValueRows): a
// read-out value at one count where it divides and at 65534, a read-out
// doubled and halved, a UV factor at 99.99, a factor read of the scan ratio
// search answered with the spot's factor at each step of the first
// sequence's search, both end reads of the completion record "0": no result
// is stored that is neither the clean run's nor the one from before.
// A command the path sends more than once is faulted again on its second,
// third and last occurrence alone: its reply lost (carried out), stale, or
// the instrument unplugged just before it (the restore's last progress poll,
// the scan ratio search's later steps, the later table rows of the lamp).
// Two faults in one run: the raise of the access level carried out with its
// reply lost, garbled, stale or read as a refusal, and then the return to
// the user level that follows it refused or lost.
// Numbers no measurement gives: every read-out and UV factor a path reads
// answered, in its own form, with negative values or with 1e308, on every
// occurrence and, for a command read three times or more, on the middle one
// alone: the run tells no success.
// Numbers within those forms that no measurement gives either, on every
// occurrence: a read-out with a value at the detector's full count (65535,
// saturated), a read-out whose values divide answered with 0.000001 and with
// a denormal, a UV factor of 100 (the factor's ceiling) and, where the path
// searches a scan ratio, every UV factor read the same; and the completion
// record read as "0" at the end of the run. The run tells no success, and
// every result (the other characterisation's bit of the record among them)
// is the clean run's or the one from before.
// Values a path writes back later (the UV scan ratios): their read cut short
// once or on every occurrence, and then the value's second write (the first
// step of the search) refused or the instrument unplugged there; the next
// connection is the program's own restore, and what it says it set back the
// instrument holds.
// Harmless variations, each on every reply of the path at once (a trailing
// blank, CR LF, a leading blank; not on the screen bitmap, whose bytes are
// the picture): the run must tell, return and leave exactly what the clean
// run does.
//
// The characterisations are long (the lamp's run sends some 30000
// commands, most of them hundreds of times: the scan packets, the read-outs,
// the table rows): not every occurrence of those is faulted, only the
// second, third and last, and a fault on every occurrence ends the run at
// the first, so that its row costs the run up to there. Their programs are
// split into shares of the rows; the page's paths are short. All told the
// sweep's programs take some four CPU-minutes.
//
// Each run:
// - applied its fault (the simulator counts the commands its rules hit): a
//   row whose fault hit nothing tests nothing, and fails;
// - tells success only when the instrument confirmed every command that
//   changes something;
// - leaves the instrument at the user level or says that it may not be (a
//   return to the user level is judged by that alone);
// - leaves in the instrument, for each stored result (a ratio, a factor, the
//   compensation tables, the completion record, a setting), the clean run's
//   value or the value it held before; a run that does not leave the clean
//   run's results tells no success. A UV scan ratio the run noted to put
//   back counts as put back at the next connection, as the program does then;
// - says nothing that denies what the instrument holds: no "did not grant
//   access" while the level stays raised, no "was not restored", "process
//   failed" or "could not be set back" while the instrument holds the path's
//   change as the run ends.
//
// The backup path is judged by what the instrument and the chosen file hold
// (checkBackup): its version record, read from the simulator's state, allows
// only a box that tells the backup complete or the record not confirmed, and
// what the box says of the reminder at the next connection must follow the
// reminder's rule on that record; the chosen file is nothing or a whole
// backup file, and a new one when the run tells a backup complete or
// possibly complete. Its own rows (addBackupFileRows): the backup file cut to
// half after the job, over an older whole backup at the chosen path, alone
// and after the last progress poll's reply lost; a file of the user's at the
// part's name. The backup's and the restore's first progress poll carried
// out and read as a refusal (addStopRows). After a backup or a restore the
// instrument goes on with any job it still runs, to its end, before what it
// holds is read: nothing told may deny what it then holds, and a file the
// job writes beside the chosen one is named in what the run says.

#include "DevicePageFixture.h"
#include "RecordingLauncher.h"

#include <QJsonValue>
#include <QMap>
#include <QMetaType>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>

// What a command's reply gets (the simulator's kinds in UnconfirmedRepliesSweep.cpp).
enum class SweepFault {
    // Not carried out.
    Garbled,
    WrongAnswer,
    Refused,
    Lost,
    Stale,
    Unplugged,
    // Carried out.
    CarriedOutGarbled,
    CarriedOutLost,
    CarriedOutRefused,
    CarriedOutStale,
    CutShort,
    // Carried out, and harmless.
    TrailingBlank,
    LineEnd,
    LeadingBlank,
    // Carried out, its reply the injection's text: numbers that read as a
    // reply of the command's form but that no measurement gives.
    NoMeasurement,
    // Carried out, the true reply's numbers changed as the injection's text
    // says ("*2" each doubled, "4=65534" value 4 replaced): a value inside
    // the bounds, wrong.
    ValueChanged,
    // Carried out, answered with the true reply of the first command the
    // pattern matched: a value of an earlier moment.
    EarlierReply,
    // Not carried out, answered "SUCCESS": a setting step the instrument
    // confirmed without taking the setting.
    AnsweredSuccess,
    // No reply fault: the backup file the instrument wrote cut to half after
    // the job (BackupFileCutter), with an older whole backup at the chosen
    // path before the run.
    BackupFileCut,
    // No reply fault: a file of the user's at the backup's part name
    // ("<chosen>.part.bkq") before the run, which it must leave as it was.
    PartPathTaken,
};

// One fault of a row: the commands it hits (a regular expression of the
// command as the instrument reads it), and which of them (0: every one, n:
// the nth of the run).
struct SweepInjection
{
    SweepInjection() = default;
    SweepInjection(const QString& pattern, SweepFault fault, int occurrence = 0, const QByteArray& text = QByteArray(),
                   bool mayNotBeReached = false)
        : pattern(pattern)
        , fault(fault)
        , occurrence(occurrence)
        , text(text)
        , mayNotBeReached(mayNotBeReached)
    {
    }

    QString pattern;
    SweepFault fault = SweepFault::Garbled;
    int occurrence = 0;
    // The reply of a NoMeasurement fault.
    QByteArray text;
    // A later fault that a run which stops earlier, as it should, never
    // reaches: only the faults before it must hit a command.
    bool mayNotBeReached = false;
};
using SweepInjections = QVector<SweepInjection>;
Q_DECLARE_METATYPE(SweepInjections)

class UnconfirmedRepliesSweep
{
public:
    using Fault = SweepFault;
    // The instrument's stored state, one entry per result: objects are
    // opened member by member, an array is one value ("lamp/tables").
    using Stored = QMap<QString, QJsonValue>;

    // The groups of paths, one or more programs each.
    enum class Group {
        // The page's loads and actions.
        Page = 1,
        // The UV factor and the lamp characterisation, the M1 part 2 calibration.
        Characterisations = 2,
    };

    // What a run shows and returns, and what the instrument holds afterwards.
    struct Outcome
    {
        QStringList prompts;
        QString output;
        bool returned = false;
        bool looped = false;
        // The access level at the end of the run.
        QString level;
        // How many commands the run's faults hit.
        int applied = 0;
        // Before the run (after the path's preparation) and after it (at the
        // next connection when the run lost it).
        Stored before;
        Stored after;
        // What the instrument holds as the run ends, before the next connection.
        Stored atEnd;
        // What the next connection says (the UV scan ratios and the scan
        // working settings a run left to set back).
        QStringList nextStart;
        // The backup file at the chosen path before the run (empty: none)
        // and after it (null: none there).
        QByteArray backupBefore;
        QByteArray backupAfter;
        // A file of the user's lay at the backup's part name before the run (PartPathTaken).
        bool partTaken = false;
    };
    struct Path
    {
        QString name;
        // Puts the instrument, the settings and the page in the path's starting state.
        std::function<void(UnconfirmedRepliesSweep&)> prepare;
        // Runs the path; returns what the procedure returned (or false).
        std::function<bool(UnconfirmedRepliesSweep&)> run;
        QStringList answers;
        // Whether the run told success: its success text, or for a path
        // without one, its silence or its return value. Empty for a path
        // that reads and changes nothing but the access level.
        std::function<bool(const UnconfirmedRepliesSweep&, const Outcome&)> succeeded;
        // The success is told in the run's last question, and rests only on
        // the commands before it (the page refresh after a restore is the
        // page load's sequence).
        bool toldInLastPrompt = false;
        // The success is told once this command is answered: what follows
        // it (the page refresh) is the page load's sequence.
        QString toldAfter;
        // Commands whose confirmation the success does not rest on: the
        // restart that follows them puts the instrument where they would.
        QStringList settledByRestart;
        // Commands whose effect the path reads back from the instrument when
        // their reply does not confirm them: carried out with the reply lost,
        // the read shows them done, and the success rests on that read.
        QStringList confirmedByReadBack;
        // Commands the path reads back after every write of them: a stale
        // confirmation is found out there, even after a command confirmed
        // with the same word.
        QStringList readBackAlways;
        // The stored results that make the path's change (their names, or
        // the start of their names): the instrument holds the change when
        // one of them has the clean run's value, not the one from before.
        QStringList change;
        // What the path says when it failed that denies the change: never
        // said while the instrument holds it as the run ends.
        QStringList denials;
        // The reads of values the path writes back later (the start of the
        // command): each is cut short once and on every occurrence, followed
        // by a refusal of, or an unplug at, the first write of the value
        // after the one that follows the read.
        QStringList writtenBack;

        // The read-outs whose values divide (the start of the command): each
        // is also answered below one count, with 0.000001 and a denormal.
        QStringList dividing;
        // The completion record's read at the end of the run, the
        // procedure's own: its last occurrence before the record is written
        // (the write's read-back follows) is answered "0", a record without
        // the other characterisation's bit.
        QString recordRead;
    };

    // Sweeps the paths of `group`, share `share` (from 0) of `shares`: every
    // shares-th row.
    UnconfirmedRepliesSweep(Group group, int share, int shares);

    void initTestCase();
    void cleanup();
    void cleanupTestCase();

    // The rows of the sweep: columns path, command (the faulted command, for
    // the messages), injections, lost (a command that changes something
    // went unconfirmed) and harmless (the run is the clean run's).
    void addRows();
    // One row of addRows().
    void checkRow();

    DevicePageFixture f;
    QTemporaryDir m_folder;

private:
    static QVector<Path> allPaths();
    static const QStringList& characterisations();

    Outcome runPath(const Path& path, const SweepInjections& injections);
    void addPathRows(int p, int* row);
    using AddRow = std::function<void(const QString& name, const SweepInjections& injections, bool lost)>;
    // Whether a row's command left unconfirmed must keep the run from
    // telling success: the command, and whether the instrument carried it out.
    using Unconfirmed = std::function<bool(const QString& command, bool carriedOut)>;
    // Rows of the setting steps the program reads back (ConfirmedSetting),
    // faulted at one occurrence: not carried out and answered "SUCCESS"
    // where that occurrence changes what the instrument holds, carried out
    // with the reply garbled or lost; and the step faulted at its first and
    // last occurrence and then its read-back faulted once too. `traced`:
    // the clean run's trace, `before`: what the instrument held before it.
    static void addSettingRows(const Path& path, const QStringList& sequence, const QByteArray& traced,
                               const Stored& before, const QStringList& patterns,
                               const QMap<QString, QVector<int>>& at, const Unconfirmed& lost, const AddRow& add);
    // Rows whose read-outs and factors are numbers no measurement gives:
    // negative, or huge and finite, on every occurrence and on the middle one.
    static void addMeasurementRows(const QStringList& sequence, const QStringList& patterns,
                                   const QMap<QString, QVector<int>>& at, const AddRow& add);
    // Rows whose numbers lie within the forms' bounds and are still none:
    // a read-out value at the detector's full count, a divisor below one
    // count, a UV factor of 100 or one that reads the same at every read,
    // and the completion record read as "0" at the end of the run.
    static void addBoundRows(const Path& path, const QStringList& sequence, const QStringList& patterns,
                             const QMap<QString, QVector<int>>& at, const AddRow& add);
    // Rows whose values lie inside the bounds and are wrong at one
    // occurrence, which only a second read tells: a read-out value at one
    // count where it divides or at 65534, a read-out doubled or halved, a UV
    // factor of 99.99; a factor read of the scan ratio search answered with
    // the spot's factor, at each step of the first sequence's search; both
    // end reads of the completion record "0" (the start read showed the
    // other characterisation's bit).
    static void addWrongValueRows(const Path& path, const QStringList& sequence, const QStringList& patterns,
                                  const QMap<QString, QVector<int>>& at, const AddRow& add);
    // Rows whose read of a value written back later is cut short, and a
    // write after it fails or the instrument goes away there.
    static void addWrittenBackRows(const Path& path, const QStringList& sequence, const QStringList& patterns,
                                   const QMap<QString, QVector<int>>& at, const AddRow& add);
    void collect();
    void clearFaults();
    // The next connection; what it says.
    QStringList reconnect();
    Stored stored() const;
    // Whether the instrument holds the path's change after a run.
    bool holdsChange(const Path& path, const Outcome& outcome, const Stored& clean) const;
    // A stored result of a path, and what denies it: never said while the
    // instrument holds the result (the clean run's value, not the one from
    // before), whatever else the run left.
    struct ResultDenial
    {
        QString path;
        QString result;
        QStringList denials;
    };
    static const QVector<ResultDenial>& resultDenials();
    // The rows of the backup's and the restore's "Abort", which only a run
    // whose start or last progress poll went unconfirmed sends: each such
    // fault, then the stop's reply faulted. `sequence`: the clean run's.
    void addStopRows(int p, int* row, const QStringList& sequence);
    // Fails when `shown` denies a result of resultDenials() that the run left.
    void checkNoHeldResultDenied(const Path& path, const Outcome& outcome, const Outcome& cleanRun,
                                 const QString& shown) const;

    // The backup path's rows whose backup file is cut after the job: alone,
    // and after the last progress poll's reply lost.
    void addBackupFileRows(int p, int* row, const QStringList& sequence);
    // The backup path, judged by what the instrument and the chosen file
    // hold, not by the words of the box: nothing but a whole backup file is
    // left at the chosen path, and a backup is told complete or possibly
    // complete only when a new one is there; while the instrument holds the
    // backup's version record the last box tells the backup complete or the
    // record as not confirmed; what it says of the reminder at the next
    // connection is what the reminder's rule makes of the instrument's record.
    void checkBackup(const Path& path, const Outcome& outcome, const Outcome& cleanRun, bool toldSuccess,
                     const QString& shown) const;

    QVector<Path> m_paths;
    int m_share = 0;
    int m_shares = 1;
    // The clean run of each path.
    QVector<Outcome> m_clean;
    RecordingLauncher m_launcher;
    QStringList m_log;
    // The simulator's trace of the run without faults, a digit per line of
    // m_log (OmbrelSim_CommandChanges): 1 a change of what the instrument
    // holds, plus 2 a reply that was the one of the command before.
    QByteArray m_changes;
    // The last command of the run's preparation: a stale reply to the
    // run's first command is its reply.
    QString m_lastPrepared;
    // The size of the log at each question of the run.
    QVector<int> m_promptAt;
    // A whole backup of the clean run, put at the chosen path before a run
    // whose new backup file is cut.
    QByteArray m_olderBackup;
    // Whether initTestCase() has run.
    bool m_setUp = false;
};
