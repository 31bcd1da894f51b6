/*
 * Checks the Tolerance class and the ToleranceCollection that stores tolerances without
 * duplicates. The first tests fix the defaults, the array limits, the conversions between types
 * and texts, and what equality and copying mean. The collection tests build on that equality,
 * since it decides which tolerances count as duplicates. Input that a conversion does not know is
 * reported by a debug message, and the tests demand that message, so initTestCase() has to switch
 * the debug categories on before any of them runs.
 */
#include "Tolerance.h"
#include "ToleranceCollection.h"

#include <QtTest>
#include <cmath>
#include <functional>

using namespace Ombrel;

using Change = std::function<void(Tolerance&)>;
// Lets QVariant carry a Change, which addColumn<Change>() and the QFETCH in equality() need.
Q_DECLARE_METATYPE(Change)

class tst_Tolerance : public QObject
{
    Q_OBJECT

private slots:
    // The refusals below are logged as debug lines, which the test expects.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("ombrel.*.debug=true")); }
    void newTolerance();
    void indexesOutsideTheArraysAreRefused_data();
    void indexesOutsideTheArraysAreRefused();
    void typeToText_data();
    void typeToText();
    void typeFromText_data();
    void typeFromText();
    void colorTypeToText_data();
    void colorTypeToText();
    void colorTypeFromText_data();
    void colorTypeFromText();
    void equality_data();
    void equality();
    void aNaNEqualsNothing();
    void copyIsIndependent();
    void illuminantAndObserverOfText_data();
    void illuminantAndObserverOfText();

    void collectionKeepsOneOfEqualTolerances();
    void collectionAddsOtherCollectionInOrder();
    void collectionAddedToItselfIsUnchanged();
};

void tst_Tolerance::newTolerance()
{
    const Tolerance t;
    QCOMPARE(t.GetToleranceType(), Tolerance::ToleranceNone);
    QCOMPARE(t.GetToleranceColorType(), ColorTypeNone);
    QCOMPARE(t.FilterCategory, FilterNone);
    QCOMPARE(t.WhiteBase, WhiteBaseUnknown);
    QCOMPARE(t.DensityStatus, DensityStatusUnknown);
    QCOMPARE(t.SpectralWavelength, 0);
    QVERIFY(t.TemplateTolerance);
    QVERIFY(t.IllumObs.isEmpty());
    for (int i = 0; i < Tolerance::ValueCount; ++i)
        QCOMPARE(t.GetValue(i), 0.0);
    for (int i = 0; i < Tolerance::CoefficientCount; ++i)
        QCOMPARE(t.GetCoefficient(i), 0.0);
    // The rows of indexesOutsideTheArraysAreRefused_data() spell out the edges 10/11 and 5/6, so a
    // new count has to be carried over there too.
    QCOMPARE(Tolerance::ValueCount, 11);
    QCOMPARE(Tolerance::CoefficientCount, 6);
}

void tst_Tolerance::indexesOutsideTheArraysAreRefused_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("isValue");
    QTest::addColumn<bool>("stored");

    QTest::newRow("value 0") << 0 << true << true;
    QTest::newRow("value 10") << 10 << true << true;
    QTest::newRow("value 11") << 11 << true << false;
    QTest::newRow("value -1") << -1 << true << false;
    QTest::newRow("value huge") << (1 << 30) << true << false;
    QTest::newRow("coefficient 0") << 0 << false << true;
    QTest::newRow("coefficient 5") << 5 << false << true;
    QTest::newRow("coefficient 6") << 6 << false << false;
    QTest::newRow("coefficient -1") << -1 << false << false;
}

void tst_Tolerance::indexesOutsideTheArraysAreRefused()
{
    QFETCH(int, index);
    QFETCH(bool, isValue);
    QFETCH(bool, stored);

    Tolerance t;
    const Tolerance before = t;
    if (isValue)
        t.SetValue(index, 2.5);
    else
        t.SetCoefficient(index, 2.5);
    // Reading with a refused index gives 0.0, the same as an entry never set. Writing 2.5 keeps
    // the two outcomes apart.
    const double read = isValue ? t.GetValue(index) : t.GetCoefficient(index);
    QCOMPARE(read, stored ? 2.5 : 0.0);
    QCOMPARE(t == before, !stored);   // a refused write changes nothing
}

void tst_Tolerance::typeToText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    // Type 0 has no name: like 14 and -1, it gives an empty text and a debug message.
    QTest::newRow("none") << 0 << "";
    QTest::newRow("dLab") << 1 << "dLab";
    QTest::newRow("dLCh") << 2 << "dLCh";
    QTest::newRow("dE") << 3 << "dE";
    QTest::newRow("dE94") << 4 << "dE94";
    QTest::newRow("dE00") << 5 << "dE00";
    QTest::newRow("dEcmc") << 6 << "dEcmc";
    QTest::newRow("dDensity") << 7 << "dDensity";
    QTest::newRow("dSpectralDensity") << 8 << "dSpectralDensity";
    QTest::newRow("Spread") << 9 << "Spread";
    QTest::newRow("dTVI") << 10 << "dTVI";
    QTest::newRow("dTV") << 11 << "dTV";
    QTest::newRow("dTrapping") << 12 << "dTrapping";
    QTest::newRow("G7Gray") << 13 << "G7Gray";
    QTest::newRow("14") << 14 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_Tolerance::typeToText()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    // Has to come before the call that logs. The test fails if no matching message follows, so
    // these rows also prove that the refusal was logged.
    if (text.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^not existing tolerance type"));
    // The argument picks the overload: an enum value gives the text, a text gives the enum value.
    // Only named types are converted back, as the empty text stands for 0, 14 and -1 alike.
    QCOMPARE(Tolerance::ToleranceType(Tolerance::EToleranceType(type)), text);
    if (!text.isEmpty())
        QCOMPARE(int(Tolerance::ToleranceType(text)), type);
}

void tst_Tolerance::typeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("type");

    QTest::newRow("dLab") << "dLab" << 1;
    QTest::newRow("DLAB") << "DLAB" << 1;
    QTest::newRow("dlab") << "dlab" << 1;
    QTest::newRow("De00") << "De00" << 5;
    QTest::newRow("g7gray") << "g7gray" << 13;
    // The whole text has to match, so "dTV" gives 11 although "dTVI", which is 10, begins the same
    // way. Likewise "dE " with a blank gives 0, not 3.
    QTest::newRow("dTV is not dTVI") << "dTV" << 11;
    QTest::newRow("blank after") << "dE " << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("unknown") << "dE2000" << 0;
}

void tst_Tolerance::typeFromText()
{
    QFETCH(QString, text);
    QFETCH(int, type);
    if (type == 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^not existing tolerance type"));
    QCOMPARE(int(Tolerance::ToleranceType(text)), type);
}

void tst_Tolerance::colorTypeToText_data()
{
    QTest::addColumn<int>("colorType");
    QTest::addColumn<QString>("text");

    QTest::newRow("none") << 0 << "";
    QTest::newRow("Spot") << 1 << "Spot";
    QTest::newRow("Overprint") << 2 << "Overprint";
    QTest::newRow("GrayBalance") << 3 << "GrayBalance";
    QTest::newRow("Substrate") << 4 << "Substrate";
    QTest::newRow("ProcessCyan") << 5 << "ProcessCyan";
    QTest::newRow("ProcessMagenta") << 6 << "ProcessMagenta";
    QTest::newRow("ProcessYellow") << 7 << "ProcessYellow";
    QTest::newRow("ProcessBlack") << 8 << "ProcessBlack";
    QTest::newRow("9") << 9 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_Tolerance::colorTypeToText()
{
    QFETCH(int, colorType);
    QFETCH(QString, text);
    if (text.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^not existing ToleranceColorType "));
    QCOMPARE(Tolerance::ToleranceColorType(EColorType(colorType)), text);
    if (!text.isEmpty())
        QCOMPARE(int(Tolerance::ToleranceColorType(text)), colorType);
}

void tst_Tolerance::colorTypeFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("colorType");

    QTest::newRow("Spot") << "Spot" << 1;
    // Colour type names must match in case, while tolerance type names need not: "spot" gives 0
    // here, but "dlab" gives 1 in typeFromText_data().
    QTest::newRow("spot") << "spot" << 0;
    QTest::newRow("GrayBalance") << "GrayBalance" << 3;
    QTest::newRow("Graybalance") << "Graybalance" << 0;
    QTest::newRow("ProcessBlack") << "ProcessBlack" << 8;
    QTest::newRow("colour type name") << "Spot Color" << 0;
    QTest::newRow("empty") << "" << 0;
}

void tst_Tolerance::colorTypeFromText()
{
    QFETCH(QString, text);
    QFETCH(int, colorType);
    if (colorType == 0)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^not existing ToleranceColorType"));
    QCOMPARE(int(Tolerance::ToleranceColorType(text)), colorType);
}

void tst_Tolerance::equality_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("equal");

    QTest::newRow("nothing") << Change([](Tolerance&) {}) << true;
    // The flag takes no part in the comparison. collectionKeepsOneOfEqualTolerances() counts on
    // this for its duplicate.
    QTest::newRow("template flag") << Change([](Tolerance& t) { t.TemplateTolerance = false; }) << true;
    QTest::newRow("illum/obs") << Change([](Tolerance& t) { t.IllumObs = "D65/10"; }) << false;
    // The text is compared as it stands, so "d50/2" differs from the "D50/2" set in equality().
    QTest::newRow("illum/obs case") << Change([](Tolerance& t) { t.IllumObs = "d50/2"; }) << false;
    QTest::newRow("filter") << Change([](Tolerance& t) { t.FilterCategory = FilterM2; }) << false;
    QTest::newRow("white base") << Change([](Tolerance& t) { t.WhiteBase = WhiteBasePaper; }) << false;
    QTest::newRow("density status") << Change([](Tolerance& t) { t.DensityStatus = DensityStatusE; }) << false;
    QTest::newRow("wavelength") << Change([](Tolerance& t) { t.SpectralWavelength = 550; }) << false;
    QTest::newRow("type") << Change([](Tolerance& t) { t.SetToleranceType(Tolerance::ToleranceDE); }) << false;
    QTest::newRow("colour type") << Change([](Tolerance& t) { t.SetToleranceColorType(ColorTypeSpot); }) << false;
    QTest::newRow("value 1") << Change([](Tolerance& t) { t.SetValue(1, 2.0); }) << false;
    QTest::newRow("value 0") << Change([](Tolerance& t) { t.SetValue(0, 1.0); }) << false;
    QTest::newRow("coefficient 5") << Change([](Tolerance& t) { t.SetCoefficient(5, 0.5); }) << false;
    // Value 3 is 0.0 in the base tolerance, and -0.0 equals 0.0 as a number though the bits
    // differ. Comparing the arrays byte by byte would break this row.
    QTest::newRow("minus zero") << Change([](Tolerance& t) { t.SetValue(3, -0.0); }) << true;
}

void tst_Tolerance::equality()
{
    QFETCH(Change, change);
    QFETCH(bool, equal);
    // The changes are applied to a copy of this base, so a row that expects a difference must set
    // something else than what stands here. FilterM1, for example, would change nothing.
    Tolerance a;
    a.IllumObs = "D50/2";
    a.FilterCategory = FilterM1;
    a.SetToleranceType(Tolerance::ToleranceDE00);
    a.SetValue(1, 2.5);
    Tolerance b = a;
    change(b);
    QCOMPARE(a == b, equal);
    QCOMPARE(b == a, equal);
    QCOMPARE(a != b, !equal);
}

void tst_Tolerance::illuminantAndObserverOfText_data()
{
    QTest::addColumn<QString>("illumObs");
    QTest::addColumn<QString>("illuminant");
    QTest::addColumn<int>("observer");
    QTest::newRow("D50/2") << "D50/2" << "D50" << 2;
    QTest::newRow("D65/10") << "D65/10" << "D65" << 10;
    // An empty text gives observer -1, while a text without a usable observer part gives 0, so the
    // two cases can be told apart.
    QTest::newRow("empty") << "" << "" << -1;
    QTest::newRow("no observer part") << "D50" << "D50" << 0;
    QTest::newRow("observer not a number") << "D50/x" << "D50" << 0;
    QTest::newRow("empty illuminant") << "/2" << "" << 2;
    // Only the first two parts count: "F2" is the illuminant, 10 the observer, and the last 1 is
    // ignored.
    QTest::newRow("more than one slash") << "F2/10/1" << "F2" << 10;
}

void tst_Tolerance::illuminantAndObserverOfText()
{
    QFETCH(QString, illumObs);
    Tolerance tolerance;
    tolerance.IllumObs = illumObs;
    QTEST(tolerance.GetIlluminant(), "illuminant");
    QTEST(tolerance.GetObserver(), "observer");
}

void tst_Tolerance::aNaNEqualsNothing()
{
    Tolerance withNaN;
    withNaN.SetCoefficient(3, std::nan(""));
    const Tolerance copy = withNaN;   // shares its arrays with the original
    // The numbers have to be compared even when both sides share storage or are the same object. A
    // shortcut by address would call them equal.
    QVERIFY(!(withNaN == copy));
    QVERIFY(!(withNaN == withNaN));
}

void tst_Tolerance::copyIsIndependent()
{
    Tolerance original;
    original.SetValue(1, 1.5);
    original.SetCoefficient(2, 0.75);
    Tolerance copy = original;
    // A write has to detach the copy from the shared arrays first; otherwise 9.0 would show up in
    // the original.
    copy.SetValue(1, 9.0);
    copy.SetCoefficient(2, 9.0);
    QCOMPARE(original.GetValue(1), 1.5);
    QCOMPARE(original.GetCoefficient(2), 0.75);

    // Now the other way round: assignment in place of the copy constructor, and the original is
    // changed while the assigned object must keep 1.5.
    Tolerance assigned;
    assigned = original;
    original.SetValue(1, 3.0);
    QCOMPARE(assigned.GetValue(1), 1.5);
}

void tst_Tolerance::collectionKeepsOneOfEqualTolerances()
{
    ToleranceCollection collection;
    auto first = QSharedPointer<Tolerance>::create();
    first->SetToleranceType(Tolerance::ToleranceDLab);
    auto equal = QSharedPointer<Tolerance>::create(*first);
    equal->TemplateTolerance = false;
    auto other = QSharedPointer<Tolerance>::create(*first);
    other->SetValue(1, 1.0);

    // QCOMPARE on shared pointers compares addresses. AddTolerance() returns the stored instance,
    // so adding `equal` hands back `first`, and a caller has to go on with the returned pointer,
    // not its own.
    QCOMPARE(collection.AddTolerance(first), first);
    QCOMPARE(collection.AddTolerance(equal), first);
    QCOMPARE(collection.AddTolerance(first), first);
    QCOMPARE(collection.AddTolerance(other), other);
    QCOMPARE(collection.tolerances(), (QList<QSharedPointer<Tolerance>>{first, other}));

    // A tolerance holding a NaN equals nothing, not even itself, yet the same
    // instance is never stored twice.
    auto withNaN = QSharedPointer<Tolerance>::create();
    withNaN->SetValue(1, std::nan(""));
    // Equality cannot find this duplicate, so the collection has to recognise the pointer itself.
    QCOMPARE(collection.AddTolerance(withNaN), withNaN);
    QCOMPARE(collection.AddTolerance(withNaN), withNaN);
    QCOMPARE(collection.size(), 3);

    // A null pointer is turned away: null comes back and the size stays 3, for `first`, `other`
    // and `withNaN`.
    QVERIFY(!collection.AddTolerance(QSharedPointer<Tolerance>()));
    QCOMPARE(collection.size(), 3);
}

void tst_Tolerance::collectionAddsOtherCollectionInOrder()
{
    // Each call makes a new instance, so two results with the same limit are equal without being
    // the same pointer.
    auto make = [](double limit) {
        auto t = QSharedPointer<Tolerance>::create();
        t->SetToleranceType(Tolerance::ToleranceDE);
        t->SetValue(1, limit);
        return t;
    };
    ToleranceCollection a;
    const auto one = make(1.0);
    a.AddTolerance(one);
    ToleranceCollection b;
    const auto two = make(2.0);
    b.AddTolerance(two);
    b.AddTolerance(make(1.0));   // equal to `one`
    b.AddTolerance(make(3.0));

    // `b` holds 2.0, 1.0, 3.0. Its 1.0 equals `one` and is dropped; the others are appended in
    // their order, giving 1.0, 2.0, 3.0. Instances are shared, not cloned, so position 1 is `two`
    // itself.
    a.AddTolerances(b);
    QCOMPARE(a.size(), 3);
    QCOMPARE(a.tolerances().at(0), one);
    QCOMPARE(a.tolerances().at(1), two);
    QCOMPARE(a.tolerances().at(2)->GetValue(1), 3.0);
}

void tst_Tolerance::collectionAddedToItselfIsUnchanged()
{
    ToleranceCollection collection;
    collection.AddTolerance(QSharedPointer<Tolerance>::create());
    auto dE = QSharedPointer<Tolerance>::create();
    dE->SetToleranceType(Tolerance::ToleranceDE);
    collection.AddTolerance(dE);
    const auto before = collection.tolerances();
    // Source and target are the same list, and both entries are already stored, so the list must
    // not grow while it is also the one being read.
    collection.AddTolerances(collection);
    QCOMPARE(collection.tolerances(), before);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(tst_Tolerance)
#include "tst_Tolerance.moc"
