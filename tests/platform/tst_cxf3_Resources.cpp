/*
 * Builds tolerancing and quality control trees through their setters, marshals them to XML and
 * parses the text back, comparing values, list sizes and which attributes are set. Further tests
 * parse hand-written XML: elements must be matched by namespace whatever the prefix, and
 * unsuitable text must give an error code, an empty object and a line number. The building code
 * relies on non-const getters creating the position asked for, while results are read through
 * const objects, so that looking something up cannot add it.
 */
#include "OmbrelTolerancing.h"
#include "QualityControl.h"

#include <QtTest>

// The two custom resources: tolerancing and quality control, built in code,
// marshalled and parsed back.
class tst_cxf3_Resources : public QObject
{
    Q_OBJECT

private slots:
    void tolerancingRoundTrip();
    void qualityControlRoundTrip();
    void readsAnyPrefix();
    void refusesOtherRoots_data();
    void refusesOtherRoots();
};

namespace {

// Lets QCOMPARE print both texts when they differ, which it can do for QString.
QString q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// Exactly 38 characters long; the substr(0, 38) calls in both round trips depend on that length.
const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

} // namespace

void tst_cxf3_Resources::tolerancingRoundTrip()
{
    et::OmbrelTolerancing written;
    // U+1F600 lies outside the 16-bit range: one wchar_t where that type has 32 bits, a surrogate
    // pair where it has 16. It has to survive the way to UTF-8 and back in either case.
    written.set_Name(L"Bibliothek \u00fc \U0001F600");
    et::QCSet& set = written.get_QCSet(1); // position 0 stays an empty set
    set.set_Name(L"R1");
    set.set_ColorName(L"Gr\u00fcn");
    et::ToleranceSet& tolerances = set.get_ToleranceSet(0);
    tolerances.set_ColorSpecification(L"M1-D50-2");
    et::CIELabTolerances& lab = tolerances.get_CIELabTolerances();
    lab.get_DeltaL().set_Limit1(1.0);
    lab.get_DeltaL().set_Limit2(1.0);
    lab.get_DeltaH().set_Limit1(0.1);
    // A limit of 0 is still a set limit. It must be written out and read back as present, which
    // isset_Limit checks below; treating zero as "not set" would lose it.
    lab.get_DeltaE().set_Limit(0);
    lab.get_DeltaECMC().set_Limit(1.5);
    lab.get_DeltaECMC().set_Weight1(2);
    lab.get_DeltaECMC().set_Weight2(1);
    // 1/7 has no finite decimal form. QCOMPARE accepts doubles that differ by about one part in
    // 10^12, so the written text needs roughly that many digits; 0.142857 would fail.
    lab.get_DeltaE2000().set_Weight3(1.0 / 7.0);
    et::CustomRangeToleranceType spread;
    spread.set_Name(L"Spread");
    spread.set_Value1(2.5);
    spread.set_Value2(2.5);
    tolerances.get_CustomTolerances().assign_CustomRange(0, spread);
    et::DensityTolerance& density = tolerances.get_DensityTolerances().get_DensityTolerance(0);
    density.set_ColorType(L"Spot Color");
    density.set_Name(L"dDensity1");
    // Asking for position 2 of the empty list creates positions 0 to 2. Three channels are
    // therefore expected after reading, the first without a name.
    density.get_Channel(2).set_Name(L"K");
    density.get_Channel(2).set_Value1(0.15);
    set.get_ToleranceSet(1).set_ColorSpecification(L"M0-D65-10");

    std::string xml;
    QCOMPARE(written.marshal(&xml), lmx::ELMX_OK);
    QCOMPARE(xml.substr(0, 38), Declaration);
    QCOMPARE(xml.at(38), '\n');

    // Starts as an error, so ELMX_OK below can only come from the parse itself.
    lmx::elmx_error error = lmx::ELMX_BAD_XML;
    const et::OmbrelTolerancing read(xml, &error);
    QCOMPARE(error, lmx::ELMX_OK);
    QCOMPARE(q(read.get_Name()), q(written.get_Name()));
    QCOMPARE(read.size_QCSet(), std::size_t(2));
    // The empty set has to be written and read as an element of its own; if it were dropped, R1
    // would move to position 0.
    QVERIFY(!read.get_QCSet(0).isset_Name());
    const et::QCSet& s = read.get_QCSet(1);
    QCOMPARE(q(s.get_Name()), QString("R1"));
    // The two bytes are the UTF-8 form of U+00FC. The escape ends before the n because that is not
    // a hexadecimal digit.
    QCOMPARE(q(s.get_ColorName()), QString::fromUtf8("Gr\xC3\xBCn"));
    QCOMPARE(s.size_ToleranceSet(), std::size_t(2));
    const et::ToleranceSet& t = s.get_ToleranceSet(0);
    QCOMPARE(q(t.get_ColorSpecification()), QString("M1-D50-2"));
    const et::CIELabTolerances& l = t.get_CIELabTolerances();
    QCOMPARE(l.get_DeltaL().get_Limit2(), 1.0);
    QVERIFY(!l.isset_DeltaA());
    // Only Limit1 was given, so the missing partner must stay unset and not turn into a zero.
    QVERIFY(l.get_DeltaH().isset_Limit1() && !l.get_DeltaH().isset_Limit2());
    QCOMPARE(l.get_DeltaH().get_Limit1(), 0.1);
    QVERIFY(l.get_DeltaE().isset_Limit());
    QCOMPARE(l.get_DeltaECMC().get_Weight1(), 2.0);
    QVERIFY(!l.get_DeltaECMC().isset_Weight3());
    QCOMPARE(l.get_DeltaE2000().get_Weight3(), 1.0 / 7.0);
    QCOMPARE(q(t.get_CustomTolerances().get_CustomRange(0).get_Name()), QString("Spread"));
    QCOMPARE(t.get_CustomTolerances().get_CustomRange(0).get_Value2(), 2.5);
    const et::DensityTolerance& d = t.get_DensityTolerances().get_DensityTolerance(0);
    QCOMPARE(q(d.get_ColorType()), QString("Spot Color"));
    QCOMPARE(d.size_Channel(), std::size_t(3));
    QVERIFY(!d.get_Channel(0).isset_Name());
    QCOMPARE(d.get_Channel(2).get_Value1(), 0.15);
    QVERIFY(!s.get_ToleranceSet(1).isset_CIELabTolerances());

    std::string again;
    // Marshalling the parsed tree must repeat the first text byte for byte. This also covers what
    // is not compared singly above, such as Value1 of the custom range or the specification of the
    // second tolerance set.
    read.marshal(&again);
    QCOMPARE(again, xml);
}

void tst_cxf3_Resources::qualityControlRoundTrip()
{
    qc::c_QualityControl written;
    qc::c_QCSet& set = written.append_QCSet();
    set.set_Name(L"Press 1");
    qc::c_ToleranceSet& tolerances = set.get_ToleranceSet(0);
    tolerances.set_Name(L"CS1");
    tolerances.get_CIELabTolerances().get_DeltaL().set_Limit(1.5);
    // Negative limits are kept with their sign; the value read back is -2.
    tolerances.get_CIELabTolerances().get_DeltaC().set_Limit(-2);
    tolerances.get_CIELabTolerances().get_DeltaE2000().set_Limit(2);
    tolerances.get_CIELabTolerances().get_DeltaE2000().set_Coefficient(1);
    tolerances.get_CustomTolerances().get_CustomRange(0).set_Name(L"Dot Gain");
    tolerances.get_CustomTolerances().get_CustomRange(0).set_Value(14);
    // Only positions 0 and 4 are filled in, but the list grows to five, so the unnamed sets
    // between them must keep their places in the XML for "fifth" to be found at 4 again.
    set.get_ToleranceSet(4).set_Name(L"fifth");

    std::string xml;
    QCOMPARE(written.marshal(&xml), lmx::ELMX_OK);
    QCOMPARE(xml.substr(0, 38), Declaration);
    lmx::elmx_error error = lmx::ELMX_BAD_XML;
    const qc::c_QualityControl read(xml, &error);
    QCOMPARE(error, lmx::ELMX_OK);
    const qc::c_QCSet& s = read.get_QCSet(0);
    QCOMPARE(q(s.get_Name()), QString("Press 1"));
    QCOMPARE(s.size_ToleranceSet(), std::size_t(5));
    const qc::c_ToleranceSet& t = s.get_ToleranceSet(0);
    QCOMPARE(t.get_CIELabTolerances().get_DeltaL().get_Limit(), 1.5);
    QCOMPARE(t.get_CIELabTolerances().get_DeltaC().get_Limit(), -2.0);
    QVERIFY(!t.get_CIELabTolerances().isset_DeltaA());
    QCOMPARE(t.get_CIELabTolerances().get_DeltaE2000().get_Coefficient(), 1.0);
    QCOMPARE(q(t.get_CustomTolerances().get_CustomRange(0).get_Name()), QString("Dot Gain"));
    QCOMPARE(t.get_CustomTolerances().get_CustomRange(0).get_Value(), 14.0);
    QCOMPARE(q(s.get_ToleranceSet(4).get_Name()), QString("fifth"));

    // Const access past the end gives an empty set and adds none.
    QVERIFY(!s.get_ToleranceSet(9).isset_Name());
    QCOMPARE(s.size_ToleranceSet(), std::size_t(5));
}

void tst_cxf3_Resources::readsAnyPrefix()
{
    // The root uses a default namespace, with a comment and no XML declaration before it. The
    // unknown element and the extra attribute from the other namespace must be skipped without an
    // error. The last QCSet has the right local name but the wrong namespace, so the size stays 1.
    const std::string xml = "<!-- from elsewhere -->\n"
                            "<QualityControl xmlns=\"urn:morvex:cxf3:QualityControl\" xmlns:o=\"urn:other\">"
                            "<o:Unknown/><QCSet Name=\"A\"><ToleranceSet Name=\"T\"><CIELabTolerances>"
                            "<DeltaE Limit=\"3\" Coefficient=\"1\" o:extra=\"x\"/></CIELabTolerances></ToleranceSet>"
                            "</QCSet><o:QCSet Name=\"not ours\"/></QualityControl>";
    // The error pointer may be null; success then shows only in the values read.
    const qc::c_QualityControl read(xml, nullptr);
    QCOMPARE(read.size_QCSet(), std::size_t(1));
    QCOMPARE(read.get_QCSet(0).get_ToleranceSet(0).get_CIELabTolerances().get_DeltaE().get_Limit(), 3.0);

    const std::string tolerancing = "<z:OmbrelTolerancing xmlns:z=\"urn:morvex:cxf3:OmbrelTolerancing\" Name=\"N\">"
                                    "<z:QCSet Name=\"R0\"/></z:OmbrelTolerancing>";
    const et::OmbrelTolerancing et(tolerancing, nullptr);
    QCOMPARE(q(et.get_QCSet(0).get_Name()), QString("R0"));
}

void tst_cxf3_Resources::refusesOtherRoots_data()
{
    QTest::addColumn<QByteArray>("text");
    // Holds the error code as a plain int, which Qt Test can store and print without registering
    // the enum.
    QTest::addColumn<int>("code");
    QTest::newRow("quality control text") << QByteArray("<qc:QualityControl xmlns:qc=\"urn:morvex:cxf3:QualityControl\"><qc:QCSet/></qc:QualityControl>")
                                          << int(lmx::ELMX_UNEXPECTED_ELEMENT);
    // The local name is right, but without the namespace the root must be refused just like a
    // foreign one.
    QTest::newRow("right name, no namespace") << QByteArray("<OmbrelTolerancing><QCSet/></OmbrelTolerancing>")
                                              << int(lmx::ELMX_UNEXPECTED_ELEMENT);
    QTest::newRow("malformed") << QByteArray("<et:OmbrelTolerancing xmlns:et=\"urn:morvex:cxf3:OmbrelTolerancing\">")
                               << int(lmx::ELMX_BAD_XML);
    // The decimal comma turns up three levels below the root, after a QCSet has been opened. The
    // size check in the test thus also requires that a half-read tree is not kept.
    QTest::newRow("bad number") << QByteArray("<et:OmbrelTolerancing xmlns:et=\"urn:morvex:cxf3:OmbrelTolerancing\"><et:QCSet>"
                                              "<et:ToleranceSet><et:CIELabTolerances><et:DeltaE Limit=\"1,5\"/>"
                                              "</et:CIELabTolerances></et:ToleranceSet></et:QCSet></et:OmbrelTolerancing>")
                                << int(lmx::ELMX_VALUE_BAD_FORMAT);
}

void tst_cxf3_Resources::refusesOtherRoots()
{
    QFETCH(QByteArray, text);
    QFETCH(int, code);
    // Starts as success, the opposite of the round trips, so the expected code must have been
    // written by the parse.
    lmx::elmx_error error = lmx::ELMX_OK;
    const et::OmbrelTolerancing read(text.toStdString(), &error);
    QCOMPARE(int(error), code);
    QCOMPARE(read.size_QCSet(), std::size_t(0));
    // Lines count from 1, and a position is expected for refused roots and values as well as for
    // malformed XML.
    QVERIFY(read.loadError().line >= 1);
}

// Runs the tests without creating an application object, as they only work on strings and values
// and need no event loop.
QTEST_APPLESS_MAIN(tst_cxf3_Resources)
#include "tst_cxf3_Resources.moc"
