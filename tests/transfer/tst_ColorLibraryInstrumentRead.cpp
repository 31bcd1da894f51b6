/*
 * Writes a small colour library onto the simulated instrument and reads it back, then repeats the
 * read with replies replaced, faulted or cut off. Each test starts from a reset instrument that
 * holds "Inks" and from an empty command log, which is why commands can be counted exactly. Where
 * a failed read must leave its target alone, the target holds one colour beforehand and is checked
 * afterwards. Successful reads are compared with the library written, with a clean read made
 * before the fault, or with the values of the row. The patterns name colours and data sets by
 * position and slot, so they depend on the order in which the fixture adds them.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "InstrumentLibraryReader.h"
#include "InstrumentSource.h"
#include "SimulatedInstrument.h"
#include "Tolerance.h"

#include <QStandardPaths>
#include <QRegularExpression>
#include <QSet>
#include <QUuid>
#include <QtTest>

#include <cmath>

using Ombrel::ColorLibraryColor;

// Reading colour libraries from the simulated instrument: what a written library
// reads back as, how each reply is taken, and hostile, truncated or missing
// replies, which end the read with a message and leave the target as it was.
class tst_ColorLibraryInstrumentRead : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests, except these three, which it calls around them, and
    // those ending in _data, which fill the table for the slot of the same name. A renamed test
    // needs its _data slot renamed with it.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void roundTripKeepsTheColours();
    void failureNamesTheLibrary();
    void standardsOfOneNameKeepTheirOwnData();
    void eachStandardIsSelectedAndItsSlotsTypedOnce();
    void repliesAreRead_data();
    void repliesAreRead();
    void malformedRepliesFailTheRead_data();
    void malformedRepliesFailTheRead();
    void faultedWordsFailTheRead_data();
    void faultedWordsFailTheRead();
    void guidWithoutFormIsAskedAgain_data();
    void guidWithoutFormIsAskedAgain();
    void oneAnswerOtherwiseAtItsFirstRead_data();
    void oneAnswerOtherwiseAtItsFirstRead();
    void toleranceKinds_data();
    void toleranceKinds();
    void garbageRepliesFailTheRead();
    void disconnectionFailsTheRead_data();
    void disconnectionFailsTheRead();
    void unknownLibraryFails();
    void colourWithMoreDataSetsThanSlotsIsNotWritten();

private:
    // Writes the fixture library "Inks" onto the instrument.
    void writeInks();
    // Reads "Inks" into `library`; the source's error in `error`.
    bool readInks(Ombrel::ColorLibrary& library, QString* error = nullptr);

    // Loaded once for the whole run and shared by the tests. Replaced answers and faults are set
    // through it, and init calls Reset on it before each test and each row.
    OmbrelSimControl m_sim;
};

namespace {

// 31 values that rise by 0.01: a base of 0.2 gives 0.20 to 0.50. The number matters, since a
// reflectance reply of 30 values is one of the rows that must fail the read.
QVector<double> spectrum(double base)
{
    QVector<double> values;
    for (int i = 0; i < 31; ++i)
        values << base + 0.01 * i;
    return values;
}

// The specification carries the condition, illuminant and observer, D50 and 2 unless told
// otherwise. Cyan's set under M1 is the one that asks for D65 and 10, so that a read which loses
// the illuminant or observer of a condition shows.
ColorLibraryColor::ColorDataLabLch lab(double l, double a, double b, Ombrel::EFilter filter,
                                       const QString& illum = QStringLiteral("D50"), int observer = 2)
{
    ColorLibraryColor::ColorDataLabLch data(QVector<double>{l, a, b});
    data.setSpecification(Ombrel::DefaultColorSpecification(filter, illum, observer));
    return data;
}

// SetValue counts from 1 while the vector counts from 0, so {1.5, 2, 2.5} becomes values 1, 2 and
// 3. Places past the vector are left as Tolerance makes them. The illuminant/observer is the same
// for every tolerance made here, and toleranceKinds expects exactly "D65/10" back.
Tolerance tolerance(Tolerance::EToleranceType kind, const QVector<double>& values, Ombrel::EFilter filter)
{
    Tolerance t;
    t.SetToleranceType(kind);
    for (int i = 0; i < values.size(); ++i)
        t.SetValue(i + 1, values.at(i));
    t.FilterCategory = filter;
    t.IllumObs = QStringLiteral("D65/10");
    return t;
}

// Cyan: spectra under all four conditions, L*a*b* under M0 and M1, a cyan
// density, two tolerances. Grey: a neutral L*a*b* only. Orange: a spot density.
void fillInks(Ombrel::ColorLibrary& library)
{
    library.setName(QStringLiteral("Inks"));
    // Needed by the row that answers the mark with "0": only a library that is read-only makes
    // that answer differ from the true one. It also lets expectUnchanged notice a failed read that
    // has already set the mark on its target.
    library.setReadOnly(true);

    auto* cyan = new ColorLibraryColor;
    cyan->setName(QStringLiteral("Process Cyan"));
    cyan->setGuid(QStringLiteral("6f1c2d3e-0000-4000-8000-000000000001"));
    // The base moves by 0.05 from one condition to the next, far more than close allows, so a read
    // that mixed up two conditions would fail the round trip.
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        ColorLibraryColor::ColorDataDoubles refl(spectrum(0.1 + 0.05 * f));
        refl.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::EFilter(f)));
        cyan->setColorData(refl, Ombrel::EFilter(f), Ombrel::ColorSpaceSpectral);
    }
    // Rows address Cyan's sets by slot: this one is slot 1, the one under M1 slot 2 and the
    // density slot 3. A set added or moved here shifts the slots and makes those patterns hit
    // other data.
    cyan->setColorData(lab(55.123, -37.5, -50.25, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    cyan->setColorData(lab(54.5, -36, -49, Ombrel::FilterM1, QStringLiteral("D65"), 10), Ombrel::FilterM1,
                       Ombrel::ColorSpaceLab);
    ColorLibraryColor::ColorDataDensity density;
    density.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1));
    density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorCyan);
    density.setDensityStatus(Ombrel::DensityStatusT);
    density.setWhiteBase(Ombrel::WhiteBasePaper);
    density.setDensityValue(1.42);
    cyan->setColorData(density, Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    // The tolerance that patterns such as "TOLERANCE 1 TYPE 1" hit: the first number is the
    // colour's position, the last the tolerance's. The second tolerance differs in kind, limit and
    // condition, so swapped tolerances fail the round trip.
    cyan->addTolerance(tolerance(Tolerance::ToleranceDLab, {1.5, 2, 2.5}, Ombrel::FilterM1));
    cyan->addTolerance(tolerance(Tolerance::ToleranceDE, {3}, Ombrel::FilterM0));
    library.AddColor(cyan);

    auto* grey = new ColorLibraryColor;
    grey->setName(QStringLiteral("Grey 50"));
    grey->setGuid(QStringLiteral("6f1c2d3e-0000-4000-8000-000000000002"));
    // Both a* and b* are zero on purpose: a neutral colour is real data and must not be dropped as
    // an empty slot would be.
    grey->setColorData(lab(50, 0, 0, Ombrel::FilterM0), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    library.AddColor(grey);

    // Orange gets no GUID, so the round trip also covers a colour without one: it must come back
    // with none, not with the GUID of the colour before it.
    auto* orange = new ColorLibraryColor;
    orange->setName(QStringLiteral("Orange 021"));
    ColorLibraryColor::ColorDataDensity spot;
    spot.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
    spot.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorSpot);
    spot.setWhiteBase(Ombrel::WhiteBaseAbsolute);
    spot.setDensityValue(1.25);
    // The wavelength belongs to the spot density; a reply for this slot holds the density and the
    // wavelength together, as in the row "1.25 560.7".
    spot.setSingleWaveLength(560);
    orange->setColorData(spot, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
    library.AddColor(orange);
}

// The values of one data set, or an empty vector when the colour has no such set or one of another
// type: dynamic_cast gives null for both. The empty vector is static because a reference is
// returned, which must outlive the call.
const QVector<double>& values(const ColorLibraryColor& color, Ombrel::EFilter filter, Ombrel::EColorSpace space)
{
    static const QVector<double> none;
    const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color.colorData(filter, space));
    return data ? data->values() : none;
}

// Null when the colour has no density under the condition, so callers compare or check the pointer
// before they use it.
const ColorLibraryColor::ColorDataDensity* densityOf(const ColorLibraryColor& color, Ombrel::EFilter filter)
{
    return dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(color.colorData(filter, Ombrel::ColorSpaceDensity));
}

// Equal within the channel's six significant digits.
bool close(const QVector<double>& a, const QVector<double>& b)
{
    // A missing set comes as an empty vector, so lost data fails here instead of being skipped.
    // Two empty vectors are equal.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // The allowance grows with the expected value but never falls below 1e-5: for -50.25 it is
        // about 0.0005, for 0.15 it is 0.00001. Without the lower bound an expected 0 would allow
        // no difference at all.
        if (std::abs(a.at(i) - b.at(i)) > 1e-5 * std::max(1.0, std::abs(b.at(i))))
            return false;
    }
    return true;
}

// A library that already holds one colour, to see that a failed read keeps it.
void fillKept(Ombrel::ColorLibrary& library)
{
    // The library is left writable and with a single colour; expectUnchanged checks for just that,
    // so the two must be changed together.
    library.setName(QStringLiteral("Kept"));
    auto* kept = new ColorLibraryColor;
    kept->setName(QStringLiteral("Kept colour"));
    library.AddColor(kept);
}

// A failed check returns from this helper only: the test is marked as failed, but the calling
// function runs on. Callers therefore put it at the end or have nothing after it that relies on
// its result.
void expectUnchanged(const Ombrel::ColorLibrary& library)
{
    QCOMPARE(library.colorCount(), 1);
    QCOMPARE(library.colors().first()->name(), QStringLiteral("Kept colour"));
    QVERIFY(!library.isReadOnly());
}

} // namespace

// The test mode comes first, so that files looked up through QStandardPaths lie in Qt's test
// locations and not among the user's own. If the simulator does not load, QtTest runs none of the
// tests.
void tst_ColorLibraryInstrumentRead::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

// Runs before every test and every row. The order matters: the library can be written only once
// the instrument is connected, and the log is cleared last, so that it holds the commands of the
// test alone. Tests that expect an empty log or a single command rely on that.
void tst_ColorLibraryInstrumentRead::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    writeInks();
    m_sim.ClearCommandLog();
}

void tst_ColorLibraryInstrumentRead::cleanupTestCase()
{
    spectro.FreeDLL();
}

// Goes through the program's own writing path, so every test here also depends on that path. A
// failed write marks the test as failed within init, and QtTest then does not run the test
// function itself.
void tst_ColorLibraryInstrumentRead::writeInks()
{
    Ombrel::ColorLibrary library;
    fillInks(library);
    InstrumentSource source(nullptr);
    QString name = library.name();
    QVERIFY2(source.DidSetColorLibrary(library, name), qPrintable(source.lastTransferError()));
}

// A new source for each read, so the error text belongs to this read alone. It is handed out after
// a success too, which is how the round trip can check that it is empty. The target may already
// hold colours: tests of failed reads pass one that does.
bool tst_ColorLibraryInstrumentRead::readInks(Ombrel::ColorLibrary& library, QString* error)
{
    InstrumentSource source(nullptr);
    const bool read = InstrumentLibraryReader::readColorLibrary(source, library, QStringLiteral("Inks"));
    if (error)
        *error = source.lastTransferError();
    return read;
}

// Compares what was read with a second copy of the fixture built locally, not with the copy init
// wrote, so nothing the writer might change in its own library can hide a difference.
void tst_ColorLibraryInstrumentRead::roundTripKeepsTheColours()
{
    Ombrel::ColorLibrary original;
    fillInks(original);
    Ombrel::ColorLibrary library;
    QString error;
    QVERIFY2(readInks(library, &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    QVERIFY(library.isReadOnly());
    QCOMPARE(library.colorCount(), original.colorCount());
    for (int i = 0; i < original.colorCount(); ++i) {
        const ColorLibraryColor& want = *original.colors().at(i);
        const ColorLibraryColor& got = *library.colors().at(i);
        QCOMPARE(got.name(), want.name());
        QCOMPARE(got.guid(), want.guid());
        for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
            for (const Ombrel::EColorSpace space : {Ombrel::ColorSpaceSpectral, Ombrel::ColorSpaceLab}) {
                // Runs for sets the fixture does not have as well. There the expected vector is
                // empty, so data the read made up fails just as lost data does.
                QVERIFY2(close(values(got, Ombrel::EFilter(f), space), values(want, Ombrel::EFilter(f), space)),
                         qPrintable(QStringLiteral("%1, condition %2, space %3").arg(want.name()).arg(f).arg(space)));
            }
            const auto* wantDensity = densityOf(want, Ombrel::EFilter(f));
            const auto* gotDensity = densityOf(got, Ombrel::EFilter(f));
            // Settles both cases at once: a density lost or invented fails here, and after it the
            // check of wantDensity alone is enough to use both pointers.
            QCOMPARE(gotDensity != nullptr, wantDensity != nullptr);
            if (wantDensity) {
                QCOMPARE(gotDensity->densityValue(), wantDensity->densityValue());
                QCOMPARE(gotDensity->densityColor(), wantDensity->densityColor());
                QCOMPARE(gotDensity->whiteBase(), wantDensity->whiteBase());
                QCOMPARE(gotDensity->singleWaveLength(), wantDensity->singleWaveLength());
            }
        }
        QCOMPARE(got.tolerances().size(), want.tolerances().size());
        for (int t = 0; t < want.tolerances().size(); ++t)
            QCOMPARE(got.tolerances().at(t), want.tolerances().at(t));
    }
    // The illuminant/observer of the data travels with it.
    const auto* m1 = library.colors().first()->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    // The pointer is not checked again: Cyan's values under M1 compared equal above, which they
    // could not have done without this set.
    QCOMPARE(m1->specification()->illum(), QStringLiteral("D65"));
    QCOMPARE(m1->specification()->observer(), 10);
    // Colour data of one condition share a specification; other conditions keep theirs.
    const auto* m0 = library.colors().first()->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    QCOMPARE(m0->specification()->illum(), QStringLiteral("D50"));
    QCOMPARE(m0->specification()->observer(), 2);
    // Compares the specifications themselves and not their contents: Grey's set and Cyan's set
    // under M0 must point to the same one, although they belong to different colours.
    QCOMPARE(library.colors().at(1)->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab)->specification(),
             m0->specification());
    // One specification per distinct condition set, gathered before the colours arrived.
    QVERIFY(!library.colorSpecifications().isEmpty());
}

// The listing selects each standard once and checks the selection the
// instrument reports; every later step takes that index, and each slot's type
// is read once (asked twice, two answers alike), whatever steps follow.
// A read into a library that has no name of its own yet names the library
// read, as the instrument holds it, when a step of the library fails.
void tst_ColorLibraryInstrumentRead::failureNamesTheLibrary()
{
    // The reply contains control characters and is neither mark. The target below gets no name, so
    // the name in the message can only come from the read.
    SimulatedInstrument::answer(m_sim, "^LIBRARY GET READONLY$", QStringLiteral("\x7f?\x01 zz"));
    Ombrel::ColorLibrary library;
    QString error;
    QVERIFY(!readInks(library, &error));
    m_sim.AnswerCommands(nullptr, nullptr);
    // The text is fixed up to the colon, with the library and the command that failed; the reason
    // after it is left open.
    QVERIFY2(error.startsWith(QLatin1String("Reading Inks from the instrument failed at \"LIBRARY GET READONLY\": ")),
             qPrintable(error));
}

// Counts the commands of one clean read. A second selection of a colour, or a slot typed again by
// a later step, raises a count and fails the test even though the data read would still be right.
void tst_ColorLibraryInstrumentRead::eachStandardIsSelectedAndItsSlotsTypedOnce()
{
    Ombrel::ColorLibrary library;
    QString error;
    QVERIFY2(readInks(library, &error), qPrintable(error));
    QMap<QString, int> times;
    for (const QString& command : SimulatedInstrument::commands(m_sim))
        ++times[command];
    // Positions 1 to 3 are Cyan, Grey and Orange. All eight slots of each are expected to be
    // typed, filled or not: Grey uses one slot and is still asked about the other seven. That
    // makes 3 x 8 x 2 = 48 type queries.
    for (int position = 1; position <= 3; ++position) {
        QCOMPARE(times.value(QStringLiteral("STANDARD SELECT %1 INDEX").arg(position)), 1);
        for (int slot = 1; slot <= 8; ++slot)
            QCOMPARE(times.value(QStringLiteral("STANDARD GET COLORSPACE %1 TYPE %2").arg(position).arg(slot)), 2);
    }
    // The bare command asks which colour is selected; two askings for each of the three colours
    // make six. The map counts whole command lines, so the selections by index are not among them.
    QCOMPARE(times.value(QStringLiteral("STANDARD SELECT")), 2 * 3);
}

// Two colours share a name and a third has none, so a read that looked colours up by name would
// give the second Cyan the data of the first.
void tst_ColorLibraryInstrumentRead::standardsOfOneNameKeepTheirOwnData()
{
    Ombrel::ColorLibrary twins;
    twins.setName(QStringLiteral("Twins"));
    // The bases lie 0.2 apart and rise with the position, so the expected spectrum can be worked
    // out from the index: 0.2 + 0.2 * 2 = 0.6 for the third colour.
    const QVector<std::pair<QString, double>> twinsData{
        {QStringLiteral("Cyan"), 0.2}, {QStringLiteral("Cyan"), 0.4}, {QString(), 0.6}};
    for (const auto& [name, base] : twinsData) {
        auto* color = new ColorLibraryColor;
        color->setName(name);
        ColorLibraryColor::ColorDataDoubles refl(spectrum(base));
        refl.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1));
        color->setColorData(refl, Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
        twins.AddColor(color);
    }
    InstrumentSource source(nullptr);
    QString name = twins.name();
    // "Twins" is written beside "Inks", which init has put there, so the read also has to select
    // the right one of two libraries.
    QVERIFY(source.DidSetColorLibrary(twins, name));

    Ombrel::ColorLibrary library;
    QVERIFY2(InstrumentLibraryReader::readColorLibrary(source, library, QStringLiteral("Twins")),
             qPrintable(source.lastTransferError()));
    QCOMPARE(library.colorCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(library.colors().at(i)->name(), twins.colors().at(i)->name());
        // Goes through close because 0.2 + 0.2 * i is not exactly the literal in the table, and
        // the values have passed through the channel as text.
        QVERIFY(close(values(*library.colors().at(i), Ombrel::FilterM1, Ombrel::ColorSpaceSpectral),
                      spectrum(0.2 + 0.2 * i)));
    }
}

// One reply replaced; what the first colour ("Process Cyan", position 1) then holds.
void tst_ColorLibraryInstrumentRead::repliesAreRead_data()
{
    // "check" picks the branch of repliesAreRead that looks at the result, and "expected" is read
    // as that branch needs it: a spectrum, three coordinates, or a value followed by enumerators
    // as numbers. Rows for names and GUIDs leave it empty and are compared with the reply.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QVector<double>>("expected");

    // The reply says 40 to 70 and the read must give 0.40 to 0.70, so a spectrum told in percent
    // ends up on the same scale as the fixture's.
    QStringList percent;
    for (int i = 0; i < 31; ++i)
        percent << QString::number(40 + i);
    QVector<double> fractions;
    for (int i = 0; i < 31; ++i)
        fractions << (40 + i) / 100.0;
    // The right number of values, so the line is not refused for its length. All of them zero
    // stands for a condition without data, and the set must be absent, not present and black.
    const QString zeros = QStringList(QVector<QString>(31, QStringLiteral("0.00")).toList()).join(QLatin1Char(' '));

    QTest::newRow("spectrum in percent") << "^STANDARD GET REFL 1 M2$" << percent.join(QLatin1Char(' ')) << "refl M2"
                                         << fractions;
    QTest::newRow("31 zeros are no data") << "^STANDARD GET REFL 1 M2$" << zeros << "refl M2" << QVector<double>{};
    // A single zero among the coordinates is a value. This row and the next keep the rule for
    // all-zero spectra from being applied to L*a*b*.
    QTest::newRow("L*a*b* with a zero a*") << "^STANDARD GET COLORSPACE 1 DATA 1$" << "52.1 0 -3.5" << "lab M0"
                                           << QVector<double>{52.1, 0, -3.5};
    QTest::newRow("neutral grey") << "^STANDARD GET COLORSPACE 1 DATA 1$" << "50 0 0" << "lab M0"
                                  << QVector<double>{50, 0, 0};
    // The read takes the first three numbers and drops the rest. Too few numbers are another
    // matter: "52.1 10.2" fails the read.
    QTest::newRow("a fourth part is not part of L*a*b*") << "^STANDARD GET COLORSPACE 1 DATA 1$"
                                                         << "52.1 10.2 -3.5 0.0" << "lab M0"
                                                         << QVector<double>{52.1, 10.2, -3.5};
    // Three spellings of plain numbers: 5.21e1 is 52.1, +0 is 0 and -.35E1 is -3.5, without a
    // digit before the point.
    QTest::newRow("L*a*b* with exponents and signs") << "^STANDARD GET COLORSPACE 1 DATA 1$" << "5.21e1 +0 -.35E1"
                                                     << "lab M0" << QVector<double>{52.1, 0, -3.5};
    // The density colour follows from the place in the reply. The fixture wrote a cyan density,
    // but here the one value above zero stands second, so 1.52 must come back as magenta.
    QTest::newRow("cyan density") << "^STANDARD GET COLORSPACE 1 DATA 3$" << "0.00 1.52 0.00 0.00" << "density M1"
                                  << QVector<double>{1.52, 3 /* magenta */, 0};
    // One number does not fill the places of a density reply, so its 1.52 is not taken. The set
    // itself stays, with a value of 0.
    QTest::newRow("single density value is none") << "^STANDARD GET COLORSPACE 1 DATA 3$" << "1.52" << "density M1"
                                                  << QVector<double>{0, 0, 0};
    // Position 3 is Orange, the spot colour. Its reply is a density and a wavelength, and the
    // fraction of the wavelength is cut, not rounded: 560.7 gives 560.
    QTest::newRow("spectral density") << "^STANDARD GET COLORSPACE 3 DATA 1$" << "1.25 560.7" << "density3 M0"
                                      << QVector<double>{1.25, 1 /* spot */, 560};
    // The fixture writes this density with the paper as its white base; the row checks that the
    // word in capitals is understood too. The 1 is the enumerator as a number.
    QTest::newRow("canonical white base") << "^STANDARD GET DENSITYBASE 1$" << "MINUSPAPER" << "whitebase M1"
                                          << QVector<double>{1};
    // Slot 3 of Cyan holds its density "1.42 0 0 0" under M1.
    QTest::newRow("tone value kept") << "^STANDARD GET COLORSPACE 1 TYPE 3$" << "TV" << "tv M1"
                                     << QVector<double>{1.42, 0, 0, 0};
    // Slot 1 holds L*a*b* under M0; a value that is no number is 0 and dropped.
    QTest::newRow("an empty name reads") << "^STANDARD GET NAME$" << "" << "names" << QVector<double>{};
    // The escape takes exactly four hexadecimal digits, 0020, a blank. The 2 after it belongs to
    // the name, so the result is "Cyan 2".
    QTest::newRow("escaped names are unescaped") << "^STANDARD GET NAME$" << "Cyan\\u00202" << "names"
                                                 << QVector<double>{};
    // The longest name accepted; the row with 256 characters in malformedRepliesFailTheRead marks
    // the other side of the limit.
    QTest::newRow("a name of 255 characters") << "^STANDARD GET NAME$" << QString(255, QLatin1Char('n')) << "names"
                                              << QVector<double>{};
    // No GUID stays none; another writer's identifier is kept.
    QTest::newRow("no GUID") << "^STANDARD GET GUID$" << "" << "guid" << QVector<double>{};
    // Not a UUID, but printable and without a blank, so it must be kept as it stands, braces
    // included.
    QTest::newRow("another writer's identifier kept") << "^STANDARD GET GUID$" << "{c-1}" << "guid"
                                                      << QVector<double>{};
    QTest::newRow("UUID kept") << "^STANDARD GET GUID$" << "6f9619ff-8b86-d011-b42d-00c04fc964ff" << "guid"
                               << QVector<double>{};
}

// Installs the row's reply, reads the library once and checks the part of the result the row
// names. The replaced reply comes at every asking, so the askings of one value agree and the reply
// is taken.
void tst_ColorLibraryInstrumentRead::repliesAreRead()
{
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(QString, check);
    QFETCH(QVector<double>, expected);

    // An empty reply is the instrument's answer here: it answered, and said
    // nothing (a refusal fails the read: malformedRepliesFailTheRead).
    if (reply.isEmpty())
        m_sim.AnswerCommands(pattern.toUtf8().constData(), "");
    else
        SimulatedInstrument::answer(m_sim, pattern.toUtf8(), reply);
    Ombrel::ColorLibrary library;
    QString error;
    QVERIFY2(readInks(library, &error), qPrintable(error));
    m_sim.AnswerCommands(nullptr, nullptr);
    // Both kinds of replacement are taken back, the answer and the refusal, whichever the row
    // used.
    m_sim.FailCommands(nullptr, 0);
    // Whatever the reply changed, it must not cost a colour: the rest of the library is still read
    // in full.
    QCOMPARE(library.colorCount(), 3);
    const ColorLibraryColor& cyan = *library.colors().at(0);

    if (check == QLatin1String("refl M2")) {
        // Emptiness is compared first, so the row of zeros passes only when there is no spectrum
        // at all, and the values are compared only when some are due.
        QCOMPARE(values(cyan, Ombrel::FilterM2, Ombrel::ColorSpaceSpectral).isEmpty(), expected.isEmpty());
        if (!expected.isEmpty())
            QVERIFY(close(values(cyan, Ombrel::FilterM2, Ombrel::ColorSpaceSpectral), expected));
        QVERIFY(cyan.HasReflectanceData(Ombrel::FilterM3)); // the other conditions are still read
    } else if (check == QLatin1String("lab M0")) {
        QVERIFY(close(values(cyan, Ombrel::FilterM0, Ombrel::ColorSpaceLab), expected));
    } else if (check == QLatin1String("density M1")) {
        const auto* density = densityOf(cyan, Ombrel::FilterM1);
        // Must be there even for the row whose single number is not taken: that row expects a
        // density of 0, not a missing set.
        QVERIFY(density);
        QCOMPARE(density->densityValue(), expected.at(0));
        QCOMPARE(density->densityColor(), int(expected.at(1)));
    } else if (check == QLatin1String("density3 M0")) {
        // The pattern hits the orange spot colour, position 3.
        const auto* density = densityOf(*library.colors().at(2), Ombrel::FilterM0);
        // Checked before use, since a reply not taken as a density could leave Orange without the
        // set.
        QVERIFY(density);
        QCOMPARE(density->densityStatus(), Ombrel::DensityStatusSpectral);
        QCOMPARE(density->densityValue(), expected.at(0));
        QCOMPARE(density->densityColor(), int(expected.at(1)));
        QCOMPARE(density->singleWaveLength(), int(expected.at(2)));
    } else if (check == QLatin1String("whitebase M1")) {
        QCOMPARE(int(densityOf(cyan, Ombrel::FilterM1)->whiteBase()), int(expected.at(0)));
    } else if (check == QLatin1String("tv M0") || check == QLatin1String("tv M1")) {
        // The slot now counts as a tone value, but its data and its condition remain those of the
        // density written there, which is why the row expects the four numbers "1.42 0 0 0" under
        // M1.
        const Ombrel::EFilter filter = check.endsWith(QLatin1String("M0")) ? Ombrel::FilterM0 : Ombrel::FilterM1;
        QCOMPARE(values(cyan, filter, Ombrel::ColorSpaceToneValue), expected);
    } else if (check == QLatin1String("guid")) {
        // The pattern names no position, so it replaces the GUID of every colour, Orange's
        // included, and all three must show the reply.
        for (const ColorLibraryColor* color : library.colors())
            QCOMPARE(color->guid(), reply);
    } else if (check == QLatin1String("names")) {
        // Hides the fetched column, which is empty for these rows. The reply of 255 characters is
        // expected as it is, the empty one as an empty name, and the one left is the escaped name.
        const QString expected = reply.size() == 255 ? reply : reply.isEmpty() ? QString() : QStringLiteral("Cyan 2");
        for (const ColorLibraryColor* color : library.colors())
            QCOMPARE(color->name(), expected);
        QVERIFY(cyan.HasReflectanceData(Ombrel::FilterM0)); // addressed by position, not by name
    }
}

void tst_ColorLibraryInstrumentRead::malformedRepliesFailTheRead_data()
{
    // "named" is what the error must contain: the command where a single reply is at fault, or the
    // colour's name where the data do not read.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("named");

    // One value short of a full spectrum, each of them valid, so only the number of values can
    // fail the row.
    QStringList thirty;
    for (int i = 0; i < 30; ++i)
        thirty << QStringLiteral("50");
    // The missing value is made up by "nan". The number of values is right now, so the row fails
    // only if each value is checked.
    QStringList withNan = thirty;
    withNan << QStringLiteral("nan");

    // The largest 32-bit int. Taken at its word it would have the read go through two thousand
    // million colours.
    QTest::newRow("count too large") << "^STANDARD GET COUNT$" << "2147483647" << "STANDARD GET COUNT";
    QTest::newRow("count negative") << "^STANDARD GET COUNT$" << "-1" << "STANDARD GET COUNT";
    QTest::newRow("count no number") << "^STANDARD GET COUNT$" << "x" << "STANDARD GET COUNT";
    QTest::newRow("count missing") << "^STANDARD GET COUNT$" << "" << "STANDARD GET COUNT";
    // The reply to the bare selection query is an index and a name. These three rows break the
    // index by size, the index by form, and the name by leaving it out.
    QTest::newRow("index too large") << "^STANDARD SELECT$" << "2147483647 Cyan" << "STANDARD SELECT";
    QTest::newRow("index no number") << "^STANDARD SELECT$" << "x Cyan" << "STANDARD SELECT";
    QTest::newRow("index without name") << "^STANDARD SELECT$" << "1" << "STANDARD SELECT";
    // Grey has no reflectance in the fixture. The replaced reply claims some, and the line is
    // judged by its form and blamed on the colour at position 2.
    QTest::newRow("30 reflectance values") << "^STANDARD GET REFL 2 M1$" << thirty.join(QLatin1Char(' '))
                                           << "Grey 50";
    QTest::newRow("reflectance nan") << "^STANDARD GET REFL 1 M0$" << withNan.join(QLatin1Char(' '))
                                     << "Process Cyan";
    QTest::newRow("L*a*b* of two values") << "^STANDARD GET COLORSPACE 2 DATA 1$" << "52.1 10.2" << "Grey 50";
    // "1.2.3" begins like a number. Reading only as far as the second point would turn it into 1.2
    // and let the line through.
    QTest::newRow("L*a*b* with two points") << "^STANDARD GET COLORSPACE 2 DATA 1$" << "52.1 1.2.3 0" << "Grey 50";
    QTest::newRow("L*a*b* inf") << "^STANDARD GET COLORSPACE 2 DATA 1$" << "inf 0 0" << "Grey 50";
    QTest::newRow("density nan") << "^STANDARD GET COLORSPACE 1 DATA 3$" << "0 nan 0 0" << "Process Cyan";
    // As with the number of colours, the count is checked before it is used to ask for that many
    // tolerances.
    QTest::newRow("tolerance count too large") << "^STANDARD GET TOLERANCE 1 COUNT$" << "2147483647"
                                               << "Process Cyan";
    QTest::newRow("tolerance limit inf") << "^STANDARD GET TOLERANCE 1 HIGH 1$" << "1 inf 2" << "Process Cyan";
    // Limits are read by position, and two blanks in a row leave the second place empty. Skipping
    // the gap would move 2.0 from the third limit to the second, so the line must fail instead.
    QTest::newRow("tolerance limit with an empty place") << "^STANDARD GET TOLERANCE 1 HIGH 1$" << "1.5  2.0"
                                                         << "STANDARD GET TOLERANCE 1 HIGH 1";
    // A tone value slot whose data is no number (here: its type word).
    QTest::newRow("tone value no number") << "^STANDARD GET COLORSPACE 1 (TYPE|DATA) 1$" << "TV"
                                          << "STANDARD GET COLORSPACE 1 DATA 1";
    // Names the instrument could not hold: the read fails at the command.
    QTest::newRow("name of 256 characters") << "^STANDARD GET NAME$" << QString(256, QLatin1Char('n'))
                                            << "STANDARD GET NAME";
    // Far past the limit, to see that the length alone ends the read, whatever the size of the
    // reply.
    QTest::newRow("name of 100,000 characters") << "^STANDARD GET NAME$" << QString(100000, QLatin1Char('n'))
                                                << "STANDARD GET NAME";
    // The literal is split because a hexadecimal escape takes every hexadecimal digit that
    // follows: unsplit, the "a" of "an" would become part of the character.
    QTest::newRow("name with a control character") << "^STANDARD GET NAME$" << QStringLiteral("Cy\x07" "an")
                                                   << "STANDARD GET NAME";
    // As sent, the reply is plain printable text; the control character appears only once the
    // escape is resolved. The check must therefore also cover the unescaped name.
    QTest::newRow("name with an escaped control character") << "^STANDARD GET NAME$" << "Cy\\u001ban"
                                                           << "STANDARD GET NAME";
    // A name the instrument refused to tell: the colour would be kept without it.
    QTest::newRow("name refused") << "^STANDARD GET NAME$" << "" << "STANDARD GET NAME";
    // The selection reported is not the colour asked for: its name and GUID
    // would be another colour's.
    QTest::newRow("select reports colour 1 throughout") << "^STANDARD SELECT$" << "1 Process\\u0020Cyan"
                                                        << "STANDARD SELECT";
    QTest::newRow("select refused") << "^STANDARD SELECT 2 INDEX$" << "" << "STANDARD SELECT 2 INDEX";
    // Only a refusal in words of the position past the count confirms the
    // count: a reply that does not read is none.
    QTest::newRow("selection past the count garbled") << "^STANDARD SELECT 4 INDEX$" << "\x7f?\x01 zz"
                                                      << "STANDARD SELECT 4 INDEX";
    // A GUID no writer gives, or one the instrument refused to tell: the
    // colour would be kept without the identity it has.
    QTest::newRow("GUID with control characters") << "^STANDARD GET GUID$" << QStringLiteral("\x01\x07 \x1b[2J")
                                                  << "STANDARD GET GUID";
    // Printable throughout and without a blank, so it is the length that makes it no identifier.
    QTest::newRow("GUID of 300 characters") << "^STANDARD GET GUID$" << QString(300, QLatin1Char('g'))
                                            << "STANDARD GET GUID";
    QTest::newRow("GUID refused") << "^STANDARD GET GUID$" << "" << "STANDARD GET GUID";
    // A GUID travels escaped, as a name does.
    QTest::newRow("two GUIDs") << "^STANDARD GET GUID$"
                               << "6f9619ff-8b86-d011-b42d-00c04fc964ff 6f9619ff-8b86-d011-b42d-00c04fc964ff"
                               << "STANDARD GET GUID";
    // The escape is the second half of a surrogate pair without its first half, which stands for
    // no character.
    QTest::newRow("GUID with a lone surrogate escape") << "^STANDARD GET GUID$" << "{c-\\uDC00}"
                                                       << "STANDARD GET GUID";
    // The instrument's word for a command carried out answers another command.
    QTest::newRow("GUID answered SUCCESS") << "^STANDARD GET GUID$" << "success" << "STANDARD GET GUID";
    // The read-only mark: garbage is neither read-only nor writable, and a
    // refused mark is not known.
    QTest::newRow("read-only mark garbage") << "^LIBRARY GET READONLY$" << "\x7f?\x01 zz" << "LIBRARY GET READONLY";
    QTest::newRow("read-only mark refused") << "^LIBRARY GET READONLY$" << "" << "LIBRARY GET READONLY";
    // The library selected is not the one asked for.
    QTest::newRow("another library selected") << "^LIBRARY GET NAME$" << "Other" << "LIBRARY SELECT";
    // A reply that does not read, wherever it comes.
    QTest::newRow("colour-space type garbage") << "^STANDARD GET COLORSPACE 1 TYPE 1$" << "\x7f?\x01"
                                               << "STANDARD GET COLORSPACE 1 TYPE 1";
    QTest::newRow("tolerance type garbage") << "^STANDARD GET TOLERANCE 1 TYPE 1$" << "\x7f?\x01"
                                            << "STANDARD GET TOLERANCE 1 TYPE 1";
    QTest::newRow("slot validity no flag") << "^STANDARD GET COLORSPACE 1 VALID 1$" << "yes please"
                                           << "STANDARD GET COLORSPACE 1 VALID 1";
    // A word is a value only when it is one of its slot's words: a
    // confirmation, a condition the instrument has not, another slot's word,
    // a translated word or a garbled one is none (Cyan's slot 1 holds
    // L*a*b* under M0, slot 2 under M1 D65/10, slot 3 its density).
    const QVector<std::pair<const char*, QStringList>> words{
        {"COLORSPACE 1 ILLUMFILTER 2", {"SUCCESS", "M9", "D65/10", "M"}},
        {"COLORSPACE 1 ILLUMOBS 2", {"SUCCESS", "D65/x", "D65", "xyz", "M1"}},
        {"COLORSPACE 1 DENSITYSTATUS 3", {"SUCCESS", "X", "Status T", "M0"}},
        {"COLORSPACE 1 TYPE 1", {"SUCCESS", "xyz", "L", "dLab"}},
        {"DENSITYBASE 1", {"SUCCESS", "Papier", "Paperless"}},
        {"TOLERANCE 1 TYPE 1", {"SUCCESS", "dXYZ", "LAB"}},
        {"TOLERANCE 1 ILLUMFILTER 1", {"SUCCESS", "M9", "D65/10"}},
        {"TOLERANCE 1 DENSITYSTATUS 1", {"SUCCESS", "M9", "Unknown"}},
        {"TOLERANCE 1 ILLUMOBS 1", {"SUCCESS", "D65/x", "M1"}},
    };
    // One row for each word of each query. The command serves twice: between anchors as the
    // pattern, and plain as the text the error must name, so a failure blamed on another query
    // does not pass.
    for (const auto& [query, replies] : words) {
        const QString command = QStringLiteral("STANDARD GET %1").arg(QLatin1String(query));
        for (const QString& reply : replies)
            QTest::newRow(qPrintable(QStringLiteral("%1 \"%2\"").arg(command, reply)))
                << QStringLiteral("^%1$").arg(command) << reply << command;
    }
}

// A word answered stale (the previous command's reply again) or cut short
// fails the read; the same word padded at its ends is the word.
void tst_ColorLibraryInstrumentRead::faultedWordsFailTheRead_data()
{
    // "kind" is handed to FaultReply as it is, and "reads" says whether the library must still be
    // read in full.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("reads");

    // Each query is answered with a word of its own set for Cyan, in slot 1, 2 or 3 or for its
    // first tolerance. They are the queries of the word rows in malformedRepliesFailTheRead, here
    // with the true word spoiled on the way.
    const QStringList queries{QStringLiteral("COLORSPACE 1 TYPE 1"),       QStringLiteral("TOLERANCE 1 DENSITYSTATUS 1"),
                              QStringLiteral("COLORSPACE 1 ILLUMFILTER 2"),
                            QStringLiteral("COLORSPACE 1 ILLUMOBS 2"),   QStringLiteral("COLORSPACE 1 DENSITYSTATUS 3"),
                            QStringLiteral("DENSITYBASE 1"),             QStringLiteral("TOLERANCE 1 TYPE 1"),
                            QStringLiteral("TOLERANCE 1 ILLUMFILTER 1"), QStringLiteral("TOLERANCE 1 ILLUMOBS 1")};
    // Kind 8 answers with nothing: an empty answer is no word either (the
    // instrument names a slot without a value). A stale reply to every
    // occurrence is the line's own true one from the second asking on: two
    // answers alike of three, and the read is right.
    const std::pair<const char*, int> kinds[] = {{"stale", 2},       {"cut short", 3},     {"trailing blank", 4},
                                                 {"CR LF", 5},       {"leading blank", 6}, {"empty answer", 8}};
    // Nine queries with six kinds give 54 rows. Each pattern is anchored, so a fault hits its own
    // query and not a longer one that contains it.
    for (const QString& slot : queries) {
        // Stale (2) and the three paddings (4, 5, 6) must read, while cut short (3) and empty (8)
        // must fail. Kind 3 lies within the range tested below and is taken out on its own. A kind
        // added to the list needs a look at that expression.
        for (const auto& [kindName, kind] : kinds)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(slot, QLatin1String(kindName))))
                << QStringLiteral("^STANDARD GET %1$").arg(slot) << kind << (kind >= 2 && kind <= 6 && kind != 3);
    }
    // The refusal of the position past the count lost on the way is no
    // refusal in words: the count is not confirmed.
    QTest::newRow("selection past the count, its refusal lost") << "^STANDARD SELECT 4 INDEX$" << 1 << false;
}

// A GUID reply that is no UUID has no form a stale or cut reply fails: as
// every value, the instrument is asked again, and the GUID two answers alike
// give is kept; three answers that differ fail the read.
void tst_ColorLibraryInstrumentRead::guidWithoutFormIsAskedAgain_data()
{
    // Occurrences count the askings of the GUID query throughout the library, not for each colour.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("nextKind");   // the answer right after it, too (0: true)
    QTest::addColumn<bool>("reads");
    // The first answer is the previous reply, the second and third are true. Two alike settle it,
    // so the GUID is right.
    QTest::newRow("stale, first colour") << 2 << 1 << 0 << true;
    QTest::newRow("cut short, first colour") << 3 << 1 << 0 << true;
    // The first colour's two askings agree and use up occurrences 1 and 2, so occurrence 3 is the
    // first asking for the second colour.
    QTest::newRow("cut short, second colour") << 3 << 3 << 0 << true;
    // Occurrence 1 is stale, occurrence 2 cut short and occurrence 3 true: three different
    // answers, no two of which agree, so the right one among them cannot be known.
    QTest::newRow("stale, then cut short") << 2 << 1 << 3 << false;
}

// Reads once without a fault for the GUIDs to expect, then again with the faults set.
void tst_ColorLibraryInstrumentRead::guidWithoutFormIsAskedAgain()
{
    QFETCH(int, kind);
    QFETCH(int, occurrence);
    QFETCH(int, nextKind);
    QFETCH(bool, reads);

    Ombrel::ColorLibrary clean;
    QString error;
    QVERIFY2(readInks(clean, &error), qPrintable(error));
    QVERIFY(m_sim.FaultReply("^STANDARD GET GUID$", kind, occurrence, 1, ""));
    // The second fault joins the first on the same pattern, one asking later, so both fall on the
    // same colour.
    if (nextKind)
        QVERIFY(m_sim.FaultReply("^STANDARD GET GUID$", nextKind, occurrence + 1, 1, ""));
    Ombrel::ColorLibrary library;
    // Only a failing read needs something to keep. A read that succeeds starts from an empty
    // library, so the colours can be compared by position.
    if (!reads)
        fillKept(library);
    const bool read = readInks(library, &error);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    // Proves that the faults were met. Without it, a pattern that hit nothing would let the rows
    // that must read pass for the wrong reason.
    QCOMPARE(applied, nextKind ? 2 : 1);
    QCOMPARE(read, reads);
    if (!reads) {
        QVERIFY2(error.contains(QLatin1String("STANDARD GET GUID")), qPrintable(error));
        expectUnchanged(library);
        return;
    }
    QCOMPARE(library.colorCount(), clean.colorCount());
    // Every colour is compared, not only the faulted one, so a stale GUID that ended up on a
    // neighbour shows as well.
    for (int i = 0; i < clean.colorCount(); ++i)
        QCOMPARE(library.colors().at(i)->guid(), clean.colors().at(i)->guid());
}

// A value answered otherwise at its first read alone, by a reply that reads
// as a value of its slot: an empty or blank read-out line (no data under the
// condition), the other read-only mark. The read-out is asked again and the
// numbers two answers give are kept; two reads of the mark that disagree
// fail the read, and the library is left as it was.
void tst_ColorLibraryInstrumentRead::oneAnswerOtherwiseAtItsFirstRead_data()
{
    // The "answer" column is sent in place of the true reply at the first asking alone; the later
    // askings are answered truly.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("reads");
    // An empty line is what a condition without data looks like, so nothing in this one answer
    // shows that it is wrong. Only a further asking brings the spectrum back.
    QTest::newRow("read-out line answered empty") << "^STANDARD GET REFL 1 M2$" << QString() << true;
    QTest::newRow("read-out line answered blanks") << "^STANDARD GET REFL 1 M2$" << "   " << true;
    // "Inks" is read-only.
    QTest::newRow("read-only mark answered writable") << "^LIBRARY GET READONLY$" << "0" << false;
}

void tst_ColorLibraryInstrumentRead::oneAnswerOtherwiseAtItsFirstRead()
{
    QFETCH(QString, pattern);
    QFETCH(QString, answer);
    QFETCH(bool, reads);

    Ombrel::ColorLibrary clean;
    QString error;
    QVERIFY2(readInks(clean, &error), qPrintable(error));
    // Kind 8 with a text answers with that text; the 1 after it limits the fault to the first
    // asking.
    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), 8, 1, 0, answer.toUtf8().constData()));
    Ombrel::ColorLibrary library;
    if (!reads)
        fillKept(library);
    const bool read = readInks(library, &error);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    QCOMPARE(applied, 1);
    // Not a plain comparison, so that the instrument's error is printed when the outcome is not
    // the one expected.
    QVERIFY2(read == reads, qPrintable(error));
    if (!reads) {
        // Cuts the anchors off: "^LIBRARY GET READONLY$" becomes "LIBRARY GET READONLY". This
        // works only while the row's pattern has no other special characters.
        QVERIFY2(error.contains(pattern.mid(1, pattern.size() - 2)), qPrintable(error));
        expectUnchanged(library);
        return;
    }
    QCOMPARE(library.colorCount(), clean.colorCount());
    for (int i = 0; i < clean.colorCount(); ++i) {
        for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
            const Ombrel::EFilter filter = Ombrel::EFilter(f);
            QCOMPARE(library.colors().at(i)->HasReflectanceData(filter), clean.colors().at(i)->HasReflectanceData(filter));
            // Compared exactly and without close: both vectors came from the same instrument
            // through the same channel, so there is no rounding between them.
            QCOMPARE(values(*library.colors().at(i), filter, Ombrel::ColorSpaceSpectral),
                     values(*clean.colors().at(i), filter, Ombrel::ColorSpaceSpectral));
        }
    }
    // The comparison above would also pass if both reads had lost this spectrum. Here it must
    // really be present, since its line is the one that was answered empty.
    QVERIFY(library.colors().at(0)->HasReflectanceData(Ombrel::FilterM2));
}

// The fault here stays on for the whole read, unlike in the tests before it, so asking again helps
// only where the later replies come out right.
void tst_ColorLibraryInstrumentRead::faultedWordsFailTheRead()
{
    QFETCH(QString, pattern);
    QFETCH(int, kind);
    QFETCH(bool, reads);

    Ombrel::ColorLibrary clean;
    QString error;
    QVERIFY2(readInks(clean, &error), qPrintable(error));
    // Occurrence 0 stands for every asking of the query.
    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), kind, 0, 1, ""));
    Ombrel::ColorLibrary library;
    if (!reads)
        fillKept(library);
    const bool read = readInks(library, &error);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    // The number of askings depends on the query and the kind of fault, so the test only asks that
    // the fault was met at all.
    QVERIFY(applied > 0);
    QCOMPARE(read, reads);
    if (!reads) {
        expectUnchanged(library);
        return;
    }
    // Padding is the channel's: exactly what the clean read gave.
    QCOMPARE(library.colorCount(), clean.colorCount());
    for (int i = 0; i < clean.colorCount(); ++i) {
        const ColorLibraryColor& want = *clean.colors().at(i);
        const ColorLibraryColor& got = *library.colors().at(i);
        // The faulted words include the kind, condition, density status and illuminant/observer of
        // the first tolerance, and this one comparison covers them.
        QCOMPARE(got.tolerances(), want.tolerances());
        for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
            const auto* wantLab = want.colorData(Ombrel::EFilter(f), Ombrel::ColorSpaceLab);
            const auto* gotLab = got.colorData(Ombrel::EFilter(f), Ombrel::ColorSpaceLab);
            QCOMPARE(gotLab != nullptr, wantLab != nullptr);
            if (wantLab) {
                // Exact, as both sides were read back from the instrument. The specification
                // follows separately, because a condition or observer taken wrongly would leave
                // the numbers as they are.
                QCOMPARE(values(got, Ombrel::EFilter(f), Ombrel::ColorSpaceLab),
                         values(want, Ombrel::EFilter(f), Ombrel::ColorSpaceLab));
                QCOMPARE(gotLab->specification()->illum(), wantLab->specification()->illum());
                QCOMPARE(gotLab->specification()->observer(), wantLab->specification()->observer());
            }
            const auto* wantDensity = densityOf(want, Ombrel::EFilter(f));
            const auto* gotDensity = densityOf(got, Ombrel::EFilter(f));
            QCOMPARE(gotDensity != nullptr, wantDensity != nullptr);
            if (wantDensity) {
                // The two words of the density that the rows fault: its status and its white base.
                QCOMPARE(gotDensity->densityStatus(), wantDensity->densityStatus());
                QCOMPARE(gotDensity->whiteBase(), wantDensity->whiteBase());
            }
        }
    }
}

// Every row must fail the read, name what failed and leave the target alone. The target holds a
// colour from the start, because an empty one could not show that a failed read cleared it.
void tst_ColorLibraryInstrumentRead::malformedRepliesFailTheRead()
{
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(QString, named);

    SimulatedInstrument::answer(m_sim, pattern.toUtf8(), reply);
    Ombrel::ColorLibrary library;
    fillKept(library);
    QString error;
    QVERIFY(!readInks(library, &error));
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.FailCommands(nullptr, 0);
    QVERIFY2(error.contains(named), qPrintable(error));
    expectUnchanged(library);
}

// A standard with one tolerance written through the program, one reply of its
// first tolerance replaced; the tolerance read back.
void tst_ColorLibraryInstrumentRead::toleranceKinds_data()
{
    // The tolerance is written with "writtenKind" and "writtenValues", then one reply about it is
    // replaced. The last three columns describe the tolerance after the read; places they leave
    // out must be 0.
    QTest::addColumn<int>("writtenKind");
    QTest::addColumn<QVector<double>>("writtenValues");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("type");                    // -1: no tolerance read
    QTest::addColumn<QVector<double>>("limits");      // values 1..
    QTest::addColumn<QVector<double>>("coefficients"); // coefficients 1..3

    // The written limits are all 9, so any 9 read back would mean that the reply was not used. The
    // 0 in the middle has to keep its place, or 2.0 would become the second limit.
    QTest::newRow("dLab by position") << int(Tolerance::ToleranceDLab) << QVector<double>{9, 9, 9} << "HIGH 1"
                                      << "1.5 0 2.0" << int(Tolerance::ToleranceDLab) << QVector<double>{1.5, 0, 2}
                                      << QVector<double>{0, 0, 0};
    // Written value 1 is the limit and values 2 to 4 are the coefficients. The reply replaces the
    // limit only, and the three ones must come back as coefficients, not as limits.
    QTest::newRow("dE94 coefficients") << int(Tolerance::ToleranceDE94) << QVector<double>{2, 1, 1, 1} << "HIGH 1"
                                       << "2" << int(Tolerance::ToleranceDE94) << QVector<double>{2, 0}
                                       << QVector<double>{1, 1, 1};
    // As above with two coefficients: the written 2 and 1 come back as coefficients 1 and 2, and
    // the third is 0.
    QTest::newRow("dEcmc coefficients") << int(Tolerance::ToleranceDEcmc) << QVector<double>{1, 2, 1} << "HIGH 1"
                                        << "1" << int(Tolerance::ToleranceDEcmc) << QVector<double>{1, 0}
                                        << QVector<double>{2, 1, 0};
    // The sixth written value, 0.5, comes back as coefficient 1. With no spot limit in the reply
    // it is not a wavelength, so value 6 stays 0.
    QTest::newRow("dDensity by position") << int(Tolerance::ToleranceDDensity)
                                          << QVector<double>{0, 0, 0, 0, 0, 0.5} << "HIGH 1" << "0 0.12 0 0 0"
                                          << int(Tolerance::ToleranceDDensity) << QVector<double>{0, 0.12, 0, 0, 0}
                                          << QVector<double>{0.5, 0, 0};
    // The counterpart of the row above: the first number of the reply, 0.15, is expected as value
    // 5, the spot limit, and value 1 is 0. The written 560 then comes back both as value 6 and as
    // coefficient 1.
    QTest::newRow("dDensity spot limit and wavelength") << int(Tolerance::ToleranceDDensity)
                                                        << QVector<double>{0.1, 0.12, 0, 0, 0.15, 560} << "HIGH 1"
                                                        << "0.15 0.12 0 0" << int(Tolerance::ToleranceDDensity)
                                                        << QVector<double>{0, 0.12, 0, 0, 0.15, 560}
                                                        << QVector<double>{560, 0, 0};
    // This kind has a single limit. The reply holds two positive numbers, 0.12 and 0.15, and the
    // later one becomes value 1, with nothing left in the other places.
    QTest::newRow("spectral density: last positive limit") << int(Tolerance::ToleranceDSpectralDensity)
                                                           << QVector<double>{1} << "HIGH 1" << "0 0.12 0 0.15"
                                                           << int(Tolerance::ToleranceDSpectralDensity)
                                                           << QVector<double>{0.15, 0, 0, 0}
                                                           << QVector<double>{0, 0, 0};
    // Ten limits are kept in order and the eleventh is dropped without failing the read.
    QTest::newRow("an eleventh limit is ignored") << int(Tolerance::ToleranceSpread) << QVector<double>{1} << "HIGH 1"
                                                  << "1 2 3 4 5 6 7 8 9 10 11" << int(Tolerance::ToleranceSpread)
                                                  << QVector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                                  << QVector<double>{0, 0, 0};
    // Only the kind is replaced: the tolerance was written as dE with the limit 4, and the read
    // must take "DLAB" as dLab and keep the 4 as its first limit.
    QTest::newRow("kind in capitals") << int(Tolerance::ToleranceDE) << QVector<double>{4} << "TYPE 1" << "DLAB"
                                      << int(Tolerance::ToleranceDLab) << QVector<double>{4, 0, 0, 0}
                                      << QVector<double>{0, 0, 0};
    // A tolerance without a kind is no tolerance: it is left out of the list, and the read still
    // succeeds.
    QTest::newRow("none in any case") << int(Tolerance::ToleranceDE) << QVector<double>{4} << "TYPE 1" << "None"
                                      << -1 << QVector<double>{} << QVector<double>{};
    // Here the count says there is none, although a tolerance was written.
    QTest::newRow("count 0") << int(Tolerance::ToleranceDE) << QVector<double>{4} << "COUNT" << "0" << -1
                             << QVector<double>{} << QVector<double>{};
}

void tst_ColorLibraryInstrumentRead::toleranceKinds()
{
    QFETCH(int, writtenKind);
    QFETCH(QVector<double>, writtenValues);
    QFETCH(QString, query);
    QFETCH(QString, reply);
    QFETCH(int, type);
    QFETCH(QVector<double>, limits);
    QFETCH(QVector<double>, coefficients);

    // A library of its own with one colour and one tolerance, so that position 1 and tolerance 1
    // in the pattern can mean nothing else.
    Ombrel::ColorLibrary written;
    written.setName(QStringLiteral("Tolerances"));
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("T"));
    // The instrument takes only colours that carry colour data.
    color->setColorData(lab(50, 0, 0, Ombrel::FilterM2), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    color->addTolerance(tolerance(Tolerance::EToleranceType(writtenKind), writtenValues, Ombrel::FilterM2));
    written.AddColor(color);
    InstrumentSource source(nullptr);
    QString name = written.name();
    QVERIFY2(source.DidSetColorLibrary(written, name), qPrintable(source.lastTransferError()));

    // Set after the write, so that only the read meets the replaced reply.
    SimulatedInstrument::answer(m_sim, QStringLiteral("^STANDARD GET TOLERANCE 1 %1$").arg(query).toUtf8(), reply);
    Ombrel::ColorLibrary library;
    const bool read = InstrumentLibraryReader::readColorLibrary(source, library, name);
    m_sim.AnswerCommands(nullptr, nullptr);
    QVERIFY2(read, qPrintable(source.lastTransferError()));
    const QList<Tolerance>& tolerances = library.colors().first()->tolerances();
    // A type below 0 means that no tolerance may have been read; the other columns are empty then.
    if (type < 0) {
        QVERIFY(tolerances.isEmpty());
        return;
    }
    QCOMPARE(tolerances.size(), 1);
    const Tolerance& t = tolerances.first();
    QCOMPARE(int(t.GetToleranceType()), type);
    // The condition and the illuminant/observer are not replaced in any row, so they must come
    // back as written.
    QCOMPARE(t.FilterCategory, Ombrel::FilterM2);
    QCOMPARE(t.IllumObs, QStringLiteral("D65/10"));
    QCOMPARE(t.GetToleranceColorType(), Ombrel::ColorTypeNone);
    // Goes over values 1 to ValueCount - 1. QVector::value gives 0 past the end, so places a row
    // does not list are checked to be 0 and not skipped.
    for (int i = 0; i < Tolerance::ValueCount - 1; ++i)
        QCOMPARE(t.GetValue(i + 1), limits.value(i));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(t.GetCoefficient(i + 1), coefficients.value(i));
}

// With every reply garbage the read can fail at its very first command, so only the presence of a
// message is asked for, not its text.
void tst_ColorLibraryInstrumentRead::garbageRepliesFailTheRead()
{
    m_sim.GarbageReplies(1);
    Ombrel::ColorLibrary library;
    fillKept(library);
    QString error;
    QVERIFY(!readInks(library, &error));
    m_sim.GarbageReplies(0);
    QVERIFY(!error.isEmpty());
    expectUnchanged(library);
}

void tst_ColorLibraryInstrumentRead::disconnectionFailsTheRead_data()
{
    // How far into the read the cable is pulled, in per mille of its commands:
    // the selection, the listing, each query step, the very last command.
    QTest::addColumn<int>("perMille");
    // Closer together at the start, where the selection and the listing take up few commands.
    for (const int p : {0, 20, 60, 150, 300, 500, 700, 900, 1000})
        QTest::newRow(qPrintable(QString::number(p))) << p;
}

// Counts the commands of a whole read first, then pulls the cable at the row's share of them, so
// the rows keep their places when the read takes more or fewer commands.
void tst_ColorLibraryInstrumentRead::disconnectionFailsTheRead()
{
    QFETCH(int, perMille);
    Ombrel::ColorLibrary whole;
    QVERIFY(readInks(whole));
    // init cleared the log and only the read above has filled it, so this is the length of one
    // read.
    const int total = SimulatedInstrument::commands(m_sim).size();
    // With a short log several rows would fall on the same command and test nothing new.
    QVERIFY2(total > 50, qPrintable(QString::number(total)));
    QVERIFY(SimulatedInstrument::connect());

    // For 400 commands, 20 per mille is the 8th. The bounds matter at the ends: 0 becomes 1, and
    // 1000 becomes 399, since a cable pulled after the last command would let the read succeed.
    m_sim.DisconnectAfter(qBound(1, total * perMille / 1000, total - 1));
    Ombrel::ColorLibrary library;
    fillKept(library);
    QString error;
    QVERIFY(!readInks(library, &error));
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    // The message must tell of the lost connection at whatever command it came, not of a reply
    // that could not be read.
    QVERIFY2(error.contains(QStringLiteral("no longer connected")), qPrintable(error));
    expectUnchanged(library);
}

void tst_ColorLibraryInstrumentRead::unknownLibraryFails()
{
    InstrumentSource source(nullptr);
    Ombrel::ColorLibrary library;
    fillKept(library);
    QVERIFY(!InstrumentLibraryReader::readColorLibrary(source, library, QStringLiteral("No Such")));
    QVERIFY(source.lastTransferError().contains(QStringLiteral("No Such")));
    expectUnchanged(library);
    // The whole log is compared: after the refused selection no other command may follow, neither
    // a second try nor a query that the library selected before would answer. The blank in the
    // name travels as an escape.
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList{QStringLiteral("LIBRARY SELECT No\\u0020Such")});
}

// Checks the limit from both sides: nine sets are refused before anything is sent, and eight are
// written.
void tst_ColorLibraryInstrumentRead::colourWithMoreDataSetsThanSlotsIsNotWritten()
{
    // L*a*b* and L*C*h under M0..M3 and a density: nine sets for eight slots.
    Ombrel::ColorLibrary library;
    library.setName(QStringLiteral("Full"));
    // Stands before the colour that does not fit. If the colours were checked one by one while
    // writing, this one would already have left commands in the log.
    auto* fits = new ColorLibraryColor;
    fits->setName(QStringLiteral("Fits"));
    library.AddColor(fits);
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("Too many"));
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        color->setColorData(lab(50, 1, 2, Ombrel::EFilter(f)), Ombrel::EFilter(f), Ombrel::ColorSpaceLab);
        color->setColorData(lab(50, 3, 4, Ombrel::EFilter(f)), Ombrel::EFilter(f), Ombrel::ColorSpaceLch);
    }
    ColorLibraryColor::ColorDataDensity density;
    density.setDensityValue(1.0);
    color->setColorData(density, Ombrel::FilterM0, Ombrel::ColorSpaceDensity);
    library.AddColor(color);

    InstrumentSource source(nullptr);
    QString name = library.name();
    QVERIFY(!source.DidSetColorLibrary(library, name));
    QVERIFY2(source.lastTransferError().contains(QStringLiteral("Too many")), qPrintable(source.lastTransferError()));
    // The refusal has to come before the first command, so that the instrument is not left with
    // half a library.
    QVERIFY(SimulatedInstrument::commands(m_sim).isEmpty());

    // Takes the density away again and leaves the eight L*a*b* and L*C*h sets, which fill the
    // slots exactly and must be accepted. The pointer still reaches the colour within the library.
    color->clearColorData(Ombrel::ColorSpaceDensity);
    QVERIFY2(source.DidSetColorLibrary(library, name), qPrintable(source.lastTransferError()));
}

// Supplies main. The moc file is included below because the class with Q_OBJECT is declared in
// this source and not in a header.
QTEST_MAIN(tst_ColorLibraryInstrumentRead)
#include "tst_ColorLibraryInstrumentRead.moc"
