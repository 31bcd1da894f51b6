/*
 * Drives the colour entry dialog and the measurement reader against a simulated instrument and
 * checks what ends up in the edited colour. A test injects a measurement as JSON, then triggers
 * the read itself, by a dialog tick or by readPatch, and compares the resulting colour as short
 * text lines. Driver entries, the instrument connection and the simulator's state are shared by
 * the tests, so cleanup puts the replaced entries back after each row. Order matters throughout:
 * answers and faults are prepared before the read that meets them, and the command log is cleared
 * just before the step whose commands are checked.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataViewButton.h"
#include "ColorEntryDialog.h"
#include "ColorLibraryPageFixture.h"
#include "CommandChannel.h"
#include "DialogColorEntry.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplatePatches.h"
#include "LogCapture.h"
#include "MeasurementReader.h"
#include "ReplyReader.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

using namespace ColorLibraryPageFixture;

namespace {

// A measurement for OmbrelSim_InjectMeasurement: the named sets, set i holding
// 31 percent values rising from first + i, and the densities given.
QByteArray measurement(const QStringList& names, double first = 20.0, const QJsonObject& densities = {})
{
    // The offset per set tells the sets apart after storing: with first 20 and two names, set 0
    // runs from 20 to 50 and set 1 from 21 to 51, so their first values arrive as 0.2 and 0.21.
    QJsonArray sets;
    for (int set = 0; set < names.size(); ++set) {
        QJsonArray values;
        for (int k = 0; k < 31; ++k)
            values.append(first + set + k);
        sets.append(QJsonObject{{"name", names.at(set)}, {"values", values}});
    }
    QJsonObject json{{"sets", sets}};
    // The key is left out altogether when no densities are given, so a purely spectral measurement
    // carries no empty object.
    if (!densities.isEmpty())
        json.insert(QStringLiteral("densities"), densities);
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

// "<condition>:<first value>:<illuminant>/<observer>:<condition of the specification>"
// of every spectral set of a colour, by condition.
QStringList spectra(const Ombrel::ColorLibraryColor& color)
{
    QStringList result;
    // Walks the conditions as integers from M0 to M3, so the lines come out in condition order
    // whatever order the sets were measured in.
    for (int condition = Ombrel::FilterM0; condition <= Ombrel::FilterM3; ++condition) {
        // The cast gives null both for a condition without data and for data of another type;
        // either way the condition gets no line.
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
            color.colorData(Ombrel::EFilter(condition), Ombrel::ColorSpaceSpectral));
        if (!data)
            continue;
        const auto& spec = data->specification();
        // A wrong number of values shows as -1 and a missing specification as an empty illuminant
        // with -1 for observer and filter, so either spoils the comparison instead of being
        // dropped. The default number format keeps six significant digits, which hides float
        // noise: a stored 0.20999999 reads 0.21.
        result << QStringLiteral("M%1:%2:%3/%4:M%5")
                      .arg(condition)
                      .arg(data->values().size() == 31 ? data->values().first() : -1.0)
                      .arg(spec ? spec->illum() : QString())
                      .arg(spec ? spec->observer() : -1)
                      .arg(spec ? int(spec->filter()) : -1);
    }
    return result;
}

// "<condition>:<value>:<status>:<white base>:<nm>:<colour>:<illuminant>" of
// every density of a colour, by condition.
QStringList densities(const Ombrel::ColorLibraryColor& color)
{
    QStringList result;
    for (int c = Ombrel::FilterM0; c <= Ombrel::FilterM3; ++c) {
        // Same lookup as in spectra, with the density colour space as the key, so one colour can
        // be asked for both kinds of data independently.
        const auto* density = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDensity*>(
            color.colorData(Ombrel::EFilter(c), Ombrel::ColorSpaceDensity));
        if (density)
            result << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                          .arg(c)
                          .arg(density->densityValue())
                          .arg(int(density->densityStatus()))
                          .arg(int(density->whiteBase()))
                          .arg(density->singleWaveLength())
                          .arg(density->densityColor())
                          .arg(density->specification()->illum());
    }
    return result;
}

// Builds Lab data with a chosen lightness and fixed 5 and -5 for the other two axes. The tests
// look only at whether such data is present, not at its numbers.
Ombrel::ColorLibraryColor::ColorDataLabLch lab(double l, Ombrel::EFilter filter)
{
    Ombrel::ColorLibraryColor::ColorDataLabLch data(QVector<double>{l, 5, -5});
    // The specification carries the measuring condition too; callers store the data under the same
    // filter, so key and specification agree.
    data.setSpecification(Ombrel::DefaultColorSpecification(filter));
    return data;
}

// The instrument's edition in its saved state (one canned answer at a time is
// left for the command under test).
bool setModel(const OmbrelSimControl& sim, const QString& model)
{
    // Reads the whole saved state and changes one entry, so the other settings of the instrument
    // go back as they were.
    QJsonObject whole = SimulatedContent::state(sim);
    QJsonObject system = whole.value(QStringLiteral("system")).toObject();
    system.insert(QStringLiteral("model"), model);
    // value() returned a copy of the nested object, so the changed copy has to be put back or the
    // new model would be lost.
    whole.insert(QStringLiteral("system"), system);
    // The reconnect happens only when the state was accepted, and the result is true only when
    // both steps worked. Callers wrap it in QVERIFY so that no row measures with the previous
    // model.
    return sim.SetStateJson(QJsonDocument(whole).toJson(QJsonDocument::Compact).constData()) == 1
        && SimulatedInstrument::connect();
}

// Takes the list by value, so the caller's list keeps its order; used where the order of stored
// names does not matter.
QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

// The lookup goes by object name, and the result is used without a null check: the label in the
// dialog must keep the name measureLabel.
QString label(const ColorEntryDialog& dialog)
{
    return dialog.findChild<QLabel*>(QStringLiteral("measureLabel"))->text();
}

// Finds the timer by type alone, so this relies on the poll timer being the one QTimer below the
// dialog. A second timer there would need a name to tell them apart.
QTimer* pollTimer(const ColorEntryDialog& dialog)
{
    return dialog.findChild<QTimer*>();
}

// Replacement driver entries: Connect counted, a wavelength count of 36, NaN
// in the second set.
int connectCalls = 0;
// The driver's entries are plain function pointers, so their replacements cannot capture anything.
// The originals are kept in these globals, filled by initTestCase, for forwarding and for
// restoring.
OmbrelConnectFn realConnect = nullptr;
OmbrelGetWavelengthCountFn realWavelengthCount = nullptr;
bool countingConnect()
{
    // Counted before forwarding, so an attempt that fails counts as well.
    ++connectCalls;
    return realConnect();
}
// The measurements built here hold 31 values per set, so a count of 36 makes all their sets
// unusable at once.
int thirtySixWavelengths()
{
    return 36;
}
OmbrelGetSpectralDataFn realSpectralData = nullptr;
// Sets and wavelengths count from zero: with the names M0, M1, M2 the spoiled set is M1. One bad
// value among 31 is enough to check that the whole set is refused, while all other values come
// from the real entry.
float notANumberInSetOne(int set, int wavelength)
{
    return set == 1 && wavelength == 7 ? std::numeric_limits<float>::quiet_NaN() : realSpectralData(set, wavelength);
}

// Scripted answers that run a step when the first prompt is answered, while
// that child dialog is still open.
class WhileOpenAnswerer : public ScriptedPromptAnswerer
{
public:
    WhileOpenAnswerer(const QStringList& lines, std::function<void()> step)
        : ScriptedPromptAnswerer(lines), m_step(std::move(step))
    {
    }
    // Called for each prompt. The step runs before the scripted line is given, so it sees the
    // child dialog open and the code that opened it still waiting.
    bool answer(const QString& title, const QString& text, Answer& answer) override
    {
        // The step is taken out of the member before it is called. A prompt raised during the
        // step, or any later one, finds the member empty and cannot run it twice.
        if (m_step)
            std::exchange(m_step, nullptr)();
        return ScriptedPromptAnswerer::answer(title, text, answer);
    }

private:
    // Empty once the first prompt has been answered. It may hold references to the test's local
    // variables, so the answerer must not be used beyond that test.
    std::function<void()> m_step;
};

} // namespace

// Measuring into the colour entry dialog with the simulated instrument as the
// driver; the poll is driven tick by tick through _CheckForData.
class tst_ColorEntryMeasuring : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase and cleanupTestCase once, and init and cleanup around each data
    // row, so what a row changes must be undone in cleanup rather than at the end of the run.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void measurementsLand();
    // A slot ending in _data supplies the rows for the test of the same name. Its column names and
    // types must match the QFETCH lines there, or the test aborts at run time.
    void setNamesAsConditions_data();
    void setNamesAsConditions();
    void cloudColourLosesItsMark();
    void measureLabel_data();
    void measureLabel();
    void resetInstrumentConnection_data();
    void resetInstrumentConnection();
    void unusableSetsAreNamed_data();
    void unusableSetsAreNamed();
    void patchSpecification_data();
    void patchSpecification();
    void densityEdition_data();
    void densityEdition();
    void densityWrongOnceIsNeverKept_data();
    void densityWrongOnceIsNeverKept();
    void modelAnsweredOtherwiseOnceMeasuresAsTheInstrument_data();
    void modelAnsweredOtherwiseOnceMeasuresAsTheInstrument();
    void unreadModelStoresNothing_data();
    void unreadModelStoresNothing();
    void patchDialogMeasuring_data();
    void patchDialogMeasuring();
    void measurementWaitsForAChildDialog_data();
    void measurementWaitsForAChildDialog();
    void sampleFromTheInbox_data();
    void sampleFromTheInbox();
    void spotModeAroundTheEntry_data();
    void spotModeAroundTheEntry();
    void onlyWhatIsMeasuredWhileOpen_data();
    void onlyWhatIsMeasuredWhileOpen();

private:
    // Injects a measurement and runs one tick.
    void measure(ColorEntryDialog& dialog, const QByteArray& json)
    {
        // A failed QVERIFY returns from this helper only: the tick is skipped, but the calling
        // test goes on and fails at its next comparisons too.
        QVERIFY(m_sides.sim.InjectMeasurement(json.constData()));
        dialog._CheckForData();
    }

    // One setup for the whole run: opened by initTestCase, checked by init before each row and
    // finished by cleanup after it.
    Sides m_sides;
    DialogColorEntry m_entry;
};

void tst_ColorEntryMeasuring::initTestCase()
{
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
    // Copies of the driver's entries, taken once the setup is open and before any test swaps one.
    // cleanup writes them back, so a replacement installed before this point would become
    // permanent.
    realConnect = SpectroTestAccess::Connect(spectro);
    realSpectralData = SpectroTestAccess::GetSpectralData(spectro);
    realWavelengthCount = SpectroTestAccess::GetWavelengthCount(spectro);
}

void tst_ColorEntryMeasuring::init()
{
    // When this fails, Qt Test does not run the test function for the row, so no test starts from
    // leftovers.
    QVERIFY(m_sides.empty());
}

// Runs even when a failed check left the test early, which is why the entries are restored here
// and not at the end of each test.
void tst_ColorEntryMeasuring::cleanup()
{
    // The accessor gives a reference to the driver's entry, so assigning to it replaces the
    // function that the program calls.
    SpectroTestAccess::Connect(spectro) = realConnect;
    SpectroTestAccess::GetSpectralData(spectro) = realSpectralData;
    SpectroTestAccess::GetWavelengthCount(spectro) = realWavelengthCount;
    // Canned answers and reply faults would otherwise be met by the next row's commands, including
    // those of its connection.
    m_sides.sim.AnswerCommands(nullptr, nullptr);
    m_sides.sim.ClearReplyFaults();
    m_sides.finish();
}

void tst_ColorEntryMeasuring::cleanupTestCase()
{
    // The entry is tested here, not called. cleanupTestCase also runs after a failed initTestCase,
    // and then there may be no driver function to disconnect with.
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

// Three sets give three spectra (fractions, D50/2, their condition); a later
// M1 alone replaces M1 and keeps the others; the GUID comes once.
void tst_ColorEntryMeasuring::measurementsLand()
{
    // The dialog starts without a colour given to it, so the GUID is empty until a measurement
    // lands.
    ColorEntryDialog dialog;
    dialog.Initialize();
    QVERIFY(dialog.editedColor()->guid().isEmpty());
    dialog._CheckForData();
    QVERIFY(spectra(*dialog.editedColor()).isEmpty()); // nothing measured yet

    // The injected percentages start at 20, 21 and 22 and are stored as 0.2, 0.21 and 0.22.
    // Without a job template the specification is D50 with the 2 degree observer.
    measure(dialog, measurement({"M0", "M1", "M2"}));
    QCOMPARE(spectra(*dialog.editedColor()),
             (QStringList{"M0:0.2:D50/2:M0", "M1:0.21:D50/2:M1", "M2:0.22:D50/2:M2"}));
    const QString guid = dialog.editedColor()->guid();
    // 36 characters is a UUID without braces: 32 hexadecimal digits and 4 hyphens.
    QCOMPARE(guid.size(), 36);
    // Tiles stand for colour spaces, not for conditions: three spectra under M0, M1 and M2 share
    // one spectral tile.
    QCOMPARE(dialog.dataTiles().size(), 1);
    QCOMPARE(static_cast<ColorDataViewButton*>(dialog.dataTiles().first())->colorSpace, Ombrel::ColorSpaceSpectral);

    // Starts at 50 so that the new M1 reads 0.5 and cannot be taken for the old 0.21. M0 and M2
    // must keep their first values, which shows that a measurement merges into the colour.
    measure(dialog, measurement({"M1"}, 50.0));
    QCOMPARE(spectra(*dialog.editedColor()),
             (QStringList{"M0:0.2:D50/2:M0", "M1:0.5:D50/2:M1", "M2:0.22:D50/2:M2"}));
    QCOMPARE(dialog.editedColor()->guid(), guid);
    // Reported once: the next tick reads nothing.
    dialog._CheckForData();
    QCOMPARE(spectra(*dialog.editedColor()).size(), 3);
    QVERIFY(m_sides.prompts().isEmpty());
}

void tst_ColorEntryMeasuring::setNamesAsConditions_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("stored");
    // The value is 0.2 because M3 is the first set in its measurement; the number follows the
    // position in the list, not the condition.
    QTest::newRow("M3") << QStringList{"M3"} << QStringList{"M3:0.2:D50/2:M3"};
    // A later set of one condition replaces the earlier one.
    QTest::newRow("m1 and X count as M0") << QStringList{"m1", "X"} << QStringList{"M0:0.21:D50/2:M0"};
    // Names are matched exactly, without trimming or ignoring case, and a name that does not match
    // counts as M0. So "M1 " ends up under M0, as "m1" does above.
    QTest::newRow("M1 followed by a blank") << QStringList{"M1 "} << QStringList{"M0:0.2:D50/2:M0"};
}

void tst_ColorEntryMeasuring::setNamesAsConditions()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, stored);
    ColorEntryDialog dialog;
    dialog.Initialize();
    measure(dialog, measurement(names));
    QCOMPARE(spectra(*dialog.editedColor()), stored);
}

// A measured cloud colour is a colour of its own: its tiles become deletable.
void tst_ColorEntryMeasuring::cloudColourLosesItsMark()
{
    Ombrel::ColorLibraryColor cloud;
    cloud.setName(QStringLiteral("Cloud"));
    cloud.setGuid(QStringLiteral("cloud-guid"));
    cloud.setCloudColor(true);
    // Gives the colour one Lab tile from the start, so there is something to check for
    // deletability before the measurement.
    cloud.setColorData(lab(50, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(cloud);
    QVERIFY(!dialog.dataTiles().first()->IsDeleteable());
    // The spectrum adds a second tile beside the Lab one. An existing GUID is kept, unlike for a
    // new colour, and the Lab data stays.
    measure(dialog, measurement({"M2"}));
    QVERIFY(!dialog.editedColor()->isCloudColor());
    QCOMPARE(dialog.editedColor()->guid(), QStringLiteral("cloud-guid"));
    QVERIFY(dialog.editedColor()->HasLabData(Ombrel::FilterM0));
    QCOMPARE(dialog.dataTiles().size(), 2);
    for (DeleteableViewButton* tile : dialog.dataTiles())
        QVERIFY(tile->IsDeleteable());
}

void tst_ColorEntryMeasuring::measureLabel_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<QString>("filterPosition"); // empty: the instrument's own answer
    QTest::addColumn<QString>("version");        // empty: the instrument's own answer
    QTest::addColumn<QString>("shown");
    QTest::newRow("detached") << false << "" << "" << "No Instrument";
    // A single number as switch position wins over the edition: only that condition is shown.
    QTest::newRow("switch at M1") << true << "1" << "" << "Measure M1";
    QTest::newRow("switch answer with a blank") << true << "1 " << "" << "Measure M1";
    // "1 2" is not one number, so the position counts as unknown and the label falls back to the
    // conditions of the edition.
    QTest::newRow("switch answer with more text") << true << "1 2" << "" << "Measure M0/M1/M2/M3";
    QTest::newRow("film edition") << true << "" << "Ombrel Ravin Kz Firmware 4.2.1" << "Measure M0/M1/M2";
    QTest::newRow("full edition") << true << "" << "" << "Measure M0/M1/M2/M3";
    // A version that does not read never offers M3.
    QTest::newRow("version garbled") << true << "" << "\x7f#?" << "Measure M0/M1/M2";
    // The text contains digits but no dotted version such as 4.2.1, so it is treated like a
    // garbled one and M3 is left out.
    QTest::newRow("no dotted version") << true << "" << "X1 what 42" << "Measure M0/M1/M2";
}

void tst_ColorEntryMeasuring::measureLabel()
{
    QFETCH(bool, attached);
    QFETCH(QString, filterPosition);
    QFETCH(QString, version);
    QFETCH(QString, shown);
    ColorEntryDialog dialog;
    dialog.Initialize();
    // The instrument is detached only after the dialog has been initialised, so the label has to
    // follow a change that happens while the dialog is open.
    m_sides.sim.SetAttached(attached ? 1 : 0);
    // Each row fills at most one of the two answers, because the simulator holds one canned answer
    // at a time.
    if (!filterPosition.isEmpty())
        SimulatedInstrument::answer(m_sides.sim, "^Meas Get FilterPosition$", filterPosition);
    if (!version.isEmpty())
        SimulatedInstrument::answer(m_sides.sim, "^Version Get$", version);
    // Cleared after the setup, so the first command in the log is the first one of this tick.
    m_sides.sim.ClearCommandLog();
    dialog._CheckForData();
    QCOMPARE(label(dialog), shown);
    // Never a Connect from the dialog; the label commands go out on every tick.
    QCOMPARE(SpectroTestAccess::IsConnected(spectro)(), attached);
    // Limited to attached rows, because first() needs a non-empty list.
    if (attached)
        QCOMPARE(SimulatedInstrument::commands(m_sides.sim).first(), QStringLiteral("Meas Get FilterPosition"));
    m_sides.sim.SetAttached(1);
}

void tst_ColorEntryMeasuring::resetInstrumentConnection_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("connects");
    // The number is how often Connect is called: not at all on a working connection, once when the
    // first attempt succeeds, and ten times before the reset gives up on a detached instrument.
    QTest::newRow("connected") << true << true << 0;
    QTest::newRow("disconnected, attached") << false << true << 1;
    QTest::newRow("detached") << false << false << 10;
}

void tst_ColorEntryMeasuring::resetInstrumentConnection()
{
    QFETCH(bool, connected);
    QFETCH(bool, attached);
    QFETCH(int, connects);
    if (!connected)
        CommandChannel::disconnect();
    m_sides.sim.SetAttached(attached ? 1 : 0);
    // The counter is global and would still hold the calls of the previous row.
    connectCalls = 0;
    // Swapped in after the optional disconnect, so only attempts made by the reset are counted.
    // The replacement still forwards, so the attached row really gets its connection back.
    SpectroTestAccess::Connect(spectro) = countingConnect;
    // The capture has to be in place before the reset, whose log lines are counted below.
    LogCapture::Scope log;
    ColorEntryDialog::ResetInstrumentConnection();
    QCOMPARE(connectCalls, connects);
    QCOMPARE(SpectroTestAccess::IsConnected(spectro)(), attached);
    // A wait cursor must not be left behind, not even after ten failed attempts.
    QVERIFY(!QGuiApplication::overrideCursor());
    // The line is logged once per attempt, whether or not it succeeded: the detached row finds it
    // ten times although no connection came about. The closing line below appears even with no
    // attempt.
    QCOMPARE(log.text().count(QStringLiteral("spectro re-connected in ResetInstrumentConnection")), connects);
    QVERIFY(log.text().contains(QStringLiteral("After spectro reconnect loop in ResetInstrumentConnection")));
    m_sides.sim.SetAttached(1);
}

void tst_ColorEntryMeasuring::unusableSetsAreNamed_data()
{
    QTest::addColumn<bool>("wrongCount");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("named");
    // The wavelength count applies to the whole measurement, so all three sets are refused and
    // named in one box.
    QTest::newRow("36 wavelengths") << true << QStringList() << "M0, M1, M2";
    QTest::newRow("NaN in M1") << false << QStringList{"M0:0.2:D50/2:M0", "M2:0.22:D50/2:M2"} << "M1";
}

// Sets the driver reports with another wavelength count or a non-finite value
// are not stored; the others are; one box names them.
void tst_ColorEntryMeasuring::unusableSetsAreNamed()
{
    QFETCH(bool, wrongCount);
    QFETCH(QStringList, stored);
    QFETCH(QString, named);
    // Each row replaces one entry, so a refusal can come only from the fault that the row is
    // about.
    if (wrongCount)
        SpectroTestAccess::GetWavelengthCount(spectro) = thirtySixWavelengths;
    else
        SpectroTestAccess::GetSpectralData(spectro) = notANumberInSetOne;
    ColorEntryDialog dialog;
    dialog.Initialize();
    // The box opens inside the tick and blocks it, so its answer must be ready before the
    // measurement is injected.
    m_sides.answers({"Ok"});
    measure(dialog, measurement({"M0", "M1", "M2"}));
    QCOMPARE(spectra(*dialog.editedColor()), stored);
    QCOMPARE(m_sides.prompts(),
             QStringList{QStringLiteral("Warning | The instrument sent unusable values for %1; they were not stored.")
                             .arg(named)});
    // A GUID is given only when something was stored: the row with 36 wavelengths leaves the
    // colour without one, the row with the NaN does not.
    QCOMPARE(dialog.editedColor()->guid().isEmpty(), stored.isEmpty());
    // The poll goes on after the box.
    QVERIFY(pollTimer(dialog)->isActive());
}

void tst_ColorEntryMeasuring::patchSpecification_data()
{
    QTest::addColumn<QString>("illuminantObserver");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("D65/10") << "D65/10" << QStringList{"M0:0.2:D65/10:M0", "M2:0.21:D65/10:M2"};
    // One part only, so the text is ignored and D50/2 is used instead of D65 with some observer.
    QTest::newRow("D65") << "D65" << QStringList{"M0:0.2:D50/2:M0", "M2:0.21:D50/2:M2"};
    // Two parts, so the text is taken as it is; an observer that is no number becomes 0 rather
    // than causing a fall back to D50/2.
    QTest::newRow("observer no number") << "F11/x" << QStringList{"M0:0.2:F11/0:M0", "M2:0.21:F11/0:M2"};
    QTest::newRow("three parts") << "D65/10/2" << QStringList{"M0:0.2:D50/2:M0", "M2:0.21:D50/2:M2"};
}

// A job-template patch on a spectral edition: the template's illuminant and
// observer when its text has exactly two parts.
void tst_ColorEntryMeasuring::patchSpecification()
{
    QFETCH(QString, illuminantObserver);
    QFETCH(QStringList, stored);
    // Read without a dialog. M2 is the second set here, so its first value is 21 percent and it is
    // stored as 0.21.
    QVERIFY(m_sides.sim.InjectMeasurement(measurement({"M0", "M2"}).constData()));
    Ombrel::ColorLibraryColor patch;
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = illuminantObserver;
    // A densitometric condition is given although this edition measures spectra, to show that it
    // is not used: no density is stored and no density command goes out.
    settings.densityCondition = Ombrel::FilterM2;
    MeasurementReader reader;
    reader.readPatch(patch, settings);
    QCOMPARE(spectra(patch), stored);
    QVERIFY(!patch.HasDataType(Ombrel::ColorSpaceDensity));
    QVERIFY(reader.problem().isEmpty());
    for (const QString& command : SimulatedInstrument::commands(m_sides.sim))
        QVERIFY2(!command.startsWith(QLatin1String("Sample Get Density")), qPrintable(command));
}

void tst_ColorEntryMeasuring::densityEdition_data()
{
    QTest::addColumn<int>("condition");
    QTest::addColumn<int>("spot");
    QTest::addColumn<QString>("reply"); // "sim": the instrument's own answer
    QTest::addColumn<QString>("stored"); // "<condition>:<value>:<status>:<white base>:<nm>:<colour>:<illuminant>"
    QTest::addColumn<bool>("problem");
    const int t = Ombrel::DensityStatusT;
    // The injected M2 density of 1.456 comes back as 1.46. The illuminant D65 comes from the
    // template text D65/10, and 560 is the spot wavelength passed in; the process row has 0 there.
    QTest::newRow("spot, M2") << 2 << 560 << "sim" << QStringLiteral("2:1.46:%1:1:560:0:D65").arg(t) << false;
    QTest::newRow("process, M2") << 2 << 0 << "sim" << QStringLiteral("2:1.46:%1:1:0:0:D65").arg(t) << false;
    QTest::newRow("M0") << 0 << 0 << "sim" << QStringLiteral("0:0.5:%1:1:0:0:D65").arg(t) << false;
    // No condition means nothing to ask for: no command, no density and no problem, unlike the two
    // rows below, where the instrument was asked and its answer was unusable.
    QTest::newRow("no density condition") << int(Ombrel::FilterNone) << 0 << "sim" << "" << false;
    QTest::newRow("empty reply") << 2 << 0 << "" << "" << true;
    QTest::newRow("reply abc") << 2 << 0 << "abc" << "" << true;
}

// The density-only edition: one density per measurement, under the template's
// densitometric condition, whatever the sets are; nothing without a condition
// or a number.
void tst_ColorEntryMeasuring::densityEdition()
{
    QFETCH(int, condition);
    QFETCH(int, spot);
    QFETCH(QString, reply);
    QFETCH(QString, stored);
    QFETCH(bool, problem);
    // The model is set in the saved state rather than by a canned answer, because the density
    // command may need the canned answer.
    QVERIFY(setModel(m_sides.sim, QStringLiteral("Ombrel_Dorrin")));
    if (reply != QLatin1String("sim"))
        SimulatedInstrument::answer(m_sides.sim, "^Sample Get Density", reply);
    // Three spectral sets come with the densities, so the test can show that this edition ignores
    // them. M1 has no density.
    QVERIFY(m_sides.sim.InjectMeasurement(
        measurement({"M0", "M1", "M2"}, 20.0, {{"M0", 0.5}, {"M2", 1.456}}).constData()));
    m_sides.sim.ClearCommandLog();
    Ombrel::ColorLibraryColor patch;
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = QStringLiteral("D65/10");
    settings.densityCondition = Ombrel::EFilter(condition);
    settings.densityStatus = Ombrel::DensityStatusT;
    settings.whiteBase = Ombrel::EWhiteBase(1);
    settings.spotWavelength = spot;
    MeasurementReader reader;
    reader.readPatch(patch, settings);

    // With at most one density the joined text equals that line, and an empty string stands for
    // none.
    QCOMPARE(densities(patch).join(QLatin1Char(';')), stored);
    QVERIFY(!patch.HasDataType(Ombrel::ColorSpaceSpectral));
    QCOMPARE(reader.stored(), stored.isEmpty() ? 0 : 1);
    QCOMPARE(!reader.problem().isEmpty(), problem);
    const QStringList commands = SimulatedInstrument::commands(m_sides.sim);
    const QStringList densityCommands = commands.filter(QStringLiteral("Sample Get Density"));
    // A density read twice; a reply that is no number is not asked again.
    const QString command = QStringLiteral("Sample Get Density 0 %1").arg(condition);
    // Three cases: no condition gives no command, an unusable reply gives one, and a good reply
    // gives two, because the density is read again to confirm it. For M2 the command is "Sample
    // Get Density 0 2".
    const QStringList expected = condition == Ombrel::FilterNone ? QStringList()
                                 : problem                       ? QStringList{command}
                                                                 : QStringList{command, command};
    QCOMPARE(densityCommands, expected);
}

void tst_ColorEntryMeasuring::densityWrongOnceIsNeverKept_data()
{
    QTest::addColumn<int>("kind"); // OmbrelSim_FaultReply
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("harmless"); // the density is kept as the instrument's

    // Harmless faults only add white space around the number, so the reply still reads as 1.46.
    // The others lose, replace or alter the number.
    struct Kind
    {
        const char* name;
        int kind;
        const char* text;
        bool harmless;
    };
    // The last two kinds still give readable numbers. With 0.85 at one read and 1.46 at the other,
    // or 2.92 against 1.46, only comparing the two reads shows the fault.
    const Kind kinds[] = {
        {"garbled", 0, nullptr, false},       {"lost", 1, nullptr, false},
        {"stale", 2, nullptr, false},         {"cut short", 3, nullptr, false},
        {"trailing blank", 4, nullptr, true}, {"CR LF", 5, nullptr, true},
        {"leading blank", 6, nullptr, true},  {"refused", 7, nullptr, false},
        {"another density", 8, "0.85", false}, {"the number doubled", 20, "*2", false},
    };
    // The fault hits the first or the second read, since a check of just one of them would miss
    // half of the cases.
    for (const int occurrence : {1, 2}) {
        for (const Kind& kind : kinds) {
            // The second read's stale reply is the first's, alike.
            if (kind.kind == 2 && occurrence == 2)
                continue;
            // A null text becomes an empty byte array here, and the test turns it back into a null
            // pointer for the simulator.
            QTest::addRow("read %d, %s", occurrence, kind.name)
                << kind.kind << occurrence << QByteArray(kind.text) << kind.harmless;
        }
    }
}

// The density is kept: one reply wrong at one of its reads (of every kind)
// never stores a density unlike the instrument's; nothing stored is said.
void tst_ColorEntryMeasuring::densityWrongOnceIsNeverKept()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QByteArray, text);
    QFETCH(bool, harmless);
    QVERIFY(setModel(m_sides.sim, QStringLiteral("Ombrel_Dorrin")));
    QVERIFY(m_sides.sim.InjectMeasurement(
        measurement({"M0", "M1", "M2"}, 20.0, {{"M0", 0.5}, {"M2", 1.456}}).constData()));
    // Set after the model and the measurement, and limited by its pattern to the density command
    // for M2, so no other reply is touched.
    QVERIFY(m_sides.sim.FaultReply("^Sample Get Density 0 2$", kind, occurrence, 1,
                                   text.isEmpty() ? nullptr : text.constData()));
    Ombrel::ColorLibraryColor patch;
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = QStringLiteral("D65/10");
    settings.densityCondition = Ombrel::FilterM2;
    settings.densityStatus = Ombrel::DensityStatusT;
    settings.whiteBase = Ombrel::EWhiteBase(1);
    MeasurementReader reader;
    reader.readPatch(patch, settings);
    // Without this check the harmless rows would pass even if the fault had never been applied.
    QVERIFY2(m_sides.sim.ReplyFaultsApplied() > 0, "The fault changed no reply");

    // The settings name no spot wavelength, so the expected line has 0 in that place.
    const QString instruments = QStringLiteral("2:1.46:%1:1:0:0:D65").arg(Ombrel::DensityStatusT);
    const QStringList stored = densities(patch);
    if (harmless) {
        QCOMPARE(stored, QStringList{instruments});
        QVERIFY(reader.problem().isEmpty());
    } else {
        QCOMPARE(stored, QStringList());
        // Two reads that disagree store nothing at all; neither value is preferred, and the reader
        // reports a problem.
        QCOMPARE(reader.stored(), 0);
        QVERIFY(!reader.problem().isEmpty());
    }
}

void tst_ColorEntryMeasuring::modelAnsweredOtherwiseOnceMeasuresAsTheInstrument_data()
{
    QTest::addColumn<QString>("model");  // as the instrument holds it
    QTest::addColumn<int>("kind");       // the simulator's reply fault on one "PARAM GET Model"
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<QString>("reply");
    // The model is asked for more than once per reading, so the odd answer is tried at the first
    // and at the second question.
    for (const int occurrence : {1, 2}) {
        const char* at = occurrence == 1 ? "first" : "second";
        QTest::addRow("density edition, its %s answer the spectral edition's", at)
            << "Ombrel_Dorrin" << 8 << occurrence << "Ombrel_Mirel";
        QTest::addRow("spectral edition, its %s answer the density edition's", at)
            << "Ombrel_Mirel" << 8 << occurrence << "Ombrel_Dorrin";
        QTest::addRow("density edition, its %s answer cut short", at) << "Ombrel_Dorrin" << 3 << occurrence << "";
        QTest::addRow("spectral edition, its %s answer garbled", at) << "Ombrel_Mirel" << 0 << occurrence << "";
    }
}

// A patch takes spectra or one density by the instrument's edition: one
// answer of another model, cut short or garbled measures nothing otherwise
// than the instrument's model would.
void tst_ColorEntryMeasuring::modelAnsweredOtherwiseOnceMeasuresAsTheInstrument()
{
    QFETCH(QString, model);
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(QString, reply);
    QVERIFY(setModel(m_sides.sim, model));
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = QStringLiteral("D65/10");
    settings.densityCondition = Ombrel::FilterM2;
    settings.densityStatus = Ombrel::DensityStatusT;
    settings.whiteBase = Ombrel::EWhiteBase(1);
    // Hides the member function of the same name: it reads through readPatch and opens no dialog.
    // A new measurement is injected for each reading, because one that has been read is not
    // delivered again.
    const auto measure = [&](Ombrel::ColorLibraryColor& patch, MeasurementReader& reader) {
        QVERIFY(m_sides.sim.InjectMeasurement(
            measurement({"M0", "M1", "M2"}, 20.0, {{"M0", 0.5}, {"M2", 1.456}}).constData()));
        reader.readPatch(patch, settings);
    };
    // A reading without any fault is the reference. It has to come before the fault is set, and it
    // must store something, or the comparisons below would compare nothing with nothing.
    Ombrel::ColorLibraryColor clean;
    MeasurementReader cleanReader;
    measure(clean, cleanReader);
    QVERIFY(cleanReader.stored() > 0);

    const QByteArray text = reply.toUtf8();
    // Only kind 8 replaces the reply with a text; the other kinds used here change the
    // instrument's own reply and get a null pointer.
    QVERIFY(m_sides.sim.FaultReply("^PARAM GET Model$", kind, occurrence, 1, kind == 8 ? text.constData() : nullptr));
    Ombrel::ColorLibraryColor patch;
    MeasurementReader reader;
    measure(patch, reader);
    // Exactly one reply was changed. This also shows that the second reading asked for the model
    // anew instead of keeping the earlier answer.
    QCOMPARE(m_sides.sim.ReplyFaultsApplied(), 1);
    m_sides.sim.ClearReplyFaults();
    // Holds for both editions: the spectral one compares spectra with no densities on either side,
    // the density one the other way round.
    QCOMPARE(spectra(patch), spectra(clean));
    QCOMPARE(densities(patch), densities(clean));
    QCOMPARE(reader.stored(), cleanReader.stored());
    QVERIFY2(reader.problem().isEmpty(), qPrintable(reader.problem()));
}

void tst_ColorEntryMeasuring::unreadModelStoresNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("refused") << "refused";
    QTest::newRow("garbled") << "garbled";
}

// A patch takes spectra or one density by the instrument's edition: when the
// model does not read, nothing is stored, and the box says why.
void tst_ColorEntryMeasuring::unreadModelStoresNothing()
{
    QFETCH(QString, fault);
    QVERIFY(setModel(m_sides.sim, QStringLiteral("Ombrel_Dorrin")));
    QVERIFY(m_sides.sim.InjectMeasurement(
        measurement({"M0", "M1", "M2"}, 20.0, {{"M0", 0.5}, {"M2", 1.456}}).constData()));
    // Both faults stay for each time the model is asked, unlike the single wrong reply of the test
    // before, so asking again cannot help and the reader has to give up.
    if (fault == QLatin1String("refused"))
        m_sides.sim.FailCommands("^PARAM GET Model$", 0);
    else
        m_sides.sim.GarbleReplies("^PARAM GET Model$");
    Ombrel::ColorLibraryColor patch;
    MeasurementReader::PatchSettings settings;
    settings.illuminantObserver = QStringLiteral("D65/10");
    settings.densityCondition = Ombrel::FilterM2;
    MeasurementReader reader;
    reader.readPatch(patch, settings);
    // Neither kind of data may be stored as a guess, although the measurement holds both spectra
    // and densities.
    QCOMPARE(reader.stored(), 0);
    QCOMPARE(spectra(patch), QStringList());
    QCOMPARE(densities(patch), QStringList());
    QCOMPARE(reader.problem(), QStringLiteral("The instrument did not report its model; nothing was stored."));
}

void tst_ColorEntryMeasuring::patchDialogMeasuring_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("patch");
    QTest::addColumn<QStringList>("stored"); // spectra, then densities
    QTest::addColumn<QStringList>("densityCommands");
    const int t = Ombrel::DensityStatusT;
    const int paper = Ombrel::WhiteBasePaper;
    const QStringList spectral{"M0:0.2:D65/10:M0", "M1:0.21:D65/10:M1", "M2:0.22:D65/10:M2"};
    // The same command twice: the density is read again to confirm it.
    const QStringList m2{"Sample Get Density 0 2", "Sample Get Density 0 2"};
    // The line expected for a density under M2. Only the wavelength differs between the patches:
    // 560 for the gold solid and its tint, 0 for the others.
    const auto density = [&](int nm) { return QStringList{QStringLiteral("2:1.46:%1:%2:%3:0:D65").arg(t).arg(paper).arg(nm)}; };
    for (const char* patch : {"spot solid", "process solid", "tint of the spot solid", "paper"})
        QTest::addRow("spectral edition, %s", patch) << "Ombrel_Mirel" << patch << spectral << QStringList();
    QTest::newRow("density edition, spot solid") << "Ombrel_Dorrin" << "spot solid" << density(560) << m2;
    QTest::newRow("density edition, process solid") << "Ombrel_Dorrin" << "process solid" << density(0) << m2;
    // A tint is measured at its solid's wavelength.
    QTest::newRow("density edition, tint of the spot solid") << "Ombrel_Dorrin" << "tint of the spot solid"
                                                             << density(560) << m2;
    QTest::newRow("density edition, tint of the process solid") << "Ombrel_Dorrin" << "tint of the process solid"
                                                                << density(0) << m2;
    QTest::newRow("density edition, paper") << "Ombrel_Dorrin" << "paper" << density(0) << m2;
}

// A measurement into the job-template patch dialog takes the template's
// settings: its illuminant/observer for the spectra, and on the density
// edition its densitometric condition (not the colorimetric one), status and
// white base, with the spot wavelength of the solid.
void tst_ColorEntryMeasuring::patchDialogMeasuring()
{
    QFETCH(QString, model);
    QFETCH(QString, patch);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, densityCommands);
    QVERIFY(setModel(m_sides.sim, model));
    Ombrel::JobTemplateConfig config;
    config.SetIllumObs(QStringLiteral("D65/10"));
    // The two conditions differ on purpose. The measurement below holds 0.9 for M1 and 1.456 for
    // M2, so using the colorimetric condition would give a line starting with 1:0.9 instead of
    // 2:1.46.
    config.SetColorMeasCond(Ombrel::FilterM1);
    config.SetDensMeasCond(Ombrel::FilterM2);
    config.SetDensSts(Ombrel::DensityStatusT);
    config.SetWhiteBase(Ombrel::WhiteBasePaper);
    Ombrel::JobTemplate jobTemplate;
    // Gives the paper at index 0, the gold spot solid at 1 and the cyan solid at 2, each solid
    // with a tint as its child. The indices below depend on this order.
    JobTemplatePatches::build(jobTemplate, QStringLiteral("P Paper; S Gold spot 50; S Cyan 50"));
    const QList<Ombrel::JobTemplateColor*> patches = jobTemplate.patches();
    Ombrel::JobTemplateColor* gold = patches.at(1);
    gold->patch().spectralWavelength = 560;
    // The wavelength is set on the solid alone. The row for its tint can therefore reach 560 only
    // through the solid that is handed to the dialog.
    gold->patch().spectralWavelengthManOvr = true;
    JobTemplateColorEntryDialog dialog(config);
    dialog.SetJobTemplate(jobTemplate);
    int counter = 0;
    if (patch == QLatin1String("spot solid"))
        dialog.SetJobTemplateColorSolid(*gold, {Ombrel::ColorTypeProcessCyan}, counter);
    else if (patch == QLatin1String("process solid"))
        dialog.SetJobTemplateColorSolid(*patches.at(2), {Ombrel::ColorTypeProcessCyan}, counter);
    else if (patch == QLatin1String("tint of the spot solid"))
        dialog.SetJobTemplateColorTint(*gold->childPatches().first(), gold, patches.at(0));
    else if (patch == QLatin1String("tint of the process solid"))
        dialog.SetJobTemplateColorTint(*patches.at(2)->childPatches().first(), patches.at(2), patches.at(0));
    else
        dialog.SetJobTemplateColorPaper(*patches.at(0));
    // Cleared after the patch is set, so that only commands of the measurement are counted.
    m_sides.sim.ClearCommandLog();
    measure(dialog, measurement({"M0", "M1", "M2"}, 20.0, {{"M1", 0.9}, {"M2", 1.456}}));
    // On either edition one of the two lists is empty, so joining them also checks that the other
    // kind of data was not stored.
    QCOMPARE(spectra(*dialog.editedColor()) + densities(*dialog.editedColor()), stored);
    QCOMPARE(SimulatedInstrument::commands(m_sides.sim).filter(QStringLiteral("Sample Get Density")), densityCommands);
    QCOMPARE(dialog.editedColor()->guid().size(), 36);
    QCOMPARE(dialog.dataTiles().size(), 1);
}

// A measurement taken while a child dialog is open waits in the instrument:
// the poll stands still, nothing changes under the child, and it lands at the
// first tick after the child closed.
void tst_ColorEntryMeasuring::measurementWaitsForAChildDialog_data()
{
    QTest::addColumn<QString>("child");
    QTest::newRow("colour picker") << QStringLiteral("picker");
    QTest::newRow("Enter Values from a data tile") << QStringLiteral("typing");
    QTest::newRow("Enter Values") << QStringLiteral("typing button");
    QTest::newRow("tolerance dialog") << QStringLiteral("tolerance");
}

void tst_ColorEntryMeasuring::measurementWaitsForAChildDialog()
{
    QFETCH(QString, child);
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {"C1"}));
    ColorEntryDialog dialog;
    dialog.Initialize();
    measure(dialog, measurement({"M0"}));
    // A QPointer turns null when its object is destroyed, so it shows whether the tiles were
    // rebuilt while the child dialog was open.
    QPointer<DeleteableViewButton> tile = dialog.dataTiles().first();
    // Starts as false, so the test also fails when no child dialog opened and the step never ran.
    bool stoodStill = false;
    // Injects a measurement starting at 60 percent while the child is open and notes whether the
    // poll timer has stopped. Cancel then closes the child without changing the colour itself.
    WhileOpenAnswerer answerer({"Cancel"}, [&] {
        QVERIFY(m_sides.sim.InjectMeasurement(measurement({"M0"}, 60.0).constData()));
        stoodStill = !pollTimer(dialog)->isActive();
    });
    Prompt::setAnswerer(&answerer);
    if (child == QLatin1String("picker"))
        dialog.on_colorLibrariesButton_clicked();
    else if (child == QLatin1String("typing"))
        dialog._ConfigureColorData(tile);
    else if (child == QLatin1String("typing button"))
        dialog.on_enterValuesButton_clicked();
    else
        dialog.on_addToleranceButton_clicked();
    // The answerer lives on the stack and must be withdrawn before it goes out of scope.
    Prompt::setAnswerer(nullptr);
    QVERIFY(stoodStill);
    // The tile the child was opened from is still there: nothing was rebuilt under it.
    QVERIFY(tile);
    // The colour still has the 0.2 from before. The waiting measurement is not lost: the tick
    // below brings in its 0.6.
    QCOMPARE(spectra(*dialog.editedColor()), QStringList{"M0:0.2:D50/2:M0"});
    QVERIFY(pollTimer(dialog)->isActive());
    dialog._CheckForData();
    QCOMPARE(spectra(*dialog.editedColor()), QStringList{"M0:0.6:D50/2:M0"});
}

void tst_ColorEntryMeasuring::sampleFromTheInbox_data()
{
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QString>("hue"); // the strongest and weakest channel of the swatch
    // For magenta red is the strongest channel and green the weakest. Comparing the order of
    // channels instead of exact values leaves room for changes in the colour conversion.
    QTest::newRow("magenta") << "magenta" << "rg";
    QTest::newRow("cyan") << "cyan" << "br";
    QTest::newRow("yellow") << "yellow" << "rb";
}

// What a person trying the program does: scripts/sim-measure puts a sample
// into the simulator's inbox and the open dialog takes it at its next tick.
void tst_ColorEntryMeasuring::sampleFromTheInbox()
{
    QFETCH(QString, sample);
    QFETCH(QString, hue);
    ColorEntryDialog dialog;
    dialog.Initialize();
    QProcess script;
    script.start(QStringLiteral(OMBREL_SOURCE_DIR "/scripts/sim-measure"), {sample});
    // The sample has to be in the inbox before the tick, so the test waits up to ten seconds for
    // the script to end.
    QVERIFY(script.waitForFinished(10000));
    QCOMPARE(script.exitCode(), 0);
    dialog._CheckForData();
    // The sample carries all four conditions, M0 to M3, which again share a single tile.
    QCOMPARE(spectra(*dialog.editedColor()).size(), 4);
    QCOMPARE(dialog.dataTiles().size(), 1);
    QColor swatch;
    QVERIFY(dialog.editedColor()->DidGetRGBColor(swatch));
    const QMap<QChar, int> channels{{'r', swatch.red()}, {'g', swatch.green()}, {'b', swatch.blue()}};
    // Looks up the letters of the largest and the smallest channel: red 200, green 40, blue 120
    // would give "rg". With equal values key() returns the first letter in alphabetical order.
    QCOMPARE(QString(channels.key(std::max({swatch.red(), swatch.green(), swatch.blue()})))
                 + channels.key(std::min({swatch.red(), swatch.green(), swatch.blue()})),
             hue);
}

void tst_ColorEntryMeasuring::spotModeAroundTheEntry_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QStringList>("commands");
    // The model is what two answers agree on.
    const QStringList spot{"PARAM GET Model", "PARAM GET Model", "menu go spotopen", "menu go home"};
    // These editions get no command to open the spot screen, but still go home at the end.
    const QStringList homeOnly{"PARAM GET Model", "PARAM GET Model", "menu go home"};
    QTest::newRow("full edition, accepted") << "Ombrel_Mirel" << true << true << spot;
    QTest::newRow("full edition, cancelled") << "Ombrel_Mirel" << true << false << spot;
    // The connection the reset restores gets its spot mode too.
    QTest::newRow("connection restored") << "Ombrel_Ravin" << false << true << spot;
    QTest::newRow("entry edition") << "Ombrel_Corla" << true << true << homeOnly;
    QTest::newRow("density edition, cancelled") << "Ombrel_Dorrin" << true << false << homeOnly;
}

// The entry opens the instrument's spot screen after the connection reset and
// goes home when it ends, however it ends.
void tst_ColorEntryMeasuring::spotModeAroundTheEntry()
{
    QFETCH(QString, model);
    QFETCH(bool, connected);
    QFETCH(bool, accept);
    QFETCH(QStringList, commands);
    // The canned answer is free here, since no other reply is changed; it serves both questions
    // for the model.
    SimulatedInstrument::answer(m_sides.sim, "^PARAM GET Model$", model);
    QVERIFY(m_sides.addLocal(QStringLiteral("Inks"), {QStringLiteral("C1")}));
    auto form = m_sides.localPageWithDetail(&m_entry);
    // Disconnected only after the page has been built, so that the entry itself meets the missing
    // connection and has to restore it.
    if (!connected)
        CommandChannel::disconnect();
    m_sides.sim.ClearCommandLog();
    // The accepting script fills in the designation before pressing Ok, which gives the new colour
    // the name checked below.
    m_sides.answers({accept ? "Ok|designationLineEdit=Added" : "Cancel"});
    QCOMPARE(form->_addDetailItem(), accept);
    // Compares the whole log in order, so a command in the wrong place or an additional one fails
    // the row.
    QCOMPARE(SimulatedInstrument::commands(m_sides.sim), commands);
    QVERIFY(SpectroTestAccess::IsConnected(spectro)());
    const QStringList stored = accept ? QStringList{"Added", "C1"} : QStringList{"C1"};
    QCOMPARE(sorted(colorNames(m_sides.local, QStringLiteral("Inks"))), stored);
}

void tst_ColorEntryMeasuring::onlyWhatIsMeasuredWhileOpen_data()
{
    QTest::addColumn<bool>("existing"); // a stored colour edited, else a new one
    QTest::addColumn<QString>("earlier"); // how the measurement before the dialog came
    QTest::newRow("new colour after a procedure's spot") << false << "Meas Run";
    QTest::newRow("stored colour after a procedure's spot") << true << "Meas Run";
    QTest::newRow("new colour after a sample nobody took") << false << "sample";
}

// A measurement the instrument still reports from before the dialog opened (a
// device procedure's own spot, or a sample taken with no dialog open) never
// reaches the dialog, not in place of a stored colour's data either; what is
// measured while it is open lands and is stored with OK.
void tst_ColorEntryMeasuring::onlyWhatIsMeasuredWhileOpen()
{
    QFETCH(bool, existing);
    QFETCH(QString, earlier);
    // Leaves a measurement in the instrument before any dialog exists, either from the
    // instrument's own run or by injecting two sets that start at 70 and 71 percent.
    if (earlier == QLatin1String("Meas Run")) {
        ReplyReader::ask(QStringLiteral("Meas Run"), ReplyReader::Channel::Binary);
    } else {
        QVERIFY(m_sides.sim.InjectMeasurement(measurement({"M0", "M1"}, 70.0).constData()));
    }
    Ombrel::ColorLibraryColor color;
    if (existing) {
        // The stored colour has Lab data only, so any spectrum seen at opening must come from the
        // earlier measurement.
        color.setName(QStringLiteral("Stored"));
        color.setGuid(QStringLiteral("stored-guid"));
        color.setColorData(lab(50, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    }
    QWidget parent;
    QStringList atOpen;
    // -1 cannot be a number of tiles, so it gives away a step that never ran, which the empty list
    // above would not.
    int tilesAtOpen = -1;
    // Ticks once before measuring anything: an old measurement would land at that tick and show in
    // atOpen. The new one, starting at 40 percent, follows, and only then does Ok close the
    // dialog.
    WhileOpenAnswerer answerer({"Ok|designationLineEdit=Fresh"}, [&] {
        auto* dialog = parent.findChild<ColorEntryDialog*>();
        QVERIFY(dialog);
        dialog->_CheckForData();
        atOpen = spectra(*dialog->editedColor());
        tilesAtOpen = dialog->dataTiles().size();
        measure(*dialog, measurement({"M2"}, 40.0));
    });
    Prompt::setAnswerer(&answerer);
    // run takes the colour by reference and leaves the result in it. The callback accepts whatever
    // it is given, so the outcome depends on the dialog alone.
    const bool stored = m_entry.run(&parent, color, !existing, [](const Ombrel::ColorLibraryColor&, QString&) {
        return true;
    });
    Prompt::setAnswerer(nullptr);
    QVERIFY(atOpen.isEmpty());
    QCOMPARE(tilesAtOpen, existing ? 1 : 0);
    QVERIFY(stored);
    // One line with 0.4 means that neither 0.7 nor 0.71 from the earlier sample came in. The
    // stored colour keeps its Lab data beside the new spectrum.
    QCOMPARE(spectra(color), QStringList{"M2:0.4:D50/2:M2"});
    QCOMPARE(color.HasLabData(Ombrel::FilterM0), existing);
}

// Supplies main with an application object that runs the slots. The class with Q_OBJECT is
// declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(tst_ColorEntryMeasuring)
#include "tst_ColorEntryMeasuring.moc"
