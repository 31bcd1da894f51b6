/*
 * Checks how colours and patches turn measured data into a screen swatch and an L*a*b* value, and
 * when they must refuse. Helpers fill a colour with a spectrum, L*a*b*, L*C*h, density or tone
 * value under a measuring condition; the tests then compare its answer with libHuecalc called
 * directly, or with a mixture computed through SwatchLab. Spectra are held as fractions, while the
 * library wants percent, so expected values pass through scaled() first. Refusals are checked with
 * preset outputs that must come back unchanged.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorDisplay.h"
#include "HuecalcAccess.h"
#include "JobTemplateColor.h"
#include "SwatchLab.h"

#include <huecalc_colorimetry.h>
#include <huecalc_density.h>

#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>

using namespace Ombrel;

namespace {

using Spectrum = QVector<double>;

// The swatch libHuecalc gives for a spectrum in percent.
QColor swatchOfPercentSpectrum(const Spectrum& percent, int illumObs)
{
    // The library packs red into the lowest byte, then green, then blue: 0x643214 gives red 20,
    // green 50 and blue 100.
    unsigned int packed = 0;
    // The library gets a bare pointer without a length, so the count of 31 is checked before the
    // call. An invalid QColor stands for a refusal.
    if (percent.size() != 31 || !::ReflToRGB(percent.constData(), illumObs, &packed))
        return QColor();
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// The default index 4 is D50 with the 2 degree observer, as the rows of
// specificationSelectsIlluminant_data show.
QColor swatchOfLab(double l, double a, double b, int illumObs = 4)
{
    const double lab[3] = {l, a, b};
    double xyz[3];
    unsigned int packed = 0;
    // The second conversion runs only if the first succeeded, so xyz is not read before it has
    // been filled.
    if (!::LabToXYZ(lab, illumObs, xyz) || !::XYZtoRGB(xyz, &packed))
        return QColor();
    return QColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

// Works on a copy, so the caller's fractions stay as they are: 0.008 becomes 0.8 percent in the
// result alone.
Spectrum scaled(const Spectrum& values, double factor)
{
    Spectrum result = values;
    for (double& v : result)
        v *= factor;
    return result;
}

// The filter and the specification are separate arguments and both default to M0. For another
// condition pass both, or the data is filed under one condition and described by another.
void setSpectrum(ColorLibraryColor& color, const Spectrum& fractions, EFilter filter = FilterM0,
                 const QSharedPointer<ColorSpecification>& spec = DefaultColorSpecification(FilterM0))
{
    ColorLibraryColor::ColorDataDoubles data(fractions);
    data.setSpecification(spec);
    color.setColorData(data, filter, ColorSpaceSpectral);
}

// The three numbers go in unchanged; `space` alone decides whether they are read as L*a*b* or as
// L*C*h. Vectors of a wrong size are passed on too, which the refusal tests rely on.
void setLabLch(ColorLibraryColor& color, EColorSpace space, const QVector<double>& values,
               EFilter filter = FilterM0, const QSharedPointer<ColorSpecification>& spec = DefaultColorSpecification(FilterM0))
{
    ColorLibraryColor::ColorDataLabLch data(values);
    data.setSpecification(spec);
    color.setColorData(data, filter, space);
}

// 31 fractions rising linearly from `first` at 400 nm to `last` at 700 nm.
Spectrum ramp(double first, double last)
{
    // There are 30 steps between 31 values, so both ends are met exactly: ramp(0.6, 0.7) holds 0.6
    // at index 0, 0.65 at index 15 and 0.7 at index 30.
    Spectrum s(31);
    for (int i = 0; i < 31; ++i)
        s[i] = first + (last - first) * i / 30.0;
    return s;
}

// A red print: low below 580 nm, high above.
Spectrum redSpectrum()
{
    Spectrum s(31);
    // A smooth step centred on 595 nm: about 0.04 at 400 nm, 0.37 at 590 nm, 0.55 at 600 nm and
    // 0.88 at 700 nm.
    for (int i = 0; i < 31; ++i)
        s[i] = 0.04 + 0.84 / (1.0 + std::exp(-(400.0 + 10.0 * i - 595.0) / 12.0));
    return s;
}

// Allows for the rounding of a conversion there and back. Alpha is not compared.
bool channelsWithinOne(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1
        && std::abs(a.blue() - b.blue()) <= 1;
}

// Preset for swatch outputs. Its alpha of 4 sets it apart from the opaque swatches the conversions
// give, so even a write of the same red, green and blue would be noticed.
const QColor untouched(1, 2, 3, 4);

// The L*a*b* mixture first * percent/100 + second * (100 - percent)/100.
QVector<double> mixture(const QVector<double>& first, double percent, const QVector<double>& second)
{
    // At 25 percent, L* 55 over L* 95 gives 13.75 + 71.25 = 85. The percentage belongs to `first`,
    // so swapping the arguments inverts the mixture.
    QVector<double> mixed;
    for (int k = 0; k < 3; ++k)
        mixed << first.at(k) * percent / 100.0 + second.at(k) * (100.0 - percent) / 100.0;
    return mixed;
}

// The colour difference (CIE 1976) between the L*a*b* a swatch shows and `lab`.
double differenceOnScreen(const QColor& swatch, const QVector<double>& lab)
{
    const QVector<double> shown = SwatchLab::fromSwatch(swatch);
    return std::sqrt(std::pow(shown.at(0) - lab.at(0), 2) + std::pow(shown.at(1) - lab.at(1), 2)
                     + std::pow(shown.at(2) - lab.at(2), 2));
}

// An invalid QColor marks a colour without a swatch. Callers that mix the result use it on colours
// whose data is known to be good.
QColor ownSwatch(const ColorLibraryColor& color)
{
    QColor swatch;
    return color.DidGetRGBColor(swatch) ? swatch : QColor();
}

// The colour shows no swatch: false with the output untouched, packed value 0.
void verifyNoSwatch(const ColorLibraryColor& color)
{
    // A failed check in a helper returns from the helper alone. The test is still marked as
    // failed, but the caller's next lines run.
    QColor swatch = untouched;
    QVERIFY(!color.DidGetRGBColor(swatch));
    QCOMPARE(swatch, untouched);
    QCOMPARE(color.RGBValue(), 0u);
}

// The colour gives no L*a*b* value; the output has been resized to three all the same.
void verifyNoLab(const ColorLibraryColor& color)
{
    QVector<double> lab;
    QVERIFY(!color.DidGetLabValue(lab));
    QCOMPARE(lab.size(), 3);
}

// The caller owns the returned patch and wraps it in a unique_ptr at once; the tint, grey balance
// and overprint calls merely get the bare pointer.
JobTemplateColor* labPatch(const QVector<double>& lab, Patch::EPatchType type)
{
    auto* patch = new JobTemplateColor;
    patch->patch().patchType = type;
    setLabLch(*patch, ColorSpaceLab, lab);
    return patch;
}

} // namespace

namespace {

// A data set of a colour: its condition, its colour space and its values (a
// density or tone value holds the first).
struct HeldData
{
    // Used both as the key of the data set and to pick its default specification, so in hold() the
    // two agree.
    EFilter filter;
    EColorSpace space;
    QVector<double> values;
};
using HeldDataList = QVector<HeldData>;

// Adds one data set and leaves those under other conditions or spaces in place, so repeated calls
// build up a colour measured several times. The space chooses the data class, so slot and class
// fit each other here.
void hold(ColorLibraryColor& color, const HeldData& held)
{
    switch (held.space) {
    case ColorSpaceSpectral:
        setSpectrum(color, held.values, held.filter, DefaultColorSpecification(held.filter));
        break;
    case ColorSpaceLab:
    case ColorSpaceLch:
        setLabLch(color, held.space, held.values, held.filter, DefaultColorSpecification(held.filter));
        break;
    case ColorSpaceDensity:
    case ColorSpaceSpectralDensity: {
        ColorLibraryColor::ColorDataDensity density;
        // value(0) yields 0.0 for an empty list, where at(0) would stop the test.
        density.setDensityValue(held.values.value(0));
        density.setSpecification(DefaultColorSpecification(held.filter));
        color.setColorData(density, held.filter, held.space);
        break;
    }
    // Whatever is not spectral, L*a*b*, L*C*h or a density is stored as a tone value, so a further
    // colour space needs a case of its own.
    default: {
        ColorLibraryColor::ColorDataToneValue tone;
        tone.setValues(held.values);
        tone.setSpecification(DefaultColorSpecification(held.filter));
        color.setColorData(tone, held.filter, held.space);
        break;
    }
    }
}

} // namespace

// Lets the list be a test data column for addColumn and QFETCH. It specialises a Qt template, so
// it has to stand at global scope, outside the unnamed namespace and before its first use.
Q_DECLARE_METATYPE(HeldDataList)

class tst_ColorDisplay : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row. The names must therefore be changed together.
    void spectrumEntersLibraryInPercentOnce_data();
    void spectrumEntersLibraryInPercentOnce();
    void spectrumOfWrongLengthIsRefused_data();
    void spectrumOfWrongLengthIsRefused();
    void nonFiniteValuesAreNoColour_data();
    void nonFiniteValuesAreNoColour();
    void labOrLchOfWrongSizeIsRefused_data();
    void labOrLchOfWrongSizeIsRefused();
    void spectrumSlotOfWrongClassIsRefused();
    void lchShowsColourOfLab();
    void swatchPrefersSpectrumLabValuePrefersLab();
    void onlyLowestConditionIsConsulted();
    void conditionWithoutColourDataIsPassedOver_data();
    void conditionWithoutColourDataIsPassedOver();
    void specificationSelectsIlluminant_data();
    void specificationSelectsIlluminant();
    void rgbValuePacksChannels();
    void swatchLabOfKnownColours_data();
    void swatchLabOfKnownColours();
    void swatchLabRoundTrip();
    void swatchBeyondTheScreenKeepsLightnessAndHue();
    void tintMixesSolidAndPaper_data();
    void tintMixesSolidAndPaper();
    void tintPrefersItsOwnData();
    void tintWithoutSolidOrPaperFails();
    void grayBalanceDarkensPaper_data();
    void grayBalanceDarkensPaper();
    void overprintIsEqualMixtureOfInks();
    void labToRgbRefusesBadArguments();
    void densityResponseOfFractions();
};

void tst_ColorDisplay::spectrumEntersLibraryInPercentOnce_data()
{
    QTest::addColumn<Spectrum>("fractions");
    QTest::addColumn<double>("minL");
    QTest::addColumn<double>("maxL");

    // The first value's magnitude must not matter: no scale is guessed from it.
    QTest::newRow("dark, 0.8 % at 400 nm") << ramp(0.008, 0.05) << 0.0 << 25.0;
    // The smallest start value, 0.0005, is a sample that would still look like a fraction after
    // being multiplied by 100 (0.05), so a guess at the scale would go wrong here.
    QTest::newRow("dark, 0.05 % at 400 nm") << ramp(0.0005, 0.02) << 0.0 << 15.0;
    QTest::newRow("light, 85 % at 400 nm") << ramp(0.85, 0.80) << 85.0 << 100.0;
    // Fluorescence lifts the reflectance above 1, so a value over 1 is legal in a fraction and
    // must be neither clipped nor taken for percent.
    QTest::newRow("fluorescent white, 104 % at 400 nm") << ramp(1.04, 0.92) << 90.0 << 101.0;
    QTest::newRow("red print") << redSpectrum() << 30.0 << 70.0;
}

void tst_ColorDisplay::spectrumEntersLibraryInPercentOnce()
{
    QFETCH(Spectrum, fractions);
    QFETCH(double, minL);
    QFETCH(double, maxL);

    ColorLibraryColor color;
    setSpectrum(color, fractions);

    QColor swatch;
    QVERIFY(color.colorDataMap().size() == 1);
    QVERIFY(color.DidGetRGBColor(swatch));
    // Exact equality is intended: the colour has to hand the library the same percent values that
    // are computed here, scaled by 100 once and not twice.
    QCOMPARE(swatch, swatchOfPercentSpectrum(scaled(fractions, 100.0), 4));
    QCOMPARE(swatch.alpha(), 255);

    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));
    double expected[3];
    QVERIFY(::ReflToCIELAB(scaled(fractions, 100.0).constData(), 4, expected));
    QCOMPARE(lab, (QVector<double>{expected[0], expected[1], expected[2]}));
    // A check that does not depend on the library comparison: a spectrum scaled wrongly on both
    // sides would agree above but miss this lightness range.
    QVERIFY2(lab.at(0) >= minL && lab.at(0) <= maxL, qPrintable(QString::number(lab.at(0))));

    // Swatch and L*a*b* tell the same colour: a colour holding only that L*a*b*
    // shows the same swatch (up to the rounding of the inverse conversion).
    ColorLibraryColor fromLab;
    setLabLch(fromLab, ColorSpaceLab, lab);
    QColor labSwatch;
    // Close to black the colour may report no swatch, which is accepted below L* 1. The swatch
    // then stays invalid and the comparison is skipped.
    QVERIFY(fromLab.DidGetRGBColor(labSwatch) || lab.at(0) < 1.0);
    if (labSwatch.isValid())
        QVERIFY2(channelsWithinOne(swatch, labSwatch),
                 qPrintable(QStringLiteral("%1 vs %2").arg(swatch.name(), labSwatch.name())));
}

void tst_ColorDisplay::spectrumOfWrongLengthIsRefused_data()
{
    QTest::addColumn<int>("count");
    // The counts lie around the 31 values accepted, one short and one over among them, so a mere
    // check for "enough values" would be found out.
    QTest::newRow("empty") << 0;
    QTest::newRow("3 values") << 3;
    QTest::newRow("30 values") << 30;
    QTest::newRow("32 values") << 32;
    QTest::newRow("36 values") << 36;
}

void tst_ColorDisplay::spectrumOfWrongLengthIsRefused()
{
    QFETCH(int, count);

    ColorLibraryColor color;
    setSpectrum(color, Spectrum(count, 0.5));
    verifyNoSwatch(color);
    verifyNoLab(color);

    CIELABCOORD labOut{7.0, 7.0, 7.0};
    unsigned long rgb = 42;
    // The same refusal is demanded one level lower, at the library wrapper. The presets 42 and 7.0
    // show that it returns before it writes its outputs.
    QVERIFY(!HuecalcAccess::Instance()->ReflToRGB(Spectrum(count, 0.5), 4, &rgb));
    QVERIFY(!HuecalcAccess::Instance()->ReflToCIELAB(Spectrum(count, 0.5), 4, &labOut));
    QCOMPARE(rgb, 42ul);
    QCOMPARE(labOut.L, 7.0);

    // An invalid spectrum is not replaced by the L*a*b* of the same condition
    // for the swatch; the L*a*b* value comes from the L*a*b* data anyway.
    setLabLch(color, ColorSpaceLab, {50.0, 0.0, 20.0});
    verifyNoSwatch(color);
    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));
    QCOMPARE(lab, (QVector<double>{50.0, 0.0, 20.0}));
}

void tst_ColorDisplay::nonFiniteValuesAreNoColour_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QVector<double>>("values");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Index i is the value at 400 + 10 * i nm, so 15 is 550 nm and 20 is 600 nm. One bad value
    // among 31 good ones must be enough for a refusal, at either end as well as in the middle.
    auto spectrumWith = [](int at, double value) {
        Spectrum s = ramp(0.6, 0.7);
        s[at] = value;
        return s;
    };
    QTest::newRow("spectrum, NaN at 400 nm") << int(ColorSpaceSpectral) << spectrumWith(0, nan);
    QTest::newRow("spectrum, NaN at 700 nm") << int(ColorSpaceSpectral) << spectrumWith(30, nan);
    QTest::newRow("spectrum, +inf at 550 nm") << int(ColorSpaceSpectral) << spectrumWith(15, inf);
    QTest::newRow("spectrum, -inf at 450 nm") << int(ColorSpaceSpectral) << spectrumWith(5, -inf);
    // Finite as a fraction, infinite in percent.
    QTest::newRow("spectrum, 1e308 at 600 nm") << int(ColorSpaceSpectral) << spectrumWith(20, 1e308);
    QTest::newRow("L*a*b*, NaN L*") << int(ColorSpaceLab) << QVector<double>{nan, 10.0, 10.0};
    QTest::newRow("L*a*b*, inf b*") << int(ColorSpaceLab) << QVector<double>{50.0, 10.0, inf};
    QTest::newRow("L*C*h, NaN h") << int(ColorSpaceLch) << QVector<double>{50.0, 20.0, nan};
    QTest::newRow("L*C*h, -inf C*") << int(ColorSpaceLch) << QVector<double>{50.0, -inf, 90.0};
}

// A value that is not a number or infinite is no colour: no swatch, no
// L*a*b*, no density response, and nothing written, so nothing downstream
// (display, database, files) ever sees it.
void tst_ColorDisplay::nonFiniteValuesAreNoColour()
{
    QFETCH(int, space);
    QFETCH(QVector<double>, values);

    ColorLibraryColor color;
    // The non-spectral rows are L*a*b* or L*C*h, and setLabLch takes both, so two branches cover
    // the whole table.
    if (space == ColorSpaceSpectral)
        setSpectrum(color, values);
    else
        setLabLch(color, EColorSpace(space), values);
    verifyNoSwatch(color);
    verifyNoLab(color);

    const HuecalcAccess* access = HuecalcAccess::Instance();
    if (space == ColorSpaceSpectral) {
        CIELABCOORD labOut{7.0, 7.0, 7.0};
        unsigned long rgb = 42;
        QVERIFY(!access->ReflToCIELAB(values, 4, &labOut));
        QVERIFY(!access->ReflToRGB(values, 4, &rgb));
        QCOMPARE(labOut.L, 7.0);
        QCOMPARE(rgb, 42ul);
        // The density response has no output to leave alone; it reports the refusal through its
        // return value.
        QCOMPARE(access->DetermineDensityResponse(values, 4), int(HUECALC_UNDETERMINED));
        // Here the sample is good and the paper it is measured against is bad, so the paper's
        // values have to be checked as well.
        QCOMPARE(access->DetermineDensityResponse(ramp(0.6, 0.7), 1, &values), int(HUECALC_UNDETERMINED));
    } else if (space == ColorSpaceLab) {
        const CIELABCOORD lab{values[0], values[1], values[2]};
        unsigned long rgb = 42;
        QVERIFY(!access->LabToRGB(&lab, 4, &rgb));
        QCOMPARE(rgb, 42ul);
    }

    // A tint over such a paper has no mixed colour either.
    std::unique_ptr<JobTemplateColor> paper(new JobTemplateColor);
    if (space == ColorSpaceSpectral)
        setSpectrum(*paper, values);
    else
        setLabLch(*paper, EColorSpace(space), values);
    // The solid is valid, so a refusal below can be blamed on the paper.
    std::unique_ptr<JobTemplateColor> solid(labPatch({50.0, -30.0, -40.0}, Patch::PatchTypeSolid));
    JobTemplateColor tint;
    tint.patch().percentage = 50;
    QColor swatch = untouched;
    QVERIFY(!tint.DidGetRGBForTintColor(swatch, solid.get(), paper.get()));
    // The grey balance uses the paper without a solid. Both calls share one swatch, and the
    // comparison after them covers writes by either.
    QVERIFY(!tint.DidGetRGBForGrayBalanceColor(swatch, paper.get()));
    QCOMPARE(swatch, untouched);
}

void tst_ColorDisplay::labOrLchOfWrongSizeIsRefused_data()
{
    QTest::addColumn<int>("space");
    QTest::addColumn<QVector<double>>("values");
    QTest::newRow("L*a*b* of two") << int(ColorSpaceLab) << QVector<double>{50.0, 1.0};
    QTest::newRow("L*a*b* of four") << int(ColorSpaceLab) << QVector<double>{50.0, 1.0, 2.0, 3.0};
    QTest::newRow("L*a*b* empty") << int(ColorSpaceLab) << QVector<double>{};
    // The rows leave the colour with a slot that is filled but unusable, which differs from an
    // empty slot: it must not be skipped in favour of other data.
    QTest::newRow("L*C*h of two") << int(ColorSpaceLch) << QVector<double>{50.0, 20.0};
}

void tst_ColorDisplay::labOrLchOfWrongSizeIsRefused()
{
    QFETCH(int, space);
    QFETCH(QVector<double>, values);

    ColorLibraryColor color;
    setLabLch(color, EColorSpace(space), values);
    // A valid L*C*h under the same condition is not used in place of invalid L*a*b*.
    if (space == ColorSpaceLab)
        setLabLch(color, ColorSpaceLch, {50.0, 20.0, 90.0});
    verifyNoSwatch(color);
    verifyNoLab(color);
}

void tst_ColorDisplay::spectrumSlotOfWrongClassIsRefused()
{
    ColorLibraryColor color;
    ColorLibraryColor::ColorDataDensity density;
    density.setDensityValue(1.2);
    // The slot is chosen by the colour space argument, not by the class of the data, so a density
    // can end up where a spectrum is expected. The reader has to check the class before using it.
    color.setColorData(density, FilterM0, ColorSpaceSpectral);
    setLabLch(color, ColorSpaceLch, {50.0, 20.0, 90.0});

    verifyNoSwatch(color);
    // The L*a*b* value comes from the L*C*h, before the spectrum would be looked at.
    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));

    // With the L*C*h gone, the spectral slot is the next source for the L*a*b* value, and the
    // density in it must be refused there too.
    color.clearColorData(ColorSpaceLch);
    verifyNoLab(color);
}

void tst_ColorDisplay::lchShowsColourOfLab()
{
    ColorLibraryColor lch;
    // Chroma 20 at a hue of 90 degrees is a* = 20 * cos 90 = 0 and b* = 20 * sin 90 = 20, the same
    // colour as the L*a*b* below.
    setLabLch(lch, ColorSpaceLch, {50.0, 20.0, 90.0});
    ColorLibraryColor lab;
    setLabLch(lab, ColorSpaceLab, {50.0, 0.0, 20.0});

    QColor fromLch;
    QColor fromLab;
    QVERIFY(lch.DidGetRGBColor(fromLch));
    QVERIFY(lab.DidGetRGBColor(fromLab));
    QCOMPARE(fromLch, fromLab);
    QCOMPARE(fromLab, swatchOfLab(50.0, 0.0, 20.0));

    QVector<double> values;
    QVERIFY(lch.DidGetLabValue(values));
    QCOMPARE(values.at(0), 50.0);
    // The cosine of 90 degrees is not exactly zero in floating point, so a* gets a tiny tolerance,
    // while L* and b* are compared as they are.
    QVERIFY(std::abs(values.at(1)) < 1e-12);
    QCOMPARE(values.at(2), 20.0);
}

void tst_ColorDisplay::swatchPrefersSpectrumLabValuePrefersLab()
{
    ColorLibraryColor color;
    setSpectrum(color, redSpectrum());
    // This L*a*b* deliberately does not belong to the red spectrum, so each result tells which of
    // the two sources it came from.
    setLabLch(color, ColorSpaceLab, {50.0, 0.0, 20.0});

    QColor swatch;
    QVERIFY(color.DidGetRGBColor(swatch));
    QCOMPARE(swatch, swatchOfPercentSpectrum(scaled(redSpectrum(), 100.0), 4));
    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));
    QCOMPARE(lab, (QVector<double>{50.0, 0.0, 20.0}));
}

void tst_ColorDisplay::onlyLowestConditionIsConsulted()
{
    ColorLibraryColor color;
    // The conditions are added in the order M2, M3, M1, so neither the first nor the last one wins
    // by position in a way that hides the rule: M1 is the lowest, and M2's L* of 60 would show at
    // once.
    setLabLch(color, ColorSpaceLab, {60.0, 30.0, 10.0}, FilterM2, DefaultColorSpecification(FilterM2));
    setSpectrum(color, redSpectrum(), FilterM3, DefaultColorSpecification(FilterM3));
    setLabLch(color, ColorSpaceLch, {50.0, 20.0, 90.0}, FilterM1, DefaultColorSpecification(FilterM1));

    QColor swatch;
    QVERIFY(color.DidGetRGBColor(swatch));
    QCOMPARE(swatch, swatchOfLab(50.0, 0.0, 20.0));
    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));
    QCOMPARE(lab.at(0), 50.0);

    // Invalid data under the lowest condition: no fallback to M2 or M3.
    setLabLch(color, ColorSpaceLch, {50.0, 20.0}, FilterM1, DefaultColorSpecification(FilterM1));
    verifyNoSwatch(color);
    verifyNoLab(color);
}

void tst_ColorDisplay::conditionWithoutColourDataIsPassedOver_data()
{
    QTest::addColumn<HeldDataList>("held");
    QTest::addColumn<QColor>("expected");     // invalid: no swatch
    QTest::addColumn<double>("expectedL");    // L* of DidGetLabValue; negative: none

    const QVector<double> cyan{55.0, -37.0, -50.0};
    const QVector<double> orange{62.0, 48.0, 70.0};
    // The solids of the instrument's own template: a density under M0, their colour under M1.
    QTest::newRow("M0 density, M1 L*a*b* (cyan)")
        << HeldDataList{{FilterM0, ColorSpaceDensity, {1.45}}, {FilterM1, ColorSpaceLab, cyan}}
        << swatchOfLab(55.0, -37.0, -50.0) << 55.0;
    QTest::newRow("M0 density, M1 L*a*b* (orange)")
        << HeldDataList{{FilterM0, ColorSpaceDensity, {1.3}}, {FilterM1, ColorSpaceLab, orange}}
        << swatchOfLab(62.0, 48.0, 70.0) << 62.0;
    // The negative L* leaves the lightness unchecked in this row. The spectrum does have an L*a*b*
    // value, and the test still demands that one is given.
    QTest::newRow("M0 spectral density, M2 spectrum")
        << HeldDataList{{FilterM0, ColorSpaceSpectralDensity, {1.1}}, {FilterM2, ColorSpaceSpectral, redSpectrum()}}
        << swatchOfPercentSpectrum(scaled(redSpectrum(), 100.0), 4) << -1.0;
    // Two conditions have to be passed over in a row, and M3 has to be reached, so stepping on
    // just once would not do.
    QTest::newRow("M0 tone value, M1 density, M3 L*C*h")
        << HeldDataList{{FilterM0, ColorSpaceToneValue, {48.0, 52.0}},
                        {FilterM1, ColorSpaceDensity, {0.9}},
                        {FilterM3, ColorSpaceLch, {50.0, 20.0, 90.0}}}
        << swatchOfLab(50.0, 0.0, 20.0) << 50.0;
    // Added out of order, with the spectrum first. The lower condition wins over the richer kind
    // of data: M1's L*a*b* is used although M2 holds a spectrum.
    QTest::newRow("M1 L*a*b* before an M2 spectrum, M0 density")
        << HeldDataList{{FilterM2, ColorSpaceSpectral, redSpectrum()}, {FilterM0, ColorSpaceDensity, {1.45}},
                        {FilterM1, ColorSpaceLab, cyan}}
        << swatchOfLab(55.0, -37.0, -50.0) << 55.0;
    QTest::newRow("densities only") << HeldDataList{{FilterM0, ColorSpaceDensity, {1.45}},
                                                    {FilterM1, ColorSpaceDensity, {1.40}}}
                                    << QColor() << -1.0;
}

// The swatch and the L*a*b* come from the lowest condition that holds colour
// data; densities and tone values under a lower condition are passed over.
void tst_ColorDisplay::conditionWithoutColourDataIsPassedOver()
{
    QFETCH(HeldDataList, held);
    QFETCH(QColor, expected);
    QFETCH(double, expectedL);

    ColorLibraryColor color;
    for (const HeldData& data : held)
        hold(color, data);
    // An invalid expected colour turns the row into a refusal test; expectedL is not looked at
    // then.
    if (!expected.isValid()) {
        verifyNoSwatch(color);
        verifyNoLab(color);
        return;
    }
    QColor swatch;
    QVERIFY(color.DidGetRGBColor(swatch));
    QCOMPARE(swatch, expected);
    // The packed value is red + 256 * green + 65536 * blue, computed in unsigned arithmetic to
    // match the type returned.
    QCOMPARE(color.RGBValue(), quint32(expected.red()) + 256u * quint32(expected.green())
                                   + 65536u * quint32(expected.blue()));
    // A patch shows the same swatch as the colour it is.
    JobTemplateColor patch;
    for (const HeldData& data : held)
        hold(patch, data);
    QColor patchSwatch;
    QVERIFY(patch.DidGetRGBColor(patchSwatch));
    QCOMPARE(patchSwatch, expected);
    QVector<double> lab;
    QVERIFY(color.DidGetLabValue(lab));
    if (expectedL >= 0.0)
        QCOMPARE(lab.at(0), expectedL);
}

void tst_ColorDisplay::specificationSelectsIlluminant_data()
{
    QTest::addColumn<QString>("illum");
    QTest::addColumn<int>("observer");
    QTest::addColumn<bool>("withSpecification");
    QTest::addColumn<int>("index");

    // The last column is the library's number for the pairing of illuminant and observer. It
    // follows no formula here: D55/2 is 18 while D50/2 is 4, so the expected values are listed one
    // by one.
    QTest::newRow("D50/2") << QStringLiteral("D50") << 2 << true << 4;
    QTest::newRow("D55/2") << QStringLiteral("D55") << 2 << true << 18;
    QTest::newRow("D55/10") << QStringLiteral("D55") << 10 << true << 19;
    QTest::newRow("D65/10") << QStringLiteral("D65") << 10 << true << 7;
    QTest::newRow("A/2") << QStringLiteral("A") << 2 << true << 0;
    // An unknown illuminant and a missing specification both fall back to index 4, the D50/2 of
    // the first row, instead of leaving the colour without a swatch.
    QTest::newRow("unknown illuminant") << QStringLiteral("X") << 2 << true << 4;
    QTest::newRow("no specification") << QString() << 0 << false << 4;
}

void tst_ColorDisplay::specificationSelectsIlluminant()
{
    QFETCH(QString, illum);
    QFETCH(int, observer);
    QFETCH(bool, withSpecification);
    QFETCH(int, index);

    // Without a specification the data gets a null pointer, which the conversion has to cope with.
    const auto spec = withSpecification ? DefaultColorSpecification(FilterM0, illum, observer)
                                        : QSharedPointer<ColorSpecification>();
    ColorLibraryColor lab;
    setLabLch(lab, ColorSpaceLab, {70.0, 25.0, 40.0}, FilterM0, spec);
    ColorLibraryColor spectrum;
    setSpectrum(spectrum, redSpectrum(), FilterM0, spec);

    QColor swatch;
    QVERIFY(lab.DidGetRGBColor(swatch));
    // The illuminant has to reach both paths, the one from L*a*b* and the one from a spectrum, so
    // both colours are compared under the same index.
    QCOMPARE(swatch, swatchOfLab(70.0, 25.0, 40.0, index));
    QVERIFY(spectrum.DidGetRGBColor(swatch));
    QCOMPARE(swatch, swatchOfPercentSpectrum(scaled(redSpectrum(), 100.0), index));

    // The L*a*b* of a spectrum is always D50/2.
    QVector<double> values;
    QVERIFY(spectrum.DidGetLabValue(values));
    double expected[3];
    // Index 4 stands here in place of `index` on purpose: the D65 and A rows must give the same L*
    // as the D50 row.
    QVERIFY(::ReflToCIELAB(scaled(redSpectrum(), 100.0).constData(), 4, expected));
    QCOMPARE(values.at(0), expected[0]);
}

void tst_ColorDisplay::rgbValuePacksChannels()
{
    verifyNoSwatch(ColorLibraryColor());
    verifyNoLab(ColorLibraryColor());

    ColorLibraryColor color;
    setLabLch(color, ColorSpaceLab, {60.0, 40.0, -30.0});
    QColor swatch;
    QVERIFY(color.DidGetRGBColor(swatch));
    // The three channels have to differ, or an exchange of two of them would not show in the
    // packed value.
    QVERIFY(swatch.red() != swatch.green() && swatch.green() != swatch.blue());
    // With red 200, green 100 and blue 50 this would be 200 + 25600 + 3276800 = 3302600.
    QCOMPARE(color.RGBValue(),
             quint32(swatch.red() + 256 * swatch.green() + 65536 * swatch.blue()));

    JobTemplateColor patch;
    setLabLch(patch, ColorSpaceLab, {60.0, 40.0, -30.0});
    QCOMPARE(patch.RGBValue(), color.RGBValue());
}

void tst_ColorDisplay::swatchLabOfKnownColours_data()
{
    QTest::addColumn<QColor>("swatch");
    QTest::addColumn<QVector<double>>("lab");
    QTest::newRow("white") << QColor(255, 255, 255) << QVector<double>{100.0, 0.0, 0.0};
    QTest::newRow("black") << QColor(0, 0, 0) << QVector<double>{0.0, 0.0, 0.0};
    // One step above black lies on the straight part of both curves: 1 / 255 / 12.92 is about
    // 0.0003, times 903.3 gives L* 0.27.
    QTest::newRow("darkest grey") << QColor(1, 1, 1) << QVector<double>{0.27, 0.0, 0.0};
    QTest::newRow("middle grey") << QColor(128, 128, 128) << QVector<double>{53.59, 0.0, 0.0};
    QTest::newRow("red primary") << QColor(255, 0, 0) << QVector<double>{53.24, 80.09, 67.20};
    QTest::newRow("measured cyan") << QColor(0x00, 0xA9, 0xBD) << QVector<double>{63.38, -28.93, -20.55};
    QTest::newRow("measured paper") << QColor(0xFF, 0xFF, 0xE1) << QVector<double>{99.31, -4.95, 14.36};
    // Same L*a*b* as the opaque red above, though fully transparent.
    QTest::newRow("alpha plays no part") << QColor(255, 0, 0, 0) << QVector<double>{53.24, 80.09, 67.20};
}

// The L*a*b* a swatch shows on an sRGB screen.
void tst_ColorDisplay::swatchLabOfKnownColours()
{
    QFETCH(QColor, swatch);
    QFETCH(QVector<double>, lab);
    const QVector<double> shown = SwatchLab::fromSwatch(swatch);
    QCOMPARE(shown.size(), 3);
    // The table is rounded to two decimals, so the tolerance is no wider than that rounding calls
    // for.
    for (int k = 0; k < 3; ++k)
        QVERIFY2(std::abs(shown.at(k) - lab.at(k)) < 0.01, qPrintable(QString::number(shown.at(k))));
    // The way back starts from the rounded table values and must still hit the exact channels. The
    // expected colour is rebuilt from them without alpha, because toSwatch gives an opaque colour
    // even for the transparent row.
    QCOMPARE(SwatchLab::toSwatch(lab), QColor(swatch.red(), swatch.green(), swatch.blue()));
}

// Every swatch comes back from its L*a*b* unchanged.
void tst_ColorDisplay::swatchLabRoundTrip()
{
    // The steps 15, 17 and 51 all divide 255, so 0 and 255 are reached in each channel. That makes
    // 18 * 16 * 6 = 1728 swatches, the corners of the colour cube included.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                const QColor swatch(r, g, b);
                if (SwatchLab::toSwatch(SwatchLab::fromSwatch(swatch)) != swatch)
                    QFAIL(qPrintable(swatch.name()));
            }
        }
    }
}

// L*a*b* the screen cannot show keeps its lightness and hue and loses chroma;
// what lies beyond black or white, or is no number, is black or white.
void tst_ColorDisplay::swatchBeyondTheScreenKeepsLightnessAndHue()
{
    // Chroma is hypot(40, 30) = 50, more than the screen can show at L* 88. The shown colour must
    // have less than 45.
    const QVector<double> vivid{88.0, 40.0, 30.0};
    const QVector<double> shown = SwatchLab::fromSwatch(SwatchLab::toSwatch(vivid));
    QVERIFY(std::abs(shown.at(0) - vivid.at(0)) < 0.5);
    // The tolerance is in radians, about 1.1 degrees. The hue is near 0.64, far from the jump of
    // atan2 at plus or minus pi, so a plain difference will do.
    QVERIFY(std::abs(std::atan2(shown.at(2), shown.at(1)) - std::atan2(vivid.at(2), vivid.at(1))) < 0.02);
    QVERIFY(std::hypot(shown.at(1), shown.at(2)) < std::hypot(vivid.at(1), vivid.at(2)) - 5.0);
    // A channel cut on its own would have kept red at its limit and turned the hue.
    QVERIFY(SwatchLab::toSwatch(vivid).red() == 255);

    QCOMPARE(SwatchLab::toSwatch({120.0, 0.0, 0.0}), QColor(255, 255, 255));
    QCOMPARE(SwatchLab::toSwatch({-5.0, 0.0, 0.0}), QColor(0, 0, 0));
    QCOMPARE(SwatchLab::toSwatch({std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0}), QColor(0, 0, 0));
    // A vector that does not hold three values gives black, like NaN, and must not be read past
    // its end.
    QCOMPARE(SwatchLab::toSwatch({50.0}), QColor(0, 0, 0));
}

void tst_ColorDisplay::tintMixesSolidAndPaper_data()
{
    QTest::addColumn<int>("percentage");

    // The two ends come back as exact swatches; the two in between are checked against the
    // mixture.
    QTest::newRow("0 % is the paper") << 0;
    QTest::newRow("100 % is the solid") << 100;
    QTest::newRow("25 %") << 25;
    QTest::newRow("40 %") << 40;
}

// A tint without data shows the mixture of the swatches of its solid and its
// paper, in the L*a*b* they show on screen. This paper's swatch is at the
// display conversion's limit in red: its L*a*b* mixed with the solid's and
// painted through that conversion gave the 25 % tint a hue of neither.
void tst_ColorDisplay::tintMixesSolidAndPaper()
{
    QFETCH(int, percentage);

    std::unique_ptr<JobTemplateColor> paper(labPatch({95.0, 0.5, -3.0}, Patch::PatchTypePaper));
    std::unique_ptr<JobTemplateColor> solid(labPatch({55.0, -37.0, -50.0}, Patch::PatchTypeSolid));
    JobTemplateColor tint;
    tint.patch().patchType = Patch::PatchTypeTint;
    tint.patch().percentage = percentage;
    tint.patch().percentageNominal = 50;   // the real percentage is the one that counts

    QColor swatch;
    QVERIFY(tint.DidGetRGBForTintColor(swatch, solid.get(), paper.get()));
    QCOMPARE(swatch.alpha(), 255);
    // The solid is the first argument because the percentage is its share. The mixture is made
    // from the two swatches as shown, not from the L*a*b* the patches were given.
    const QVector<double> expected = mixture(SwatchLab::fromSwatch(ownSwatch(*solid)), percentage,
                                             SwatchLab::fromSwatch(ownSwatch(*paper)));
    // A swatch has whole channels from 0 to 255, so it cannot hit the mixture exactly; a
    // difference below 1 leaves room for that rounding.
    QVERIFY2(differenceOnScreen(swatch, expected) < 1.0, qPrintable(swatch.name()));
    // At 0 and 100 percent one part has no weight, so the swatch must equal the paper's or the
    // solid's without tolerance.
    if (percentage == 0 || percentage == 100)
        QCOMPARE(swatch, ownSwatch(percentage == 0 ? *paper : *solid));
}

void tst_ColorDisplay::tintPrefersItsOwnData()
{
    std::unique_ptr<JobTemplateColor> paper(labPatch({95.0, 0.5, -3.0}, Patch::PatchTypePaper));
    std::unique_ptr<JobTemplateColor> solid(labPatch({55.0, -37.0, -50.0}, Patch::PatchTypeSolid));
    // This colour is not the 40 percent mixture of the two patches above: their L* alone would mix
    // to 0.4 * 55 + 0.6 * 95 = 79. Using the mixture would therefore show.
    std::unique_ptr<JobTemplateColor> tint(labPatch({80.0, -15.0, -20.0}, Patch::PatchTypeTint));
    tint->patch().percentage = 40;

    QColor swatch;
    QVERIFY(tint->DidGetRGBForTintColor(swatch, solid.get(), paper.get()));
    QCOMPARE(swatch, swatchOfLab(80.0, -15.0, -20.0));
    // With data of its own the tint needs neither solid nor paper.
    QVERIFY(tint->DidGetRGBForTintColor(swatch, nullptr, nullptr));
}

void tst_ColorDisplay::tintWithoutSolidOrPaperFails()
{
    std::unique_ptr<JobTemplateColor> paper(labPatch({95.0, 0.5, -3.0}, Patch::PatchTypePaper));
    std::unique_ptr<JobTemplateColor> solid(labPatch({55.0, -37.0, -50.0}, Patch::PatchTypeSolid));
    // A patch that exists but holds nothing has no swatch to mix, and must be refused just like a
    // null pointer.
    JobTemplateColor noData;
    JobTemplateColor tint;
    tint.patch().percentage = 40;

    QColor swatch = untouched;
    QVERIFY(!tint.DidGetRGBForTintColor(swatch, nullptr, paper.get()));
    QVERIFY(!tint.DidGetRGBForTintColor(swatch, solid.get(), nullptr));
    QVERIFY(!tint.DidGetRGBForTintColor(swatch, solid.get(), &noData));
    QVERIFY(!tint.DidGetRGBForTintColor(swatch, &noData, paper.get()));
    // One comparison after the four calls is enough, since none of them may write to the shared
    // swatch.
    QCOMPARE(swatch, untouched);
}

void tst_ColorDisplay::grayBalanceDarkensPaper_data()
{
    QTest::addColumn<int>("percentage");
    QTest::addColumn<bool>("succeeds");

    QTest::newRow("0 % is the paper") << 0 << true;
    QTest::newRow("50 %") << 50 << true;
    // At 100 percent the paper has no weight left and the mixture is L*a*b* (0, 0, 0), which
    // counts as a failure and not as a black swatch.
    QTest::newRow("100 % is black: no colour") << 100 << false;
}

// A grey balance without data shows its paper's swatch darkened toward black
// by its percentage, in the L*a*b* the swatch shows on screen.
void tst_ColorDisplay::grayBalanceDarkensPaper()
{
    QFETCH(int, percentage);
    QFETCH(bool, succeeds);

    std::unique_ptr<JobTemplateColor> paper(labPatch({95.0, 0.5, -3.0}, Patch::PatchTypePaper));
    JobTemplateColor grayBalance;
    grayBalance.patch().patchType = Patch::PatchTypeGrayBalance;
    grayBalance.patch().percentage = percentage;

    QColor swatch = untouched;
    QCOMPARE(grayBalance.DidGetRGBForGrayBalanceColor(swatch, paper.get()), succeeds);
    if (succeeds) {
        // Black takes the place of the solid, so at 50 percent the L*, a* and b* shown by the
        // paper are halved and its hue is kept.
        const QVector<double> expected =
            mixture({0.0, 0.0, 0.0}, percentage, SwatchLab::fromSwatch(ownSwatch(*paper)));
        QVERIFY2(differenceOnScreen(swatch, expected) < 1.0, qPrintable(swatch.name()));
        if (percentage == 0)
            QCOMPARE(swatch, ownSwatch(*paper));
    } else {
        QCOMPARE(swatch, untouched);
    }
    // A successful call above has overwritten the swatch, so it is preset again before the refusal
    // is checked.
    swatch = untouched;
    // A missing paper is refused at each percentage, even at 100 where it would have no weight.
    QVERIFY(!grayBalance.DidGetRGBForGrayBalanceColor(swatch, nullptr));
    QCOMPARE(swatch, untouched);

    // L*a*b* (0, 0, 0) is black, which a mixture reports as no colour.
    QCOMPARE(swatchOfLab(0.0, 0.0, 0.0), QColor(0, 0, 0));
}

void tst_ColorDisplay::overprintIsEqualMixtureOfInks()
{
    std::unique_ptr<JobTemplateColor> cyan(labPatch({55.0, -37.0, -50.0}, Patch::PatchTypeSolid));
    std::unique_ptr<JobTemplateColor> yellow(new JobTemplateColor);
    // One ink holds L*a*b* and the other a spectrum, so the mixture has to go through their
    // swatches, whatever data they come from. The rising ramp absorbs blue and reflects red.
    setSpectrum(*yellow, ramp(0.05, 0.9));
    QVector<double> yellowLab;
    QVERIFY(yellow->DidGetLabValue(yellowLab));

    JobTemplateColor overprint;
    overprint.patch().patchType = Patch::PatchTypeOverprint;
    QColor swatch = untouched;
    QVERIFY(overprint.DidGetRGBForOverprint(swatch, cyan.get(), yellow.get()));
    // Both inks have the same weight, so their order does not matter and no percentage of the
    // patch enters.
    const QVector<double> expected =
        mixture(SwatchLab::fromSwatch(ownSwatch(*cyan)), 50, SwatchLab::fromSwatch(ownSwatch(*yellow)));
    QVERIFY2(differenceOnScreen(swatch, expected) < 1.0, qPrintable(swatch.name()));

    swatch = untouched;
    QVERIFY(!overprint.DidGetRGBForOverprint(swatch, cyan.get(), nullptr));
    QVERIFY(!overprint.DidGetRGBForOverprint(swatch, nullptr, yellow.get()));
    QCOMPARE(swatch, untouched);

    // Data of its own takes precedence, as with a tint: the same patch that just failed without
    // both inks now succeeds with neither.
    setLabLch(overprint, ColorSpaceLab, {45.0, -50.0, 20.0});
    QVERIFY(overprint.DidGetRGBForOverprint(swatch, nullptr, nullptr));
    QCOMPARE(swatch, swatchOfLab(45.0, -50.0, 20.0));
}

void tst_ColorDisplay::labToRgbRefusesBadArguments()
{
    HuecalcAccess* access = HuecalcAccess::Instance();
    // The instance is shared, so repeated calls must give the same object.
    QCOMPARE(HuecalcAccess::Instance(), access);

    const CIELABCOORD lab{50.0, 10.0, 10.0};
    unsigned long rgb = 42;
    QVERIFY(!access->LabToRGB(nullptr, 4, &rgb));
    QVERIFY(!access->LabToRGB(&lab, 4, nullptr));
    // 20 and -1 lie just outside the indexes 0 and 19, which specificationSelectsIlluminant uses
    // with success.
    QVERIFY(!access->LabToRGB(&lab, 20, &rgb));
    QVERIFY(!access->LabToRGB(&lab, -1, &rgb));
    // The preset has to survive all the refused calls before it; the valid call that follows then
    // overwrites it, which proves that the output is connected.
    QCOMPARE(rgb, 42ul);
    QVERIFY(access->LabToRGB(&lab, 4, &rgb));
    const QColor expected = swatchOfLab(50.0, 10.0, 10.0);
    QCOMPARE(rgb, (unsigned long)(expected.red() + 256 * expected.green() + 65536 * expected.blue()));
}

void tst_ColorDisplay::densityResponseOfFractions()
{
    const HuecalcAccess* access = HuecalcAccess::Instance();
    const Spectrum red = redSpectrum();
    const Spectrum paper = ramp(0.9, 0.88);
    const Spectrum redPercent = scaled(red, 100.0);
    const Spectrum paperPercent = scaled(paper, 100.0);

    for (int status : {1, 4}) {
        const int response = access->DetermineDensityResponse(red, status);
        // The wrapper takes fractions and the library percent. Equal results show that the wrapper
        // scales the sample itself.
        QCOMPARE(response, ::DetermineDensityResponse(redPercent.constData(), status, nullptr));
        // With a paper given, it has to be scaled as well, so that sample and paper reach the
        // library in the same unit.
        QCOMPARE(access->DetermineDensityResponse(red, status, &paper),
                 ::DetermineDensityResponse(redPercent.constData(), status, paperPercent.constData()));
    }
    // A red absorbs blue and green: its spectral density peaks below 580 nm.
    const int wavelength = access->DetermineDensityResponse(red, 4);
    // A range instead of an exact wavelength, because the low part of the spectrum is almost flat
    // there.
    QVERIFY2(wavelength >= 420 && wavelength <= 560, qPrintable(QString::number(wavelength)));

    const Spectrum shortPaper(30, 0.9);
    // A sample one value short is refused, and so is a paper one value short beside a good sample,
    // before the library could read past the end of either.
    QCOMPARE(access->DetermineDensityResponse(Spectrum(30, 0.5), 4), int(HUECALC_UNDETERMINED));
    QCOMPARE(access->DetermineDensityResponse(red, 4, &shortPaper), int(HUECALC_UNDETERMINED));
}

// No application object is created. The tests here use colours and numbers but no widgets or event
// loop, so a test that needs either calls for another main macro.
QTEST_APPLESS_MAIN(tst_ColorDisplay)
#include "tst_ColorDisplay.moc"
