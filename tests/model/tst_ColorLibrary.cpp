/*
 * Checks how a colour library owns its colours and keeps the collection of specifications that
 * their measurement data point to. Tests fill a library through AddColor with counted colours from
 * makeColor, change or copy it, and then look at the colours, the specification pointers and the
 * number of living colours. That number is shared by the whole program: init() sets it to zero and
 * cleanup() requires zero again, so each test must leave no colour behind. Comparing SpecPtr
 * values compares addresses, which tells one shared specification from two equal ones; snapshot()
 * and sameInEveryField() compare contents instead.
 */
#include "ColorDataDoubles.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "KolvaneColorLibrary.h"

#include <QtTest>

#include <functional>

using namespace Ombrel;

using Color = ColorLibraryColor;
using SpecPtr = QSharedPointer<ColorSpecification>;
using LibraryStep = std::function<void(ColorLibrary&, Color* a, Color* b)>;
// QTest::addColumn and QFETCH need the column type to be a known Qt meta-type. The macro
// specialises a Qt template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(LibraryStep)

namespace {

// A colour that counts its living instances, so that the tests see which
// colours a library deletes.
class CountedColor : public Color
{
public:
    static int live;
    CountedColor() { ++live; }
    // Copies must count as well: the destructor also runs for them, so an uncounted clone would
    // push live below zero when it is deleted.
    CountedColor(const CountedColor& other) : Color(other) { ++live; }
    ~CountedColor() override { --live; }
    // Keeps the counted type when a library copies its colours; a clone made by the base class
    // would be a plain colour that live never sees.
    CountedColor* clone() const override { return new CountedColor(*this); }
};
int CountedColor::live = 0;

// A colour with a spectrum under each (condition, specification) given.
CountedColor* makeColor(const QString& name, const QList<QPair<EFilter, SpecPtr>>& spectra)
{
    // The caller owns the result until a library accepts it. A colour that is neither handed over
    // nor deleted makes cleanup() fail.
    auto* color = new CountedColor;
    color->setName(name);
    for (const auto& entry : spectra) {
        // The 31 equal values are only filler, as these tests look at specifications and
        // ownership. A null specification in an entry is stored as it is, which
        // addColorGivesMissingSpecifications relies on.
        Color::ColorDataDoubles data(QVector<double>(31, 0.5));
        data.setSpecification(entry.second);
        color->setColorData(data, entry.first, ColorSpaceSpectral);
    }
    return color;
}

// Gives null in two cases, when the colour has no data for the pair and when its data has no
// specification. A test that expects null here cannot tell the two apart.
SpecPtr specOf(const Color* color, EFilter filter, EColorSpace space = ColorSpaceSpectral)
{
    const Color::ColorData* data = color->colorData(filter, space);
    return data ? data->specification() : SpecPtr();
}

// The values of a collection's specifications, to compare before and after.
QList<ColorSpecification> snapshot(const ColorSpecificationCollection& collection)
{
    // The values are copied out, so a later change made through a shared pointer shows up as a
    // difference instead of changing both sides.
    QList<ColorSpecification> values;
    for (const SpecPtr& spec : collection.specifications())
        values.append(*spec);
    return values;
}

// The order counts too: equal specifications in another sequence are reported as different.
bool sameInEveryField(const QList<ColorSpecification>& a, const QList<ColorSpecification>& b)
{
    // Must come before the loop, which uses positions of a to index b.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        // The two device fields are compared by themselves, so the result does not depend on
        // operator!= taking them into account.
        if (a[i] != b[i] || a[i].deviceFilterType() != b[i].deviceFilterType()
            || a[i].devicePolarization() != b[i].devicePolarization())
            return false;
    }
    return true;
}

// Every data object of the library's colours points to a specification of
// the library's own collection.
bool allDataUseTheCollection(const ColorLibrary& library)
{
    // A library without colours, or with colours that have no data, passes trivially, so the tests
    // that call this add data first.
    for (const Color* color : library.colors()) {
        for (const Color::ColorData* data : color->colorDataMap()) {
            // The raw pointer asks for this very object. A specification that is merely equal to
            // one in the collection does not count as belonging to it.
            if (!library.colorSpecifications().contains(data->specification().data()))
                return false;
        }
    }
    return true;
}

} // namespace

// Qt Test calls the private slots in the order of their declaration, with init() and cleanup()
// around each test and around each row supplied by a slot ending in _data.
class tst_ColorLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void newLibraryIsEmpty();
    void firstColourOfAConditionBringsTheSpecification();
    void rebuildGivesEachDistinctSpecificationOnce();
    void addColorWithTwoConditions();
    void addColorGivesMissingSpecifications();
    void rebuildSplitsASpecificationSharedAcrossConditions();
    void rebuildLeavesAnotherLibrarysSpecificationsAlone();

    void assignmentCopiesColoursInOrder();
    void editedCopyLeavesTheOriginalUnchanged();
    void selfAssignmentKeepsTheLibrary();

    void setColors_data();
    void setColors();
    void setColorsWithItsOwnList();
    void takeAndRemoveColor();
    void membershipFollowsTheList_data();
    void membershipFollowsTheList();
    void addingAHeldColourIsRefused();
    void kolvaneLibraryDeletesItsColours();
};

void tst_ColorLibrary::init()
{
    // Without this, a test that stopped early with colours alive would also make the following
    // tests fail.
    CountedColor::live = 0;
}

// Runs once the test function has returned, when its local libraries and scoped pointers have
// already been destroyed.
void tst_ColorLibrary::cleanup()
{
    QCOMPARE(CountedColor::live, 0);   // every colour was deleted exactly once
}

void tst_ColorLibrary::newLibraryIsEmpty()
{
    const ColorLibrary library;
    // The strings of a fresh library are null, which is stricter than being empty.
    QVERIFY(library.name().isNull());
    QVERIFY(library.version().isNull());
    QVERIFY(!library.versionDate().isValid());
    QVERIFY(!library.isReadOnly());
    QVERIFY(library.colorSpecifications().isEmpty());
    QVERIFY(library.colors().isEmpty());
}

void tst_ColorLibrary::firstColourOfAConditionBringsTheSpecification()
{
    ColorLibrary library;
    const SpecPtr d50 = DefaultColorSpecification(FilterM0);
    const SpecPtr d65 = DefaultColorSpecification(FilterM0, QStringLiteral("D65"), 10);
    library.AddColor(makeColor("first", {{FilterM0, d50}}));
    // Uses the same condition as the first colour but another specification. The library already
    // has one for M0, so this one stays out of the collection and only the colour's data refer to
    // it.
    library.AddColor(makeColor("second", {{FilterM0, d65}}));

    // Data may therefore point outside the collection after AddColor; only
    // RebuildColorSpecifications brings the two together.
    QCOMPARE(library.colorSpecifications().specifications(), QVector<SpecPtr>{d50});
    QCOMPARE(specOf(library.colors().at(0), FilterM0), d50);
    QCOMPARE(specOf(library.colors().at(1), FilterM0), d65);   // keeps its own
    QCOMPARE(library.colors().at(1)->name(), QStringLiteral("second"));
}

void tst_ColorLibrary::rebuildGivesEachDistinctSpecificationOnce()
{
    ColorLibrary library;
    const SpecPtr d50 = DefaultColorSpecification(FilterM0);
    const SpecPtr d65 = DefaultColorSpecification(FilterM0, QStringLiteral("D65"), 10);
    library.AddColor(makeColor("first", {{FilterM0, d50}}));
    library.AddColor(makeColor("second", {{FilterM0, d65}}));
    library.AddColor(makeColor("third", {{FilterM0, DefaultColorSpecification(FilterM0)}}));   // equals d50

    // Three specification objects go in and two come out, in the order of first use: d50, then
    // d65. The third colour's data is moved from its own equal object to d50, which the pointer
    // comparisons below confirm.
    library.RebuildColorSpecifications();
    QCOMPARE(library.colorSpecifications().specifications(), (QVector<SpecPtr>{d50, d65}));
    QCOMPARE(specOf(library.colors().at(0), FilterM0), d50);
    QCOMPARE(specOf(library.colors().at(1), FilterM0), d65);
    QCOMPARE(specOf(library.colors().at(2), FilterM0), d50);
    QVERIFY(allDataUseTheCollection(library));
}

void tst_ColorLibrary::addColorWithTwoConditions()
{
    ColorLibrary library;
    // One call can add several specifications, one for each condition that the library does not
    // know yet.
    library.AddColor(makeColor("two", {{FilterM0, DefaultColorSpecification(FilterM0)},
                                       {FilterM2, DefaultColorSpecification(FilterM2)}}));
    const ColorSpecificationCollection& specs = library.colorSpecifications();
    QCOMPARE(specs.size(), 2);
    QCOMPARE(specs.at(0)->filter(), FilterM0);
    QCOMPARE(specs.at(1)->filter(), FilterM2);
    QVERIFY(allDataUseTheCollection(library));
}

void tst_ColorLibrary::addColorGivesMissingSpecifications()
{
    ColorLibrary library;
    library.AddColor(makeColor("with", {{FilterM1, DefaultColorSpecification(FilterM1)}}));
    library.AddColor(makeColor("without", {{FilterM1, SpecPtr()}, {FilterM3, SpecPtr()}}));

    // The library knows M1 from the first colour, so the missing M1 specification becomes a
    // pointer to that object. It knows nothing for M3, so a new specification with that filter is
    // made and added, which gives 1 + 1 = 2 in the collection.
    const Color* without = library.colors().at(1);
    QCOMPARE(specOf(without, FilterM1), library.colorSpecifications().at(0));   // the library's M1 one
    QVERIFY(specOf(without, FilterM3));
    QCOMPARE(specOf(without, FilterM3)->filter(), FilterM3);
    QCOMPARE(library.colorSpecifications().size(), 2);
    QVERIFY(allDataUseTheCollection(library));
}

void tst_ColorLibrary::rebuildSplitsASpecificationSharedAcrossConditions()
{
    // One specification object under two conditions: the rebuild must not
    // give both data the condition of whichever it saw last.
    const SpecPtr shared = DefaultColorSpecification(FilterM0);
    ColorLibrary library;
    // The M1 data now refer to a specification whose own filter says M0, so the rebuild has to
    // correct one of the two.
    library.AddColor(makeColor("both", {{FilterM0, shared}, {FilterM1, shared}}));
    library.RebuildColorSpecifications();

    const Color* color = library.colors().first();
    QCOMPARE(specOf(color, FilterM0)->filter(), FilterM0);
    QCOMPARE(specOf(color, FilterM1)->filter(), FilterM1);
    // The shared object keeps M0, so the M1 data must have received an object of their own rather
    // than a change to this one.
    QCOMPARE(shared->filter(), FilterM0);
    QCOMPARE(library.colorSpecifications().size(), 2);
    QVERIFY(allDataUseTheCollection(library));

    // A second rebuild changes nothing.
    const QVector<SpecPtr> before = library.colorSpecifications().specifications();
    // Compares addresses, so replacing the specifications with equal new ones would also fail.
    library.RebuildColorSpecifications();
    QCOMPARE(library.colorSpecifications().specifications(), before);
}

void tst_ColorLibrary::rebuildLeavesAnotherLibrarysSpecificationsAlone()
{
    // A colour picked from one library into another brings its specification
    // object along; rebuilding the second library must not change it.
    const SpecPtr unset = DefaultColorSpecification(FilterNone);
    // The specification has no filter while its data are stored under M2. That gives the rebuild
    // of the other library something to correct, through a pointer that this library uses too.
    ColorLibrary source;
    source.AddColor(makeColor("picked", {{FilterM2, unset}}));
    const QList<ColorSpecification> sourceSpecs = snapshot(source.colorSpecifications());

    ColorLibrary target;
    // clone() makes new data objects but shares their specifications, so writing through the
    // pointer in target would alter source.
    target.AddColor(source.colors().first()->clone());
    QCOMPARE(specOf(target.colors().first(), FilterM2), unset);   // shared so far
    target.RebuildColorSpecifications();

    // The target gets its own object with the filter M2, while unset keeps FilterNone and source
    // still points to it.
    QCOMPARE(specOf(target.colors().first(), FilterM2)->filter(), FilterM2);
    QCOMPARE(unset->filter(), FilterNone);
    QCOMPARE(specOf(source.colors().first(), FilterM2), unset);
    QVERIFY(sameInEveryField(snapshot(source.colorSpecifications()), sourceSpecs));
}

void tst_ColorLibrary::assignmentCopiesColoursInOrder()
{
    ColorLibrary original;
    original.setName(QStringLiteral("Brand Colours"));
    original.setVersion(QStringLiteral("3"));
    original.setVersionDate(QDateTime(QDate(2024, 5, 1), QTime(12, 0)));
    original.setReadOnly(true);
    original.AddColor(makeColor("a", {{FilterM0, DefaultColorSpecification(FilterM0)}}));
    original.AddColor(makeColor("b", {{FilterM0, DefaultColorSpecification(FilterM0, "D65", 10)}}));
    original.AddColor(makeColor("c", {{FilterM1, DefaultColorSpecification(FilterM1)}}));
    // The D65/10 specification came second for M0 and is not yet in the collection. The rebuild
    // adds it, so the comparison with the copy covers all three specifications.
    original.RebuildColorSpecifications();

    ColorLibrary copy;
    copy = original;
    QCOMPARE(copy.name(), original.name());
    QCOMPARE(copy.version(), original.version());
    QCOMPARE(copy.versionDate(), original.versionDate());
    // The read-only mark is not carried over, so a copy of a locked library can be edited.
    QVERIFY(!copy.isReadOnly());
    QCOMPARE(copy.colorCount(), 3);
    // Three originals and three clones.
    QCOMPARE(CountedColor::live, 6);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(copy.colors().at(i) != original.colors().at(i));
        QVERIFY(dynamic_cast<CountedColor*>(copy.colors().at(i)));   // clones keep their type
        QCOMPARE(copy.colors().at(i)->name(), original.colors().at(i)->name());
    }
    // The clones' data must be moved to the copy's own specifications, not left pointing to those
    // of the original.
    QVERIFY(allDataUseTheCollection(copy));
    QVERIFY(sameInEveryField(snapshot(copy.colorSpecifications()), snapshot(original.colorSpecifications())));
    // Equal values, own objects: the copy shares no specification with the original.
    for (const SpecPtr& spec : copy.colorSpecifications().specifications())
        QVERIFY(!original.colorSpecifications().contains(spec.data()));
    // Equal specifications of different colours are still one object in the copy.
    QCOMPARE(specOf(copy.colors().at(0), FilterM0), copy.colorSpecifications().at(0));
}

void tst_ColorLibrary::editedCopyLeavesTheOriginalUnchanged()
{
    ColorLibrary original;
    const SpecPtr unset = DefaultColorSpecification(FilterNone);
    // As the filter is not set, the rebuild in the copy has a reason to write M0 into it; the
    // original must still show FilterNone afterwards.
    original.AddColor(makeColor("a", {{FilterM0, unset}}));
    original.AddColor(makeColor("b", {{FilterM0, DefaultColorSpecification(FilterM0, "D65", 10)},
                                      {FilterM1, DefaultColorSpecification(FilterM1)}}));
    // The state is recorded in three ways, as objects, as values and as the pointer held by one
    // colour's data, because an edit could disturb one of them and leave the others intact.
    const QVector<SpecPtr> originalObjects = original.colorSpecifications().specifications();
    const QList<ColorSpecification> originalValues = snapshot(original.colorSpecifications());
    const SpecPtr originalDataSpec = specOf(original.colors().at(1), FilterM0);

    {
        // What an editor does with its copy.
        ColorLibrary copy;
        copy = original;
        copy.AddColor(makeColor("new", {{FilterM3, DefaultColorSpecification(FilterM3)}}));
        copy.RebuildColorSpecifications();
        // The reference is const but the specification behind it is not, so these edits reach
        // whatever shares the object.
        for (const SpecPtr& spec : copy.colorSpecifications().specifications()) {
            spec->setIllum(QStringLiteral("F11"));
            spec->setObserver(10);
        }
        copy.colors().at(0)->setName(QStringLiteral("renamed"));
        // Deletes the copy's clone of "b", not the original.
        copy.RemoveColor(copy.colors().at(1));
        QVERIFY(allDataUseTheCollection(copy));
    }

    // The copy has been destroyed by now, so the checks also cover what its destructor does to
    // anything still shared.
    QCOMPARE(original.colorSpecifications().specifications(), originalObjects);
    QVERIFY(sameInEveryField(snapshot(original.colorSpecifications()), originalValues));
    QCOMPARE(unset->filter(), FilterNone);
    QCOMPARE(specOf(original.colors().at(1), FilterM0), originalDataSpec);
    // Would read F11/10 if the copy's edits had reached this specification.
    QCOMPARE(originalDataSpec->IllumObsText(), QStringLiteral("D65/10"));
    QCOMPARE(original.colors().at(0)->name(), QStringLiteral("a"));
    QCOMPARE(original.colorCount(), 2);
    QCOMPARE(CountedColor::live, 2);
}

void tst_ColorLibrary::selfAssignmentKeepsTheLibrary()
{
    ColorLibrary library;
    library.setName(QStringLiteral("Self"));
    library.AddColor(makeColor("a", {{FilterM0, DefaultColorSpecification(FilterM0)}}));
    const QVector<SpecPtr> specs = library.colorSpecifications().specifications();
    ColorLibrary& same = library;
    // An operator= that emptied its target before reading the source would leave no colours here.
    library = same;
    QCOMPARE(library.colorCount(), 1);
    QCOMPARE(library.name(), QStringLiteral("Self"));
    QCOMPARE(library.colorSpecifications().specifications(), specs);
}

void tst_ColorLibrary::setColors_data()
{
    // Decides what happens to colours that drop out of the list: the library deletes them, or they
    // go back to the caller.
    QTest::addColumn<bool>("deleteOld");
    QTest::newRow("keep old") << false;
    QTest::newRow("delete old") << true;
}

void tst_ColorLibrary::setColors()
{
    QFETCH(bool, deleteOld);

    ColorLibrary library;
    CountedColor* oldA = makeColor("old a", {{FilterM0, DefaultColorSpecification(FilterM0)}});
    CountedColor* oldB = makeColor("old b", {{FilterM1, DefaultColorSpecification(FilterM1)}});
    library.AddColor(oldA);
    library.AddColor(oldB);

    CountedColor* fresh = makeColor("new", {{FilterM2, DefaultColorSpecification(FilterM2)}});
    // oldB is handed back in the new list: it must survive either way.
    library.SetColors({fresh, oldB, nullptr, fresh}, deleteOld);

    // The null entry and the second fresh are dropped, and the rest keep the order of their first
    // appearance. Holding fresh twice would mean deleting it twice.
    QCOMPARE(library.colors(), (QList<Color*>{fresh, oldB}));
    // Of the three colours made, only oldA leaves the list, so deleting leaves 2 and keeping
    // leaves 3.
    QCOMPARE(CountedColor::live, deleteOld ? 2 : 3);
    // M0 and M1 came with AddColor and M2 with SetColors; the M0 specification stays although no
    // colour in the list uses it any more.
    QCOMPARE(library.colorSpecifications().size(), 3);   // not emptied
    if (!deleteOld) {
        QCOMPARE(oldA->name(), QStringLiteral("old a"));   // still the caller's
        // The library has given oldA up, so its destructor will not delete it.
        delete oldA;
    }
}

void tst_ColorLibrary::setColorsWithItsOwnList()
{
    ColorLibrary library;
    library.AddColor(makeColor("a", {}));
    library.AddColor(makeColor("b", {}));
    const QList<Color*> before = library.colors();
    // Each colour is both old and new here. Even with deletion asked for, none may be deleted and
    // the order must hold.
    library.SetColors(library.colors(), true);
    QCOMPARE(library.colors(), before);
    QCOMPARE(CountedColor::live, 2);
}

void tst_ColorLibrary::takeAndRemoveColor()
{
    ColorLibrary library;
    CountedColor* a = makeColor("a", {});
    CountedColor* b = makeColor("b", {});
    QVERIFY(library.AddColor(a));
    QVERIFY(library.AddColor(b));
    QVERIFY(!library.AddColor(nullptr));
    QCOMPARE(library.colorCount(), 2);

    // Taking hands ownership to the caller, so the scoped pointer deletes this colour at the end
    // of the test.
    QScopedPointer<Color> taken(library.TakeColor(a));
    QCOMPARE(taken.data(), a);
    QVERIFY(!library.TakeColor(a));
    QVERIFY(library.RemoveColor(b));
    // The colour behind b is already deleted, so the library has to find out that it does not hold
    // it from the address alone, without reading the object.
    QVERIFY(!library.RemoveColor(b));
    QVERIFY(library.colors().isEmpty());
    // Only the taken colour is still alive.
    QCOMPARE(CountedColor::live, 1);
}

void tst_ColorLibrary::membershipFollowsTheList_data()
{
    // A step that leaves `a` out of the list, after which the library takes it again.
    QTest::addColumn<LibraryStep>("leaveOut");
    // A failing QCOMPARE leaves just the lambda; the test function carries on, with the failure
    // recorded.
    QTest::newRow("taken") << LibraryStep([](ColorLibrary& l, Color* a, Color*) { QCOMPARE(l.TakeColor(a), a); });
    QTest::newRow("set without it") << LibraryStep([](ColorLibrary& l, Color*, Color* b) { l.SetColors({b}, false); });
    // Lets go of both colours, so b also becomes the test's responsibility.
    QTest::newRow("set to nothing") << LibraryStep([](ColorLibrary& l, Color*, Color*) { l.SetColors({}, false); });
}

void tst_ColorLibrary::membershipFollowsTheList()
{
    QFETCH(LibraryStep, leaveOut);
    CountedColor* a = makeColor("a", {});
    CountedColor* b = makeColor("b", {});
    {
        ColorLibrary library;
        QVERIFY(library.AddColor(a));
        QVERIFY(library.AddColor(b));
        leaveOut(library, a, b);
        QVERIFY(!library.colors().contains(a));
        // The library must have forgotten the colour in its lookup as well as in its list, or it
        // would hand out something it no longer owns or refuse to take it back below.
        QVERIFY(!library.TakeColor(a));
        QVERIFY(library.AddColor(a));
        QVERIFY(!library.AddColor(a));
        QCOMPARE(library.colors().last(), a);
        // True just for the row that sets an empty list; in the other two the library still owns b
        // and deletes it.
        if (!library.colors().contains(b))
            delete b;

        // A copy holds clones, never the originals.
        ColorLibrary copy;
        copy = library;
        // The copy's colours have addresses of their own, so it does not know the original
        // pointer.
        QVERIFY(!copy.TakeColor(a));
        QVERIFY(copy.AddColor(new CountedColor));
        // Clones made by the assignment count as held, just like colours that came through
        // AddColor.
        QVERIFY(!copy.AddColor(copy.colors().first()));
    }
    QCOMPARE(CountedColor::live, 0);
}

void tst_ColorLibrary::addingAHeldColourIsRefused()
{
    const SpecPtr d65 = DefaultColorSpecification(FilterM0, "D65", 10);
    {
        ColorLibrary library;
        CountedColor* a = makeColor("a", {{FilterM0, DefaultColorSpecification(FilterM0)}});
        QVERIFY(library.AddColor(a));
        QVERIFY(library.AddColor(makeColor("b", {{FilterM0, d65}})));
        // Kept as a pointer, so that swapping in an equal specification would be noticed too.
        const SpecPtr before = specOf(a, FilterM0);

        // Held once, deleted once: the second add changes nothing.
        QVERIFY(!library.AddColor(a));
        QCOMPARE(library.colorCount(), 2);
        QCOMPARE(specOf(a, FilterM0), before);
        QCOMPARE(CountedColor::live, 2);
    }
    // A colour listed twice would be deleted twice and take the count below zero.
    QCOMPARE(CountedColor::live, 0);
}

void tst_ColorLibrary::kolvaneLibraryDeletesItsColours()
{
    // Held through the base type, so reset() has to destroy the derived library by way of a
    // ColorLibrary pointer.
    QScopedPointer<ColorLibrary> library(new KolvaneColorLibrary);
    library->AddColor(makeColor("cloud", {{FilterM0, DefaultColorSpecification(FilterM0)}}));
    library->AddColor(makeColor("cloud 2", {}));
    QVERIFY(dynamic_cast<KolvaneColorLibrary*>(library.data()));
    QCOMPARE(CountedColor::live, 2);

    KolvaneColorLibrary copy;
    // The scoped pointer yields a ColorLibrary, and the cast makes this an assignment between two
    // libraries of the derived type.
    copy = static_cast<const KolvaneColorLibrary&>(*library);
    QCOMPARE(copy.colorCount(), 2);
    library.reset();
    // The copy brought the count to four. The two originals went with their library, and the two
    // clones live until the copy goes out of scope.
    QCOMPARE(CountedColor::live, 2);
}

// Supplies main() without a GUI application. The .moc file has to be included after it, since the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ColorLibrary)
#include "tst_ColorLibrary.moc"
