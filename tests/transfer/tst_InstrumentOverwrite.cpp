#include "LibraryFileManager.h"
#include "OverwriteFingerprints.h"
#include "TransferSweep.h"

using namespace OverwriteFingerprints;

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
    f.m_sim.AnswerCommands("^STANDARD STORE", T::Garbage);
    InstrumentOverwrite overwrite(*f.m_instrument, f.m_local);
    Ombrel::ColorLibrary incoming;
    T::newLibrary(incoming);
    const InstrumentOverwrite::Outcome outcome = overwrite.replaceColorLibrary(incoming, libraryName);
    f.m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(outcome, InstrumentOverwrite::Outcome::StoredLocally);
    QVERIFY2(overwrite.storedName().startsWith(QLatin1String("Inks (instrument)")), qPrintable(overwrite.storedName()));
    QCOMPARE(localColors(overwrite.storedName()), QStringLiteral("Old 1,Old 2"));
    // The box says what the instrument did not take, and where the old library is.
    QVERIFY2(overwrite.message().contains(QLatin1String("The instrument holds 0 of the 1 colours of the library Inks.")),
             qPrintable(overwrite.message()));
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

QTEST_MAIN(tst_InstrumentOverwrite)
#include "tst_InstrumentOverwrite.moc"
