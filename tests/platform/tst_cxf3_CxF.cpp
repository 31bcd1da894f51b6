/*
 * Tests the reading and writing of CxF3 colour documents with the cc classes, and of the et
 * tolerancing document embedded in their custom resources. A document built in memory with the
 * sample functions is written, parsed again and compared field by field, and expat serves as a
 * second opinion on whether the text is well-formed. Other tests feed the loader texts made by
 * hand or read from test data, and check the error code and the place it reports. Two conventions
 * run through all of it: loadString() returns 0 for success while writeFile() returns 0 for
 * failure, and getters on a non-const object create what they return, so reading is done through
 * const references.
 */
#include "CxF.h"
#include "OmbrelTolerancing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <expat.h>


// The CxF3 document: full round trip through a file, files of other writers,
// refused input, and what a failed write leaves behind.
class tst_cxf3_CxF : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsEveryField();
    void writtenFilesAreNamespaceWellFormed();
    void readsAnotherWritersFile();
    void readsEachObjectInItsOwnScope_data();
    void readsEachObjectInItsOwnScope();
    void refusesBadInput_data();
    void refusesBadInput();
    void readsCharactersCutByAPiece_data();
    void readsCharactersCutByAPiece();
    void invalidCharactersAreWrittenAsReplacement();
    void constAccessPastTheEndChangesNothing();
    void failedWriteLeavesTheTargetAlone_data();
    void failedWriteLeavesTheTargetAlone();
    void writtenTextIsUnchanged_data();
    void writtenTextIsUnchanged();
};

namespace {

// Names that cross every UTF-8 length, two of them beyond U+FFFF.
const std::wstring FancyName = L"Caf\u00e9 \u65e5\u672c \U0001F600 \U00020000";

// Turns the library's wide strings into QString, so that QCOMPARE can print both sides when they
// differ.
QString q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Returns an empty string when the file cannot be opened. Callers see that as a failed load or
// check for it themselves.
std::string readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::string();
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), std::size_t(bytes.size()));
}

// Builds a date from its parts. A bad date is a mistake in the test itself, so it stops the whole
// run; QVERIFY cannot be used in a function that returns a value.
lmx::c_datetime dateTime(int year, int month, int day, int hours, int minutes, double seconds)
{
    lmx::c_datetime value;
    if (value.set(year, month, day, hours, minutes, seconds) != lmx::ELMX_OK)
        qFatal("bad test date");
    return value;
}

// A small tolerancing document with one set and one limit, enough to see whether it survives as a
// document inside a document.
et::OmbrelTolerancing sampleTolerancing()
{
    et::OmbrelTolerancing tolerancing;
    tolerancing.set_Name(FancyName);
    // Asking the empty list for entry 0 creates the entry. The same holds for the tolerance set
    // and the other getters used below.
    et::QCSet& set = tolerancing.get_QCSet(0);
    set.set_Name(L"R0");
    set.set_ColorName(FancyName);
    set.get_ToleranceSet(0).set_ColorSpecification(L"CS-M0");
    set.get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE2000().set_Limit(1.5);
    return tolerancing;
}

// A document with every element the library carries.
cc::CxF sampleDocument()
{
    // The document starts empty and grows through its getters, so the order of the calls decides
    // the order of list entries, which roundTripKeepsEveryField relies on for its indexes.
    cc::CxF document;
    cc::FileInformation& info = document.get_FileInformation();
    info.set_Creator(L"Morvex Ombrel Manager");
    info.set_Description(FancyName);
    // A leap day one second before midnight, with a fraction of 0.125 that binary numbers hold
    // exactly, so the date can be compared for equality after the round trip.
    info.set_CreationDate(dateTime(2024, 2, 29, 23, 59, 58.125));
    info.get_Tag(0).set_Name(L"FileType");
    info.get_Tag(0).set_Value(L"Zuvid Erurary");
    info.get_Tag(1).set_Name(L"IsReadOnly");
    info.get_Tag(1).set_Value(L"False");

    // append_Object() gives a reference into the collection; the calls below fill the stored
    // object and not a copy.
    cc::Object& object = document.get_Resources().get_ObjectCollection().append_Object();
    object.set_ObjectType(L"Standard");
    object.set_Name(FancyName);
    object.set_Id(L"R0");
    object.set_GUID(L"6f9619ff-8b86-d011-b42d-00cf4fc964ff");
    object.set_CreationDate(dateTime(2021, 7, 1, 8, 5, 3));

    cc::ColorValues& values = object.get_ColorValues();
    // Each appended entry is a choice that holds one kind of value, and a select call decides
    // which. The index checked later is the order of appending: spectrum 0, Lab 1, LCh 2, density
    // 3, tone values 4.
    cc::ReflectanceSpectrum& spectrum = values.append_inner_ColorValues().select_ReflectanceSpectrum();
    spectrum.set_ColorSpecification(L"CS-M0");
    spectrum.set_Name(L"Reflectance");
    spectrum.set_StartWL(400);
    std::vector<double> reflectance;
    for (int i = 0; i < 31; ++i)
        reflectance.push_back(0.1 + i / 31.0); // values without a short decimal form
    // A tiny number needs an exponent in the text, and it makes 32 values in all.
    reflectance.push_back(1e-300);
    spectrum.set_Values(reflectance);

    // This value is built apart and assigned as a copy, the other way to fill a choice entry
    // besides select.
    cc::ColorCIELab lab;
    lab.set_ColorSpecification(L"CS-M0");
    lab.set_L(53.23288178584245);
    lab.set_A(-0.1);
    // One third has no finite decimal form, so the text needs enough digits to give the same
    // double back.
    lab.set_B(1.0 / 3.0);
    values.append_inner_ColorValues().assign_ColorCIELab(lab);

    cc::ColorCIELCh& lch = values.append_inner_ColorValues().select_ColorCIELCh();
    lch.set_ColorSpecification(L"CS-M0");
    lch.set_L(50);
    lch.set_C(20.5);
    lch.set_H(359.999);

    cc::ColorDensity& density = values.append_inner_ColorValues().select_ColorDensity();
    density.set_ColorSpecification(L"CS-M0");
    // Filter and status are set through their enum setters; the round trip reads the status as
    // text as well.
    density.setenum_Filter(cc::DensityFilter_Yellow);
    density.setenum_Status(cc::DensityStatus_G);
    density.set_Density(1.2345);
    density.set_WhiteBase(1);

    // Both tone values go into one choice entry, which can hold a list of this kind. So the object
    // ends up with five entries and not six.
    cc::inner_ColorValues& tones = values.append_inner_ColorValues();
    for (const wchar_t* name : {L"Tone Value", L"Tone Value Increase"}) {
        cc::CustomColorSpace space;
        space.set_ColorSpecification(L"CS-M0");
        space.set_Name(name);
        space.get_CustomDataType(0).set_Name(name);
        space.get_CustomDataType(0).set_Value(18.5);
        space.get_CustomDataType(1).set_Name(L"Tone Formula");
        space.get_CustomDataType(1).set_Value(1);
        // Assigning at the index equal to the current size appends: the first pass writes to index
        // 0, the second to index 1.
        tones.assign_CustomColorSpace(tones.size_CustomColorSpace(), space);
    }

    // Differences are kept apart from the colour values, in a collection of their own, and are
    // signed.
    cc::DeltaCIELab& delta = object.get_ColorDifferenceValues().append_DeltaCIELab();
    delta.set_ColorSpecification(L"CS-M0");
    delta.set_dL(-0.5);
    delta.set_dA(0.25);
    delta.set_dB(2);

    // The recipe is an alternative inside an entry of the device values, hence two appends. Its
    // colorants of 12.5 and 87.5 add up to 100.
    cc::ColorRecipe& recipe = object.get_DeviceColorValues().append_inner_DeviceColorValues().append_ColorRecipe();
    recipe.set_ColorSpecification(L"CS-M0");
    recipe.get_Colorant(0).set_Name(FancyName);
    recipe.get_Colorant(0).set_Value(12.5);
    recipe.get_Colorant(1).set_Name(L"Transparent White");
    recipe.get_Colorant(1).set_Value(87.5);

    cc::CustomAttributeString& colorType = object.get_PhysicalAttributes().append_CustomAttributeString();
    colorType.set_Name(L"Color Type");
    colorType.set_Value(L"Spot Color");

    cc::TagCollection& tags = object.append_TagCollection();
    tags.set_Name(L"Patch Settings");
    tags.get_Tag(0).set_Name(L"Patch Type");
    tags.get_Tag(0).set_Value(L"Solid");

    // The Id given next is the CS-M0 that the colour values above name as their specification.
    cc::ColorSpecification& spec =
        document.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    spec.set_Id(L"CS-M0");
    spec.get_TristimulusSpec().get_anon_Illuminant().set_Illuminant(L"D50");
    spec.get_TristimulusSpec().get_Observer().set_Observer(L"2_Degree");
    spec.get_TristimulusSpec().set_Method(L"E308_Table5");
    cc::MeasurementSpec& measurement = spec.get_MeasurementSpec();
    measurement.setenum_MeasurementType(cc::Spectrum_Reflectance);
    cc::SingleAngle& angle = measurement.get_GeometryChoice().get_SingleAngle();
    angle.set_SingleAngleConfiguration(L"Annular");
    angle.set_IlluminationAngle(45);
    // An angle of 0 is a real value and must be written. The round trip asks
    // isset_MeasurementAngle() to tell it from an angle that was never given.
    angle.set_MeasurementAngle(0);
    measurement.get_WavelengthRange().set_StartWL(400);
    measurement.get_WavelengthRange().set_Increment(10);
    measurement.set_CalibrationStandard(L"VOKZ");
    measurement.set_Aperture(L"SAV");
    measurement.get_Device().set_Model(L"Ombrel");
    measurement.get_Device().set_SerialNumber(L"123456");
    measurement.get_Device().get_DeviceFilter().setenum_DeviceFilterType(cc::Filter_UVD65);
    measurement.get_Device().set_DevicePolarization(true);

    // The tolerancing document is first written as a text of its own and then placed into the
    // custom resources as content.
    std::string tolerancing;
    sampleTolerancing().marshal(&tolerancing);
    cc::inner_CustomResources& custom = document.get_CustomResources().get_inner_CustomResources(0);
    // 38 is the length of the XML declaration that writtenFilesAreNamespaceWellFormed expects at
    // the start of a text. A declaration is allowed only at the very beginning of a document, so
    // it has to go before the text is embedded. Name and namespace are not set here; they come
    // from the content.
    custom.set_Content(tolerancing.substr(38));
    return document;
}

// Collects what expat reports, so the tests can check the written text without using the library's
// own reader.
struct ExpatResult {
    bool ok = false;
    std::string error;
    std::vector<std::string> elements;   // "uri|local"
    std::vector<std::string> attributes; // values, in document order
};

// Parses with expat in namespace mode: element names come as "uri|local".
ExpatResult expatParse(const std::string& text)
{
    ExpatResult result;
    // The vertical bar can occur neither in a URI nor in an XML name, so the joined form can be
    // split without doubt. An element without a namespace comes without the bar.
    XML_Parser parser = XML_ParserCreateNS("UTF-8", '|');
    XML_SetUserData(parser, &result);
    // The handlers are plain C function pointers, so the lambda cannot capture anything and gets
    // the result through the user data.
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* r = static_cast<ExpatResult*>(data);
        r->elements.emplace_back(name);
        // expat passes names and values in turn and ends the array with a null pointer; the step
        // of 2 goes from name to name, and i + 1 is the value.
        for (int i = 0; attributes[i]; i += 2)
            r->attributes.emplace_back(attributes[i + 1]);
    });
    // The last argument marks this as the final piece, so a text that ends too early counts as an
    // error and not as unfinished.
    result.ok = XML_Parse(parser, text.data(), int(text.size()), 1) == XML_STATUS_OK;
    // The error has to be fetched before the parser is freed below.
    if (!result.ok)
        result.error = XML_ErrorString(XML_GetErrorCode(parser));
    XML_ParserFree(parser);
    return result;
}

} // namespace

// Writes the sample document to a file, loads it back and compares it with what was put in, then
// compares the two texts as a whole.
void tst_cxf3_CxF::roundTripKeepsEveryField()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A blank and a letter outside ASCII in the file name show that the wide path reaches the file
    // system properly.
    const QString path = dir.filePath(QString::fromUtf8("Bibliothek \xC3\xBC.cxf"));
    const cc::CxF written = sampleDocument();
    // Non-zero is success here, unlike loadString() below, where 0 is.
    QVERIFY(written.writeFile(path.toStdWString()) != 0);

    cc::CxF read;
    QCOMPARE(read.loadString(readBytes(path)), 0);
    cc::CxF readWide;
    // The same text loaded as wide characters has to give the same document as the UTF-8 bytes,
    // which the next line checks through their written form.
    QCOMPARE(readWide.loadString(QString::fromUtf8(QByteArray::fromStdString(readBytes(path))).toStdWString()), 0);
    QCOMPARE(readWide.writeString(), read.writeString());

    // Reads through a const reference from here on. The getters of a non-const object would add
    // missing elements, and a lost field could go unnoticed as an empty one.
    const cc::CxF& r = read;
    const cc::FileInformation& info = r.get_FileInformation();
    QCOMPARE(q(info.get_Creator()), QString("Morvex Ombrel Manager"));
    QCOMPARE(q(info.get_Description()), q(FancyName));
    QVERIFY(info.get_CreationDate() == dateTime(2024, 2, 29, 23, 59, 58.125));
    QCOMPARE(info.size_Tag(), std::size_t(2));
    QCOMPARE(q(info.get_Tag(0).get_Name()), QString("FileType"));
    QCOMPARE(q(info.get_Tag(1).get_Value()), QString("False"));

    QCOMPARE(r.get_Resources().get_ObjectCollection().size_Object(), std::size_t(1));
    const cc::Object& object = r.get_Resources().get_ObjectCollection().get_Object(0);
    const cc::Object& expected = written.get_Resources().get_ObjectCollection().get_Object(0);
    QCOMPARE(q(object.get_ObjectType()), QString("Standard"));
    QCOMPARE(q(object.get_Name()), q(FancyName));
    // The name counts as 5 for Café and its blank, 2 for the Japanese characters, then blank,
    // emoji, blank and ideograph: 11. With 16-bit units the last two characters would take two
    // each and give 13.
    QCOMPARE(object.get_Name().size(), std::size_t(11)); // characters above U+FFFF are one element each
    QCOMPARE(q(object.get_Id()), QString("R0"));
    QCOMPARE(q(object.get_GUID()), q(expected.get_GUID()));
    QVERIFY(object.get_CreationDate() == expected.get_CreationDate());

    const cc::ColorValues& values = object.get_ColorValues();
    // Spectrum, Lab, LCh, density and the one entry with both tone values.
    QCOMPARE(values.size_inner_ColorValues(), std::size_t(5));
    const cc::ReflectanceSpectrum& spectrum = values.get_inner_ColorValues(0).get_ReflectanceSpectrum();
    // The kind of an entry has to survive as well as its content, since it tells a reader which
    // getter to use.
    QCOMPARE(values.get_inner_ColorValues(0).getchosen(), cc::inner_ColorValues::k_ReflectanceSpectrum);
    QCOMPARE(q(spectrum.get_ColorSpecification()), QString("CS-M0"));
    QCOMPARE(q(spectrum.get_Name()), QString("Reflectance"));
    QCOMPARE(spectrum.get_StartWL(), (unsigned short)400);
    // Comparing the vectors demands that all 32 doubles come back bit for bit equal in value,
    // without tolerance.
    QVERIFY(spectrum.get_Values()
            == expected.get_ColorValues().get_inner_ColorValues(0).get_ReflectanceSpectrum().get_Values());

    const cc::ColorCIELab& lab = values.get_inner_ColorValues(1).get_ColorCIELab();
    QCOMPARE(values.get_inner_ColorValues(1).getchosen(), cc::inner_ColorValues::k_ColorCIELab);
    // QCOMPARE allows doubles a small relative difference. Exact equality is covered by the
    // spectrum above and by the comparison of the written texts at the end.
    QCOMPARE(lab.get_L(), 53.23288178584245);
    QCOMPARE(lab.get_A(), -0.1);
    QCOMPARE(lab.get_B(), 1.0 / 3.0);
    const cc::ColorCIELCh& lch = values.get_inner_ColorValues(2).get_ColorCIELCh();
    QCOMPARE(lch.get_H(), 359.999);
    QCOMPARE(lch.get_C(), 20.5);
    const cc::ColorDensity& density = values.get_inner_ColorValues(3).get_ColorDensity();
    QCOMPARE(density.getenum_Filter(), cc::DensityFilter_Yellow);
    // Pins the number behind the enum name, so that renumbering the enum does not pass unnoticed.
    QCOMPARE(int(density.getenum_Filter()), 4);
    QCOMPARE(density.getenum_Status(), cc::DensityStatus_G);
    // The text form of an enum attribute has to agree with the enum value checked just before.
    QCOMPARE(q(density.get_Status()), QString("G"));
    QCOMPARE(density.get_Density(), 1.2345);
    QCOMPARE(density.get_WhiteBase(), 1.0);
    const cc::inner_ColorValues& tones = values.get_inner_ColorValues(4);
    QCOMPARE(tones.size_CustomColorSpace(), std::size_t(2));
    // Entry 1 is the second tone value, so the order inside the shared entry is kept too.
    QCOMPARE(q(tones.get_CustomColorSpace(1).get_Name()), QString("Tone Value Increase"));
    QCOMPARE(tones.get_CustomColorSpace(1).size_CustomDataType(), std::size_t(2));
    QCOMPARE(q(tones.get_CustomColorSpace(1).get_CustomDataType(1).get_Name()), QString("Tone Formula"));
    QCOMPARE(tones.get_CustomColorSpace(1).get_CustomDataType(0).get_Value(), 18.5);

    const cc::DeltaCIELab& delta = object.get_ColorDifferenceValues().get_DeltaCIELab(0);
    QCOMPARE(delta.get_dL(), -0.5);
    QCOMPARE(delta.get_dA(), 0.25);
    QCOMPARE(delta.get_dB(), 2.0);
    const cc::ColorRecipe& recipe = object.get_DeviceColorValues().get_inner_DeviceColorValues(0).get_ColorRecipe(0);
    QCOMPARE(q(recipe.get_ColorSpecification()), QString("CS-M0"));
    QCOMPARE(recipe.size_Colorant(), std::size_t(2));
    QCOMPARE(q(recipe.get_Colorant(0).get_Name()), q(FancyName));
    QCOMPARE(recipe.get_Colorant(1).get_Value(), 87.5);
    QCOMPARE(q(object.get_PhysicalAttributes().get_CustomAttributeString(0).get_Value()), QString("Spot Color"));
    QCOMPARE(object.size_TagCollection(), std::size_t(1));
    QCOMPARE(q(object.get_TagCollection(0).get_Name()), QString("Patch Settings"));
    QCOMPARE(q(object.get_TagCollection(0).get_Tag(0).get_Value()), QString("Solid"));

    const cc::ColorSpecification& spec = r.get_Resources().get_ColorSpecificationCollection().get_ColorSpecification(0);
    QCOMPARE(q(spec.get_Id()), QString("CS-M0"));
    QCOMPARE(q(spec.get_TristimulusSpec().get_anon_Illuminant().get_Illuminant()), QString("D50"));
    QCOMPARE(q(spec.get_TristimulusSpec().get_Observer().get_Observer()), QString("2_Degree"));
    QCOMPARE(q(spec.get_TristimulusSpec().get_Method()), QString("E308_Table5"));
    const cc::MeasurementSpec& measurement = spec.get_MeasurementSpec();
    QCOMPARE(measurement.getenum_MeasurementType(), cc::Spectrum_Reflectance);
    QCOMPARE(q(measurement.get_MeasurementType()), QString("Spectrum_Reflectance"));
    QCOMPARE(q(measurement.get_GeometryChoice().get_SingleAngle().get_SingleAngleConfiguration()), QString("Annular"));
    QCOMPARE(measurement.get_GeometryChoice().get_SingleAngle().get_IlluminationAngle(), 45.0);
    // The angle was set to 0, so its value alone would not tell whether it was written.
    QVERIFY(measurement.get_GeometryChoice().get_SingleAngle().isset_MeasurementAngle());
    QCOMPARE(measurement.get_WavelengthRange().get_StartWL(), (unsigned short)400);
    QCOMPARE(measurement.get_WavelengthRange().get_Increment(), short(10));
    QCOMPARE(q(measurement.get_CalibrationStandard()), QString("VOKZ"));
    QCOMPARE(q(measurement.get_Aperture()), QString("SAV"));
    QCOMPARE(q(measurement.get_Device().get_Model()), QString("Ombrel"));
    QCOMPARE(q(measurement.get_Device().get_SerialNumber()), QString("123456"));
    QCOMPARE(measurement.get_Device().get_DeviceFilter().getenum_DeviceFilterType(), cc::Filter_UVD65);
    QCOMPARE(measurement.get_Device().get_DevicePolarization(), true);

    QCOMPARE(r.get_CustomResources().size_inner_CustomResources(), std::size_t(1));
    const cc::inner_CustomResources& custom = r.get_CustomResources().get_inner_CustomResources(0);
    // The sample gave the content alone. Namespace and prefixed name have been taken from the root
    // element of that content.
    QCOMPARE(custom.get_Namespace(), std::string(et::OmbrelTolerancingNamespace));
    QCOMPARE(custom.get_Name(), std::string("et:OmbrelTolerancing"));
    // The content can be parsed as a document by itself, which needs the namespace declared on its
    // own root.
    const et::OmbrelTolerancing tolerancing(custom.get_Content(), nullptr);
    QCOMPARE(q(tolerancing.get_Name()), q(FancyName));
    QCOMPARE(tolerancing.get_QCSet(0).get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE2000().get_Limit(), 1.5);

    // Writing what was read gives the same text.
    QCOMPARE(read.writeString(), written.writeString());
}

// Lets expat judge the written text, because a reader and a writer that share the same mistake
// would still agree with each other.
void tst_cxf3_CxF::writtenFilesAreNamespaceWellFormed()
{
    const std::string text = sampleDocument().writeString();
    // rfind with position 0 can match only at the start, so this means that the text begins with
    // the declaration. Nothing may stand before it.
    QVERIFY(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0) == 0);
    const ExpatResult parsed = expatParse(text);
    QVERIFY2(parsed.ok, parsed.error.c_str());
    const std::string core = std::string(cc::CoreNamespace) + "|";
    const std::string tolerancing = std::string(et::OmbrelTolerancingNamespace) + "|";
    QCOMPARE(parsed.elements.front(), core + "CxF");
    // The custom resources come last in the sample. From the tolerancing root on, all elements
    // must be in the tolerancing namespace, and before it all must be in the core one.
    bool inCustom = false;
    for (const std::string& name : parsed.elements) {
        if (name == tolerancing + "OmbrelTolerancing")
            inCustom = true;
        QVERIFY2(name.rfind(inCustom ? tolerancing : core, 0) == 0, name.c_str());
    }
    // Without this check a text that lost its custom resources would pass the loop.
    QVERIFY(inCustom);
    // The loop above looks at namespaces alone; these names show that the main parts of the
    // document were written at all.
    for (const char* element : {"FileInformation", "Resources", "ObjectCollection", "Object", "ColorValues",
                                "ReflectanceSpectrum", "ColorSpecification", "MeasurementSpec", "CustomResources"})
        QVERIFY2(std::find(parsed.elements.begin(), parsed.elements.end(), core + element) != parsed.elements.end(),
                 element);
    // Names above U+FFFF arrive intact in an independent parser.
    const QByteArray fancy = QString::fromStdWString(FancyName).toUtf8();
    // expat hands out UTF-8, so the name is converted to UTF-8 for the search.
    QVERIFY(std::find(parsed.attributes.begin(), parsed.attributes.end(), fancy.toStdString())
            != parsed.attributes.end());
}

// A file from a different program, with its own prefixes, its own choice of elements and tokens
// this library does not know.
void tst_cxf3_CxF::readsAnotherWritersFile()
{
    cc::CxF document;
    // The path is joined by the compiler from the data folder, a string macro set by the build,
    // and the file name.
    QCOMPARE(document.loadString(readBytes(QStringLiteral(OMBREL_PLATFORM_TEST_DATA "/cxf3-other-writer.cxf"))), 0);
    const cc::CxF& d = document;
    QCOMPARE(q(d.get_FileInformation().get_Creator()), QString("Other writer 2.1"));
    QCOMPARE(q(d.get_FileInformation().get_Tag(0).get_Name()), QString("FileType"));
    const lmx::c_datetime& created = d.get_FileInformation().get_CreationDate();
    // Fractions of a second are kept, and so is the time zone in the next line.
    QCOMPARE(created.get_seconds(), 15.5);
    QCOMPARE(created.get_zone(), 60);

    const cc::Object& object = d.get_Resources().get_ObjectCollection().get_Object(0);
    QCOMPARE(q(object.get_Name()), QString::fromUtf8("Blau & Gr\xC3\xBCn"));
    QCOMPARE(q(object.get_Id()), QString("o-1"));
    const cc::ColorValues& values = object.get_ColorValues();
    QCOMPARE(values.size_inner_ColorValues(), std::size_t(4)); // the XYZ value is not read
    // Short decimals convert to the same double in the reader and in the compiler, so an exact
    // comparison works.
    QVERIFY(values.get_inner_ColorValues(0).get_ReflectanceSpectrum().get_Values()
            == std::vector<double>({0.05, 0.1, 0.25, 0.5}));
    const cc::ColorCIELab& lab = values.get_inner_ColorValues(1).get_ColorCIELab();
    QCOMPARE(lab.get_L(), 51.5);
    QCOMPARE(lab.get_A(), 12.0);
    QCOMPARE(lab.get_B(), -40.25);
    QCOMPARE(values.get_inner_ColorValues(2).get_ColorDensity().getenum_Filter(), cc::DensityFilter_Magenta);
    QCOMPARE(values.get_inner_ColorValues(2).get_ColorDensity().getenum_Status(), cc::DensityStatus_T);
    // Unknown tokens read as 0.
    QCOMPARE(int(values.get_inner_ColorValues(3).get_ColorDensity().getenum_Filter()), 0);
    QCOMPARE(int(values.get_inner_ColorValues(3).get_ColorDensity().getenum_Status()), 0);
    QCOMPARE(q(object.get_TagCollection(0).get_Tag(0).get_Value()), QString("Solid"));

    const cc::MeasurementSpec& measurement =
        d.get_Resources().get_ColorSpecificationCollection().get_ColorSpecification(0).get_MeasurementSpec();
    QCOMPARE(measurement.get_GeometryChoice().get_SingleAngle().get_IlluminationAngle(), 45.0);
    QCOMPARE(measurement.get_WavelengthRange().get_Increment(), short(10));
    QCOMPARE(measurement.get_Device().get_DevicePolarization(), true);
    QCOMPARE(measurement.get_Device().get_DeviceFilter().getenum_DeviceFilterType(), cc::Filter_UVExcluded);

    // Each foreign element of the custom resources is one entry whose text
    // stands alone: its prefixes are declared on it.
    const cc::CustomResources& custom = d.get_CustomResources();
    QCOMPARE(custom.size_inner_CustomResources(), std::size_t(2));
    // The name keeps the prefix its writer chose. The next line still reads the element, so it is
    // recognised by namespace and not by prefix.
    QCOMPARE(custom.get_inner_CustomResources(0).get_Name(), std::string("tol:OmbrelTolerancing"));
    const et::OmbrelTolerancing tolerancing(custom.get_inner_CustomResources(0).get_Content(), nullptr);
    QCOMPARE(q(tolerancing.get_Name()), QString("Lib"));
    QCOMPARE(tolerancing.get_QCSet(0).get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE2000().get_Limit(), 2.0);
    QCOMPARE(custom.get_inner_CustomResources(1).get_Namespace(), std::string("urn:example:vendor-extension"));
    const std::string extra = custom.get_inner_CustomResources(1).get_Content();
    // In namespace mode expat refuses a prefix that is not declared. Success therefore shows that
    // the entry carries the declarations it needs.
    QVERIFY(expatParse(extra).ok);
    QVERIFY(extra.find("xmlns:x=\"urn:example:vendor-extension\"") != std::string::npos);
    QVERIFY(extra.find("CxF3-core") == std::string::npos); // only the declarations it uses
}

// Each row gives the children of one collection, the names of the objects that must be found in
// order, and the lightness of the last of them.
void tst_cxf3_CxF::readsEachObjectInItsOwnScope_data()
{
    QTest::addColumn<QByteArray>("objects");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<double>("lastL");

    // Uses the cc prefix without declaring it, so it depends on the scope in which it is placed.
    const QByteArray lab = "<cc:ColorValues><cc:ColorCIELab><cc:L>50</cc:L></cc:ColorCIELab></cc:ColorValues>";
    // The first object declares the prefix k on itself, the second uses cc from the root element.
    // Names A and B show that both are read as core objects, and 50 is the lightness of B.
    QTest::newRow("a prefix of its own")
        << "<k:Object xmlns:k=\"http://colorexchangeformat.com/CxF3-core\" Name=\"A\"><k:ColorValues><k:ColorCIELab>"
           "<k:L>20</k:L></k:ColorCIELab></k:ColorValues></k:Object><cc:Object Name=\"B\">" + lab + "</cc:Object>"
        << QStringList({"A", "B"}) << 50.0;
    // The second object binds the same prefix to another namespace of the same
    // length: it is no core object, whatever the first one declared (objects
    // before them make the parser reuse the memory of a dropped object).
    QByteArray before;
    QStringList beforeNames;
    // The names F0 to F299 are expected first, ahead of those of the objects that follow.
    for (int i = 0; i < 300; ++i) {
        before += "<cc:Object Name=\"F" + QByteArray::number(i) + "\">" + lab + "</cc:Object>";
        beforeNames << QStringLiteral("F%1").arg(i);
    }
    // B sits in the namespace ending in corX and must be missing from the result. C declares
    // nothing, so it has to see the binding of the root again, not that of B; its lightness of 70
    // is the one expected last.
    QTest::newRow("a prefix bound again")
        << before + "<cc:Object xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\" Name=\"A\">" + lab + "</cc:Object>"
           "<cc:Object xmlns:cc=\"http://colorexchangeformat.com/CxF3-corX\" Name=\"B\">" + lab + "</cc:Object>"
           "<cc:Object Name=\"C\"><cc:ColorValues><cc:ColorCIELab><cc:L>70</cc:L></cc:ColorCIELab></cc:ColorValues>"
           "</cc:Object>"
        << beforeNames + QStringList({"A", "C"}) << 70.0;
    // The Note is skipped because it is not an object. The hexadecimal reference 43 is the letter
    // C, and the CDATA content is a blank and 12.5, read as 12.5.
    QTest::newRow("other children, comments, CDATA and references")
        << "<!-- first --><cc:Note>not an object</cc:Note>\n<cc:Object Name=\"A &amp; B\">" + lab
               + "</cc:Object><?pi x?><cc:Object Name=\"&#x43;\"><cc:ColorValues><cc:ColorCIELab>"
                 "<cc:L><![CDATA[ 12.5]]></cc:L></cc:ColorCIELab></cc:ColorValues></cc:Object>"
        << QStringList({"A & B", "C"}) << 12.5;
}

// Objects are read one at a time as the text is parsed; each resolves its
// namespaces through its own declarations and those of the collection.
void tst_cxf3_CxF::readsEachObjectInItsOwnScope()
{
    QFETCH(QByteArray, objects);
    QFETCH(QStringList, names);
    QFETCH(double, lastL);

    const QByteArray text = "<?xml version=\"1.0\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">"
                            "<cc:Resources><cc:ObjectCollection>"
        + objects + "</cc:ObjectCollection></cc:Resources></cc:CxF>";
    cc::CxF document;
    QCOMPARE(document.loadString(text.toStdString()), 0);
    // Taken through a const view so that asking for the collection cannot create it.
    const cc::ObjectCollection& collection = std::as_const(document).get_Resources().get_ObjectCollection();
    QStringList read;
    for (const cc::Object& object : collection.list_Object())
        read << q(object.get_Name());
    // Comparing the whole list checks order and number as well, so an object that should have been
    // skipped makes the test fail.
    QCOMPARE(read, names);
    // The last object is the one most likely to suffer from declarations left by those before it,
    // so its value is read too.
    QCOMPARE(collection.list_Object().back().get_ColorValues().get_inner_ColorValues(0).get_ColorCIELab().get_L(), lastL);
}

// Each row names the error code and the line where the fault must be reported, counted from 1.
void tst_cxf3_CxF::refusesBadInput_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("line");

    const QByteArray head = "<?xml version=\"1.0\"?>\n<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n";
    QByteArray spectrum = head + "<cc:Resources><cc:ObjectCollection><cc:Object><cc:ColorValues>\n<cc:ReflectanceSpectrum>";
    for (int i = 0; i < 1001; ++i)
        spectrum += "0.5 ";
    spectrum += "</cc:ReflectanceSpectrum></cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>";

    QTest::newRow("malformed") << head + "<cc:Resources>\n</cc:Resourcs></cc:CxF>" << int(lmx::ELMX_BAD_XML) << 4;
    // Here the namespace is right and the name wrong; in the next row it is the other way round. A
    // root needs both to be accepted.
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?>\n\n<Palette xmlns=\"http://colorexchangeformat.com/CxF3-core\"/>")
                                  << int(lmx::ELMX_UNEXPECTED_ELEMENT) << 3;
    QTest::newRow("CxF in another namespace") << QByteArray("<?xml version=\"1.0\"?>\n<CxF xmlns=\"urn:other\"/>")
                                              << int(lmx::ELMX_UNEXPECTED_ELEMENT) << 2;
    QTest::newRow("CxF without namespace") << QByteArray("<CxF/>") << int(lmx::ELMX_UNEXPECTED_ELEMENT) << 1;
    // The text stops in the middle of an end tag, as a file that was not copied completely would.
    QTest::newRow("truncated") << head + "<cc:FileInformation><cc:Creator>x</cc:Cre" << int(lmx::ELMX_BAD_XML) << 3;
    QTest::newRow("spectrum over 1000 values") << spectrum << int(lmx::ELMX_OCCURRENCE_ERROR) << 4;
    // The line reported is 2, where the DOCTYPE begins, not 3 with the first entity. Such
    // definitions are refused as a whole: b stands for three times a, and more levels of this kind
    // would let a small text grow without bounds.
    QTest::newRow("entity definitions")
        << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE cc:CxF [\n<!ENTITY a \"aaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;\">\n]>\n"
                      "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\"><cc:FileInformation><cc:Creator>&b;"
                      "</cc:Creator></cc:FileInformation></cc:CxF>")
        << int(lmx::ELMX_ENTITY_DEFINITION) << 2;
    // C3 starts a two-byte character, but 28 is an opening parenthesis and cannot continue it.
    QTest::newRow("invalid UTF-8") << head + "<cc:FileInformation><cc:Creator>\xC3\x28</cc:Creator></cc:FileInformation></cc:CxF>"
                                   << int(lmx::ELMX_BAD_ENCODING) << 3;
    // Well-formed XML with a value that is no number; this comes from converting the value, not
    // from the XML parser.
    QTest::newRow("not a number") << head + "<cc:Resources><cc:ObjectCollection><cc:Object><cc:ColorValues>"
                                            "<cc:ColorCIELab><cc:L>fifty</cc:L></cc:ColorCIELab></cc:ColorValues>"
                                            "</cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>"
                                  << int(lmx::ELMX_VALUE_BAD_FORMAT) << 3;
    QTest::newRow("not a number in a later object")
        << head + "<cc:Resources><cc:ObjectCollection>\n<cc:Object><cc:ColorValues><cc:ColorCIELab><cc:L>5</cc:L>"
                  "</cc:ColorCIELab></cc:ColorValues></cc:Object>\n<cc:Object><cc:ColorValues><cc:ColorCIELab>\n"
                  "<cc:L>fifty</cc:L></cc:ColorCIELab></cc:ColorValues></cc:Object></cc:ObjectCollection></cc:Resources>"
                  "</cc:CxF>"
        << int(lmx::ELMX_VALUE_BAD_FORMAT) << 6;
    // Places are counted through the whole text, however it is parsed.
    QByteArray longList = head + "<cc:Resources><cc:ObjectCollection>\n";
    for (int i = 0; i < 20000; ++i)
        longList += "<cc:Object Name=\"C" + QByteArray::number(i) + "\"><cc:ColorValues><cc:ColorCIELab><cc:L>5</cc:L>"
                    "</cc:ColorCIELab></cc:ColorValues></cc:Object>\n";
    QTest::newRow("not a number after 2 MB of objects")
        << longList + "<cc:Object><cc:ColorValues><cc:ColorCIELab><cc:L>fifty</cc:L></cc:ColorCIELab></cc:ColorValues>"
                      "</cc:Object></cc:ObjectCollection></cc:Resources></cc:CxF>"
        << int(lmx::ELMX_VALUE_BAD_FORMAT) << 20004;
    // The same place as in the row before, but found by the XML parser and not by the conversion
    // of a value; both ways must count lines alike.
    QTest::newRow("malformed after 2 MB of objects")
        << longList + "</cc:ObjectColection></cc:Resources></cc:CxF>" << int(lmx::ELMX_BAD_XML) << 20004;
    // A fault of the text found after a bad value is the one reported.
    QTest::newRow("not a number, then malformed")
        << head + "<cc:Resources><cc:ObjectCollection><cc:Object><cc:ColorValues><cc:ColorCIELab><cc:L>fifty</cc:L>"
                  "</cc:ColorCIELab></cc:ColorValues></cc:Object>\n</cc:ObjectColection></cc:Resources></cc:CxF>"
        << int(lmx::ELMX_BAD_XML) << 4;
    // A fault of the encoding anywhere is the one reported, also when the
    // text is not well-formed before it.
    QTest::newRow("malformed, then invalid UTF-8 2 MB later")
        << head + "<cc:Resources>\n</cc:Resourcs>\n" + longList + "\xC3\x28" << int(lmx::ELMX_BAD_ENCODING) << 20008;
    QTest::newRow("parameter entity")
        << QByteArray("<?xml version=\"1.0\"?>\n\n<!DOCTYPE cc:CxF [<!ENTITY % p \"x\">]>\n<cc:CxF/>")
        << int(lmx::ELMX_ENTITY_DEFINITION) << 3;
    // A text without any root element is not well-formed; the place is then the very beginning.
    QTest::newRow("empty") << QByteArray() << int(lmx::ELMX_BAD_XML) << 1;
}

// Loads a text that must be refused and checks the returned code, the stored error and the state
// of the document afterwards.
void tst_cxf3_CxF::refusesBadInput()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    QFETCH(int, line);

    cc::CxF document;
    // Gives the document some content first, so the last check can tell that a refused load has
    // cleared it.
    document.get_FileInformation().set_Creator(L"left over");
    QCOMPARE(document.loadString(text.toStdString()), code);
    // The return value and the stored error have to tell the same thing, since callers may look at
    // either.
    QCOMPARE(int(document.loadError().code), code);
    QVERIFY(!document.loadError().reason.empty());
    QCOMPARE(int(document.loadError().line), line);
    // The exact column is not fixed by the rows; it just has to be a valid one, counted from 1.
    QVERIFY(document.loadError().column >= 1);
    QVERIFY(!document.isset_FileInformation()); // a refused load leaves an empty document
}

// Rows place a character around the 1 MiB mark: cut says how many of its bytes lie before the
// mark, 0 that it begins right behind it.
void tst_cxf3_CxF::readsCharactersCutByAPiece_data()
{
    QTest::addColumn<QByteArray>("bom");
    QTest::addColumn<int>("cut");        // bytes of the character before the mark
    QTest::addColumn<QByteArray>("character");
    QTest::addColumn<bool>("valid");

    // Run with and without a byte order mark, whose three bytes count towards the size of the text
    // but are not part of the XML.
    for (const QByteArray& bom : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        const char* withBom = bom.isEmpty() ? "" : ", byte order mark";
        // A four-byte character can be cut after its first, second or third byte.
        for (int cut = 1; cut <= 3; ++cut) {
            QTest::addRow("U+1F600, %d of 4 bytes before the mark%s", cut, withBom)
                << bom << cut << QByteArray("\xF0\x9F\x98\x80") << true;
            // The letter b follows directly on the three bytes. With cut 3 all of them lie before
            // the mark and the b behind it, so the fault shows only when both pieces are seen
            // together.
            QTest::addRow("U+1F600 missing its last byte, %d before the mark%s", cut, withBom)
                << bom << cut << QByteArray("\xF0\x9F\x98") << false;
        }
        QTest::addRow("U+00E9, 1 of 2 bytes before the mark%s", withBom) << bom << 1 << QByteArray("\xC3\xA9") << true;
        // A9 can only continue a character. At the start of a piece it must not be taken for the
        // rest of one from the piece before.
        QTest::addRow("a lone continuation byte right after the mark%s", withBom)
            << bom << 0 << QByteArray("\xA9") << false;
    }
}

// A text is read in pieces of 1 MiB: a character the end of a piece cuts
// short reads whole, and a sequence that stays short is refused in place.
void tst_cxf3_CxF::readsCharactersCutByAPiece()
{
    QFETCH(QByteArray, bom);
    QFETCH(int, cut);
    QFETCH(QByteArray, character);
    QFETCH(bool, valid);

    constexpr int Mark = 1 << 20;
    QByteArray text = bom + "<cc:CxF xmlns:cc=\"http://colorexchangeformat.com/CxF3-core\">\n"
                            "<cc:Resources><cc:ObjectCollection>\n";
    const QByteArray filler = "<cc:Object Name=\"filler\"/>\n";
    const QByteArray before = "<cc:Object Name=\"a";
    // Stops while there is still room, so more than 64 bytes are left to fill and the size
    // computed below can never become negative.
    while (text.size() + filler.size() + before.size() < Mark - cut - 64)
        text += filler;
    // Fills the rest with blanks, which mean nothing between two objects, until the start of the
    // last object ends exactly cut bytes before the mark.
    text += QByteArray(Mark - cut - before.size() - text.size(), ' ');
    text += before;
    // Guards the layout itself: if the arithmetic were off, the character would miss the mark and
    // the test would pass without testing anything.
    QCOMPARE(text.size(), Mark - cut);
    // One more than the number of newlines so far, which is the line the character stands on.
    const int line = 1 + int(text.count('\n'));
    text += character + "b\"/>\n</cc:ObjectCollection></cc:Resources></cc:CxF>";

    cc::CxF document;
    const int code = document.loadString(text.toStdString());
    // A broken sequence has to be reported as a fault of the encoding, on its own line, even
    // though it was noticed at the border of two pieces.
    if (!valid) {
        QCOMPARE(code, int(lmx::ELMX_BAD_ENCODING));
        QCOMPARE(int(document.loadError().line), line);
        return;
    }
    QCOMPARE(code, 0);
    const cc::ObjectCollection& objects = std::as_const(document).get_Resources().get_ObjectCollection();
    // The character comes back whole between a and b, with nothing lost or doubled at the mark.
    QCOMPARE(q(objects.list_Object().back().get_Name()),
             QStringLiteral("a") + QString::fromUtf8(character) + QStringLiteral("b"));
}

// The writer must not produce a text that no parser accepts. Characters that XML cannot hold are
// replaced by U+FFFD, and the others stay.
void tst_cxf3_CxF::invalidCharactersAreWrittenAsReplacement()
{
    cc::CxF document;
    // The literal is split after \x01 because a hex escape takes all hex digits that follow, and b
    // is one.
    std::wstring name = L"a\x01" L"b";
    name += wchar_t(0xD800); // a lone surrogate
    // Tab and newline are allowed and must come back unchanged. Since a parser turns bare ones in
    // an attribute into blanks, the round trip works only if they are written as references.
    name += L"\t\n";
    // The first number beyond the Unicode range, which ends at 10FFFF.
    name += wchar_t(0x110000);
    document.get_Resources().get_ObjectCollection().get_Object(0).set_Name(name);
    const std::string text = document.writeString();
    QVERIFY(expatParse(text).ok);

    cc::CxF read;
    QCOMPARE(read.loadString(text), 0);
    // Three replacements are expected: for the control character, the lone surrogate and the
    // number out of range.
    QCOMPARE(q(std::as_const(read).get_Resources().get_ObjectCollection().get_Object(0).get_Name()),
             QString::fromStdWString(L"a\xFFFD" L"b\xFFFD\t\n\xFFFD"));

    // A wide text that is no Unicode text is refused on load, with its place.
    cc::CxF wide;
    QVERIFY(wide.loadString(std::wstring(L"<a>\n<b>") + wchar_t(0xDC00) + L"</b></a>") != 0);
    QCOMPARE(wide.loadError().line, std::size_t(2));
    // The tag on the second line takes columns 1 to 3, so the surrogate is in column 4. Places in
    // a wide text count characters.
    QCOMPARE(wide.loadError().column, std::size_t(4));
}

// Const getters return something empty for what is missing and leave the document as it is, while
// non-const ones create it.
void tst_cxf3_CxF::constAccessPastTheEndChangesNothing()
{
    cc::CxF document;
    const cc::CxF& view = document;
    QVERIFY(view.get_CustomResources().get_inner_CustomResources(5).get_Name().empty());
    // Reading entry 5 of a missing list must not bring the list into being, or merely looking at a
    // document would change what is written.
    QVERIFY(!document.isset_CustomResources());
    QCOMPARE(view.get_Resources().get_ObjectCollection().size_Object(), std::size_t(0));
    QVERIFY(!document.isset_Resources());

    // Writers grow lists by index.
    document.get_CustomResources().get_inner_CustomResources(2).set_Name("x");
    // Setting entry 2 in an empty list creates the entries 0 and 1 as well, which makes 3.
    QCOMPARE(view.get_CustomResources().size_inner_CustomResources(), std::size_t(3));

    // Copies are deep.
    cc::CxF copy = document;
    // The copy is changed after copying; had the two shared their entries, the original would now
    // read y.
    copy.get_CustomResources().get_inner_CustomResources(2).set_Name("y");
    QCOMPARE(view.get_CustomResources().get_inner_CustomResources(2).get_Name(), std::string("x"));

    // A choice entry reads empty for an alternative it does not hold.
    cc::inner_ColorValues entry;
    entry.select_ColorCIELab().set_L(50);
    const cc::inner_ColorValues& constEntry = entry;
    // The entry holds a Lab value. Asking for a density gives an empty one and does not switch the
    // choice.
    QVERIFY(!constEntry.get_ColorDensity().isset_Density());
    QCOMPARE(constEntry.size_CustomColorSpace(), std::size_t(0));
    QCOMPARE(entry.select_ColorCIELab().get_L(), 50.0); // selecting the chosen value keeps it
}

// The rows fail for two reasons: custom content or a custom name that would spoil the document, or
// a folder that cannot take the file.
void tst_cxf3_CxF::failedWriteLeavesTheTargetAlone_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("customContent");
    QTest::addColumn<QByteArray>("customName");
    // The element is opened and never closed. Copied as it is, it would make the whole document
    // malformed.
    QTest::newRow("malformed custom resource") << QString() << QByteArray("<et:Broken xmlns:et=\"urn:x\">") << QByteArray();
    QTest::newRow("custom resource of text only") << QString() << QByteArray("just text") << QByteArray();
    // The reference is spelled correctly, but the character with number 1 is not allowed in XML
    // 1.0 even in this form.
    QTest::newRow("control character by reference") << QString() << QByteArray("<x a=\"&#1;\"/>") << QByteArray();
    // There is no content here, so the name itself has to be checked. Written into a tag it would
    // end that tag and begin another.
    QTest::newRow("custom name that is no XML name") << QString() << QByteArray() << QByteArray("a b><c");
    // writeFile() does not make missing folders; it fails.
    QTest::newRow("missing folder") << QString("missing/deeper") << QByteArray() << QByteArray();
    // A folder nobody can write into, even the superuser: a path through a plain file.
    QTest::newRow("folder that is a file") << QString("plain") << QByteArray() << QByteArray();
}

void tst_cxf3_CxF::failedWriteLeavesTheTargetAlone()
{
    QFETCH(QString, folder);
    QFETCH(QByteArray, customContent);
    QFETCH(QByteArray, customName);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(folder.isEmpty() ? QString("library.cxf") : folder + "/library.cxf");
    const QByteArray before = "previous content";
    // Leaves either an earlier version of the target or, in the last row, a plain file where the
    // folder should be. The file object closes at the end of this block, so its content is on disk
    // before the write.
    if (folder.isEmpty() || folder == "plain") {
        QFile file(folder.isEmpty() ? target : dir.filePath(folder));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    cc::CxF document = sampleDocument();
    // Rows about folders keep the valid custom resource of the sample, so the path is their only
    // reason to fail.
    if (!customContent.isEmpty() || !customName.isEmpty()) {
        cc::inner_CustomResources& custom = document.get_CustomResources().get_inner_CustomResources(0);
        custom.set_Content(customContent.toStdString());
        custom.set_Name(customName.toStdString());
    }
    // 0 means that nothing was written.
    QCOMPARE(document.writeFile(target.toStdWString()), 0);

    // Lists the files in the folder to find a temporary that a failed write might have left beside
    // the target.
    const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    if (folder.isEmpty()) {
        QCOMPARE(left, QStringList{"library.cxf"});
        // The earlier content is still there, so the target was not opened for writing before the
        // new text was known to be good.
        QCOMPARE(QByteArray::fromStdString(readBytes(target)), before);
    } else {
        // For the row with the plain file that file must be the one left; for the missing folder
        // there must be no file.
        QCOMPARE(left, folder == "plain" ? QStringList{"plain"} : QStringList());
    }
}

void tst_cxf3_CxF::writtenTextIsUnchanged_data()
{
    // Each file read and written again; "written/" holds the text the writer
    // gave for it when it still built the whole document as one tree.
    QTest::addColumn<QString>("source");
    // The data folder is reached from the test folder by going up two levels.
    QTest::newRow("press inks") << QStringLiteral(OMBREL_PLATFORM_TEST_DATA "/../../data/cxf/PressInks.cxf");
    QTest::newRow("spot colours") << QStringLiteral(OMBREL_PLATFORM_TEST_DATA "/../../data/cxf/Spot.Colors.cxf");
    QTest::newRow("other writer, custom resources")
        << QStringLiteral(OMBREL_PLATFORM_TEST_DATA "/cxf3-other-writer.cxf");
}

// Compares the writer byte by byte with stored texts, through writeString() and through a file. A
// wanted change of the format has to renew the stored texts too.
void tst_cxf3_CxF::writtenTextIsUnchanged()
{
    QFETCH(QString, source);
    // fileName() drops the folders of the source, so PressInks.cxf is compared with the file of
    // the same name in written.
    const std::string expected =
        readBytes(QStringLiteral(OMBREL_PLATFORM_TEST_DATA "/written/") + QFileInfo(source).fileName());
    // readBytes() gives an empty string for a missing file, and this tells that case apart from a
    // wrong text.
    QVERIFY(!expected.empty());
    cc::CxF document;
    QCOMPARE(document.loadString(readBytes(source)), 0);
    // QVERIFY with the comparison inside keeps whole documents out of the message of a failure.
    QVERIFY(document.writeString() == expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("written.cxf"));
    // Starts as true, so the check after the write shows that writeFile() has really set it to
    // false.
    bool tooLarge = true;
    QCOMPARE(document.writeFile(target.toStdWString(), &tooLarge), 1);
    QVERIFY(!tooLarge);
    // The file must hold the same bytes as writeString() gave, with no line ends converted on the
    // way.
    QVERIFY(readBytes(target) == expected);
}

// Runs the tests without any application object, since none of them needs an event loop.
QTEST_APPLESS_MAIN(tst_cxf3_CxF)
#include "tst_cxf3_CxF.moc"
