/*
 * Fills a ColorLibrary in memory, has ColorLibraryFile write it into a temporary folder, and
 * parses the result back to compare it node by node. The identifier tests skip the file and call
 * the underscore methods directly, because those ids are what ties a written value to its
 * specification. fillFrameLibrary feeds both the node comparison and the byte comparison, so
 * changing it also means changing the expected values and the reference file on disk. The tests
 * share no objects, so they can run in any order.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorLibraryFile.h"
#include "CxF.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ombrel;
using Spec = QSharedPointer<ColorSpecification>;

namespace {

// Starts from the default specification of the filter and overrides three fields. The geometry
// does not enter the id, so two results that differ in geometry alone compete for the same one.
// Callers rely on getting a new object each time: identifierLookup expects two equal
// specifications to receive different ids.
Spec spec(EFilter filter, const QString& illum, int observer, const QString& geometry = QStringLiteral("Annular"))
{
    Spec s = DefaultColorSpecification(filter);
    s->setIllum(illum);
    s->setObserver(observer);
    s->setSingleAngleConfig(geometry);
    return s;
}

// ramp(31, 0.1) runs from 0.1 to 0.4. Computing each entry from its index instead of adding up
// steps keeps the first one exactly at start and stops rounding errors from building up.
QVector<double> ramp(int n, double start)
{
    QVector<double> v;
    for (int i = 0; i < n; ++i)
        v.append(start + i * 0.01);
    return v;
}

// Parses with the CxF classes and not with ColorLibraryFile, so an error made in the same way by
// its writing and reading sides would still show.
cc::CxF readBack(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    cc::CxF document;
    document.loadString(file.readAll().toStdString());
    return document;
}

QString text(const std::wstring& w) { return QString::fromStdWString(w); }

// The second name holds U+1F600, which takes four bytes in UTF-8 and two units in a QString, so it
// tests the conversion of names through std::wstring. The index must be 0 to 2, as it is not
// checked.
QString frameName(int i)
{
    const char* const names[] = {"Red", "Smile \xF0\x9F\x98\x80", "Cloud"};
    return QString::fromUtf8(names[i]);
}

// Three colours (one without a GUID, one from the cloud), each with a spectrum,
// L*a*b*, a tone value and a density, under five specifications.
QVector<Spec> fillFrameLibrary(ColorLibrary& library)
{
    library.setName(QStringLiteral("Spot"));
    library.setReadOnly(true);
    // A valid version date becomes the creation date in the file. That keeps the written bytes the
    // same from run to run, which the byte comparison needs.
    library.setVersionDate(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    QVector<Spec> specs;
    // The order here fixes both the order of the written specifications and the indexes used
    // below: specs[0] is M0, specs[1] is M1 and specs[3] is M3. The values refer to three of the
    // five at most, yet the file must hold all five.
    for (EFilter f : {FilterM0, FilterM1, FilterM2, FilterM3, FilterNone})
        specs.append(library.colorSpecifications().AddSpecification(spec(f, "D50", 2)));
    // Set on the M1 entry alone, so the reader side can check that the serial number element
    // appears there and is absent elsewhere.
    specs[1]->setSerialNo(QStringLiteral("SN42"));

    for (int i = 0; i < 3; ++i) {
        auto* color = new ColorLibraryColor;
        color->setName(frameName(i));
        // The middle colour gets an empty GUID, for which the writer has to supply one of its own.
        color->setGuid(i == 1 ? QString() : QStringLiteral("guid-%1").arg(i));
        color->setCloudColor(i == 2);
        // The start depends on the colour, 0.0, 0.1 and 0.2, so a spectrum written under the wrong
        // object would be noticed.
        ColorLibraryColor::ColorDataDoubles spectrum(ramp(31, 0.1 * i));
        spectrum.setSpecification(specs[3]);
        // The values are set in the order spectrum, Lab, tone value, density, which is not the
        // order expected in the file. The test thereby shows that the writer sorts by condition
        // and colour space and does not follow the order of insertion.
        color->setColorData(spectrum, FilterM3, ColorSpaceSpectral);
        ColorLibraryColor::ColorDataLabLch lab({50.0, 10.0, -20.0});
        lab.setSpecification(specs[0]);
        color->setColorData(lab, FilterM0, ColorSpaceLab);
        ColorLibraryColor::ColorDataToneValue tone;
        tone.setValues({42.0});
        tone.setToneFormula(QStringLiteral("Yule-Nielsen"));
        tone.setSpecification(specs[0]);
        color->setColorData(tone, FilterM0, ColorSpaceToneValue);
        ColorLibraryColor::ColorDataDensity density;
        density.setDensityValue(1.25);
        density.setDensityStatus(DensityStatusG);
        density.setWhiteBase(WhiteBaseAbsolute);
        density.setDensityColor(2);
        density.setSpecification(specs[0]);
        color->setColorData(density, FilterM0, ColorSpaceDensity);
        library.AddColor(color);
    }
    return specs;
}

} // namespace

// Lets QTest carry the type in a data column. It has to stand at global scope and before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(QVector<Spec>)

class tst_ColorLibraryFileWriting : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with identifiers() through the _data suffix and runs the test once per
    // row, so renaming one means renaming the other.
    void identifiers_data();
    void identifiers();
    void identifierLookup();
    void documentFrame();
    void writtenBytesAreStable();
    void valuesAreWrittenOnlyWhenComplete();
    void unwritableFolderFails();
};

// An id is put together from CS, the condition, the illuminant and the observer: M1, D65 and 10
// give CSM1D6510. The parts are joined without separators.
void tst_ColorLibraryFileWriting::identifiers_data()
{
    QTest::addColumn<QVector<Spec>>("specs");
    QTest::addColumn<QStringList>("ids");

    QTest::newRow("plain") << QVector<Spec>{spec(FilterM0, "D50", 2), spec(FilterM1, "D65", 10)}
                           << QStringList{"CSM0D502", "CSM1D6510"};
    // The three differ in geometry alone, so they share the base CSM0D502. The first keeps it bare
    // and the later ones get -2 and -3, in the order of the list.
    QTest::newRow("collisions in order")
        << QVector<Spec>{spec(FilterM0, "D50", 2), spec(FilterM0, "D50", 2, "Ring"), spec(FilterM0, "D50", 2, "X")}
        << QStringList{"CSM0D502", "CSM0D502-2", "CSM0D502-3"};
    // An empty illuminant simply drops out, which leaves CSM02. In CSM0-1 the minus is the sign of
    // the observer and not a collision suffix, as the two base ids already differ.
    QTest::newRow("empty illuminant, negative observer")
        << QVector<Spec>{spec(FilterM0, "", 2), spec(FilterM0, "", -1)} << QStringList{"CSM02", "CSM0-1"};
    // An XML id cannot hold a blank.
    QTest::newRow("no condition") << QVector<Spec>{spec(FilterNone, "D50", 2)} << QStringList{"CSUnknown_FilterD502"};
}

void tst_ColorLibraryFileWriting::identifiers()
{
    QFETCH(QVector<Spec>, specs);
    QFETCH(QStringList, ids);
    ColorLibraryFile file(QStringLiteral("x.cxf"));
    // Has to come before the lookups, since an id is handed out here and not when it is asked for.
    // The position in the list decides who gets a suffix.
    file._PrepareIDsForColorSpecifications(specs);
    for (int i = 0; i < specs.size(); ++i)
        QCOMPARE(file._getIDForColorSpecification(specs[i]), ids[i]);
}

// Ids belong to specification objects, not to their contents. The test walks through one file
// object's table: empty, filled one by one, then cleared.
void tst_ColorLibraryFileWriting::identifierLookup()
{
    ColorLibraryFile file(QStringLiteral("x.cxf"));
    const Spec a = spec(FilterM2, "D50", 2);
    // Asking for a specification that was never prepared gives an empty string, not an id made on
    // the spot.
    QCOMPARE(file._getIDForColorSpecification(a), QString());
    file._PrepareIDForSingleColorSpecification(a);
    file._PrepareIDForSingleColorSpecification(a);   // once only
    // Equal to a in content but a separate object, so it must get its own id. The suffix -2 also
    // shows that preparing a twice did not register it a second time.
    const Spec b = spec(FilterM2, "D50", 2);
    file._PrepareIDForSingleColorSpecification(b);
    QCOMPARE(file._getIDForColorSpecification(a), QStringLiteral("CSM2D502"));
    QCOMPARE(file._getIDForColorSpecification(b), QStringLiteral("CSM2D502-2"));
    // Preparing a collection starts afresh.
    file._PrepareIDsForColorSpecifications({});
    QCOMPARE(file._getIDForColorSpecification(a), QString());

    // M0 and M3 share one filter text, so the filter alone cannot tell them apart; in the document
    // the polarisation flag does that. FilterNone maps to an empty string here, while the written
    // device still shows Filter_None for it.
    QCOMPARE(ColorLibraryFile::_getFilter(FilterM0), QStringLiteral("Filter_None"));
    QCOMPARE(ColorLibraryFile::_getFilter(FilterM1), QStringLiteral("Filter_UVD65"));
    QCOMPARE(ColorLibraryFile::_getFilter(FilterM2), QStringLiteral("Filter_UVExcluded"));
    QCOMPARE(ColorLibraryFile::_getFilter(FilterM3), QStringLiteral("Filter_None"));
    QCOMPARE(ColorLibraryFile::_getFilter(FilterNone), QString());
}

void tst_ColorLibraryFileWriting::documentFrame()
{
    QTemporaryDir dir;
    // The extra dot in the name checks that the description keeps the whole file name,
    // Spot.Colors.cxf, and is not cut at the first dot.
    const QString path = dir.filePath(QStringLiteral("Spot.Colors.cxf"));

    ColorLibrary library;
    fillFrameLibrary(library);

    ColorLibraryFile file(path);
    // Connected before the write, because a spy records just the signals sent after it was made.
    QSignalSpy progress(&file, &ColorLibraryFile::progressChanged);
    QString description = path;
    QVERIFY(file.DidSetColorLibrary(library, description));
    // The caller's string still holds the full path, although the document receives the bare file
    // name.
    QCOMPARE(description, path);
    QCOMPARE(progress.last().at(0).toInt(), 100);

    const cc::CxF doc = readBack(path);
    const cc::FileInformation& info = doc.get_FileInformation();
    QCOMPARE(text(info.get_Creator()), QStringLiteral("Morvex Ombrel Manager"));
    QCOMPARE(text(info.get_Description()), QStringLiteral("Spot.Colors.cxf"));   // no folders
    QCOMPARE(info.get_CreationDate().as_string(), std::string("2024-03-05T07:08:09"));
    QCOMPARE(text(info.get_Tag(0).get_Name()), QStringLiteral("FileType"));
    QCOMPARE(text(info.get_Tag(0).get_Value()), QStringLiteral("Zuvid Erurary"));
    QCOMPARE(text(info.get_Tag(1).get_Name()), QStringLiteral("IsReadOnly"));
    QCOMPARE(text(info.get_Tag(1).get_Value()), QStringLiteral("True"));

    const cc::ObjectCollection& objects = doc.get_Resources().get_ObjectCollection();
    QCOMPARE(int(objects.size_Object()), 3);
    for (int i = 0; i < 3; ++i) {
        const cc::Object& o = objects.get_Object(i);
        // Object ids are made from the zero-based position, R0 to R2, and have nothing to do with
        // the GUID.
        QCOMPARE(text(o.get_Id()), QStringLiteral("R%1").arg(i));
        QCOMPARE(text(o.get_Name()), frameName(i));
        QVERIFY(!o.get_GUID().empty());
        QCOMPARE(text(o.get_ObjectType()), i == 2 ? QStringLiteral("Kolvane") : QStringLiteral("Standard"));
    }
    QCOMPARE(text(objects.get_Object(0).get_GUID()), QStringLiteral("guid-0"));
    QVERIFY(!objects.get_Object(2).isset_ColorValues());   // a cloud colour carries no values

    // Conditions ascending, spaces ascending: M0 Lab, M0 density, M0 tone value, M3 spectrum.
    const cc::ColorValues& values = objects.get_Object(1).get_ColorValues();
    // Object 1 is the one created without a GUID; it still carries its four values. Checking the
    // count first protects the indexed reads below, since a failed QCOMPARE leaves the function.
    QCOMPARE(int(values.size_inner_ColorValues()), 4);
    QCOMPARE(values.get_inner_ColorValues(0).get_ColorCIELab().get_B(), -20.0);
    QCOMPARE(text(values.get_inner_ColorValues(0).get_ColorCIELab().get_ColorSpecification()), QStringLiteral("CSM0D502"));
    const cc::ColorDensity& density = values.get_inner_ColorValues(1).get_ColorDensity();
    QCOMPARE(density.get_Density(), 1.25);
    QCOMPARE(text(density.get_Status()), QStringLiteral("G"));
    // WhiteBaseAbsolute is written as the number 2, not as a name.
    QCOMPARE(density.get_WhiteBase(), 2.0);
    // A tone value travels as a custom colour space with two entries: the value itself, then its
    // formula expressed as a number.
    const cc::CustomColorSpace& tone = values.get_inner_ColorValues(2).get_CustomColorSpace(0);
    QCOMPARE(text(tone.get_Name()), QStringLiteral("Tone Value"));
    QCOMPARE(tone.get_CustomDataType(0).get_Value(), 42.0);
    QCOMPARE(tone.get_CustomDataType(1).get_Value(), 1.0);   // formula compared ignoring case
    const cc::ReflectanceSpectrum& spectrum = values.get_inner_ColorValues(3).get_ReflectanceSpectrum();
    QCOMPARE(int(spectrum.get_StartWL()), 400);
    QCOMPARE(int(spectrum.get_Values().size()), 31);
    // For colour 1 the ramp starts at 0.1 * 1, so this also proves that the spectrum belongs to
    // this object.
    QCOMPARE(spectrum.get_Values().front(), 0.1);
    QCOMPARE(text(spectrum.get_ColorSpecification()), QStringLiteral("CSM3D502"));

    // One specification per library entry; device filter and polarisation by condition.
    const cc::ColorSpecificationCollection& written = doc.get_Resources().get_ColorSpecificationCollection();
    QCOMPARE(int(written.size_ColorSpecification()), 5);
    // Listed in the order in which fillFrameLibrary adds the specifications. M0 and M3 differ just
    // in the last column.
    const struct { const char* id; const char* filter; bool polarised; } expected[] = {
        {"CSM0D502", "Filter_None", false},       {"CSM1D502", "Filter_UVD65", false},
        {"CSM2D502", "Filter_UVExcluded", false}, {"CSM3D502", "Filter_None", true},
        {"CSUnknown_FilterD502", "Filter_None", false}};
    for (int j = 0; j < 5; ++j) {
        const cc::ColorSpecification& s = written.get_ColorSpecification(j);
        QCOMPARE(text(s.get_Id()), QString::fromLatin1(expected[j].id));
        const cc::Device& device = s.get_MeasurementSpec().get_Device();
        QCOMPARE(text(device.get_DeviceFilter().get_DeviceFilterType()), QString::fromLatin1(expected[j].filter));
        QCOMPARE(device.get_DevicePolarization(), expected[j].polarised);
        QCOMPARE(device.isset_SerialNumber(), j == 1);
        QCOMPARE(int(s.get_MeasurementSpec().get_WavelengthRange().get_StartWL()), 400);
        QCOMPARE(text(s.get_MeasurementSpec().get_Aperture()), QStringLiteral("SAV"));
    }
    QVERIFY(!doc.isset_CustomResources());
}

// The whole file, byte for byte: the layout, the number texts and the order of
// everything written stay what readers of earlier files have seen.
void tst_ColorLibraryFileWriting::writtenBytesAreStable()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Spot.Colors.cxf"));
    ColorLibrary library;
    fillFrameLibrary(library);
    // A GUID supplied by the writer could not be matched against a fixed file, so the colour that
    // lacks one is given its own before writing.
    library.colors().at(1)->setGuid(QStringLiteral("guid-1"));

    QString description = path;
    // The temporary ColorLibraryFile is gone at the end of this statement, before the file is
    // opened for reading.
    QVERIFY(ColorLibraryFile(path).DidSetColorLibrary(library, description));

    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // The folder macro has to expand to a quoted string, because it is joined with the
    // neighbouring literal at compile time.
    QFile expected(QStringLiteral(OMBREL_TEST_DATA_DIR "/cxf/Spot.Colors.cxf"));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // Both files are opened without text translation, so a difference in line ends fails the test
    // as well.
    QCOMPARE(written.readAll(), expected.readAll());
}

// Gives one colour a spectrum that is too short and a usable Lab value. The write must succeed and
// leave out the first without losing the second.
void tst_ColorLibraryFileWriting::valuesAreWrittenOnlyWhenComplete()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("short.cxf"));
    ColorLibrary library;   // invalid date, empty collection
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("Short"));
    // 29 values, two fewer than the 31 of the spectra that are written in full.
    ColorLibraryColor::ColorDataDoubles shortSpectrum(ramp(29, 0.2));
    shortSpectrum.setSpecification(spec(FilterM1, "D50", 2));
    color->setColorData(shortSpectrum, FilterM1, ColorSpaceSpectral);
    ColorLibraryColor::ColorDataLabLch lab({50.0, 1.0, 2.0});
    // Reached through the Lab value alone. The writer must give it an id and add it to the
    // document, or the value would refer to a specification the file does not contain.
    const Spec outside = spec(FilterM2, "D65", 10);   // held by no collection
    lab.setSpecification(outside);
    color->setColorData(lab, FilterM2, ColorSpaceLab);
    library.AddColor(color);

    ColorLibraryFile file(path);
    QString description;
    QVERIFY(file.DidSetColorLibrary(library, description));
    const cc::CxF doc = readBack(path);
    QVERIFY(doc.get_FileInformation().get_CreationDate().get_year() >= 2024);   // time of writing
    const cc::ColorValues& values = doc.get_Resources().get_ObjectCollection().get_Object(0).get_ColorValues();
    QCOMPARE(int(values.size_inner_ColorValues()), 1);   // the short spectrum is left out
    QCOMPARE(text(values.get_inner_ColorValues(0).get_ColorCIELab().get_ColorSpecification()), QStringLiteral("CSM2D6510"));
    const cc::ColorSpecificationCollection& written = doc.get_Resources().get_ColorSpecificationCollection();
    // Two entries although one value was written: the specification of the Lab value stands
    // second, after another one.
    QCOMPARE(int(written.size_ColorSpecification()), 2);
    QCOMPARE(text(written.get_ColorSpecification(1).get_Id()), QStringLiteral("CSM2D6510"));
    QCOMPARE(text(written.get_ColorSpecification(1).get_TristimulusSpec().get_Observer().get_Observer()),
             QStringLiteral("10_Degree"));
}

// A failed write returns false but still ends its progress at 100, so a listener that waits for
// the end is not left hanging.
void tst_ColorLibraryFileWriting::unwritableFolderFails()
{
    ColorLibrary library;
    ColorLibraryFile file(QStringLiteral("/nonexistent-folder/x.cxf"));
    QSignalSpy progress(&file, &ColorLibraryFile::progressChanged);
    QString description;
    QVERIFY(!file.DidSetColorLibrary(library, description));
    QCOMPARE(progress.last().at(0).toInt(), 100);
}

// Runs on a QCoreApplication, so no display is needed. The moc file is included below because the
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_ColorLibraryFileWriting)
#include "tst_ColorLibraryFileWriting.moc"
