/*
 * Fills a cc:: element in memory through its setters, wraps it in a CxF3ObjectWrapper or
 * CxF3ColorSpecificationWrapper, and compares what the wrapper's getters return; no file is read
 * or written. Each function ending in _data builds a table, and Qt Test calls the function of the
 * same name without the ending once per row, so a QFETCH must use the column names and types given
 * there. The elements are complete before they are wrapped, so the tests say nothing about changes
 * made afterwards. Expected enumerators are mostly written as plain numbers, which pins their
 * values as well as the choice between them.
 */
#include "CxF3ColorSpecificationWrapper.h"
#include "CxF3ObjectWrapper.h"

#include <QtTest>

#include <optional>

// Test columns are stored as meta-types, so these two optionals must be declared before addColumn
// and QFETCH can carry them. The optional lets a row tell an attribute that is absent from one
// that is present but empty or false.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<bool>)

// The object and colour-specification wrappers: what they read of the CxF3
// elements, and that the elements' texts come back whole.
class tst_CxfWrappers : public QObject
{
    Q_OBJECT

private slots:
    // The refusals below are logged as debug lines, which the test expects.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ombrel.*.debug=true")); }
    void objectType_data();
    void objectType();
    void colorType_data();
    void colorType();
    void objectKeepsItsParts();
    void unicodeTextsComeBackWhole();
    void specificationWithoutParts();
    void calibrationStandard_data();
    void calibrationStandard();
    void polarization_data();
    void polarization();
    void measurementTypeAndRange_data();
    void measurementTypeAndRange();
};

// Texts are matched with their exact case: "Standard" gives 2, "standard" gives 0 and a debug
// line. The type 0 stands for a text that is present but not known, while 5 is kept for an object
// with no type at all.
void tst_CxfWrappers::objectType_data()
{
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("debugLine");

    QTest::newRow("Substrate") << std::optional<QString>("Substrate") << 1 << false;
    QTest::newRow("Standard") << std::optional<QString>("Standard") << 2 << false;
    QTest::newRow("Target") << std::optional<QString>("Target") << 3 << false;
    QTest::newRow("Trial") << std::optional<QString>("Trial") << 4 << false;
    QTest::newRow("Kolvane") << std::optional<QString>("Kolvane") << 6 << false;
    QTest::newRow("another case") << std::optional<QString>("standard") << 0 << true;
    QTest::newRow("unknown text") << std::optional<QString>("Sample") << 0 << true;
    // An empty text counts as stated, so it ends as unknown with 0 and a debug line, unlike the
    // absent row below, which gives 5.
    QTest::newRow("empty text") << std::optional<QString>("") << 0 << true;
    QTest::newRow("absent") << std::optional<QString>() << 5 << false;
}

void tst_CxfWrappers::objectType()
{
    QFETCH(std::optional<QString>, text);
    QFETCH(int, type);
    QFETCH(bool, debugLine);

    cc::Object object;
    // The setter is skipped for the absent row, since even setting an empty text would make the
    // attribute present.
    if (text)
        object.set_ObjectType(text->toStdWString());
    const CxF3ObjectWrapper wrapper(object);
    // ignoreMessage has to be announced before the call that logs. It also works as a check: an
    // announced message that never comes fails the test, so rows with debugLine set prove that the
    // line is written.
    if (debugLine)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^CxF3ObjectWrapper::GetObjectType unknown object type"));
    QCOMPARE(wrapper.GetObjectType(), type);
}

// The first physical attribute decides the colour type. For "Process Color" the answer then comes
// from the first density among the colour values, where filter 3 leads to 6 and filter 5 to 8.
void tst_CxfWrappers::colorType_data()
{
    QTest::addColumn<QStringList>("attributes"); // name=value pairs
    QTest::addColumn<QList<int>>("densityFilters"); // -1: a colorimetric value
    QTest::addColumn<int>("colorType");
    QTest::addColumn<bool>("debugLine");

    const QList<int> none;
    QTest::newRow("spot") << QStringList({"Color Type=Spot Color"}) << none << 1 << false;
    QTest::newRow("overprint") << QStringList({"Color Type=Overprint"}) << none << 2 << false;
    QTest::newRow("gray balance") << QStringList({"Color Type=Graybalance"}) << none << 3 << false;
    QTest::newRow("substrate is no colour type") << QStringList({"Color Type=Substrate"}) << none << 0 << true;
    // The Lab entry (-1) carries no filter and is passed over, so the density in second place
    // still decides: filter 3 gives 6.
    QTest::newRow("process, Lab then magenta density")
        << QStringList({"Color Type=Process Color"}) << QList<int>({-1, 3}) << 6 << false;
    // With two densities the order counts: 5 comes first and gives 8, and the 2 behind it has no
    // effect.
    QTest::newRow("process, first density decides")
        << QStringList({"Color Type=Process Color"}) << QList<int>({5, 2}) << 8 << false;
    // A process colour without a usable density gives 0 silently, whereas an unknown text such as
    // "Substrate" gives 0 with a debug line.
    QTest::newRow("process, visual density") << QStringList({"Color Type=Process Color"}) << QList<int>({1}) << 0 << false;
    QTest::newRow("process, no density") << QStringList({"Color Type=Process Color"}) << QList<int>({-1}) << 0 << false;
    // A "Color Type" in second place is not searched for. "Finish" stands first, so the result is
    // 0 without a debug line.
    QTest::newRow("first attribute not Color Type")
        << QStringList({"Finish=Matte", "Color Type=Spot Color"}) << none << 0 << false;
    QTest::newRow("no attribute") << QStringList() << none << 0 << false;
}

void tst_CxfWrappers::colorType()
{
    QFETCH(QStringList, attributes);
    QFETCH(QList<int>, densityFilters);
    QFETCH(int, colorType);
    QFETCH(bool, debugLine);

    cc::Object object;
    // Each pair is cut at its first equals sign: "Color Type=Spot Color" becomes the name "Color
    // Type" and the value "Spot Color". Attributes are appended in row order, because the position
    // matters to the result.
    for (const QString& attribute : attributes) {
        cc::CustomAttributeString& a = object.get_PhysicalAttributes().append_CustomAttributeString();
        a.set_Name(attribute.section('=', 0, 0).toStdWString());
        a.set_Value(attribute.section('=', 1).toStdWString());
    }
    for (int filter : densityFilters) {
        // Every filter gets an entry of its own, so the order in the row is the order in which the
        // wrapper meets the densities.
        cc::inner_ColorValues& entry = object.get_ColorValues().append_inner_ColorValues();
        if (filter < 0)
            entry.select_ColorCIELab().set_L(50);
        else
            entry.select_ColorDensity().setenum_Filter(cc::EDensityFilter(filter));
    }
    const CxF3ObjectWrapper wrapper(object);
    // The second pass shows that asking again gives the same type and logs again. One
    // ignoreMessage covers one message, so it is announced inside the loop.
    for (int i = 0; i < 2; ++i) {
        if (debugLine)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^problem CxF3ObjectWrapper::GetColorType"));
        QCOMPARE(int(wrapper.GetColorType()), colorType);
    }
}

void tst_CxfWrappers::objectKeepsItsParts()
{
    cc::Object object;
    object.get_ColorValues().append_inner_ColorValues().select_ColorCIELab().set_L(42);
    object.get_DeviceColorValues().append_inner_DeviceColorValues().append_ColorRecipe().set_Name(L"Recipe");
    object.get_ColorDifferenceValues().append_DeltaCIELab().set_dL(0.5);
    // Index 1 is named before index 0 on purpose: the wrapper has to hand out the collection at
    // index 0, not the one filled first.
    object.get_TagCollection(1).set_Name(L"Second");
    object.get_TagCollection(0).set_Name(L"Patch Settings");
    const CxF3ObjectWrapper wrapper(object);
    QCOMPARE(wrapper.ColorValues().get_inner_ColorValues(0).get_ColorCIELab().get_L(), 42.0);
    QVERIFY(wrapper.DeviceColorValues().get_inner_DeviceColorValues(0).get_ColorRecipe(0).get_Name() == L"Recipe");
    QCOMPARE(wrapper.ColorDifferenceValues().get_DeltaCIELab(0).get_dL(), 0.5);
    QVERIFY(wrapper.TagCollection());
    QVERIFY(wrapper.TagCollection()->get_Name() == L"Patch Settings");

    // Braces are needed here, as round brackets around cc::Object() would declare a function
    // instead of a variable. On an object without parts, TagCollection() tests as false and must
    // be checked before it is dereferenced, while ColorValues() can still be asked for its size.
    const CxF3ObjectWrapper bare{cc::Object()};
    QVERIFY(!bare.TagCollection());
    QCOMPARE(bare.ColorValues().size_inner_ColorValues(), std::size_t(0));
    QVERIFY(bare.GetName().isEmpty() && bare.GetId().isEmpty() && bare.GetGuid().isEmpty());
}

void tst_CxfWrappers::unicodeTextsComeBackWhole()
{
    // Ids differing only beyond ASCII stay distinct, so values never attach to the wrong specification.
    const std::wstring texts[] = {L"Farbe \u00e4\u0100 \U0001F3A8", L"Farbe \u00e4\u0200 \U0001F3A8"};
    // The two texts differ only in U+0100 against U+0200. Both end in the byte 00 and lie outside
    // Latin-1, so a conversion that kept one byte or put in a question mark would make the ids
    // equal. The last character lies above U+FFFF and takes two units in a QString.
    QString ids[2];
    for (int i = 0; i < 2; ++i) {
        cc::Object object;
        object.set_Id(texts[i]);
        object.set_GUID(texts[i]);
        object.set_Name(texts[i]);
        const CxF3ObjectWrapper wrapper(object);
        ids[i] = wrapper.GetId();
        QCOMPARE(wrapper.GetId(), QString::fromStdWString(texts[i]));
        QCOMPARE(wrapper.GetGuid(), QString::fromStdWString(texts[i]));
        QCOMPARE(wrapper.GetName(), QString::fromStdWString(texts[i]));
    }
    QVERIFY(ids[0] != ids[1]);

    cc::ColorSpecification specification;
    specification.set_Id(L"CS \u0141\u00f3d\u017a");
    specification.get_TristimulusSpec().get_anon_Illuminant().set_Illuminant(L"D50 \u2013 \u00e9t\u00e9");
    specification.get_TristimulusSpec().get_Observer().set_Observer(L"2_Degree \u00b0");
    specification.get_TristimulusSpec().set_Method(L"E308 \u00fc");
    const CxF3ColorSpecificationWrapper wrapper(specification);
    QCOMPARE(wrapper.GetId(), QStringLiteral("CS \u0141\u00f3d\u017a"));
    QCOMPARE(wrapper.GetIlluminant(), QStringLiteral("D50 \u2013 \u00e9t\u00e9"));
    QCOMPARE(wrapper.GetObserver(), QStringLiteral("2_Degree \u00b0"));
    QCOMPARE(wrapper.GetMethod(), QStringLiteral("E308 \u00fc"));
}

// Parts that are absent read as empty text, zero or false, so callers can ask for any of these
// values without testing for the part first.
void tst_CxfWrappers::specificationWithoutParts()
{
    const CxF3ColorSpecificationWrapper wrapper{cc::ColorSpecification()};
    QVERIFY(wrapper.GetId().isEmpty());
    QVERIFY(wrapper.GetCalibrationStandard().isEmpty());
    QVERIFY(wrapper.GetIlluminant().isEmpty());
    QVERIFY(wrapper.GetObserver().isEmpty());
    QVERIFY(wrapper.GetMethod().isEmpty());
    QVERIFY(wrapper.GetModel().isEmpty());
    QVERIFY(wrapper.GetSerialNo().isEmpty());
    QVERIFY(wrapper.GetDeviceFilterType().isEmpty());
    QVERIFY(wrapper.GetSingleAngleConfig().isEmpty());
    QCOMPARE(wrapper.GetIlluminationAngle(), 0.0);
    QCOMPARE(wrapper.GetMeasurementAngle(), 0.0);
    QCOMPARE(wrapper.GetStartWL(), 0);
    QCOMPARE(wrapper.GetIncrement(), 0);
    QVERIFY(!wrapper.GetDevicePolarization());
    // GetDevice() can be called even when no device was given; its unset model shows that there
    // was none.
    QVERIFY(!wrapper.GetDevice().isset_Model());
    // The measurement type is the exception among the defaults: left out, it reads as a
    // reflectance spectrum and not as an empty text.
    QCOMPARE(wrapper.GetMeasType(), QStringLiteral("Spectrum_Reflectance"));
}

// Only the text before the first comma is the standard: "XRGA,a,b" gives "XRGA", and ",x" gives an
// empty text because nothing precedes the comma. Without a comma the whole text is returned.
void tst_CxfWrappers::calibrationStandard_data()
{
    QTest::addColumn<QString>("stated");
    QTest::addColumn<QString>("standard");
    QTest::newRow("whole") << "VOKZ" << "VOKZ";
    QTest::newRow("up to the comma") << "BEMU,x" << "BEMU";
    QTest::newRow("leading comma") << ",x" << "";
    QTest::newRow("two commas") << "XRGA,a,b" << "XRGA";
}

void tst_CxfWrappers::calibrationStandard()
{
    QFETCH(QString, stated);
    QFETCH(QString, standard);
    cc::ColorSpecification specification;
    specification.get_MeasurementSpec().set_CalibrationStandard(stated.toStdWString());
    QCOMPARE(CxF3ColorSpecificationWrapper(specification).GetCalibrationStandard(), standard);
}

// A missing device, a device that does not state its polarization and a stated false all read as
// false, so the getter alone cannot tell them apart.
void tst_CxfWrappers::polarization_data()
{
    QTest::addColumn<bool>("device");
    QTest::addColumn<std::optional<bool>>("stated");
    QTest::addColumn<bool>("polarized");
    QTest::newRow("no device") << false << std::optional<bool>() << false;
    QTest::newRow("not stated") << true << std::optional<bool>() << false;
    QTest::newRow("false") << true << std::optional<bool>(false) << false;
    QTest::newRow("true") << true << std::optional<bool>(true) << true;
}

void tst_CxfWrappers::polarization()
{
    QFETCH(bool, device);
    QFETCH(std::optional<bool>, stated);
    QFETCH(bool, polarized);
    cc::ColorSpecification specification;
    // The row without a device skips the whole block, so not even get_Device() touches the element
    // and the getters below face a specification with no measurement part.
    if (device) {
        cc::Device& d = specification.get_MeasurementSpec().get_Device();
        d.set_Model(L"Ombrel");
        d.get_DeviceFilter().setenum_DeviceFilterType(cc::Filter_UVD65);
        if (stated)
            d.set_DevicePolarization(*stated);
    }
    const CxF3ColorSpecificationWrapper wrapper(specification);
    QCOMPARE(wrapper.GetDevicePolarization(), polarized);
    QCOMPARE(wrapper.GetModel(), device ? QStringLiteral("Ombrel") : QString());
    QCOMPARE(wrapper.GetDeviceFilterType(), device ? QStringLiteral("Filter_UVD65") : QString());
    QCOMPARE(int(wrapper.GetDevice().get_DeviceFilter().getenum_DeviceFilterType()), device ? int(cc::Filter_UVD65) : 0);
}

// Two getters are compared on one input: GetMeasType() gives the text and GetMeasurementType() the
// enumerator. An unknown text passes through unchanged as text but becomes MeasurementType_Unknown
// as a number.
void tst_CxfWrappers::measurementTypeAndRange_data()
{
    QTest::addColumn<QString>("stated");
    QTest::addColumn<QString>("reported");
    QTest::addColumn<int>("type");
    // A null QString marks the attribute as absent. The test asks isNull(), not isEmpty(), so a
    // row with "" would set an empty type instead.
    QTest::newRow("absent") << QString() << "Spectrum_Reflectance" << int(cc::Spectrum_Reflectance);
    QTest::newRow("reflectance") << "Spectrum_Reflectance" << "Spectrum_Reflectance" << int(cc::Spectrum_Reflectance);
    QTest::newRow("transmittance") << "Spectrum_Transmittance" << "Spectrum_Transmittance" << int(cc::Spectrum_Transmittance);
    QTest::newRow("unknown") << "Spectrum_Other" << "Spectrum_Other" << int(cc::MeasurementType_Unknown);
}

void tst_CxfWrappers::measurementTypeAndRange()
{
    QFETCH(QString, stated);
    QFETCH(QString, reported);
    QFETCH(int, type);
    cc::ColorSpecification specification;
    cc::MeasurementSpec& measurement = specification.get_MeasurementSpec();
    if (!stated.isNull())
        measurement.set_MeasurementType(stated.toStdWString());
    // 380, 20 and the angle of 45 below differ from the zeros an empty specification gives, so a
    // getter that missed its part would be noticed.
    measurement.get_WavelengthRange().set_StartWL(380);
    measurement.get_WavelengthRange().set_Increment(20);
    cc::SingleAngle& angle = measurement.get_GeometryChoice().get_SingleAngle();
    angle.set_SingleAngleConfiguration(L"Annular");
    angle.set_IlluminationAngle(45);
    angle.set_MeasurementAngle(0);
    const CxF3ColorSpecificationWrapper wrapper(specification);
    QCOMPARE(wrapper.GetMeasType(), reported);
    QCOMPARE(int(wrapper.GetMeasurementType()), type);
    QCOMPARE(wrapper.GetStartWL(), 380);
    QCOMPARE(wrapper.GetIncrement(), 20);
    QCOMPARE(wrapper.GetSingleAngleConfig(), QStringLiteral("Annular"));
    QCOMPARE(wrapper.GetIlluminationAngle(), 45.0);
    QCOMPARE(wrapper.GetMeasurementAngle(), 0.0);
}

// This main sets up a QCoreApplication only, so the test needs no display. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_CxfWrappers)
#include "tst_CxfWrappers.moc"
