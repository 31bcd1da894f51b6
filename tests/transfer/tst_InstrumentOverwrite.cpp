#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "SimulatedContent.h"
#include "LibraryFileManager.h"
#include "OverwriteFingerprints.h"
#include "TransferSweep.h"
#include "InstrumentList.h"
#include "InstrumentSelection.h"
#include "ReplyReader.h"
#include "UnfinishedUserProfile.h"
#include "Utilities.h"

#include <QTest>

using namespace OverwriteFingerprints;
using Ombrel::ColorLibraryColor;

// Overwrites and copies of colour libraries on the instrument beyond the
// fault sweep (TransferSweep, run by the tst_TransferSweep programs): the
// kept copy's free name, colours without data, stores answered but not
// carried out.
class tst_InstrumentOverwrite : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { f.initTestCase(); }
    void cleanupTestCase() { f.cleanupTestCase(); }

    void freeNames_data();
    void freeNames();
    void colorsWithoutDataAreLeftOutAndNamed();
    void libraryWithoutAnyColorDataIsRefusedWhole();
    void storeAnsweredButNotCarriedOutKeepsTheOldLibrary();
    void oldLibraryStaysStagedWhenTheDatabaseRefusesIt();
    void oldLibraryReadWithAnotherSlotsWordIsNotWrittenBack();
    void readBackTellsWhatTheInstrumentHolds_data();
    void readBackTellsWhatTheInstrumentHolds();
    void paddedRepliesGiveTheCleanResult_data();
    void paddedRepliesGiveTheCleanResult();
    void listOfAnotherMomentLosesNothing_data();
    void listOfAnotherMomentLosesNothing();
    void smallerCountOfTheOldLibraryIsNotWrittenBack_data();
    void smallerCountOfTheOldLibraryIsNotWrittenBack();
    void everyJoinedSentenceEnds();
    void absenceTakesMoreThanTheList_data();
    void absenceTakesMoreThanTheList();
    void oldItemReadOnceWronglyIsNotReplaced_data();
    void oldItemReadOnceWronglyIsNotReplaced();
    void clearNotCarriedOutIsNotTakenForGone_data();
    void clearNotCarriedOutIsNotTakenForGone();
    void profileSelectionOfAnotherMomentIsNoOldProfile();
    void templateWithAPatchWithoutGuidIsOverwritten();

private:
    using T = TransferSweep;
    // The colour names of the instrument's library, "-" when there is none of the name.
    QString instrumentColors(const QString& name)
    {
        if (!f.m_instrument->doesColorLibraryExist(name))
            return QStringLiteral("-");
        Ombrel::ColorLibrary library;
        return f.m_instrument->DidGetColorLibrary(library, name) ? colorNames(library) : QStringLiteral("unreadable");
    }
    QString localColors(const QString& name)
    {
        Ombrel::ColorLibrary library;
        return f.m_local.DidGetColorLibrary(library, name) ? colorNames(library) : QStringLiteral("-");
    }
    bool removeLocal(const QString& name)
    {
        return f.m_local.deleteColorLibrary(GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, false});
    }
    // Overwrites the library `name` with T::newLibrary() while the instrument
    // answers every store of a colour with garbage and stores nothing.
    InstrumentOverwrite::Outcome overwriteWithStoresGarbled(InstrumentOverwrite& overwrite,
                                                            Ombrel::ColorLibrary& incoming, const QString& name)
    {
        f.m_sim.AnswerCommands("^STANDARD STORE", T::Garbage);
        T::newLibrary(incoming);
        const InstrumentOverwrite::Outcome outcome = overwrite.replaceColorLibrary(incoming, name);
        f.m_sim.AnswerCommands(nullptr, nullptr);
        return outcome;
    }

    // Runs one path on the instrument as restart() left it: whether it was
    // told done, and what both sides hold afterwards (the instrument's
    // libraries and templates, every library and template row of the local
    // database).
    QString run(const QString& path)
    {
        bool done = false;
        QStringList read;
        if (path == QLatin1String("library read")) {
            Ombrel::ColorLibrary library;
            done = f.m_instrument->DidGetColorLibrary(library, T::itemName(T::Action::Read, T::Item::Library));
            read << content(library);
        } else if (path == QLatin1String("template read")) {
            Ombrel::JobTemplate jobTemplate;
            done = f.m_instrument->DidGetJobTemplate(jobTemplate, T::itemName(T::Action::Read, T::Item::Template));
            const Ombrel::JobTemplateConfig& config = jobTemplate.config();
            read << QStringLiteral("config %1 %2 %3 %4 %5 %6")
                        .arg(config.IllumObs())
                        .arg(config.ColorMeasCond())
                        .arg(config.DensMeasCond())
                        .arg(config.DensSts())
                        .arg(config.WhiteBase())
                        .arg(config.TintPercentages().size());
            for (const Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
                read << QStringLiteral("patch %1 %2 %3 %4").arg(patch->patch().patchType).arg(patch->patch().inkOne,
                                                                  patch->patch().inkTwo).arg(patch->patch().percentage);
                read << colorContent(*patch);
            }
        } else if (path == QLatin1String("library copy")) {
            Ombrel::ColorLibrary library;
            T::freshLibrary(library);
            QString name = library.name();
            done = f.m_instrument->DidSetColorLibrary(library, name);
        } else if (path == QLatin1String("read-only library copy")) {
            Ombrel::ColorLibrary library;
            T::freshLibrary(library);
            library.setReadOnly(true);
            QString name = library.name();
            done = f.m_instrument->DidSetColorLibrary(library, name);
        } else if (path == QLatin1String("template copy")) {
            QString name = T::itemName(T::Action::Copy, T::Item::Template);
            done = f.m_instrument->copyJobLibraryFromDataSource(name, &f.m_local, GeneralListItem::E_JobTemplate);
        } else if (path == QLatin1String("library delete")) {
            done = f.m_instrument->deleteColorLibrary(GeneralListItem{
                T::itemName(T::Action::Delete, T::Item::Library), QString(), GeneralListItem::E_ColorLibrary, false});
        } else if (path == QLatin1String("library overwrite")) {
            InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
            Ombrel::ColorLibrary incoming;
            T::newLibrary(incoming);
            done = overwrite.replaceColorLibrary(incoming, T::itemName(T::Action::Overwrite, T::Item::Library))
                == InstrumentOverwrite::Outcome::Replaced;
        }
        const QJsonObject state = QJsonDocument::fromJson(f.m_sim.StateJson()).object();
        QStringList held{done ? QStringLiteral("done") : QStringLiteral("not done: ") + f.m_instrument->lastTransferError()};
        for (const char* part : {"libraries", "jobTemplates"}) {
            const QJsonValue value = state.value(QLatin1String(part));
            held << QString::fromUtf8((value.isArray() ? QJsonDocument(value.toArray())
                                                       : QJsonDocument(value.toObject())).toJson());
        }
        return (held + read).join(QLatin1Char('\n'));
    }
    // Every value of a colour as read: name, GUID, the data of each space
    // under each condition with its illuminant and observer, the tolerances.
    static QStringList colorContent(const ColorLibraryColor& color)
    {
        QStringList lines{QStringLiteral("colour %1 %2").arg(color.name(), color.guid())};
        for (int f = Ombrel::FilterM0; f <= Ombrel::FilterNone; ++f) {
            for (const Ombrel::EColorSpace space :
                 {Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch, Ombrel::ColorSpaceDensity,
                  Ombrel::ColorSpaceToneValue, Ombrel::ColorSpaceToneValueIncrease}) {
                const auto* data = color.colorData(Ombrel::EFilter(f), space);
                if (!data)
                    continue;
                QStringList values;
                if (const auto* doubles = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data)) {
                    for (const double v : doubles->values())
                        values << QString::number(v, 'g', 10);
                }
                if (const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(data))
                    values << QString::number(density->densityValue()) << QString::number(density->densityStatus())
                           << QString::number(density->whiteBase()) << QString::number(density->densityColor())
                           << QString::number(density->singleWaveLength());
                lines << QStringLiteral("%1/%2 %3/%4 %5").arg(f).arg(space).arg(data->specification()->illum())
                             .arg(data->specification()->observer()).arg(values.join(QLatin1Char(' ')));
            }
        }
        for (const Tolerance& t : color.tolerances()) {
            QStringList values;
            for (int i = 1; i < Tolerance::ValueCount; ++i)
                values << QString::number(t.GetValue(i));
            for (int i = 1; i < Tolerance::CoefficientCount; ++i)
                values << QString::number(t.GetCoefficient(i));
            lines << QStringLiteral("tolerance %1 %2 %3 %4 %5").arg(t.GetToleranceType()).arg(t.FilterCategory)
                         .arg(t.IllumObs).arg(t.DensityStatus).arg(values.join(QLatin1Char(' ')));
        }
        return lines;
    }
    static QStringList content(const Ombrel::ColorLibrary& library)
    {
        QStringList lines{QStringLiteral("library %1").arg(library.isReadOnly())};
        for (const ColorLibraryColor* color : library.colors())
            lines << colorContent(*color);
        return lines;
    }

    // The old item of the kind ("library", "template", "profile") on the
    // instrument, as its fingerprint (OverwriteFingerprints); "-" when the
    // instrument holds none of the name, "unreadable" when it does not read.
    QString instrumentItem(const QString& kind)
    {
        if (kind == QLatin1String("library"))
            return instrumentColors(T::itemName(T::Action::Overwrite, T::Item::Library));
        if (kind == QLatin1String("template")) {
            const QString name = T::itemName(T::Action::Overwrite, T::Item::Template);
            if (!f.m_instrument->doesJobTemplateExist(name))
                return QStringLiteral("-");
            Ombrel::JobTemplate read;
            return f.m_instrument->DidGetJobTemplate(read, name) ? patchNames(read) : QStringLiteral("unreadable");
        }
        const QString name = T::itemName(T::Action::Overwrite, T::Item::Profile);
        QStringList names;
        f.m_instrument->GetUserProfileNames(names);
        if (!names.contains(name))
            return QStringLiteral("-");
        UserProfile read;
        return f.m_instrument->DidGetUserProfile(read, name) ? toolLabels(read) : QStringLiteral("unreadable");
    }
    // The same of the local database's item `name`.
    QString localItem(const QString& kind, const QString& name)
    {
        if (kind == QLatin1String("library"))
            return localColors(name);
        if (kind == QLatin1String("template")) {
            Ombrel::JobTemplate read;
            return f.m_local.DidGetJobTemplate(read, name) ? patchNames(read) : QStringLiteral("-");
        }
        UserProfile read;
        return f.m_local.DidGetUserProfile(read, name) ? toolLabels(read) : QStringLiteral("-");
    }
    // Overwrites the old item of the kind with the new one.
    InstrumentOverwrite::Outcome overwriteItem(InstrumentOverwrite& overwrite, const QString& kind)
    {
        if (kind == QLatin1String("library")) {
            Ombrel::ColorLibrary incoming;
            T::newLibrary(incoming);
            return overwrite.replaceColorLibrary(incoming, T::itemName(T::Action::Overwrite, T::Item::Library));
        }
        if (kind == QLatin1String("template"))
            return overwrite.replaceJobTemplate(T::itemName(T::Action::Overwrite, T::Item::Template), f.m_local);
        UserProfile incoming = f.m_newProfile;
        return overwrite.replaceUserProfile(incoming, T::itemName(T::Action::Overwrite, T::Item::Profile));
    }
    static InstrumentList::Kind listKind(const QString& kind)
    {
        return kind == QLatin1String("library")    ? InstrumentList::Kind::ColorLibrary
               : kind == QLatin1String("template") ? InstrumentList::Kind::JobTemplate
                                                   : InstrumentList::Kind::UserProfile;
    }
    // The old item is not lost, and the outcome says where it is: on the
    // instrument whole (not replaced), in the local database (stored
    // locally), or the new item is on the instrument (replaced).
    void checkNothingLost(const InstrumentOverwrite& overwrite, InstrumentOverwrite::Outcome outcome,
                          const QString& kind, const QString& old, const QString& incoming)
    {
        const QString held = instrumentItem(kind);
        const QString told = overwrite.message();
        switch (outcome) {
        case InstrumentOverwrite::Outcome::Replaced:
            QVERIFY2(held == incoming, qPrintable(held + QLatin1String(" / ") + told));
            break;
        case InstrumentOverwrite::Outcome::NotReplaced:
            QVERIFY2(held == old, qPrintable(QStringLiteral("told not replaced, the instrument holds \"%1\": %2")
                                                 .arg(held, told)));
            break;
        case InstrumentOverwrite::Outcome::StoredLocally:
            QVERIFY2(localItem(kind, overwrite.storedName()) == old,
                     qPrintable(overwrite.storedName() + QLatin1String(": ") + told));
            QVERIFY2(told.contains(overwrite.storedName()), qPrintable(told));
            // The next row starts without it.
            QVERIFY(kind == QLatin1String("library")    ? removeLocal(overwrite.storedName())
                    : kind == QLatin1String("template") ? f.m_local.deleteJobTemplate(overwrite.storedName())
                                                        : f.m_local.deleteUserProfile(overwrite.storedName()));
            break;
        case InstrumentOverwrite::Outcome::Lost:
            QFAIL(qPrintable(QLatin1String("lost: ") + told));
        }
        QVERIFY(InterruptedOverwrite::take().isEmpty());
    }

    // What both sides hold of their libraries, templates and profiles (the
    // instrument's other parts, such as its selections, left out).
    QMap<QString, QString> items()
    {
        QMap<QString, QString> held;
        const TransferSweep::State all = f.state();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            for (const char* part : {"local:", "instrument:libraries", "instrument:jobTemplates", "instrument:profiles"}) {
                if (it.key().startsWith(QLatin1String(part)))
                    held.insert(it.key(), it.value());
            }
        }
        return held;
    }
    // The instrument's list of the kind as it stands, without `name`: a valid
    // list of another moment.
    QString listWithout(InstrumentList::Kind kind, const QString& name)
    {
        const ReplyReader::Answer list = ReplyReader::ask(InstrumentList::command(kind));
        const QString escaped = Utilities::wcs2ucn(name);
        QStringList entries;
        if (kind == InstrumentList::Kind::UserProfile) {
            for (const QString& line : list.text().split(QLatin1Char('\n'))) {
                if (line != escaped && line != escaped + QLatin1Char('\r'))
                    entries << line;
            }
            return entries.join(QLatin1Char('\n'));
        }
        entries = list.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        entries.removeAll(escaped);
        return entries.join(QLatin1Char(' '));
    }
    // How many of the commands `log` holds before the first that matches
    // `pattern` match `counted`.
    static int countBefore(const QStringList& log, const QString& counted, const QString& pattern)
    {
        const QRegularExpression first(pattern, QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression count(counted, QRegularExpression::CaseInsensitiveOption);
        int n = 0;
        for (const QString& line : log) {
            if (first.match(line).hasMatch())
                return n;
            if (count.match(line).hasMatch())
                ++n;
        }
        return -1;
    }

    TransferSweep f{QStringList()};
};

void tst_InstrumentOverwrite::freeNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");   // the name limit of the item's kind
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("keptTaken"); // when `kept` is taken too

    QTest::newRow("free") << "Job" << 255 << "Job (instrument)" << "Job (instrument)-2";
    QTest::newRow("taken twice") << "Inks" << 255 << "Inks (instrument)-3" << "Inks (instrument)-4";
    // The kept item can go back to the instrument: its name fits the name limit.
    const QString full(255, QLatin1Char('n'));
    QTest::newRow("library, 255 characters") << full << 255 << QString(242, QLatin1Char('n')) + " (instrument)"
                                             << QString(240, QLatin1Char('n')) + " (instrument)-2";
    // A user profile takes 20 characters.
    QTest::newRow("user profile") << "Press Room" << 20 << "Press R (instrument)" << "Press (instrument)-2";
    QTest::newRow("user profile, 20 characters") << QString(20, QLatin1Char('p')) << 20
                                                 << "ppppppp (instrument)" << "ppppp (instrument)-2";
    // A cut that ends at a blank leaves it out: one blank before the suffix.
    QTest::newRow("user profile, cut at a blank") << QString::fromUtf8("Łódź é  nowa") << 20
                                                  << QString::fromUtf8("Łódź é (instrument)")
                                                  << QString::fromUtf8("Łódź (instrument)-2");
}

void tst_InstrumentOverwrite::freeNames()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QString, kept);
    QFETCH(QString, keptTaken);
    const QStringList taken{QStringLiteral("Inks (instrument)"), QStringLiteral("Inks (instrument)-2")};
    QCOMPARE(InstrumentOverwrite::freeName(name, [&taken](const QString& n) { return taken.contains(n); }, limit),
             kept);
    QCOMPARE(InstrumentOverwrite::freeName(
                 name, [&taken, &kept](const QString& n) { return taken.contains(n) || n == kept; }, limit),
             keptTaken);
}

// A CxF3 colour whose data sit under no stated measurement condition would
// reach the instrument as a name and a GUID: it is left out and named, the
// library's other colours go.
// The old library's condition answered with a word that is none ("SUCCESS")
// while it is read, and the new library's store answered and not carried out:
// an old library read so would be written back changed (its L*a*b* under M0
// in place of M2). It is not replaced, and the instrument keeps it as it was.
void tst_InstrumentOverwrite::oldLibraryReadWithAnotherSlotsWordIsNotWrittenBack()
{
    const QString libraryName = T::itemName(T::Action::Overwrite, T::Item::Library);
    QVERIFY(f.restart());
    const QJsonArray before = SimulatedContent::list(f.m_sim, QStringLiteral("libraries"));
    QVERIFY(f.m_sim.FaultReply("^STANDARD GET COLORSPACE 2 ILLUMFILTER 1$", 8, 1, 1, "SUCCESS"));
    QVERIFY(f.m_sim.FaultReply("^STANDARD STORE 1$", 8, 1, 0, "SUCCESS"));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    Ombrel::ColorLibrary incoming;
    T::newLibrary(incoming);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceColorLibrary(incoming, libraryName);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QVERIFY(applied > 0);
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
    QCOMPARE(SimulatedContent::list(f.m_sim, QStringLiteral("libraries")), before);
}

// Each check of the read-back against a write the instrument answered and did
// not carry out (or a read-back answer that differs from what it holds): the
// program tells no success, and the instrument holds what the fault left.
void tst_InstrumentOverwrite::readBackTellsWhatTheInstrumentHolds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("carriedOut");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("held"); // what the instrument holds afterwards, see below

    QTest::newRow("GUID not written") << "library copy" << "^STANDARD SET GUID " << 8 << 0 << "SUCCESS"
                                      << "library without GUIDs";
    QTest::newRow("read-only mark not written") << "read-only library copy" << "^LIBRARY SET READONLY 1$" << 8 << 0
                                                << "SUCCESS" << "library writable";
    QTest::newRow("patch count answered otherwise") << "template copy" << "^JOBTEMPLATE GET NUMPATCHES$" << 8 << 1
                                                    << "4" << "template not of 4 patches";
    QTest::newRow("patch tolerances answered otherwise") << "template copy" << "^PATCH GET TOLERANCE 1 COUNT$" << 8
                                                         << 1 << "3" << "template's first patch not of 3 tolerances";
    QTest::newRow("clear not carried out, list garbled") << "library delete" << "^Library Clear " << 8 << 0
                                                         << "SUCCESS" << "library still there";
}

void tst_InstrumentOverwrite::readBackTellsWhatTheInstrumentHolds()
{
    QFETCH(QString, path);
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(int, carriedOut);
    QFETCH(QString, reply);
    QFETCH(QString, held);

    QVERIFY(f.restart());
    QVERIFY(f.m_sim.FaultReply(pattern.toUtf8().constData(), kind, 0, carriedOut, reply.toUtf8().constData()));
    // The single delete's list is garbled as well: "gone" needs the list read.
    if (path == QLatin1String("library delete"))
        QVERIFY(f.m_sim.FaultReply("^Library Get Names$", 0, 0, 1, ""));
    const QString told = run(path);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QVERIFY(applied > 0);
    QVERIFY2(!told.startsWith(QLatin1String("done")), qPrintable(told.section(QLatin1Char('\n'), 0, 0)));

    auto named = [&](const char* section, const QString& name) {
        for (const QJsonValue& item : SimulatedContent::list(f.m_sim, QLatin1String(section))) {
            if (item.toObject().value(QStringLiteral("name")).toString() == name)
                return item.toObject();
        }
        return QJsonObject();
    };
    // A copy not confirmed is taken away again; one still there shows the fault.
    if (held == QLatin1String("library without GUIDs")) {
        const QJsonArray standards =
            named("libraries", T::itemName(T::Action::Copy, T::Item::Library)).value(QStringLiteral("standards")).toArray();
        for (const QJsonValue& standard : standards)
            QCOMPARE(standard.toObject().value(QStringLiteral("guid")).toString(), QString());
    } else if (held == QLatin1String("library writable")) {
        const QJsonObject library = named("libraries", T::itemName(T::Action::Copy, T::Item::Library));
        QVERIFY(!library.value(QStringLiteral("readOnly")).toBool());
    } else if (held == QLatin1String("template not of 4 patches")) {
        const QJsonObject jobTemplate = named("jobTemplates", T::itemName(T::Action::Copy, T::Item::Template));
        QVERIFY(jobTemplate.isEmpty() || jobTemplate.value(QStringLiteral("patches")).toArray().size() != 4);
    } else if (held == QLatin1String("template's first patch not of 3 tolerances")) {
        const QJsonObject jobTemplate = named("jobTemplates", T::itemName(T::Action::Copy, T::Item::Template));
        const QJsonObject first = jobTemplate.value(QStringLiteral("patches")).toArray().at(0).toObject();
        QVERIFY(jobTemplate.isEmpty() || first.value(QStringLiteral("tolerances")).toArray().size() != 3);
    } else if (held == QLatin1String("library still there")) {
        QVERIFY(!named("libraries", T::itemName(T::Action::Delete, T::Item::Library)).isEmpty());
    }
}

// Blanks and line ends at the ends of every reply are the channel's: with
// any of them on every reply, a read, a copy and an overwrite give exactly
// the clean result.
void tst_InstrumentOverwrite::paddedRepliesGiveTheCleanResult_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind");
    const std::pair<const char*, int> paddings[] = {{"trailing blank", 4}, {"CR LF", 5}, {"leading blank", 6}};
    for (const char* path : {"library read", "template read", "library copy", "library overwrite"}) {
        for (const auto& [padding, kind] : paddings)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(path), QLatin1String(padding))))
                << QString::fromLatin1(path) << kind;
    }
}

void tst_InstrumentOverwrite::paddedRepliesGiveTheCleanResult()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    QVERIFY(f.restart());
    const QString clean = run(path);
    QVERIFY2(clean.startsWith(QLatin1String("done")), qPrintable(clean.left(300)));

    QVERIFY(f.restart());
    QVERIFY(f.m_sim.FaultReply(".", kind, 0, 1, ""));
    const QString padded = run(path);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QVERIFY(applied > 20);
    QCOMPARE(padded, clean);
}

void tst_InstrumentOverwrite::colorsWithoutDataAreLeftOutAndNamed()
{
    Ombrel::ColorLibrary library;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(
        library, QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/NoCondition.cxf")));
    QCOMPARE(colorNames(library), QStringLiteral("Stated,Unstated"));
    QCOMPARE(InstrumentSource::colorsWithoutData(library), QStringList{QStringLiteral("Unstated")});

    QVERIFY(f.restart());
    library.setName(QStringLiteral("Imported"));
    QString name = library.name();
    f.m_sim.ClearCommandLog();
    QVERIFY2(f.m_instrument->DidSetColorLibrary(library, name), qPrintable(f.m_instrument->lastTransferError()));
    QVERIFY2(f.m_instrument->lastTransferNotice().contains(QLatin1String("Unstated")),
             qPrintable(f.m_instrument->lastTransferNotice()));
    QVERIFY(!f.m_instrument->lastTransferNotice().contains(QLatin1String("Stated,")));
    for (const QString& line : SimulatedInstrument::commands(f.m_sim))
        QVERIFY2(!line.contains(QLatin1String("Unstated")), qPrintable(line));
    Ombrel::ColorLibrary stored;
    QVERIFY(f.m_instrument->DidGetColorLibrary(stored, name));
    QCOMPARE(colorNames(stored), QStringLiteral("Stated"));
}

void tst_InstrumentOverwrite::libraryWithoutAnyColorDataIsRefusedWhole()
{
    const QString libraryName = T::itemName(T::Action::Overwrite, T::Item::Library);
    Ombrel::ColorLibrary library;
    QVERIFY(Ombrel::LibraryFileManager::Instance()->DidGetColorLibrary(
        library, QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/NoCondition.cxf")));
    library.RemoveColor(library.colors().first());
    library.setName(libraryName);
    QCOMPARE(colorNames(library), QStringLiteral("Unstated"));

    // Copied as a new library: nothing is sent.
    QVERIFY(f.restart());
    QString name = QStringLiteral("Imported");
    f.m_sim.ClearCommandLog();
    QVERIFY(!f.m_instrument->DidSetColorLibrary(library, name));
    QVERIFY(f.m_instrument->lastTransferError().contains(QLatin1String("Unstated")));
    QVERIFY(SimulatedInstrument::commands(f.m_sim).isEmpty());

    // Over an existing library: the old one is not touched.
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    QCOMPARE(overwrite.replaceColorLibrary(library, libraryName), InstrumentOverwrite::Outcome::NotReplaced);
    QVERIFY(overwrite.message().contains(QLatin1String("Unstated")));
    QVERIFY(SimulatedInstrument::commands(f.m_sim).isEmpty());
    QCOMPARE(instrumentColors(libraryName), QStringLiteral("Old 1,Old 2"));
}

// The instrument answers every store of a colour with garbage and stores
// nothing: the new library is not told as written, and the old one, which the
// instrument no longer holds whole either, is kept in the local database.
void tst_InstrumentOverwrite::storeAnsweredButNotCarriedOutKeepsTheOldLibrary()
{
    const QString libraryName = T::itemName(T::Action::Overwrite, T::Item::Library);
    QVERIFY(f.restart());
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    Ombrel::ColorLibrary incoming;
    const InstrumentOverwrite::Outcome outcome = overwriteWithStoresGarbled(overwrite, incoming, libraryName);
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::StoredLocally);
    QVERIFY2(overwrite.storedName().startsWith(QLatin1String("Inks (instrument)")), qPrintable(overwrite.storedName()));
    QCOMPARE(localColors(overwrite.storedName()), QStringLiteral("Old 1,Old 2"));
    // The box says what the instrument did not take, and where the old library is.
    const QString held = QStringLiteral("The instrument holds 0 of the %1 colours of the library Inks.")
                             .arg(incoming.colors().size());
    QVERIFY2(overwrite.message().contains(held), qPrintable(overwrite.message()));
    QVERIFY2(overwrite.message().contains(QLatin1String("it is kept in the local database as ") + overwrite.storedName()),
             qPrintable(overwrite.message()));
    QVERIFY(removeLocal(overwrite.storedName()));

    // A copy of a two-colour library under a new name: not told as done either.
    QVERIFY(f.restart());
    f.m_sim.AnswerCommands("^STANDARD STORE", T::Garbage);
    Ombrel::ColorLibrary library;
    T::freshLibrary(library);
    QString name = library.name();
    QVERIFY(!f.m_instrument->DidSetColorLibrary(library, name));
    f.m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(f.m_instrument->lastTransferError().contains(QLatin1String("holds 0 of the 2 colours")),
             qPrintable(f.m_instrument->lastTransferError()));
    QCOMPARE(instrumentColors(library.name()), QStringLiteral("-"));
}

// The new library fails, the old one cannot go back, and the local database
// refuses it too: the overwrite's record, which holds it, stays, the box says
// where it is, and the next start puts it in the local database.
void tst_InstrumentOverwrite::oldLibraryStaysStagedWhenTheDatabaseRefusesIt()
{
    const QString libraryName = T::itemName(T::Action::Overwrite, T::Item::Library);
    QVERIFY(f.restart());
    InterruptedOverwrite::take();
    QSqlQuery refuse;
    QVERIFY(refuse.exec(QStringLiteral("CREATE TEMP TRIGGER refuse_libraries BEFORE INSERT ON main.color_libraries "
                                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    Ombrel::ColorLibrary incoming;
    const InstrumentOverwrite::Outcome outcome = overwriteWithStoresGarbled(overwrite, incoming, libraryName);
    QVERIFY(refuse.exec(QStringLiteral("DROP TRIGGER temp.refuse_libraries")));

    QCOMPARE(outcome, InstrumentOverwrite::Outcome::StoredLocally);
    QCOMPARE(overwrite.storedName(), QString());
    const QString kept = QStringLiteral("Inks (instrument)");
    QCOMPARE(localColors(kept), QStringLiteral("-"));
    const QString told = QStringLiteral("The previous library Inks could not be written back to the instrument, nor "
                                        "stored in the local database; it is kept in the file %1, and the next "
                                        "start of the program puts it in the local database.")
                             .arg(QDir::toNativeSeparators(InterruptedOverwrite::filePath()));
    QVERIFY2(overwrite.message().endsWith(told), qPrintable(overwrite.message()));
    QVERIFY(QFileInfo::exists(InterruptedOverwrite::filePath()));

    const QList<InterruptedOverwrite::Item> interrupted = InterruptedOverwrite::take();
    QCOMPARE(interrupted.size(), 1);
    QCOMPARE(interrupted.first().name, libraryName);
    QCOMPARE(interrupted.first().kept, kept);
    QVERIFY(!interrupted.first().onlyStaged);
    QCOMPARE(localColors(kept), QStringLiteral("Old 1,Old 2"));
    QVERIFY(!QFileInfo::exists(InterruptedOverwrite::filePath()));
    QVERIFY(removeLocal(kept));
}

// The instrument's list answered as it stood before the clear, once (the
// read right after the clear) or every time: the clear was carried out, so
// the old item is not "left as it was" unless the instrument, read item by
// item, holds it whole; otherwise it is written back or kept here.
void tst_InstrumentOverwrite::listOfAnotherMomentLosesNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("occurrence"); // of the list command: 0 every one, -n each of the first n
    // The old profile's line of the list: "as before" (the list as before the
    // clear), else the line that stands in its place ("" none).
    QTest::addColumn<QString>("inPlace");
    QTest::addColumn<QString>("unplug"); // the instrument is unplugged before this command's first occurrence

    for (const char* kind : {"library", "template", "profile"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, every list as before the clear").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << 0 << "as before" << QString();
    }
    // The read that tells whether the clear was carried out.
    QTest::newRow("library, the list after the clear as before it") << "library" << 2 << "as before" << QString();
    QTest::newRow("template, the list after the clear as before it") << "template" << 1 << "as before" << QString();
    // A profile's list is read twice before anything is written.
    QTest::newRow("profile, the list after the clear as before it") << "profile" << 3 << "as before" << QString();
    // A profile's first list without it: the write would take the name for a new one.
    QTest::newRow("profile, the first list without it") << "profile" << 1 << "" << QString();
    QTest::newRow("profile, the first two lists without it, unplugged after the new one is made")
        << "profile" << -2 << "" << "^UserProfile Set Name ";
    QTest::newRow("profile, every list without it") << "profile" << 0 << "" << QString();
    // A lone surrogate is no character: the list does not read, or hides nothing.
    QTest::newRow("profile, the first list with a lone surrogate in its place") << "profile" << 1 << "\\uD800"
                                                                                << QString();
}

void tst_InstrumentOverwrite::listOfAnotherMomentLosesNothing()
{
    QFETCH(QString, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, inPlace);
    QFETCH(QString, unplug);
    const bool omitted = inPlace != QLatin1String("as before");
    const InstrumentList::Kind list = listKind(kind);
    const QString command = InstrumentList::command(list);
    QVERIFY(f.restart());
    const QString old = instrumentItem(kind);
    QString incoming;
    if (kind == QLatin1String("library")) {
        Ombrel::ColorLibrary library;
        T::newLibrary(library);
        incoming = colorNames(library);
    } else if (kind == QLatin1String("template")) {
        Ombrel::JobTemplate jobTemplate;
        QVERIFY(f.m_local.DidGetJobTemplate(jobTemplate, T::itemName(T::Action::Overwrite, T::Item::Template)));
        incoming = patchNames(jobTemplate);
    } else {
        incoming = toolLabels(f.m_newProfile);
    }
    QVERIFY(old != incoming && old != QLatin1String("-"));

    // The list as it stands now, before anything is cleared.
    const ReplyReader::Answer before = ReplyReader::ask(command);
    QVERIFY(before.answered());
    QString stale = before.text();
    if (omitted) {
        const QString escaped = Utilities::wcs2ucn(T::itemName(T::Action::Overwrite, T::Item::Profile));
        QStringList lines = stale.split(QLatin1Char('\n'));
        int replaced = 0;
        for (int i = lines.size() - 1; i >= 0; --i) {
            if (lines.at(i) == escaped || lines.at(i) == escaped + QLatin1Char('\r')) {
                ++replaced;
                if (inPlace.isEmpty())
                    lines.removeAt(i);
                else
                    lines[i] = inPlace;
            }
        }
        QCOMPARE(replaced, 1);
        stale = lines.join(QLatin1Char('\n'));
        const std::optional<QStringList> read = InstrumentList::names(list, stale);
        QVERIFY(!read || !read->contains(T::itemName(T::Action::Overwrite, T::Item::Profile)));
    }
    f.m_sim.ClearCommandLog();
    for (int n = occurrence < 0 ? 1 : occurrence; n <= (occurrence < 0 ? -occurrence : occurrence); ++n) {
        QVERIFY(f.m_sim.FaultReply(qPrintable(QLatin1Char('^') + command + QLatin1Char('$')), 8, n, 1,
                                   stale.toUtf8().constData()));
    }
    if (!unplug.isEmpty())
        QVERIFY(f.m_sim.FaultReply(unplug.toUtf8().constData(), 9, 1, 0, ""));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    const InstrumentOverwrite::Outcome outcome = overwriteItem(overwrite, kind);
    const int applied = f.m_sim.ReplyFaultsApplied();
    const QStringList log = SimulatedInstrument::commands(f.m_sim);
    f.clearFaults();
    QVERIFY(applied > (unplug.isEmpty() ? 0 : 1));
    if (!unplug.isEmpty()) {
        // The next connection removes what was made of the new profile.
        QVERIFY(!InstrumentSource::isConnected());
        f.m_sim.SetAttached(1);
        QVERIFY(SimulatedInstrument::connect());
        UnfinishedUserProfile::removeFromInstrument(*f.m_instrument);
    }
    if (!omitted) {
        // The stale list was given after a clear was sent: it is one of another moment.
        int lists = 0;
        int clearedAt = -1;
        for (const QString& line : log) {
            if (line.contains(QLatin1String(" Clear "), Qt::CaseInsensitive)
                || line.startsWith(QLatin1String("LIBRARY CLEAR"), Qt::CaseInsensitive)) {
                clearedAt = lists;
                break;
            }
            if (line == command)
                ++lists;
        }
        QVERIFY2(clearedAt >= 0, qPrintable(log.join(QLatin1Char('\n'))));
        QVERIFY(occurrence == 0 || occurrence > clearedAt);
    }
    checkNothingLost(overwrite, outcome, kind, old, incoming);
    // A profile the box names as made for the new one is one the instrument holds.
    static const QRegularExpression made(QStringLiteral("made the user profile (.+) for it"));
    const QRegularExpressionMatch named = made.match(overwrite.message());
    if (named.hasMatch()) {
        QStringList held;
        f.m_instrument->GetUserProfileNames(held);
        QVERIFY2(held.contains(named.captured(1)), qPrintable(overwrite.message()));
    }
}

// The old library's colour count answered as a smaller valid number, once
// or every time, and the new library's first store refused: the old library
// is not read as a library of fewer colours, so it is never written back
// short and told "written back".
void tst_InstrumentOverwrite::smallerCountOfTheOldLibraryIsNotWrittenBack_data()
{
    QTest::addColumn<int>("occurrence");
    QTest::newRow("the first count") << 1;
    QTest::newRow("every count") << 0;
}

void tst_InstrumentOverwrite::smallerCountOfTheOldLibraryIsNotWrittenBack()
{
    QFETCH(int, occurrence);
    QVERIFY(f.restart());
    const QString old = instrumentItem(QStringLiteral("library"));
    QCOMPARE(old, QStringLiteral("Old 1,Old 2"));
    Ombrel::ColorLibrary library;
    T::newLibrary(library);
    QVERIFY(f.m_sim.FaultReply("^STANDARD GET COUNT$", 8, occurrence, 1, "1"));
    QVERIFY(f.m_sim.FaultReply("^STANDARD STORE 1$", 7, 1, 0, ""));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    const InstrumentOverwrite::Outcome outcome = overwriteItem(overwrite, QStringLiteral("library"));
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QVERIFY(applied > 0);
    QVERIFY(outcome != InstrumentOverwrite::Outcome::Replaced);
    checkNothingLost(overwrite, outcome, QStringLiteral("library"), old, colorNames(library));
    // Every colour of the old library is on the instrument, or in the local database.
    if (overwrite.message().contains(QLatin1String("was written back")))
        QCOMPARE(instrumentItem(QStringLiteral("library")), old);
}

// A text of the transfer without its own full stop ("Communication failure")
// is joined to the next sentence of the box as a sentence.
void tst_InstrumentOverwrite::everyJoinedSentenceEnds()
{
    QVERIFY(f.restart());
    QVERIFY(f.m_sim.FaultReply("^Start TransmitLibraries$", 1, 1, 0, ""));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    const InstrumentOverwrite::Outcome outcome = overwriteItem(overwrite, QStringLiteral("template"));
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QCOMPARE(applied, 1);
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
    const QString told = overwrite.message();
    QVERIFY2(told.contains(QLatin1String("The previous job template Job was written back")), qPrintable(told));
    static const QRegularExpression unended(QStringLiteral("[^.!?] The previous "));
    QVERIFY2(!unended.match(told).hasMatch(), qPrintable(told));
    QVERIFY2(told.endsWith(QLatin1Char('.')), qPrintable(told));
}

// A list that leaves an item out may be one of another moment, and a copy
// under a name taken as free clears that name when it fails: an item is
// absent only when the instrument also refuses, in its own words, to select
// it; a selection it neither refuses nor names leaves it not known.
void tst_InstrumentOverwrite::absenceTakesMoreThanTheList_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("leftOut");  // every list leaves `name` out
    QTest::addColumn<QString>("fault"); // a command whose reply is lost (not carried out)
    QTest::addColumn<int>("presence");  // DataSourceInterface::Presence

    const int listed = int(DataSourceInterface::Presence::Listed);
    const int notListed = int(DataSourceInterface::Presence::NotListed);
    const int notKnown = int(DataSourceInterface::Presence::NotKnown);
    const QString library = T::itemName(T::Action::Overwrite, T::Item::Library);
    const QString jobTemplate = T::itemName(T::Action::Overwrite, T::Item::Template);
    QTest::newRow("library left out of the list") << "library" << library << true << QString() << listed;
    QTest::newRow("library left out, its selection not named") << "library" << library << true
                                                               << "^LIBRARY GET NAME$" << notKnown;
    QTest::newRow("no such library, the refusal lost") << "library" << "Nowhere" << false << "^LIBRARY SELECT "
                                                       << notKnown;
    QTest::newRow("no such library") << "library" << "Nowhere" << false << QString() << notListed;
    QTest::newRow("template left out of the list") << "template" << jobTemplate << true << QString() << listed;
    QTest::newRow("template left out, its selection not named") << "template" << jobTemplate << true
                                                                << "^JOBTEMPLATE GET NAME$" << notKnown;
    QTest::newRow("no such template, the refusal lost") << "template" << "Nowhere" << false
                                                        << "^JOBTEMPLATE SELECT " << notKnown;
    QTest::newRow("no such template") << "template" << "Nowhere" << false << QString() << notListed;
}

void tst_InstrumentOverwrite::absenceTakesMoreThanTheList()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(bool, leftOut);
    QFETCH(QString, fault);
    QFETCH(int, presence);
    QVERIFY(f.restart());
    const QString command = InstrumentList::command(listKind(kind));
    int rules = 0;
    if (leftOut) {
        const ReplyReader::Answer list = ReplyReader::ask(command);
        QVERIFY(list.answered());
        QStringList names = list.text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QCOMPARE(names.removeAll(Utilities::wcs2ucn(name)), 1);
        QVERIFY(f.m_sim.FaultReply(qPrintable(QLatin1Char('^') + command + QLatin1Char('$')), 8, 0, 1,
                                   names.join(QLatin1Char(' ')).toUtf8().constData()));
        ++rules;
    }
    if (!fault.isEmpty()) {
        QVERIFY(f.m_sim.FaultReply(fault.toUtf8().constData(), 1, 1, 0, ""));
        ++rules;
    }
    const DataSourceInterface::Presence told = kind == QLatin1String("library")
                                                   ? f.m_instrument->colorLibraryPresence(name)
                                                   : f.m_instrument->jobTemplatePresence(name);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QCOMPARE(applied, rules);
    QCOMPARE(int(told), presence);
}

// The old item an overwrite reads is the one it writes back when the new item
// fails. One reply of that read given wrongly as a valid value (another
// colour's or patch's, a setting of another moment, a number cut short) and
// the new item refused would have a changed old item written back and told
// "written back": the instrument is asked again, and the item is kept as two
// answers alike tell it (a value, or the whole profile, read again): either
// the old item is read right and what is written back is the old item as it
// was, or it is not replaced. Both sides hold what they held.
void tst_InstrumentOverwrite::oldItemReadOnceWronglyIsNotReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");  // its first occurrence is answered ...
    QTest::addColumn<QString>("standIn");  // ... with this command's true reply ("" its own, cut short;
                                           // "=<reply>" that reply)
    QTest::addColumn<QString>("newFails"); // the new item's command refused once

    const QString libraryFails = QStringLiteral("^STANDARD STORE 1$");
    const QString templateFails = QStringLiteral("^Start TransmitLibraries$");
    const QString profileFails = QStringLiteral("^UserProfile Set New$");
    QTest::newRow("library, a colour's reflectances as another colour's")
        << "library" << "STANDARD GET REFL 2 M0" << "STANDARD GET REFL 1 M1" << libraryFails;
    QTest::newRow("library, an L*a*b* value of another condition")
        << "library" << "STANDARD GET COLORSPACE 2 DATA 1" << "STANDARD GET COLORSPACE 2 DATA 2" << libraryFails;
    QTest::newRow("library, a tolerance's limit of another tolerance")
        << "library" << "STANDARD GET TOLERANCE 2 HIGH 1" << "STANDARD GET TOLERANCE 2 HIGH 3" << libraryFails;
    QTest::newRow("library, a density cut short")
        << "library" << "STANDARD GET COLORSPACE 2 DATA 4" << "" << libraryFails;
    QTest::newRow("template, a patch's ink as another patch's")
        << "template" << "PATCH GET INKONE 2" << "PATCH GET INKONE 1" << templateFails;
    QTest::newRow("template, a patch's reflectances as another patch's")
        << "template" << "PATCH GET REFL 2 M0" << "PATCH GET REFL 1 M0" << templateFails;
    // The template's configuration: a value of another moment, read once.
    QTest::newRow("template, its white base of another moment")
        << "template" << "JOBTEMPLATE GET WHITEBASE" << "=MinusPaper" << templateFails;
    QTest::newRow("template, its density status as a patch's")
        << "template" << "JOBTEMPLATE GET DENSITYSTATUS" << "PATCH GET COLORSPACE 3 DENSITYSTATUS 4" << templateFails;
    QTest::newRow("template, its tint percentages as the grey-balance ones")
        << "template" << "JOBTEMPLATE GET TINT" << "JOBTEMPLATE GET GRAYBALANCE" << templateFails;
    QTest::newRow("template, its grey-balance percentages as the tint ones")
        << "template" << "JOBTEMPLATE GET GRAYBALANCE" << "JOBTEMPLATE GET TINT" << templateFails;
    QTest::newRow("profile, a setting as another setting's")
        << "profile" << "PARAM GET Metamerism1" << "PARAM GET Metamerism2" << profileFails;
    QTest::newRow("profile, a Yule-Nielsen factor cut short")
        << "profile" << "PARAM GET YuleNielsenFactorCyan" << "" << profileFails;
}

void tst_InstrumentOverwrite::oldItemReadOnceWronglyIsNotReplaced()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QFETCH(QString, standIn);
    QFETCH(QString, newFails);
    QVERIFY(f.restart());
    const QMap<QString, QString> before = items();
    const QString name = kind == QLatin1String("library")    ? T::itemName(T::Action::Overwrite, T::Item::Library)
                         : kind == QLatin1String("template") ? T::itemName(T::Action::Overwrite, T::Item::Template)
                                                             : T::itemName(T::Action::Overwrite, T::Item::Profile);
    // The commands address the item selected.
    if (kind == QLatin1String("profile"))
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Select ") + Utilities::wcs2ucn(name)).confirms());
    else
        QVERIFY(InstrumentSelection::select(listKind(kind), name));
    const ReplyReader::Answer own = ReplyReader::ask(command);
    QVERIFY(own.answered());
    QString reply;
    if (standIn.isEmpty()) {
        reply = own.text().trimmed().left(own.text().trimmed().size() / 2);
    } else if (standIn.startsWith(QLatin1Char('='))) {
        reply = standIn.mid(1);
    } else {
        const ReplyReader::Answer other = ReplyReader::ask(standIn);
        QVERIFY(other.answered());
        reply = other.text();
    }
    // The fault changes the reply.
    QVERIFY2(reply.trimmed() != own.text().trimmed(), qPrintable(reply));
    const QString faulted = QLatin1Char('^') + QRegularExpression::escape(command) + QLatin1Char('$');
    QVERIFY(f.m_sim.FaultReply(faulted.toUtf8().constData(), standIn.isEmpty() ? 3 : 8, 1, 1,
                               reply.toUtf8().constData()));
    QVERIFY(f.m_sim.FaultReply(newFails.toUtf8().constData(), 7, 1, 0, ""));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    const InstrumentOverwrite::Outcome outcome = overwriteItem(overwrite, kind);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    // The read comes first: a fault applied is the read's.
    QVERIFY(applied > 0);
    const QString told = overwrite.message();
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
    // Not replaced, or written back as it was read again (a profile's
    // setting is outvoted by the reads of the whole profile that agree: the
    // old profile is read right, and restored).
    QVERIFY2(told.contains(QLatin1String("so it was not replaced")) || told.contains(QLatin1String("written back"))
                 || told.contains(QLatin1String("was restored")),
             qPrintable(told));
    QCOMPARE(items(), before);
    QVERIFY(InterruptedOverwrite::take().isEmpty());
}

// A clear answered as done and not carried out, and the list read after it a
// valid one of another moment that leaves the item out: a delete is not told
// done, and an overwrite does not write the new item over the old one: the
// old item is left as it was, and so is everything else.
void tst_InstrumentOverwrite::clearNotCarriedOutIsNotTakenForGone_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("overwrite"); // else the delete
    for (const char* kind : {"library", "template", "profile"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1 delete").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << false;
        QTest::newRow(qPrintable(QStringLiteral("%1 overwrite").arg(QLatin1String(kind))))
            << QString::fromLatin1(kind) << true;
    }
}

void tst_InstrumentOverwrite::clearNotCarriedOutIsNotTakenForGone()
{
    QFETCH(QString, kind);
    QFETCH(bool, overwrite);
    const InstrumentList::Kind list = listKind(kind);
    const QString name = kind == QLatin1String("library")    ? T::itemName(T::Action::Overwrite, T::Item::Library)
                         : kind == QLatin1String("template") ? T::itemName(T::Action::Overwrite, T::Item::Template)
                                                             : T::itemName(T::Action::Overwrite, T::Item::Profile);
    const QString clear = QStringLiteral("^(Library Clear|JOBTEMPLATE CLEAR|UserProfile Clear) ");
    const QString listed = QLatin1Char('^') + QRegularExpression::escape(InstrumentList::command(list))
                           + QLatin1Char('$');
    InstrumentOverwrite replacing(*f.m_instrument, f.m_local);
    InstrumentOverwrite::Outcome outcome = InstrumentOverwrite::Outcome::Lost;
    const auto run = [&] {
        if (overwrite) {
            outcome = overwriteItem(replacing, kind);
            return outcome == InstrumentOverwrite::Outcome::Replaced;
        }
        if (kind == QLatin1String("library"))
            return f.m_instrument->deleteColorLibrary(
                GeneralListItem{name, QString(), GeneralListItem::E_ColorLibrary, false});
        if (kind == QLatin1String("template"))
            return f.m_instrument->deleteJobTemplate(name);
        return f.m_instrument->deleteUserProfile(name);
    };
    // The lists a run without faults reads before its clear.
    QVERIFY(f.restart());
    f.m_sim.ClearCommandLog();
    QVERIFY(run());
    const int lists = countBefore(SimulatedInstrument::commands(f.m_sim), listed, clear);
    QVERIFY(lists >= 0);

    QVERIFY(f.restart());
    const QMap<QString, QString> before = items();
    const QString stale = listWithout(list, name);
    QVERIFY(f.m_sim.FaultReply(clear.toUtf8().constData(), 8, 1, 0, "SUCCESS"));
    QVERIFY(f.m_sim.FaultReply(listed.toUtf8().constData(), 8, lists + 1, 1, stale.toUtf8().constData()));
    const bool done = run();
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QCOMPARE(applied, 2);
    QVERIFY(!done);
    QCOMPARE(items(), before);
    if (overwrite) {
        QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
        QVERIFY2(replacing.message().contains(QLatin1String("could not be removed")), qPrintable(replacing.message()));
        QVERIFY(InterruptedOverwrite::take().isEmpty());
    }
}

// A profile copied under a name the instrument does not hold, whose
// selections are answered as done and not carried out (replies of another
// moment): the profile selected before is no old profile of the name. Nothing
// is read as one, kept in the local database or said to be kept there, and
// both sides hold what they held.
void tst_InstrumentOverwrite::profileSelectionOfAnotherMomentIsNoOldProfile()
{
    QVERIFY(f.restart());
    const QString name = QStringLiteral("From DB");
    QStringList names;
    f.m_instrument->GetUserProfileNames(names);
    QVERIFY(!names.isEmpty() && !names.contains(name));
    const QMap<QString, QString> before = items();
    QVERIFY(f.m_sim.FaultReply("^UserProfile Select ", 8, 0, 0, "SUCCESS"));
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    UserProfile incoming = f.m_newProfile;
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceUserProfile(incoming, name);
    const int applied = f.m_sim.ReplyFaultsApplied();
    f.clearFaults();
    QVERIFY(applied > 0);
    const QString told = overwrite.message();
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::NotReplaced);
    QVERIFY2(!told.contains(QLatin1String("kept")), qPrintable(told));
    QCOMPARE(items(), before);
    QVERIFY(InterruptedOverwrite::take().isEmpty());
}

// A patch the instrument holds without a GUID is given one by the reader at
// every read: the two reads of the old template agree on what the instrument
// holds, and the template is overwritten like any other.
void tst_InstrumentOverwrite::templateWithAPatchWithoutGuidIsOverwritten()
{
    QVERIFY(f.restart());
    const QString name = T::itemName(T::Action::Overwrite, T::Item::Template);
    QJsonArray templates = SimulatedContent::list(f.m_sim, QStringLiteral("jobTemplates"));
    bool found = false;
    for (int i = 0; i < templates.size(); ++i) {
        QJsonObject jobTemplate = templates.at(i).toObject();
        if (jobTemplate.value(QStringLiteral("name")).toString() != name)
            continue;
        QJsonArray patches = jobTemplate.value(QStringLiteral("patches")).toArray();
        QVERIFY(!patches.isEmpty());
        QJsonObject first = patches.at(0).toObject();
        QVERIFY(!first.value(QStringLiteral("guid")).toString().isEmpty());
        first.insert(QStringLiteral("guid"), QString());
        patches.replace(0, first);
        jobTemplate.insert(QStringLiteral("patches"), patches);
        templates.replace(i, jobTemplate);
        found = true;
    }
    QVERIFY(found);
    QVERIFY(SimulatedContent::setList(f.m_sim, QStringLiteral("jobTemplates"), templates));

    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceJobTemplate(name, f.m_local);
    QVERIFY2(outcome == InstrumentOverwrite::Outcome::Replaced, qPrintable(overwrite.message()));
    QVERIFY2(overwrite.message().isEmpty(), qPrintable(overwrite.message()));
    QVERIFY(InterruptedOverwrite::take().isEmpty());
}

QTEST_MAIN(tst_InstrumentOverwrite)
#include "tst_InstrumentOverwrite.moc"
