#pragma once

#include "InstrumentReadBack.h"
#include "InterruptedOverwrite.h"

#include <QString>

#include <functional>

class DBSource;
class DataSourceInterface;
class InstrumentSource;
class UserProfile;

namespace Ombrel {
class ColorLibrary;
} // namespace Ombrel

// Replaces an item of the connected instrument (a colour library, a job
// template, a user profile) by a new one of the same name, so that the
// instrument's old item is never lost, whatever fails and whenever the
// instrument goes:
// - everything that can fail is prepared before the old item is touched (the
//   new library's records, the template's transfer files);
// - the old item is read before it is deleted; one that cannot be read is not
//   replaced;
// - a delete the instrument is not seen to carry out leaves the old item "not
//   replaced" only once the instrument, read back item by item, holds it whole
//   (DestructiveStep): a list that still names it may be one from before the
//   clear; otherwise the old item is written back or kept as after a failed write;
// - the new item, and an old one written back, count as written only once
//   the instrument's read-back shows them as they were sent
//   (InstrumentReadBack): the local copy of the old item (for a library, the
//   copy staged in the overwrite's record) goes only then;
// - when the new item fails, the old one is written back while the instrument
//   answers; when that is impossible it is stored in the local database under
//   a free name ("<name> (instrument)", then "-2", "-3", ...).
// The whole overwrite is one figure in the instrument's progress
// (InstrumentProgress): reading the old item, removing it, writing the new
// one and putting the old one back are its steps, each named in the label;
// only the reads and the write of the new item can be cancelled.
// message() is the text of the one box the caller shows: why the new item
// failed, which old item is where. An old item is never only in memory when a
// call returns.
class InstrumentOverwrite
{
public:
    enum class Outcome {
        Replaced,      // the new item is on the instrument
        NotReplaced,   // the old item is on the instrument: untouched, or written back
        StoredLocally, // the old item is in the local database under storedName(); an old library the
                       // database refused stays in the overwrite's record (storedName() empty)
        Lost,          // the old item could be neither written back nor stored
    };

    // The suffix of the name an old item is kept under in the local database.
    static const char* const LocalSuffix;
    // The job-template transfer file through which an old template is written back.
    static constexpr const char* RestoreTransferName = "templateRestore";

    InstrumentOverwrite(InstrumentSource& instrument, DBSource& local);

    // `incoming` (named `name`) in place of the instrument's library `name`.
    Outcome replaceColorLibrary(Ombrel::ColorLibrary& incoming, const QString& name);
    // The template `name` of `source` (which writes its transfer file) in place
    // of the instrument's template of that name, with its configuration.
    Outcome replaceJobTemplate(const QString& name, DataSourceInterface& source);
    // `incoming` in place of the instrument's user profile `name`.
    Outcome replaceUserProfile(UserProfile& incoming, const QString& name);

    // The one box's text after the last call; after a replacement it says only
    // what was left out (empty when nothing was).
    const QString& message() const { return m_message; }
    // The local name the old item was stored under (StoredLocally), else empty.
    const QString& storedName() const { return m_storedName; }
    // Whether the operator cancelled the new item's transfer.
    bool cancelled() const { return m_cancelled; }

    // "<name> (instrument)", or with "-2", "-3", ... appended, the first that
    // `taken` does not report (FreeNames: the name shortened to make room for
    // the suffix within `maxLength`, the name limit of the item's kind, so
    // that the kept item can go back to the instrument).
    static QString freeName(const QString& name, const std::function<bool(const QString&)>& taken, int maxLength);

private:
    void begin();
    // Tells the pages of the local database when the last call kept an old item there.
    void announceKept() const;
    Outcome notReplaced(const QString& reason);
    // The operator cancelled the read of the old item (a `kind` named `name`):
    // nothing was touched.
    Outcome cancelledBeforeTouched(const QString& kind, const QString& name);
    // Whether the instrument, read back, holds the old item whole
    // (DestructiveStep::holdsWhole), as a step of the overwrite's figure
    // named `label` that cannot be stopped.
    bool readBackWhole(const InstrumentReadBack::Sent& asRead, const QString& label);
    // Keeps the old library after the new one failed: written back, or its
    // staged copy `kept` put in the local database (InterruptedOverwrite::
    // keepLibrary); when neither can be done, `kept` is marked onlyStaged:
    // its record is the one copy left.
    Outcome keepOldColorLibrary(Ombrel::ColorLibrary& old, InterruptedOverwrite::Item& kept, const QString& reason);
    void joinMessage(const QString& text);

    InstrumentSource& m_instrument;
    DBSource& m_local;
    QString m_message;
    QString m_storedName;
    bool m_cancelled = false;
};
