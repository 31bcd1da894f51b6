#pragma once

#include <QCoreApplication>
#include <QString>
#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <optional>

class InstrumentSource;

// The user profile being written to the instrument, remembered in a small
// file beside the settings from before its first command until it is
// complete (or removed again), so that a profile left half-written (the instrument unplugged, the
// program ended) is known at the next connection and can be removed then:
// removing it needs the instrument to answer. The instrument's serial number
// is kept beside the name, so that only the same instrument is cleared, and
// the id of the process that wrote it and the number of its run (the next
// start may get the same id), so that the next connection tells a
// write that the program's end cut short from one this run's lost
// connection did.
//
// When the write replaces a profile of the same name, that profile is whole
// until the instrument has cleared it: the record says a profile found under
// the name is the one being written only once markCleared() was called. A
// record without that mark (the program ended before the clear) never
// removes anything.
//
// The record says once, before the first command, what the write is made of:
// the tools in the order they are stored (slot, type word, label). How far
// the write got is not recorded store by store (a wait for the disk per
// tool): the next connection tells it from what the instrument holds, the
// menu after the first k stores for some k. The record is marked once more
// just before the last store is sent (and once all are): a profile found
// with all the tools after that mark was written to its end (the program
// ended after its last tool, or once the instrument had stored it): it is
// stored and stays. Otherwise it is removed only while it holds what the
// program wrote to it so far (nothing before its first tool, the menu after
// some of its first stores): the operator may have deleted the leftover and
// made a profile that the instrument named the same, and one that holds
// anything else is the operator's, kept and named. A record whose tools are
// not known removes nothing.
//
// "Set New" answered and the instrument's list then unread: a profile may
// have been made and is not identified. The record of the creation stays, and
// the next connection names the profiles new since (and removes none).
//
// A new profile gets its name only after the instrument made it under a name
// of its own ("UserProfile Set New", then "UserProfile Set Name"). The
// instrument works unplugged: between the end of a run and the next
// connection the operator may make or rename profiles there, so a name that
// is new at the next connection is no proof of what the program made. Only
// the profile "Set New" made, recorded once the instrument answered it and
// listed it, is removed. When the record shows no such profile ("Set New"
// never answered, or its profile not listed), nothing is removed: the names
// new since the creation began are kept and named instead.
class UnfinishedUserProfile
{
    Q_DECLARE_TR_FUNCTIONS(UnfinishedUserProfile)

public:
    // The settings keys of the record an earlier version kept there: such a
    // record is read as the file's, and goes when the file takes its place.
    static constexpr const char* NameKey = "UnfinishedUserProfile/Name";
    static constexpr const char* SerialKey = "UnfinishedUserProfile/Serial";
    static constexpr const char* ClearedKey = "UnfinishedUserProfile/Cleared";
    static constexpr const char* StoresKey = "UnfinishedUserProfile/ToolStores";
    static constexpr const char* ToolsKey = "UnfinishedUserProfile/ToolsWritten";
    static constexpr const char* ListedBeforeKey = "UnfinishedUserProfile/ListedBeforeCreation";
    static constexpr const char* CreatingKey = "UnfinishedUserProfile/Creating";
    static constexpr const char* MadeKey = "UnfinishedUserProfile/Made";

    // What the next connection does with the profile the record names, as
    // far as the program knows when the instrument went.
    enum class Outlook {
        Nothing,      // nothing of it was written: nothing is removed
        Removed,      // what was written of it is removed
        KeptIfWhole,  // kept when all its tools reached the instrument, else removed
        Kept,         // all its tools were written: it is stored and kept
        NotKnown,     // whether the instrument made a profile for it is not known: nothing is removed, new names are told
    };

    // What the next connection did.
    struct Cleanup
    {
        QString written;    // the profile being written or made, empty when none was recorded
        QString removed;    // the profile removed from the instrument, empty when none
        QStringList kept;   // profiles new on the instrument since the creation began, kept as none is known to be the program's
        QString changed;    // the profile under the name holds what the program did not write: kept
        bool notRead = false; // the instrument's list or menu did not read: nothing removed, the record stays
        // The record was left by an earlier run of the program (or an
        // earlier version): the program ended while the profile was
        // written. Otherwise this run lost the connection then.
        bool programEnded = false;
    };

    // One tool store of the write: the slot, the type word ("NONE" empties
    // the slot) and the label.
    struct ToolStore
    {
        int slot = 0;
        QString typeWord;
        QString label;
    };
    // A profile's menu: the tools by slot, as type word and label.
    using Menu = QMap<int, QPair<QString, QString>>;

    // Before the profile `name` is created on the connected instrument. With
    // `stores`, the tools it is written with in the order they are stored;
    // without them, what a profile found under the name holds is not known
    // and it is kept. `cleared`: no profile of the name is there to be
    // replaced (as markCleared(), in the same write of the record); with
    // `listedBeforeCreation`, the creation too (as beginCreation(), which
    // then writes nothing).
    static void begin(const QString& name);
    static void begin(const QString& name, const QVector<ToolStore>& stores, bool cleared = false,
                      const std::optional<QStringList>& listedBeforeCreation = std::nullopt);
    // No profile of that name that was there before is left on the
    // instrument: whatever stands under the name is the one being written.
    static void markCleared();
    // Every tool of the profile was stored (`all`), or the last one is being
    // written (not `all`): from the store of the last tool on, the profile
    // is complete on the instrument. Before it, the stores sent so far are
    // told by the menu the profile holds. A creation still recorded ends
    // with it (the profile was named before its first setting was sent).
    static void markTools(bool all);
    // The menu after the first `count` stores of `stores`.
    static Menu menuAfter(const QVector<ToolStore>& stores, int count);
    // Just before the instrument makes a new profile that is to be named
    // `name`: `listedBefore`, the names it holds (the profile being written
    // aside).
    static void beginCreation(const QString& name, const QStringList& listedBefore);
    // "Set New" was answered, and the profile it made is listed as `made`.
    static void recordMade(const QString& made);
    // The new profile carries its name, or is gone again. Within a profile
    // write the creation's record stays until markTools().
    static void endCreation();
    // The profile is complete on the instrument, or not there.
    static void finish();
    // The name remembered, empty when none.
    static QString pending();
    // What the next connection does, by the record as it stands.
    static Outlook outlook();
    // The sentence that tells it, for the profile `name` whose write the
    // instrument's going cut short.
    static QString nextConnectionText(const QString& name);
    // The profile a creation made: the one name in `listedNow` that is not in
    // `listedBefore`; empty when there is none, or more than one (one
    // creation makes one profile, and which one it made cannot be told).
    static QString madeProfile(const QStringList& listedBefore, const QStringList& listedNow);

    // At a new connection: removes the unfinished profile from the connected
    // instrument when it is the one it was written to and holds it: the
    // profile "Set New" made and that never got its name, or the profile of
    // the name when the record is marked cleared (without the mark the
    // profile there may be the whole one that was to be replaced, and it
    // stays), and only while it holds what was written to it so far (one
    // that holds all its tools is stored and stays; one that holds anything
    // else is kept and named). A creation whose profile is not known keeps
    // every profile and tells the names that are new. The record goes once
    // the instrument answered, and stays while the instrument's list or the
    // profile's menu does not read or the profile cannot be removed.
    static Cleanup removeFromInstrument(InstrumentSource& instrument);

    // The file of the record: beside the settings file.
    static QString filePath();
};
