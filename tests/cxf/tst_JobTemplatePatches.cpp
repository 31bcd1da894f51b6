/*
 * Exercises two steps of reading a job template: _readPatches, which turns an object's tags into a
 * Patch, and PostProcessColorMap, which arranges a keyed map of patches into solids with tints
 * below them. Inputs are built in memory by small helpers. The table-driven tests take their rows
 * from the function of the same name ending in _data, and results are flattened into strings or
 * string lists, so one comparison covers a whole patch or a whole tree.
 */
#include "ColorDataDoubles.h"
#include "CxF3ObjectWrapper.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateFile.h"

#include <QtTest>

using namespace Ombrel;

// Patch descriptions from "Patch Settings" tags, and the linking of patches
// read from the instrument into a job template.

namespace {

using Tags = QList<QPair<QString, QString>>;

// The collection name is a parameter so that a name the reader must ignore can be tried too. Tags
// are appended in list order, which matters for the rows with repeated or competing tags.
std::shared_ptr<const CxF3ObjectWrapper> objectWithTags(const QString& collectionName, const Tags& tags)
{
    cc::Object object;
    object.set_ObjectType(L"Standard");
    cc::TagCollection& collection = object.append_TagCollection();
    collection.set_Name(collectionName.toStdWString());
    for (const auto& tag : tags) {
        cc::Tag& t = collection.append_Tag();
        t.set_Name(tag.first.toStdWString());
        t.set_Value(tag.second.toStdWString());
    }
    return std::make_shared<const CxF3ObjectWrapper>(object);
}

// Here inkOne is the link between patches: a tint finds its solid through it. Patches that need no
// link leave it out.
JobTemplateColor* patch(const QString& name, Patch::EPatchType type, const QString& inkOne = QString())
{
    auto* p = new JobTemplateColor;
    p->setName(name);
    p->patch().patchType = type;
    p->patch().inkOne = inkOne;
    return p;
}

// "name" for a top-level patch, "name>child,child" with its children.
QStringList structure(const ColorLibrary& library)
{
    // Goes one level deep and keeps the library's order, so a solid "Cyan" with the tints "T" and
    // "T (2)" becomes "Cyan>T,T (2)".
    QStringList result;
    for (const ColorLibraryColor* color : library.colors()) {
        const auto* p = dynamic_cast<const JobTemplateColor*>(color);
        QStringList children;
        for (const JobTemplateColor* child : p->childPatches())
            children << child->name();
        result << (children.isEmpty() ? p->name() : p->name() + QLatin1Char('>') + children.join(QLatin1Char(',')));
    }
    return result;
}

} // namespace

// Lets Tags travel in a QVariant, which the addColumn and QFETCH calls for this type need. The
// macro has to stand outside any namespace and before those uses.
Q_DECLARE_METATYPE(Tags)

class tst_JobTemplatePatches : public QObject
{
    Q_OBJECT

private slots:
    void patchSettings_data();
    void patchSettings();
    void otherCollectionLeavesThePatch();
    void postProcess_data();
    void postProcess();
    void postProcessKeepsTheFileSpecification();
};

void tst_JobTemplatePatches::patchSettings_data()
{
    QTest::addColumn<Tags>("tags");
    QTest::addColumn<QString>("expected");  // type/colour type/inks/nominal/real/area/wavelength/override

    // An empty collection still counts as patch settings: every field ends at its default, and the
    // type preset by the test is gone.
    QTest::newRow("empty collection") << Tags{} << "0/0/,,/0/0/0/0/0";
    // The type is found inside the text, so the trailing "2" does not prevent a match with
    // overprint, type 4.
    QTest::newRow("Overprint 2") << Tags{{"Patch Type", "Overprint 2"}, {"Patch Color Type", "Overprint"}}
                                 << "4/2/,,/0/0/0/0/0";
    // Both words occur in the value; solid is tested first and wins, giving 2 rather than 3.
    QTest::newRow("Solid before Tint") << Tags{{"Patch Type", "Solid Tint"}} << "2/0/,,/0/0/0/0/0";
    // Case is ignored and the word may stand anywhere in the value.
    QTest::newRow("lower-case tint") << Tags{{"Patch Type", "a tint"}} << "3/0/,,/0/0/0/0/0";
    // Repeated ink tags are joined, not replaced: "A" and then "B" give "AB", even with another
    // ink's tag between them.
    QTest::newRow("repeated Ink One") << Tags{{"Ink One", "A"}, {"Ink Two", "C"}, {"Ink One", "B"}}
                                      << "0/0/AB,C,/0/0/0/0/0";
    // The gray balance and tint tags share one field, so 50 replaces the earlier 40. The nominal
    // value "x" is no number and becomes 0.
    QTest::newRow("later percentage wins")
        << Tags{{"Real Graybalance Percentage", "40"}, {"Real Tint Percentage", "50"},
                {"Nominal Graybalance Percentage", "x"}}
        << "0/0/,,/0/50/0/0/0";
    // Any number other than 0 should switch the override on, so "2" reads back as 1; text such as
    // "yes" converts to 0 and leaves it off.
    QTest::newRow("override 2") << Tags{{"Spectral Wavelength", "560"}, {"Spectral Wavelength Manual Override", "2"}}
                                << "0/0/,,/0/0/0/560/1";
    QTest::newRow("override text") << Tags{{"Spectral Wavelength Manual Override", "yes"}} << "0/0/,,/0/0/0/0/0";
    // The dot area keeps its fraction, and a tag with an unknown name is skipped without making
    // the read fail.
    QTest::newRow("dot area and colour type")
        << Tags{{"Target Dot Area", "52.5"}, {"Patch Color Type", "Process Color Black"}, {"Unknown", "1"}}
        << "0/8/,,/0/0/52.5/0/0";
}

void tst_JobTemplatePatches::patchSettings()
{
    QFETCH(Tags, tags);
    JobTemplateFile file{QString()};
    JobTemplateColor p;
    p.patch().patchType = Patch::PatchTypePaper;  // replaced as a whole
    QVERIFY(file._readPatches(&p, objectWithTags(QStringLiteral("Patch Settings"), tags)));
    const Patch& d = p.patch();
    // Each arg() call fills the lowest markers still open, so the calls must stay in the order of
    // the fields in the column "expected".
    QTEST(QStringLiteral("%1/%2/%3,%4,%5/%6/%7/%8/%9/%10")
              .arg(d.patchType).arg(d.patchColorType).arg(d.inkOne, d.inkTwo, d.inkThree)
              .arg(d.percentageNominal).arg(d.percentage).arg(d.targetDotArea).arg(d.spectralWavelength)
              .arg(int(d.spectralWavelengthManOvr)),
          "expected");
}

// Collection names are compared with case, unlike the patch types: "patch settings" is not
// accepted, the call returns false and the patch keeps its type.
void tst_JobTemplatePatches::otherCollectionLeavesThePatch()
{
    JobTemplateFile file{QString()};
    JobTemplateColor p;
    p.patch().patchType = Patch::PatchTypeSolid;
    QVERIFY(!file._readPatches(&p, objectWithTags(QStringLiteral("patch settings"), {{"Patch Type", "Tint"}})));
    QCOMPARE(p.patch().patchType, Patch::PatchTypeSolid);
}

void tst_JobTemplatePatches::postProcess_data()
{
    QTest::addColumn<QStringList>("patches");  // key order; "name:type:inkOne"
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("notices"); // what the operator is told: once, when patches were renamed

    // Type numbers in these rows: 1 is paper, 2 solid, 3 tint, 4 overprint. Blue has the ink Cyan
    // as well but stays at the top level, since it is no tint.
    QTest::newRow("solid, tint, overprint") << QStringList{"Cyan:2:Cyan", "Cyan_50%:3:Cyan", "Blue:4:Cyan"}
                                            << QStringList{"Cyan>Cyan_50%", "Blue"} << 0;
    // The solid comes later in key order, so a tint cannot be placed for good before the later
    // patches are known.
    QTest::newRow("tint before its solid") << QStringList{"Cyan_50%:3:Cyan", "Cyan:2:Cyan"}
                                           << QStringList{"Cyan>Cyan_50%"} << 0;
    // A tint without a solid of its ink stays at the top level, at its place between the others.
    QTest::newRow("orphan tint kept") << QStringList{"Cyan:2:Cyan", "Red_50%:3:Red", "Paper:1:"}
                                      << QStringList{"Cyan", "Red_50%", "Paper"} << 0;
    // A later tint of a name under one solid takes a name of its own.
    QTest::newRow("duplicate tint kept") << QStringList{"Cyan:2:Cyan", "T:3:Cyan", "T:3:Cyan"}
                                         << QStringList{"Cyan>T,T (2)"} << 1;
    // A matching ink is not enough to become a parent: Paper is no solid, so its tint stays beside
    // it.
    QTest::newRow("tint of a paper") << QStringList{"Paper:1:", "Paper_50%:3:Paper"}
                                     << QStringList{"Paper", "Paper_50%"} << 0;
    // The later solid of a name takes a name of its own; a tint goes under the
    // nearest solid of its ink before it, the first one when none precedes it.
    QTest::newRow("later solid of a name") << QStringList{"Cyan:2:Cyan", "Cyan:2:Cyan", "T:3:Cyan"}
                                           << QStringList{"Cyan", "Cyan (2)>T"} << 1;
    // The two tints "T" keep their name because they lie under different solids. Two solids are
    // renamed here, yet a single notice is expected.
    QTest::newRow("each solid of a name with its tint")
        << QStringList{"Cyan:2:Cyan", "T:3:Cyan", "Cyan:2:Cyan", "T:3:Cyan", "Cyan:2:Cyan", "U:3:Cyan"}
        << QStringList{"Cyan>T", "Cyan (2)>T", "Cyan (3)>U"} << 1;
    QTest::newRow("tint before every solid of its name") << QStringList{"T:3:Cyan", "Cyan:2:Cyan", "Cyan:2:Cyan"}
                                                         << QStringList{"Cyan>T", "Cyan (2)"} << 1;
    // "Cyan (2)" is already taken, so the third solid moves on to "Cyan (3)". T still names the
    // ink "Cyan" and goes to that nearest solid, while V goes to the patch that was called "Cyan
    // (2)" from the start.
    QTest::newRow("new name held by another solid")
        << QStringList{"Cyan:2:Cyan", "Cyan (2):2:Cyan (2)", "Cyan:2:Cyan", "T:3:Cyan", "V:3:Cyan (2)"}
        << QStringList{"Cyan", "Cyan (2)>V", "Cyan (3)>T"} << 1;
}

void tst_JobTemplatePatches::postProcess()
{
    QFETCH(QStringList, patches);
    QMap<int, ColorLibraryColor*> map;
    // Inserted last to first: the keys' order counts, not the insertion order.
    for (int i = patches.size() - 1; i >= 0; --i) {
        // Names must not contain a colon. Empty parts are kept, so "Paper:1:" still yields three
        // parts and parts[2] exists.
        const QStringList parts = patches.at(i).split(QLatin1Char(':'));
        // Keys 0, 10, 20 leave gaps, so the result must depend on their order and not on
        // consecutive numbers.
        map.insert(i * 10, patch(parts[0], Patch::EPatchType(parts[1].toInt()), parts[2]));
    }
    JobTemplate jobTemplate;
    JobTemplateFile file{QString()};
    QSignalSpy notices(&file, &JobTemplateFile::sgNotice);
    file.PostProcessColorMap(jobTemplate, map);
    QTEST(structure(jobTemplate), "expected");
    // QTEST needs the same type as the column, hence the conversion to int.
    QTEST(int(notices.count()), "notices");
}

void tst_JobTemplatePatches::postProcessKeepsTheFileSpecification()
{
    // Patches keep the specification of their data (the base library's
    // AddColor), not the configured illuminant/observer.
    JobTemplate jobTemplate;
    // The configuration differs from the data's D50/2 in both illuminant and observer, so a mix-up
    // would show in either comparison below.
    jobTemplate.config().SetIllumObs(QStringLiteral("D65/10"));
    auto spec = DefaultColorSpecification(FilterM1, QStringLiteral("D50"), 2);
    JobTemplateColor* solid = patch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, QStringLiteral("Cyan"));
    ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.4));
    spectrum.setSpecification(spec);
    solid->setColorData(spectrum, FilterM1, ColorSpaceSpectral);
    JobTemplateFile(QString()).PostProcessColorMap(jobTemplate, {{1, solid}});
    // Also guards the first() call that follows, as a failed comparison ends the test.
    QCOMPARE(jobTemplate.colorCount(), 1);
    const auto stored = jobTemplate.colors().first()->colorData(FilterM1, ColorSpaceSpectral)->specification();
    QCOMPARE(stored->illum(), QStringLiteral("D50"));
    QCOMPARE(stored->observer(), 2);
}

QTEST_GUILESS_MAIN(tst_JobTemplatePatches)
#include "tst_JobTemplatePatches.moc"
