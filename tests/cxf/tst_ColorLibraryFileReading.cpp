/*
 * Builds CxF3 documents in code, writes them to a temporary folder, reads them back through
 * ColorLibraryFile and checks the colour library that results. The free helpers assemble documents
 * and work out expected spectra, and read() runs one reading with its signals recorded. The
 * palette lookup, the prompt answerer, the calibration dialog and the locale are state shared by
 * the whole process, so cleanup() puts them back after each row. initTestCase() has to set the
 * deployment file before cloudPalettes() can write and read enciphered palettes.
 */
#include "CalibrationStandardChoiceDialog.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "CxfFixtures.h"
#include "DeploymentSettings.h"
#include "KolvaneCache.h"
#include "KolvaneColorLibrary.h"
#include "Preferences.h"
#include "PaletteCacheFile.h"
#include "MVCalTransformHelper.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "Spectrum.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

// Reading colour-library CxF3 files: the round trip with the writer, spectra
// onto the stored grid, calibration standards, refusals and their messages.

using namespace Ombrel;
using Spec = QSharedPointer<ColorSpecification>;

namespace {

// Each value is computed from its index instead of by adding up the step, so rounding errors do
// not build up: ramp(36, 0.10) runs from 0.10 to 0.45. Neighbours differ, so a shift by one sample
// shows in a comparison.
QVector<double> ramp(int n, double start, double step = 0.01)
{
    QVector<double> v;
    for (int i = 0; i < n; ++i)
        v.append(start + i * step);
    return v;
}

std::vector<double> stdVector(const QVector<double>& v)
{
    return std::vector<double>(v.cbegin(), v.cend());
}

// A 45/0 specification; `start` 0 leaves the wavelength range out, `increment`
// 0 states no increment.
cc::ColorSpecification& addSpecification(cc::CxF& d, const std::wstring& id, const std::wstring& standard,
                                         int start = 400, int increment = 10,
                                         const std::wstring& filter = L"Filter_None", bool polarised = false)
{
    // Sets what every row needs; a test that wants another geometry, observer or increment changes
    // it afterwards through the returned reference.
    cc::ColorSpecification& s = d.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    s.set_Id(id);
    s.get_TristimulusSpec().get_anon_Illuminant().set_Illuminant(L"D50");
    s.get_TristimulusSpec().get_Observer().set_Observer(L"2_Degree");
    cc::MeasurementSpec& m = s.get_MeasurementSpec();
    m.get_GeometryChoice().get_SingleAngle().set_SingleAngleConfiguration(L"45:0");
    m.get_GeometryChoice().get_SingleAngle().set_IlluminationAngle(45);
    m.get_GeometryChoice().get_SingleAngle().set_MeasurementAngle(0);
    // The increment lies inside the wavelength range, so it has an effect only together with a
    // start.
    if (start > 0) {
        m.get_WavelengthRange().set_StartWL(static_cast<unsigned short>(start));
        if (increment != 0)   // 0: no increment stated
            m.get_WavelengthRange().set_Increment(static_cast<short>(increment));
    }
    // For an empty text the setter is not called at all, so the document states no calibration
    // standard.
    if (!standard.empty())
        m.set_CalibrationStandard(standard);
    m.get_Device().get_DeviceFilter().set_DeviceFilterType(filter);
    m.get_Device().set_DevicePolarization(polarised);
    return s;
}

// The id is not checked, so a test can add repeated and empty ids. The object has no values yet;
// it is filled through the returned reference.
cc::Object& addObject(cc::CxF& d, const std::wstring& id, const std::wstring& name,
                      const std::wstring& type = L"Standard")
{
    cc::Object& o = d.get_Resources().get_ObjectCollection().append_Object();
    o.set_ObjectType(type);
    o.set_Id(id);
    o.set_Name(name);
    return o;
}

// Only L* can be chosen. That is enough to tell two values apart, such as 50 and 99, or to plant
// the marker of the unusable values.
void addLab(cc::Object& o, const std::wstring& spec, double l = 50.0)
{
    cc::ColorCIELab& lab = o.get_ColorValues().append_inner_ColorValues().select_ColorCIELab();
    lab.set_ColorSpecification(spec);
    lab.set_L(l);
    lab.set_A(1.0);
    lab.set_B(2.0);
}

// With `start` -1 the spectrum states no start of its own and the reader has to take the one of
// the specification. A start stated here wins over that one, as a row of spectra_data() shows.
void addSpectrum(cc::Object& o, const std::wstring& spec, const std::vector<double>& values, int start = -1)
{
    cc::ReflectanceSpectrum& s = o.get_ColorValues().append_inner_ColorValues().select_ReflectanceSpectrum();
    s.set_ColorSpecification(spec);
    if (start >= 0)
        s.set_StartWL(static_cast<unsigned short>(start));
    s.set_Values(values);
}

// The file type is the first tag, index 0. refusals_data() relies on that when it rewrites the tag
// to turn the document into a template.
cc::CxF libraryDocument()
{
    cc::CxF d;
    d.get_FileInformation().set_Creator(L"tests");
    cc::Tag& tag = d.get_FileInformation().append_Tag();
    tag.set_Name(L"FileType");
    tag.set_Value(L"Zuvid Erurary");
    return d;
}

// The result is empty both when there is no data under this condition and when the data is of
// another type. The tests use this to expect an empty vector where a spectrum must not be stored.
QVector<double> spectrumOf(const ColorLibraryColor* color, EFilter filter)
{
    const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color->colorData(filter, ColorSpaceSpectral));
    return data ? data->values() : QVector<double>();
}

// The tolerance is absolute, 1e-9, because the values have been through text, interpolation or a
// conversion and need not agree to the last bit. Vectors of different sizes are unequal, so an
// empty one matches only another empty one.
bool fuzzyEqual(const QVector<double>& a, const QVector<double>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

// The values of the VOKZ conversion of 36 values (380..730 nm) from `source`,
// cut to 400..700 nm.
QVector<double> converted(const QVector<double>& values36, MVCalSpaceType source, bool polarised = false)
{
    // The transform is given nothing but the spectrum, so the source standard and the polarisation
    // have to be stored on it before the call. The result is read back from the same object.
    Spectrum s(values36);
    s.m_CalSpace = source;
    s.SetPolFilter(polarised);
    // A return of 0 is taken as a failed conversion. The empty vector does not pass unnoticed in
    // calibration(), which asks for 31 expected values.
    if (MVCalTransformHelper::TransformToVOKZ(s) == 0)
        return QVector<double>();
    // Index 0 is 380 nm, so 400 nm is index (400 - 380) / 10 = 2, and 31 values from there end at
    // index 32, which is 700 nm.
    return s.m_Values.mid(2, 31);
}

// The same 36-value layout as the reader builds it from a shorter spectrum
// (nearest value beyond the ends).
QVector<double> extended36(const QVector<double>& values, int start)
{
    QVector<double> out;
    // For 31 values from 400 nm the index is (380 - 400) / 10 = -2 at the low end, held at 0, and
    // (730 - 400) / 10 = 33 at the high end, held at 30. So 380 and 390 nm repeat the first value
    // and 710 to 730 nm the last. `values` must not be empty.
    for (int wl = 380; wl <= 730; wl += 10) {
        const int i = qBound(0, (wl - start) / 10, values.size() - 1);
        out.append(values[i]);
    }
    return out;
}

// Has to equal the PaletteCacheKey that initTestCase() puts into the deployment file; that
// function compares the two. Palettes are written under this constant.
constexpr quint64 CacheKey = Q_UINT64_C(0x0123456789ABCDEF);

// Goes through writePaletteCacheFile() and not through fixtures::enciphered(), so the palette test
// covers the writer and the reader together.
bool writeEnciphered(const QString& path, const cc::CxF& d)
{
    return writePaletteCacheFile(path, QByteArray::fromStdString(d.writeString()), CacheKey);
}

// What one reading reported: its return value, and the signals in the order they came. The library
// is not part of it, because the caller owns it and also looks at it after a failure.
struct Reading
{
    bool ok = false;
    QStringList errors;
    QList<int> progress;
    int resets = 0;
};

// `library` is filled in place, so the colours read before a failure can still be counted. `ask`
// goes to the constructor and decides whether an empty calibration standard raises a question.
Reading read(const QString& path, ColorLibrary& library, bool ask = false)
{
    ColorLibraryFile file(path, ask);
    // The spies have to be connected before the reading starts, since a signal sent while no spy
    // listens is lost.
    QSignalSpy errors(&file, &ColorLibraryFile::sgError);
    QSignalSpy progress(&file, &ColorLibraryFile::progressChanged);
    QSignalSpy resets(&file, &ColorLibraryFile::progressReset);
    Reading r;
    r.ok = file.DidGetColorLibrary(library, QString());
    for (const auto& e : errors)
        r.errors << e.at(0).toString();
    for (const auto& p : progress)
        r.progress << p.at(0).toInt();
    r.resets = resets.count();
    return r;
}

} // namespace

using DocumentMaker = std::function<void(cc::CxF&)>;
// Test data travels as QVariant, so the function type must be declared as a meta type. The macro
// has to stand at global scope, which is why the alias is not in the unnamed namespace.
Q_DECLARE_METATYPE(DocumentMaker)

class tst_ColorLibraryFileReading : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void roundTrip_data();
    void roundTrip();
    void spectra_data();
    void spectra();
    void calibration_data();
    void calibration();
    void calibrationQuestion_data();
    void calibrationQuestion();
    void refusals_data();
    void refusals();
    void unreadableFiles_data();
    void unreadableFiles();
    void unusableValuesRefuseTheirColour_data();
    void unusableValuesRefuseTheirColour();
    void objectsAndTags();
    void valuesAndSpecifications();
    void cloudPalettes();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // The rows share one file name by default; the file is truncated on writing, so no row sees
    // the content of the one before. A failed write gives an empty path instead of the name of an
    // older file.
    QString write(const cc::CxF& d, const QString& name = QStringLiteral("Library.cxf"))
    {
        const QString p = path(name);
        return fixtures::write(p, d) ? p : QString();
    }

    // The folder and the files in it are removed when the test object is destroyed.
    QTemporaryDir m_dir;
};

void tst_ColorLibraryFileReading::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString ini = path(QStringLiteral("deployment.ini"));
    QVERIFY(fixtures::writeBytes(ini, QByteArray("[Cipher]\nPaletteCacheKey=0x0123456789ABCDEF\n")));
    // The comparison below proves that the variable has reached the settings. Without it a wrong
    // key would show only later, as palettes that cannot be read.
    qputenv("OMBREL_DEPLOYMENT_FILE", ini.toLocal8Bit());
    QCOMPARE(DeploymentSettings::paletteCacheKey(), CacheKey);
}

// QtTest calls this after every test function and every data row, also when a check has failed.
// The answerer, the dialog and the lookup refer to locals of a test, so leaving them installed
// would give the next row pointers to destroyed objects.
void tst_ColorLibraryFileReading::cleanup()
{
    ColorLibraryFile::setPaletteIdLookup(nullptr);
    Prompt::setAnswerer(nullptr);
    ColorLibraryFile::setCalibrationStandardChoiceDialog(nullptr);
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
}

// German has a decimal comma. Code that formatted or parsed numbers by the locale would write 0,05
// for 0.05, and the values would not come back.
void tst_ColorLibraryFileReading::roundTrip_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::newRow("C") << QByteArray("C");
    QTest::newRow("de_DE") << QByteArray("de_DE.UTF-8");
}

// A library written and read back is the same library: colours, GUIDs (also
// the one made on writing), data under both conditions, date and read-only flag.
void tst_ColorLibraryFileReading::roundTrip()
{
    QFETCH(QByteArray, locale);
    QVERIFY2(std::setlocale(LC_ALL, locale.constData()), "the locale is not installed");
    // The C library and Qt keep separate locales, so both are set. The section before the dot is
    // the name Qt understands: de_DE.UTF-8 becomes de_DE, and C stays as it is.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale).section(QLatin1Char('.'), 0, 0)));

    ColorLibrary library;
    library.setReadOnly(true);
    // Whole seconds only, because the reader drops fractions of a second, as
    // valuesAndSpecifications() shows.
    library.setVersionDate(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    const Spec m0 = library.colorSpecifications().AddSpecification(DefaultColorSpecification(FilterM0));
    const Spec m1 = library.colorSpecifications().AddSpecification(DefaultColorSpecification(FilterM1));
    // The names cover a decimal point, a character that takes two UTF-16 units and four UTF-8
    // bytes, and an umlaut.
    const QString names[] = {QStringLiteral("Red 1.5"), QString::fromUtf8("Smile \xF0\x9F\x98\x80"), QStringLiteral("Grün")};
    for (int i = 0; i < 3; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(names[i]);
        // The middle colour has no GUID and has to be given one by the writer; the other two must
        // keep theirs.
        color->setGuid(i == 1 ? QString() : QStringLiteral("6f1d0c2e-0000-4000-8000-00000000000%1").arg(i));
        for (const Spec& s : {m0, m1}) {
            // The start moves by 0.05 from colour to colour and with the filter value from
            // condition to condition. A spectrum swapped between the two conditions of a colour,
            // or between neighbouring colours, is therefore noticed.
            ColorLibraryColor::ColorDataDoubles spectrum(ramp(31, 0.05 * (i + 1) + 0.1 * s->filter(), 0.0123));
            spectrum.setSpecification(s);
            color->setColorData(spectrum, s->filter(), ColorSpaceSpectral);
            ColorLibraryColor::ColorDataLabLch lab({50.25 + i, -10.5, 20.125});
            lab.setSpecification(s);
            color->setColorData(lab, s->filter(), ColorSpaceLab);
            ColorLibraryColor::ColorDataLabLch lch({60.5, 30.25, 271.75 - i});
            lch.setSpecification(s);
            color->setColorData(lch, s->filter(), ColorSpaceLch);
        }
        // Density and tone values exist under M0 only, so the two conditions of a colour hold
        // different sets of data.
        ColorLibraryColor::ColorDataDensity density;
        density.setDensityValue(1.375);
        density.setDensityStatus(DensityStatusT);
        density.setWhiteBase(WhiteBaseAbsolute);
        density.setDensityColor(ColorLibraryColor::ColorDataDensity::DensityColorMagenta);
        density.setSpecification(m0);
        color->setColorData(density, FilterM0, ColorSpaceDensity);
        ColorLibraryColor::ColorDataToneValue tone;
        tone.setValues({42.5, 0.0, 0.0});
        tone.setToneFormula(QStringLiteral("YULE-NIELSEN"));
        tone.setSpecification(m0);
        color->setColorData(tone, FilterM0, ColorSpaceToneValue);
        tone.setValues({18.5, 0.0, 0.0});
        tone.setToneFormula(QStringLiteral("SCTV"));
        color->setColorData(tone, FilterM0, ColorSpaceToneValueIncrease);
        library.AddColor(color);
    }

    // The name has two dots. The library is expected to be called Spot.Colors, so only the last
    // suffix may be cut.
    const QString file = path(QStringLiteral("Spot.Colors.cxf"));
    QString description = file;
    QVERIFY(ColorLibraryFile(file).DidSetColorLibrary(library, description));

    // The file is read twice on purpose: a GUID made up while reading would differ between the two
    // libraries, while one stored in the file is the same in both.
    ColorLibrary first, second;
    const Reading r = read(file, first);
    QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
    QVERIFY(r.errors.isEmpty());
    QVERIFY(read(file, second).ok);

    QCOMPARE(first.name(), QStringLiteral("Spot.Colors"));
    QCOMPARE(first.versionDate(), library.versionDate());
    QVERIFY(first.isReadOnly());
    QCOMPARE(first.colorCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const ColorLibraryColor* in = library.colors().at(i);
        const ColorLibraryColor* out = first.colors().at(i);
        QCOMPARE(out->name(), in->name());
        QVERIFY(!out->guid().isEmpty());
        QCOMPARE(out->guid(), second.colors().at(i)->guid());   // made once, on writing
        if (!in->guid().isEmpty())
            QCOMPARE(out->guid(), in->guid());
        QVERIFY(!out->isCloudColor());
        QCOMPARE(out->filters(), in->filters());
        // A failed check inside the lambda returns only from the lambda. The walk goes on with the
        // next value, and the test is still marked as failed.
        in->forEachColorData([&](EFilter f, EColorSpace space, const ColorLibraryColor::ColorData* data) {
            const ColorLibraryColor::ColorData* back = out->colorData(f, space);
            QVERIFY2(back, qPrintable(QStringLiteral("%1/%2").arg(f).arg(space)));
            QVERIFY(back->specification());
            QCOMPARE(back->specification()->filter(), f);
            if (const auto* d = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(data)) {
                const auto* b = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(back);
                QVERIFY(b);
                QCOMPARE(b->densityValue(), d->densityValue());
                QCOMPARE(b->densityStatus(), d->densityStatus());
                QCOMPARE(b->whiteBase(), d->whiteBase());
                QCOMPARE(b->densityColor(), d->densityColor());
                return;
            }
            const auto* d = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(data);
            const auto* b = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(back);
            QVERIFY(b);
            // The second and third number of a tone value are only zeros here and need not come
            // back, so the first is compared together with the formula. The other kinds are
            // compared in full.
            if (space == ColorSpaceToneValue || space == ColorSpaceToneValueIncrease) {
                QCOMPARE(b->values().first(), d->values().first());
                QCOMPARE(static_cast<const ColorLibraryColor::ColorDataToneValue*>(back)->toneFormula(),
                         static_cast<const ColorLibraryColor::ColorDataToneValue*>(data)->toneFormula());
            } else {
                QCOMPARE(b->values(), d->values());
            }
        });
    }
    // Equal specifications of the file end as one stored specification each.
    QCOMPARE(first.colorSpecifications().size(), 2);
}

// Whatever grid the file uses, 31 values from 400 to 700 nm in steps of 10 are expected. Beyond
// the measured range the end value is repeated, between samples it is interpolated, and a spectrum
// that cannot be placed is passed over.
void tst_ColorLibraryFileReading::spectra_data()
{
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("specStart");     // 0: no range in the specification
    QTest::addColumn<int>("increment");
    QTest::addColumn<int>("spectrumStart"); // -1: not stated on the spectrum
    QTest::addColumn<QVector<double>>("expected"); // empty: not stored

    const QVector<double> v36 = ramp(36, 0.10);
    // The values at 380 and 390 nm and the three from 710 to 730 nm are cut off.
    QTest::newRow("36 from 380") << v36 << 380 << 10 << -1 << v36.mid(2, 31);
    const QVector<double> v31 = ramp(31, 0.20);
    QTest::newRow("31 from 400") << v31 << 400 << 10 << -1 << v31;
    // The start on the spectrum wins over the 400 of the specification. Then 31 values from 380
    // end at 680 nm: 29 of them fall on the grid, and 690 and 700 nm repeat the last one.
    QTest::newRow("31 from 380 on the spectrum") << v31 << 400 << 10 << 380
                                                 << v31.mid(2, 29) + QVector<double>{v31[30], v31[30]};
    QVector<double> v71 = ramp(71, 0.30, 0.005);
    QVector<double> every2nd;
    // At 5 nm the index of 400 nm is (400 - 380) / 5 = 4 and that of 700 nm is 64. Every second
    // sample between them makes 31 values.
    for (int i = 4; i <= 64; i += 2)
        every2nd.append(v71[i]);
    QTest::newRow("71 at 5 nm from 380") << v71 << 380 << 5 << -1 << every2nd;
    // Between two samples the value is interpolated linearly.
    QVector<double> uneven, halfway{0.1};
    // The i % 3 term bends the line. On a straight ramp other ways of interpolating would give the
    // same numbers as the linear one.
    for (int i = 0; i < 31; ++i)
        uneven.append(0.1 + 0.02 * (i % 3) + 0.01 * i);
    // The samples lie at 405, 415 and so on to 705 nm, so grid point k, at 400 + 10k nm, is midway
    // between samples k - 1 and k. At 410 nm that is (0.10 + 0.13) / 2 = 0.115. The grid point at
    // 400 nm lies before the first sample and takes its value, 0.1.
    for (int k = 1; k < 31; ++k)
        halfway.append((uneven[k - 1] + uneven[k]) / 2);
    QTest::newRow("10 nm from 405") << uneven << 405 << 10 << -1 << halfway;
    // The samples lie at 400, 405 and 410 nm. The first and the third are on the grid, and the 29
    // points from 420 to 700 nm repeat the 0.3.
    QTest::newRow("5 nm, three values") << QVector<double>{0.1, 0.2, 0.3} << 400 << 5 << -1
                                        << QVector<double>{0.1, 0.3} + QVector<double>(29, 0.3);
    const QVector<double> v27 = ramp(27, 0.40);
    // Measured are 420 to 680 nm, so two values are filled in at each end: 400 and 410 nm, 690 and
    // 700 nm.
    QTest::newRow("27 from 420") << v27 << 420 << 10 << -1
                                 << QVector<double>{v27[0], v27[0]} + v27 + QVector<double>{v27[26], v27[26]};
    const QVector<double> v30 = ramp(30, 0.50);
    QTest::newRow("30 from 400") << v30 << 400 << 10 << -1 << v30 + QVector<double>{v30[29]};
    // A step of 20 nm is passed over and not filled in by interpolation, although the range covers
    // the grid.
    QTest::newRow("20 nm") << v31 << 400 << 20 << -1 << QVector<double>();
    // With increment 0 addSpecification() states none, and 10 nm is assumed. A 0 that is stated in
    // the file refuses the colour instead, as unusableValuesRefuseTheirColour() shows.
    QTest::newRow("no increment stated: 10") << v31 << 400 << 0 << -1 << v31;
    // The first sample lies beyond the grid. Nothing is stored, where repeating the end value
    // would have made up 31 equal numbers.
    QTest::newRow("beyond 700") << v31 << 710 << 10 << -1 << QVector<double>();
    QTest::newRow("no start anywhere") << v31 << 0 << 10 << -1 << QVector<double>();
    // From 400 nm, 29 values end at 680 nm; the two filled in behind them make 31 equal ones.
    QTest::newRow("placeholder, 29 values") << QVector<double>(29, 0.0001) << 400 << 10 << -1
                                            << QVector<double>(31, 0.0001);
}

void tst_ColorLibraryFileReading::spectra()
{
    QFETCH(QVector<double>, values);
    QFETCH(int, specStart);
    QFETCH(int, increment);
    QFETCH(int, spectrumStart);
    QFETCH(QVector<double>, expected);

    cc::CxF d = libraryDocument();
    addSpecification(d, L"CS1", L"VOKZ", specStart, increment);
    cc::Object& o = addObject(d, L"R0", L"Colour");
    addLab(o, L"CS1");   // so that a spectrum passed over leaves a colour
    addSpectrum(o, L"CS1", stdVector(values), spectrumStart);

    ColorLibrary library;
    const Reading r = read(write(d), library);
    QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
    QCOMPARE(library.colorCount(), 1);
    const QVector<double> stored = spectrumOf(library.colors().first(), FilterM0);
    QVERIFY2(fuzzyEqual(stored, expected), qPrintable(QStringLiteral("%1 values stored").arg(stored.size())));
    // The stored specification describes the grid of the library and not that of the file, so 400
    // and 10 are expected in every row, also where the spectrum was passed over.
    const Spec spec = library.colorSpecifications().at(0);
    QCOMPARE(spec->startWL(), 400);
    QCOMPARE(spec->incrementWL(), 10);
}

// Spectra under VOKZ and REFERENCE are expected unchanged, BEMU is converted from PEHT and TAFO
// from ZUWN.
void tst_ColorLibraryFileReading::calibration_data()
{
    QTest::addColumn<QString>("standard");
    QTest::addColumn<QVector<double>>("values");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("polarised");
    QTest::addColumn<QVector<double>>("expected");

    // Measured ends that tell ZUWN from their shape (380 and 390 nm differ).
    const QVector<double> v36 = ramp(36, 0.10);
    const QVector<double> v31 = ramp(31, 0.20);
    QTest::newRow("VOKZ") << "VOKZ" << v36 << 380 << false << v36.mid(2, 31);
    QTest::newRow("REFERENCE") << "REFERENCE" << v36 << 380 << false << v36.mid(2, 31);
    QTest::newRow("BEMU") << "BEMU" << v36 << 380 << false << converted(v36, MVCalSpacePEHT);
    QTest::newRow("BEMU, M3") << "BEMU" << v36 << 380 << true << converted(v36, MVCalSpacePEHT, true);
    QTest::newRow("TAFO") << "TAFO" << v36 << 380 << false << converted(v36, MVCalSpaceZUWN);
    // The conversion works on 36 values, so a shorter spectrum is extended before it. extended36()
    // repeats that step for the expected values.
    QTest::newRow("BEMU, 31 from 400") << "BEMU" << v31 << 400 << false
                                       << converted(extended36(v31, 400), MVCalSpacePEHT);
    QTest::newRow("TAFO, 31 from 400") << "TAFO" << v31 << 400 << false
                                       << converted(extended36(v31, 400), MVCalSpaceZUWN);
    // The values of v36 at 380 and 390 nm are 0.10 and 0.11, so the standard can be told from
    // them. In the next row the spectrum starts at 400 nm, those two values were not measured, and
    // the unknown text is treated like an empty one.
    QTest::newRow("another text: predicted") << "XRGA" << v36 << 380 << false << converted(v36, MVCalSpaceZUWN);
    QTest::newRow("another text, ends not measured: as empty") << "XRGA" << v31 << 400 << false << v31;
    // calibration() reads without asking, so an empty standard raises no question and the spectrum
    // goes in unchanged.
    QTest::newRow("empty, not asked: VOKZ") << "" << v36 << 380 << false << v36.mid(2, 31);
}

void tst_ColorLibraryFileReading::calibration()
{
    QFETCH(QString, standard);
    QFETCH(QVector<double>, values);
    QFETCH(int, start);
    QFETCH(bool, polarised);
    QFETCH(QVector<double>, expected);
    // A conversion that failed in the data function leaves an empty vector, which would match a
    // spectrum that was not stored. The size check rules that out.
    QCOMPARE(expected.size(), 31);

    cc::CxF d = libraryDocument();
    addSpecification(d, L"CS1", standard.toStdWString(), start, 10, L"Filter_None", polarised);
    addSpectrum(addObject(d, L"R0", L"Colour"), L"CS1", stdVector(values));

    ColorLibrary library;
    const Reading r = read(write(d), library);
    QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
    // Polarisation alone puts the data under M3; the filter of the specification is still
    // Filter_None.
    const QVector<double> stored = spectrumOf(library.colors().first(), polarised ? FilterM3 : FilterM0);
    QVERIFY(fuzzyEqual(stored, expected));
}

// Two colours with two spectra each make four spectra. The row without "Apply to all" therefore
// needs four answers, while the other rows expect a single question.
void tst_ColorLibraryFileReading::calibrationQuestion_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("source");   // the standard the spectra are converted from
    //                   fields: VOKZ, PEHT, Reference, ZUWN, Apply to all
    QTest::newRow("PEHT, asked for each spectrum") << QStringList{"Ok|false|true|false|false|false", "Ok|false|true|false|false|false",
                                               "Ok|false|true|false|false|false", "Ok|false|true|false|false|false"}
                                << true << 4 << int(MVCalSpacePEHT);
    // The Cancel behind the first answer has to stay unused: a second question would take it and
    // fail the reading. This answer names its fields, where the row above lists them in order.
    QTest::newRow("ZUWN, apply to all") << QStringList{"Ok|ZUWN_RadioButton=true|applyToAllCheckBox=true", "Cancel"} << true << 1
                                        << int(MVCalSpaceZUWN);
    // Reference needs no conversion, so the expected spectrum is the plain cut to 400 to 700 nm.
    QTest::newRow("Reference") << QStringList{"Ok|Reference_RadioButton=true|applyToAllCheckBox=true"} << true << 1
                               << int(MVCalSpaceReference);
    // The source is not used in this row, because the test returns before it compares spectra.
    QTest::newRow("Cancel") << QStringList{"Cancel"} << false << 1 << int(MVCalSpaceUnknown);
}

// An empty standard asks once per spectrum until "Apply to all"; Cancel fails
// the whole file without a message of the reading.
void tst_ColorLibraryFileReading::calibrationQuestion()
{
    QFETCH(QStringList, answers);
    QFETCH(bool, ok);
    QFETCH(int, questions);
    QFETCH(int, source);

    CalibrationStandardChoiceDialog dialog;
    ColorLibraryFile::setCalibrationStandardChoiceDialog(&dialog);
    ScriptedPromptAnswerer answerer(answers);
    Prompt::setAnswerer(&answerer);

    const QVector<double> v36 = ramp(36, 0.10);
    cc::CxF d = libraryDocument();
    // Two specifications, filed under M0 and M2, show that the choice holds across conditions and
    // not only from one colour to the next.
    addSpecification(d, L"CS0", L"", 380, 10, L"Filter_None");
    addSpecification(d, L"CS2", L"", 380, 10, L"Filter_UVExcluded");
    for (const std::wstring id : {L"R0", L"R1"}) {
        cc::Object& o = addObject(d, id, L"Colour " + id);
        addSpectrum(o, L"CS0", stdVector(v36));
        addSpectrum(o, L"CS2", stdVector(v36));
    }
    const QString file = write(d);

    // A file read before with "Apply to all" does not answer for this one.
    {
        // The earlier answer is VOKZ for all spectra. Were it carried over, the reading below
        // would ask nothing and store the values unconverted.
        ScriptedPromptAnswerer earlier({QStringLiteral("Ok|true|false|false|false|true")});
        Prompt::setAnswerer(&earlier);
        ColorLibrary before;
        QVERIFY(read(file, before, true).ok);
        QVERIFY(dialog.ApplyToAll());
        // The prompt is pointed back to the outer answerer before `earlier` goes out of scope and
        // is destroyed.
        Prompt::setAnswerer(&answerer);
    }

    ColorLibrary library;
    const Reading r = read(file, library, true);
    QCOMPARE(r.ok, ok);
    QCOMPARE(answerer.prompts().size(), questions);
    if (!ok) {
        QVERIFY(r.errors.isEmpty());
        QCOMPARE(library.colorCount(), 0);
        return;
    }
    const QVector<double> expected = source == MVCalSpaceReference ? v36.mid(2, 31)
                                                                    : converted(v36, MVCalSpaceType(source));
    QCOMPARE(library.colorCount(), 2);
    for (const ColorLibraryColor* color : library.colors()) {
        QVERIFY(fuzzyEqual(spectrumOf(color, FilterM0), expected));
        QVERIFY(fuzzyEqual(spectrumOf(color, FilterM2), expected));
    }
    QVERIFY(!fuzzyEqual(converted(v36, MVCalSpacePEHT), v36.mid(2, 31)));   // the conversion changes values
}

// Each row changes libraryDocument() and states the outcome, the number of colours left in the
// library and the exact messages. A single "*" stands for one message of any text.
void tst_ColorLibraryFileReading::refusals_data()
{
    QTest::addColumn<DocumentMaker>("make");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("colors");
    QTest::addColumn<QStringList>("errors");

    const auto oneColour = [](cc::CxF& d) {
        addSpecification(d, L"CS1", L"VOKZ");
        addLab(addObject(d, L"R0", L"A"), L"CS1");
    };
    // A good colour is added as well, so the refusal can only come from the tag.
    QTest::newRow("job template")
        << DocumentMaker([&](cc::CxF& d) {
               d.get_FileInformation().get_Tag(0).set_Value(L"JobTemplate");
               oneColour(d);
           })
        << false << 0 << QStringList{"Job template is not allowed"};
    QTest::newRow("design template")
        << DocumentMaker([&](cc::CxF& d) {
               d.get_FileInformation().get_Tag(0).set_Name(L"DesignTemplate");
               d.get_FileInformation().get_Tag(0).set_Value(L"KSVdesignID=1");
               oneColour(d);
           })
        << false << 0 << QStringList{"Job template is not allowed"};
    // A file without a file type is read; it takes a template tag to refuse it.
    QTest::newRow("no tags at all")
        << DocumentMaker([&](cc::CxF& d) {
               d.get_FileInformation().clear_Tag();
               oneColour(d);
           })
        << true << 1 << QStringList();
    // No object uses CS2, and still the whole file is refused, with the good colour under CS1. The
    // 45 set here joins the illumination angle of 45 from addSpecification().
    QTest::newRow("45/45")
        << DocumentMaker([&](cc::CxF& d) {
               oneColour(d);
               cc::ColorSpecification& s = addSpecification(d, L"CS2", L"VOKZ");
               s.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle().set_MeasurementAngle(45);
           })
        << false << 0 << QStringList{"Only Geometries of 0/45 and 45/0 are supported"};
    // A and B stay in the library, C stops the reading, and D behind it is not read although it
    // has data.
    QTest::newRow("third object fails")
        << DocumentMaker([&](cc::CxF& d) {
               oneColour(d);
               addLab(addObject(d, L"R1", L"B"), L"CS1");
               addObject(d, L"R2", L"C");
               addLab(addObject(d, L"R3", L"D"), L"CS1");
           })
        << false << 2 << QStringList{"C does not contain any Color Data"};
    QTest::newRow("value without identifier")
        << DocumentMaker([&](cc::CxF& d) {
               addSpecification(d, L"CS1", L"VOKZ");
               addLab(addObject(d, L"R0", L"A"), L"");
           })
        << false << 0 << QStringList{"A does not contain a valid Color Specification for it's LAB Color Values"};
    // An object of an unknown type is skipped without a message, as objectsAndTags() shows. It
    // becomes an error only when no colour is left.
    QTest::newRow("only unknown object types")
        << DocumentMaker([&](cc::CxF& d) {
               addSpecification(d, L"CS1", L"VOKZ");
               addLab(addObject(d, L"R0", L"A", L"Proof"), L"CS1");
           })
        << false << 0 << QStringList{"No valid standards exist in Zuvid Erurary import file"};
    // The same text XRGA is converted for the ramp from 380 nm in calibration_data(). Here all 36
    // values are 0.5, so 380 and 390 nm are equal and do not tell a standard.
    QTest::newRow("spectrum the standard cannot convert")
        << DocumentMaker([&](cc::CxF& d) {
               addSpecification(d, L"CS1", L"XRGA", 380);
               addSpectrum(addObject(d, L"R0", L"Flat"), L"CS1", std::vector<double>(36, 0.5));
           })
        << false << 0
        << QStringList{"Flat: the spectrum could not be converted from the calibration standard XRGA to VOKZ"};
    // The limit "much" is no number. The tolerances give one message, whose wording is left open,
    // and the reading still succeeds.
    QTest::newRow("unreadable tolerances: colours still import")
        << DocumentMaker([&](cc::CxF& d) {
               oneColour(d);
               fixtures::addResource(d, qc::QualityControlNamespace, "qc:QualityControl",
                                     "<qc:QualityControl xmlns:qc=\"urn:morvex:cxf3:QualityControl\"><qc:QCSet Name=\"QC\">"
                                     "<qc:ToleranceSet Name=\"CS1\"><qc:CIELabTolerances><qc:DeltaE Limit=\"much\"/>"
                                     "</qc:CIELabTolerances></qc:ToleranceSet></qc:QCSet></qc:QualityControl>");
           })
        << true << 1 << QStringList{"*"};
}

void tst_ColorLibraryFileReading::refusals()
{
    QFETCH(DocumentMaker, make);
    QFETCH(bool, ok);
    QFETCH(int, colors);
    QFETCH(QStringList, errors);

    cc::CxF d = libraryDocument();
    make(d);
    ColorLibrary library;
    const Reading r = read(write(d), library);
    QCOMPARE(r.ok, ok);
    QCOMPARE(library.colorCount(), colors);
    // The sizes are compared first, so there is an element for first() to return.
    QCOMPARE(r.errors.size(), errors.size());
    if (errors == QStringList{"*"})
        QVERIFY(!r.errors.first().isEmpty());
    else
        QCOMPARE(r.errors, errors);
    if (!ok && colors > 0)   // a failing colour resets the progress and finishes it
        QCOMPARE(r.resets, 1);
}

// The value the file text of a test document holds in place of the written
// marker: "NaN", "INF" and "-INF" are valid xs:double values.
constexpr double Marker = 4242;

// Four kinds of value with three tokens each, and two increments, make 14 rows. Each expects the
// colour Good and one message about Bad.
void tst_ColorLibraryFileReading::unusableValuesRefuseTheirColour_data()
{
    QTest::addColumn<DocumentMaker>("make");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("error");

    const QString nonFinite = QStringLiteral("Bad holds a value that is not a finite number (NaN or INF); the colour is "
                                             "not imported.");
    // "Good" under CS2 holds plain L*a*b*; "Bad" under CS1 the marked value.
    const auto good = [](cc::CxF& d) {
        // Good has a specification of its own, so nothing planted in CS1, or in a tolerance set
        // named after it, can touch it.
        addSpecification(d, L"CS2", L"VOKZ");
        addLab(addObject(d, L"R0", L"Good"), L"CS2");
    };
    // The makers capture by value, because they run in the test function, after the locals of this
    // one are gone.
    const QList<QPair<const char*, DocumentMaker>> kinds{
        {"L*a*b*",
         [=](cc::CxF& d) {
             good(d);
             addSpecification(d, L"CS1", L"VOKZ");
             addLab(addObject(d, L"R1", L"Bad"), L"CS1", Marker);
         }},
        {"spectrum",
         [=](cc::CxF& d) {
             good(d);
             addSpecification(d, L"CS1", L"VOKZ");
             std::vector<double> values(31, 0.5);
             // One bad value among 31 is enough to refuse the colour.
             values[7] = Marker;
             addSpectrum(addObject(d, L"R1", L"Bad"), L"CS1", values);
         }},
        {"density",
         [=](cc::CxF& d) {
             good(d);
             addSpecification(d, L"CS1", L"VOKZ");
             cc::ColorDensity& density =
                 addObject(d, L"R1", L"Bad").get_ColorValues().append_inner_ColorValues().select_ColorDensity();
             density.set_ColorSpecification(L"CS1");
             density.set_Filter(L"Cyan");
             density.set_Status(L"E");
             density.set_Density(Marker);
         }},
        {"tolerance",
         [=](cc::CxF& d) {
             good(d);
             addSpecification(d, L"CS1", L"VOKZ");
             addLab(addObject(d, L"R1", L"Bad"), L"CS1");
             // The L*a*b* value of Bad is good here; the unusable number is the limit of a
             // tolerance. The set is tied to the colour by the object id R1 and the specification
             // id CS1, and it holds the marker as text, so the replacement finds it like the
             // others.
             fixtures::addResource(d, qc::QualityControlNamespace, "qc:QualityControl",
                                   "<qc:QualityControl xmlns:qc=\"urn:morvex:cxf3:QualityControl\"><qc:QCSet Name=\"R1\">"
                                   "<qc:ToleranceSet Name=\"CS1\"><qc:CIELabTolerances><qc:DeltaE Limit=\"4242\"/>"
                                   "</qc:CIELabTolerances></qc:ToleranceSet></qc:QCSet></qc:QualityControl>");
         }},
    };
    for (const auto& kind : kinds) {
        for (const char* token : {"NaN", "INF", "-INF"})
            QTest::addRow("%s %s", kind.first, token) << kind.second << token << nonFinite;
    }
    // These rows carry no token, because a short can hold 0 and -10 and the document needs no
    // change after writing.
    for (const int increment : {0, -10}) {
        QTest::addRow("increment %d", increment)
            << DocumentMaker([=](cc::CxF& d) {
                   good(d);
                   // addSpecification() takes an increment of 0 as "leave it out", so the stated 0
                   // has to be set afterwards, over the default of 10.
                   addSpecification(d, L"CS1", L"VOKZ").get_MeasurementSpec().get_WavelengthRange().set_Increment(
                       static_cast<short>(increment));
                   addSpectrum(addObject(d, L"R1", L"Bad"), L"CS1", std::vector<double>(31, 0.5));
               })
            << QString()
            << QStringLiteral("Bad: the wavelength increment %1 of its spectrum is not usable; the colour is not "
                              "imported.")
                   .arg(increment);
    }
}

// A colour holding a value that is no finite number, or a spectrum with an
// increment that is no step, is refused with one message naming it; the
// file's other colours are read.
void tst_ColorLibraryFileReading::unusableValuesRefuseTheirColour()
{
    QFETCH(DocumentMaker, make);
    QFETCH(QString, token);
    QFETCH(QString, error);

    cc::CxF d = libraryDocument();
    make(d);
    const QString file = write(d);
    if (!token.isEmpty()) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(f.readAll());
        f.close();
        // The marker is matched as a whole number with any zeros behind its point, so 4242 and
        // 4242.00 are replaced completely, while 14242 and 42420 are left alone.
        const QRegularExpression marker(QStringLiteral("\\b4242(\\.0+)?(?![0-9])"));
        // If the number were written in another form, nothing would be replaced, and the row would
        // fail further down for a misleading reason.
        QVERIFY2(text.contains(marker), "the marker is in the file");
        text.replace(marker, token);
        QVERIFY(fixtures::writeBytes(file, text.toUtf8()));
    }
    ColorLibrary library;
    const Reading r = read(file, library);
    QVERIFY2(r.ok, qPrintable(r.errors.join(QLatin1Char('\n'))));
    QVERIFY2(library.colorCount() == 1, qPrintable(r.errors.join(QLatin1Char('\n'))));
    QCOMPARE(library.colors().first()->name(), QStringLiteral("Good"));
    QCOMPARE(r.errors, QStringList{error});
}

void tst_ColorLibraryFileReading::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("size");   // > 0: a sparse file of that size
    QTest::newRow("malformed") << QByteArray("<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:")
                               << qint64(0);
    // The length is given because the text begins with a zero byte; without it the array would end
    // there and be empty. Two bytes and the seven letters make 9.
    QTest::newRow("not XML") << QByteArray("\x00\x01garbage", 9) << qint64(0);
    // No content is written: resize() alone gives the file its length of 101 MiB, which is
    // 105,906,176 bytes.
    QTest::newRow("oversized") << QByteArray() << qint64(101) * 1024 * 1024;
    // A size of -1 skips the writing, and the test removes any older file first, so the path
    // really leads nowhere.
    QTest::newRow("missing") << QByteArray() << qint64(-1);
}

// One message naming the file and the reason; nothing added.
void tst_ColorLibraryFileReading::unreadableFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, size);
    const QString file = path(QStringLiteral("bad.cxf"));
    QFile::remove(file);
    if (size >= 0) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        if (size > 0)
            QVERIFY(f.resize(size));
    }
    ColorLibrary library;
    const Reading r = read(file, library);
    QVERIFY(!r.ok);
    QCOMPARE(library.colorCount(), 0);
    QCOMPARE(r.errors.size(), 1);
    QVERIFY2(r.errors.first().startsWith(QStringLiteral("bad.cxf could not be read: ")), qPrintable(r.errors.first()));
    // The prefix alone is not enough; some reason has to follow it.
    QVERIFY(r.errors.first().size() > QStringLiteral("bad.cxf could not be read: ").size());
    QFile::remove(file);
}

// Which objects become colours, and what the file information gives the library.
void tst_ColorLibraryFileReading::objectsAndTags()
{
    cc::CxF d = libraryDocument();
    cc::Tag& readOnly = d.get_FileInformation().append_Tag();
    readOnly.set_Name(L"IsReadOnly");
    readOnly.set_Value(L"true");   // other case: not read-only
    addSpecification(d, L"CS1", L"VOKZ");
    addLab(addObject(d, L"R0", L"First"), L"CS1");
    addLab(addObject(d, L"R0", L"First again"), L"CS1");     // repeat right after: read once
    addLab(addObject(d, L"", L"No id 1"), L"CS1");           // objects without Id are never repeats
    addLab(addObject(d, L"", L"No id 2"), L"CS1");
    addLab(addObject(d, L"R0", L"First later"), L"CS1");     // not right after: read
    addLab(addObject(d, L"P", L"Proof", L"Proof"), L"CS1");  // unknown object type: skipped
    addObject(d, L"K", L"Cloud", L"Kolvane");                 // a cloud colour needs no data
    // These 18 bring the document from 7 to 25 objects, enough for more than one step of progress.
    for (int i = 0; i < 18; ++i)
        addLab(addObject(d, L"S" + std::to_wstring(i), L"Substrate", L"Substrate"), L"CS1");

    ColorLibrary library;
    const Reading r = read(write(d, QStringLiteral("a.b.c.cxf")), library);
    QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
    QCOMPARE(library.name(), QStringLiteral("a.b.c"));
    QVERIFY(!library.isReadOnly());
    QVERIFY(!library.versionDate().isValid());   // no creation date in the file
    QStringList names;
    for (const ColorLibraryColor* c : library.colors())
        names << c->name();
    QCOMPARE(names.mid(0, 5), (QStringList{"First", "No id 1", "No id 2", "First later", "Cloud"}));
    // Of the 25 objects the direct repeat and the Proof are left out, which leaves 23.
    QCOMPARE(library.colorCount(), 5 + 18);
    QVERIFY(library.colors().at(4)->isCloudColor());
    // Skipped objects count as well: the objects at 0, 10 and 20 of 25 give 0, 40 and 80 percent,
    // while 10 of 23 would give 43.
    QCOMPARE(r.progress, (QList<int>{0, 40, 80, 100}));   // 25 objects: every tenth, then 100
    // GUIDs made for objects without one differ.
    QVERIFY(!library.colors().at(0)->guid().isEmpty());
    QVERIFY(library.colors().at(0)->guid() != library.colors().at(1)->guid());
    // A GUID of 32 hexadecimal digits and four hyphens has 36 characters; with braces it would
    // have 38.
    QCOMPARE(library.colors().at(0)->guid().size(), 36);
}

// Specifications (merged, conditions, observers), tone values, densities,
// recipes and the target dot area of a tint.
void tst_ColorLibraryFileReading::valuesAndSpecifications()
{
    cc::CxF d = libraryDocument();
    // The fraction of a second is dropped and not rounded: 58.75 is expected as 58 below.
    d.get_FileInformation().set_CreationDate([] {
        lmx::c_datetime t;
        t.set(2023, 11, 30, 23, 59, 58.75);
        return t;
    }());
    addSpecification(d, L"CSa", L"VOKZ").get_TristimulusSpec().get_Observer().set_Observer(L"10_Degree");
    addSpecification(d, L"CSb", L"VOKZ").get_TristimulusSpec().get_Observer().set_Observer(L"10_Degree"); // same as CSa
    // The filter alone would mean M2, as in calibrationQuestion(); polarisation takes precedence
    // over it.
    addSpecification(d, L"CSc", L"VOKZ", 400, 10, L"Filter_UVExcluded", true);   // polarised: M3
    addSpecification(d, L"CSd", L"VOKZ", 400, 10, L"Filter_UVD65").get_TristimulusSpec().get_Observer().set_Observer(L"ten");
    cc::ColorSpecification& noDevice = addSpecification(d, L"CSe", L"VOKZ");
    // Without a device there is neither a filter nor a polarisation to take the condition from, so
    // the value under CSe is expected under FilterNone.
    noDevice.get_MeasurementSpec().unset_Device();

    cc::Object& o = addObject(d, L"R0", L"Tint 40");
    // CSb equals CSa and is merged with it. A value that refers to CSb must still find the shared
    // specification and its observer of 10 degrees.
    addLab(o, L"CSb");
    addLab(o, L"CSunknown", 99.0);   // an identifier the document does not define: passed over
    cc::inner_ColorValues& tones = o.get_ColorValues().append_inner_ColorValues();
    cc::CustomColorSpace& tvi = tones.append_CustomColorSpace();
    tvi.set_ColorSpecification(L"CSa");
    tvi.set_Name(L"Tone Value Increase");
    // The first of the two values is the tone value. No formula is stated, and the reader is
    // expected to put "Unknown Tone Formula" in its place.
    tvi.append_CustomDataType().set_Value(18.5);
    tvi.append_CustomDataType().set_Value(7);
    cc::ColorDensity& density = o.get_ColorValues().append_inner_ColorValues().select_ColorDensity();
    density.set_ColorSpecification(L"CSc");
    // The name carries the single wavelength: 560 is read out of "wl=560".
    density.set_Name(L"Spot wl=560");
    density.set_Filter(L"Yellow");
    density.set_Status(L"E");
    density.set_WhiteBase(2);
    density.set_Density(1.5);
    cc::ColorCIELCh& lch = o.get_ColorValues().append_inner_ColorValues().select_ColorCIELCh();
    lch.set_ColorSpecification(L"CSd");
    lch.set_L(40);
    lch.set_C(20);
    lch.set_H(180);
    addLab(o, L"CSe");
    cc::inner_DeviceColorValues& device = o.get_DeviceColorValues().append_inner_DeviceColorValues();
    for (int r = 0; r < 2; ++r) {
        cc::ColorRecipe& recipe = device.append_ColorRecipe();
        recipe.set_ColorSpecification(L"CSa");
        cc::Colorant& c = recipe.append_Colorant();
        c.set_Name(L"Cyan");
        c.set_Value(r == 0 ? 40.0 : 99.0);   // only the first recipe counts
    }
    // The name of the object says 40 and the tag says 42, so the check below can tell which of
    // them the target dot area came from.
    cc::TagCollection& tags = o.append_TagCollection();
    tags.set_Name(L"Patch Settings");
    for (auto [name, value] : {std::pair{L"Patch Type", L"Tint"}, {L"Target Dot Area", L"42"}}) {
        cc::Tag& t = tags.append_Tag();
        t.set_Name(name);
        t.set_Value(value);
    }

    ColorLibrary library;
    const Reading r = read(write(d), library);
    QVERIFY2(r.ok, qPrintable(r.errors.join('\n')));
    QCOMPARE(library.versionDate(), QDateTime(QDate(2023, 11, 30), QTime(23, 59, 58)));
    QCOMPARE(library.colorSpecifications().size(), 4);   // CSa and CSb merged
    const ColorLibraryColor* c = library.colors().first();

    const auto* lab = dynamic_cast<const ColorLibraryColor::ColorDataLabLch*>(c->colorData(FilterM0, ColorSpaceLab));
    QVERIFY(lab);
    QCOMPARE(lab->values(), (QVector<double>{50.0, 1.0, 2.0}));
    QCOMPARE(lab->specification()->observer(), 10);

    const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(
        c->colorData(FilterM0, ColorSpaceToneValueIncrease));
    QVERIFY(tone);
    QCOMPARE(tone->values().first(), 18.5);
    QCOMPARE(tone->toneFormula(), QStringLiteral("Unknown Tone Formula"));

    // The target dot area is filed under M0 with the library's specification for M0.
    const auto* dot = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(c->colorData(FilterM0, ColorSpaceToneValue));
    QVERIFY(dot);
    QCOMPARE(dot->values().first(), 42.0);
    QVERIFY(dot->specification());
    QCOMPARE(dot->specification()->filter(), FilterM0);

    const auto* dens = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(c->colorData(FilterM3, ColorSpaceDensity));
    QVERIFY(dens);
    QCOMPARE(dens->singleWaveLength(), 560);
    QCOMPARE(dens->densityColor(), int(ColorLibraryColor::ColorDataDensity::DensityColorYellow));
    QCOMPARE(dens->densityStatus(), DensityStatusE);
    QCOMPARE(int(dens->whiteBase()), 2);
    QCOMPARE(dens->densityValue(), 1.5);

    const auto* l = c->colorData(FilterM1, ColorSpaceLch);
    QVERIFY(l);
    QCOMPARE(l->specification()->observer(), 0);   // "ten" is no number
    QVERIFY(c->colorData(FilterNone, ColorSpaceLab));   // no device: no condition

    QCOMPARE(c->recipes().value(FilterM0).value(QStringLiteral("Cyan")), 40.0);
}

// Cloud palettes: enciphered cache files read by palette id and by name; a
// colour with a value under another geometry is dropped, the others stay.
void tst_ColorLibraryFileReading::cloudPalettes()
{
    cc::CxF d;   // no file-type tag: cloud palettes are not asked for one
    addSpecification(d, L"CS45", L"VOKZ");
    cc::ColorSpecification& sphere = addSpecification(d, L"CSd8", L"VOKZ");
    sphere.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle().set_SingleAngleConfiguration(L"d:8");
    sphere.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle().set_IlluminationAngle(0);
    sphere.get_MeasurementSpec().get_GeometryChoice().get_SingleAngle().set_MeasurementAngle(8);
    addLab(addObject(d, L"R0", L"Kept"), L"CS45");
    cc::Object& dropped = addObject(d, L"R1", L"Sphere");
    // The value under 45/0 would be accepted alone; the one under d:8 drops the whole colour. In a
    // library file a geometry that is not supported refuses the file instead, as refusals_data()
    // shows.
    addLab(dropped, L"CS45");
    addLab(dropped, L"CSd8");
    addObject(d, L"R2", L"No data", L"Kolvane");

    const QString folder = KolvaneCache::folder(Preferences());
    // The id holds braces, a hyphen and a dot. The library has to bear it unchanged as its name,
    // so the part behind the dot must not be cut like a suffix.
    const QString id = QStringLiteral("{5E1B-2024}.v2");
    QVERIFY(writeEnciphered(folder + KolvaneCache::paletteFileName(id), d));
    QVERIFY(writeEnciphered(folder + QStringLiteral("x.cxf"), d));   // where "Palettes/../x" would lead

    {
        KolvaneColorLibrary library;
        QVERIFY(ColorLibraryFile(id).DidGetKolvaneColorLibraryWithGUID(library, id));
        QCOMPARE(library.name(), id);
        QCOMPARE(library.colorCount(), 2);
        QCOMPARE(library.colors().at(0)->name(), QStringLiteral("Kept"));
        QCOMPARE(library.colors().at(1)->name(), QStringLiteral("No data"));
        // Kept is a plain Standard object in the file. Being read from a palette is what makes it
        // a cloud colour.
        for (const ColorLibraryColor* color : library.colors())
            QVERIFY(color->isCloudColor());
    }
    {
        KolvaneColorLibrary library;
        // A readable palette lies where "../x" would lead, so its refusal cannot be put down to a
        // missing file; "absent" is that plain case.
        QVERIFY(!ColorLibraryFile(QStringLiteral("x")).DidGetKolvaneColorLibraryWithGUID(library, QStringLiteral("../x")));
        QVERIFY(!ColorLibraryFile(QStringLiteral("x")).DidGetKolvaneColorLibraryWithGUID(library, QStringLiteral("absent")));
        QCOMPARE(library.colorCount(), 0);
    }

    const QString name = QStringLiteral("Solid.Coated");
    {
        KolvaneColorLibrary library;   // no lookup installed: nothing is found
        QVERIFY(!ColorLibraryFile(name).DidGetKolvaneColorLibraryWithName(library, name));
    }
    QStringList asked;
    // The lookup returns whether it knows the name and hands the id back through its first
    // argument. It refers to locals of this test, so it must not outlive it; cleanup() takes it
    // out.
    ColorLibraryFile::setPaletteIdLookup([&](QString& paletteId, const QString& libraryName) {
        asked << libraryName;
        if (libraryName != name)
            return false;
        paletteId = id;
        return true;
    });
    KolvaneColorLibrary library;
    QVERIFY(ColorLibraryFile(name).DidGetKolvaneColorLibraryWithName(library, name));
    QCOMPARE(library.name(), name);   // the given name, dots and all
    QCOMPARE(library.colorCount(), 2);
    KolvaneColorLibrary other;
    QVERIFY(!ColorLibraryFile(QStringLiteral("Other")).DidGetKolvaneColorLibraryWithName(other, QStringLiteral("Other")));
    // The lookup was asked once for each reading by name, with the name as given.
    QCOMPARE(asked, (QStringList{name, QStringLiteral("Other")}));
}

// The class is declared in a source file and not in a header, so the moc output for its Q_OBJECT
// has to be included after it. The macro supplies main() and the application object.
QTEST_MAIN(tst_ColorLibraryFileReading)
#include "tst_ColorLibraryFileReading.moc"
