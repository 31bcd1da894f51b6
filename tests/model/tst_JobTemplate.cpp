/*
 * Tests how job templates own trees of patches and share colour specifications. A patch holds
 * colour data by filter and colour space, and each data object points at a reference-counted
 * specification. AddColor points the data of a top-level patch at a specification in the
 * template's collection; RebuildColorSpecifications applies the configured illuminant and observer
 * to those patches and gathers the specifications of child patches as well. Two rules run through
 * the tests: a specification others point at is not altered for them, and a patch has one owner.
 * Each test builds its own templates with the helpers at the top.
 */
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorLibrary.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"

#include <QtTest>

#include <memory>

using namespace Ombrel;

namespace {

using SpecPtr = QSharedPointer<ColorSpecification>;

// The defaults read "D50/2" as IllumObsText, the form that many comparisons below use.
SpecPtr spec(EFilter filter, const QString& illum = QStringLiteral("D50"), int observer = 2)
{
    return DefaultColorSpecification(filter, illum, observer);
}

// A patch holding L*a*b* data under `filter` that points to `labSpec`.
JobTemplateColor* makePatch(const QString& name, Patch::EPatchType type, EFilter filter, const SpecPtr& labSpec,
                            const QVector<double>& lab = {50.0, 10.0, -20.0})
{
    // The caller owns the new patch until AddColor or AddChildPatch accepts it.
    auto* patch = new JobTemplateColor;
    patch->setName(name);
    patch->patch().patchType = type;
    ColorLibraryColor::ColorDataLabLch data(lab);
    // The pointer may be null; addColorGivesDataWithoutSpecificationOneOfItsCondition relies on
    // that.
    data.setSpecification(labSpec);
    // The local data object ends with this function, so the patch keeps its own copy. The copy
    // still points at the same specification, which is what lets the tests compare specification
    // pointers.
    patch->setColorData(data, filter, ColorSpaceLab);
    return patch;
}

// Returns a reference into the patch's data, which follows a later change of pointer. A test that
// needs the earlier specification after a rebuild copies it into a SpecPtr, as firstSpec does.
const SpecPtr& specOf(const ColorLibraryColor& color, EFilter filter, EColorSpace space = ColorSpaceLab)
{
    const ColorLibraryColor::ColorData* data = color.colorData(filter, space);
    Q_ASSERT(data);
    return data->specification();
}

// A solid under M0 with two tints, each with its own M0 L*a*b* data.
JobTemplateColor* makeSolidWithTints(const SpecPtr& solidSpec, const SpecPtr& tintSpec)
{
    JobTemplateColor* solid = makePatch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, FilterM0, solidSpec,
                                        {55.0, -37.0, -50.0});
    solid->patch().inkOne = QStringLiteral("Cyan");
    for (int percent : {40, 80}) {
        // The L*a*b* values follow from the percentage: 40 gives 80, -16, -20 and 80 gives 60,
        // -32, -40. The clone test reads the 80 of the first tint back.
        JobTemplateColor* tint = makePatch(QStringLiteral("Cyan %1").arg(percent), Patch::PatchTypeTint,
                                           FilterM0, tintSpec, {100.0 - percent / 2.0, -0.4 * percent, -0.5 * percent});
        tint->patch().percentage = percent;
        // From here on the solid owns the tint and deletes it with itself.
        solid->AddChildPatch(tint);
    }
    return solid;
}

} // namespace

// Patches are created with new and handed to a template or a parent patch. Where a test keeps one
// for itself, it holds it in a unique_ptr, on the stack, or deletes it by hand, so each patch
// still has exactly one owner.
class tst_JobTemplate : public QObject
{
    Q_OBJECT

private slots:
    void paperSkipsUnnamedPaperPatches();
    void addColorPointsAtStoredSpecificationOfSameCondition();
    void addColorOfNewConditionTakesConfiguredIllumObs_data();
    void addColorOfNewConditionTakesConfiguredIllumObs();
    void addColorGivesDataWithoutSpecificationOneOfItsCondition();
    void rebuildAppliesIllumObsToTopLevelPatchesOnly();
    void rebuildWithoutValidIllumObsKeepsIllumObs_data();
    void rebuildWithoutValidIllumObsKeepsIllumObs();
    void sharedSpecificationsAreNeverChanged();
    void cloneOfSolidCopiesItsTints();
    void assignmentFromLibraryColorKeepsPatchAndChildren();
    void assignmentFromPatchAppendsClonedChildren();
    void childPatchOwnership();
    void patchTreesStayTrees();
    void copiedTemplateIsIndependentOfItsSource();
    void editingChildSpecificationOfCopyLeavesSourceAlone_data();
    void editingChildSpecificationOfCopyLeavesSourceAlone();
};

void tst_JobTemplate::paperSkipsUnnamedPaperPatches()
{
    JobTemplate jobTemplate;
    QVERIFY(!jobTemplate.Paper());

    jobTemplate.AddColor(makePatch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, FilterM0, spec(FilterM0)));
    QVERIFY(!jobTemplate.Paper());

    // The type fits, but without a name the patch does not count as the paper.
    jobTemplate.AddColor(makePatch(QString(), Patch::PatchTypePaper, FilterM0, spec(FilterM0)));
    QVERIFY(!jobTemplate.Paper());
    JobTemplateColor* named = makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM0, spec(FilterM0));
    jobTemplate.AddColor(named);
    jobTemplate.AddColor(makePatch(QStringLiteral("Paper 2"), Patch::PatchTypePaper, FilterM0, spec(FilterM0)));

    // Two named paper patches are present by now; the one added first is returned.
    QCOMPARE(jobTemplate.Paper(), named);
}

void tst_JobTemplate::addColorPointsAtStoredSpecificationOfSameCondition()
{
    JobTemplate jobTemplate;
    // The setting has to be in place before the first AddColor, because a new specification takes
    // its illuminant and observer from the configuration at that moment.
    jobTemplate.config().SetIllumObs(QStringLiteral("D50/2"));
    jobTemplate.AddColor(makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM0, spec(FilterM0)));
    QCOMPARE(jobTemplate.colorSpecifications().size(), 1);
    const SpecPtr stored = jobTemplate.colorSpecifications().at(0);

    // Another illuminant, another device: the patch still takes the template's M0 specification.
    SpecPtr own = spec(FilterM0, QStringLiteral("F11"), 10);
    own->setSerialNo(QStringLiteral("123"));
    JobTemplateColor* patch = makePatch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, FilterM0, own);
    jobTemplate.AddColor(patch);

    // Compares the instances, not their contents: an equal copy would not do.
    QCOMPARE(specOf(*patch, FilterM0).data(), stored.data());
    QCOMPARE(jobTemplate.colorSpecifications().size(), 1);
    QCOMPARE(jobTemplate.colorCount(), 2);
    // The patch's own specification is left as it was.
    QCOMPARE(own->illum(), QStringLiteral("F11"));
    QCOMPARE(own->observer(), 10);
}

void tst_JobTemplate::addColorOfNewConditionTakesConfiguredIllumObs_data()
{
    QTest::addColumn<QString>("illumObs");
    QTest::addColumn<QString>("illum");
    QTest::addColumn<int>("observer");

    // The text is split at its slash: "D65/10" gives illuminant D65 and observer 10.
    QTest::newRow("D65/10") << QStringLiteral("D65/10") << QStringLiteral("D65") << 10;
    // One slash is enough for the text to be used; the part after it is not a number and becomes
    // observer 0.
    QTest::newRow("observer not a number") << QStringLiteral("A/x") << QStringLiteral("A") << 0;
    // Without exactly one slash the text is not applied at all, so the D50 and 2 from the patch's
    // own specification stay.
    QTest::newRow("no slash keeps the patch's") << QStringLiteral("D65") << QStringLiteral("D50") << 2;
    QTest::newRow("two slashes keep the patch's") << QStringLiteral("D65/10/2") << QStringLiteral("D50") << 2;
    QTest::newRow("empty keeps the patch's") << QString() << QStringLiteral("D50") << 2;
}

void tst_JobTemplate::addColorOfNewConditionTakesConfiguredIllumObs()
{
    QFETCH(QString, illumObs);
    QFETCH(QString, illum);
    QFETCH(int, observer);

    JobTemplate jobTemplate;
    jobTemplate.config().SetIllumObs(illumObs);
    // The paper fills the collection with an M0 entry first, so the M1 patch meets a collection
    // that is not empty but has no match.
    jobTemplate.AddColor(makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM0, spec(FilterM0)));
    const SpecPtr own = spec(FilterM1);
    JobTemplateColor* patch = makePatch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, FilterM1, own);
    jobTemplate.AddColor(patch);

    QCOMPARE(jobTemplate.colorSpecifications().size(), 2);
    const SpecPtr& m1 = specOf(*patch, FilterM1);
    QVERIFY(jobTemplate.colorSpecifications().contains(m1.data()));
    QCOMPARE(m1->filter(), FilterM1);
    QCOMPARE(m1->illum(), illum);
    QCOMPARE(m1->observer(), observer);
    // Only illuminant and observer come from the configuration; the other fields are carried over
    // from the patch's own specification.
    QCOMPARE(m1->method(), own->method());
    QCOMPARE(m1->calibrationStandard(), own->calibrationStandard());
}

void tst_JobTemplate::addColorGivesDataWithoutSpecificationOneOfItsCondition()
{
    JobTemplate jobTemplate;
    jobTemplate.config().SetIllumObs(QStringLiteral("D65/10"));
    JobTemplateColor* patch = makePatch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, FilterM2, SpecPtr());
    jobTemplate.AddColor(patch);

    // With nothing to copy from, the condition comes from the filter the data are stored under,
    // M2, and the rest from the configured "D65/10".
    const SpecPtr& m2 = specOf(*patch, FilterM2);
    QVERIFY(m2);
    QCOMPARE(m2->filter(), FilterM2);
    QCOMPARE(m2->IllumObsText(), QStringLiteral("D65/10"));
    QVERIFY(jobTemplate.colorSpecifications().contains(m2.data()));

    // The next M2 patch finds it.
    JobTemplateColor* next = makePatch(QStringLiteral("Magenta"), Patch::PatchTypeSolid, FilterM2, SpecPtr());
    jobTemplate.AddColor(next);
    QCOMPARE(specOf(*next, FilterM2).data(), m2.data());
    QCOMPARE(jobTemplate.colorSpecifications().size(), 1);
}

void tst_JobTemplate::rebuildAppliesIllumObsToTopLevelPatchesOnly()
{
    JobTemplate jobTemplate;
    jobTemplate.config().SetIllumObs(QStringLiteral("D65/10"));
    // F11/10 matches neither the D65/10 set before nor the D50/2 set later, so any change made to
    // the tints would show.
    const SpecPtr tintSpec = spec(FilterM0, QStringLiteral("F11"), 10);
    JobTemplateColor* solid = makeSolidWithTints(spec(FilterM0), tintSpec);
    JobTemplateColor* paper = makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM1, spec(FilterM1));
    jobTemplate.AddColor(solid);
    jobTemplate.AddColor(paper);

    // Set after both patches were added, so only the rebuild can bring D50/2 into their
    // specifications.
    jobTemplate.config().SetIllumObs(QStringLiteral("D50/2"));
    jobTemplate.RebuildColorSpecifications();

    QCOMPARE(specOf(*solid, FilterM0)->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(specOf(*solid, FilterM0)->filter(), FilterM0);
    QCOMPARE(specOf(*paper, FilterM1)->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(specOf(*paper, FilterM1)->filter(), FilterM1);
    // The rebuild leaves the tints' illuminant and observer alone but still takes their
    // specification into the collection, which AddColor does not do for child patches.
    for (const JobTemplateColor* tint : solid->childPatches()) {
        QCOMPARE(specOf(*tint, FilterM0)->IllumObsText(), QStringLiteral("F11/10"));
        QVERIFY(jobTemplate.colorSpecifications().contains(specOf(*tint, FilterM0).data()));
    }
    // Both tints share one instance; M0 and M1 of the top level, F11/10 of the tints.
    QCOMPARE(specOf(*solid->childPatches().at(0), FilterM0).data(), specOf(*solid->childPatches().at(1), FilterM0).data());
    QCOMPARE(jobTemplate.colorSpecifications().size(), 3);
}

void tst_JobTemplate::rebuildWithoutValidIllumObsKeepsIllumObs_data()
{
    // Each row lacks the single slash the setting needs, so the rebuild has no illuminant and
    // observer to apply.
    QTest::addColumn<QString>("illumObs");
    QTest::newRow("no slash") << QStringLiteral("D50");
    QTest::newRow("empty") << QString();
    QTest::newRow("two slashes") << QStringLiteral("D50/2/10");
}

void tst_JobTemplate::rebuildWithoutValidIllumObsKeepsIllumObs()
{
    QFETCH(QString, illumObs);

    JobTemplate jobTemplate;
    jobTemplate.config().SetIllumObs(QStringLiteral("D65/10"));
    JobTemplateColor* paper = makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM0, spec(FilterM0));
    jobTemplate.AddColor(paper);
    // Data stored under M3 whose specification says M0: the rebuild corrects the condition.
    JobTemplateColor* solid = makePatch(QStringLiteral("Black"), Patch::PatchTypeSolid, FilterM3,
                                        spec(FilterM0, QStringLiteral("A"), 2));
    // The paper is already in the template and also in the new list, so it has to survive the
    // replacement; it is read again below.
    jobTemplate.SetColors({paper, solid}, false);

    jobTemplate.config().SetIllumObs(illumObs);
    jobTemplate.RebuildColorSpecifications();

    // The paper keeps the D65/10 it took when it was added, the solid the A/2 it brought along.
    // Only the filter of the solid is corrected, from M0 to M3.
    QCOMPARE(specOf(*paper, FilterM0)->IllumObsText(), QStringLiteral("D65/10"));
    QCOMPARE(specOf(*solid, FilterM3)->IllumObsText(), QStringLiteral("A/2"));
    QCOMPARE(specOf(*solid, FilterM3)->filter(), FilterM3);
    QCOMPARE(jobTemplate.colorSpecifications().size(), 2);
}

void tst_JobTemplate::sharedSpecificationsAreNeverChanged()
{
    // A colour library and a first template whose specifications the patches share.
    ColorLibrary library;
    auto* libraryColor = new ColorLibraryColor;
    ColorLibraryColor::ColorDataLabLch lab({60.0, 5.0, 5.0});
    lab.setSpecification(spec(FilterM0));
    libraryColor->setColorData(lab, FilterM0, ColorSpaceLab);
    library.AddColor(libraryColor);
    // A counted copy of the pointer: it keeps the instance alive and lets the end of the test see
    // whether its contents were touched.
    const SpecPtr librarySpec = library.colorSpecifications().at(0);

    JobTemplate first;
    first.config().SetIllumObs(QStringLiteral("D50/2"));
    // The tints' data are stored under M0 while their specification says M1. It still says M1
    // after the rebuild, since the condition is corrected for top-level patches only.
    JobTemplateColor* firstSolid = makeSolidWithTints(spec(FilterM0), spec(FilterM1));
    first.AddColor(firstSolid);
    first.RebuildColorSpecifications();
    // Taken after the rebuild, so these are the instances that the first template's data really
    // point at.
    const SpecPtr firstSpec = specOf(*firstSolid, FilterM0);
    const SpecPtr firstTintSpec = specOf(*firstSolid->childPatches().at(0), FilterM0);

    // The second template takes patches whose data point at those specifications.
    JobTemplate second;
    second.config().SetIllumObs(QStringLiteral("D65/10"));
    auto* fromLibrary = new JobTemplateColor;
    *fromLibrary = *libraryColor;
    // The premise of the test: assigning a colour shares the specification instead of copying it.
    // If this failed, the checks at the end would prove nothing.
    QCOMPARE(specOf(*fromLibrary, FilterM0).data(), librarySpec.data());
    second.AddColor(fromLibrary);
    JobTemplateColor* fromFirst = firstSolid->clone();
    // Stored under M2 now: the condition differs from the shared specification's.
    auto* moved = new JobTemplateColor;
    // The data object belongs to the clone, which is deleted on the next line, so the new patch
    // has to hold its own copy. The specification stays shared with the first template.
    moved->setColorData(*fromFirst->colorData(FilterM0, ColorSpaceLab), FilterM2, ColorSpaceLab);
    delete fromFirst;
    second.AddColor(moved);
    JobTemplateColor* fromFirstWithTints = firstSolid->clone();
    second.AddColor(fromFirstWithTints);

    // Differs from the D65/10 in force when the patches were added, so the rebuild has something
    // to change in each top-level specification.
    second.config().SetIllumObs(QStringLiteral("A/10"));
    second.RebuildColorSpecifications();

    // The patch reads A/10 while librarySpec still reads D50/2, so the second template must have
    // moved it to an instance of its own.
    QCOMPARE(specOf(*fromLibrary, FilterM0)->IllumObsText(), QStringLiteral("A/10"));
    QCOMPARE(specOf(*moved, FilterM2)->filter(), FilterM2);
    // Nothing that the library or the first template holds has changed.
    QCOMPARE(librarySpec->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(librarySpec->filter(), FilterM0);
    // The library colour must also keep pointing at the same instance, not at an equal
    // replacement.
    QCOMPARE(specOf(*libraryColor, FilterM0).data(), librarySpec.data());
    QCOMPARE(firstSpec->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(firstSpec->filter(), FilterM0);
    QCOMPARE(firstTintSpec->IllumObsText(), QStringLiteral("D50/2"));
    QCOMPARE(firstTintSpec->filter(), FilterM1);
    QCOMPARE(specOf(*firstSolid, FilterM0).data(), firstSpec.data());
    for (const SpecPtr& stored : first.colorSpecifications().specifications())
        QCOMPARE(stored->IllumObsText(), QStringLiteral("D50/2"));
}

void tst_JobTemplate::cloneOfSolidCopiesItsTints()
{
    std::unique_ptr<JobTemplateColor> solid(makeSolidWithTints(spec(FilterM0), spec(FilterM0)));
    solid->setObjectType(7);
    solid->patch().inkOneColorResponse = QStringLiteral("C");
    solid->addTolerance(Tolerance());

    // Cloned through a colour pointer, the patch stays a patch.
    const ColorLibraryColor* asColor = solid.get();
    std::unique_ptr<ColorLibraryColor> cloned(asColor->clone());
    // The cast succeeds only if clone is virtual and the patch class overrides it; a plain colour
    // would have lost the patch data and the tints.
    auto* clone = dynamic_cast<JobTemplateColor*>(cloned.get());
    QVERIFY(clone);
    QCOMPARE(clone->objectType(), 7);
    QCOMPARE(clone->patch().inkOne, QStringLiteral("Cyan"));
    QCOMPARE(clone->patch().inkOneColorResponse, QStringLiteral("C"));
    QCOMPARE(clone->tolerances().size(), 1);
    QCOMPARE(clone->childPatches().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const JobTemplateColor* original = solid->childPatches().at(i);
        const JobTemplateColor* copy = clone->childPatches().at(i);
        // The tints must be new objects with equal contents, and their colour data new objects
        // too; sharing either would delete it twice.
        QVERIFY(copy != original);
        QCOMPARE(copy->name(), original->name());
        QCOMPARE(copy->patch().percentage, original->patch().percentage);
        QVERIFY(copy->colorData(FilterM0, ColorSpaceLab) != original->colorData(FilterM0, ColorSpaceLab));
    }

    // Deleting the clone leaves the first solid's tints alive, and the other way round.
    cloned.reset();
    QCOMPARE(solid->childPatches().at(1)->name(), QStringLiteral("Cyan 80"));
    // Now the other way round: a fresh clone is made, then the original goes.
    cloned.reset(solid->clone());
    solid.reset();
    // The earlier pointer went stale when the first clone was deleted, so it is taken again from
    // the new one.
    clone = static_cast<JobTemplateColor*>(cloned.get());
    auto* tintLab = static_cast<const ColorLibraryColor::ColorDataLabLch*>(
        clone->childPatches().at(0)->colorData(FilterM0, ColorSpaceLab));
    // The first tint is the 40 percent one: 100 - 40 / 2 = 80.
    QCOMPARE(tintLab->values().at(0), 80.0);
}

void tst_JobTemplate::assignmentFromLibraryColorKeepsPatchAndChildren()
{
    std::unique_ptr<JobTemplateColor> solid(makeSolidWithTints(spec(FilterM0), spec(FilterM0)));
    solid->setObjectType(3);
    ColorLibraryColor color;
    color.setName(QStringLiteral("Reflex Blue"));
    ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.2));
    color.setColorData(spectrum, FilterM1, ColorSpaceSpectral);

    *solid = color;

    // The name and the colour data are replaced as a whole: the M1 spectrum is there and the
    // former M0 L*a*b* data are gone.
    QCOMPARE(solid->name(), QStringLiteral("Reflex Blue"));
    QVERIFY(solid->HasReflectanceData(FilterM1));
    QVERIFY(!solid->HasLabData(FilterM0));
    // A library colour has no object type, patch data or tints to give, so those of the target
    // stay.
    QCOMPARE(solid->objectType(), 3);
    QCOMPARE(solid->patch().patchType, Patch::PatchTypeSolid);
    QCOMPARE(solid->patch().inkOne, QStringLiteral("Cyan"));
    QCOMPARE(solid->childPatches().size(), 2);
}

void tst_JobTemplate::assignmentFromPatchAppendsClonedChildren()
{
    std::unique_ptr<JobTemplateColor> source(makeSolidWithTints(spec(FilterM0), spec(FilterM0)));
    JobTemplateColor target;
    // Gives the target a child of its own, to show that the assignment adds to the children and
    // does not replace them.
    target.AddChildPatch(makePatch(QStringLiteral("Old tint"), Patch::PatchTypeTint, FilterM0, spec(FilterM0)));

    target = *source;
    // Assigning a patch to itself changes nothing.
    const JobTemplateColor& same = target;
    target = same;

    QCOMPARE(target.name(), QStringLiteral("Cyan"));
    QCOMPARE(target.patch().patchType, Patch::PatchTypeSolid);
    // One child of its own plus two clones, the old one first and the clones in the order of the
    // source.
    QCOMPARE(target.childPatches().size(), 3);
    QCOMPARE(target.childPatches().at(0)->name(), QStringLiteral("Old tint"));
    QCOMPARE(target.childPatches().at(1)->name(), QStringLiteral("Cyan 40"));
    QVERIFY(target.childPatches().at(1) != source->childPatches().at(0));
}

void tst_JobTemplate::childPatchOwnership()
{
    JobTemplateColor solid;
    auto* tint = new JobTemplateColor;
    QVERIFY(solid.AddChildPatch(tint));
    // A patch already held, the patch itself and null are each refused with false, and the list
    // keeps its one entry.
    QVERIFY(!solid.AddChildPatch(tint));
    QVERIFY(!solid.AddChildPatch(&solid));
    QVERIFY(!solid.AddChildPatch(nullptr));
    QCOMPARE(solid.childPatches().size(), 1);

    // TakeChildPatch gives ownership back to the caller, so the unique_ptr has to hold the patch
    // from here on.
    std::unique_ptr<JobTemplateColor> taken(solid.TakeChildPatch(tint));
    QCOMPARE(taken.get(), tint);
    QVERIFY(solid.childPatches().isEmpty());
    // The patch is no longer a child, so the answer is null.
    QVERIFY(!solid.TakeChildPatch(tint));

    // release() hands ownership over again; keeping it in the unique_ptr as well would give the
    // patch two owners.
    solid.AddChildPatch(taken.release());
    // Unlike TakeChildPatch, this hands nothing back and reports only whether the patch was held,
    // hence false the second time.
    QVERIFY(solid.RemoveChildPatch(tint));
    QVERIFY(!solid.RemoveChildPatch(tint));
}

// Every patch of a tree has one owner: a patch that would be owned twice, or
// would own itself through its children, is refused and nothing changes.
void tst_JobTemplate::patchTreesStayTrees()
{
    // solid -> tint -> mark
    auto* solid = new JobTemplateColor;
    auto* tint = new JobTemplateColor;
    auto* mark = new JobTemplateColor;
    QVERIFY(solid->AddChildPatch(tint));
    QVERIFY(tint->AddChildPatch(mark));

    QVERIFY(!tint->AddChildPatch(solid));   // a cycle through the parent
    QVERIFY(!mark->AddChildPatch(solid));   // a cycle through the grandparent
    QVERIFY(!mark->AddChildPatch(mark));
    QVERIFY(!solid->AddChildPatch(mark));   // already held below
    // After four refusals both lists must read as before, so a refused call may not change
    // anything halfway.
    QCOMPARE(solid->childPatches(), QList<JobTemplateColor*>{tint});
    QCOMPARE(tint->childPatches(), QList<JobTemplateColor*>{mark});
    QVERIFY(mark->childPatches().isEmpty());

    // A template holds each patch once, at the top or below another patch.
    JobTemplate jobTemplate;
    QVERIFY(jobTemplate.AddColor(solid));
    QVERIFY(!jobTemplate.AddColor(solid));
    // The template has to search below its top-level patches: tint and mark are already in it
    // through solid.
    QVERIFY(!jobTemplate.AddColor(tint));
    QVERIFY(!jobTemplate.AddColor(mark));
    QVERIFY(!jobTemplate.AddColor(nullptr));
    auto* other = new JobTemplateColor;
    QVERIFY(jobTemplate.AddColor(other));
    QVERIFY(!other->AddChildPatch(other));
    std::unique_ptr<JobTemplateColor> wrapper(new JobTemplateColor);
    // This succeeds, because the wrapper is outside the template and other has no parent patch.
    // The template therefore has to look through the whole tree of a patch offered to it, not just
    // at its top.
    QVERIFY(wrapper->AddChildPatch(other));
    QVERIFY(!jobTemplate.AddColor(wrapper.get()));   // it holds a patch of the template
    // Taken out again before the wrapper ends; otherwise both the wrapper and the template would
    // delete the patch.
    QCOMPARE(wrapper->TakeChildPatch(other), other);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(jobTemplate.patches(), (QList<JobTemplateColor*>{solid, other}));
    // The template deletes every patch once when it goes (checked by the
    // sanitizer build).
}

void tst_JobTemplate::copiedTemplateIsIndependentOfItsSource()
{
    auto source = std::make_unique<JobTemplate>();
    source->setName(QStringLiteral("Strip"));
    source->setTemplateType(2);
    // Sets the tint percentages 40 and 80 and the density condition M3, which are checked on the
    // copy below.
    source->config().setDefaultForRegion(Preferences::Europe);
    source->AddColor(makePatch(QStringLiteral("Paper"), Patch::PatchTypePaper, FilterM0, spec(FilterM0),
                               {95.0, 0.0, -2.0}));
    source->AddColor(makeSolidWithTints(spec(FilterM0), spec(FilterM0, QStringLiteral("D65"), 10)));
    // Brings the tints' D65/10 specification into the source's collection, so the copy starts from
    // a complete one.
    source->RebuildColorSpecifications();

    JobTemplate copy;
    copy = *source;

    QCOMPARE(copy.name(), QStringLiteral("Strip"));
    QCOMPARE(copy.templateType(), 2);
    QCOMPARE(copy.config().TintPercentages(), (QList<int>{40, 80}));
    QCOMPARE(copy.config().DensMeasCond(), FilterM3);
    QCOMPARE(copy.colorCount(), 2);
    QVERIFY(copy.Paper());
    QVERIFY(copy.Paper() != source->Paper());

    // Every data object of the copy, children included, points into the copy's own collection.
    const QList<JobTemplateColor*> patches = copy.patches();
    QCOMPARE(patches.size(), 2);
    // Collects the patches of both levels: the paper, the solid and its two tints, four in all.
    QList<const ColorLibraryColor*> all;
    for (const JobTemplateColor* patch : patches) {
        all << patch;
        for (const JobTemplateColor* child : patch->childPatches())
            all << child;
    }
    QCOMPARE(all.size(), 4);
    for (const ColorLibraryColor* color : all) {
        const ColorSpecification* used = specOf(*color, FilterM0).data();
        QVERIFY(copy.colorSpecifications().contains(used));
        // Being in the copy's collection is not enough: an instance held by both collections would
        // carry edits from one template to the other.
        QVERIFY(!source->colorSpecifications().contains(used));
    }

    // Changing the copy leaves the source alone.
    copy.config().SetIllumObs(QStringLiteral("A/10"));
    // The list is reached by reference, so this empties the copy's own list; the source must still
    // read 40 and 80.
    copy.config().TintPercentages().clear();
    copy.RebuildColorSpecifications();
    // Edits an instance in place, which would show up in the source if the two templates shared
    // it.
    copy.colorSpecifications().at(0)->setSerialNo(QStringLiteral("changed"));
    QCOMPARE(source->config().TintPercentages(), (QList<int>{40, 80}));
    for (const SpecPtr& stored : source->colorSpecifications().specifications()) {
        QVERIFY(stored->IllumObsText() != QStringLiteral("A/10"));
        QVERIFY(stored->serialNo().isEmpty());
    }

    // The copy outlives its source.
    source.reset();
    // Patch 1 is the solid and its child 1 the 80 percent tint. It still reads D65/10, as the
    // copy's rebuild with A/10 left child patches alone.
    const JobTemplateColor* tint = copy.patches().at(1)->childPatches().at(1);
    QCOMPARE(tint->name(), QStringLiteral("Cyan 80"));
    QCOMPARE(specOf(*tint, FilterM0)->IllumObsText(), QStringLiteral("D65/10"));
}

void tst_JobTemplate::editingChildSpecificationOfCopyLeavesSourceAlone_data()
{
    QTest::addColumn<bool>("rebuildSource");
    // Without a rebuild the tints' specifications are in no collection of the source.
    QTest::newRow("children outside the collection") << false;
    QTest::newRow("children gathered by a rebuild") << true;
}

void tst_JobTemplate::editingChildSpecificationOfCopyLeavesSourceAlone()
{
    QFETCH(bool, rebuildSource);
    JobTemplate source;
    source.AddColor(makeSolidWithTints(spec(FilterM0), spec(FilterM0, QStringLiteral("D65"), 10)));
    if (rebuildSource)
        source.RebuildColorSpecifications();
    const JobTemplateColor* sourceTint = source.patches().at(0)->childPatches().at(0);
    // A counted copy of the pointer, so the comparison further down can tell whether the source's
    // tint was moved to another instance.
    const SpecPtr sourceSpec = specOf(*sourceTint, FilterM0);

    auto copy = std::make_unique<JobTemplate>();
    *copy = source;
    const JobTemplateColor* copiedTint = copy->patches().at(0)->childPatches().at(0);
    const SpecPtr& copiedSpec = specOf(*copiedTint, FilterM0);
    // Compares the pointers, so equal contents in two instances count as different.
    QVERIFY(copiedSpec != sourceSpec);
    // Holds for both rows: copying gathers the child specifications even when the source never
    // did.
    QVERIFY(copy->colorSpecifications().contains(copiedSpec.data()));

    copiedSpec->setIllum(QStringLiteral("A"));
    copiedSpec->setSerialNo(QStringLiteral("edited"));
    // The tint must still point at the same instance, and that instance must not show the edits
    // made through the copy.
    QCOMPARE(specOf(*sourceTint, FilterM0), sourceSpec);
    QCOMPARE(sourceSpec->IllumObsText(), QStringLiteral("D65/10"));
    QVERIFY(sourceSpec->serialNo().isEmpty());

    // Deleting the copy leaves the source's tint and its specification intact.
    copy.reset();
    // The references copiedTint and copiedSpec ended with the copy, so only the source's own tint
    // is read here.
    QCOMPARE(specOf(*sourceTint, FilterM0)->IllumObsText(), QStringLiteral("D65/10"));
}

// Runs without an application object, so nothing tested here may need an event loop.
QTEST_APPLESS_MAIN(tst_JobTemplate)
#include "tst_JobTemplate.moc"
