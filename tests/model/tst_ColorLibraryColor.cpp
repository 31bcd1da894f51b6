/*
 * Checks that a colour owns the measurement data it stores under pairs of condition and colour
 * space, and that it copies, replaces and removes them without leaks. Most tests store CountedData
 * objects, either through spectrum() or as the fixed set made by fill(), and then compare the
 * stored pairs, the first values and the number of living data objects. init() sets that number to
 * zero and cleanup() expects zero again after each test. Data are cloned when a colour is copied,
 * while the specifications they point to stay shared.
 */
#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibraryColor.h"

#include <QtTest>
#include <algorithm>
#include <functional>

using namespace Ombrel;

using Color = ColorLibraryColor;
using SpecPtr = QSharedPointer<ColorSpecification>;
using Operation = std::function<void(Color&)>;
using Pairs = QList<QPair<int, int>>;   // (filter, colour space)
// Needed for the test column that holds a function. Pairs can do without it, as Qt registers its
// own containers of known types by itself.
Q_DECLARE_METATYPE(Operation)

namespace {

// Spectral data that counts its living instances, so that the tests see every
// object the colour deletes or fails to delete.
class CountedData : public Color::ColorDataDoubles
{
public:
    // Counts local and temporary objects as well as stored ones, so the expected numbers depend on
    // what is in scope at that moment.
    static int live;
    CountedData() { ++live; }
    // Data are stored and copied through this constructor; without the increment, the destructor
    // would bring the count below zero.
    CountedData(const CountedData& other) : ColorDataDoubles(other) { ++live; }
    ~CountedData() override { --live; }
    // The colour clones through the base class. Without this override it would store plain
    // ColorDataDoubles, and leaks of those would go unseen.
    CountedData* clone() const override { return new CountedData(*this); }
};
int CountedData::live = 0;

CountedData spectrum(double level, const SpecPtr& spec)
{
    // Returned by value, so the count is balanced however many copies are made on the way; after
    // the calling statement only the colour's own object remains.
    CountedData data;
    data.setValues(QVector<double>(31, level));
    data.setSpecification(spec);
    return data;
}

Pairs pairsOf(const Color& color)
{
    Pairs pairs;
    // Keeps the order of the map, by condition and then by colour space, so comparing with a
    // literal list checks the order too. The pair {0, 1} stands for M0 with spectral data.
    for (auto d = color.colorDataMap().cbegin(); d != color.colorDataMap().cend(); ++d)
        pairs.append({int(d.key().filter), int(d.key().space)});
    return pairs;
}

double firstValue(const Color& color, EFilter filter, EColorSpace space)
{
    // The cast also yields null when there is no entry. Missing data, data of another class and an
    // empty list of values all give -1.0, which no spectrum in these tests starts with.
    const auto* data = dynamic_cast<const Color::ColorDataDoubles*>(color.colorData(filter, space));
    return data && !data->values().isEmpty() ? data->values().first() : -1.0;
}

// Spectra under M0 and M2, L*a*b* under M0, a density under M1, all counted.
void fill(Color& color)
{
    // Used for both the spectrum and the L*a*b* data, so a filled colour has two entries with one
    // specification object.
    const SpecPtr m0 = DefaultColorSpecification(FilterM0);
    color.setName(QStringLiteral("Warm Red"));
    color.setGuid(QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));
    color.setCloudPaletteId(QStringLiteral("palette-7"));
    color.setCloudColor(true);
    color.setRecipes({{FilterM0, {{QStringLiteral("Rubine"), 0.4}}}});
    color.setColorData(spectrum(0.5, m0), FilterM0, ColorSpaceSpectral);
    color.setColorData(spectrum(0.25, DefaultColorSpecification(FilterM2)), FilterM2, ColorSpaceSpectral);
    // The colour files data under the arguments of setColorData, not under their class, so a
    // counted object can stand in the L*a*b* place.
    CountedData lab;
    lab.setValues({45.5, 68.25, 50.0});
    lab.setSpecification(m0);
    color.setColorData(lab, FilterM0, ColorSpaceLab);
    // This class does not take part in the count, so a filled colour adds 3 to live although it
    // holds four entries.
    Color::ColorDataDensity density;
    density.setDensityValue(1.42);
    density.setSpecification(DefaultColorSpecification(FilterM1));
    color.setColorData(density, FilterM1, ColorSpaceDensity);
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::ToleranceDE00);
    color.addTolerance(tolerance);
}

} // namespace

// A slot ending in _data fills the table for the test of the same name, which then runs once for
// each row.
class tst_ColorLibraryColor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newColorIsEmpty();
    void setColorDataStoresAClone();
    void settingTheStoredObjectAgainIsSafe();
    void setColorDataAdoptsAnOwnedObject();
    void lookupNeverInserts();
    void cloneKeepsKindAndFields();
    void setColorSpecificationNeedsData();

    void clearColorData_data();
    void clearColorData();
    void clearingTheOnlyColourSpaceRemovesTheConditions();
    void hasDataAndBestDataType_data();
    void hasDataAndBestDataType();

    void copyIsDeepAndSharesSpecifications_data();
    void copyIsDeepAndSharesSpecifications();
    void selfAssignmentKeepsTheColour();
    void manyPairsInAnyOrderStayAscending();
    void clearEmptiesEverything();
    void assignmentReleasesPreviousData();

    void colorSpecificationsHoldsEqualOnesOnce();
    void removeToleranceRemovesFirstEqualOnly();
    void addTolerancesAppendsInOrder();
};

void tst_ColorLibraryColor::init()
{
    // Keeps objects left over from a failed test out of the numbers of the next one.
    CountedData::live = 0;
}

void tst_ColorLibraryColor::cleanup()
{
    QCOMPARE(CountedData::live, 0);   // nothing leaked by the test's colours
}

void tst_ColorLibraryColor::newColorIsEmpty()
{
    const Color color;
    // Null and not just empty, in contrast to the strings that clear() leaves behind.
    QVERIFY(color.name().isNull());
    QVERIFY(color.guid().isNull());
    QVERIFY(color.cloudPaletteId().isNull());
    QVERIFY(!color.isCloudColor());
    QVERIFY(color.recipes().isEmpty());
    QVERIFY(color.colorDataMap().isEmpty());
    QVERIFY(color.tolerances().isEmpty());
}

void tst_ColorLibraryColor::setColorDataStoresAClone()
{
    Color color;
    const CountedData first = spectrum(0.1, DefaultColorSpecification(FilterM0));
    const CountedData second = spectrum(0.2, DefaultColorSpecification(FilterM0));
    color.setColorData(first, FilterM0, ColorSpaceSpectral);
    // The two locals and the clone in the colour.
    QCOMPARE(CountedData::live, 3);
    color.setColorData(second, FilterM0, ColorSpaceSpectral);
    // Replacing adds one clone and deletes one, so the number stays the same.
    QCOMPARE(CountedData::live, 3);   // the first clone was deleted

    const Color::ColorData* stored = color.colorData(FilterM0, ColorSpaceSpectral);
    QVERIFY(stored != &second);
    QCOMPARE(firstValue(color, FilterM0, ColorSpaceSpectral), 0.2);
    // Equal as pointers: cloning the data does not clone the specification.
    QCOMPARE(stored->specification(), second.specification());
    QCOMPARE(pairsOf(color), (Pairs{{0, 1}}));
}

void tst_ColorLibraryColor::settingTheStoredObjectAgainIsSafe()
{
    Color color;
    color.setColorData(spectrum(0.3, DefaultColorSpecification(FilterM1)), FilterM1, ColorSpaceSpectral);
    const Color::ColorData* stored = color.colorData(FilterM1, ColorSpaceSpectral);
    // The argument is the object about to be replaced, so the colour must clone it before deleting
    // it; the other order would read a deleted object.
    color.setColorData(*stored, FilterM1, ColorSpaceSpectral);
    QCOMPARE(firstValue(color, FilterM1, ColorSpaceSpectral), 0.3);
    QCOMPARE(CountedData::live, 1);
}

void tst_ColorLibraryColor::setColorDataAdoptsAnOwnedObject()
{
    Color color;
    auto first = std::make_unique<CountedData>(spectrum(0.1, DefaultColorSpecification(FilterM0)));
    // The address is noted before the move, since first is null afterwards.
    const CountedData* firstObject = first.get();
    // This overload takes the object over, so the stored address is the same and no second
    // instance appears.
    color.setColorData(std::move(first), FilterM0, ColorSpaceSpectral);
    QCOMPARE(color.colorData(FilterM0, ColorSpaceSpectral), firstObject);   // no clone
    QCOMPARE(CountedData::live, 1);

    color.setColorData(std::make_unique<CountedData>(spectrum(0.2, SpecPtr())), FilterM0, ColorSpaceSpectral);
    QCOMPARE(CountedData::live, 1);   // the first object was deleted
    QCOMPARE(firstValue(color, FilterM0, ColorSpaceSpectral), 0.2);

    // A null pointer is ignored. It neither removes the data already under M0 nor creates an entry
    // for M1, as the unchanged value and pair list show.
    color.setColorData(std::unique_ptr<Color::ColorData>(), FilterM0, ColorSpaceSpectral);
    color.setColorData(std::unique_ptr<Color::ColorData>(), FilterM1, ColorSpaceLab);
    QCOMPARE(firstValue(color, FilterM0, ColorSpaceSpectral), 0.2);
    QCOMPARE(pairsOf(color), (Pairs{{0, 1}}));
}

void tst_ColorLibraryColor::lookupNeverInserts()
{
    Color color;
    color.setColorData(spectrum(0.5, {}), FilterM0, ColorSpaceSpectral);
    // Goes through the const reference for one lookup and the plain object for the next, so both
    // forms of colorData are covered.
    const Color& constColor = color;
    // Reading with a map's operator[] would create an empty entry here, and the pair would then
    // look as if it were held.
    QVERIFY(!constColor.colorData(FilterM0, ColorSpaceLab));
    QVERIFY(!color.colorData(FilterM3, ColorSpaceSpectral));
    QVERIFY(!color.HasDataTypeForFilter(ColorSpaceLab, FilterM0));
    QCOMPARE(pairsOf(color), (Pairs{{0, 1}}));
    // M3 was asked for as well, but a lookup must not make a condition appear.
    QCOMPARE(color.filters(), (QList<EFilter>{FilterM0}));
}

void tst_ColorLibraryColor::cloneKeepsKindAndFields()
{
    const SpecPtr spec = DefaultColorSpecification(FilterM1, QStringLiteral("D65"), 10);

    // The three kinds of data are given values in their own fields, because a clone made by a base
    // class would lose those fields.
    Color::ColorDataLabLch lab({45.5, 68.25, 50.0});
    lab.setSpecification(spec);
    Color::ColorDataToneValue tone;
    tone.setValues({18.5});
    tone.setDensityStatus(DensityStatusT);
    tone.setToneFormula(QStringLiteral("YULE-NIELSEN"));
    tone.setSpecification(spec);
    Color::ColorDataDensity density;
    density.setWhiteBase(WhiteBasePaper);
    density.setDensityColor(Color::ColorDataDensity::DensityColorSpot);
    density.setSingleWaveLength(560);
    density.setDensityStatus(DensityStatusE);
    density.setDensityValue(1.42);
    density.setSpecification(spec);

    Color color;
    color.setColorData(lab, FilterM1, ColorSpaceLab);
    color.setColorData(tone, FilterM1, ColorSpaceToneValueIncrease);
    color.setColorData(density, FilterM1, ColorSpaceDensity);
    // The copy constructor sees its entries only as ColorData, so the exact type survives through
    // the virtual clone().
    const Color copy = color;

    const auto* labCopy = dynamic_cast<const Color::ColorDataLabLch*>(copy.colorData(FilterM1, ColorSpaceLab));
    QVERIFY(labCopy);
    // The L*a*b* and tone value data both report 1 and the density reports 2, so it is the
    // dynamic_cast that tells the first two apart.
    QCOMPARE(labCopy->kind(), 1);
    QCOMPARE(labCopy->values(), lab.values());
    QCOMPARE(labCopy->specification(), spec);

    const auto* toneCopy =
        dynamic_cast<const Color::ColorDataToneValue*>(copy.colorData(FilterM1, ColorSpaceToneValueIncrease));
    QVERIFY(toneCopy);
    QCOMPARE(toneCopy->kind(), 1);
    QCOMPARE(toneCopy->values(), tone.values());
    QCOMPARE(toneCopy->densityStatus(), DensityStatusT);
    QCOMPARE(toneCopy->toneFormula(), QStringLiteral("YULE-NIELSEN"));

    const auto* densityCopy =
        dynamic_cast<const Color::ColorDataDensity*>(copy.colorData(FilterM1, ColorSpaceDensity));
    QVERIFY(densityCopy);
    QCOMPARE(densityCopy->kind(), 2);
    QCOMPARE(densityCopy->whiteBase(), WhiteBasePaper);
    // The number behind DensityColorSpot, which was set above.
    QCOMPARE(densityCopy->densityColor(), 1);
    QCOMPARE(densityCopy->singleWaveLength(), 560);
    QCOMPARE(densityCopy->densityStatus(), DensityStatusE);
    QCOMPARE(densityCopy->densityValue(), 1.42);
    QCOMPARE(densityCopy->specification(), spec);
}

void tst_ColorLibraryColor::setColorSpecificationNeedsData()
{
    Color color;
    color.setColorData(spectrum(0.5, DefaultColorSpecification(FilterM0)), FilterM0, ColorSpaceSpectral);
    const SpecPtr other = DefaultColorSpecification(FilterM0, QStringLiteral("D65"), 10);

    // Replaces just the pointer in the existing entry; the data themselves stay.
    QVERIFY(color.setColorSpecification(other, FilterM0, ColorSpaceSpectral));
    QCOMPARE(color.colorData(FilterM0, ColorSpaceSpectral)->specification(), other);

    // M0 has no L*a*b* data and M2 has no data at all. Both calls must report false and must not
    // create an entry to hold the specification.
    QVERIFY(!color.setColorSpecification(other, FilterM0, ColorSpaceLab));
    QVERIFY(!color.setColorSpecification(other, FilterM2, ColorSpaceSpectral));
    QCOMPARE(pairsOf(color), (Pairs{{0, 1}}));
}

void tst_ColorLibraryColor::clearColorData_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Pairs>("remaining");
    // Counts the two spectra and the L*a*b* data only, as the density object is not counted.
    QTest::addColumn<int>("liveAfter");

    QTest::newRow("all") << Operation([](Color& c) { c.clearColorData(); }) << Pairs{} << 0;
    // Both spectra go. Of the two entries left, just the L*a*b* data are counted, so live falls
    // from 3 to 1.
    QTest::newRow("spectral everywhere")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceSpectral); }) << Pairs{{0, 2}, {1, 4}} << 1;
    QTest::newRow("spectral under M0")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceSpectral, FilterM0); })
        << Pairs{{0, 2}, {1, 4}, {2, 1}} << 2;
    // The spectrum was the only entry under M2, so the condition itself disappears with it.
    QTest::newRow("spectral under M2 drops M2")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceSpectral, FilterM2); })
        << Pairs{{0, 1}, {0, 2}, {1, 4}} << 2;
    // One entry goes but the count stays at 3, because the density was never part of it.
    QTest::newRow("density")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceDensity); }) << Pairs{{0, 1}, {0, 2}, {2, 1}} << 3;
    QTest::newRow("absent colour space")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceTrapping); })
        << Pairs{{0, 1}, {0, 2}, {1, 4}, {2, 1}} << 3;
    // M3 holds nothing, and asking to clear it must neither fail nor add it.
    QTest::newRow("absent condition")
        << Operation([](Color& c) { c.clearColorData(ColorSpaceLab, FilterM3); })
        << Pairs{{0, 1}, {0, 2}, {1, 4}, {2, 1}} << 3;
}

void tst_ColorLibraryColor::clearColorData()
{
    QFETCH(Operation, operation);
    QFETCH(Pairs, remaining);
    QFETCH(int, liveAfter);

    Color color;
    fill(color);
    // Makes sure of the starting point, so a wrong number further down can be blamed on the
    // operation.
    QCOMPARE(CountedData::live, 3);
    operation(color);
    QCOMPARE(pairsOf(color), remaining);
    QCOMPARE(CountedData::live, liveAfter);
    QCOMPARE(color.name(), QStringLiteral("Warm Red"));   // only data is cleared
    QCOMPARE(color.tolerances().size(), 1);
}

void tst_ColorLibraryColor::clearingTheOnlyColourSpaceRemovesTheConditions()
{
    Color color;
    color.setColorData(spectrum(0.5, {}), FilterM0, ColorSpaceSpectral);
    color.setColorData(spectrum(0.6, {}), FilterM2, ColorSpaceSpectral);
    // Both conditions become empty during this one call. Removing M0 while walking through the
    // entries must not make the walk skip M2.
    color.clearColorData(ColorSpaceSpectral);
    QVERIFY(color.colorDataMap().isEmpty());
    QVERIFY(!color.HasDataType(ColorSpaceSpectral));
}

void tst_ColorLibraryColor::hasDataAndBestDataType_data()
{
    // The rows hold plain integers, which Qt already knows as a column type; the test turns them
    // into EColorSpace values.
    QTest::addColumn<QList<int>>("preferredValues");
    QTest::addColumn<int>("best");

    // The first entry of the list that the colour holds wins, whatever else it holds: L*a*b* is 2,
    // although spectral data are there too.
    QTest::newRow("Lab first, held") << QList<int>{ColorSpaceLab, ColorSpaceSpectral} << 2;
    QTest::newRow("density first, held") << QList<int>{ColorSpaceDensity, ColorSpaceLab} << 4;
    // Lch is not held, so the search goes on to the spectral data, which is 1.
    QTest::newRow("absent first") << QList<int>{ColorSpaceLch, ColorSpaceSpectral} << 1;
    // The result is 0 when nothing in the list is held, and the same for an empty list.
    QTest::newRow("none held") << QList<int>{ColorSpaceLch, ColorSpaceToneValue} << 0;
    QTest::newRow("empty list") << QList<int>{} << 0;
}

void tst_ColorLibraryColor::hasDataAndBestDataType()
{
    QFETCH(QList<int>, preferredValues);
    QFETCH(int, best);
    QList<EColorSpace> preferred;
    for (int value : preferredValues)
        preferred.append(EColorSpace(value));

    Color color;
    fill(color);
    // The condition does not matter here: the density is found although it exists only under M1.
    QCOMPARE(int(color.BestDataType(preferred)), best);

    QVERIFY(color.HasReflectanceData(FilterM0));
    QVERIFY(color.HasReflectanceData(FilterM2));
    // M1 has a density and nothing else, and that does not count as reflectance data.
    QVERIFY(!color.HasReflectanceData(FilterM1));
    QVERIFY(color.HasLabData(FilterM0));
    QVERIFY(!color.HasLabData(FilterM2));
    QVERIFY(color.HasDataType(ColorSpaceDensity));
    QVERIFY(!color.HasDataType(ColorSpaceLch));
}

void tst_ColorLibraryColor::copyIsDeepAndSharesSpecifications_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("assignment") << 0;
    QTest::newRow("copy construction") << 1;
    QTest::newRow("clone") << 2;
}

void tst_ColorLibraryColor::copyIsDeepAndSharesSpecifications()
{
    QFETCH(int, how);

    Color original;
    fill(original);
    QScopedPointer<Color> copy;
    // Three ways to make a copy, all of which have to meet the same expectations.
    switch (how) {
    case 0: copy.reset(new Color); *copy = original; break;
    case 1: copy.reset(new Color(original)); break;
    default: copy.reset(original.clone()); break;
    }
    // Three counted objects in each colour; the fourth entry, the density, is not counted.
    QCOMPARE(CountedData::live, 6);

    QCOMPARE(copy->name(), original.name());
    QCOMPARE(copy->guid(), original.guid());
    QCOMPARE(copy->cloudPaletteId(), original.cloudPaletteId());
    QCOMPARE(copy->isCloudColor(), true);
    QCOMPARE(copy->recipes(), original.recipes());
    QCOMPARE(copy->tolerances(), original.tolerances());
    QCOMPARE(pairsOf(*copy), pairsOf(original));

    for (const auto& pair : pairsOf(original)) {
        const auto filter = EFilter(pair.first);
        const auto space = EColorSpace(pair.second);
        // Separate data objects, but the next line expects the very same specification object,
        // since it compares pointers.
        QVERIFY(copy->colorData(filter, space) != original.colorData(filter, space));
        QCOMPARE(copy->colorData(filter, space)->specification(), original.colorData(filter, space)->specification());
    }

    // Changing the copy leaves the original alone.
    auto* copiedSpectrum = static_cast<Color::ColorDataDoubles*>(copy->colorData(FilterM0, ColorSpaceSpectral));
    // Qt containers share their storage until one of them is written to, so this also checks that
    // the write detaches the copy's values from those of the original.
    copiedSpectrum->values()[0] = 0.9;
    copy->setName(QStringLiteral("Cool Red"));
    // The tolerances are held by value, so the original must still give 0.0 for this entry.
    copy->tolerances().first().SetValue(1, 5.0);
    copy->clearColorData(ColorSpaceLab);
    QCOMPARE(firstValue(original, FilterM0, ColorSpaceSpectral), 0.5);
    QCOMPARE(original.name(), QStringLiteral("Warm Red"));
    QCOMPARE(original.tolerances().first().GetValue(1), 0.0);
    QVERIFY(original.HasLabData(FilterM0));

    // The copy had already lost its L*a*b* object, so this takes the count from 5 to 3.
    copy.reset();
    QCOMPARE(CountedData::live, 3);
    QCOMPARE(firstValue(original, FilterM2, ColorSpaceSpectral), 0.25);
}

void tst_ColorLibraryColor::selfAssignmentKeepsTheColour()
{
    Color color;
    fill(color);
    const Pairs before = pairsOf(color);
    Color& same = color;
    // Releasing the old data first would destroy the source as well, because both sides are the
    // same object.
    color = same;
    QCOMPARE(color.name(), QStringLiteral("Warm Red"));
    QCOMPARE(pairsOf(color), before);
    QCOMPARE(firstValue(color, FilterM0, ColorSpaceSpectral), 0.5);
    QCOMPARE(color.tolerances().size(), 1);
    QCOMPARE(CountedData::live, 3);
}

// More conditions and colour spaces than a colour keeps without a heap block
// of its own, stored in scrambled order: every pair keeps its own object, the
// order stays ascending through copies, replacements and removals.
void tst_ColorLibraryColor::manyPairsInAnyOrderStayAscending()
{
    // Five conditions and seven colour spaces give 35 pairs, and neither list is sorted, so new
    // entries have to be inserted at the front and in the middle as well as at the end.
    const int filters[] = {FilterNone, FilterM2, FilterM0, FilterM3, FilterM1};
    const int spaces[] = {ColorSpaceTrapping, ColorSpaceLab, ColorSpaceToneValue, ColorSpaceSpectral,
                          ColorSpaceDensity, ColorSpaceLch, ColorSpaceToneValueIncrease};
    Pairs expected;
    {
        Color color;
        for (int f : filters) {
            for (int s : spaces) {
                // The level is worked out from the pair, for example 10 * 2 + 4 = 24 for M2 and
                // density, so data that end up under the wrong key are noticed.
                color.setColorData(spectrum(10 * f + s, {}), EFilter(f), EColorSpace(s));
                expected.append({f, s});
            }
        }
        // Pairs sort by their first member and then by their second, which is the order expected
        // of the colour.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(pairsOf(color), expected);
        QCOMPARE(CountedData::live, 35);
        for (const auto& pair : expected)
            QCOMPARE(firstValue(color, EFilter(pair.first), EColorSpace(pair.second)), 10.0 * pair.first + pair.second);

        // The key exists already, so the number of objects stays at 35 and only the value changes.
        color.setColorData(spectrum(-5, {}), FilterM1, ColorSpaceLab);   // replaces, deleting the old one
        QCOMPARE(CountedData::live, 35);
        QCOMPARE(firstValue(color, FilterM1, ColorSpaceLab), -5.0);

        // Taken before the removals, to show later that they do not reach the copy; the count
        // doubles to 70.
        const Color copy(color);
        QCOMPARE(pairsOf(copy), expected);
        QCOMPARE(CountedData::live, 70);

        // Removes one entry from each of the five conditions.
        color.clearColorData(ColorSpaceDensity);
        // The density is already gone, so these six calls empty M2 one entry at a time, and the
        // last one has to remove the condition as well.
        for (EColorSpace s : {ColorSpaceSpectral, ColorSpaceLab, ColorSpaceLch, ColorSpaceToneValue,
                              ColorSpaceToneValueIncrease, ColorSpaceTrapping})
            color.clearColorData(s, FilterM2);
        Pairs remaining;
        for (const auto& pair : expected) {
            if (pair.second != ColorSpaceDensity && pair.first != FilterM2)
                remaining.append(pair);
        }
        QCOMPARE(pairsOf(color), remaining);
        // M2 is missing, and FilterNone comes last because its value is greater than that of M3.
        QCOMPARE(color.filters(), (QList<EFilter>{FilterM0, FilterM1, FilterM3, FilterNone}));
        // Four conditions with six colour spaces are left, so 35 + 24 = 59 with the untouched
        // copy.
        QCOMPARE(CountedData::live, 35 + remaining.size());
        QCOMPARE(pairsOf(copy), expected);
        // Deleted from the colour twice over, by colour space and by condition, yet still in the
        // copy.
        QCOMPARE(firstValue(copy, FilterM2, ColorSpaceDensity), 24.0);
    }
    QCOMPARE(CountedData::live, 0);
}

void tst_ColorLibraryColor::clearEmptiesEverything()
{
    Color color;
    fill(color);
    color.clear();
    // clear() leaves strings that are empty but not null, so a cleared colour can be told from a
    // new one.
    QVERIFY(color.name().isEmpty() && !color.name().isNull());
    QVERIFY(color.guid().isEmpty() && !color.guid().isNull());
    QVERIFY(color.cloudPaletteId().isEmpty() && !color.cloudPaletteId().isNull());
    QVERIFY(!color.isCloudColor());
    QVERIFY(color.recipes().isEmpty());
    QVERIFY(color.colorDataMap().isEmpty());
    QVERIFY(color.tolerances().isEmpty());
    QCOMPARE(CountedData::live, 0);
}

void tst_ColorLibraryColor::assignmentReleasesPreviousData()
{
    Color target;
    // Stored under a condition that the source does not have, so an assignment that merely merged
    // the entries would leave it behind.
    target.setColorData(spectrum(0.8, {}), FilterM3, ColorSpaceSpectral);
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::ToleranceDLab);
    target.addTolerance(tolerance);

    Color source;
    source.setColorData(spectrum(0.4, {}), FilterM1, ColorSpaceSpectral);
    target = source;
    QCOMPARE(pairsOf(target), (Pairs{{1, 1}}));
    // The source has no tolerances, and the target's own must be replaced by that empty list, not
    // kept.
    QVERIFY(target.tolerances().isEmpty());
    // One spectrum in each colour; the one under M3 has been deleted.
    QCOMPARE(CountedData::live, 2);
}

void tst_ColorLibraryColor::colorSpecificationsHoldsEqualOnesOnce()
{
    Color color;
    color.setColorData(spectrum(0.5, DefaultColorSpecification(FilterM0)), FilterM0, ColorSpaceSpectral);
    Color::ColorDataLabLch lab({50.0, 0.0, 0.0});
    // Equal to the specification of the spectrum but a separate object.
    lab.setSpecification(DefaultColorSpecification(FilterM0));
    color.setColorData(lab, FilterM0, ColorSpaceLab);
    ColorSpecificationCollection collection = color.ColorSpecifications();
    QCOMPARE(collection.size(), 1);
    // The spectral data come first in the order of the entries, so it is their object that goes
    // into the collection and the later equal one is left out.
    QCOMPARE(collection.at(0), color.colorData(FilterM0, ColorSpaceSpectral)->specification());
    // The colour's own data is not re-pointed.
    QVERIFY(color.colorData(FilterM0, ColorSpaceLab)->specification() != collection.at(0));

    // Another condition makes the specification different, so it is added after the first.
    color.setColorData(spectrum(0.5, DefaultColorSpecification(FilterM1)), FilterM1, ColorSpaceSpectral);
    collection = color.ColorSpecifications();
    QCOMPARE(collection.size(), 2);
    QCOMPARE(collection.at(1)->filter(), FilterM1);

    QVERIFY(Color().ColorSpecifications().isEmpty());
}

void tst_ColorLibraryColor::removeToleranceRemovesFirstEqualOnly()
{
    Tolerance dE;
    dE.SetToleranceType(Tolerance::ToleranceDE);
    dE.SetValue(1, 2.0);
    Tolerance dLab;
    dLab.SetToleranceType(Tolerance::ToleranceDLab);
    Tolerance dEOther = dE;
    // The flag plays no part in the comparison, which lets the test tell two equal tolerances
    // apart.
    dEOther.TemplateTolerance = false;   // still equal to dE

    Color color;
    color.addTolerance(dE);
    color.addTolerance(dLab);
    color.addTolerance(dEOther);
    color.removeTolerance(dE);
    QCOMPARE(color.tolerances().size(), 2);
    QCOMPARE(color.tolerances().at(0), dLab);
    // The flag is false on dEOther, the last one added, so that is the one expected to remain.
    QVERIFY(!color.tolerances().at(1).TemplateTolerance);

    Tolerance absent;
    absent.SetToleranceType(Tolerance::ToleranceG7Gray);
    // Removing a tolerance that is not in the list does nothing.
    color.removeTolerance(absent);
    QCOMPARE(color.tolerances().size(), 2);
}

void tst_ColorLibraryColor::addTolerancesAppendsInOrder()
{
    Tolerance a;
    a.SetToleranceType(Tolerance::ToleranceDE);
    Tolerance b;
    b.SetToleranceType(Tolerance::ToleranceDLCh);
    Color color;
    color.addTolerance(a);
    // The list is appended as it stands after what was there, so a appears twice, at the front and
    // at the end.
    color.addTolerances({b, a});   // no check for duplicates
    QCOMPARE(color.tolerances(), (QList<Tolerance>{a, b, a}));
}

QTEST_GUILESS_MAIN(tst_ColorLibraryColor)
#include "tst_ColorLibraryColor.moc"
