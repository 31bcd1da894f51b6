/*
 * Checks how colour specifications are built, compared, stored and altered. Many tests start from
 * DefaultColorSpecification, change something and compare the result with a second default.
 * Equality links the parts: the collection must hand back an earlier pointer exactly when two
 * specifications compare equal, so the equality table is run against both the operator and
 * AddSpecification. Later tests cover ownership through shared pointers and the two static
 * functions that return an altered specification while leaving the given one as it was. The tests
 * share no objects, so they can run singly or in another order.
 */
#include "ColorSpecification.h"
#include "ColorSpecificationCollection.h"

#include <QtTest>
#include <functional>

using namespace Ombrel;

using SpecPtr = QSharedPointer<ColorSpecification>;
using Change = std::function<void(ColorSpecification&)>;
// Lets a std::function be a column of the equality table, where addColumn and QFETCH look the type
// up in the meta-type system.
Q_DECLARE_METATYPE(Change)

class tst_ColorSpecification : public QObject
{
    Q_OBJECT

private slots:
    void newSpecificationIsEmpty();
    void defaultSpecification();
    void illumObsText_data();
    void illumObsText();
    void equality_data();
    void equality();

    void equalSpecificationsAreStoredOnce();
    void firstOfEquivalentIsKept();
    void nullGivesUnstoredDefault();
    void copiesOfCollectionShareSpecifications();

    void withFilterNeverChangesTheGivenSpecification();
    void withIllumObsNeverChangesTheGivenSpecification();
};

void tst_ColorSpecification::newSpecificationIsEmpty()
{
    const ColorSpecification spec;
    // isNull is stricter than isEmpty: a constructor that assigned an empty but non-null string
    // would fail here.
    QVERIFY(spec.illum().isNull());
    QCOMPARE(spec.observer(), 0);
    QVERIFY(spec.method().isNull());
    QCOMPARE(spec.illumAngle(), 0.0);
    QCOMPARE(spec.startWL(), 0);
    QVERIFY(spec.calibrationStandard().isNull());
    QCOMPARE(spec.filter(), FilterNone);
}

void tst_ColorSpecification::defaultSpecification()
{
    // Only the filter is passed, so the illuminant and observer checked below are the fallback
    // values of the other two parameters.
    const SpecPtr spec = DefaultColorSpecification(FilterM2);
    QCOMPARE(spec->illum(), QStringLiteral("D50"));
    QCOMPARE(spec->observer(), 2);
    QCOMPARE(spec->method(), QStringLiteral("E308_Table5"));
    QCOMPARE(spec->measurementType(), QStringLiteral("Spectrum_Reflectance"));
    QCOMPARE(spec->singleAngleConfig(), QStringLiteral("Annular"));
    QCOMPARE(spec->illumAngle(), 45.0);
    QCOMPARE(spec->measAngle(), 0.0);
    QCOMPARE(spec->deviceModel(), QStringLiteral("Ombrel"));
    QVERIFY(spec->deviceFilterType().isNull());
    QVERIFY(spec->devicePolarization().isNull());
    QVERIFY(spec->serialNo().isNull());
    QCOMPARE(spec->startWL(), 400);
    QCOMPARE(spec->incrementWL(), 10);
    QCOMPARE(spec->calibrationStandard(), QStringLiteral("VOKZ"));
    QCOMPARE(spec->filter(), FilterM2);

    // Giving an illuminant and observer must replace those two alone, which is why a field that
    // was not passed is checked again at the end.
    const SpecPtr other = DefaultColorSpecification(FilterM1, QStringLiteral("D65"), 10);
    QCOMPARE(other->illum(), QStringLiteral("D65"));
    QCOMPARE(other->observer(), 10);
    QCOMPARE(other->filter(), FilterM1);
    QCOMPARE(other->calibrationStandard(), QStringLiteral("VOKZ"));

    // QSharedPointer compares addresses, so the two differ although their contents are equal.
    // Other tests rely on this when they alter one default and expect another to stay as it was.
    QVERIFY(DefaultColorSpecification(FilterM0) != DefaultColorSpecification(FilterM0));   // new each time
}

void tst_ColorSpecification::illumObsText_data()
{
    QTest::addColumn<QString>("illum");
    QTest::addColumn<int>("observer");
    QTest::addColumn<QString>("text");

    QTest::newRow("D50/2") << "D50" << 2 << "D50/2";
    QTest::newRow("D65/10") << "D65" << 10 << "D65/10";
    QTest::newRow("null illuminant") << QString() << 2 << "/2";
    // Guards against filling a pattern in two steps. With "%1/%2", putting in "%1" first leaves
    // "%1/%2", and the second step would then replace the wrong marker and give "10/%2".
    QTest::newRow("percent in illuminant") << "%1" << 10 << "%1/10";
}

void tst_ColorSpecification::illumObsText()
{
    QFETCH(QString, illum);
    QFETCH(int, observer);
    QFETCH(QString, text);
    ColorSpecification spec;
    spec.setIllum(illum);
    spec.setObserver(observer);
    QCOMPARE(spec.IllumObsText(), text);
}

// A row holds a function that alters at most one field of a default specification, and whether the
// result must still equal an unaltered one. A field that joins or leaves the comparison needs its
// row changed here.
void tst_ColorSpecification::equality_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("equal");

    QTest::newRow("nothing") << Change([](ColorSpecification&) {}) << true;
    QTest::newRow("illuminant") << Change([](ColorSpecification& s) { s.setIllum("D65"); }) << false;
    QTest::newRow("illuminant case") << Change([](ColorSpecification& s) { s.setIllum("d50"); }) << false;
    QTest::newRow("observer") << Change([](ColorSpecification& s) { s.setObserver(10); }) << false;
    QTest::newRow("method") << Change([](ColorSpecification& s) { s.setMethod("E308_Table6"); }) << false;
    QTest::newRow("measurement type")
        << Change([](ColorSpecification& s) { s.setMeasurementType("Spectrum_Transmittance"); }) << false;
    QTest::newRow("geometry") << Change([](ColorSpecification& s) { s.setSingleAngleConfig("Ring"); }) << false;
    // A difference of one millionth must count, so comparing angles with a tolerance of 0.001, for
    // example, would fail this row.
    QTest::newRow("illumination angle")
        << Change([](ColorSpecification& s) { s.setIllumAngle(45.000001); }) << false;
    QTest::newRow("measurement angle") << Change([](ColorSpecification& s) { s.setMeasAngle(8.0); }) << false;
    QTest::newRow("device model") << Change([](ColorSpecification& s) { s.setDeviceModel("Other"); }) << false;
    QTest::newRow("serial number") << Change([](ColorSpecification& s) { s.setSerialNo("12345"); }) << false;
    QTest::newRow("start wavelength") << Change([](ColorSpecification& s) { s.setStartWL(380); }) << false;
    QTest::newRow("increment") << Change([](ColorSpecification& s) { s.setIncrementWL(20); }) << false;
    QTest::newRow("calibration standard")
        << Change([](ColorSpecification& s) { s.setCalibrationStandard("XRGA"); }) << false;
    QTest::newRow("measurement condition") << Change([](ColorSpecification& s) { s.setFilter(FilterM1); }) << false;
    // This row and the next are the fields that equality ignores. Two specifications that differ
    // only here therefore share one place in a collection.
    QTest::newRow("device filter type")
        << Change([](ColorSpecification& s) { s.setDeviceFilterType("UVcut"); }) << true;
    QTest::newRow("device polarisation")
        << Change([](ColorSpecification& s) { s.setDevicePolarization("true"); }) << true;
}

void tst_ColorSpecification::equality()
{
    QFETCH(Change, change);
    QFETCH(bool, equal);
    const SpecPtr a = DefaultColorSpecification(FilterM0);
    const SpecPtr b = DefaultColorSpecification(FilterM0);
    // The const pointer fixes which object b refers to, not its contents, so the change is made in
    // place. It has to come before b is added, because the collection compares contents at that
    // moment.
    change(*b);
    QCOMPARE(*a == *b, equal);
    // Checked in both directions because the operator has to be symmetric.
    QCOMPARE(*b == *a, equal);

    ColorSpecificationCollection collection;
    QCOMPARE(collection.AddSpecification(a), a);
    // The returned pointer is the stored one. For the "observer" row b is new, so b comes back and
    // the size is 2; for "device filter type" b counts as equal, so a comes back and the size
    // stays 1.
    QCOMPARE(collection.AddSpecification(b), equal ? a : b);
    QCOMPARE(collection.size(), equal ? 1 : 2);
}

void tst_ColorSpecification::equalSpecificationsAreStoredOnce()
{
    ColorSpecificationCollection collection;
    const SpecPtr first = DefaultColorSpecification(FilterM0);
    const SpecPtr second = DefaultColorSpecification(FilterM0);
    QCOMPARE(collection.AddSpecification(first), first);
    QCOMPARE(collection.AddSpecification(second), first);
    QCOMPARE(collection.AddSpecification(first), first);
    QCOMPARE(collection.size(), 1);
    QVERIFY(collection.contains(first.data()));
    // contains looks for the object itself and not for an equal one: second equals first, yet it
    // was never stored.
    QVERIFY(!collection.contains(second.data()));

    // Order of insertion is kept.
    const SpecPtr m1 = DefaultColorSpecification(FilterM1);
    const SpecPtr d65 = DefaultColorSpecification(FilterM0, "D65", 10);
    collection.AddSpecification(m1);
    collection.AddSpecification(d65);
    // second has no place in the list because first stood in for it. The other two differ from
    // first in filter, or in illuminant and observer, and so were appended.
    QCOMPARE(collection.specifications(), (QVector<SpecPtr>{first, m1, d65}));

    collection.clear();
    QVERIFY(collection.isEmpty());
    // After clear no trace of first may remain, otherwise second would again be exchanged for it.
    QCOMPARE(collection.AddSpecification(second), second);
}

void tst_ColorSpecification::firstOfEquivalentIsKept()
{
    ColorSpecificationCollection collection;
    const SpecPtr plain = DefaultColorSpecification(FilterM3);
    const SpecPtr polarised = DefaultColorSpecification(FilterM3);
    polarised->setDevicePolarization("true");
    QCOMPARE(collection.AddSpecification(plain), plain);
    // The caller gets plain back, so the polarisation set on the second object is not found in the
    // result. Whichever equivalent specification arrives first decides the ignored fields.
    QCOMPARE(collection.AddSpecification(polarised), plain);
    QVERIFY(collection.at(0)->devicePolarization().isNull());
}

void tst_ColorSpecification::nullGivesUnstoredDefault()
{
    ColorSpecificationCollection collection;
    // The stored entry uses M1, so the M0 result below cannot be an entry taken from the
    // collection.
    collection.AddSpecification(DefaultColorSpecification(FilterM1));
    const SpecPtr result = collection.AddSpecification(SpecPtr());
    QVERIFY(result);
    QCOMPARE(result->filter(), FilterM0);
    QCOMPARE(result->illum(), QStringLiteral("D50"));
    QCOMPARE(result->observer(), 2);
    QCOMPARE(collection.size(), 1);
}

void tst_ColorSpecification::copiesOfCollectionShareSpecifications()
{
    // A weak pointer sees whether the object is alive without keeping it alive. The nested scopes
    // then drop the owners one at a time: first the local pointer, then the copy, then the
    // original collection.
    QWeakPointer<ColorSpecification> watched;
    {
        ColorSpecificationCollection collection;
        {
            const SpecPtr spec = DefaultColorSpecification(FilterM0);
            watched = spec;
            collection.AddSpecification(spec);
        }
        {
            ColorSpecificationCollection copy = collection;
            QCOMPARE(copy.at(0), collection.at(0));   // shared, not copied
            // Adding to the copy must leave the original list alone: the specifications are
            // shared, but the lists are separate, with sizes 2 and 1.
            copy.AddSpecification(DefaultColorSpecification(FilterM1));
            QCOMPARE(copy.size(), 2);
        }
        QCOMPARE(collection.size(), 1);
        QVERIFY(!watched.isNull());
    }
    QVERIFY(watched.isNull());   // released with the last collection holding it
}

void tst_ColorSpecification::withFilterNeverChangesTheGivenSpecification()
{
    const SpecPtr spec = DefaultColorSpecification(FilterM0, "D65", 10);
    // Equality ignores this field, so comparing whole objects would not show its loss. It is set
    // here and read back by itself from the changed copy.
    spec->setDeviceFilterType("UVcut");

    QCOMPARE(ColorSpecification::withFilter(spec, FilterM0), spec);   // nothing to change

    const SpecPtr changed = ColorSpecification::withFilter(spec, FilterM2);
    QVERIFY(changed != spec);
    QCOMPARE(spec->filter(), FilterM0);
    QCOMPARE(changed->filter(), FilterM2);
    QCOMPARE(changed->illum(), QStringLiteral("D65"));
    QCOMPARE(changed->deviceFilterType(), QStringLiteral("UVcut"));

    // A null input yields a default with the requested filter. The contents are compared, since
    // the two pointers refer to different objects.
    const SpecPtr fromNull = ColorSpecification::withFilter(SpecPtr(), FilterM3);
    QCOMPARE(*fromNull, *DefaultColorSpecification(FilterM3));
}

void tst_ColorSpecification::withIllumObsNeverChangesTheGivenSpecification()
{
    const SpecPtr spec = DefaultColorSpecification(FilterM1);
    QCOMPARE(ColorSpecification::withIllumObs(spec, "D50", 2), spec);

    const SpecPtr changed = ColorSpecification::withIllumObs(spec, "D65", 10);
    QCOMPARE(spec->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(changed->IllumObsText(), QStringLiteral("D65/10"));
    QCOMPARE(changed->filter(), FilterM1);
    // Null is handled differently from withFilter: here it stays null and no default is made, so
    // callers must be ready for a null result.
    QVERIFY(!ColorSpecification::withIllumObs(SpecPtr(), "D65", 10));
}

// No widgets are used, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_ColorSpecification)
#include "tst_ColorSpecification.moc"
