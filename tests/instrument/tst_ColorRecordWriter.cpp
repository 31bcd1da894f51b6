/*
 * Checks the command list that ColorRecordWriter builds from a ColorLibraryColor, line by line and
 * in order. Small helpers make the colours, and record() runs DidBuildRecord and turns the result
 * into the text lines that the tests compare; table-driven tests take their rows from the matching
 * _data methods. The worked example goes further: it sends its commands through ReplyReader to the
 * simulated instrument, then reads back the command log and the stored standard. That path depends
 * on m_sim, which initTestCase loads before the tests run. The number tests hold the writer's own
 * formatting against QString::number.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorRecordWriter.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "Utilities.h"

#include <QStandardPaths>
#include <QtTest>

#include <cstring>

using Ombrel::ColorLibraryColor;
using Command = ColorRecordWriter::Command;

// The record of one colour standard: its commands, number formats, the commands
// left out for want of a word the instrument knows, the data it refuses, and
// the record as the simulated instrument takes it.
class tst_ColorRecordWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void workedExampleOnTheInstrument();
    void numberFormats_data();
    void numberFormats();
    void numbersAsQtWritesThem_data();
    void numbersAsQtWritesThem();
    void spectralOnly();
    void colorDataCarried_data();
    void colorDataCarried();
    void slotsFollowConditionsThenSpaces();
    void illumObsOnlyWithASpecification();
    void densitySlots_data();
    void densitySlots();
    void toleranceCommands_data();
    void toleranceCommands();
    void recipeNotes();
    void refusedData_data();
    void refusedData();
    void illumObsFromTheVocabularyOnly_data();
    void illumObsFromTheVocabularyOnly();

private:
    // Control handle of the simulated instrument, filled by load() in initTestCase. The worked
    // example uses it to reset the instrument, plant libraries and read the command log.
    OmbrelSimControl m_sim;
};

namespace {

// Gives 31 reflectances as fractions, from 0.10 in steps of 0.02 up to 0.70. The count matters:
// refusedData shows that 30 or 32 values make the writer refuse the colour.
QVector<double> spectrum()
{
    QVector<double> values;
    for (int i = 0; i < 31; ++i)
        values << (10 + 2 * i) / 100.0;
    return values;
}

// The same 31 values as the writer should print them, in percent: "10 12 14" and so on up to "70".
// The formula repeats the one in spectrum(), so the two must change together.
QString spectrumPercent()
{
    QStringList texts;
    for (int i = 0; i < 31; ++i)
        texts << QString::number(10 + 2 * i);
    return texts.join(QLatin1Char(' '));
}

// Three coordinates, used for both L*a*b* and L*C*h data. The specification names FilterM1
// whatever condition the caller then files the data under.
ColorLibraryColor::ColorDataLabLch lab(double a, double b, double c, const QString& illum = QStringLiteral("D50"),
                                       int observer = 2)
{
    ColorLibraryColor::ColorDataLabLch data(QVector<double>{a, b, c});
    // A null illuminant leaves the data without a specification, while an empty but non-null
    // string still sets one. illumObsOnlyWithASpecification needs both cases, so this must not
    // become isEmpty().
    if (!illum.isNull())
        data.setSpecification(Ombrel::DefaultColorSpecification(Ombrel::FilterM1, illum, observer));
    return data;
}

// One density reading. The wavelength shows up in the record only for density colour 1; the
// default white base is the one written as MinusPaper.
ColorLibraryColor::ColorDataDensity density(int color, Ombrel::EDensitySts status, double value, int nm = 0,
                                            Ombrel::EWhiteBase whiteBase = Ombrel::WhiteBasePaper)
{
    ColorLibraryColor::ColorDataDensity data;
    data.setDensityColor(color);
    data.setDensityStatus(status);
    data.setDensityValue(value);
    data.setSingleWaveLength(nm);
    data.setWhiteBase(whiteBase);
    return data;
}

// The worked example: the fifth colour of its library.
ColorLibraryColor warmRed()
{
    ColorLibraryColor color;
    color.setName(QStringLiteral("Warm Red"));
    color.setGuid(QStringLiteral("7f3c9a10-2b4d-4e8f-9a61-0c5d2e8b4f17"));
    // One entry of each kind: the spectrum becomes a REFL line, while the L*a*b* and density data
    // take slots 1 and 2.
    color.setColorData(ColorLibraryColor::ColorDataDoubles(spectrum()), Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
    color.setColorData(lab(45.5, 68.25, 50), Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    color.setColorData(density(3, Ombrel::DensityStatusT, 1.42), Ombrel::FilterM2, Ombrel::ColorSpaceDensity);
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::ToleranceDE00);
    // Value 1 is the limit, 2.5, sent as HIGH and negated as LOW. Values 2 to 4 appear twice in
    // the record: after the limit in HIGH and LOW, and as the first three numbers of COEF.
    tolerance.SetValue(1, 2.5);
    for (int i = 2; i <= 4; ++i)
        tolerance.SetValue(i, 1);
    tolerance.FilterCategory = Ombrel::FilterM1;
    tolerance.IllumObs = QStringLiteral("D50/2");
    color.addTolerance(tolerance);
    return color;
}

// The command lines as the channel sends them.
QStringList lines(const QVector<Command>& commands)
{
    QStringList out;
    for (const Command& c : commands)
        out << (c.argument.isEmpty() ? c.command : c.command + QLatin1Char(' ') + Utilities::wcs2ucn(c.argument));
    return out;
}

// Builds the record and returns its lines. The position counts from zero and STORE from one, so
// the default 0 ends in "STANDARD STORE 1". A refusal only logs a warning here and leaves no
// lines, so tests that expect a refusal call DidBuildRecord themselves.
QStringList record(const ColorLibraryColor& color, unsigned long position = 0)
{
    QVector<Command> commands;
    QString error;
    if (!ColorRecordWriter::DidBuildRecord(position, color, commands, &error))
        qWarning() << error;
    return lines(commands);
}

// Keeps the lines that begin with the prefix, in record order, so that a test can look at one
// command without fixing the whole record.
QStringList matching(const QStringList& all, const QString& prefix)
{
    QStringList out;
    for (const QString& line : all) {
        if (line.startsWith(prefix))
            out << line;
    }
    return out;
}

// A colour with a name and no GUID. Its record opens with the NEW, NAME and GUID lines, which is
// why many tests start looking at index 3.
ColorLibraryColor named(const QString& name)
{
    ColorLibraryColor color;
    color.setName(name);
    return color;
}

} // namespace

void tst_ColorRecordWriter::initTestCase()
{
    // Must come before load(), so that standard paths looked up from then on point to Qt's test
    // locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_ColorRecordWriter::cleanupTestCase()
{
    // Releases the library behind the global instrument object once the last test has run.
    spectro.FreeDLL();
}

void tst_ColorRecordWriter::workedExampleOnTheInstrument()
{
    // A library that holds four standards, so that the fifth colour is appended.
    m_sim.Reset();
    QVERIFY(SimulatedContent::setList(
        m_sim, QStringLiteral("libraries"),
        QJsonArray{SimulatedContent::library(QStringLiteral("Reds"), {"S1", "S2", "S3", "S4"})}));
    // The library list is planted before the connection is made, and "Reds" has to be selected
    // before the record is sent, since the STANDARD commands themselves name no library.
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(ReplyReader::ask(QStringLiteral("LIBRARY SELECT"), QStringLiteral("Reds")).answered());
    // Clearing the log after LIBRARY SELECT leaves only the record in it, so the comparison below
    // can demand an exact match from the first line to the last.
    m_sim.ClearCommandLog();

    QVector<Command> commands;
    // Position 4 is the fifth place and ends in "STANDARD STORE 5", one past the four standards S1
    // to S4.
    QVERIFY(ColorRecordWriter::DidBuildRecord(4, warmRed(), commands));
    for (const Command& c : commands)
        QVERIFY2(ReplyReader::ask(c.command, c.argument).answered(), qPrintable(c.command));

    // The whole order in one place: new standard, name and GUID, reflectance, colour slots,
    // tolerances, and STORE last. The M1 slot precedes the M2 slot. Density colour 3 puts 1.42 in
    // the second of four places, and the L*a*b* line pads its fourth place with "0.0" where
    // density uses "0".
    const QStringList expected{
        QStringLiteral("STANDARD SET NEW"),
        QStringLiteral("STANDARD SET NAME Warm\\u0020Red"),
        QStringLiteral("STANDARD SET GUID 7f3c9a10-2b4d-4e8f-9a61-0c5d2e8b4f17"),
        QStringLiteral("STANDARD SET REFL M1 ") + spectrumPercent(),
        QStringLiteral("STANDARD SET COLORSPACE ENABLE 1"),
        QStringLiteral("STANDARD SET COLORSPACE TYPE 1 LAB"),
        QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS 1 D50/2"),
        QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER 1 M1"),
        QStringLiteral("STANDARD SET COLORSPACE DATA 1 45.5 68.25 50 0.0"),
        QStringLiteral("STANDARD SET COLORSPACE ENABLE 2"),
        QStringLiteral("STANDARD SET COLORSPACE TYPE 2 DENSITY"),
        QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER 2 M2"),
        QStringLiteral("STANDARD SET DENSITYBASE MinusPaper"),
        QStringLiteral("STANDARD SET COLORSPACE DENSITYSTATUS 2 T"),
        QStringLiteral("STANDARD SET COLORSPACE DATA 2 0 1.42 0 0"),
        QStringLiteral("STANDARD SET TOLERANCE TYPE 1 dE00"),
        QStringLiteral("STANDARD SET TOLERANCE HIGH 1 2.5 1 1 1"),
        QStringLiteral("STANDARD SET TOLERANCE LOW 1 -2.5 -1 -1 -1"),
        QStringLiteral("STANDARD SET TOLERANCE COEF 1 1 1 1 0 0"),
        QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER 1 M1"),
        QStringLiteral("STANDARD SET TOLERANCE ILLUMOBS 1 D50/2"),
        QStringLiteral("STANDARD SET TOLERANCE ENABLE 1"),
        QStringLiteral("STANDARD SET CALSTD VOKZ"),
        QStringLiteral("STANDARD STORE 5"),
    };
    QCOMPARE(SimulatedInstrument::commands(m_sim), expected);

    // The instrument keeps what the record says.
    const QJsonArray kept = SimulatedContent::list(m_sim, QStringLiteral("libraries"))
                                .at(0).toObject().value(QStringLiteral("standards")).toArray();
    // Five entries mean the colour was added after the four planted ones and replaced none of
    // them.
    QCOMPARE(kept.size(), 5);
    const QJsonObject fifth = kept.at(4).toObject();
    QCOMPARE(fifth.value(QStringLiteral("name")).toString(), QStringLiteral("Warm Red"));
    // Index 30 is the last of the 31 values: 0.70 in the colour, sent and kept as 70 percent.
    QCOMPARE(fifth.value(QStringLiteral("reflectance")).toObject().value(QStringLiteral("M1")).toArray().at(30).toDouble(),
             70.0);
    QCOMPARE(fifth.value(QStringLiteral("colorSpaces")).toArray().size(), 2);
    QCOMPARE(fifth.value(QStringLiteral("tolerances")).toArray().at(0).toObject().value(QStringLiteral("type")).toString(),
             QStringLiteral("dE00"));
}

void tst_ColorRecordWriter::numberFormats_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("two decimals") << "number" << 52.25 << "52.25";
    QTest::newRow("whole") << "number" << 50.0 << "50";
    QTest::newRow("zero") << "number" << 0.0 << "0";
    // The sign of zero has to go; otherwise the LOW line of a tolerance, which negates its limits,
    // could show "-0" for a limit of 0.
    QTest::newRow("negative zero") << "number" << -0.0 << "0";
    // Six significant digits, not six decimals: 68.123456 becomes 68.1235. By the same rule
    // 1234567 has one digit too many and changes to exponent form.
    QTest::newRow("six digits") << "number" << 68.123456 << "68.1235";
    QTest::newRow("small: exponent") << "number" << 1.2e-05 << "1.2e-05";
    QTest::newRow("large: exponent") << "number" << 1234567.0 << "1.23457e+06";
    QTest::newRow("negative") << "number" << -2.5 << "-2.5";
    QTest::newRow("reflectance") << "reflectance" << 0.8523 << "85.23";
    QTest::newRow("reflectance whole") << "reflectance" << 0.05 << "5";
    // 0.4567 is 45.67 percent, rounded to 45.7. The next row shows that a whole percentage gets no
    // ".0".
    QTest::newRow("recipe") << "recipe" << 0.4567 << "45.7";
    QTest::newRow("recipe whole") << "recipe" << 0.25 << "25";
}

void tst_ColorRecordWriter::numberFormats()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Any kind other than "number" and "reflectance" falls through to the recipe formatter, so a
    // misspelt kind in a new row would test that one.
    const QString formatted = kind == QLatin1String("number")        ? ColorRecordWriter::FormatNumber(value)
                            : kind == QLatin1String("reflectance") ? ColorRecordWriter::FormatReflectance(value)
                                                                   : ColorRecordWriter::FormatRecipeAmount(value);
    QCOMPARE(formatted, text);
}

// The writer lays numbers out itself; a record must carry exactly what
// QString::number(value, 'g', 6) gives, so that lines are the same whichever
// way they are made: rounding ties, carries into a new digit, the edges of
// the exponent form and values from the whole range of doubles.
void tst_ColorRecordWriter::numbersAsQtWritesThem_data()
{
    QTest::addColumn<QVector<double>>("values");

    // 3.140625 and 1234565 are held exactly in binary, so their seventh digit is a true tie
    // between two six-digit results, and the rounding rule alone decides.
    QTest::newRow("ties of the seventh digit") << QVector<double>{3.140625, 12.34375, 0.15625, 1234565.0, 1234575.0,
                                                                  8.0000005e-1, 100.0009765625, 2.0000005};
    // Rounding can add a digit and with it change the form: 999999.4 stays 999999, but 999999.5
    // rounds up to a million and is written 1e+06.
    QTest::newRow("carries") << QVector<double>{999999.5, 999999.4, 99.99995, 9.9999950e-5, 0.000999999, 9999995.0};
    // The 'g' format turns to an exponent below 1e-4 and from 1e6 at six digits: 0.0001 and 999999
    // are plain, 1e-05 and 1e+06 are not. The last three values are the largest double, the
    // smallest subnormal and the smallest normal one.
    QTest::newRow("exponent edges") << QVector<double>{1e-4, 9.9999e-5, 1e-5, 1e6, 999999.0, 123456.0, 1e100, 1e-100,
                                                       1.7976931348623157e308, 5e-324, 2.2250738585072014e-308};
    QTest::newRow("signs and specials") << QVector<double>{-0.0, 0.0, -1.5, -1e-7, -1e7, qInf(), -qInf(), qQNaN()};

    QVector<double> reflectances;
    QVector<double> anyDouble;
    // State of a xorshift generator. The fixed seed gives the same values on each run, so a
    // failure can be repeated; it must not be zero, because a zero state would stay zero.
    quint64 state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 100000; ++i) {
        // Two kinds of percentage per round: a multiple of 0.000001 from 0 to 100, whose short
        // decimals come near rounding ties, and a value built from 53 random bits, from 0 up to
        // but not including 100.
        reflectances << double(next() % 100000001) / 1000000.0 << double(next() >> 11) / double(1ULL << 53) * 100.0;
        const quint64 bits = next();
        double value = 0;
        // Copying the bits lets any pattern occur, including subnormals, infinities and NaNs,
        // which arithmetic on random numbers would hardly reach.
        std::memcpy(&value, &bits, sizeof value);
        anyDouble << value;
    }
    QTest::newRow("percentages") << reflectances;
    QTest::newRow("any bit pattern") << anyDouble;
}

void tst_ColorRecordWriter::numbersAsQtWritesThem()
{
    QFETCH(QVector<double>, values);
    for (const double value : values) {
        // Adding 0.0 turns -0.0 into 0.0 and changes no other number, so the expected text for
        // negative zero is "0", as numberFormats also demands.
        const QString expected = QString::number(value + 0.0, 'g', 6);
        // The texts are compared, not the numbers, so NaN can be checked like any other value. The
        // loop stops at the first difference and reports the value with 17 digits, enough to
        // recover the exact double.
        if (ColorRecordWriter::FormatNumber(value) != expected)
            QFAIL(qPrintable(QStringLiteral("%1: %2, not %3")
                                 .arg(QString::number(value, 'g', 17), ColorRecordWriter::FormatNumber(value), expected)));
    }
}

// Three spectra go in and two REFL lines come out, and the colour is still accepted. Spectra take
// no COLORSPACE slot, and without a tolerance there is no CALSTD line.
void tst_ColorRecordWriter::spectralOnly()
{
    ColorLibraryColor color = named(QStringLiteral("Paper"));
    color.setColorData(ColorLibraryColor::ColorDataDoubles(spectrum()), Ombrel::FilterM0, Ombrel::ColorSpaceSpectral);
    color.setColorData(ColorLibraryColor::ColorDataDoubles(spectrum()), Ombrel::FilterM2, Ombrel::ColorSpaceSpectral);
    // Data under no measurement condition cannot be filed: its line would be malformed.
    color.setColorData(ColorLibraryColor::ColorDataDoubles(spectrum()), Ombrel::FilterNone, Ombrel::ColorSpaceSpectral);
    QCOMPARE(record(color, 0), (QStringList{
                                   QStringLiteral("STANDARD SET NEW"),
                                   QStringLiteral("STANDARD SET NAME Paper"),
                                   QStringLiteral("STANDARD SET GUID"),
                                   QStringLiteral("STANDARD SET REFL M0 ") + spectrumPercent(),
                                   QStringLiteral("STANDARD SET REFL M2 ") + spectrumPercent(),
                                   QStringLiteral("STANDARD STORE 1"),
                               }));
}

void tst_ColorRecordWriter::colorDataCarried_data()
{
    // The last column is the expected answer of ArrivesWithoutColorData: true when nothing of the
    // colour's data would be left in its record.
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("space");
    QTest::addColumn<bool>("empty");
    QTest::newRow("spectrum under M1") << int(Ombrel::FilterM1) << int(Ombrel::ColorSpaceSpectral) << false;
    // Its reflectance line would carry no condition word: left out, nothing else remains.
    QTest::newRow("spectrum under no condition") << int(Ombrel::FilterNone) << int(Ombrel::ColorSpaceSpectral) << true;
    // A slot needs no condition: the values go.
    QTest::newRow("L*a*b* under no condition") << int(Ombrel::FilterNone) << int(Ombrel::ColorSpaceLab) << false;
    // -1 matches neither branch of the test, so the colour has only its name.
    QTest::newRow("nothing") << -1 << -1 << true;
}

void tst_ColorRecordWriter::colorDataCarried()
{
    QFETCH(int, filter);
    QFETCH(int, space);
    QFETCH(bool, empty);
    ColorLibraryColor color = named(QStringLiteral("C"));
    if (space == Ombrel::ColorSpaceSpectral)
        color.setColorData(ColorLibraryColor::ColorDataDoubles(spectrum()), Ombrel::EFilter(filter),
                           Ombrel::ColorSpaceSpectral);
    else if (space == Ombrel::ColorSpaceLab)
        color.setColorData(lab(50, 1, 2), Ombrel::EFilter(filter), Ombrel::ColorSpaceLab);
    // The check has to agree with what DidBuildRecord leaves out: a spectrum under no condition
    // counts as absent, as spectralOnly shows, while L*a*b* values there still count.
    QCOMPARE(ColorRecordWriter::ArrivesWithoutColorData(color), empty);
}

// The data is added out of order on purpose: M2, M2, M0, M1. Slots are numbered by condition
// first, so M0 takes slot 1, M1 slot 2 and M2 slots 3 and 4, with L*a*b* before L*C*h within M2.
void tst_ColorRecordWriter::slotsFollowConditionsThenSpaces()
{
    ColorLibraryColor color = named(QStringLiteral("C"));
    color.setCloudColor(true);
    color.setColorData(lab(50, 1, 2), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    color.setColorData(lab(50, 10, 20), Ombrel::FilterM2, Ombrel::ColorSpaceLch);
    color.setColorData(lab(60, 3, 4), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(density(2, Ombrel::DensityStatusE, 1.1), Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    const QStringList all = record(color, 2);
    // setCloudColor adds this line straight after the GUID and ahead of the first slot.
    QCOMPARE(all.at(3), QStringLiteral("STANDARD SET FILETYPE VIRENTA"));
    QCOMPARE(matching(all, QStringLiteral("STANDARD SET COLORSPACE TYPE")),
             (QStringList{QStringLiteral("STANDARD SET COLORSPACE TYPE 1 LAB"),
                          QStringLiteral("STANDARD SET COLORSPACE TYPE 2 DENSITY"),
                          QStringLiteral("STANDARD SET COLORSPACE TYPE 3 LAB"),
                          QStringLiteral("STANDARD SET COLORSPACE TYPE 4 LCH")}));
    // The L*C*h values are sent as they were given, 50 10 20, with no conversion.
    QCOMPARE(matching(all, QStringLiteral("STANDARD SET COLORSPACE DATA 4")),
             QStringList{QStringLiteral("STANDARD SET COLORSPACE DATA 4 50 10 20 0.0")});
    QCOMPARE(all.last(), QStringLiteral("STANDARD STORE 3"));
}

// The three colours take slots 1 to 3, but only the third has an illuminant. A missing or empty
// one just drops the ILLUMOBS line and the record is still built, unlike an unknown one, which
// refuses the whole colour.
void tst_ColorRecordWriter::illumObsOnlyWithASpecification()
{
    ColorLibraryColor color = named(QStringLiteral("C"));
    color.setColorData(lab(50, 1, 2, QString()), Ombrel::FilterM0, Ombrel::ColorSpaceLab);
    color.setColorData(lab(50, 1, 2, QStringLiteral("")), Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    color.setColorData(lab(50, 1, 2, QStringLiteral("D65"), 10), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    QCOMPARE(matching(record(color), QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS")),
             QStringList{QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS 3 D65/10")});
}

void tst_ColorRecordWriter::densitySlots_data()
{
    // Plain integers stand for the enums so that rows can hold values with no word. White base 1
    // gives MinusPaper, 2 gives Absolute and 0 gives no DENSITYBASE line.
    QTest::addColumn<int>("densityColor");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("whiteBase");
    QTest::addColumn<QStringList>("expected"); // the slot's commands

    const QString e = QStringLiteral("STANDARD SET COLORSPACE ENABLE 1");
    const QString t = QStringLiteral("STANDARD SET COLORSPACE TYPE 1 DENSITY");
    const QString f = QStringLiteral("STANDARD SET COLORSPACE ILLUMFILTER 1 M1");
    const QString paper = QStringLiteral("STANDARD SET DENSITYBASE MinusPaper");
    // Density colour 1 is the spot reading: the value comes first and its wavelength second, 0.85
    // 520 0 0. Status 0 is written as SPECTRAL here, though the last row shows it has no word for
    // another colour.
    QTest::newRow("spot at 520 nm") << 1 << 0 << 1
                                    << QStringList{e, t, f, paper,
                                                   QStringLiteral("STANDARD SET COLORSPACE DENSITYSTATUS 1 SPECTRAL"),
                                                   QStringLiteral("STANDARD SET COLORSPACE DATA 1 0.85 520 0 0")};
    QTest::newRow("black, absolute") << 5 << 1 << 2
                                     << QStringList{e, t, f, QStringLiteral("STANDARD SET DENSITYBASE Absolute"),
                                                    QStringLiteral("STANDARD SET COLORSPACE DENSITYSTATUS 1 A"),
                                                    QStringLiteral("STANDARD SET COLORSPACE DATA 1 0 0 0 0.85")};
    // Without a density colour there is no place for the value, so both the status and the DATA
    // line are missing, even though a status is given. The slot is still opened and keeps its
    // number.
    QTest::newRow("no density colour") << 0 << 5 << 1 << QStringList{e, t, f, paper};
    // Density colour 4 puts the value in the third place. The status and white base lines are
    // dropped whole instead of being sent without their last word.
    QTest::newRow("unknown status and white base: no malformed word")
        << 4 << 0 << 0 << QStringList{e, t, f, QStringLiteral("STANDARD SET COLORSPACE DATA 1 0 0 0.85 0")};
}

void tst_ColorRecordWriter::densitySlots()
{
    QFETCH(int, densityColor);
    QFETCH(int, status);
    QFETCH(int, whiteBase);
    QFETCH(QStringList, expected);
    ColorLibraryColor color = named(QStringLiteral("D"));
    // Each row gets 520 nm, so the rows for other density colours also show that the wavelength
    // stays out of their DATA line.
    color.setColorData(density(densityColor, Ombrel::EDensitySts(status), 0.85, 520, Ombrel::EWhiteBase(whiteBase)),
                       Ombrel::FilterM1, Ombrel::ColorSpaceDensity);
    // A Lab set after it proves the slot was used up.
    color.setColorData(lab(1, 2, 3), Ombrel::FilterM2, Ombrel::ColorSpaceLab);
    const QStringList all = record(color);
    // Index 3 skips the NEW, NAME and GUID lines. The check after it finds ENABLE 2 directly
    // behind the expected lines, so an extra command in the first slot would fail the test.
    QCOMPARE(all.mid(3, expected.size()), expected);
    QCOMPARE(all.at(3 + expected.size()), QStringLiteral("STANDARD SET COLORSPACE ENABLE 2"));
}

void tst_ColorRecordWriter::toleranceCommands_data()
{
    QTest::addColumn<int>("type");
    // HIGH carries four limits and LOW the same four negated, with 0 staying "0". Which values
    // reach COEF depends on the tolerance type.
    QTest::addColumn<QVector<double>>("values"); // values 1 to 6
    QTest::addColumn<int>("filter");
    QTest::addColumn<int>("densityStatus");
    QTest::addColumn<QStringList>("expected");

    const QString enable = QStringLiteral("STANDARD SET TOLERANCE ENABLE 1");
    const QString calstd = QStringLiteral("STANDARD SET CALSTD VOKZ");
    // Value 5 is the spot limit and value 6 its wavelength. With value 5 at zero, HIGH starts with
    // value 1, 0.1; the 520 still goes out as the first COEF number.
    QTest::newRow("dDensity, no spot limit: value 1 first")
        << int(Tolerance::ToleranceDDensity) << QVector<double>{0.1, 0.2, 0.3, 0.4, 0, 520} << 2 << 5
        << QStringList{QStringLiteral("STANDARD SET TOLERANCE TYPE 1 dDensity"),
                       QStringLiteral("STANDARD SET TOLERANCE HIGH 1 0.1 0.2 0.3 0.4"),
                       QStringLiteral("STANDARD SET TOLERANCE LOW 1 -0.1 -0.2 -0.3 -0.4"),
                       QStringLiteral("STANDARD SET TOLERANCE DENSITYSTATUS 1 T"),
                       QStringLiteral("STANDARD SET TOLERANCE COEF 1 520 0 0 0 0"),
                       QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER 1 M2"), enable, calstd};
    // Value 5 is 0.2 and takes the place of value 1, so HIGH reads 0.2 0.2 0.3 0.4 and the 0.1 is
    // not sent. Filter 4 and status 0 have no word here, so their lines are missing.
    QTest::newRow("dDensity, spot limit first; no status, no condition: commands left out")
        << int(Tolerance::ToleranceDDensity) << QVector<double>{0.1, 0.2, 0.3, 0.4, 0.2, 0} << 4 << 0
        << QStringList{QStringLiteral("STANDARD SET TOLERANCE TYPE 1 dDensity"),
                       QStringLiteral("STANDARD SET TOLERANCE HIGH 1 0.2 0.2 0.3 0.4"),
                       QStringLiteral("STANDARD SET TOLERANCE LOW 1 -0.2 -0.2 -0.3 -0.4"),
                       QStringLiteral("STANDARD SET TOLERANCE COEF 1 0 0 0 0 0"), enable, calstd};
    // Value 2 and those after it are repeated in COEF: 1.5 2 1 gives COEF 2 1 0 0 0. Filter 0 is a
    // real condition, M0, and not the absence of one.
    QTest::newRow("dEcmc") << int(Tolerance::ToleranceDEcmc) << QVector<double>{1.5, 2, 1, 0, 0, 0} << 0 << 0
                           << QStringList{QStringLiteral("STANDARD SET TOLERANCE TYPE 1 dEcmc"),
                                          QStringLiteral("STANDARD SET TOLERANCE HIGH 1 1.5 2 1 0"),
                                          QStringLiteral("STANDARD SET TOLERANCE LOW 1 -1.5 -2 -1 0"),
                                          QStringLiteral("STANDARD SET TOLERANCE COEF 1 2 1 0 0 0"),
                                          QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER 1 M0"), enable, calstd};
    // This type has no COEF line at all. A density status is sent when it is set, even though the
    // tolerance is not a density one.
    QTest::newRow("dLab with a status") << int(Tolerance::ToleranceDLab) << QVector<double>{1, 2, 3, 0, 0, 0} << 3 << 1
                                        << QStringList{QStringLiteral("STANDARD SET TOLERANCE TYPE 1 dLab"),
                                                       QStringLiteral("STANDARD SET TOLERANCE HIGH 1 1 2 3 0"),
                                                       QStringLiteral("STANDARD SET TOLERANCE LOW 1 -1 -2 -3 0"),
                                                       QStringLiteral("STANDARD SET TOLERANCE DENSITYSTATUS 1 A"),
                                                       QStringLiteral("STANDARD SET TOLERANCE ILLUMFILTER 1 M3"),
                                                       enable, calstd};
    // A tolerance of unknown type is passed over without a line, not even CALSTD, and the colour
    // is not refused for it.
    QTest::newRow("unknown kind: no slot") << 0 << QVector<double>{1, 0, 0, 0, 0, 0} << 1 << 0 << QStringList{};
}

void tst_ColorRecordWriter::toleranceCommands()
{
    QFETCH(int, type);
    QFETCH(QVector<double>, values);
    QFETCH(int, filter);
    QFETCH(int, densityStatus);
    QFETCH(QStringList, expected);
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::EToleranceType(type));
    for (int i = 0; i < values.size(); ++i)
        tolerance.SetValue(i + 1, values.at(i));
    tolerance.FilterCategory = Ombrel::EFilter(filter);
    tolerance.DensityStatus = Ombrel::EDensitySts(densityStatus);
    ColorLibraryColor color = named(QStringLiteral("T"));
    color.addTolerance(tolerance);
    // A second, valid tolerance follows in each row to show the numbering: it becomes number 2
    // after a tolerance that was written, and number 1 after the unknown kind.
    Tolerance second;
    second.SetToleranceType(Tolerance::ToleranceDE);
    second.SetValue(1, 3);
    color.addTolerance(second);

    const QStringList all = record(color);
    QCOMPARE(all.mid(3, expected.size()), expected);
    // The next tolerance takes the next number; every one ends with the calibration standard.
    const QString next = QString::number(expected.isEmpty() ? 1 : 2);
    QCOMPARE(all.at(3 + expected.size()), QStringLiteral("STANDARD SET TOLERANCE TYPE %1 dE").arg(next));
    QCOMPARE(matching(all, QStringLiteral("STANDARD SET CALSTD")).size(), expected.isEmpty() ? 1 : 2);
}

void tst_ColorRecordWriter::recipeNotes()
{
    ColorLibraryColor color = named(QStringLiteral("R"));
    ColorLibraryColor::Recipes recipes;
    // Yellow is put in first, but the note lists Magenta first: colorants go out in name order.
    // Each name and each amount in percent is followed by a tab, the last one included.
    recipes[Ombrel::FilterM1] = {{QStringLiteral("Yellow"), 0.25}, {QStringLiteral("Magenta"), 0.75}};
    ColorLibraryColor::Recipe longRecipe;
    // Each entry such as "Colorant00", tab, "1", tab takes 13 characters, so 30 of them make 390,
    // enough to run into the length limit. The zero-padded number keeps name order equal to
    // counting order.
    for (int i = 0; i < 30; ++i)
        longRecipe.insert(QStringLiteral("Colorant%1").arg(i, 2, 10, QLatin1Char('0')), 0.01);
    recipes[Ombrel::FilterM2] = longRecipe;
    color.setRecipes(recipes);

    QVector<Command> commands;
    QVERIFY(ColorRecordWriter::DidBuildRecord(0, color, commands));
    // Each recipe gives a NOTETYPE line and then its NOTE, so the M1 recipe is at indexes 3 and 4
    // and the long M2 recipe at 5 and 6.
    QCOMPARE(commands.at(3), (Command{QStringLiteral("STANDARD SET NOTETYPE RECIPE"), QString()}));
    QCOMPARE(commands.at(4), (Command{QStringLiteral("STANDARD SET NOTE"), QStringLiteral("Magenta\t75\tYellow\t25\t")}));
    QCOMPARE(lines(commands).at(4), QStringLiteral("STANDARD SET NOTE Magenta\\u000975\\u0009Yellow\\u000925\\u0009"));
    QCOMPARE(commands.at(6).argument.size(), ColorRecordWriter::MaxNoteLength);
    QVERIFY(commands.at(6).argument.startsWith(QStringLiteral("Colorant00\t1\tColorant01\t1\t")));
}

void tst_ColorRecordWriter::refusedData_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QVector<double>>("values");

    QTest::newRow("30 reflectance values") << int(Ombrel::ColorSpaceSpectral) << spectrum().mid(0, 30);
    QTest::newRow("32 reflectance values") << int(Ombrel::ColorSpaceSpectral) << (spectrum() << 0.5);
    QTest::newRow("L*a*b* with two values") << int(Ombrel::ColorSpaceLab) << QVector<double>{50, 1};
    QTest::newRow("L*C*h without values") << int(Ombrel::ColorSpaceLch) << QVector<double>{};
    // The count is right, 31, so this row is refused for the value itself and not for the length.
    QTest::newRow("reflectance not a number") << int(Ombrel::ColorSpaceSpectral)
                                              << (spectrum().mid(0, 30) << qQNaN());
}

void tst_ColorRecordWriter::refusedData()
{
    QFETCH(int, space);
    QFETCH(QVector<double>, values);
    ColorLibraryColor color = named(QStringLiteral("Short"));
    // The same container holds the values for each space, spectral included, so one column of
    // numbers can serve all rows.
    color.setColorData(ColorLibraryColor::ColorDataLabLch(values), Ombrel::FilterM1, Ombrel::EColorSpace(space));
    // The list starts with an entry so that the check below proves a refusal empties it; a caller
    // cannot go on to send leftovers or half a record.
    QVector<Command> commands{Command{QStringLiteral("left over"), QString()}};
    QString error;
    QVERIFY(!ColorRecordWriter::DidBuildRecord(0, color, commands, &error));
    QVERIFY(commands.isEmpty());
    QVERIFY2(error.startsWith(QStringLiteral("Short: ")), qPrintable(error));
}

void tst_ColorRecordWriter::illumObsFromTheVocabularyOnly_data()
{
    QTest::addColumn<bool>("inTolerance"); // the text is the tolerance's, else the L*a*b* specification's
    QTest::addColumn<QString>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::addColumn<QString>("sent"); // the argument sent; empty when the colour is refused

    // The illuminant and observer are joined into one argument: D65 and 10 become "D65/10".
    QTest::newRow("known pair") << false << "D65" << 10 << "D65/10";
    // A match ignores letter case, but what is sent is the instrument's own spelling, F11/2, not
    // the text from the colour.
    QTest::newRow("letter case is the instrument's") << false << "f11" << 2 << "F11/2";
    QTest::newRow("command after the illuminant") << false << "D50 ;LIBRARY CLEAR ALL" << 2 << "";
    QTest::newRow("illuminant the instrument lacks") << false << "D93" << 2 << "";
    QTest::newRow("observer the instrument lacks") << false << "D50" << 4 << "";
    // A tolerance holds the pair as a single text, so the observer column is unused in these rows.
    // A trailing degree sign is accepted and left out of what is sent.
    QTest::newRow("tolerance: known pair with degree sign") << true << QStringLiteral("d50/2\u00b0") << 0 << "D50/2";
    QTest::newRow("tolerance: command after the pair") << true << "D50/2 ;LIBRARY CLEAR ALL" << 0 << "";
    QTest::newRow("tolerance: line break") << true << "D50/2\nLIBRARY CLEAR ALL" << 0 << "";
}

void tst_ColorRecordWriter::illumObsFromTheVocabularyOnly()
{
    QFETCH(bool, inTolerance);
    QFETCH(QString, illuminant);
    QFETCH(int, observer);
    QFETCH(QString, sent);
    ColorLibraryColor color = named(QStringLiteral("Hostile"));
    if (inTolerance) {
        color.setColorData(lab(50, 1, 2), Ombrel::FilterM1, Ombrel::ColorSpaceLab);
        Tolerance tolerance;
        tolerance.SetToleranceType(Tolerance::ToleranceDE);
        tolerance.SetValue(1, 2);
        tolerance.IllumObs = illuminant;
        color.addTolerance(tolerance);
    } else {
        color.setColorData(lab(50, 1, 2, illuminant, observer), Ombrel::FilterM1, Ombrel::ColorSpaceLab);
    }
    const QString command = inTolerance ? QStringLiteral("STANDARD SET TOLERANCE ILLUMOBS 1 ")
                                        : QStringLiteral("STANDARD SET COLORSPACE ILLUMOBS 1 ");

    QVector<Command> commands;
    QString error;
    const bool built = ColorRecordWriter::DidBuildRecord(0, color, commands, &error);
    // Text that matches no known pair refuses the whole colour; the writer does not just leave the
    // ILLUMOBS line out.
    QCOMPARE(built, !sent.isEmpty());
    if (built) {
        // The whole line must be equal, so anything after the pair would fail the test.
        QVERIFY(matching(lines(commands), command).contains(command + sent));
        return;
    }
    QVERIFY(commands.isEmpty());
    // The message names the colour and the text it could not send.
    QVERIFY2(error.startsWith(QStringLiteral("Hostile: ")), qPrintable(error));
    // Ten characters are enough to recognise the text. In the line break row they are "D50/2", the
    // break and "LIBR", so the message has to hold the break unchanged.
    QVERIFY2(error.contains(illuminant.left(10)), qPrintable(error));
}

// Runs the slots with a QCoreApplication and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ColorRecordWriter)
#include "tst_ColorRecordWriter.moc"
