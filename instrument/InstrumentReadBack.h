#pragma once

#include "ColorRecordWriter.h"
#include "InstrumentList.h"
#include "ReplyReader.h"

#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class InstrumentProgress;
class InstrumentSource;

// The instrument's own read-back as the confirmation of a write. A reply to a
// single write counts for its step whatever it says (the instrument's words
// are its own), so a store that was answered but not carried out would pass
// for done. Every copy, overwrite and write-back of an item onto the
// instrument therefore ends here and counts as done only when what the
// instrument shows of the item afterwards is what was sent: its name in the
// list, and its size and parts (a library's colours by name and GUID, every
// value of their records the instrument can be asked for, and its read-only
// mark; a template's patches, their tolerances and its read-only mark; a
// profile's tools by slot, label, type and functions, and every setting of
// the profile and of its tools that was sent: the volume, the icon, the
// password, the ΔE parameters and the other colour and function settings). A
// delete counts once the item is gone (DestructiveStep::afterClear). A library or template is
// read back only once the instrument names it as its selection
// (InstrumentSelection), so that another item's content is never taken for
// it; a library still open (not finalised) is not listed, so a copy whose
// finalisation was not carried out is not confirmed.
//
// A library's size ("LIBRARY SET SIZE") has no command that reads it back:
// every standard stored at its position, read back, shows that the library
// had room for them, which is what the size is for.
//
// What a profile write sends that cannot be read back: "UserProfile Store"
// and "Tool Store" (they commit what was set; what they commit is read back
// through the menu and the settings), "Menu Go Sync"/"Menu Go Home" (screens,
// no content), and the switches that only decide whether a percentage is sent
// (the percentage sent is read back).
class InstrumentReadBack
{
public:
    using Kind = InstrumentList::Kind;

    // A tool in the menu of a user profile: its label, the instrument's word
    // for its type, and its functions per category (keywords sorted; a
    // category without any is left out).
    struct MenuTool
    {
        QString label;
        QString typeWord;
        QMap<QString, QStringList> functions;

        bool operator==(const MenuTool& other) const
        {
            return label == other.label && typeWord.compare(other.typeWord, Qt::CaseInsensitive) == 0
                && functions == other.functions;
        }
        bool operator!=(const MenuTool& other) const { return !(*this == other); }
    };
    // The tools of a profile's menu by slot.
    using Menu = QMap<int, MenuTool>;

    // What was sent of an item.
    struct Sent
    {
        Kind kind = Kind::ColorLibrary;
        QString name;
        // A colour library: each standard's name and GUID, in order, and its read-only mark.
        QVector<QPair<QString, QString>> standards;
        // A colour library: each standard's record as it was written, in
        // order (empty when only names and GUIDs are to be compared).
        QVector<QVector<ColorRecordWriter::Command>> records;
        // A colour library's or job template's read-only mark.
        bool readOnly = false;
        // A job template: the patches its transfer file holds, and the
        // tolerances of each patch in order (empty: not compared).
        int patchCount = 0;
        QVector<int> patchTolerances;
        // A user profile: its menu, and the settings sent that the instrument
        // can be asked for: the profile's (get line -> value sent) and each
        // tool's by slot (read with the tool opened).
        Menu tools;
        QMap<QString, QString> profileValues;
        QMap<int, QMap<QString, QString>> toolValues;
    };

    // Empty when the instrument holds the item as it was sent; otherwise a
    // sentence for a person saying what the instrument did not take (or that
    // it did not tell what it holds, which confirms nothing either). A
    // read-back that differs from what was sent is read again: a difference
    // counts only when two reads agree on it, and reads that never agree
    // confirm nothing (untold()). The
    // profile's menu is read through `source`. `listUnread`, when given, says
    // whether the instrument's list of the kind did not read: whether it holds
    // the item at all is then not known.
    static QString difference(InstrumentSource& source, const Sent& sent, bool* listUnread = nullptr);
    // Whether `difference`, as difference() gave it for `sent`, says that
    // the instrument did not tell what it holds, or that reads of it
    // disagreed (rather than what it lacks).
    static bool untold(const Sent& sent, const QString& difference);
    // Whether the instrument's list of the kind names anything: NotListed
    // when it reads and is empty, Listed when it names an item, NotKnown when
    // it does not read; read twice, NotKnown when the two reads disagree
    // (`disagreed`, when given, then says so).
    static InstrumentList::Presence anyListed(Kind kind, bool* disagreed = nullptr);
    // The same with the list read by `read`, twice.
    static InstrumentList::Presence anyListed(const std::function<std::optional<QStringList>()>& read,
                                              bool* disagreed);
    // The same for a list read already (nothing: it did not read).
    static InstrumentList::Presence anyListed(const std::optional<QStringList>& list);
    // Whether a command that changes what the instrument holds may have been
    // carried out: after any reply but a refusal in words (one lost or
    // garbled on the way, an empty one) it may have been, and only what the
    // instrument holds, read back, tells done, not done or not confirmed.
    static bool mayBeCarriedOut(const ReplyReader::Answer& reply);

private:
    // One read-back of the item: difference() without reading it again.
    static QString readOnce(InstrumentSource& source, const Sent& sent, bool* listUnread);
    static QString libraryDifference(InstrumentProgress& progress, const Sent& sent, const QString& item);
    static QString templateDifference(InstrumentProgress& progress, const Sent& sent, const QString& item);
    // The selected library's or template's read-only mark against the one sent.
    static QString readOnlyDifference(Kind kind, const Sent& sent, const QString& item);
    static QString profileDifference(InstrumentSource& source, const Sent& sent, const QString& item);
    // The name of the first setting whose reply is not the value sent; empty
    // when all are; a control character when one did not read.
    static QString settingDifference(const QMap<QString, QString>& values);
};
