// Colour libraries, jobs and job templates on the instrument.

#include "InstrumentSource.h"

#include "DestructiveStep.h"
#include "InstrumentLibraryProvider.h"
#include "InstrumentReadBack.h"
#include "InstrumentSelection.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorRecordWriter.h"
#include "KolvaneColorLibrary.h"
#include "ProgressPoll.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"
#include "ReplyText.h"
#include "Spectro.h"
#include "StandardRecordReadBack.h"
#include "TransferFile.h"
#include "Utilities.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// Puts the instrument on its sync screen for the life of the object and brings
// it back to its home screen at the end, on every path.
class SyncScreen
{
public:
    SyncScreen(const QString& syncCommand, const QString& homeCommand)
        : m_homeCommand(homeCommand)
    {
        ReplyReader::ask(syncCommand);
    }
    ~SyncScreen() { ReplyReader::ask(m_homeCommand); }
    SyncScreen(const SyncScreen&) = delete;
    SyncScreen& operator=(const SyncScreen&) = delete;

private:
    QString m_homeCommand;
};

// The busy cursor on a widget for the life of the object, then the arrow.
class BusyCursor
{
public:
    explicit BusyCursor(QWidget* widget)
        : m_widget(widget)
    {
        if (m_widget)
            m_widget->setCursor(Qt::BusyCursor);
    }
    ~BusyCursor()
    {
        if (m_widget)
            m_widget->setCursor(Qt::ArrowCursor);
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    QPointer<QWidget> m_widget;
};

// Before each colour of a library loop: go on, stop for a cancel (the
// transfer-running flag was cleared), or stop for a lost connection.
enum class NextColor { Go, Cancelled, Disconnected };

NextColor nextColor(bool transferRunning)
{
    if (!transferRunning)
        return NextColor::Cancelled;
    return InstrumentSource::isConnected() ? NextColor::Go : NextColor::Disconnected;
}

// Whether a step of a write may be built on: anything but a refusal or an
// empty answer (a reply lost on the way stops the write, since the steps
// after it would build on a step that may not have been carried out).
// Whether the write was done is for the read-back to tell. The last command
// of a delete or of a job's addition, whose outcome the read-back tells
// whatever its reply, goes on after any reply but a refusal in words
// (InstrumentReadBack::mayBeCarriedOut).
bool mayBeDone(const ReplyReader::Answer& answer)
{
    return !answer.refused() && !(answer.answered() && answer.text().trimmed().isEmpty());
}

// Whether a write was taken. Most writes count unless refused: the read-back
// of the copy tells what the instrument holds. A value the instrument cannot
// be asked for (the library's size; the lines of a standard's record that
// StandardRecordReadBack lists as confirmed by their answer alone) is taken
// only on the instrument's own "SUCCESS": nothing else could show that it
// arrived.
bool taken(const QString& command, const ReplyReader::Answer& answer)
{
    // The instrument's "SUCCESS" takes every write: nothing more to tell.
    if (answer.confirms())
        return true;
    const bool byAnswerAlone = command.startsWith(QLatin1String("STANDARD "))
                                   ? StandardRecordReadBack::confirmedByAnswerAlone(command)
                                   : command == QLatin1String("LIBRARY SET SIZE");
    return byAnswerAlone ? answer.confirms() : mayBeDone(answer);
}

// The escaped name as the argument of a clear command. A name that spells the
// word "ALL" in any letter case has its first letter escaped as well, so that
// the instrument cannot take it for the word that clears everything.
QString clearArgument(const QString& name)
{
    QString escaped = Utilities::wcs2ucn(name);
    if (escaped.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0)
        escaped = QString::asprintf("\\u%04X", escaped.at(0).unicode()) + escaped.mid(1);
    return escaped;
}

// Closes a template transfer that may be open: "Abort", asked once more when
// its reply does not confirm it (an "Abort" with nothing open is no error),
// so that one reply lost or garbled leaves no transfer open.
void closeTransfer()
{
    if (!ReplyReader::ask(QStringLiteral("Abort")).confirms() && InstrumentSource::isConnected())
        ReplyReader::ask(QStringLiteral("Abort"));
}

// Selects standard n of the selected library and confirms the selection:
// true only once the instrument names n as the standard selected.
bool selectStandard(int n)
{
    if (!mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD SELECT %1 INDEX").arg(n))))
        return false;
    const ReplyReader::Answer current = ReplyReader::ask(QStringLiteral("STANDARD SELECT"));
    const auto selected =
        current.answered() ? ReplyReader::selection(current.text(), std::numeric_limits<int>::max()) : std::nullopt;
    return selected && selected->first == n;
}

// Whether the instrument, read back, holds the library listed (finalised)
// and each standard at `positions` marked as a cloud colour.
bool holdsCloudMarks(const QString& libraryName, const QVector<int>& positions)
{
    if (InstrumentList::presence(InstrumentList::Kind::ColorLibrary, libraryName) != InstrumentList::Presence::Listed
        || !InstrumentSelection::select(InstrumentList::Kind::ColorLibrary, libraryName))
        return false;
    for (const int position : positions) {
        if (!selectStandard(position))
            return false;
        const std::optional<QString> fileType =
            ReplyReader::askAgreed(QStringLiteral("STANDARD GET FILETYPE")).word(RecordVocabulary::fileTypes());
        if (!fileType || *fileType != RecordVocabulary::cloudFileType())
            return false;
    }
    return true;
}

// Finds, for each colour of a cloud library, the standard of the selected
// instrument library that holds it: by GUID, else by name, each standard used
// once, each read as two answers agree on it (one answer of another standard
// would put a mark on the wrong colour). False (with the reason) when the libraries do not hold the same colours.
bool matchStandards(const Ombrel::ColorLibrary& library, QVector<int>& positions, QString* error)
{
    const std::optional<qint64> count =
        ReplyReader::askAgreed(QStringLiteral("STANDARD GET COUNT")).integer(0, std::numeric_limits<int>::max());
    if (!count) {
        *error = QCoreApplication::translate("InstrumentSource", "The instrument did not report the colours of %1.")
                     .arg(library.name());
        return false;
    }
    const QString mismatch = QCoreApplication::translate(
        "InstrumentSource", "The library %1 on the instrument does not hold the colours of the cloud library.");
    if (*count != library.colorCount()) {
        *error = mismatch.arg(library.name());
        return false;
    }

    struct Standard
    {
        QString name;
        QString guid;
        bool matched = false;
    };
    QVector<Standard> standards;
    for (int n = 1; n <= *count; ++n) {
        const bool selected = selectStandard(n);
        const std::optional<QString> name = ReplyReader::askAgreed(QStringLiteral("STANDARD GET NAME")).name();
        const std::optional<QString> guid = ReplyReader::askAgreed(QStringLiteral("STANDARD GET GUID")).guid();
        if (!selected || !name || !guid) {
            *error = QCoreApplication::translate("InstrumentSource", "The instrument did not report the colours of %1.")
                         .arg(library.name());
            return false;
        }
        standards.append(Standard{*name, *guid});
    }

    positions.clear();
    for (const Ombrel::ColorLibraryColor* color : library.colors()) {
        int found = -1;
        const QString guid = color->guid().trimmed();
        for (int i = 0; found < 0 && !guid.isEmpty() && i < standards.size(); ++i) {
            if (!standards.at(i).matched && standards.at(i).guid.compare(guid, Qt::CaseInsensitive) == 0)
                found = i;
        }
        for (int i = 0; found < 0 && i < standards.size(); ++i) {
            if (!standards.at(i).matched && standards.at(i).name == color->name())
                found = i;
        }
        if (found < 0) {
            *error = mismatch.arg(library.name());
            return false;
        }
        standards[found].matched = true;
        positions.append(found + 1);
    }
    return true;
}

} // namespace

// --- Colour libraries ---

// The list model of one instrument library comes with the library-reading side.
QAbstractItemModel* InstrumentSource::itemModelForColorLibraryWithName(const QString& name,
                                                                       GeneralListItem::EListItemType type,
                                                                       Ombrel::EFilter filter)
{
    m_colorLibraryItemModel.reset();
    if (m_libraryProvider)
        m_colorLibraryItemModel = m_libraryProvider->makeColorLibraryModel(*this, name, type, filter);
    return m_colorLibraryItemModel.get();
}

bool InstrumentSource::deleteColorLibrary(const GeneralListItem& item)
{
    // Always by name: clearing "ALL" because the item seems to be the only
    // library would also take libraries the user did not choose.
    if (item.name.isEmpty())
        return false;
    const BusyCursor busy(m_progressDialog ? m_progressDialog->parentWidget() : nullptr);
    const SyncScreen screen(QStringLiteral("MENU GO SYNC"), QStringLiteral("MENU GO HOME"));
    const QString command = QStringLiteral("Library Clear ") + clearArgument(item.name);
    QCoreApplication::processEvents();
    // Gone only once the instrument no longer lists it and refuses to select it.
    return toldDeleted(ReplyReader::ask(command), [&item](bool* disagreed) {
        return DestructiveStep::afterClear(InstrumentList::Kind::ColorLibrary, item.name, nullptr, disagreed);
    });
}

bool InstrumentSource::deleteAllColorLibraries()
{
    // Done only once the instrument's list reads and shows none.
    return toldDeleted(ReplyReader::ask(QStringLiteral("Library Clear ALL")),
                       [](bool* disagreed) {
                           return InstrumentReadBack::anyListed(InstrumentReadBack::Kind::ColorLibrary, disagreed);
                       });
}

bool InstrumentSource::toldDeleted(const ReplyReader::Answer& reply,
                                   const std::function<InstrumentList::Presence(bool*)>& held)
{
    m_deleteUnconfirmed = false;
    m_readsDisagreed = false;
    if (!InstrumentReadBack::mayBeCarriedOut(reply))
        return false;
    const InstrumentList::Presence presence = held(&m_readsDisagreed);
    m_deleteUnconfirmed = presence == InstrumentList::Presence::NotKnown;
    return presence == InstrumentList::Presence::NotListed;
}

void InstrumentSource::getColorLibraryItems(QVector<GeneralListItem>& items)
{
    items.clear();
    const std::optional<QStringList> list = InstrumentList::read(InstrumentList::Kind::ColorLibrary);
    m_listUnread = !list;
    QStringList names = list.value_or(QStringList());
    Utilities::sortNames(names, true);
    items.reserve(names.size());
    for (const QString& name : names)
        items.append(GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, true});
}

bool InstrumentSource::doesColorLibraryExist(const QString& name)
{
    return colorLibraryPresence(name) == Presence::Listed;
}

DataSourceInterface::Presence InstrumentSource::colorLibraryPresence(const QString& name)
{
    // A copy under a name taken for free clears that name when it fails: absence takes more than the list.
    return presenceOf(DestructiveStep::presence(InstrumentList::Kind::ColorLibrary, name));
}

bool InstrumentSource::setColorsAsKolvane(const Ombrel::KolvaneColorLibrary& library)
{
    m_lastTransferCancelled = false;
    m_lastTransferError.clear();
    const SyncScreen screen(QStringLiteral("Menu Go Sync"), QStringLiteral("Menu Go Home"));
    m_transferRunning = true;
    emit setProgressDialogLabelText(tr("Resetting Kolvane Content %1 ...").arg(library.name()));
    emit progressReset();
    QCoreApplication::processEvents();

    auto fail = [this](const QString& reason) {
        emit progressReset();
        m_lastTransferError = reason;
        return false;
    };
    if (!InstrumentSelection::select(InstrumentList::Kind::ColorLibrary, library.name()))
        return fail(tr("The instrument did not select the library %1.").arg(library.name()));
    // Each cloud colour is marked on the standard that holds it, never by position alone.
    QVector<int> positions;
    QString reason;
    if (!matchStandards(library, positions, &reason))
        return fail(reason);

    const int count = positions.size();
    bool cancelled = false;
    for (int i = 0; i < count; ++i) {
        const NextColor next = nextColor(m_transferRunning);
        cancelled = next == NextColor::Cancelled;
        if (next == NextColor::Disconnected)
            return fail(tr("The instrument was disconnected while %1 was marked.").arg(library.name()));
        if (cancelled)
            break;
        const QString position = QString::number(positions.at(i));
        if (!mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD SET EDIT"), position))
            || !mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD SET FILETYPE VIRENTA")))
            || !mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD STORE"), position)))
            return fail(tr("The instrument did not mark the colour %1 of %2.")
                            .arg(library.colors().at(i)->name(), library.name()));
        emit progressChanged(int(i * 100.0 / count));
    }
    // Finalised as a copy is, and done only once the instrument, read back,
    // holds the library with every colour marked: answers alone do not tell
    // that a mark was stored.
    const bool finalized = mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD SET FINALIZE")));
    if (!cancelled && (!finalized || !holdsCloudMarks(library.name(), positions)))
        return fail(isConnected() ? tr("The instrument does not hold the colours of %1 marked as cloud colours.")
                                        .arg(library.name())
                                  : tr("The instrument was disconnected while %1 was marked.").arg(library.name()));
    emit progressChanged(100);
    emit progressReset();
    // A cancelled marking is not complete: it is done again at the next connection.
    m_lastTransferCancelled = cancelled;
    return !cancelled;
}

// Cloud libraries are not listed from the instrument.
void InstrumentSource::getKolvaneColorLibraryItems(QList<QString>&)
{
}

QStringList InstrumentSource::colorsWithoutData(const Ombrel::ColorLibrary& library)
{
    QStringList names;
    for (const Ombrel::ColorLibraryColor* color : library.colors()) {
        if (ColorRecordWriter::ArrivesWithoutColorData(*color))
            names << color->name();
    }
    return names;
}

InstrumentSource::LibraryRecords InstrumentSource::buildRecords(const Ombrel::ColorLibrary& library)
{
    LibraryRecords built;
    for (const Ombrel::ColorLibraryColor* color : library.colors()) {
        built.slotProblem = ColorRecordWriter::SlotProblem(*color);
        if (!built.slotProblem.isEmpty())
            break;
    }
    // Nothing goes over empty: a colour that would arrive as a name and a GUID
    // only is left out and named. A colour whose record cannot be built stops
    // the copy when its turn comes.
    for (const Ombrel::ColorLibraryColor* color : library.colors()) {
        QVector<ColorRecordWriter::Command> record;
        QString problem;
        const bool done = ColorRecordWriter::DidBuildRecord(static_cast<unsigned long>(built.colors.size()), *color,
                                                            record, &problem);
        if (done && !ColorRecordWriter::CarriesColorData(record)) {
            built.withoutData << color->name();
            continue;
        }
        built.colors.append(color);
        built.records.append(record);
        built.unbuilt.append(done ? QString() : problem);
    }
    return built;
}

QString InstrumentSource::LibraryRecords::firstProblem() const
{
    for (const QString& problem : unbuilt) {
        if (!problem.isEmpty())
            return problem;
    }
    return QString();
}

bool InstrumentSource::DidSetColorLibrary(Ombrel::ColorLibrary& library, QString& name)
{
    return writeColorLibrary(library, buildRecords(library), name);
}

bool InstrumentSource::writeColorLibrary(const Ombrel::ColorLibrary& library, const LibraryRecords& built,
                                         QString& name)
{
    m_lastTransferCancelled = false;
    m_lastTransferError.clear();
    m_lastTransferNotice.clear();
    // A colour the instrument cannot hold stops the copy before anything is sent.
    if (!built.slotProblem.isEmpty()) {
        m_lastTransferError = tr("The library %1 was not copied. %2").arg(library.name(), built.slotProblem);
        return false;
    }
    // A library none of whose colours can go is refused whole, before
    // anything is sent. Each record was built once: it is what is sent, and
    // what the read-back compares with.
    const QList<const Ombrel::ColorLibraryColor*>& colors = built.colors;
    const QVector<QVector<ColorRecordWriter::Command>>& records = built.records;
    const QStringList& unbuilt = built.unbuilt;
    const QStringList& withoutData = built.withoutData;
    if (!withoutData.isEmpty()) {
        if (colors.isEmpty()) {
            m_lastTransferError = tr("The library %1 was not copied: none of its colours holds colour data the "
                                     "instrument can keep (%2).")
                                      .arg(library.name(), withoutData.join(QStringLiteral(", ")));
            return false;
        }
        m_lastTransferNotice = tr("These colours of %1 hold no colour data the instrument can keep and were not "
                                  "copied: %2.")
                                   .arg(library.name(), withoutData.join(QStringLiteral(", ")));
    }
    // Raised before the step opens: a Cancel from its first events stops the write.
    m_transferRunning = true;
    const InstrumentProgress::Step step(m_progress, tr("Writing the library %1 to the instrument ...").arg(name),
                                        InstrumentProgress::Stoppable);
    const SyncScreen screen(QStringLiteral("Menu Go Sync"), QStringLiteral("Menu Go Home"));

    const QString libraryName = library.name();
    const int count = colors.size();
    const QString clearCommand = QStringLiteral("LIBRARY CLEAR ") + clearArgument(libraryName);
    // Ends a failed write; the library is removed again once it has been stored.
    auto fail = [&](const QString& reason, bool stored) {
        m_lastTransferNotice.clear();
        if (stored && !mayBeDone(ReplyReader::ask(clearCommand)))
            m_lastTransferError = tr("%1 The partly written library %2 could not be removed from the instrument.")
                                      .arg(reason, libraryName);
        else
            m_lastTransferError = reason;
        return false;
    };
    // The colours take most of the figure, their read-back the rest.
    constexpr double ColorsShare = 0.7;
    // Once unplugged the instrument cannot be read: what it holds is not known.
    const QString disconnected = tr("The instrument was disconnected while the library %1 was copied: whether it "
                                    "holds the library is not confirmed.")
                                     .arg(libraryName);

    struct HeaderLine
    {
        QString command;
        QString argument;
    };
    QVector<HeaderLine> header{
        {QStringLiteral("LIBRARY SET NEW"), QString()},
        {QStringLiteral("LIBRARY SET NAME"), libraryName},
        {QStringLiteral("LIBRARY SET SIZE"), QString::number(count + 100)},
    };
    if (library.isReadOnly())
        header.append({QStringLiteral("LIBRARY SET READONLY 1"), QString()});
    header.append({QStringLiteral("LIBRARY STORE"), QString()});
    for (const HeaderLine& line : header) {
        const ReplyReader::Answer answer = ReplyReader::ask(line.command, line.argument);
        if (taken(line.command, answer))
            continue;
        // A reply lost or garbled on the way is no refusal.
        return fail(!isConnected()        ? disconnected
                    : answer.lost()       ? tr("The library %1 was not copied: there was no answer to \"%2\".")
                                                .arg(libraryName, line.command)
                    : answer.unreadable() ? tr("The library %1 was not copied: there was no readable answer to "
                                               "\"%2\".")
                                                .arg(libraryName, line.command)
                                          : tr("The instrument did not accept the library %1.").arg(libraryName),
                    false);
    }
    // No colour is stored before the instrument shows the new library as its
    // selection, still empty: the stores go into the library selected, and
    // that could be another one.
    QString why;
    if (!InstrumentSelection::select(InstrumentList::Kind::ColorLibrary, libraryName, &why)
        || ReplyReader::ask(QStringLiteral("STANDARD GET COUNT")).integer(0, 0) != 0)
        return !isConnected()  ? fail(disconnected, false)
               : why.isEmpty() ? fail(tr("The instrument did not select the new library %1, so no colour was "
                                         "written.")
                                          .arg(libraryName),
                                      true)
                               : fail(tr("The instrument did not select the new library %1, so no colour was "
                                         "written: %2")
                                          .arg(libraryName, why),
                                      true);

    bool cancelled = false;
    for (int i = 0; i < count; ++i) {
        const NextColor next = nextColor(m_transferRunning);
        cancelled = next == NextColor::Cancelled;
        if (next == NextColor::Disconnected)
            return fail(disconnected, false);
        if (cancelled)
            break;
        QString reason = unbuilt.at(i);
        if (!reason.isEmpty() || !_SubmitRecordToInstrument(records.at(i), colors.at(i)->name(), &reason)) {
            if (!isConnected())
                return fail(disconnected, false);
            return fail(tr("The library %1 was not copied. %2").arg(libraryName, reason), true);
        }
        m_progress.advance(ColorsShare * (i + 1) / count);
    }

    const bool finalized = mayBeDone(ReplyReader::ask(QStringLiteral("STANDARD SET FINALIZE")));
    if (cancelled) {
        // The part written does not stay on the instrument.
        m_lastTransferError =
            mayBeDone(ReplyReader::ask(clearCommand))
                ? tr("The copy of the library %1 was cancelled: the part already written was removed from the "
                     "instrument.")
                      .arg(libraryName)
                : tr("The copy of the library %1 was cancelled, and the part already written could not be removed "
                     "from the instrument.")
                      .arg(libraryName);
        m_lastTransferCancelled = true;
        m_lastTransferNotice.clear();
    } else if (!finalized) {
        m_lastTransferNotice.clear();
        return isConnected() ? fail(tr("The instrument did not complete the library %1.").arg(libraryName), true)
                             : fail(disconnected, false);
    }
    if (!cancelled) {
        // Answers alone do not tell that a store was carried out: the copy is
        // done only once the instrument shows the library as it was sent.
        InstrumentReadBack::Sent sent;
        sent.kind = InstrumentReadBack::Kind::ColorLibrary;
        sent.name = libraryName;
        sent.readOnly = library.isReadOnly();
        for (int i = 0; i < count; ++i)
            sent.standards.append({colors.at(i)->name(), colors.at(i)->guid()});
        sent.records = records;
        // What the instrument holds is read back whole: no Cancel meanwhile.
        m_progress.share(1.0);
        const InstrumentProgress::Step checking(
            m_progress, tr("Reading back the library %1 from the instrument ...").arg(libraryName), 0);
        const QString missing = InstrumentReadBack::difference(*this, sent);
        // The library is cleared again: one the instrument did not tell is
        // not copied either, and is not told as not confirmed.
        if (!missing.isEmpty())
            return !isConnected() ? fail(disconnected, false)
                   : InstrumentReadBack::untold(sent, missing)
                       ? fail(tr("The library %1 was not copied: the instrument did not tell what it holds of it.")
                                  .arg(libraryName),
                              true)
                       : fail(tr("The library %1 was not copied. %2").arg(libraryName, missing), true);
    }
    if (cancelled)
        return false;
    m_progress.advance(1.0);
    name = libraryName;
    return true;
}

bool InstrumentSource::_storeColorLibraryExport(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        m_lastTransferError = tr("The transfer file %1 was not written.").arg(QFileInfo(path).completeBaseName());
        return false;
    }
    // The path follows the command word without a blank, escaped like every
    // other argument, so that no character of it can end or change the command.
    const QString line = QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(QDir::toNativeSeparators(path));
    const ReplyReader::Answer answer = ReplyReader::ask(line);
    if (!mayBeDone(answer)) {
        m_lastTransferError = tr("The instrument did not take the transfer file. %1").arg(answer.failure()).trimmed();
        return false;
    }
    return true;
}

bool InstrumentSource::_commitColorLibraryExport(QString&, bool* polled)
{
    if (polled)
        *polled = false;
    const ReplyReader::Answer started = ReplyReader::ask(QStringLiteral("Start TransmitLibraries"));
    if (!mayBeDone(started)) {
        m_lastTransferError = tr("The instrument did not start the transfer. %1").arg(started.failure()).trimmed();
        return false;
    }
    // The transmission takes the figure up to the read-back's share; the
    // label is the one of the step that transmits (a copy, a put-back).
    QString error;
    if (polled)
        *polled = true;
    const ProgressPoll poll(m_progressPollIntervalMs, m_progressStallLimitMs);
    const bool done = poll.run([this](double percent) { m_progress.advance(percent / 100.0); }, &error);
    if (!done)
        m_lastTransferError = error;
    return done;
}

// The instrument writes no transfer files: the source of a copy does.
bool InstrumentSource::writeJobTemplateExport(QString&)
{
    return false;
}

bool InstrumentSource::_SubmitRecordToInstrument(const QVector<ColorRecordWriter::Command>& record,
                                                 const QString& colorName, QString* error)
{
    QString reply; // one storage for the answers to every line
    for (const ColorRecordWriter::Command& command : record) {
        const ReplyReader::Answer::Kind answered = ReplyReader::ask(command.command, command.argument, reply);
        if (!taken(command.command, ReplyReader::Answer(answered, reply))) {
            // A reply lost or garbled on the way is no refusal: the step may
            // have been carried out.
            using Kind = ReplyReader::Answer::Kind;
            if (error)
                *error = (answered == Kind::Refused ? ReplyReader::lastLost()
                                                          ? tr("There was no answer to \"%1\" for the colour %2.")
                                                          : tr("The instrument refused \"%1\" for the colour %2.")
                          : answered == Kind::Unreadable
                              ? tr("There was no readable answer to \"%1\" for the colour %2.")
                              : tr("The instrument did not confirm \"%1\" for the colour %2."))
                             .arg(command.command, colorName);
            return false;
        }
    }
    return true;
}

QString InstrumentSource::_getFilter(Ombrel::EFilter filter)
{
    return ColorRecordWriter::FixedFilterWord(filter);
}

// --- Job templates ---

// The list model of one instrument job template comes with the library-reading side.
QAbstractItemModel* InstrumentSource::itemModelForJobTemplateWithName(const QString& name, bool includeTints,
                                                                      Ombrel::EFilter filter)
{
    m_jobTemplateItemModel.reset();
    if (m_libraryProvider)
        m_jobTemplateItemModel = m_libraryProvider->makeJobTemplateModel(*this, name, includeTints, filter);
    return m_jobTemplateItemModel.get();
}

bool InstrumentSource::deleteJobTemplate(const QString& name)
{
    if (name.isEmpty())
        return false;
    const SyncScreen screen(QStringLiteral("MENU GO SYNC"), QStringLiteral("MENU GO HOME"));
    return toldDeleted(ReplyReader::ask(QStringLiteral("JOBTEMPLATE CLEAR ") + clearArgument(name)),
                       [&name](bool* disagreed) {
                           return DestructiveStep::afterClear(InstrumentList::Kind::JobTemplate, name, nullptr,
                                                              disagreed);
                       });
}

bool InstrumentSource::deleteAllJobLibraries()
{
    const SyncScreen screen(QStringLiteral("MENU GO SYNC"), QStringLiteral("MENU GO HOME"));
    return toldDeleted(ReplyReader::ask(QStringLiteral("JOBTEMPLATE CLEAR ALL")),
                       [](bool* disagreed) {
                           return InstrumentReadBack::anyListed(InstrumentReadBack::Kind::JobTemplate, disagreed);
                       });
}

void InstrumentSource::getJobTemplateItems(QVector<GeneralListItem>& items)
{
    items.clear();
    const std::optional<QStringList> list = InstrumentList::read(InstrumentList::Kind::JobTemplate);
    m_listUnread = !list;
    QStringList names = list.value_or(QStringList());
    Utilities::sortNames(names, true);
    items.reserve(names.size());
    for (const QString& name : names) {
        // A template whose mark does not read is shown read-only: it is not
        // offered for changes the instrument may refuse.
        GeneralListItem item{name, QString(), GeneralListItem::E_JobTemplate, true};
        if (InstrumentSelection::select(InstrumentList::Kind::JobTemplate, name))
            item.readOnly = InstrumentSelection::readOnly(InstrumentList::Kind::JobTemplate).value_or(true);
        items.append(item);
    }
}

bool InstrumentSource::doesJobTemplateExist(const QString& name)
{
    return jobTemplatePresence(name) == Presence::Listed;
}

DataSourceInterface::Presence InstrumentSource::jobTemplatePresence(const QString& name)
{
    return presenceOf(DestructiveStep::presence(InstrumentList::Kind::JobTemplate, name));
}

DataSourceInterface::Presence InstrumentSource::presenceOf(InstrumentList::Presence presence)
{
    switch (presence) {
    case InstrumentList::Presence::Listed: return Presence::Listed;
    case InstrumentList::Presence::NotListed: return Presence::NotListed;
    case InstrumentList::Presence::NotKnown: break;
    }
    return Presence::NotKnown;
}

bool InstrumentSource::copyJobLibraryFromDataSource(QString& name, DataSourceInterface* source,
                                                    GeneralListItem::EListItemType)
{
    m_lastTransferCancelled = false;
    m_lastTransferError.clear();
    if (!source) {
        m_lastTransferError = tr("There is no job template to copy.");
        return false;
    }
    // The file is found once for the whole copy: its path is what the
    // instrument is handed and what is removed at the end.
    const QString fileName = QLatin1String(TransferFile::TemplateTransferName);
    // The transfer file is of no use once the instrument has taken it, or failed to.
    struct RemoveTransferFile
    {
        const QString path;
        ~RemoveTransferFile()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } removeTransferFile{TransferFile::path(fileName)};
    // Prepared before the instrument is asked for anything: a template that
    // cannot be written out never opens a transfer.
    if (!source->writeJobTemplateExport(name)) {
        m_lastTransferError = tr("The job template %1 could not be prepared for the transfer.").arg(name);
        return false;
    }
    return transmitTemplateAt(removeTransferFile.path, fileName, name);
}

bool InstrumentSource::transmitTemplateFile(const QString& fileName, const QString& name)
{
    return transmitTemplateAt(TransferFile::path(fileName), fileName, name);
}

bool InstrumentSource::transmitTemplateAt(const QString& path, const QString& fileName, const QString& name)
{
    m_lastTransferCancelled = false;
    m_lastTransferError.clear();
    // What the file announces is what the instrument is to show afterwards.
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::JobTemplate;
    if (!TransferFile::announcedTemplate(path, &sent.name, &sent.patchCount, &sent.readOnly,
                                         &sent.patchTolerances)) {
        m_lastTransferError = tr("The transfer file %1 was not written.").arg(fileName);
        return false;
    }
    // Raised before the step opens: a Cancel from its first events stops the transfer.
    m_transferRunning = true;
    const InstrumentProgress::Step step(m_progress,
                                        tr("Writing the job template %1 to the instrument ...").arg(name),
                                        InstrumentProgress::Stoppable);
    const SyncScreen screen(QStringLiteral("Menu Go Sync"), QStringLiteral("Menu Go Home"));
    const ReplyReader::Answer started = ReplyReader::ask(QStringLiteral("StartLibraries"));
    if (!mayBeDone(started)) {
        m_lastTransferError = tr("The instrument did not start the transfer.");
        // A start whose reply was lost may have opened a transfer: none stays open.
        if (!started.refusedInWords() && isConnected())
            closeTransfer();
        return false;
    }
    QString label = name;
    bool polled = false;
    bool transmitted = _storeColorLibraryExport(path);
    if (transmitted) {
        // The transmission takes most of the figure, the read-back the rest.
        m_progress.share(0.8);
        const InstrumentProgress::Step transmission(m_progress, QString(), InstrumentProgress::Stoppable);
        transmitted = _commitColorLibraryExport(label, &polled);
    }
    QString pollFailure;
    if (!transmitted) {
        m_lastTransferCancelled = !m_transferRunning;
        // No transfer stays open: "Abort" closes it, and stops a transmission
        // that did not end (a cancel has sent it already).
        if (!m_lastTransferCancelled && isConnected())
            closeTransfer();
        // A progress poll that failed does not tell what the transmission
        // wrote: the instrument may hold the template whole. What it holds,
        // read back, tells.
        // A cancel tells what the instrument made of its "Abort".
        if (m_lastTransferCancelled)
            m_lastTransferError =
                tr("The copy of the job template %1 was cancelled. The instrument was told to stop, and %2")
                    .arg(sent.name, m_cancelStop);
        if (m_lastTransferCancelled || !polled)
            return false;
        pollFailure = m_lastTransferError;
    }
    // A transmission is done only once the instrument shows the template as
    // the file announced it; one that differs does not stay under the name.
    QString missing;
    {
        const InstrumentProgress::Step checking(
            m_progress, tr("Reading back the job template %1 from the instrument ...").arg(sent.name), 0);
        missing = InstrumentReadBack::difference(*this, sent);
    }
    if (missing.isEmpty()) {
        m_lastTransferError.clear();
        m_progress.advance(1.0);
        return true;
    }
    m_lastTransferError = pollFailure.isEmpty() ? missing : pollFailure + QLatin1Char(' ') + missing;
    if (isConnected())
        ReplyReader::ask(QStringLiteral("JOBTEMPLATE CLEAR ") + clearArgument(sent.name));
    return false;
}

// --- Jobs ---

bool InstrumentSource::addJob(const QString& name)
{
    if (name.isEmpty())
        return false;
    m_jobUnconfirmed = false;
    m_readsDisagreed = false;
    InstrumentReadBack::Sent sent;
    sent.kind = InstrumentReadBack::Kind::Job;
    sent.name = name;
    if (!mayBeDone(ReplyReader::ask(QStringLiteral("Collection Set New")))
        || !mayBeDone(ReplyReader::ask(QStringLiteral("Collection Set Name"), name))
        || !InstrumentReadBack::mayBeCarriedOut(ReplyReader::ask(QStringLiteral("Collection Store"))))
        return false;
    // Added once the instrument lists it. A list may be one of another
    // moment: not added only when two reads of it leave the job out (as a
    // delete counts gone); lists that disagree or do not read leave it
    // unknown, not refused.
    bool listUnread = false;
    if (InstrumentReadBack::difference(*this, sent, &listUnread).isEmpty())
        return true;
    if (!listUnread) {
        const InstrumentList::Presence again = InstrumentList::presence(InstrumentList::Kind::Job, name);
        listUnread = again != InstrumentList::Presence::NotListed;
        m_readsDisagreed = again == InstrumentList::Presence::Listed;
    }
    m_jobUnconfirmed = listUnread;
    return false;
}

bool InstrumentSource::renameJob(QList<QString>)
{
    return false;
}

bool InstrumentSource::deleteJob(const QString& name)
{
    if (name.isEmpty())
        return false;
    return toldDeleted(ReplyReader::ask(QStringLiteral("Collection Clear ") + clearArgument(name)),
                       [&name](bool* disagreed) {
                           return DestructiveStep::afterClear(InstrumentList::Kind::Job, name, nullptr, disagreed);
                       });
}

bool InstrumentSource::deleteAllJobs()
{
    return toldDeleted(ReplyReader::ask(QStringLiteral("COLLECTION CLEAR ALL")),
                       [](bool* disagreed) { return InstrumentReadBack::anyListed(InstrumentReadBack::Kind::Job, disagreed); });
}

void InstrumentSource::GetJobNames(QStringList& names)
{
    const std::optional<QStringList> list = InstrumentList::read(InstrumentList::Kind::Job);
    m_listUnread = !list;
    names = list.value_or(QStringList());
    Utilities::sortNames(names, false);
}

// --- Store ---

bool InstrumentSource::doesTableExist(const QString&)
{
    return false;
}

bool InstrumentSource::isValidVersion(const double&, double&)
{
    return false;
}
