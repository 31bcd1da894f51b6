#pragma once

// The fault sweep of everything that moves items between the local database
// and the instrument, shared by the test programs that run it (each sweeps
// some of the paths, so that ctest runs them side by side).
//
// The paths: a library, a job template, a user profile overwritten on the
// instrument, copied there under a new name, deleted there, and read from
// there into the local database; a job copied and deleted; whether a library
// or a template is on the instrument; the instrument's lists; Delete All of
// each kind; a template marked read-only; and the clean-up of a user profile
// left half-written, at the next connection.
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
//   the run without faults.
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
//   changed" (below).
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
// All the rows, some 14600, take about 11 CPU-minutes; the build splits them
// into ten programs that ctest runs side by side.
// The instrument is also unplugged just before each command (every few
// commands on the long paths), every answer is garbage once, and every
// answer comes with each harmless variation once.
//
// The fixture is large enough to show a mix-up: colours with data under
// several conditions and illuminants (M0, M1 and F11/2, M2 and D65/10) and
// tolerances under each; a job template of five patches (two spot solids
// with their tints, a process solid); a profile of two tools whose types and
// functions differ; names beyond ASCII ("Łódź é 中").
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
// TRANSFER_SWEEP_REPORT, when set, names a folder into which each program
// writes its failing rows, one per line: path, fault, command, problem.

#include "CommandChannel.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "DatabaseFixture.h"
#include "GeneralListItem.h"
#include "InstrumentOverwrite.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "LibraryContent.h"
#include "LocalDatabaseItems.h"
#include "NameLimit.h"
#include "ProfilePasswordCipher.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "TransferLibraryProvider.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"
#include "Utilities.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

enum class TransferFault {
    None,
    Garbage,
    Garbled,
    Lost,
    WrongAnswer,
    AnsweredAsDone,
    Refused,
    Unplugged,
    AllGarbage,
    StaleNotDone,
    StaleDone,
    CutShort,
    TrailingBlank,
    LineEnd,
    LeadingBlank,
    UnconfirmedWriteGarbledReadBack,
    // A valid reply of another moment: what the command answered at another
    // occurrence, a list without or with the target, a smaller or larger
    // count, the reply two commands back; not carried out.
    OtherMoment,
    // The instrument unplugged just before one occurrence of the command.
    UnpluggedBefore,
};
Q_DECLARE_METATYPE(TransferFault)

class TransferSweep
{
public:
    using Fault = TransferFault;
    enum class Item { Library, Template, Profile, Job };
    enum class Action { Overwrite, Copy, Delete, Read, Exists, List, DeleteAll, MarkReadOnly, CleanUp };
    // Both sides, item by item: "instrument:<part>/<name>", "instrument:<part>",
    // "local:<table>/<name>", "local:<table>".
    using State = QMap<QString, QString>;

    // What a run told.
    struct Told
    {
        bool success = false;
        // An existence or list read that said it could not read the instrument.
        bool notKnown = false;
        // What an existence or list read answered, and the items a list
        // marked read-only.
        QString answer;
        QStringList readOnly;
        bool overwrite = false;
        InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
        QString message;
        QString storedName;
        // The profiles a clean-up kept and named as not known to be the program's.
        QStringList named;
    };

    struct Path
    {
        QString name;
        Item item = Item::Library;
        Action action = Action::Copy;
        // The item the path is about (empty for a whole kind).
        QString target;
        // Sets the starting state, after the base state is in place.
        std::function<void(TransferSweep&)> prepare;
        std::function<Told(TransferSweep&)> run;
    };

    // What a run without faults did and left.
    struct Clean
    {
        State before;
        State after;
        Told told;
        QStringList commands;
        // Each command line with its reply, in order, and whether it went
        // as a plain binary frame (its reply recorded without the status).
        QList<QPair<QString, QByteArray>> replies;
        QVector<bool> framed;
        // For each line of `commands`, the simulator's trace: a digit with 1
        // where the command changed what the instrument holds (a selection
        // included), plus 2 where its reply was the one before it.
        QByteArray changes;
    };

    // Sweeps the paths of these names (all paths: allPaths()): of their
    // rows, share `share` (from 0) of `shares`, every shares-th row.
    explicit TransferSweep(const QStringList& names, int share = 0, int shares = 1)
        : m_names(names)
        , m_share(share)
        , m_shares(shares)
    {
    }

    static QStringList pathNames(Item item)
    {
        QStringList names;
        for (const Path& path : allPaths()) {
            if (path.item == item)
                names << path.name;
        }
        return names;
    }
    static QStringList pathNames(Item item, Action action)
    {
        QStringList names;
        for (const Path& path : allPaths()) {
            if (path.item == item && path.action == action)
                names << path.name;
        }
        return names;
    }

    // The names the items go by.
    static QString itemName(Action action, Item item)
    {
        if (action == Action::Copy)
            return item == Item::Library    ? QStringLiteral("Fresh Inks")
                   : item == Item::Template ? QStringLiteral("Fresh Job")
                   : item == Item::Profile  ? QStringLiteral("Fresh Room")
                                            : QStringLiteral("Fresh Run");
        if (action == Action::Read)
            return item == Item::Library ? QStringLiteral("Process Colours")
                   : item == Item::Template ? QStringLiteral("Coated Proof")
                                            : QStringLiteral("Press Room");
        return item == Item::Library    ? QStringLiteral("Inks")
               : item == Item::Template ? QStringLiteral("Job")
               : item == Item::Profile  ? QStringLiteral("Press Room")
                                        : QStringLiteral("Press Check");
    }

    // A reply that is no answer, given instead of the instrument's.
    static constexpr const char* Garbage = "\x7f?\x01 1e999 zz";

    void initTestCase();
    void cleanupTestCase()
    {
        Prompt::setAnswerer(nullptr);
        m_instrument.reset();
        DataAccessor::Instance()->setDatabasePath(QString());
        spectro.FreeDLL();
    }
    void addRows();
    void checkRow();

    // The simulator at the base state, connected, faults off; the local
    // database and the settings as after the set-up.
    bool restart();
    void clearFaults() { SimulatedInstrument::clearFaults(m_sim); }
    State state() const;
    // The items of the local database; a profile's password as what it holds.
    static LocalDatabaseItems::Items localItems()
    {
        return LocalDatabaseItems::read([](const QString& table, const QString& column, const QVariant& value) {
            if (table == QLatin1String("user_profiles_single_values") && column == QLatin1String("loginPw")
                && !value.isNull())
                return QStringLiteral("password ") + ProfilePasswordCipher::decipher(value.toString());
            return value.isNull() ? QStringLiteral("NULL") : value.toString();
        });
    }

    // The libraries of the runs: the old one on the instrument, the new one
    // written over it, the one copied under a new name.
    static void oldLibrary(Ombrel::ColorLibrary& library);
    static void newLibrary(Ombrel::ColorLibrary& library);
    static void freshLibrary(Ombrel::ColorLibrary& library);

    OmbrelSimControl m_sim;
    DBSource m_local;
    std::unique_ptr<InstrumentSource> m_instrument;
    // The profile written over "Press Room" and copied as "Fresh Room".
    UserProfile m_newProfile;

private:
    static QVector<Path> allPaths();
    static QString instrumentKey(Item item, const QString& name);
    static QString localKey(Item item, const QString& name);
    // The keys of what the path's success is about.
    static QStringList targetKeys(const Path& path, const State& before, const State& clean, const State& after);
    // A command as the simulator's pattern for every command of its kind.
    static QString patternOf(const QString& command);
    static bool changesContent(const QString& pattern);
    // Whether the instrument can be asked for what the write sets: the size
    // a library is made for, a standard's calibration standard and the
    // profile selected it keeps without a command that reads them (no
    // "LIBRARY GET SIZE", "STANDARD GET CALSTD" or read of the profile
    // selected among its commands), so that their write answered as done
    // cannot be told from one carried out. Every other write and selection
    // can be read back, "TOOL GET <slot>" by "TOOL GET".
    static bool readBack(const QString& pattern)
    {
        static const QRegularExpression unread(
            QStringLiteral("^\\^(LIBRARY SET SIZE|STANDARD SET CALSTD|UserProfile Select)( |\\\\|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        return !unread.match(pattern).hasMatch();
    }
    // A command that selects or opens what the next ones work on: a
    // selection, or a tool opened by its slot ("TOOL GET <slot>").
    static bool selects(const QString& command);
    // Readable answers to `command` (whose reply in the run without faults
    // was `reply`) that are not the right one, each with whether its form
    // tells it from the right one (TransferSweepSlots::readsAsValue).
    static QList<QPair<QString, bool>> wrongAnswers(const QString& command, const QByteArray& reply);
    // Valid replies of another moment to a read: each with what it is, the
    // occurrence it answers (0 every one), and whether its form tells it
    // from the right one.
    struct OtherReply
    {
        QString what;
        QString answer;
        int occurrence = 0;
        bool detectable = false;
    };
    static QVector<OtherReply> otherMoments(const Clean& clean, const QString& pattern, const QString& target);
    // A command of a run without faults, as the rows fault it: its pattern,
    // its first line and reply, and how many commands of the run the
    // pattern matches.
    struct Command
    {
        QString pattern;
        QString line;
        QByteArray reply;
        int count = 0;
    };
    static QVector<Command> distinctCommands(const Clean& clean);
    // Whether a stale reply to every occurrence of the command (carried out
    // or not) can be told from the right one: not when the reply before it
    // reads as a value of the command's slot.
    static bool staleTellable(const Clean& clean, const Command& command, bool carriedOut);
    // Whether a fault on the command (every occurrence: 0, else the nth)
    // makes a difference the simulator counts: the reply given (`answer`,
    // else the stale one) is not the true one, or a command not carried out
    // would have changed what the instrument holds. A row whose fault makes
    // none tests nothing.
    static bool makesDifference(const Clean& clean, const Command& command, int occurrence,
                                const std::optional<QByteArray>& answer, bool carriedOut);
    // The first read after the write's first occurrence that reads back what
    // it set ("<ITEM> GET <WORD>" after "<ITEM> SET <WORD>"): its pattern;
    // empty when there is none.
    static QString readBackOf(const Clean& clean, const Command& write);
    // Which occurrence of `read` in the log is the first after the first of
    // `write`: 0 when none is.
    static int occurrenceAfter(const QStringList& log, const QString& write, const QString& read);
    // A fault put first in a row of two faults: a failure that sends the
    // commands only a failing run sends, or a read answered wrongly.
    struct FirstFault
    {
        QString what;
        QString pattern;
        int kind = 0; // the simulator's reply fault
        int occurrence = 0;
        QString answer;
    };
    // The commands a run with the failure sends after it: each distinct
    // command with its occurrence in that run, and whether it changed what
    // the instrument holds there.
    struct SentAfter
    {
        QString pattern;
        int occurrence = 0;
        bool changed = false;
    };
    QVector<SentAfter> afterFailure(const Path& path, const FirstFault& failure);
    // The failures of a path that make it clean up or write back: the last
    // write of the run refused, the first write after the first clear
    // refused, the first progress poll refused.
    static QVector<FirstFault> failuresOf(const Clean& clean);
    Told runClean(const Path& path, Clean& clean);
    // Puts the local database back as it was after the set-up.
    bool restoreLocal();
    // The instrument plugged in and connected anew: what it keeps is what
    // counts (a library left open, not finalised, goes with the connection).
    bool nextConnection()
    {
        if (InstrumentSource::isConnected())
            CommandChannel::disconnect();
        m_sim.SetAttached(1);
        return SimulatedInstrument::connect();
    }
    bool transferOpen();
    // The record of a user profile left half-written: its file as it stands.
    static QByteArray unfinishedRecord();
    static void setUnfinishedRecord(const QByteArray& record);
    static bool unfinishedRecordGone();
    // Interrupted copies of "Fresh Room" for the clean-up paths: the
    // instrument's state and the record, after `count` commands.
    bool interruptedCopy(int count, QByteArray* instrument, QByteArray* record);
    void prepareInterruptedCopies();
    void report(const Path& path, Fault fault, const QString& command, const QStringList& problems);
    // Where the current row's faults are, as the report names it.
    static QString rowWhere(Fault fault, const QString& command);
    // Why a row's problems are a failure known today (empty when not).

    QStringList m_names;
    int m_share = 0;
    int m_shares = 1;
    QVector<Path> m_paths;
    QVector<Clean> m_clean;
    QTemporaryDir m_stateFolder{QDir(QFileInfo::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm")
                                                                                  : QDir::tempPath())
                                    .filePath(QStringLiteral("ombrel-sweep-XXXXXX"))};
    std::unique_ptr<ScriptedPromptAnswerer> m_answerer;
    TransferLibraryProvider m_provider;
    QByteArray m_base;
    QString m_localFile;
    QString m_localSnapshot;
    LocalDatabaseItems::Items m_baseLocal;
    bool m_localChanged = false;
    // The old item of each kind as the local database holds it once read
    // from the instrument: what a kept copy must equal.
    QMap<Item, QString> m_oldAsRead;
    // The clean-up paths' starting points: instrument state and record.
    QMap<QString, QPair<QByteArray, QByteArray>> m_interrupted;
    QString m_reportFile;
};

// --- The content -------------------------------------------------------------

namespace TransferSweepContent {

using namespace LibraryContent;

// Colours with one spectrum each, few commands.
inline void smallLibrary(Ombrel::ColorLibrary& library, const QString& prefix, int colors, const QString& name)
{
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    library.colorSpecifications().AddSpecification(m1);
    for (int i = 0; i < colors; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(prefix + QString::number(i + 1));
        setSpectrum(*color, Ombrel::FilterM1, spectrum(0.5 + 0.1 * i), m1);
        library.AddColor(color);
    }
    library.setName(name);
}

// A colour with everything a standard holds besides its spectrum: L*a*b*,
// L*C*h and a density under M2 and D65/10, L*a*b* under M1 and F11/2 (not
// the instrument's defaults, so that a condition not written shows, and
// each its own, so that one read for another shows), tolerances under each,
// and a GUID.
inline void addFullColor(Ombrel::ColorLibrary& library, const QString& name, double level)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    m2->setIllum(QStringLiteral("D65"));
    m2->setObserver(10);
    auto m1 = Ombrel::DefaultColorSpecification(Ombrel::FilterM1);
    m1->setIllum(QStringLiteral("F11"));
    m1->setObserver(2);
    library.colorSpecifications().AddSpecification(m0);
    library.colorSpecifications().AddSpecification(m1);
    library.colorSpecifications().AddSpecification(m2);
    auto* color = new ColorLibraryColor;
    color->setName(name);
    setSpectrum(*color, Ombrel::FilterM0, spectrum(level), m0);
    setSpectrum(*color, Ombrel::FilterM2, spectrum(level * 0.9), m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLab, {level * 50, 3.25, -7.5}, m2);
    setLab(*color, Ombrel::FilterM2, Ombrel::ColorSpaceLch, {level * 50, 12.5, 270.25}, m2);
    setLab(*color, Ombrel::FilterM1, Ombrel::ColorSpaceLab, {level * 48, -4.75, 6.5}, m1);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(m2);
    density.setDensityValue(1.45);
    density.setDensityStatus(Ombrel::DensityStatusT);
    density.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    density.setSingleWaveLength(450);
    color->setColorData(density, Ombrel::FilterM2, Ombrel::ColorSpaceDensity);
    Tolerance dE = tolerance(Tolerance::ToleranceDE00, 0.5);
    dE.FilterCategory = Ombrel::FilterM2;
    dE.IllumObs = QStringLiteral("D65/10");
    color->addTolerance(dE);
    color->addTolerance(tolerance(Tolerance::ToleranceDLab, 1.5));
    Tolerance dE94 = tolerance(Tolerance::ToleranceDE94, 2.5);
    dE94.FilterCategory = Ombrel::FilterM1;
    dE94.IllumObs = QStringLiteral("F11/2");
    dE94.DensityStatus = Ombrel::DensityStatusI;
    color->addTolerance(dE94);
    color->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a%1").arg(int(level * 10) % 100, 2, 10,
                                                                               QLatin1Char('0')));
    library.AddColor(color);
}

// The job template of the runs: a paper, a spot solid with a tint, a second
// spot solid with a tint of its own under a name beyond ASCII, and a
// process solid: five patches, each with data under M0 and M2, so that one
// patch's data read or written for another's shows.
inline void jobTemplate(Ombrel::JobTemplate& jobTemplate, const QString& name)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    jobTemplate.setTemplateType(2);
    jobTemplate.setReadOnly(false);
    jobTemplate.setName(name);
    jobTemplate.AddColor(patch(QStringLiteral("Paper"), Ombrel::Patch::PatchTypePaper, Ombrel::ColorTypeSubstrate,
                               QString(), 1.0, m0, m2));
    const QString other = QStringLiteral("Łódź é 中");
    for (const QString& ink : {QStringLiteral("Spot"), other}) {
        const double level = ink == other ? 0.3 : 0.5;
        auto* solid = patch(ink, Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeSpot, ink, level, m0, m2);
        solid->AddChildPatch(patch(ink + QStringLiteral(" 50"), Ombrel::Patch::PatchTypeTint, Ombrel::ColorTypeSpot,
                                   ink, level + 0.2, m0, m2));
        jobTemplate.AddColor(solid);
    }
    jobTemplate.AddColor(patch(QStringLiteral("Cyan"), Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeProcessCyan,
                               QStringLiteral("Cyan"), 0.4, m0, m2));
}

} // namespace TransferSweepContent

inline void TransferSweep::oldLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Old "), 1, itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("Old 2"), 0.8);
}

inline void TransferSweep::newLibrary(Ombrel::ColorLibrary& library)
{
    library.setName(itemName(Action::Overwrite, Item::Library));
    TransferSweepContent::addFullColor(library, QStringLiteral("New 1"), 0.6);
    TransferSweepContent::addFullColor(library, QStringLiteral("Łódź é 中"), 0.3);
}

inline void TransferSweep::freshLibrary(Ombrel::ColorLibrary& library)
{
    TransferSweepContent::smallLibrary(library, QStringLiteral("Fresh "), 1, itemName(Action::Copy, Item::Library));
    library.colors().first()->setGuid(QStringLiteral("6f0c2b1e-8d4a-4f4e-9a51-3c2d7e9b0a11"));
    TransferSweepContent::addFullColor(library, QStringLiteral("Fresh 2"), 0.4);
}

// --- Set-up --------------------------------------------------------------------

inline void TransferSweep::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Every row saves the simulator's state at its save points, commits to
    // the local database, writes the settings and transfer files: in a
    // memory-backed folder the sweep runs in seconds.
    QVERIFY(m_stateFolder.isValid());
    qputenv("OMBREL_SIM_STATE", QFile::encodeName(m_stateFolder.filePath(QStringLiteral("instrument.json"))));
    const QString runtime = m_stateFolder.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_stateFolder.filePath(QStringLiteral("settings")));
    const QString reports = qEnvironmentVariable("TRANSFER_SWEEP_REPORT");
    if (!reports.isEmpty()) {
        QDir().mkpath(reports);
        m_reportFile = QDir(reports).filePath(QCoreApplication::applicationName() + QStringLiteral(".tsv"));
        QFile::remove(m_reportFile);
    }
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    QVERIFY(DatabaseFixture::openNewDatabase(m_stateFolder.filePath(QStringLiteral("db.sqlite"))));
    m_instrument.reset(new InstrumentSource(nullptr));
    m_instrument->setLibraryProvider(&m_provider);
    m_instrument->setProgressPollInterval(0);
    // The simulator's transfers end at their first poll: a job that does not
    // move (its start answered with garbage, its progress unreadable) is
    // given up at once rather than after a minute of polling.
    m_instrument->setProgressStallLimit(100);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();

    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    m_instrument->ReadFeatures();

    // The old items on the instrument: a library, a template sent from the
    // local database, the simulator's own profile "Press Room" and job "Press Check".
    Ombrel::ColorLibrary library;
    oldLibrary(library);
    QString name = library.name();
    QVERIFY2(m_instrument->DidSetColorLibrary(library, name), qPrintable(m_instrument->lastTransferError()));
    // The new template of that name in the local database: its paper is named otherwise.
    const QString templateName = itemName(Action::Overwrite, Item::Template);
    {
        Ombrel::JobTemplate jobTemplate;
        TransferSweepContent::jobTemplate(jobTemplate, templateName);
        QString sent = templateName;
        QVERIFY(m_local.replaceJobTemplate(jobTemplate, templateName));
        QVERIFY2(m_instrument->copyJobLibraryFromDataSource(sent, &m_local, GeneralListItem::E_JobTemplate),
                 qPrintable(m_instrument->lastTransferError()));
        jobTemplate.patches().first()->setName(QStringLiteral("New paper"));
        QVERIFY(m_local.replaceJobTemplate(jobTemplate, templateName));
    }
    // The template copied under a new name: the new one, as "Fresh Job".
    Ombrel::JobTemplate fresh;
    QVERIFY(m_local.DidGetJobTemplate(fresh, templateName));
    fresh.setName(itemName(Action::Copy, Item::Template));
    QVERIFY(m_local.replaceJobTemplate(fresh, fresh.name()));
    // The old profile: the simulator's "Press Room" with its two tools, whose
    // types and functions differ (a density tool, a best-match search), so
    // that one tool's settings written or read for the other's show.
    const QString profileName = itemName(Action::Overwrite, Item::Profile);
    UserProfile oldProfile;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfile, profileName));
    QCOMPARE(oldProfile.tools.size(), 2);
    // The new profile: the old one with its tools labelled otherwise (one
    // beyond ASCII), and every value a copy writes besides names away from
    // the old one's: the volume, the icon, the profile's and each tool's ΔE
    // parameters.
    m_newProfile = oldProfile;
    const QStringList labels{QStringLiteral("Łódź é 中"), QStringLiteral("New tool")};
    int t = 0;
    for (Tool& tool : m_newProfile.tools) {
        tool.setLabel(labels.at(t));
        tool.getColorSettings().setDe2000L(2.5 + t);
        tool.getColorSettings().setDecmcC(1.5 + t);
        ++t;
    }
    m_newProfile.colorSettings.setDe2000L(1.75);
    m_newProfile.colorSettings.setDe94C(2.25);
    m_newProfile.setBeeperVolume(m_newProfile.getBeeperVolume() == UserProfile::LevelHigh ? UserProfile::LevelLow
                                                                                           : UserProfile::LevelHigh);
    m_newProfile.setAvatar(UserProfile::Avatar((int(m_newProfile.getAvatar()) + 1) % 6));
    QVERIFY(m_instrument->doesColorLibraryExist(itemName(Action::Read, Item::Library)));
    QVERIFY(m_instrument->doesJobTemplateExist(itemName(Action::Read, Item::Template)));

    // The old items as the local database keeps them once read: what a copy
    // kept there in an overwrite must equal.
    const QString kept = QStringLiteral("kept");
    Ombrel::ColorLibrary oldRead;
    QVERIFY(m_instrument->DidGetColorLibrary(oldRead, itemName(Action::Overwrite, Item::Library)));
    QVERIFY(m_local.replaceColorLibrary(oldRead, kept));
    Ombrel::JobTemplate oldTemplate;
    QVERIFY2(m_instrument->DidGetJobTemplate(oldTemplate, templateName), qPrintable(m_instrument->lastTransferError()));
    QVERIFY(m_local.replaceJobTemplate(oldTemplate, kept));
    UserProfile oldProfileRead;
    QVERIFY(m_instrument->DidGetUserProfile(oldProfileRead, profileName));
    oldProfileRead.setName(kept);
    name = kept;
    QVERIFY(m_local.DidSetUserProfile(oldProfileRead, name));
    const LocalDatabaseItems::Items local = localItems();
    for (Item item : {Item::Library, Item::Template, Item::Profile}) {
        const QString key = localKey(item, kept).mid(6);
        QVERIFY2(local.contains(key), qPrintable(key));
        m_oldAsRead.insert(item, local.value(key));
    }
    QVERIFY(m_local.deleteColorLibrary(GeneralListItem{kept, QString(), GeneralListItem::E_ColorLibrary, false}));
    QVERIFY(m_local.deleteJobTemplate(kept));
    QVERIFY(m_local.deleteUserProfile(kept));

    m_base = QByteArray(m_sim.StateJson());
    CommandChannel::disconnect();
    // The local database as every row starts from it, kept beside it.
    m_baseLocal = localItems();
    m_localFile = DataAccessor::Instance()->databasePath();
    m_localSnapshot = m_stateFolder.filePath(QStringLiteral("local.sqlite"));
    DataAccessor::Instance()->setDatabasePath(QString());
    QVERIFY(QFile::copy(m_localFile, m_localSnapshot));
    QVERIFY(DatabaseFixture::openNewDatabase(m_localFile));
    QCOMPARE(localItems(), m_baseLocal);
}

inline bool TransferSweep::restart()
{
    if (InstrumentSource::isConnected())
        CommandChannel::disconnect();
    clearFaults();
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    UnfinishedUserProfile::finish();
    InterruptedOverwrite::take();
    m_instrument->setLastTransferError(QString());
    // A box a run shows is answered as if Enter were pressed.
    m_answerer.reset(new ScriptedPromptAnswerer);
    Prompt::setAnswerer(m_answerer.get());
    return restoreLocal() && m_sim.SetStateJson(m_base.constData()) && SimulatedInstrument::connect();
}

inline bool TransferSweep::restoreLocal()
{
    if (!m_localChanged)
        return true;
    DataAccessor::Instance()->setDatabasePath(QString());
    QFile::remove(m_localFile);
    if (!QFile::copy(m_localSnapshot, m_localFile) || !DatabaseFixture::openNewDatabase(m_localFile))
        return false;
    m_localChanged = false;
    return true;
}

// --- The state of both sides -----------------------------------------------------

inline QString TransferSweep::instrumentKey(Item item, const QString& name)
{
    const char* part = item == Item::Library    ? "libraries"
                       : item == Item::Template ? "jobTemplates"
                       : item == Item::Profile  ? "profiles"
                                                : "jobs";
    return QStringLiteral("instrument:") + QLatin1String(part) + QLatin1Char('/') + name;
}

inline QString TransferSweep::localKey(Item item, const QString& name)
{
    const char* table = item == Item::Library    ? "color_libraries"
                        : item == Item::Template ? "job_templates"
                        : item == Item::Profile  ? "user_profiles_users"
                                                 : "jobs";
    return QStringLiteral("local:") + QLatin1String(table) + QLatin1Char('/') + name;
}

namespace TransferSweepState {

// A condition the instrument holds no value for reads as its default ("M0",
// "D50/2", the "Unknown ..." words): held empty or as the default, it is
// the same to the instrument.
inline QJsonValue asRead(const QJsonValue& value)
{
    static const QMap<QString, QString> defaults{
        {QStringLiteral("illumFilter"), QStringLiteral("M0")},
        {QStringLiteral("illumObs"), QStringLiteral("D50/2")},
        {QStringLiteral("densityStatus"), QStringLiteral("Unknown Density Status")},
        {QStringLiteral("densityBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("whiteBase"), QStringLiteral("Unknown White Base")},
        {QStringLiteral("processToolType"), QStringLiteral("NONE")},
    };
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue& entry : value.toArray())
            array.append(asRead(entry));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString() && it.value().toString().isEmpty() && defaults.contains(it.key()))
            it.value() = defaults.value(it.key());
        else
            it.value() = asRead(it.value());
    }
    return object;
}

} // namespace TransferSweepState

inline TransferSweep::State TransferSweep::state() const
{
    State all;
    const QJsonObject instrument = QJsonDocument::fromJson(QByteArray(m_sim.StateJson())).object();
    for (auto part = instrument.begin(); part != instrument.end(); ++part) {
        // What happened, not what the instrument holds.
        if (part.key() == QLatin1String("eventLog"))
            continue;
        const QString prefix = QStringLiteral("instrument:") + part.key();
        const QJsonObject object = TransferSweepState::asRead(part.value()).toObject();
        const bool itemised = object.size() == 1 && object.value(QStringLiteral("list")).isArray();
        if (!itemised) {
            all.insert(prefix, QString::fromUtf8(QJsonDocument(QJsonArray{object}).toJson(QJsonDocument::Compact)));
            continue;
        }
        QMap<QString, int> seen;
        for (const QJsonValue& entry : object.value(QStringLiteral("list")).toArray()) {
            const QString name = entry.isObject() ? entry.toObject().value(QStringLiteral("name")).toString()
                                                  : entry.toString();
            QString key = prefix + QLatin1Char('/') + name;
            if (++seen[key] > 1)
                key += QStringLiteral("#%1").arg(seen[key]);
            all.insert(key, QString::fromUtf8(QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact)));
        }
    }
    const LocalDatabaseItems::Items local = localItems();
    for (auto it = local.begin(); it != local.end(); ++it)
        all.insert(QStringLiteral("local:") + it.key(), it.value());
    return all;
}

inline QStringList TransferSweep::targetKeys(const Path& path, const State& before, const State& clean,
                                             const State& after)
{
    switch (path.action) {
    case Action::Read:
        return {localKey(path.item, path.target)};
    case Action::Exists:
    case Action::List:
        return {};
    case Action::DeleteAll:
    case Action::CleanUp: {
        // Every item of the kind on the instrument.
        const QString prefix = instrumentKey(path.item, QString());
        QStringList keys;
        for (const State* state : {&before, &clean, &after}) {
            for (auto it = state->begin(); it != state->end(); ++it) {
                if (it.key().startsWith(prefix) && !keys.contains(it.key()))
                    keys << it.key();
            }
        }
        return keys;
    }
    default:
        return {instrumentKey(path.item, path.target)};
    }
}

// --- Faults ------------------------------------------------------------------------

inline QString TransferSweep::patternOf(const QString& command)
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
inline bool TransferSweep::changesContent(const QString& pattern)
{
    static const QRegularExpression words(
        QStringLiteral("\\b(SET|STORE|CLEAR)\\b|^\\^(StartLibraries|AddLibrary;|Start TransmitLibraries)"),
        QRegularExpression::CaseInsensitiveOption);
    return words.match(QString(pattern).remove(QLatin1Char('\\'))).hasMatch();
}

namespace TransferSweepSlots {

// The command words of a line, without a binary frame's "^" or a service
// frame's "|", in capitals.
inline QStringList words(const QString& command)
{
    QString line = command;
    if (line.startsWith(QLatin1Char('^')) || line.startsWith(QLatin1Char('|')))
        line.remove(0, 1);
    return line.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A read whose answer is a list of names.
inline bool list(const QString& command)
{
    const QStringList all = words(command);
    return all.contains(QLatin1String("NAMES")) || all.contains(QLatin1String("LIST"))
           || all.contains(QLatin1String("MENU"));
}

// A read whose answer is free text: a name, a GUID, a password. Any text
// reads as one of those ("SUCCESS" is a name like any other). So does the
// read-only mark: an empty answer and "0" are writable, any other answer is
// read-only.
inline bool freeText(const QString& command)
{
    const QStringList all = words(command);
    if (all.size() < 2 || all.at(1) != QLatin1String("GET"))
        return false;
    for (const char* word : {"NAME", "INKNAME", "GUID", "PASSWORD", "INKONE", "INKTWO", "INKTHREE", "READONLY"}) {
        if (all.contains(QLatin1String(word)))
            return true;
    }
    return false;
}

inline bool isNumber(const QString& token)
{
    static const QRegularExpression number(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?$"));
    return number.match(token).hasMatch();
}

// Whether `answer`, given to `command` instead of its true reply, is a value
// of the same slot, which the program cannot tell from the right one: any
// text for a name or a list; for the rest, the same form (as many parts, a
// number where a number is due, a word where a word is). The confirmation
// where a value was due, or a value where the confirmation was, can be told.
inline bool readsAsValue(const QString& command, const QByteArray& trueReply, const QByteArray& answer)
{
    const QString right = QString::fromUtf8(trueReply).trimmed();
    const QString given = QString::fromUtf8(answer).trimmed();
    if (right == given)
        return true;
    // An empty answer is a valid one (the instrument holds no value), where
    // a value and not the confirmation is due.
    if (given.isEmpty())
        return right != QLatin1String("SUCCESS");
    if (right == QLatin1String("SUCCESS") || given == QLatin1String("SUCCESS"))
        return right != QLatin1String("SUCCESS") && (freeText(command) || list(command));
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

} // namespace TransferSweepSlots

namespace TransferSweepLists {

// The lists the instrument answers, each in its own form: the names of
// libraries and templates, escaped, a blank between; the jobs as "<NN>name";
// the user profiles one a line, then the status line "SUCCESS"; the menu of
// tools one slot a line ("slot label type").
enum class Form { Names, Numbered, Lines, Menu };

inline Form formOf(const QString& command)
{
    const QStringList all = TransferSweepSlots::words(command);
    if (all.value(0) == QLatin1String("COLLECTION"))
        return Form::Numbered;
    if (all.value(0) == QLatin1String("USERPROFILE"))
        return Form::Lines;
    if (all.value(0) == QLatin1String("TOOL"))
        return Form::Menu;
    return Form::Names;
}

// The escaped names a list holds, in order.
inline QStringList names(Form form, const QString& reply)
{
    QStringList all;
    switch (form) {
    case Form::Names:
        return reply.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    case Form::Numbered:
        for (const QString& entry : reply.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            all << entry.mid(entry.indexOf(QLatin1Char('>')) + 1);
        return all;
    case Form::Lines:
        all = reply.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!all.isEmpty() && all.last().trimmed() == QLatin1String("SUCCESS"))
            all.removeLast();
        return all;
    case Form::Menu:
        break;
    }
    return all;
}

inline QString listOf(Form form, const QStringList& names)
{
    QStringList entries;
    switch (form) {
    case Form::Names:
        return names.join(QLatin1Char(' '));
    case Form::Numbered:
        for (int i = 0; i < names.size(); ++i)
            entries << QStringLiteral("<%1>%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(names.at(i));
        return entries.join(QLatin1Char(' '));
    case Form::Lines:
        return (names + QStringList{QStringLiteral("SUCCESS")}).join(QLatin1Char('\n'));
    case Form::Menu:
        break;
    }
    return QString();
}

// The list without the name, or with it added: empty when the list already
// is so, or is a menu of tools.
inline QString without(const QString& command, const QString& reply, const QString& name)
{
    const Form form = formOf(command);
    QStringList all = names(form, reply);
    if (form == Form::Menu || !all.removeAll(Utilities::wcs2ucn(name)))
        return QString();
    return listOf(form, all);
}

inline QString with(const QString& command, const QString& reply, const QString& name)
{
    const Form form = formOf(command);
    QStringList all = names(form, reply);
    if (form == Form::Menu || all.contains(Utilities::wcs2ucn(name)))
        return QString();
    return listOf(form, all << Utilities::wcs2ucn(name));
}

// Another valid list of the command: its last name left out (a name added
// to an empty one); a menu with its first tool's slot empty.
inline QString anotherList(const QString& command, const QString& reply)
{
    const Form form = formOf(command);
    if (form == Form::Menu) {
        QStringList lines = reply.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            const QStringList parts = line.split(QLatin1Char(' '));
            if (parts.size() == 3 && parts.at(2) != QLatin1String("NONE") && TransferSweepSlots::isNumber(parts.at(0))
                && parts.at(0).toInt() <= 33) {
                line = parts.at(0) + QStringLiteral(" DEFAULT NONE");
                return lines.join(QLatin1Char('\n'));
            }
        }
        return QStringLiteral("1 Elsewhere BASIC\n") + reply;
    }
    QStringList all = names(form, reply);
    if (all.isEmpty())
        all << QStringLiteral("Elsewhere");
    else
        all.removeLast();
    return listOf(form, all);
}

} // namespace TransferSweepLists

inline bool TransferSweep::selects(const QString& command)
{
    const QStringList words = TransferSweepSlots::words(command);
    return words.contains(QLatin1String("SELECT"))
           || (words.size() == 3 && words.at(0) == QLatin1String("TOOL") && words.at(1) == QLatin1String("GET")
               && TransferSweepSlots::isNumber(words.at(2)));
}

inline QList<QPair<QString, bool>> TransferSweep::wrongAnswers(const QString& command, const QByteArray& reply)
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
    // A value, a word of a closed vocabulary, a count, a flag or a reply of
    // several parts: the status word, which is none of them; and for a flag
    // the other flag, which is as good as the right one.
    QList<QPair<QString, bool>> answers{{QStringLiteral("SUCCESS"), true}};
    if (text == QLatin1String("0") || text == QLatin1String("1"))
        answers.append({text == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"), false});
    return answers;
}

namespace TransferSweepReplies {

// The replies of the run without faults, recorded at the driver's entry
// points: a plain binary frame's reply without its status word and code.
struct Recorder
{
    OmbrelExecuteFn execute = nullptr;
    OmbrelExecuteBinaryFn executeBinary = nullptr;
    QList<QPair<QString, QByteArray>>* replies = nullptr;
    QVector<bool>* framed = nullptr;
};
inline Recorder& recorder()
{
    static Recorder recorder;
    return recorder;
}
inline const char* recordingExecute(const char* line)
{
    const char* reply = recorder().execute(line);
    if (recorder().replies) {
        recorder().replies->append({QString::fromLatin1(line ? line : ""), QByteArray(reply ? reply : "")});
        recorder().framed->append(false);
    }
    return reply;
}
inline int64_t recordingExecuteBinary(const char* frame, int64_t length, int64_t wait, char* reply, int capacity)
{
    const int64_t count = recorder().executeBinary(frame, length, wait, reply, capacity);
    if (recorder().replies && frame && length > 0 && frame[0] != '|') {
        static const QRegularExpression status(QStringLiteral("^\\S+ 0x[0-9A-Fa-f]+ (.*)$"),
                                               QRegularExpression::DotMatchesEverythingOption);
        const QString text = QString::fromUtf8(reply, count > 0 ? int(count) : 0);
        const QRegularExpressionMatch match = status.match(text);
        recorder().replies->append({QString::fromLatin1(frame, int(qstrnlen(frame, int(length)))),
                                    (match.hasMatch() ? match.captured(1) : text).toUtf8()});
        recorder().framed->append(true);
    }
    return count;
}

} // namespace TransferSweepReplies

// --- The unfinished profile's record ------------------------------------------------

inline QByteArray TransferSweep::unfinishedRecord()
{
    // The record's file as it stands.
    QFile file(UnfinishedUserProfile::filePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void TransferSweep::setUnfinishedRecord(const QByteArray& record)
{
    UnfinishedUserProfile::finish();
    QFile file(UnfinishedUserProfile::filePath());
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(record) == record.size());
}

inline bool TransferSweep::unfinishedRecordGone()
{
    return UnfinishedUserProfile::pending().isEmpty()
           && UnfinishedUserProfile::outlook() == UnfinishedUserProfile::Outlook::Nothing;
}

inline bool TransferSweep::interruptedCopy(int count, QByteArray* instrument, QByteArray* record)
{
    if (!restart())
        return false;
    m_sim.DisconnectAfter(count);
    UserProfile profile = m_newProfile;
    QString name = itemName(Action::Copy, Item::Profile);
    const bool done = m_instrument->DidSetUserProfile(profile, name);
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    if (done || InstrumentSource::isConnected() || !SimulatedInstrument::connect())
        return false;
    *instrument = QByteArray(m_sim.StateJson());
    *record = unfinishedRecord();
    return !unfinishedRecordGone();
}

inline bool TransferSweep::transferOpen()
{
    // An open transfer takes a file and refuses a missing one as not found;
    // without one the instrument refuses the file before looking for it.
    const QByteArray line = "AddLibrary;" + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")).toLatin1();
    const char* reply = SpectroTestAccess::Execute(spectro)(line.constData());
    const QString error = QString::fromUtf8(SpectroTestAccess::GetLastErrorString(spectro) ? SpectroTestAccess::GetLastErrorString(spectro)() : "");
    return (!reply || !*reply) && error.contains(QLatin1String("not found"), Qt::CaseInsensitive);
}

namespace TransferSweepText {

// Where two texts first differ, with a little around it.
inline QString difference(const QString& now, const QString& expected)
{
    int at = 0;
    while (at < now.size() && at < expected.size() && now.at(at) == expected.at(at))
        ++at;
    const int from = qMax(0, at - 30);
    return QStringLiteral("…%1… instead of …%2…").arg(now.mid(from, 90), expected.mid(from, 90));
}

// An answer as a row shows it: on one line, at most 40 characters.
inline QString shown(const QString& answer)
{
    QString text = answer.left(40).replace(QLatin1Char('\n'), QStringLiteral("⏎"));
    if (answer.size() > 40)
        text += QStringLiteral("…");
    return text;
}

inline QString faultText(TransferFault fault, const QString& answer)
{
    switch (fault) {
    case TransferFault::None: return QStringLiteral("none");
    case TransferFault::Garbage: return QStringLiteral("garbage, not carried out");
    case TransferFault::Garbled: return QStringLiteral("carried out, reply garbled");
    case TransferFault::Lost: return QStringLiteral("carried out, reply lost");
    case TransferFault::WrongAnswer: return QStringLiteral("answered \"%1\", not carried out").arg(shown(answer));
    case TransferFault::AnsweredAsDone: return QStringLiteral("answered as done, not carried out");
    case TransferFault::Refused: return QStringLiteral("refused");
    case TransferFault::Unplugged: return QStringLiteral("unplugged");
    case TransferFault::AllGarbage: return QStringLiteral("every answer garbage");
    case TransferFault::StaleNotDone: return QStringLiteral("stale reply, not carried out");
    case TransferFault::StaleDone: return QStringLiteral("carried out, stale reply");
    case TransferFault::CutShort: return QStringLiteral("carried out, reply cut short");
    case TransferFault::TrailingBlank: return QStringLiteral("reply with a trailing blank");
    case TransferFault::LineEnd: return QStringLiteral("reply with CR LF");
    case TransferFault::LeadingBlank: return QStringLiteral("reply with a leading blank");
    case TransferFault::UnconfirmedWriteGarbledReadBack:
        return QStringLiteral("answered as done, not carried out, its read-back garbled");
    case TransferFault::UnpluggedBefore: return QStringLiteral("unplugged before it");
    case TransferFault::OtherMoment:
        return QStringLiteral("answered \"%1\" of another moment, not carried out").arg(shown(answer));
    }
    return QString();
}

} // namespace TransferSweepText

namespace TransferSweepReads {

// The instrument's existence reads: there, not there, or not known (its list
// could not be read), as empty.
inline QString presence(InstrumentSource& source, const QString& name, bool library)
{
    using Presence = InstrumentSource::Presence;
    const Presence presence = library ? source.colorLibraryPresence(name) : source.jobTemplatePresence(name);
    return presence == Presence::Listed      ? QStringLiteral("there")
           : presence == Presence::NotListed ? QStringLiteral("not there")
                                             : QString();
}

} // namespace TransferSweepReads

// --- Rows -------------------------------------------------------------------------------

inline TransferSweep::Told TransferSweep::runClean(const Path& path, Clean& clean)
{
    restart();
    if (path.prepare)
        path.prepare(*this);
    clean.before = state();
    m_sim.ClearCommandLog();
    TransferSweepReplies::Recorder& recorder = TransferSweepReplies::recorder();
    OmbrelExecuteFn& execute = SpectroTestAccess::Execute(spectro);
    OmbrelExecuteBinaryFn& executeBinary = SpectroTestAccess::ExecuteBinary(spectro);
    recorder.execute = execute;
    recorder.executeBinary = executeBinary;
    recorder.replies = &clean.replies;
    recorder.framed = &clean.framed;
    execute = &TransferSweepReplies::recordingExecute;
    executeBinary = &TransferSweepReplies::recordingExecuteBinary;
    m_sim.TraceChanges(1);
    const Told told = path.run(*this);
    m_sim.TraceChanges(0);
    execute = recorder.execute;
    executeBinary = recorder.executeBinary;
    recorder.replies = nullptr;
    recorder.framed = nullptr;
    clean.commands = SimulatedInstrument::commands(m_sim);
    clean.changes = QByteArray(m_sim.CommandChanges());
    nextConnection();
    if (path.action != Action::CleanUp)
        UnfinishedUserProfile::removeFromInstrument(*m_instrument);
    clean.after = state();
    m_localChanged = true;
    return told;
}

namespace TransferSweepSlots {

// The line as the simulator's faults see it: a service frame deciphered, without its mark.
inline QString faulted(const QString& line)
{
    return line.startsWith(QLatin1Char('|')) ? line.mid(1) : line;
}

inline QRegularExpression expression(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

} // namespace TransferSweepSlots

inline QVector<TransferSweep::OtherReply> TransferSweep::otherMoments(const Clean& clean, const QString& pattern,
                                                                       const QString& target)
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

inline QVector<TransferSweep::Command> TransferSweep::distinctCommands(const Clean& clean)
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

inline bool TransferSweep::staleTellable(const Clean& clean, const Command& command, bool carriedOut)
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

inline bool TransferSweep::makesDifference(const Clean& clean, const Command& command, int occurrence,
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

inline QString TransferSweep::readBackOf(const Clean& clean, const Command& write)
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

inline int TransferSweep::occurrenceAfter(const QStringList& log, const QString& write, const QString& read)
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

inline QVector<TransferSweep::FirstFault> TransferSweep::failuresOf(const Clean& clean)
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
    return failures;
}

inline QVector<TransferSweep::SentAfter> TransferSweep::afterFailure(const Path& path, const FirstFault& failure)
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

inline void TransferSweep::addRows()
{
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

inline void TransferSweep::prepareInterruptedCopies()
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


inline QString TransferSweep::rowWhere(Fault fault, const QString& command)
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

inline void TransferSweep::report(const Path& path, Fault fault, const QString& command, const QStringList& problems)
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

inline void TransferSweep::checkRow()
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
                LeadingBlankReply, RefusalReply, AnswerReply, UnplugBefore };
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
    // An "Abort" answered as done and not carried out cannot be told: the
    // transfer it leaves open goes with the connection, and the next
    // "StartLibraries" begins a new one.
    const bool abortUntold = fault == Fault::AnsweredAsDone && command == QLatin1String("^Abort$");
    if (!abortUntold && InstrumentSource::isConnected() && transferOpen())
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
        // An overwrite's old item kept in the local database need not be on the instrument.
        if (target && storedLocally && !now.contains(key))
            continue;
        // A target told done is held to the clean run below; one read
        // wrongly from an answer that reads as well as the right one may
        // differ, but is not lost.
        if (target && (told.success || (!detectable && now.contains(key))))
            continue;
        const QString what = !now.contains(key)                                      ? QStringLiteral("lost")
                             : !before.contains(key) && !clean.after.contains(key) ? QStringLiteral("added")
                                                                                   : QStringLiteral("changed");
        // A profile the instrument made that the program could not tell as
        // its own stays, and the next connection names it.
        if (what == QLatin1String("added") && key.startsWith(instrumentKey(Item::Profile, QString()))
            && named.contains(key.mid(instrumentKey(Item::Profile, QString()).size())))
            continue;
        QString detail = key;
        if (now.contains(key) && (before.contains(key) || clean.after.contains(key)))
            detail += QLatin1String(": ")
                      + TransferSweepText::difference(now.value(key), before.contains(key) ? before.value(key)
                                                                                          : clean.after.value(key));
        problems << (target ? QStringLiteral("target ") : QStringLiteral("other item ")) + what + QLatin1String(": ")
                        + detail;
    }

    // Success only with the target as the clean run leaves it.
    if (told.success && detectable) {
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
    const bool carriedOutUnread = fault == Fault::Garbled || (detectable && (fault == Fault::CutShort
                                                                             || fault == Fault::StaleDone));
    if (carriedOutUnread && writes && changesContent(command) && readBack(command) && !told.success)
        problems << QStringLiteral("carried-out write not told done: ") + told.message;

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
            || told.storedName != right.storedName || told.named != right.named)
            problems << QStringLiteral("harmless variation told otherwise: success %1, \"%2\" instead of %3, \"%4\"")
                            .arg(told.success)
                            .arg(told.message + told.answer)
                            .arg(right.success)
                            .arg(right.message + right.answer);
    }

    if (told.overwrite) {
        const QString key = instrumentKey(run.item, run.target);
        // A read of the old item answered at every occurrence with a valid
        // value of its slot that is not the true one cannot be told by any
        // read: the instrument says the same each time it is asked. The old
        // item is then kept, or written back, as the instrument described
        // it; it is not lost (it must be there), but it may differ where that
        // answer went. A fault on one occurrence is told by the second read
        // and held to the old item as it was. A later failure (the row's
        // second fault) changes none of this.
        const bool readWronglyEveryTime = !detectable && occurrence == 0 && !changesContent(command);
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

// --- The paths ------------------------------------------------------------------------------

inline QVector<TransferSweep::Path> TransferSweep::allPaths()
{
    using T = TransferSweep;
    QVector<Path> all;
    const auto add = [&all](const QString& name, Item item, Action action, std::function<Told(T&)> run) -> Path& {
        all.append(Path());
        Path& path = all.last();
        path.name = name;
        path.item = item;
        path.action = action;
        path.target = itemName(action, item);
        path.run = std::move(run);
        return path;
    };
    const auto overwritten = [](T& t, InstrumentOverwrite& overwrite, InstrumentOverwrite::Outcome outcome) {
        Q_UNUSED(t);
        Told told;
        told.overwrite = true;
        told.outcome = outcome;
        told.success = outcome == InstrumentOverwrite::Outcome::Replaced;
        told.message = overwrite.message();
        told.storedName = overwrite.storedName();
        return told;
    };
    const auto done = [](T& t, bool success) {
        Told told;
        told.success = success;
        told.message = t.m_instrument->lastTransferError();
        return told;
    };
    // An existence or list read: its answer, or "not known" (a null answer).
    const auto answered = [](T& t, const QString& answer) {
        Told told;
        told.answer = answer;
        told.notKnown = answer.isNull();
        told.message = t.m_instrument->lastTransferError();
        return told;
    };
    const auto listed = [answered](T& t, const QVector<GeneralListItem>& items) {
        QStringList names;
        QStringList readOnly;
        for (const GeneralListItem& item : items) {
            names << item.name;
            if (item.readOnly)
                readOnly << item.name;
        }
        Told told = answered(t, t.m_instrument->lastListUnread() ? QString()
                                                                                   : names.join(QLatin1Char(',')));
        told.readOnly = readOnly;
        return told;
    };

    // Libraries.
    add(QStringLiteral("overwrite library"), Item::Library, Action::Overwrite, [overwritten](T& t) {
        Ombrel::ColorLibrary incoming;
        newLibrary(incoming);
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceColorLibrary(incoming, itemName(Action::Overwrite, Item::Library));
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy library"), Item::Library, Action::Copy, [done](T& t) {
        Ombrel::ColorLibrary library;
        freshLibrary(library);
        QString name = library.name();
        return done(t, t.m_instrument->DidSetColorLibrary(library, name));
    });
    add(QStringLiteral("delete library"), Item::Library, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteColorLibrary(GeneralListItem{
                           itemName(Action::Delete, Item::Library), QString(), GeneralListItem::E_ColorLibrary, false}));
    });
    add(QStringLiteral("read library"), Item::Library, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Library);
        Ombrel::ColorLibrary library;
        return done(t, t.m_instrument->DidGetColorLibrary(library, name) && t.m_local.replaceColorLibrary(library, name));
    });
    add(QStringLiteral("library exists"), Item::Library, Action::Exists, [answered](T& t) {
        return answered(t, TransferSweepReads::presence(*t.m_instrument, itemName(Action::Exists, Item::Library),
                                                        true));
    });
    add(QStringLiteral("list libraries"), Item::Library, Action::List, [listed](T& t) {
        QVector<GeneralListItem> items;
        t.m_instrument->getColorLibraryItems(items);
        return listed(t, items);
    });
    add(QStringLiteral("delete all libraries"), Item::Library, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllColorLibraries()); });

    // Job templates.
    add(QStringLiteral("overwrite template"), Item::Template, Action::Overwrite, [overwritten](T& t) {
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceJobTemplate(itemName(Action::Overwrite, Item::Template), t.m_local);
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy template"), Item::Template, Action::Copy, [done](T& t) {
        QString name = itemName(Action::Copy, Item::Template);
        return done(t, t.m_instrument->copyJobLibraryFromDataSource(name, &t.m_local, GeneralListItem::E_JobTemplate));
    });
    add(QStringLiteral("delete template"), Item::Template, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteJobTemplate(itemName(Action::Delete, Item::Template)));
    });
    add(QStringLiteral("read template"), Item::Template, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Template);
        Ombrel::JobTemplate jobTemplate;
        return done(t, t.m_instrument->DidGetJobTemplate(jobTemplate, name)
                           && t.m_local.replaceJobTemplate(jobTemplate, name));
    });
    add(QStringLiteral("template exists"), Item::Template, Action::Exists, [answered](T& t) {
        return answered(t, TransferSweepReads::presence(*t.m_instrument, itemName(Action::Exists, Item::Template),
                                                        false));
    });
    add(QStringLiteral("list templates"), Item::Template, Action::List, [listed](T& t) {
        QVector<GeneralListItem> items;
        t.m_instrument->getJobTemplateItems(items);
        return listed(t, items);
    });
    add(QStringLiteral("delete all templates"), Item::Template, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllJobLibraries()); });
    add(QStringLiteral("mark template read-only"), Item::Template, Action::MarkReadOnly, [done](T& t) {
        return done(t, t.m_instrument->markJobTemplateReadOnly(itemName(Action::MarkReadOnly, Item::Template)));
    });

    // User profiles.
    add(QStringLiteral("overwrite profile"), Item::Profile, Action::Overwrite, [overwritten](T& t) {
        UserProfile incoming = t.m_newProfile;
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceUserProfile(incoming, itemName(Action::Overwrite, Item::Profile));
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy profile"), Item::Profile, Action::Copy, [done](T& t) {
        UserProfile profile = t.m_newProfile;
        QString name = itemName(Action::Copy, Item::Profile);
        return done(t, t.m_instrument->DidSetUserProfile(profile, name));
    });
    add(QStringLiteral("delete profile"), Item::Profile, Action::Delete, [done](T& t) {
        return done(t, t.m_instrument->deleteUserProfile(itemName(Action::Delete, Item::Profile)));
    });
    add(QStringLiteral("read profile"), Item::Profile, Action::Read, [done](T& t) {
        QString name = itemName(Action::Read, Item::Profile);
        UserProfile profile;
        return done(t, t.m_instrument->DidGetUserProfile(profile, name) && t.m_local.DidSetUserProfile(profile, name));
    });
    add(QStringLiteral("list profiles"), Item::Profile, Action::List, [answered](T& t) {
        const std::optional<QStringList> names = t.m_instrument->readUserProfileNames();
        return answered(t, names ? names->join(QLatin1Char(',')) : QString());
    });
    add(QStringLiteral("delete all profiles"), Item::Profile, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllUserProfiles()); });
    // A profile left half-written, removed (or kept, when whole) at the next
    // connection: told done when the record goes.
    for (const char* name : {"clean-up: profile made, never named", "clean-up: profile named, partly written",
                             "clean-up: profile whole, not stored"}) {
        Path& cleanUp = add(QLatin1String(name), Item::Profile, Action::CleanUp, [](T& t) {
            Told told;
            told.named = UnfinishedUserProfile::removeFromInstrument(*t.m_instrument).kept;
            // Done when the record went without naming a profile it kept.
            told.success = unfinishedRecordGone() && told.named.isEmpty();
            return told;
        });
        cleanUp.prepare = [name](T& t) {
            const auto& interrupted = t.m_interrupted[QLatin1String(name)];
            QVERIFY(t.m_sim.SetStateJson(interrupted.first.constData()));
            setUnfinishedRecord(interrupted.second);
        };
    }

    // Jobs.
    add(QStringLiteral("copy job"), Item::Job, Action::Copy,
        [done](T& t) { return done(t, t.m_instrument->addJob(itemName(Action::Copy, Item::Job))); });
    add(QStringLiteral("delete job"), Item::Job, Action::Delete,
        [done](T& t) { return done(t, t.m_instrument->deleteJob(itemName(Action::Delete, Item::Job))); });
    add(QStringLiteral("list jobs"), Item::Job, Action::List, [answered](T& t) {
        QStringList names;
        t.m_instrument->GetJobNames(names);
        return answered(t, t.m_instrument->lastListUnread() ? QString()
                                                                              : names.join(QLatin1Char(',')));
    });
    add(QStringLiteral("delete all jobs"), Item::Job, Action::DeleteAll,
        [done](T& t) { return done(t, t.m_instrument->deleteAllJobs()); });
    return all;
}
