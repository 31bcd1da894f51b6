#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "SimulatedContent.h"
#include "LibraryFileManager.h"
#include "OverwriteFingerprints.h"
#include "TransferSweep.h"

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

QTEST_MAIN(tst_InstrumentOverwrite)
#include "tst_InstrumentOverwrite.moc"
