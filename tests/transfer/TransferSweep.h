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
// Where to look:
// - TransferSweepPaths.cpp: the paths, and what each run tells;
// - TransferSweepContent.cpp and initTestCase() (TransferSweep.cpp): the
//   items the runs move;
// - TransferSweepFaults.h, TransferSweepSlots.h, TransferSweepLists.h: the
//   fault model (which commands a run sends, what a wrong answer to each can
//   be and whether the program can tell it);
// - TransferSweepRows.cpp: the rows, which fault on which command;
// - TransferSweepCheck.cpp: how a row is judged, and TransferSweepAllowance.h:
//   what a row is allowed where the program cannot tell a fault.
//
// The fixture is large enough to show a mix-up: colours with data under
// several conditions and illuminants (M0, M1 and F11/2, M2 and D65/10) and
// tolerances under each; a job template of five patches (two spot solids
// with their tints, a process solid); a profile of two tools whose types and
// functions differ; names beyond ASCII ("Łódź é 中").
//
// TRANSFER_SWEEP_REPORT, when set, names a folder into which each program
// writes its failing rows, one per line: path, fault, command, problem.

#include "ColorLibrary.h"
#include "DBSource.h"
#include "InstrumentList.h"
#include "InstrumentSource.h"
#include "LocalDatabaseItems.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "TransferFault.h"
#include "TransferLibraryProvider.h"
#include "TransferSweepFaults.h"
#include "TransferSweepRecords.h"
#include "UserProfile.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class TransferSweep
{
public:
    using Fault = TransferFault;
    enum class Item { Library, Template, Profile, Job };
    enum class Action { Overwrite, Copy, Delete, Read, Exists, List, DeleteAll, MarkReadOnly, CleanUp };
    using State = TransferSweepRecords::State;
    using Told = TransferSweepRecords::Told;
    using Clean = TransferSweepRecords::Clean;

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

    // Sweeps the paths of these names (all paths: allPaths()): of their
    // rows, share `share` (from 0) of `shares`, every shares-th row.
    explicit TransferSweep(const QStringList& names, int share = 0, int shares = 1)
        : m_names(names)
        , m_share(share)
        , m_shares(shares)
    {
    }

    static QStringList pathNames(Item item);
    static QStringList pathNames(Item item, Action action);

    // The names the items go by.
    static QString itemName(Action action, Item item);

    // A reply that is no answer, given instead of the instrument's.
    static constexpr const char* Garbage = "\x7f?\x01 1e999 zz";

    void initTestCase();
    void cleanupTestCase();
    void addRows();
    void checkRow();

    // The simulator at the base state, connected, faults off; the local
    // database and the settings as after the set-up.
    bool restart();
    void clearFaults() { SimulatedInstrument::clearFaults(m_sim); }
    State state() const;
    // The items of the local database; a profile's password as what it holds.
    static LocalDatabaseItems::Items localItems();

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
    using FirstFault = TransferSweepFaults::FirstFault;

    static QVector<Path> allPaths();
    static QString instrumentKey(Item item, const QString& name);
    // The instrument's list of the kind of item.
    static InstrumentList::Kind listKind(Item item);
    static QString localKey(Item item, const QString& name);
    // The keys of what the path's success is about.
    static QStringList targetKeys(const Path& path, const State& before, const State& clean, const State& after);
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
    Told runClean(const Path& path, Clean& clean);
    // Puts the local database back as it was after the set-up.
    bool restoreLocal();
    // The instrument plugged in and connected anew: what it keeps is what
    // counts (a library left open, not finalised, goes with the connection).
    bool nextConnection();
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
    // Whether the path tells a step from what it reads of the instrument
    // afterwards: a delete, a Delete All, a read-only mark, a job's store.
    static bool toldFromReads(const Path& path);
    // Whether the path ends in the read-back of a new item it wrote (a copy
    // or an overwrite of a library, a template or a profile;
    // TransferSweepReadBack).
    static bool readsBackNewItem(const Path& path);
    // Whether `line` reads the list of the path's kind of item, or a
    // read-only mark.
    static bool listOrMarkRead(const Path& path, const QString& line);
    // Whether `answer`, given to such a read `line` of the path, reads as its
    // value for the program: a list that reads whole as the path's kind of
    // list, or a read-only mark (any answer is one); false for other reads.
    static bool answerReads(const Path& path, const QString& line, const QString& answer);
    // Where the current row's faults are, as the report names it.
    static QString rowWhere(Fault fault, const QString& command);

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
