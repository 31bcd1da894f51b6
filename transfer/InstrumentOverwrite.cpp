#include "InstrumentOverwrite.h"

#include "ColorLibrary.h"
#include "ColorLibraryArchive.h"
#include "ColorLibraryColor.h"
#include "DataAccessor.h"
#include "DBSource.h"
#include "DestructiveStep.h"
#include "FreeNames.h"
#include "GeneralListItem.h"
#include "InstrumentSource.h"
#include "InterruptedOverwrite.h"
#include "JobTemplate.h"
#include "TransferFile.h"
#include "TransferLog.h"
#include "UserProfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("InstrumentOverwrite", text);
}

// The transfer files of a template overwrite go when the overwrite ends.
class TransferFiles
{
public:
    ~TransferFiles()
    {
        TransferFile::remove(QLatin1String(TransferFile::TemplateTransferName));
        TransferFile::remove(QLatin1String(InstrumentOverwrite::RestoreTransferName));
    }
};

// The record of a running overwrite (InterruptedOverwrite): made before the
// old item is written to the local database (or, for a library, with the old
// library in it), so that a copy kept there is always named should the
// program end, and gone when the overwrite returns, whichever way, unless it
// is the only copy of an old library.
class OverwriteRecord
{
public:
    OverwriteRecord(InterruptedOverwrite::Kind kind, const QString& name)
        : m_kind(kind)
        , m_name(name)
    {
    }
    ~OverwriteRecord()
    {
        if (m_begun)
            InterruptedOverwrite::finish(m_kind, m_name);
    }
    OverwriteRecord(const OverwriteRecord&) = delete;
    OverwriteRecord& operator=(const OverwriteRecord&) = delete;

    bool begin(const QString& kept, const QByteArray& library = QByteArray())
    {
        m_begun = true;
        return InterruptedOverwrite::begin(m_kind, m_name, kept, library);
    }
    // The record stays for the next start.
    void keep() { m_begun = false; }

private:
    InterruptedOverwrite::Kind m_kind;
    QString m_name;
    bool m_begun = false;
};

} // namespace

const char* const InstrumentOverwrite::LocalSuffix = " (instrument)";

InstrumentOverwrite::InstrumentOverwrite(InstrumentSource& instrument, DBSource& local)
    : m_instrument(instrument)
    , m_local(local)
{
}

QString InstrumentOverwrite::freeName(const QString& name, const std::function<bool(const QString&)>& taken,
                                      int maxLength)
{
    return Ombrel::FreeNames::firstFree(name, QLatin1String(LocalSuffix), 1, Ombrel::FreeNames::Numbering::Hyphenated,
                                        taken, maxLength);
}

void InstrumentOverwrite::begin()
{
    m_message.clear();
    m_storedName.clear();
    m_cancelled = false;
}

void InstrumentOverwrite::announceKept() const
{
    if (!m_storedName.isEmpty())
        emit DataAccessor::Instance()->itemKeptFromInstrument();
}

void InstrumentOverwrite::joinMessage(const QString& text)
{
    QString sentence = text.trimmed();
    if (sentence.isEmpty())
        return;
    // A text from elsewhere (an error of the transfer) may end without a
    // full stop: every text of the box ends as a sentence.
    static const QString sentenceEnds = QStringLiteral(".!?\u2026");
    if (!sentenceEnds.contains(sentence.at(sentence.size() - 1)))
        sentence += QLatin1Char('.');
    m_message = m_message.isEmpty() ? sentence : m_message + QLatin1Char(' ') + sentence;
}

InstrumentOverwrite::Outcome InstrumentOverwrite::notReplaced(const QString& reason)
{
    joinMessage(reason);
    return Outcome::NotReplaced;
}

InstrumentOverwrite::Outcome InstrumentOverwrite::cancelledBeforeTouched(const QString& kind, const QString& name)
{
    m_cancelled = true;
    return notReplaced(tr("The replacement of the %1 %2 was cancelled while the one on the instrument was read: it "
                          "was left as it was.")
                           .arg(kind, name));
}

bool InstrumentOverwrite::readBackWhole(const InstrumentReadBack::Sent& asRead, const QString& label)
{
    // Read back whole or not at all: no Cancel meanwhile.
    const InstrumentProgress::Step checking(m_instrument.progress(), label, 0);
    return DestructiveStep::holdsWhole(m_instrument, asRead);
}

// --- Colour libraries ---

InstrumentOverwrite::Outcome InstrumentOverwrite::replaceColorLibrary(Ombrel::ColorLibrary& incoming,
                                                                      const QString& name)
{
    begin();
    // Before the caller's box names the kept copy.
    const auto announce = qScopeGuard([this] { announceKept(); });
    // Every record of the new library is built before anything is touched,
    // once: these records are the ones written. A colour the instrument
    // cannot take refuses the library here, and a library none of whose
    // colours carries data goes no further.
    const InstrumentSource::LibraryRecords built = InstrumentSource::buildRecords(incoming);
    const QString problem = built.firstProblem();
    if (!problem.isEmpty())
        return notReplaced(tr("The library %1 was not copied. %2 The library %1 on the instrument was left as it was.")
                               .arg(name, problem));
    if (built.colors.isEmpty() && !built.withoutData.isEmpty())
        return notReplaced(tr("The library %1 was not copied: none of its colours holds colour data the instrument "
                              "can keep (%2). The library %1 on the instrument was left as it was.")
                               .arg(name, built.withoutData.join(QStringLiteral(", "))));

    // One figure over the whole overwrite: the old library read and read
    // back, the new one written, the old one put back should that fail.
    InstrumentProgress& progress = m_instrument.progress();
    const InstrumentProgress::Step whole(progress, tr("Replacing the library %1 on the instrument ...").arg(name),
                                         InstrumentProgress::Stoppable);
    // The shares by what each step sends: the read asks each value twice.
    Ombrel::ColorLibrary old;
    progress.share(0.45);
    if (!m_instrument.DidGetColorLibrary(old, name)) {
        if (m_instrument.lastTransferCancelled())
            return cancelledBeforeTouched(tr("library"), name);
        return notReplaced(tr("The library %1 on the instrument could not be read, so it was not replaced. %2")
                               .arg(name, m_instrument.lastTransferError())
                               .trimmed());
    }
    old.setName(name);
    // The library read is the one written back should the new one fail: the
    // instrument, read again, must hold it so, or a value cut short or of
    // another moment would be written back.
    const InstrumentReadBack::Sent oldAsRead = DestructiveStep::library(old);
    progress.share(0.55);
    if (!readBackWhole(oldAsRead, tr("Reading back the library %1 from the instrument ...").arg(name)))
        return notReplaced(tr("The library %1 on the instrument could not be read, so it was not replaced.").arg(name));

    // The old library is staged in the overwrite's record, on disk, before it
    // is deleted, so that it is not only in memory should the program end
    // while the new one is written. The local database gets a copy only when
    // the instrument ends up with no library of the name (keepOldColorLibrary),
    // or at the next start when the overwrite never returned.
    const QString staged = freeName(name, [this](const QString& n) { return m_local.doesColorLibraryExist(n); },
                                    Ombrel::MaxNameLength);
    InterruptedOverwrite::Item kept{InterruptedOverwrite::Kind::ColorLibrary, name, staged,
                                    Ombrel::ColorLibraryArchive::write(old)};
    OverwriteRecord record(InterruptedOverwrite::Kind::ColorLibrary, name);
    if (!record.begin(staged, kept.library))
        return notReplaced(tr("The library %1 on the instrument could not be kept in the local database, so it was "
                              "not replaced.")
                               .arg(name));
    // The instrument holds a library of the name again, or the old one is in
    // the local database: the record goes, unless it is the old library's
    // one copy.
    const auto keepOld = [&](const QString& reason) {
        const Outcome outcome = keepOldColorLibrary(old, kept, reason);
        if (kept.onlyStaged)
            record.keep();
        return outcome;
    };

    GeneralListItem item;
    item.name = name;
    item.type = GeneralListItem::E_ColorLibrary;
    bool deleted = false;
    {
        progress.share(0.58);
        const InstrumentProgress::Step removing(
            progress, tr("Removing the library %1 from the instrument ...").arg(name), 0);
        deleted = m_instrument.deleteColorLibrary(item);
    }
    if (!deleted) {
        // Left as it was only when the instrument, read back, holds the old
        // library whole: a list that still names it may be one from before the clear.
        if (readBackWhole(oldAsRead, tr("Reading back the library %1 from the instrument ...").arg(name))) {
            return notReplaced(tr("The library %1 on the instrument could not be removed, so it was not replaced.")
                                   .arg(name));
        }
        // Whether it went is unknown: it is kept here either way.
        return keepOld(
            InstrumentSource::isConnected()
                ? tr("The instrument did not show whether the library %1 was removed.").arg(name)
                : tr("The instrument was disconnected while the library %1 was replaced.").arg(name));
    }

    QString newName = name;
    incoming.setName(name);
    progress.share(1.0);
    if (m_instrument.writeColorLibrary(incoming, built, newName)) {
        joinMessage(m_instrument.lastTransferNotice());
        progress.advance(1.0);
        return Outcome::Replaced;
    }
    m_cancelled = m_instrument.lastTransferCancelled();
    const QString reason = m_cancelled ? tr("The copy of %1 was cancelled.").arg(name)
                                       : m_instrument.lastTransferError();
    return keepOld(reason);
}

InstrumentOverwrite::Outcome InstrumentOverwrite::keepOldColorLibrary(Ombrel::ColorLibrary& old,
                                                                      InterruptedOverwrite::Item& kept,
                                                                      const QString& reason)
{
    const QString& name = kept.name;
    joinMessage(reason);
    if (InstrumentSource::isConnected()) {
        // The put-back is not stopped half-way: no Cancel while it runs.
        const InstrumentProgress::Step puttingBack(
            m_instrument.progress(), tr("Putting back the library %1 on the instrument ...").arg(name),
            InstrumentProgress::NamesWhatItHolds);
        QString oldName = name;
        if (m_instrument.DidSetColorLibrary(old, oldName)) {
            joinMessage(tr("The previous library %1 was written back to the instrument.").arg(name));
            return Outcome::NotReplaced;
        }
    }
    if (!InterruptedOverwrite::keepLibrary(m_local, kept)) {
        // Its record, beside the local database, is its one copy now.
        kept.onlyStaged = true;
        joinMessage(tr("The previous library %1 could not be written back to the instrument, nor stored in the local "
                       "database; it is kept in the file %2, and the next start of the program puts it in the local "
                       "database.")
                        .arg(name, QDir::toNativeSeparators(InterruptedOverwrite::filePath())));
        return Outcome::StoredLocally;
    }
    m_storedName = kept.kept;
    joinMessage(tr("The previous library %1 could not be written back to the instrument; it is kept in the local "
                   "database as %2.")
                    .arg(name, kept.kept));
    return Outcome::StoredLocally;
}

// --- Job templates ---

InstrumentOverwrite::Outcome InstrumentOverwrite::replaceJobTemplate(const QString& name, DataSourceInterface& source)
{
    begin();
    // Before the caller's box names the kept copy.
    const auto announce = qScopeGuard([this] { announceKept(); });
    // One figure over the whole overwrite: the old template read twice, the
    // new one written, the old one put back should that fail.
    InstrumentProgress& progress = m_instrument.progress();
    const InstrumentProgress::Step whole(progress,
                                         tr("Replacing the job template %1 on the instrument ...").arg(name),
                                         InstrumentProgress::Stoppable);
    Ombrel::JobTemplate old;
    old.setName(name);
    progress.share(0.25);
    if (!m_instrument.DidGetJobTemplate(old, name)) {
        if (m_instrument.lastTransferCancelled())
            return cancelledBeforeTouched(tr("job template"), name);
        return notReplaced(tr("The job template %1 on the instrument could not be read, so it was not replaced. %2")
                               .arg(name, m_instrument.lastTransferError())
                               .trimmed());
    }
    old.setName(name);
    // The template read is the one written back should the new one fail:
    // read again, it must agree, or a value cut short or of another moment
    // would be written back.
    Ombrel::JobTemplate readAgain;
    readAgain.setName(name);
    progress.share(0.5);
    const bool readAgainDone = m_instrument.DidGetJobTemplate(readAgain, name);
    if (!readAgainDone && m_instrument.lastTransferCancelled())
        return cancelledBeforeTouched(tr("job template"), name);
    if (!readAgainDone || !DestructiveStep::sameTemplate(old, readAgain))
        return notReplaced(tr("The job template %1 on the instrument could not be read, so it was not replaced.")
                               .arg(name));

    // The old template is kept in the local database before anything is
    // touched: the transfer file that writes it back is made from there, and
    // there it stays should the instrument go. It is removed again once the
    // instrument holds a template of the name (the new one, or the old one
    // written back).
    TransferFiles transferFiles;
    const QString staged = freeName(name, [this](const QString& n) { return m_local.doesJobTemplateExist(n); },
                                    Ombrel::MaxNameLength);
    OverwriteRecord record(InterruptedOverwrite::Kind::JobTemplate, name);
    record.begin(staged);
    if (!m_local.replaceJobTemplate(old, staged))
        return notReplaced(tr("The job template %1 on the instrument could not be kept in the local database, so it "
                              "was not replaced.")
                               .arg(name));
    auto dropStaged = [&] {
        if (!m_local.deleteJobTemplate(staged))
            qCWarning(lcTransfer).noquote() << "A kept copy of a replaced job template was not removed";
    };
    DataAccessor* database = DataAccessor::Instance();
    if (!database->writeJobTemplateTransferFile(staged, QLatin1String(RestoreTransferName), name)) {
        dropStaged();
        return notReplaced(tr("The job template %1 on the instrument could not be prepared to be written back, so "
                              "it was not replaced.")
                               .arg(name));
    }
    QString newName = name;
    if (!source.writeJobTemplateExport(newName)) {
        dropStaged();
        return notReplaced(tr("The job template %1 could not be prepared for the transfer. The job template %1 on "
                              "the instrument was left as it was.")
                               .arg(name));
    }

    QString reason;
    bool deleted = false;
    {
        progress.share(0.52);
        const InstrumentProgress::Step removing(
            progress, tr("Removing the job template %1 from the instrument ...").arg(name), 0);
        deleted = m_instrument.deleteJobTemplate(name);
    }
    progress.share(1.0);
    if (!deleted) {
        // Left as it was only when the instrument, read back, holds the old
        // template whole as the file that writes it back holds it.
        const std::optional<InstrumentReadBack::Sent> asRead =
            DestructiveStep::jobTemplate(TransferFile::path(QLatin1String(RestoreTransferName)));
        if (asRead
            && readBackWhole(*asRead, tr("Reading back the job template %1 from the instrument ...").arg(name))) {
            dropStaged();
            return notReplaced(tr("The job template %1 on the instrument could not be removed, so it was not "
                                  "replaced.")
                                   .arg(name));
        }
        reason = InstrumentSource::isConnected()
                     ? tr("The instrument did not show whether the job template %1 was removed.").arg(name)
                     : tr("The instrument was disconnected while the job template %1 was replaced.").arg(name);
    } else if (m_instrument.transmitTemplateFile(QLatin1String(TransferFile::TemplateTransferName), name)) {
        dropStaged();
        progress.advance(1.0);
        return Outcome::Replaced;
    } else {
        m_cancelled = m_instrument.lastTransferCancelled();
        reason = m_cancelled ? tr("The copy of %1 was cancelled.").arg(name)
                             : tr("The job template %1 was not copied. %2").arg(name, m_instrument.lastTransferError());
    }
    joinMessage(reason.trimmed());

    // The put-back is not stopped half-way: no Cancel while it runs.
    const InstrumentProgress::Step puttingBack(
        progress, tr("Putting back the job template %1 on the instrument ...").arg(name),
        InstrumentProgress::NamesWhatItHolds);
    if (InstrumentSource::isConnected()
        && m_instrument.transmitTemplateFile(QLatin1String(RestoreTransferName), name)) {
        dropStaged();
        joinMessage(tr("The previous job template %1 was written back to the instrument.").arg(name));
        // A transfer file carries no read-only mark: the old template gets its own again.
        if (old.isReadOnly() && !m_instrument.markJobTemplateReadOnly(name))
            joinMessage(tr("It could not be marked read-only again."));
        return Outcome::NotReplaced;
    }
    m_storedName = staged;
    joinMessage(tr("The previous job template %1 could not be written back to the instrument; it is kept in the "
                   "local database as %2.")
                    .arg(name, staged));
    return Outcome::StoredLocally;
}

// --- User profiles ---

InstrumentOverwrite::Outcome InstrumentOverwrite::replaceUserProfile(UserProfile& incoming, const QString& name)
{
    begin();
    // Before the caller's box names the kept copy.
    const auto announce = qScopeGuard([this] { announceKept(); });
    // The old profile is kept in the local database once the instrument has
    // read it and before it clears it, so that it is not only in memory should
    // the program end while the new one is written. It is removed again once
    // the instrument holds a profile of the name (the new one, or the old one
    // written back).
    QString staged;
    bool notKept = false;
    OverwriteRecord record(InterruptedOverwrite::Kind::UserProfile, name);
    m_instrument.setReplacedProfileKeeper([&](const UserProfile& previous) {
        QStringList names;
        m_local.GetUserProfileNames(names);
        const QString local = freeName(name, [&names](const QString& n) { return names.contains(n); },
                                       Ombrel::MaxUserProfileNameLength);
        UserProfile copy = previous;
        copy.setName(local);
        QString stored = local;
        record.begin(local);
        if (!m_local.DidSetUserProfile(copy, stored)) {
            notKept = true;
            return false;
        }
        staged = local;
        return true;
    });
    QString written = name;
    const bool replaced = m_instrument.DidSetUserProfile(incoming, written);
    m_instrument.setReplacedProfileKeeper(nullptr);
    m_cancelled = !replaced && m_instrument.lastTransferCancelled();
    QList<UserProfile> unrestored = m_instrument.takeUnrestoredUserProfiles();

    if (notKept)
        return notReplaced(tr("The user profile %1 on the instrument could not be kept in the local database, so it "
                              "was not replaced.")
                               .arg(name));
    if (!replaced)
        joinMessage(m_instrument.lastTransferError());
    Outcome outcome = replaced ? Outcome::Replaced : Outcome::NotReplaced;
    if (!staged.isEmpty()) {
        if (unrestored.isEmpty()) {
            // The instrument holds a profile of the name again.
            if (!m_local.deleteUserProfile(staged))
                qCWarning(lcTransfer).noquote() << "A kept copy of a replaced user profile was not removed";
        } else {
            // The copy kept before the clear is the profile that was not written back.
            unrestored.removeFirst();
            m_storedName = staged;
            joinMessage(tr("The previous user profile %1 is kept in the local database as %2.").arg(name, staged));
            outcome = Outcome::StoredLocally;
        }
    }
    // Any other profile the instrument hands back is kept here too.
    for (UserProfile old : unrestored) {
        const QString oldName = old.getName();
        QStringList names;
        m_local.GetUserProfileNames(names);
        QString local = freeName(oldName, [&names](const QString& n) { return names.contains(n); },
                                 Ombrel::MaxUserProfileNameLength);
        old.setName(local);
        if (m_local.DidSetUserProfile(old, local)) {
            m_storedName = local;
            joinMessage(tr("The previous user profile %1 is kept in the local database as %2.").arg(oldName, local));
            if (outcome != Outcome::Lost)
                outcome = Outcome::StoredLocally;
        } else {
            qCWarning(lcTransfer).noquote() << "A replaced user profile could not be stored locally";
            joinMessage(tr("The previous user profile %1 could not be stored in the local database.").arg(oldName));
            outcome = Outcome::Lost;
        }
    }
    return outcome;
}
