/*
 * Builds the table of transfer operations that the sweep runs against the instrument, grouped as
 * libraries, job templates, user profiles and jobs. Each entry pairs a name, an item, an action
 * and a target with a function that carries out one operation and returns a Told, the record of
 * what the program reported. Small shared lambdas turn the result of an operation into that
 * record, mostly by asking m_instrument about its last transfer, so the operation has to run
 * before they do. The clean-up entries also carry a prepare step, which sets up the interrupted
 * state that their run works on.
 */
#include "TransferSweep.h"

#include "GeneralListItem.h"
#include "InstrumentOverwrite.h"
#include "JobTemplate.h"
#include "UnfinishedUserProfile.h"

#include <QtTest>

// The paths of the transfer sweep: what each runs, and what it tells.

namespace TransferSweepReads {

// The instrument's existence reads: there, not there, or not known (its list
// could not be read), as empty.
QString presence(InstrumentSource& source, const QString& name, bool library)
{
    using Presence = InstrumentSource::Presence;
    // A presence that is neither Listed nor NotListed ends as a null string, which the `answered`
    // lambda below turns into notKnown.
    const Presence presence = library ? source.colorLibraryPresence(name) : source.jobTemplatePresence(name);
    return presence == Presence::Listed      ? QStringLiteral("there")
           : presence == Presence::NotListed ? QStringLiteral("not there")
                                             : QString();
}

} // namespace TransferSweepReads

// --- The paths ------------------------------------------------------------------------------

QVector<TransferSweep::Path> TransferSweep::allPaths()
{
    using T = TransferSweep;
    QVector<Path> all;
    // Appends an entry and returns a reference to it, so that a caller can set further fields such
    // as prepare. The next append may move the vector's storage, so the reference must not be used
    // after another add. The target comes from the same action and item that the run functions
    // pass to itemName; the two have to agree, or the entry names one item and works on another.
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
    // Reads the message and the stored name from the InstrumentOverwrite object rather than from
    // the instrument, so that object must still exist and its replace call must be over. Any
    // outcome but Replaced counts as no success; the outcome itself is kept too, so that the kinds
    // of failure stay apart.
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
    // Callers write the operation as the argument, as in done(t, copy()), so it has finished
    // before the body asks the instrument for its last error. Called the other way round, the
    // message would belong to an earlier transfer.
    const auto done = [](T& t, bool success) {
        Told told;
        told.success = success;
        told.message = t.m_instrument->lastTransferError();
        // Not confirmed, or a profile whole on the instrument that the next
        // connection keeps: not told as not done.
        told.unconfirmed = !success
                           && (told.message.contains(QLatin1String("not confirmed"), Qt::CaseInsensitive)
                               || UnfinishedUserProfile::outlook() == UnfinishedUserProfile::Outlook::Kept);
        // Disagreeing reads are told only with a failure; after a success the flag stays false
        // whatever the instrument reports.
        told.readsDisagreed = !success && t.m_instrument->lastReadsDisagreed();
        return told;
    };
    // A delete or Delete All: not confirmed when the instrument did not tell
    // what it holds after the clear.
    const auto deleted = [done](T& t, bool success) {
        // Starts from what `done` found and can only add to unconfirmed, never clear it.
        Told told = done(t, success);
        told.unconfirmed = told.unconfirmed || (!success && t.m_instrument->lastDeleteUnconfirmed());
        return told;
    };
    // An existence or list read: its answer, or "not known" (a null answer).
    const auto answered = [](T& t, const QString& answer) {
        // A null string is the sign for "not known" here, so a caller whose read failed has to
        // pass QString() and not some text.
        Told told;
        told.answer = answer;
        told.notKnown = answer.isNull();
        told.message = t.m_instrument->lastTransferError();
        return told;
    };
    // Joins the names with commas in the order the items came. Whether the list was read at all is
    // asked of the instrument, since the items alone do not show a failed read; if it was not, the
    // names are dropped for a null answer.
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
        // Declared before the outcome and alive until the return, because `overwritten` takes the
        // message and the stored name from it after the replace.
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceColorLibrary(incoming, itemName(Action::Overwrite, Item::Library));
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy library"), Item::Library, Action::Copy, [done](T& t) {
        Ombrel::ColorLibrary library;
        freshLibrary(library);
        // The name is the one the library got from freshLibrary, not one asked of itemName here.
        QString name = library.name();
        return done(t, t.m_instrument->DidSetColorLibrary(library, name));
    });
    add(QStringLiteral("delete library"), Item::Library, Action::Delete, [deleted](T& t) {
        return deleted(t, t.m_instrument->deleteColorLibrary(GeneralListItem{
                           itemName(Action::Delete, Item::Library), QString(), GeneralListItem::E_ColorLibrary, false}));
    });
    add(QStringLiteral("read library"), Item::Library, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Library);
        Ombrel::ColorLibrary library;
        // The local store is written only after the instrument was read, and success needs both
        // steps. If the local step fails, success is false while the message still comes from the
        // instrument.
        return done(t, t.m_instrument->DidGetColorLibrary(library, name) && t.m_local.replaceColorLibrary(library, name));
    });
    add(QStringLiteral("library exists"), Item::Library, Action::Exists, [answered](T& t) {
        return answered(t, TransferSweepReads::presence(*t.m_instrument, itemName(Action::Exists, Item::Library),
                                                        true));
    });
    add(QStringLiteral("list libraries"), Item::Library, Action::List, [listed](T& t) {
        QVector<GeneralListItem> items;
        // A failed read shows through lastListUnread in `listed`, not through an empty vector.
        t.m_instrument->getColorLibraryItems(items);
        return listed(t, items);
    });
    add(QStringLiteral("delete all libraries"), Item::Library, Action::DeleteAll,
        [deleted](T& t) { return deleted(t, t.m_instrument->deleteAllColorLibraries()); });

    // Job templates.
    add(QStringLiteral("overwrite template"), Item::Template, Action::Overwrite, [overwritten](T& t) {
        InstrumentOverwrite overwrite(*t.m_instrument, t.m_local);
        const auto outcome = overwrite.replaceJobTemplate(itemName(Action::Overwrite, Item::Template), t.m_local);
        return overwritten(t, overwrite, outcome);
    });
    add(QStringLiteral("copy template"), Item::Template, Action::Copy, [done](T& t) {
        // The local store is the data source of this copy, so the template is named here and not
        // built first, as the library is in its copy path.
        QString name = itemName(Action::Copy, Item::Template);
        return done(t, t.m_instrument->copyJobLibraryFromDataSource(name, &t.m_local, GeneralListItem::E_JobTemplate));
    });
    add(QStringLiteral("delete template"), Item::Template, Action::Delete, [deleted](T& t) {
        return deleted(t, t.m_instrument->deleteJobTemplate(itemName(Action::Delete, Item::Template)));
    });
    add(QStringLiteral("read template"), Item::Template, Action::Read, [done](T& t) {
        const QString name = itemName(Action::Read, Item::Template);
        Ombrel::JobTemplate jobTemplate;
        // As with the library, && keeps a template that could not be read from replacing the local
        // one.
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
        [deleted](T& t) { return deleted(t, t.m_instrument->deleteAllJobLibraries()); });
    add(QStringLiteral("mark template read-only"), Item::Template, Action::MarkReadOnly, [done](T& t) {
        return done(t, t.m_instrument->markJobTemplateReadOnly(itemName(Action::MarkReadOnly, Item::Template)));
    });

    // User profiles.
    add(QStringLiteral("overwrite profile"), Item::Profile, Action::Overwrite, [overwritten](T& t) {
        // Works on its own copy, since the copy path starts from m_newProfile too.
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
    add(QStringLiteral("delete profile"), Item::Profile, Action::Delete, [deleted](T& t) {
        return deleted(t, t.m_instrument->deleteUserProfile(itemName(Action::Delete, Item::Profile)));
    });
    add(QStringLiteral("read profile"), Item::Profile, Action::Read, [done](T& t) {
        QString name = itemName(Action::Read, Item::Profile);
        UserProfile profile;
        return done(t, t.m_instrument->DidGetUserProfile(profile, name) && t.m_local.DidSetUserProfile(profile, name));
    });
    add(QStringLiteral("list profiles"), Item::Profile, Action::List, [answered](T& t) {
        // No value means that the names could not be read, and becomes the null answer. This read
        // tells its failure by the optional, so lastListUnread is not asked.
        const std::optional<QStringList> names = t.m_instrument->readUserProfileNames();
        return answered(t, names ? names->join(QLatin1Char(',')) : QString());
    });
    add(QStringLiteral("delete all profiles"), Item::Profile, Action::DeleteAll,
        [deleted](T& t) { return deleted(t, t.m_instrument->deleteAllUserProfiles()); });
    // A profile left half-written, removed (or kept, when whole) at the next
    // connection: told done when the record goes.
    for (const char* name : {"clean-up: profile made, never named", "clean-up: profile named, partly written",
                             "clean-up: profile whole, not stored"}) {
        // The returned reference is used for prepare below before the loop adds the next entry,
        // which could make it dangle.
        Path& cleanUp = add(QLatin1String(name), Item::Profile, Action::CleanUp, [](T& t) {
            Told told;
            // The profiles it kept and names: those new since the creation,
            // and one that holds what the program did not write.
            const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*t.m_instrument);
            // Kept and changed profiles end in one list, and either kind rules out success: a
            // record that went while one profile was kept still gives success false.
            told.named = cleanup.kept;
            if (!cleanup.changed.isEmpty())
                told.named << cleanup.changed;
            // Done when the record went without naming a profile it kept.
            told.success = unfinishedRecordGone() && told.named.isEmpty();
            return told;
        });
        // Captures only the pointer; that holds after the loop because it points to a string
        // literal, which lives as long as the program. The path's name is also the key into
        // m_interrupted, so a rename has to be made in both places.
        cleanUp.prepare = [name](T& t) {
            // Looked up when prepare runs, not when the table is built, so m_interrupted can be
            // filled after the table exists. The pair holds the simulator's state first and the
            // unfinished record second. If the simulator refuses the state, QVERIFY returns from
            // the lambda and the record is not set.
            const auto& interrupted = t.m_interrupted[QLatin1String(name)];
            QVERIFY(t.m_sim.SetStateJson(interrupted.first.constData()));
            setUnfinishedRecord(interrupted.second);
        };
    }

    // Jobs.
    add(QStringLiteral("copy job"), Item::Job, Action::Copy,
        [done](T& t) {
            // Unlike the deletes, lastJobUnconfirmed is added without asking for a failure, so a
            // job copy can be told as successful and unconfirmed at once.
            Told told = done(t, t.m_instrument->addJob(itemName(Action::Copy, Item::Job)));
            told.unconfirmed = told.unconfirmed || t.m_instrument->lastJobUnconfirmed();
            return told;
        });
    add(QStringLiteral("delete job"), Item::Job, Action::Delete,
        [deleted](T& t) { return deleted(t, t.m_instrument->deleteJob(itemName(Action::Delete, Item::Job))); });
    add(QStringLiteral("list jobs"), Item::Job, Action::List, [answered](T& t) {
        QStringList names;
        // Jobs come as plain names and not as list items, so this path goes to `answered` directly
        // and tells no read-only names.
        t.m_instrument->GetJobNames(names);
        return answered(t, t.m_instrument->lastListUnread() ? QString()
                                                                              : names.join(QLatin1Char(',')));
    });
    add(QStringLiteral("delete all jobs"), Item::Job, Action::DeleteAll,
        [deleted](T& t) { return deleted(t, t.m_instrument->deleteAllJobs()); });
    return all;
}
