#include "FakeDataSource.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "InstrumentList.h"
#include "InstrumentSelection.h"
#include "InstrumentSource.h"
#include "KolvaneColorLibrary.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "Tolerance.h"
#include "TransferFile.h"
#include "Utilities.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include <sys/stat.h>

using Ombrel::ColorLibraryColor;

// Colour libraries, jobs and job templates on the simulated instrument: lists,
// deletion (of user profiles too), writing a library with progress, cancel and disconnection, cloud
// marks, and the job-template transfer.
class tst_InstrumentLibraries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsNamesThatDifferOnlyInCase();
    void deletesByNameEvenTheOnlyLibrary();
    void libraryNamedAllIsNotTheWordAll();
    void existenceComparesEscapedNames();
    void writesALibrary();
    void writesAReadOnlyLibrary();
    void cancelRemovesThePartialLibrary();
    void disconnectionLeavesNoPartialLibrary();
    void refusalsFailTheCopy_data();
    void refusalsFailTheCopy();
    void failedCopyTellsWhatHappened_data();
    void failedCopyTellsWhatHappened();
    void unconfirmedSelectionWritesNoColour_data();
    void unconfirmedSelectionWritesNoColour();
    void unfinalisedLibraryIsNoCopy();
    void numbersComeBackAsSent_data();
    void numbersComeBackAsSent();
    void everyValueOfTheRecordIsReadBack_data();
    void everyValueOfTheRecordIsReadBack();
    void deleteAllIsConfirmedByTheList_data();
    void deleteAllIsConfirmedByTheList();
    void deletionIsToldFromWhatTheInstrumentHolds_data();
    void deletionIsToldFromWhatTheInstrumentHolds();
    void readOnlyMarkIsReadBack();
    void readOnlyMarkOfBeforeIsReadAgain_data();
    void readOnlyMarkOfBeforeIsReadAgain();
    void hostileIlluminantNeverReachesTheInstrument_data();
    void hostileIlluminantNeverReachesTheInstrument();
    void cloudMarksFollowTheColours();
    void cloudMarkingReadOtherwiseOnceIsDone_data();
    void cloudMarkingReadOtherwiseOnceIsDone();
    void cloudMarkingNotCarriedOutIsNotDone_data();
    void cloudMarkingNotCarriedOutIsNotDone();
    void cloudMarksNeverGoToTheLibrarySelectedBefore();
    void cloudMarkingRefusesAnotherLibrary_data();
    void cloudMarkingRefusesAnotherLibrary();
    void jobNames();
    void jobsAddedListedDeleted();
    void jobTemplatesListed();
    void jobTemplateDeletionReportsTheClear();
    void transfersAJobTemplate();
    void transferWithoutAFile();
    void failedTransferIsClosed_data();
    void failedTransferIsClosed();
    void pollFailureIsToldFromWhatTheInstrumentHolds_data();
    void pollFailureIsToldFromWhatTheInstrumentHolds();
    void cancelledTransfer();

private:
    OmbrelSimControl m_sim;
    QTemporaryDir m_runtime;
};

namespace {

QStringList commands(const OmbrelSimControl& sim)
{
    return SimulatedInstrument::commands(sim);
}

// A colour with an L*a*b* set under M1 (D50/2).
ColorLibraryColor* labColor(const QString& name, double l, const QString& guid = QString())
{
    auto* color = new ColorLibraryColor;
    color->setName(name);
    color->setGuid(guid);
    ColorLibraryColor::ColorDataLabLch lab(QVector<double>{l, 10, -20});
    lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1, QStringLiteral("D50"), 2));
    color->setColorData(lab, Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    return color;
}

// The record of labColor(name, l) as standard n.
QStringList labRecord(const QString& escapedName, const QString& l, int n)
{
    return {
        QStringLiteral("STANDARD SET NEW"),
        QStringLiteral("STANDARD SET NAME ") + escapedName,
        QStringLiteral("STANDARD SET GUID"),
        QStringLiteral("STANDARD SET COLORSPACE ENABLE 1"),
        QStringLiteral("STANDARD SET COLORSPACE TYPE 1 LAB"),
        QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS 1 D50/2"),
        QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER 1 M1"),
        QStringLiteral("STANDARD SET COLORSPACE DATA 1 %1 10 -20 0.0").arg(l),
        QStringLiteral("STANDARD STORE %1").arg(n),
    };
}

void fillFourInks(Ombrel::ColorLibrary& library)
{
    library.setName(QStringLiteral("Four Inks"));
    const QStringList names{QStringLiteral("Ink 1"), QStringLiteral("Ink 2"), QStringLiteral("Ink 3"),
                            QStringLiteral("Ink 4")};
    for (int i = 0; i < names.size(); ++i)
        library.AddColor(labColor(names.at(i), 20 + 10 * i));
}

// Progress values a source emitted.
struct ProgressLog
{
    explicit ProgressLog(InstrumentSource& source)
    {
        QObject::connect(&source, &DataSourceInterface::progressChanged, [this](int p) { values << p; });
        QObject::connect(&source, &DataSourceInterface::progressReset, [this] { ++resets; });
    }
    QList<int> values;
    int resets = 0;
};

// A reply fault of the simulator (OmbrelSim_FaultReply).
struct ReplyFault
{
    QString pattern;
    int kind = 0;
    int occurrence = 0;
    bool carriedOut = true;
    QByteArray text;
};

// The instrument's list of a section of the simulator's state as it answers it now.
QByteArray listAsItStands(const QString& section)
{
    const InstrumentList::Kind kind = section == QLatin1String("libraries")      ? InstrumentList::Kind::ColorLibrary
                                      : section == QLatin1String("jobTemplates") ? InstrumentList::Kind::JobTemplate
                                      : section == QLatin1String("jobs")         ? InstrumentList::Kind::Job
                                                                                 : InstrumentList::Kind::UserProfile;
    return ReplyReader::ask(InstrumentList::command(kind)).text().toUtf8();
}

QStringList itemNames(const QVector<GeneralListItem>& items)
{
    QStringList names;
    for (const GeneralListItem& item : items)
        names << item.name;
    return names;
}

// A source that writes a small transfer file for the template, or fails to.
class TemplateSource : public FakeDataSource
{
public:
    explicit TemplateSource(bool writes)
        : FakeDataSource(QStringLiteral("Database"))
        , m_writes(writes)
    {
    }
    bool writeJobTemplateExport(QString& name) override
    {
        if (!m_writes)
            return false;
        QFile file;
        if (!TransferFile::create(file, QStringLiteral("templateTransfer")))
            return false;
        writtenPath = file.fileName();
        const QByteArray escaped = Utilities::wcs2ucn(name).toLatin1();
        const QByteArray content = "[Header]\ncomment=" + escaped + "\n\n[JobTemplate]\nName=" + escaped
            + "\nSize=1\nNumInks=0\n\n\n[Patch]\nName=Paper\nPatchType=Paper\n";
        return file.write(content) == content.size();
    }
    QString writtenPath;

private:
    bool m_writes;
};

} // namespace

Q_DECLARE_METATYPE(ReplyFault)

void tst_InstrumentLibraries::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // A private runtime folder whose path holds a blank, as transfer paths may.
    QVERIFY(m_runtime.isValid());
    const QString runtime = m_runtime.path() + QStringLiteral("/run time");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentLibraries::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
}

void tst_InstrumentLibraries::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_InstrumentLibraries::listsNamesThatDifferOnlyInCase()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Blue")),
                                       SimulatedContent::library(QStringLiteral("Red One")),
                                       SimulatedContent::library(QStringLiteral("BLUE")),
                                       SimulatedContent::library(QStringLiteral("apple"))}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVector<GeneralListItem> items{GeneralListItem{QStringLiteral("stale"), {}, GeneralListItem::E_Job, false}};
    source.getColorLibraryItems(items);
    QCOMPARE(itemNames(items), (QStringList{QStringLiteral("apple"), QStringLiteral("BLUE"), QStringLiteral("Blue"),
                                            QStringLiteral("Red One")}));
    for (const GeneralListItem& item : items) {
        QCOMPARE(item.type, GeneralListItem::E_ColorLibrary);
        QVERIFY(item.readOnly);
        QVERIFY(item.description.isEmpty());
    }

    m_sim.ClearCommandLog();
    QVERIFY(source.deleteColorLibrary(items.at(2)));
    // Deleted once the instrument no longer lists it and refuses to select it.
    QCOMPARE(commands(m_sim), (QStringList{QStringLiteral("MENU GO SYNC"), QStringLiteral("Library Clear Blue"),
                                           QStringLiteral("Library Get Names"), QStringLiteral("LIBRARY SELECT Blue"),
                                           QStringLiteral("MENU GO HOME")}));
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("libraries")),
             (QStringList{QStringLiteral("Red One"), QStringLiteral("BLUE"), QStringLiteral("apple")}));
    QVERIFY(source.deleteColorLibrary(items.at(1)));
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("libraries")),
             (QStringList{QStringLiteral("Red One"), QStringLiteral("apple")}));
    // A library that is no longer there: the clear is refused.
    QVERIFY(!source.deleteColorLibrary(items.at(1)));
}

void tst_InstrumentLibraries::deletesByNameEvenTheOnlyLibrary()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Mine"))}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(source.deleteColorLibrary(GeneralListItem{QStringLiteral("Mine"), {}, GeneralListItem::E_ColorLibrary, true}));
    QCOMPARE(commands(m_sim), (QStringList{QStringLiteral("MENU GO SYNC"), QStringLiteral("Library Clear Mine"),
                                           QStringLiteral("Library Get Names"), QStringLiteral("LIBRARY SELECT Mine"),
                                           QStringLiteral("MENU GO HOME")}));
    QVERIFY(SimulatedContent::names(m_sim, QStringLiteral("libraries")).isEmpty());

    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("A")),
                                       SimulatedContent::library(QStringLiteral("B"))}));
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
    QVERIFY(source.deleteAllColorLibraries());
    // Done once the list, read back twice, shows none both times.
    QCOMPARE(commands(m_sim), (QStringList{QStringLiteral("Library Clear ALL"), QStringLiteral("Library Get Names"),
                                           QStringLiteral("Library Get Names")}));
    QVERIFY(SimulatedContent::names(m_sim, QStringLiteral("libraries")).isEmpty());

    // Answered with garbage and not carried out: the library is still listed,
    // and its deletion is not told as done.
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Kept"))}));
    QVERIFY(SimulatedInstrument::connect());
    m_sim.AnswerCommands("^Library Clear", "\x7f?\x01 zz");
    QVERIFY(!source.deleteColorLibrary(GeneralListItem{QStringLiteral("Kept"), {}, GeneralListItem::E_ColorLibrary, true}));
    m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("libraries")), QStringList{QStringLiteral("Kept")});
}

void tst_InstrumentLibraries::libraryNamedAllIsNotTheWordAll()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("All")),
                                       SimulatedContent::library(QStringLiteral("Other"))}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(source.deleteColorLibrary(GeneralListItem{QStringLiteral("All"), {}, GeneralListItem::E_ColorLibrary, true}));
    QVERIFY(commands(m_sim).contains(QStringLiteral("Library Clear \\u0041ll")));
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("libraries")), QStringList{QStringLiteral("Other")});
}

void tst_InstrumentLibraries::existenceComparesEscapedNames()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Red One"))}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(source.doesColorLibraryExist(QStringLiteral("Red One")));
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("red one")));
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("Red")));
}

void tst_InstrumentLibraries::writesALibrary()
{
    InstrumentSource source(nullptr);
    ProgressLog progress(source);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    QString name = QStringLiteral("label");
    QVERIFY(source.DidSetColorLibrary(library, name));
    QCOMPARE(name, QStringLiteral("Four Inks"));
    QVERIFY(!source.lastTransferCancelled());
    QVERIFY(source.lastTransferError().isEmpty());
    // The colours take the figure to 70, their read-back to 100.
    QCOMPARE(progress.values, (QList<int>{0, 17, 35, 52, 70, 77, 85, 92, 100}));

    QStringList expected{
        QStringLiteral("Menu Go Sync"),
        QStringLiteral("LIBRARY SET NEW"),
        QStringLiteral("LIBRARY SET NAME Four\\u0020Inks"),
        QStringLiteral("LIBRARY SET SIZE 104"),
        QStringLiteral("LIBRARY STORE"),
        // No colour goes before the instrument names the new, empty library as its selection.
        QStringLiteral("LIBRARY SELECT Four\\u0020Inks"),
        QStringLiteral("LIBRARY GET NAME"),
        QStringLiteral("STANDARD GET COUNT"),
    };
    for (int i = 0; i < 4; ++i)
        expected << labRecord(QStringLiteral("Ink\\u0020%1").arg(i + 1), QString::number(20 + 10 * i), i + 1);
    expected << QStringLiteral("STANDARD SET FINALIZE");
    // Done once the instrument shows it as it was sent: listed (finalised),
    // still named as its selection (not selected again), each colour read at
    // its position with every value of its record that can be read back,
    // each once, writable.
    expected << QStringLiteral("Library Get Names") << QStringLiteral("LIBRARY GET NAME")
             << QStringLiteral("STANDARD GET COUNT");
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        expected << QStringLiteral("STANDARD GET NAME %1").arg(n) << QStringLiteral("STANDARD GET GUID %1").arg(n)
                 << QStringLiteral("STANDARD GET COLORSPACE %1 TYPE 1").arg(n)
                 << QStringLiteral("STANDARD GET COLORSPACE %1 ILLUMOBS 1").arg(n)
                 << QStringLiteral("STANDARD GET COLORSPACE %1 ILLUMFILTER 1").arg(n)
                 << QStringLiteral("STANDARD GET COLORSPACE %1 DATA 1").arg(n);
    }
    expected << QStringLiteral("LIBRARY GET READONLY") << QStringLiteral("Menu Go Home");
    QCOMPARE(commands(m_sim), expected);

    // Listed and read back, and still there after the connection drops.
    m_sim.SetAttached(0);
    m_sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    QVector<GeneralListItem> items;
    source.getColorLibraryItems(items);
    QVERIFY(itemNames(items).contains(QStringLiteral("Four Inks")));
    QVERIFY(source.doesColorLibraryExist(QStringLiteral("Four Inks")));
    QVERIFY(!source.getColorLibraryReadOnly(QStringLiteral("Four Inks")));
    QCOMPARE(ReplyReader::ask(QStringLiteral("STANDARD GET COUNT")).text(), QStringLiteral("4"));
    QVERIFY(ReplyReader::ask(QStringLiteral("STANDARD SELECT 3 INDEX")).answered());
    QCOMPARE(ReplyReader::ask(QStringLiteral("STANDARD GET NAME")).text(), QStringLiteral("Ink\\u00203"));
}

void tst_InstrumentLibraries::writesAReadOnlyLibrary()
{
    InstrumentSource source(nullptr);
    Ombrel::ColorLibrary library;
    library.setName(QStringLiteral("Fixed"));
    library.setReadOnly(true);
    QString name;
    QVERIFY(source.DidSetColorLibrary(library, name));
    QCOMPARE(commands(m_sim), (QStringList{
                                  QStringLiteral("Menu Go Sync"),
                                  QStringLiteral("LIBRARY SET NEW"),
                                  QStringLiteral("LIBRARY SET NAME Fixed"),
                                  QStringLiteral("LIBRARY SET SIZE 100"),
                                  QStringLiteral("LIBRARY SET READONLY 1"),
                                  QStringLiteral("LIBRARY STORE"),
                                  QStringLiteral("LIBRARY SELECT Fixed"),
                                  QStringLiteral("LIBRARY GET NAME"),
                                  QStringLiteral("STANDARD GET COUNT"),
                                  QStringLiteral("STANDARD SET FINALIZE"),
                                  QStringLiteral("Library Get Names"),
                                  QStringLiteral("LIBRARY GET NAME"),
                                  QStringLiteral("STANDARD GET COUNT"),
                                  QStringLiteral("LIBRARY GET READONLY"),
                                  QStringLiteral("Menu Go Home"),
                              }));
    QVERIFY(source.getColorLibraryReadOnly(QStringLiteral("Fixed")));

    // The mark answered with garbage and not set: the copy is not done, and
    // the library that is not read-only is not left under the name.
    m_sim.AnswerCommands("^LIBRARY SET READONLY", "\x7f?\x01 zz");
    library.setName(QStringLiteral("Fixed Too"));
    QVERIFY(!source.DidSetColorLibrary(library, name));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(source.lastTransferError().contains(
                 QLatin1String("The instrument does not hold the library Fixed Too as read-only.")),
             qPrintable(source.lastTransferError()));
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("Fixed Too")));
}

void tst_InstrumentLibraries::cancelRemovesThePartialLibrary()
{
    InstrumentSource source(nullptr);
    ProgressLog progress(source);
    // Cancelled once two colours are written.
    connect(&source, &DataSourceInterface::progressChanged, &source, [&source](int p) {
        if (p == 35)
            source.cancel();
    });
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    QString name = QStringLiteral("label");
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY(source.lastTransferCancelled());
    QCOMPARE(name, QStringLiteral("label"));
    // Never whole: the copy did not end.
    QCOMPARE(progress.values, (QList<int>{0, 17, 35}));

    const QStringList log = commands(m_sim);
    QCOMPARE(log.count(QStringLiteral("STANDARD STORE 2")), 1);
    QVERIFY(!log.contains(QStringLiteral("STANDARD STORE 3")));
    QCOMPARE(log.mid(log.size() - 4), (QStringList{QStringLiteral("Abort"), QStringLiteral("STANDARD SET FINALIZE"),
                                                   QStringLiteral("LIBRARY CLEAR Four\\u0020Inks"),
                                                   QStringLiteral("Menu Go Home")}));
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("Four Inks")));
}

void tst_InstrumentLibraries::disconnectionLeavesNoPartialLibrary()
{
    InstrumentSource source(nullptr);
    ProgressLog progress(source);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    // Unplugged after the header and the first standard and a half.
    m_sim.DisconnectAfter(6 + 9 + 4);
    QString name = QStringLiteral("label");
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY(!source.lastTransferCancelled());
    QVERIFY(source.lastTransferError().contains(QStringLiteral("disconnected")));
    QCOMPARE(name, QStringLiteral("label"));
    QCOMPARE(progress.values, (QList<int>{0, 17}));
    QVERIFY(!commands(m_sim).contains(QStringLiteral("STANDARD SET FINALIZE")));

    m_sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("Four Inks")));
    QVERIFY(!SimulatedContent::names(m_sim, QStringLiteral("libraries")).contains(QStringLiteral("Four Inks")));
}

void tst_InstrumentLibraries::refusalsFailTheCopy_data()
{
    QTest::addColumn<QString>("refused");    // commands the instrument refuses
    QTest::addColumn<bool>("garbage");       // ... or answers with garbage without carrying them out
    QTest::addColumn<bool>("shortSpectrum"); // the second colour holds 30 reflectance values
    QTest::addColumn<bool>("cleared");       // the partial library is cleared

    QTest::newRow("library store: instrument full") << "^LIBRARY STORE$" << false << false << false;
    QTest::newRow("library name") << "^LIBRARY SET NAME" << false << false << false;
    QTest::newRow("second standard store") << "^STANDARD STORE 2$" << false << false << true;
    QTest::newRow("a colour-space command") << "^STANDARD SET COLORSPACE DATA 1 30 " << false << false << true;
    QTest::newRow("finalize") << "^STANDARD SET FINALIZE$" << false << false << true;
    QTest::newRow("reflectance of 30 values") << QString() << false << true << true;
    // Answered, and not carried out: the instrument's read-back tells.
    QTest::newRow("every standard store, garbage") << "^STANDARD STORE" << true << false << true;
    QTest::newRow("second standard store, garbage") << "^STANDARD STORE 2$" << true << false << true;
    QTest::newRow("standard names, garbage") << "^STANDARD SET NAME" << true << false << true;
    QTest::newRow("library selection, garbage") << "^LIBRARY SELECT" << true << false << true;
    QTest::newRow("library name, garbage") << "^LIBRARY SET NAME" << true << false << false;
}

void tst_InstrumentLibraries::refusalsFailTheCopy()
{
    QFETCH(QString, refused);
    QFETCH(bool, garbage);
    QFETCH(bool, shortSpectrum);
    QFETCH(bool, cleared);
    if (garbage)
        m_sim.AnswerCommands(refused.toUtf8().constData(), "\x7f?\x01 zz");
    else if (!refused.isEmpty())
        m_sim.FailCommands(refused.toUtf8().constData(), 11);
    InstrumentSource source(nullptr);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    if (shortSpectrum)
        library.colors().at(1)->setColorData(ColorLibraryColor::ColorDataDoubles(QVector<double>(30, 0.5)),
                                             Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
    QString name = QStringLiteral("label");
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY(!source.lastTransferCancelled());
    QVERIFY(!source.lastTransferError().isEmpty());
    QCOMPARE(name, QStringLiteral("label"));

    const QStringList log = commands(m_sim);
    QCOMPARE(log.first(), QStringLiteral("Menu Go Sync"));
    QCOMPARE(log.last(), QStringLiteral("Menu Go Home"));
    QCOMPARE(log.contains(QStringLiteral("LIBRARY CLEAR Four\\u0020Inks")), cleared);
    if (!garbage && !refused.contains(QStringLiteral("FINALIZE")))
        QVERIFY(!log.contains(QStringLiteral("STANDARD STORE 3")));
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY(!source.doesColorLibraryExist(QStringLiteral("Four Inks")));
}

// A failed copy says what went wrong, and no more: an answer lost or
// garbled on the way is no refusal (the step may have been carried out), and
// a copy cleared again because the instrument did not tell what it holds is
// not copied, not "not confirmed".
void tst_InstrumentLibraries::failedCopyTellsWhatHappened_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind"); // the simulator's reply fault, on every matching command
    QTest::addColumn<QString>("says");
    QTest::addColumn<QString>("saysNot");
    QTest::newRow("a standard store refused")
        << "^STANDARD STORE 2$" << 7 << "The instrument refused \"STANDARD STORE" << "answer";
    QTest::newRow("a standard store carried out, its answer lost")
        << "^STANDARD STORE 2$" << 1 << "There was no answer to \"STANDARD STORE" << "refused";
    QTest::newRow("the library store carried out, its answer lost")
        << "^LIBRARY STORE$" << 1 << "there was no answer to \"LIBRARY STORE\"" << "did not accept";
    QTest::newRow("the list read after the copy garbled")
        << "^Library Get Names$" << 0 << "was not copied: the instrument did not tell what it holds of it"
        << "not confirmed";
}

void tst_InstrumentLibraries::failedCopyTellsWhatHappened()
{
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(QString, says);
    QFETCH(QString, saysNot);
    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), kind, 0, kind == 7 ? 0 : 1, nullptr));
    InstrumentSource source(nullptr);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    QString name = library.name();
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    m_sim.ClearReplyFaults();
    const QString error = source.lastTransferError();
    QVERIFY2(error.contains(says) && !error.contains(saysNot, Qt::CaseInsensitive), qPrintable(error));
}

// The library the user viewed last ("Brand") is the instrument's selection
// when the new library's selection is answered but not carried out: no
// colour is stored anywhere, "Brand" keeps its colours, and the new library
// is not left behind.
void tst_InstrumentLibraries::unconfirmedSelectionWritesNoColour_data()
{
    QTest::addColumn<QString>("reply"); // the answer of every "LIBRARY SELECT", which is not carried out
    QTest::addColumn<QStringList>("brand"); // the colours of the library selected last
    const QStringList four{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    QTest::newRow("answered SUCCESS") << "SUCCESS" << four;
    QTest::newRow("answered garbage") << "\x7f?\x01 zz" << four;
    // As empty as the new library: only the name the instrument gives its selection tells them apart.
    QTest::newRow("answered SUCCESS, empty library selected") << "SUCCESS" << QStringList();
}

void tst_InstrumentLibraries::unconfirmedSelectionWritesNoColour()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, brand);
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Brand"), brand)}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    // Viewed last: selected on the instrument.
    QVERIFY(!source.getColorLibraryReadOnly(QStringLiteral("Brand")));
    m_sim.ClearCommandLog();
    m_sim.AnswerCommands("^LIBRARY SELECT", reply.toUtf8().constData());
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    QString name;
    QVERIFY(!source.DidSetColorLibrary(library, name));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(source.lastTransferError().contains(QLatin1String("did not select")), qPrintable(source.lastTransferError()));
    for (const QString& line : commands(m_sim))
        QVERIFY2(!line.startsWith(QLatin1String("STANDARD STORE")), qPrintable(line));
    const QJsonArray libraries = SimulatedContent::list(m_sim, QStringLiteral("libraries"));
    QCOMPARE(libraries.size(), 1);
    QStringList held;
    for (const QJsonValue& standard : libraries.at(0).toObject().value(QStringLiteral("standards")).toArray())
        held << standard.toObject().value(QStringLiteral("name")).toString();
    QCOMPARE(held, brand);
}

// "STANDARD SET FINALIZE" answered and not carried out: the library is still
// open, the instrument would drop it at the end of the connection, and the
// copy is not told as done.
void tst_InstrumentLibraries::unfinalisedLibraryIsNoCopy()
{
    InstrumentSource source(nullptr);
    m_sim.AnswerCommands("^STANDARD SET FINALIZE$", "SUCCESS");
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    QString name;
    QVERIFY(!source.DidSetColorLibrary(library, name));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(source.lastTransferError().contains(QLatin1String("does not list")), qPrintable(source.lastTransferError()));
    m_sim.SetAttached(0);
    m_sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(!SimulatedContent::names(m_sim, QStringLiteral("libraries")).contains(QStringLiteral("Four Inks")));
}

// A library whose colours carry reflectance, L*a*b* and a tolerance: every
// value of a record that the instrument answered but did not store (the
// command matched is answered "SUCCESS" and not carried out) fails the copy,
// which is then not left under the name; a clean copy is done.
// Each number of a record reaches the instrument as the value it is: small
// values below 0.1 (whose text begins with zeros after the point), values
// in the exponent form, negative ones, and six significant digits: what the
// instrument holds, once it has taken the record, is compared.
void tst_InstrumentLibraries::numbersComeBackAsSent_data()
{
    QTest::addColumn<double>("value");
    for (double value : {0.0567, -0.0567, 0.00123, -0.000101, 0.1, 0.5, 12.3456, -99.9999, 1.5e-5, 0.0})
        QTest::addRow("%s", qPrintable(QString::number(value, 'g', 17))) << value;
}

void tst_InstrumentLibraries::numbersComeBackAsSent()
{
    QFETCH(double, value);
    // Six significant digits go out: the value within half of the sixth.
    const auto near = [](double got, double sent) { return std::abs(got - sent) <= 5e-6 * std::abs(sent) + 1e-12; };
    Ombrel::ColorLibrary library;
    library.setName(QStringLiteral("Numbers"));
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("Pale"));
    ColorLibraryColor::ColorDataLabLch lab(QVector<double>{50 + value, value, -value});
    lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1, QStringLiteral("D50"), 2));
    color->setColorData(lab, Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    library.AddColor(color);
    InstrumentSource source(nullptr);
    QString name = library.name();
    QVERIFY2(source.DidSetColorLibrary(library, name), qPrintable(source.lastTransferError()));

    const QJsonArray libraries = SimulatedContent::list(m_sim, QStringLiteral("libraries"));
    QJsonArray held;
    for (const QJsonValue& entry : libraries) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name) {
            const QJsonArray spaces = entry.toObject().value(QStringLiteral("standards")).toArray().at(0).toObject()
                                          .value(QStringLiteral("colorSpaces")).toArray();
            held = spaces.at(0).toObject().value(QStringLiteral("data")).toArray();
        }
    }
    QVERIFY2(held.size() >= 3, "the instrument holds no L*a*b* values");
    const double sent[] = {50 + value, value, -value};
    for (int i = 0; i < 3; ++i)
        QVERIFY2(near(held.at(i).toDouble(), sent[i]),
                 qPrintable(QStringLiteral("%1 held for %2").arg(held.at(i).toDouble(), 0, 'g', 17).arg(sent[i], 0, 'g', 17)));
}

void tst_InstrumentLibraries::everyValueOfTheRecordIsReadBack_data()
{
    QTest::addColumn<QString>("command"); // empty: no fault
    QTest::newRow("clean") << QString();
    QTest::newRow("L*a*b* data") << "^STANDARD SET COLORSPACE DATA";
    QTest::newRow("colour-space type") << "^STANDARD SET COLORSPACE TYPE";
    QTest::newRow("colour-space condition") << "^STANDARD SET COLORSPACE ILLUMFILTER";
    QTest::newRow("reflectance") << "^STANDARD SET REFL";
    QTest::newRow("tolerance type") << "^STANDARD SET TOLERANCE TYPE";
    QTest::newRow("tolerance limits") << "^STANDARD SET TOLERANCE HIGH";
    QTest::newRow("tolerance lower limits") << "^STANDARD SET TOLERANCE LOW";
    QTest::newRow("tolerance coefficients") << "^STANDARD SET TOLERANCE COEF";
    QTest::newRow("tolerance condition") << "^STANDARD SET TOLERANCE ILLUMFILTER";
    QTest::newRow("third colour's data") << "^STANDARD SET COLORSPACE DATA 1 40 ";
}

void tst_InstrumentLibraries::everyValueOfTheRecordIsReadBack()
{
    QFETCH(QString, command);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    ColorLibraryColor* color = library.colors().at(1);
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::ToleranceDE00);
    tolerance.SetValue(1, 2.5);
    tolerance.SetValue(2, 1);
    tolerance.SetValue(3, 1);
    tolerance.SetValue(4, 1);
    tolerance.FilterCategory = Ombrel::FilterM1;
    color->addTolerance(tolerance);
    QVector<double> spectrum;
    for (int i = 0; i < 31; ++i)
        spectrum << 0.2 + 0.02 * i;
    ColorLibraryColor::ColorDataDoubles reflectance(spectrum);
    reflectance.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0, QStringLiteral("D50"), 2));
    library.colors().at(3)->setColorData(reflectance, Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);

    if (!command.isEmpty())
        m_sim.AnswerCommands(command.toUtf8().constData(), "SUCCESS");
    InstrumentSource source(nullptr);
    QString name;
    const bool copied = source.DidSetColorLibrary(library, name);
    m_sim.AnswerCommands(nullptr, nullptr);
    if (command.isEmpty()) {
        QVERIFY2(copied, qPrintable(source.lastTransferError()));
        return;
    }
    QVERIFY(!copied);
    QVERIFY2(source.lastTransferError().contains(QLatin1String("as it was sent")), qPrintable(source.lastTransferError()));
    QVERIFY(!SimulatedContent::names(m_sim, QStringLiteral("libraries")).contains(QStringLiteral("Four Inks")));
}

// Delete All counts once the instrument's list, read back, shows nothing:
// a clear answered and not carried out, or a list that does not read after
// it, is no deletion.
void tst_InstrumentLibraries::deleteAllIsConfirmedByTheList_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("fault");   // "", "not carried out", "list garbled", "reply lost"
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<bool>("unconfirmed"); // told as not confirmed
    QTest::addColumn<bool>("disagreed");   // because two reads disagreed
    QTest::addColumn<bool>("emptied");     // the instrument holds none
    for (const char* section : {"libraries", "jobTemplates", "jobs"}) {
        QTest::addRow("%s clean", section) << section << "" << true << false << false << true;
        QTest::addRow("%s not carried out", section) << section << "not carried out" << false << false << false
                                                     << false;
        QTest::addRow("%s list garbled", section) << section << "list garbled" << false << true << false << true;
        // Carried out, its reply lost on the way: the list tells.
        QTest::addRow("%s reply lost", section) << section << "reply lost" << true << false << false << true;
        // Carried out, and one list read after it as it stood before: the
        // reads disagree. Both so: nothing can tell it from no clear.
        QTest::addRow("%s first list as before", section) << section << "first list as before" << false << true
                                                          << true << true;
        QTest::addRow("%s second list as before", section) << section << "second list as before" << false << true
                                                           << true << true;
        QTest::addRow("%s every list as before", section) << section << "every list as before" << false << false
                                                          << false << true;
    }
}

void tst_InstrumentLibraries::deleteAllIsConfirmedByTheList()
{
    QFETCH(QString, section);
    QFETCH(QString, fault);
    QFETCH(bool, deleted);
    QFETCH(bool, unconfirmed);
    QFETCH(bool, disagreed);
    QFETCH(bool, emptied);
    const QJsonArray items = section == QLatin1String("jobs")
        ? QJsonArray{QStringLiteral("Run 1"), QStringLiteral("Run 2")}
        : QJsonArray{QJsonObject{{"name", "One"}}, QJsonObject{{"name", "Two"}}};
    QVERIFY(SimulatedContent::setList(m_sim, section, items));
    QVERIFY(SimulatedInstrument::connect());
    const QByteArray clear = section == QLatin1String("libraries")      ? "^Library Clear ALL$"
                           : section == QLatin1String("jobTemplates") ? "^JOBTEMPLATE CLEAR ALL$"
                                                                       : "^COLLECTION CLEAR ALL$";
    const QByteArray list = section == QLatin1String("libraries")      ? "^Library Get Names$"
                          : section == QLatin1String("jobTemplates") ? "^JOBTEMPLATE GET NAMES$"
                                                                      : "^Collection Get Names$";
    if (fault == QLatin1String("not carried out"))
        m_sim.AnswerCommands(clear.constData(), "SUCCESS");
    else if (fault == QLatin1String("list garbled"))
        m_sim.GarbleReplies(list.constData());
    else if (fault == QLatin1String("reply lost"))
        m_sim.LoseReplies(clear.constData());
    else if (fault.endsWith(QLatin1String("as before")))
        QVERIFY(m_sim.FaultReply(list.constData(), 8,
                                 fault.startsWith(QLatin1String("first"))    ? 1
                                 : fault.startsWith(QLatin1String("second")) ? 2
                                                                             : 0,
                                 1, listAsItStands(section).constData()));
    InstrumentSource source(nullptr);
    const bool told = section == QLatin1String("libraries")      ? source.deleteAllColorLibraries()
                    : section == QLatin1String("jobTemplates") ? source.deleteAllJobLibraries()
                                                                : source.deleteAllJobs();
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.GarbleReplies(nullptr);
    m_sim.LoseReplies(nullptr);
    m_sim.ClearReplyFaults();
    QCOMPARE(told, deleted);
    QCOMPARE(source.lastDeleteUnconfirmed(), unconfirmed);
    QCOMPARE(source.lastReadsDisagreed(), disagreed);
    QCOMPARE(SimulatedContent::names(m_sim, section).isEmpty(), emptied);
}

// After any reply to a clear that is not a refusal in words, what a deletion is
// told comes from what the instrument holds: done once the list leaves the item
// out and the instrument refuses, in its own words, to select it (a job, which
// has no selection: two lists without it); not done while it is listed; not
// confirmed when the list or the selection does not tell.
void tst_InstrumentLibraries::deletionIsToldFromWhatTheInstrumentHolds_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QVector<ReplyFault>>("faults");
    // 0 deleted, 1 not deleted, 2 not confirmed (a read did not read), 3 not
    // confirmed (two reads answered and disagreed)
    QTest::addColumn<int>("told");
    QTest::addColumn<bool>("held"); // the instrument still holds the item

    struct Commands
    {
        const char* section;
        QString clear;
        QString list;
        QString select; // empty: the kind has none
    };
    const Commands kinds[] = {
        {"libraries", "^Library Clear ", "^Library Get Names$", "^LIBRARY SELECT "},
        {"jobTemplates", "^JOBTEMPLATE CLEAR ", "^JOBTEMPLATE GET NAMES$", "^JOBTEMPLATE SELECT "},
        {"jobs", "^Collection Clear ", "^Collection Get Names$", QString()},
        {"profiles", "^UserProfile Clear ", "^UserProfile List$", "^UserProfile Select "},
    };
    const int deleted = 0;
    const int notDeleted = 1;
    const int notConfirmed = 2;
    const int readsDisagree = 3;
    // An answer "<before>" is the list as the instrument gave it before the clear.
    const QByteArray before("<before>");
    for (const Commands& kind : kinds) {
        const char* s = kind.section;
        QTest::addRow("%s, clear carried out, its reply lost", s)
            << s << QVector<ReplyFault>{{kind.clear, 1, 0, true, {}}} << deleted << false;
        QTest::addRow("%s, clear carried out, the list garbled", s)
            << s << QVector<ReplyFault>{{kind.list, 0, 0, true, {}}} << notConfirmed << false;
        if (!kind.select.isEmpty()) {
            // The list leaves it out, and the refusal of its selection is lost:
            // no refusal in words, so not known to be gone.
            QTest::addRow("%s, clear carried out, the selection's refusal lost", s)
                << s << QVector<ReplyFault>{{kind.select, 1, 0, true, {}}} << notConfirmed << false;
            // The list after the clear as it stood before: its selection,
            // refused, tells otherwise; neither read decides alone.
            QTest::addRow("%s, clear carried out, the list as before", s)
                << s << QVector<ReplyFault>{{kind.list, 8, 0, true, before}} << readsDisagree << false;
            // Not carried out, and the selection's refusal of another moment:
            // the list names it.
            QTest::addRow("%s, clear not carried out, the selection refused", s)
                << s << QVector<ReplyFault>{{kind.clear, 8, 0, false, "SUCCESS"}, {kind.select, 7, 0, false, {}}}
                << readsDisagree << true;
        }
    }
    // A job has no selection: its list is read twice after the clear, and one
    // read as it stood before leaves the deletion not confirmed.
    for (int occurrence : {1, 2})
        QTest::addRow("jobs, clear carried out, list %d as before", occurrence)
            << "jobs" << QVector<ReplyFault>{{"^Collection Get Names$", 8, occurrence, true, before}}
            << readsDisagree << false;
    // Both as before: nothing can tell it from a clear not carried out.
    QTest::newRow("jobs, clear carried out, both lists as before")
        << "jobs" << QVector<ReplyFault>{{"^Collection Get Names$", 8, 0, true, before}} << notDeleted << false;
    // The clear answered as done and not carried out, and the first list after
    // it one of another moment without the job: the second list names it.
    QTest::newRow("jobs, clear not carried out, the first list without the job")
        << "jobs"
        << QVector<ReplyFault>{{"^Collection Clear ", 8, 0, false, "SUCCESS"},
                               {"^Collection Get Names$", 8, 1, true, "<01>Other"}}
        << readsDisagree << true;
}

void tst_InstrumentLibraries::deletionIsToldFromWhatTheInstrumentHolds()
{
    QFETCH(QString, section);
    QFETCH(QVector<ReplyFault>, faults);
    QFETCH(int, told);
    QFETCH(bool, held);
    const QString name = section == QLatin1String("profiles") ? QStringLiteral("Press Room") : QStringLiteral("Ink & Co");
    if (section == QLatin1String("jobs"))
        QVERIFY(SimulatedContent::setList(m_sim, section, {name, QStringLiteral("Other")}));
    else if (section == QLatin1String("libraries"))
        QVERIFY(SimulatedContent::setList(m_sim, section,
                                          {SimulatedContent::library(name), SimulatedContent::library("Other")}));
    else if (section == QLatin1String("jobTemplates"))
        QVERIFY(SimulatedContent::setList(m_sim, section,
                                          {QJsonObject{{"name", name}}, QJsonObject{{"name", "Other"}}}));
    QVERIFY(SimulatedContent::names(m_sim, section).contains(name));
    QVERIFY(SimulatedInstrument::connect());
    const QByteArray listBefore = listAsItStands(section);
    for (const ReplyFault& fault : faults)
        QVERIFY(m_sim.FaultReply(fault.pattern.toUtf8().constData(), fault.kind, fault.occurrence,
                                 fault.carriedOut ? 1 : 0,
                                 (fault.text == "<before>" ? listBefore : fault.text).constData()));
    InstrumentSource source(nullptr);
    const bool deleted =
        section == QLatin1String("libraries")
            ? source.deleteColorLibrary(GeneralListItem{name, {}, GeneralListItem::E_ColorLibrary, true})
        : section == QLatin1String("jobTemplates") ? source.deleteJobTemplate(name)
        : section == QLatin1String("jobs")         ? source.deleteJob(name)
                                                   : source.deleteUserProfile(name);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    QVERIFY(applied >= faults.size());
    QCOMPARE(deleted, told == 0);
    QCOMPARE(source.lastDeleteUnconfirmed(), told >= 2);
    QCOMPARE(source.lastReadsDisagreed(), told == 3);
    QCOMPARE(SimulatedContent::names(m_sim, section).contains(name), held);
}

// Marking a template read-only counts once the template, confirmed as the
// one selected, reads back read-only.
void tst_InstrumentLibraries::readOnlyMarkIsReadBack()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"),
                                      {QJsonObject{{"name", "Coated"}}, QJsonObject{{"name", "Newsprint"}},
                                       QJsonObject{{"name", "Proof"}}}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    m_sim.AnswerCommands("^JOBTEMPLATE SET READONLY", "SUCCESS");
    QVERIFY(!source.markJobTemplateReadOnly(QStringLiteral("Coated")));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY(!source.getJobTemplateReadOnly(QStringLiteral("Coated")));
    // The selection answered and not carried out: "Newsprint" stays selected and is not marked.
    QVERIFY(InstrumentSelection::select(InstrumentList::Kind::JobTemplate, QStringLiteral("Newsprint")));
    m_sim.AnswerCommands("^JOBTEMPLATE SELECT", "SUCCESS");
    QVERIFY(!source.markJobTemplateReadOnly(QStringLiteral("Coated")));
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY(!source.getJobTemplateReadOnly(QStringLiteral("Newsprint")));
    QVERIFY(!source.getJobTemplateReadOnly(QStringLiteral("Coated")));
    // Carried out with its answer garbled: marked.
    m_sim.GarbleReplies("^JOBTEMPLATE SET READONLY");
    QVERIFY(source.markJobTemplateReadOnly(QStringLiteral("Coated")));
    m_sim.GarbleReplies(nullptr);
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Coated")));
    // Carried out with its reply lost: no refusal, the mark reads back.
    QVERIFY(m_sim.FaultReply("^JOBTEMPLATE SET READONLY", 1, 0, 1, nullptr));
    QVERIFY(source.markJobTemplateReadOnly(QStringLiteral("Newsprint")));
    m_sim.ClearReplyFaults();
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Newsprint")));
    // Carried out, and its mark refused when read back: not confirmed, not refused.
    QVERIFY(m_sim.FaultReply("^JOBTEMPLATE GET READONLY$", 7, 0, 1, nullptr));
    QVERIFY(!source.markJobTemplateReadOnly(QStringLiteral("Proof")));
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    m_sim.ClearReplyFaults();
    QVERIFY(source.lastMarkUnconfirmed());
    QVERIFY(!source.lastReadsDisagreed());
    QVERIFY(source.lastTransferError().contains(QLatin1String("not confirmed")));
    QVERIFY(source.getJobTemplateReadOnly(QStringLiteral("Proof")));
}

// The mark read back as it stood before the set ("0") reads as well as the
// true one: not marked only when a second read agrees; when it does not, the
// mark is not confirmed, and said to rest on reads that disagreed.
void tst_InstrumentLibraries::readOnlyMarkOfBeforeIsReadAgain_data()
{
    QTest::addColumn<int>("occurrence"); // the read-back answered "0": 0 every one
    QTest::addColumn<bool>("set");       // the set carried out
    QTest::addColumn<bool>("marked");    // told marked
    QTest::addColumn<bool>("unconfirmed");
    QTest::newRow("carried out, the first read-back as before") << 1 << true << false << true;
    QTest::newRow("carried out, every read-back as before") << 0 << true << false << false;
    QTest::newRow("not carried out") << -1 << false << false << false;
}

void tst_InstrumentLibraries::readOnlyMarkOfBeforeIsReadAgain()
{
    QFETCH(int, occurrence);
    QFETCH(bool, set);
    QFETCH(bool, marked);
    QFETCH(bool, unconfirmed);
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"), {QJsonObject{{"name", "Coated"}}}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    if (occurrence >= 0)
        QVERIFY(m_sim.FaultReply("^JOBTEMPLATE GET READONLY$", 8, occurrence, 1, "0"));
    if (!set)
        QVERIFY(m_sim.FaultReply("^JOBTEMPLATE SET READONLY", 8, 0, 0, "SUCCESS"));
    QCOMPARE(source.markJobTemplateReadOnly(QStringLiteral("Coated")), marked);
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    m_sim.ClearReplyFaults();
    QCOMPARE(source.lastMarkUnconfirmed(), unconfirmed);
    QCOMPARE(source.lastReadsDisagreed(), unconfirmed);
    QCOMPARE(source.lastTransferError().contains(QLatin1String("two reads of its mark disagreed")), unconfirmed);
    QCOMPARE(source.getJobTemplateReadOnly(QStringLiteral("Coated")), set);
}

void tst_InstrumentLibraries::hostileIlluminantNeverReachesTheInstrument_data()
{
    QTest::addColumn<bool>("inTolerance");
    QTest::addColumn<QString>("text");
    QTest::newRow("colour specification") << false << "D50 ;LIBRARY CLEAR ALL";
    QTest::newRow("tolerance") << true << "D50/2 ;LIBRARY CLEAR ALL";
}

void tst_InstrumentLibraries::hostileIlluminantNeverReachesTheInstrument()
{
    // A colour from outside data whose illuminant text carries a command.
    QFETCH(bool, inTolerance);
    QFETCH(QString, text);
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Keep Me"))}));
    QVERIFY(SimulatedInstrument::connect());
    m_sim.ClearCommandLog();
    InstrumentSource source(nullptr);
    Ombrel::ColorLibrary library;
    fillFourInks(library);
    ColorLibraryColor* hostile = library.colors().at(2);
    if (inTolerance) {
        Tolerance tolerance;
        tolerance.SetToleranceType(Tolerance::ToleranceDE);
        tolerance.SetValue(1, 2);
        tolerance.IllumObs = text;
        hostile->addTolerance(tolerance);
    } else {
        ColorLibraryColor::ColorDataLabLch lab(QVector<double>{50, 10, -20});
        lab.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1, text, 2));
        hostile->setColorData(lab, Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    }

    QString name;
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY2(source.lastTransferError().contains(QStringLiteral("Ink 3")), qPrintable(source.lastTransferError()));
    QVERIFY2(source.lastTransferError().contains(text.left(10)), qPrintable(source.lastTransferError()));
    for (const QString& line : commands(m_sim)) {
        QVERIFY2(!line.contains(QLatin1String("CLEAR ALL"), Qt::CaseInsensitive), qPrintable(line));
        QVERIFY2(!line.contains(QLatin1String("ILLUMOBS")) || line.endsWith(QLatin1String(" D50/2")), qPrintable(line));
    }
    QVERIFY(!commands(m_sim).contains(QStringLiteral("STANDARD STORE 3")));
    // The partly written library is gone again; the other library was never at risk.
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("libraries")), QStringList{QStringLiteral("Keep Me")});
}

void tst_InstrumentLibraries::cloudMarksFollowTheColours()
{
    // The instrument holds the colours in another order; B has lost its GUID.
    QVERIFY(SimulatedContent::setList(
        m_sim, QStringLiteral("libraries"),
        {SimulatedContent::library(QStringLiteral("Brand"), {"B", "A", "C"}, {"", "guid-a", "GUID-C"})}));
    QVERIFY(SimulatedInstrument::connect());
    Ombrel::KolvaneColorLibrary cloud;
    cloud.setName(QStringLiteral("Brand"));
    cloud.AddColor(labColor(QStringLiteral("A"), 50, QStringLiteral("guid-a")));
    cloud.AddColor(labColor(QStringLiteral("B"), 50, QStringLiteral("guid-b")));
    cloud.AddColor(labColor(QStringLiteral("Renamed C"), 50, QStringLiteral("guid-c")));

    InstrumentSource source(nullptr);
    ProgressLog progress(source);
    QVERIFY(source.setColorsAsKolvane(cloud));
    QCOMPARE(progress.values, (QList<int>{0, 33, 66, 100}));
    QStringList marks;
    for (const QString& line : commands(m_sim)) {
        if (line.startsWith(QStringLiteral("STANDARD SET EDIT")))
            marks << line;
    }
    QCOMPARE(marks, (QStringList{QStringLiteral("STANDARD SET EDIT 2"), QStringLiteral("STANDARD SET EDIT 1"),
                                 QStringLiteral("STANDARD SET EDIT 3")}));
    QCOMPARE(commands(m_sim).first(), QStringLiteral("Menu Go Sync"));
    QCOMPARE(commands(m_sim).last(), QStringLiteral("Menu Go Home"));
    for (const QJsonValue& standard : SimulatedContent::list(m_sim, QStringLiteral("libraries"))
                                          .at(0).toObject().value(QStringLiteral("standards")).toArray())
        QVERIFY(standard.toObject().value(QStringLiteral("cloud")).toBool());
}

void tst_InstrumentLibraries::cloudMarkingReadOtherwiseOnceIsDone_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("reply");
    // The matching's reads of the colours (told apart by their names: they
    // have no GUIDs) ...
    QTest::newRow("the colour count answered 2") << "^STANDARD GET COUNT$" << 8 << 1 << "2";
    QTest::newRow("a name answered with the first colour's") << "^STANDARD GET NAME$" << 21 << 3 << QString();
    QTest::newRow("a name cut short") << "^STANDARD GET NAME$" << 3 << 1 << QString();
    // ... and the read-back of the marks.
    QTest::newRow("a mark read back as a plain standard's") << "^STANDARD GET FILETYPE$" << 8 << 1 << "STANDARD";
}

// One answer of another colour, of another count or of another mark, in the
// reads that match the cloud colours to the instrument's and read the marks
// back, is outvoted: the marking is done and told done.
void tst_InstrumentLibraries::cloudMarkingReadOtherwiseOnceIsDone()
{
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, reply);
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    const QStringList guids{QString(), QString(), QString()};
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Brand"), names, guids)}));
    QVERIFY(SimulatedInstrument::connect());
    Ombrel::KolvaneColorLibrary cloud;
    cloud.setName(QStringLiteral("Brand"));
    for (int i = 0; i < names.size(); ++i)
        cloud.AddColor(labColor(names.at(i), 50, guids.at(i)));

    const QByteArray text = reply.toUtf8();
    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), kind, occurrence, 1, kind == 8 ? text.constData() : nullptr));
    InstrumentSource source(nullptr);
    const bool done = source.setColorsAsKolvane(cloud);
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QVERIFY2(done, qPrintable(source.lastTransferError()));
    QStringList marks;
    for (const QString& line : commands(m_sim)) {
        if (line.startsWith(QStringLiteral("STANDARD SET EDIT")))
            marks << line;
    }
    QCOMPARE(marks, (QStringList{QStringLiteral("STANDARD SET EDIT 1"), QStringLiteral("STANDARD SET EDIT 2"),
                                 QStringLiteral("STANDARD SET EDIT 3")}));
    for (const QJsonValue& standard : SimulatedContent::list(m_sim, QStringLiteral("libraries"))
                                          .at(0).toObject().value(QStringLiteral("standards")).toArray())
        QVERIFY(standard.toObject().value(QStringLiteral("cloud")).toBool());
}

// A write of the marking answered "SUCCESS" and not carried out, or the
// finalise refused: the marking is not told done (the caller marks again at
// the next connection).
void tst_InstrumentLibraries::cloudMarkingNotCarriedOutIsNotDone_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<bool>("allMarked"); // what the instrument holds afterwards
    // A second fault: the selection of the standard the read-back reads the
    // mark of, answered as done and not carried out (the standard before
    // it, marked, stays selected); empty: none.
    QTest::addColumn<QString>("readBackSelection");

    QTest::newRow("file type of the second colour") << "^STANDARD SET FILETYPE VIRENTA$" << 8 << 2 << false << QString();
    QTest::newRow("store of the third colour") << "^STANDARD STORE 3$" << 8 << 1 << false << QString();
    // The read-back reads each colour's mark only once the instrument names
    // that colour as the one selected.
    QTest::newRow("store of the second colour, its read-back's selection not carried out")
        << "^STANDARD STORE 2$" << 8 << 1 << false << "^STANDARD SELECT 2 INDEX$";
    QTest::newRow("a selection while matching") << "^STANDARD SELECT 2 INDEX$" << 8 << 1 << false << QString();
    QTest::newRow("finalise refused") << "^STANDARD SET FINALIZE$" << 7 << 0 << true << QString();
    QTest::newRow("finalise lost") << "^STANDARD SET FINALIZE$" << 1 << 0 << true << QString();
}

void tst_InstrumentLibraries::cloudMarkingNotCarriedOutIsNotDone()
{
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(bool, allMarked);
    QFETCH(QString, readBackSelection);

    const QStringList names{QStringLiteral("Cyan"), QString::fromUtf8("\u0141\u00F3d\u017A \u00E9 \u4E2D"),
                            QStringLiteral("Paper")};
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Brand"), names)}));
    QVERIFY(SimulatedInstrument::connect());
    Ombrel::KolvaneColorLibrary cloud;
    cloud.setName(QStringLiteral("Brand"));
    for (const QString& colorName : names)
        cloud.AddColor(labColor(colorName, 50));

    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), kind, occurrence, 0, kind == 8 ? "SUCCESS" : ""));
    // The second selection of the standard: the first is the matching's.
    if (!readBackSelection.isEmpty())
        QVERIFY(m_sim.FaultReply(readBackSelection.toUtf8().constData(), 8, 2, 0, "SUCCESS"));
    InstrumentSource source(nullptr);
    const bool done = source.setColorsAsKolvane(cloud);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    QCOMPARE(applied, readBackSelection.isEmpty() ? qMax(applied, 1) : 2);
    QVERIFY2(!done, "told marked");
    QVERIFY(!source.lastTransferError().isEmpty());
    QVERIFY(!source.lastTransferCancelled());
    int marked = 0;
    for (const QJsonValue& standard : SimulatedContent::list(m_sim, QStringLiteral("libraries"))
                                          .at(0).toObject().value(QStringLiteral("standards")).toArray())
        marked += standard.toObject().value(QStringLiteral("cloud")).toBool() ? 1 : 0;
    QCOMPARE(marked == names.size(), allMarked);
}

// The selection of the library to mark answered as done and not carried
// out: the library selected before, holding colours of the same names, is
// what the marks would go into. Nothing is marked, in either library.
void tst_InstrumentLibraries::cloudMarksNeverGoToTheLibrarySelectedBefore()
{
    const QStringList names{QStringLiteral("A"), QStringLiteral("B")};
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("libraries"),
                                      {SimulatedContent::library(QStringLiteral("Other"), names),
                                       SimulatedContent::library(QStringLiteral("Brand"), names)}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(InstrumentSelection::select(InstrumentList::Kind::ColorLibrary, QStringLiteral("Other")));
    Ombrel::KolvaneColorLibrary cloud;
    cloud.setName(QStringLiteral("Brand"));
    for (const QString& colorName : names)
        cloud.AddColor(labColor(colorName, 50));

    QVERIFY(m_sim.FaultReply("^LIBRARY SELECT Brand$", 8, 1, 0, "SUCCESS"));
    const bool done = source.setColorsAsKolvane(cloud);
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QVERIFY2(!done, "told marked");
    QVERIFY(!source.lastTransferError().isEmpty());
    for (const QJsonValue& library : SimulatedContent::list(m_sim, QStringLiteral("libraries"))) {
        for (const QJsonValue& standard : library.toObject().value(QStringLiteral("standards")).toArray())
            QVERIFY2(!standard.toObject().value(QStringLiteral("cloud")).toBool(),
                     qPrintable(library.toObject().value(QStringLiteral("name")).toString()));
    }
}

void tst_InstrumentLibraries::cloudMarkingRefusesAnotherLibrary_data()
{
    QTest::addColumn<QStringList>("onInstrument"); // empty: no library of that name
    QTest::addColumn<QStringList>("inCloud");

    QTest::newRow("a colour missing") << QStringList{"A", "X"} << QStringList{"A", "B"};
    QTest::newRow("more colours on the instrument") << QStringList{"A", "B", "C"} << QStringList{"A", "B"};
    QTest::newRow("fewer colours on the instrument") << QStringList{"A"} << QStringList{"A", "B"};
    QTest::newRow("no such library") << QStringList{} << QStringList{"A"};
}

void tst_InstrumentLibraries::cloudMarkingRefusesAnotherLibrary()
{
    QFETCH(QStringList, onInstrument);
    QFETCH(QStringList, inCloud);
    QVERIFY(SimulatedContent::setList(
        m_sim, QStringLiteral("libraries"),
        {SimulatedContent::library(onInstrument.isEmpty() ? QStringLiteral("Other") : QStringLiteral("Brand"),
                                   onInstrument)}));
    QVERIFY(SimulatedInstrument::connect());
    Ombrel::KolvaneColorLibrary cloud;
    cloud.setName(QStringLiteral("Brand"));
    for (const QString& colorName : inCloud)
        cloud.AddColor(labColor(colorName, 50));

    InstrumentSource source(nullptr);
    QVERIFY(!source.setColorsAsKolvane(cloud));
    QVERIFY(!source.lastTransferError().isEmpty());
    const QStringList log = commands(m_sim);
    QVERIFY(!log.contains(QStringLiteral("STANDARD SET FILETYPE VIRENTA")));
    QCOMPARE(log.first(), QStringLiteral("Menu Go Sync"));
    QCOMPARE(log.last(), QStringLiteral("Menu Go Home"));
}

void tst_InstrumentLibraries::jobNames()
{
    InstrumentSource source(nullptr);
    QStringList names{QStringLiteral("stale")};
    m_sim.AnswerCommands("^Collection Get Names$", "<01>Job\\u0020A <02>job\\u0020b");
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Job A"), QStringLiteral("job b")}));

    // Names that differ only in case, a three-digit entry, and a name that holds "<12>".
    m_sim.AnswerCommands("^Collection Get Names$", "<01>mix <02>Mix <100><12>x");
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("<12>x"), QStringLiteral("Mix"), QStringLiteral("mix")}));

    QVERIFY(!source.lastListUnread());
    // A list that does not read is told, not taken for an empty one.
    m_sim.FailCommands("^Collection Get Names$", 0);
    source.GetJobNames(names);
    QVERIFY(names.isEmpty());
    QVERIFY(source.lastListUnread());
}

void tst_InstrumentLibraries::jobsAddedListedDeleted()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobs"), {}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(source.addJob(QStringLiteral("Mix")));
    QVERIFY(source.addJob(QStringLiteral("mix")));
    QVERIFY(source.addJob(QStringLiteral("Press Run")));
    QVERIFY(!source.addJob(QStringLiteral("Mix"))); // exists
    QVERIFY(!source.addJob(QString()));
    QVERIFY(commands(m_sim).contains(QStringLiteral("Collection Set Name Press\\u0020Run")));

    QStringList names;
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Mix"), QStringLiteral("mix"), QStringLiteral("Press Run")}));
    QVERIFY(source.deleteJob(QStringLiteral("mix")));
    QVERIFY(!source.deleteJob(QStringLiteral("mix")));
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Mix"), QStringLiteral("Press Run")}));
    // Answered with garbage and not carried out: neither an addition nor a
    // deletion is told as done; carried out with a garbled answer, each is.
    m_sim.AnswerCommands("^Collection Store$", "\x7f?\x01 zz");
    QVERIFY(!source.addJob(QStringLiteral("Ghost")));
    m_sim.AnswerCommands("^Collection Clear", "\x7f?\x01 zz");
    QVERIFY(!source.deleteJob(QStringLiteral("Mix")));
    m_sim.AnswerCommands(nullptr, nullptr);
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Mix"), QStringLiteral("Press Run")}));
    m_sim.GarbleReplies("^Collection (Store|Clear)");
    QVERIFY(source.addJob(QStringLiteral("Garbled")));
    QVERIFY(source.deleteJob(QStringLiteral("Mix")));
    m_sim.GarbleReplies(nullptr);
    source.GetJobNames(names);
    QCOMPARE(names, (QStringList{QStringLiteral("Garbled"), QStringLiteral("Press Run")}));
    // Stored, and the reply lost on the way: the list tells it was added.
    m_sim.LoseReplies("^Collection Store$");
    QVERIFY(source.addJob(QStringLiteral("Lost Reply")));
    m_sim.LoseReplies(nullptr);
    QVERIFY(!source.lastJobUnconfirmed());
    source.GetJobNames(names);
    QVERIFY(names.contains(QStringLiteral("Lost Reply")));
    // Stored, and the first list after it one of another moment without the
    // job: the second names it, the lists disagree: not confirmed, not refused.
    QVERIFY(m_sim.FaultReply("^Collection Get Names$", 8, 1, 1, "<01>Garbled"));
    QVERIFY(!source.addJob(QStringLiteral("Stale List")));
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    m_sim.ClearReplyFaults();
    QVERIFY(source.lastJobUnconfirmed());
    QVERIFY(source.lastReadsDisagreed());
    source.GetJobNames(names);
    QVERIFY(names.contains(QStringLiteral("Stale List")));

    QVERIFY(source.deleteAllJobs());
    source.GetJobNames(names);
    QVERIFY(names.isEmpty());
    QVERIFY(!source.renameJob({QStringLiteral("a"), QStringLiteral("b")}));
}

void tst_InstrumentLibraries::jobTemplatesListed()
{
    QVERIFY(SimulatedContent::setList(
        m_sim, QStringLiteral("jobTemplates"),
        {QJsonObject{{"name", "coated"}, {"readOnly", true}}, QJsonObject{{"name", "Newsprint"}},
         QJsonObject{{"name", "Coated"}}, QJsonObject{{"name", "My Job"}}}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVector<GeneralListItem> items;
    source.getJobTemplateItems(items);
    QCOMPARE(itemNames(items), (QStringList{QStringLiteral("Coated"), QStringLiteral("coated"), QStringLiteral("My Job"),
                                            QStringLiteral("Newsprint")}));
    QCOMPARE(items.at(0).readOnly, false);
    QCOMPARE(items.at(1).readOnly, true);
    QCOMPARE(items.at(1).type, GeneralListItem::E_JobTemplate);

    QVERIFY(source.doesJobTemplateExist(QStringLiteral("My Job")));
    QVERIFY(!source.doesJobTemplateExist(QStringLiteral("My job")));

    // A template whose selection is refused is still listed; its mark is
    // not known, and it is not offered for changes.
    m_sim.FailCommands("^JOBTEMPLATE SELECT Newsprint$", 0);
    source.getJobTemplateItems(items);
    QCOMPARE(items.size(), 4);
    QVERIFY(items.at(3).readOnly);
    QVERIFY(!items.at(0).readOnly);
}

void tst_InstrumentLibraries::jobTemplateDeletionReportsTheClear()
{
    QVERIFY(SimulatedContent::setList(m_sim, QStringLiteral("jobTemplates"),
                                      {QJsonObject{{"name", "Coated"}}, QJsonObject{{"name", "coated"}}}));
    QVERIFY(SimulatedInstrument::connect());
    InstrumentSource source(nullptr);
    QVERIFY(source.deleteJobTemplate(QStringLiteral("coated")));
    QCOMPARE(commands(m_sim), (QStringList{QStringLiteral("MENU GO SYNC"), QStringLiteral("JOBTEMPLATE CLEAR coated"),
                                           QStringLiteral("JOBTEMPLATE GET NAMES"), QStringLiteral("JOBTEMPLATE SELECT coated"),
                                           QStringLiteral("MENU GO HOME")}));
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("jobTemplates")), QStringList{QStringLiteral("Coated")});

    // The home screen answers; the clear did not.
    m_sim.ClearCommandLog();
    QVERIFY(!source.deleteJobTemplate(QStringLiteral("coated")));
    QCOMPARE(commands(m_sim).last(), QStringLiteral("MENU GO HOME"));
    // Answered with garbage and not carried out: the template is still listed.
    m_sim.AnswerCommands("^JOBTEMPLATE CLEAR", "\x7f?\x01 zz");
    QVERIFY(!source.deleteJobTemplate(QStringLiteral("Coated")));
    m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("jobTemplates")), QStringList{QStringLiteral("Coated")});
    m_sim.FailCommands("^JOBTEMPLATE CLEAR ALL$", 0);
    QVERIFY(!source.deleteAllJobLibraries());
    m_sim.FailCommands(nullptr, 0);
    QVERIFY(source.deleteAllJobLibraries());
    QVERIFY(SimulatedContent::names(m_sim, QStringLiteral("jobTemplates")).isEmpty());
}

void tst_InstrumentLibraries::transfersAJobTemplate()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    ProgressLog progress(source);
    TemplateSource templates(true);
    QString name = QStringLiteral("Coated Proof");
    QVERIFY(source.copyJobLibraryFromDataSource(name, &templates, GeneralListItem::E_JobTemplate));
    QVERIFY(source.lastTransferError().isEmpty());

    // Written in the private runtime folder, owner-only, and gone once transmitted.
    const QFileInfo written(templates.writtenPath);
    QCOMPARE(written.fileName(), QStringLiteral("templateTransfer.qjb"));
    QVERIFY(written.absolutePath().startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    struct stat folder {};
    QCOMPARE(::stat(QFile::encodeName(written.absolutePath()).constData(), &folder), 0);
    QCOMPARE(int(folder.st_mode & 0777), 0700);
    QVERIFY(!QFile::exists(templates.writtenPath));

    const QString escapedPath = Utilities::wcs2ucn(templates.writtenPath);
    QVERIFY(escapedPath.contains(QStringLiteral("run\\u0020time")));
    QCOMPARE(commands(m_sim), (QStringList{
                                  QStringLiteral("Menu Go Sync"),
                                  QStringLiteral("StartLibraries"),
                                  QStringLiteral("AddLibrary;") + escapedPath,
                                  QStringLiteral("Start TransmitLibraries"),
                                  QStringLiteral("GetProgress"),
                                  QStringLiteral("GetProgress"),
                                  QStringLiteral("GetProgress"),
                                  QStringLiteral("GetProgress"),
                                  // Done once the instrument, its selection confirmed,
                                  // shows the template with all its patches, each
                                  // with its tolerances, and the read-only mark.
                                  QStringLiteral("JOBTEMPLATE GET NAMES"),
                                  QStringLiteral("JOBTEMPLATE SELECT Coated\\u0020Proof"),
                                  QStringLiteral("JOBTEMPLATE GET NAME"),
                                  QStringLiteral("JOBTEMPLATE GET NUMPATCHES"),
                                  QStringLiteral("PATCH GET TOLERANCE 1 COUNT"),
                                  QStringLiteral("JOBTEMPLATE GET READONLY"),
                                  QStringLiteral("Menu Go Home"),
                              }));
    // The transmission takes the figure to 80, the read-back to 100.
    QCOMPARE(progress.values, (QList<int>{0, 20, 40, 60, 80, 100}));
    // The dialog is reset when the transfer begins and closed when it ends.
    QCOMPARE(progress.resets, 2);
}

void tst_InstrumentLibraries::transferWithoutAFile()
{
    InstrumentSource source(nullptr);
    TemplateSource templates(false);
    QString name = QStringLiteral("Coated Proof");
    // Prepared before the instrument is asked for anything: no transfer is opened.
    QVERIFY(!source.copyJobLibraryFromDataSource(name, &templates, GeneralListItem::E_JobTemplate));
    QCOMPARE(commands(m_sim), QStringList());
    QVERIFY(!source.copyJobLibraryFromDataSource(name, nullptr, GeneralListItem::E_JobTemplate));

    // The instrument's own writer writes nothing.
    QVERIFY(!source.writeJobTemplateExport(name));
}

void tst_InstrumentLibraries::failedTransferIsClosed_data()
{
    QTest::addColumn<QString>("refused");
    // A reply fault on the first "Abort", not carried out (-1: none).
    QTest::addColumn<int>("abortFault");
    const struct
    {
        const char* name;
        int kind;
    } aborts[] = {{"", -1}, {", its Abort answered with garbage", 0}, {", its Abort's reply lost", 1},
                  {", its Abort refused", 7}};
    for (const auto& abort : aborts) {
        QTest::addRow("file%s", abort.name) << "^AddLibrary;" << abort.kind;
        QTest::addRow("transmission%s", abort.name) << "^Start TransmitLibraries$" << abort.kind;
        QTest::addRow("progress%s", abort.name) << "^GetProgress$" << abort.kind;
    }
}

// Whatever fails once "StartLibraries" was answered, "Abort" closes the
// transfer: asked again when its reply does not confirm it.
void tst_InstrumentLibraries::failedTransferIsClosed()
{
    QFETCH(QString, refused);
    QFETCH(int, abortFault);
    if (abortFault >= 0)
        QVERIFY(m_sim.FaultReply("^Abort$", abortFault, 1, 0, nullptr));
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    TemplateSource templates(true);
    m_sim.FailCommands(refused.toUtf8().constData(), 0);
    QString name = QStringLiteral("Coated Proof");
    QVERIFY(!source.copyJobLibraryFromDataSource(name, &templates, GeneralListItem::E_JobTemplate));
    QCOMPARE(m_sim.ReplyFaultsApplied(), abortFault >= 0 ? 1 : 0);
    m_sim.ClearReplyFaults();
    m_sim.FailCommands(nullptr, 0);
    const QStringList sent = commands(m_sim);
    // A failed poll is followed by the read-back of the template: "Abort" comes first.
    const int aborted = sent.indexOf(QStringLiteral("Abort"));
    QVERIFY(aborted > sent.lastIndexOf(QStringLiteral("Start TransmitLibraries")));
    QVERIFY(aborted > sent.lastIndexOf(QStringLiteral("GetProgress")));
    QCOMPARE(sent.last(), QStringLiteral("Menu Go Home"));
    QCOMPARE(sent.count(QStringLiteral("StartLibraries")), 1);
    // No transfer is open: one takes a file, and refuses a missing one as
    // not found; without one the instrument refuses the file before looking.
    const QByteArray line = "AddLibrary;" + Utilities::wcs2ucn(QStringLiteral("/nonexistent/x.qjb")).toLatin1();
    SpectroTestAccess::Execute(spectro)(line.constData());
    const QString error = QString::fromUtf8(SpectroTestAccess::GetLastErrorString(spectro)());
    QVERIFY2(!error.contains(QLatin1String("not found"), Qt::CaseInsensitive), qPrintable(error));
}

void tst_InstrumentLibraries::pollFailureIsToldFromWhatTheInstrumentHolds_data()
{
    QTest::addColumn<QVector<ReplyFault>>("faults");
    QTest::addColumn<int>("told"); // 0 done, 1 not done, 2 not confirmed
    // The instrument holds the template afterwards (one not confirmed is cleared).
    QTest::addColumn<bool>("held");
    const QString poll = QStringLiteral("^GetProgress$");
    const QString list = QStringLiteral("^JOBTEMPLATE GET NAMES$");
    QTest::newRow("poll carried out, reply cut short") << QVector<ReplyFault>{{poll, 3, 0, true, {}}} << 0 << true;
    QTest::newRow("poll carried out, reply garbled") << QVector<ReplyFault>{{poll, 0, 0, true, {}}} << 0 << true;
    QTest::newRow("poll garbled, the list garbled too")
        << QVector<ReplyFault>{{poll, 0, 0, true, {}}, {list, 0, 0, true, {}}} << 2 << false;
    // A refused poll: the transmission does not go on, and nothing is held.
    QTest::newRow("poll refused") << QVector<ReplyFault>{{poll, 7, 0, true, {}}} << 1 << false;
}

// A progress poll that fails does not tell what the transmission did: the
// template, read back, does.
void tst_InstrumentLibraries::pollFailureIsToldFromWhatTheInstrumentHolds()
{
    QFETCH(QVector<ReplyFault>, faults);
    QFETCH(int, told);
    QFETCH(bool, held);
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    source.setProgressStallLimit(100);
    TemplateSource templates(true);
    for (const ReplyFault& fault : faults)
        QVERIFY(m_sim.FaultReply(fault.pattern.toUtf8().constData(), fault.kind, fault.occurrence,
                                 fault.carriedOut ? 1 : 0, fault.text.constData()));
    QString name = QStringLiteral("Coated Proof");
    const bool done = source.copyJobLibraryFromDataSource(name, &templates, GeneralListItem::E_JobTemplate);
    QVERIFY(m_sim.ReplyFaultsApplied() >= faults.size());
    m_sim.ClearReplyFaults();
    QCOMPARE(done, told == 0);
    QCOMPARE(source.lastTransferError().contains(QLatin1String("not confirmed")), told == 2);
    QCOMPARE(SimulatedContent::names(m_sim, QStringLiteral("jobTemplates")).contains(name), held);
}

void tst_InstrumentLibraries::cancelledTransfer()
{
    InstrumentSource source(nullptr);
    source.setProgressPollInterval(0);
    connect(&source, &DataSourceInterface::progressChanged, &source, [&source](int p) {
        if (p == 40)
            source.cancel();
    });
    TemplateSource templates(true);
    QString name = QStringLiteral("Coated Proof");
    QVERIFY(!source.copyJobLibraryFromDataSource(name, &templates, GeneralListItem::E_JobTemplate));
    QVERIFY(source.lastTransferCancelled());
    QCOMPARE(commands(m_sim).last(), QStringLiteral("Menu Go Home"));
    QVERIFY(!QFile::exists(templates.writtenPath));
}

QTEST_MAIN(tst_InstrumentLibraries)
#include "tst_InstrumentLibraries.moc"
