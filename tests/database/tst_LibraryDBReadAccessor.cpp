#include "ColorLibraryDBReadAccessor.h"
#include "DBSource.h"
#include "JobTemplateDBReadAccessor.h"
#include "LibraryContent.h"
#include "LocalContent.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
#include <utility>
#include <memory>

using namespace LocalContent;
using namespace LibraryContent;

using Read = std::function<bool(DBSource&)>;
// Makes the function type known to QVariant, so that a test table can hold a read to perform as a
// column and QFETCH can hand it out.
Q_DECLARE_METATYPE(Read)

namespace {

// The stored name first, then the pieces of one colour a round trip must keep.
void compareColor(const ColorLibraryColor& read, const ColorLibraryColor& written)
{
    // The check macros return from this helper only. After a failure here the test counts as
    // failed, but the calling test function runs on.
    QCOMPARE(read.name(), written.name());
    QCOMPARE(read.guid(), written.guid());
    QVERIFY(read.cloudPaletteId().isEmpty()); // not read back
    for (Ombrel::EFilter filter : {Ombrel::FilterM0, Ombrel::FilterM2}) {
        const auto* in = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            written.colorData(filter, Ombrel::ColorSpaceSpectral));
        const auto* out = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            read.colorData(filter, Ombrel::ColorSpaceSpectral));
        // Both sides must have the spectrum. Without the check on the written side, a colour
        // filled without one would end in a null pointer below.
        QVERIFY(in && out);
        QCOMPARE(out->values(), in->values());
        QVERIFY(out->specification());
        QCOMPARE(out->specification()->filter(), filter);
    }
    for (Ombrel::EColorSpace space : {Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch}) {
        const auto* in = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(written.colorData(Ombrel::FilterM0, space));
        const auto* out = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(read.colorData(Ombrel::FilterM0, space));
        QVERIFY(out);
        QCOMPARE(out->values(), in->values());
    }
    const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
        read.colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
    QVERIFY(density);
    // These four values are constants, so this helper fits only colours that carry exactly this M0
    // density, as those from the fill functions do.
    QCOMPARE(density->densityValue(), 1.45);
    QCOMPARE(density->densityStatus(), Ombrel::DensityStatusT);
    QCOMPARE(density->whiteBase(), Ombrel::WhiteBaseAbsolute);
    QCOMPARE(density->singleWaveLength(), 450);
    // Compared first, because the loop indexes both lists by the length of the list that was read.
    QCOMPARE(read.tolerances().size(), written.tolerances().size());
    for (int i = 0; i < read.tolerances().size(); ++i) {
        const Tolerance& in = written.tolerances().at(i);
        const Tolerance& out = read.tolerances().at(i);
        QCOMPARE(out.GetToleranceType(), in.GetToleranceType());
        QCOMPARE(out.IllumObs, in.IllumObs);
        QCOMPARE(out.FilterCategory, in.FilterCategory);
        QCOMPARE(out.WhiteBase, in.WhiteBase);
        QCOMPARE(out.DensityStatus, in.DensityStatus);
        // GetValue() counts from 1, and a tolerance has its values at 1 to 6.
        for (int v = 1; v <= 6; ++v)
            QCOMPARE(out.GetValue(v), in.GetValue(v));
    }
}

// Cached cloud libraries from memory, counting how often each is loaded.
class CountingCloudSource : public DBSource
{
public:
    // A name left out here acts as a library that cannot be read.
    QMap<QString, QList<QPair<QString, double>>> libraries; // name -> colours (name, spectrum level)
    QMap<QString, int> loads;

    bool DidGetKVColorLibrary(Ombrel::ColorLibrary& library, const QString& name) override
    {
        // Counted before the lookup, so that failed loads show up in the counts as well.
        ++loads[name];
        if (!libraries.contains(name))
            return false;
        for (const auto& entry : libraries.value(name)) {
            auto* color = new ColorLibraryColor;
            color->setName(entry.first);
            setSpectrum(*color, Ombrel::FilterM0, spectrum(entry.second), Ombrel::DefaultColorSpecification(Ombrel::FilterM0));
            // The lightness follows from the level, 0.5 giving 50, so a test can tell from either
            // the spectrum or the L*a*b* values which entry it received.
            setLab(*color, Ombrel::FilterM0, Ombrel::ColorSpaceLab, {entry.second * 100, 1, 2}, {});
            library.AddColor(color);
        }
        return true;
    }
};

class CloudReader : public ColorLibraryDBReadAccessor
{
public:
    // Puts the counting source in the place of the reader's own. The reader takes it over from
    // here: the test must not delete it, and may look at its counts only while the reader exists.
    explicit CloudReader(CountingCloudSource* source) { _dbSource.reset(source); }
};

} // namespace

// Reading whole colour libraries and job templates back, single colours by
// name, and reads that must fail rather than hand on a partial library.
class tst_LibraryDBReadAccessor : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void colorLibraryRoundTrip();
    void jobTemplateRoundTrip();
    void readsFail_data();
    void readsFail();
    void rowsWithoutAMeasurementConditionAreSkipped();
    void labRowsCountWhateverTheirValues();
    void densityWavelengthIsTruncated();
    void templateTolerancesOnlyWhenMarked();
    void colorByName_data();
    void colorByName();
    void missingColorLeavesTheArgumentAlone();
    void colorByNameLooksOnlyAtThatColor();
    void tintsGoUnderTheirSolidWithColorResponses();
    void tintsOfAStoredRepeatedSolidStayWithIt();
    void everyStoredTintComesBack_data();
    void everyStoredTintComesBack();
    void cloudColorsComeFromTheFirstCloudLibraryThatHasThem();

private:
    std::unique_ptr<TestDatabase> _database;
    DBSource _source;
};

void tst_LibraryDBReadAccessor::init()
{
    _database.reset(new TestDatabase);
    // A QVERIFY that fails in init() makes Qt Test skip the test function, so no test runs on a
    // database that did not open.
    QVERIFY(_database->open());
}

void tst_LibraryDBReadAccessor::cleanup()
{
    _database.reset();
}

void tst_LibraryDBReadAccessor::colorLibraryRoundTrip()
{
    Ombrel::ColorLibrary written;
    fillLibrary(written);
    // Set explicitly so that the flag read back below has to come from the stored library.
    written.setReadOnly(true);
    QString name = QStringLiteral("Round");
    QVERIFY(_source.DidSetColorLibrary(written, name));

    Ombrel::ColorLibrary read;
    QVERIFY(_source.DidGetColorLibrary(read, name));
    QCOMPARE(read.name(), name);
    QCOMPARE(read.version(), written.version());
    QCOMPARE(read.versionDate(), written.versionDate());
    QVERIFY(read.isReadOnly());
    QCOMPARE(read.colorCount(), 2);
    for (int i = 0; i < 2; ++i)
        compareColor(*read.colors().at(i), *written.colors().at(i));
    // One colour has recipes and the other has none, so a recipe attached to the wrong colour
    // would show in one of these two checks.
    QCOMPARE(read.colors().at(0)->recipes(), written.colors().at(0)->recipes());
    QVERIFY(read.colors().at(1)->recipes().isEmpty());
    // Coefficients are not read back.
    QCOMPARE(read.colors().at(0)->tolerances().at(0).GetCoefficient(1), 0.0);
}

void tst_LibraryDBReadAccessor::jobTemplateRoundTrip()
{
    Ombrel::JobTemplate written;
    fillTemplate(written);
    // An overprint comes back at the top, not under its solid.
    auto m0 = written.colorSpecifications().at(0);
    // The specifications at 0 and 1 are passed on as the M0 and M2 ones, so the added patch shares
    // them with the patches already in the template.
    auto m2 = written.colorSpecifications().at(1);
    Ombrel::JobTemplateColor* solid = written.patches().at(1);
    // Put under the solid on purpose: the written tree has two top-level patches, and the tree
    // read back has three.
    solid->AddChildPatch(patch(QStringLiteral("Over"), Ombrel::Patch::PatchTypeOverprint, Ombrel::ColorTypeOverprint,
                               QStringLiteral("Spot"), 0.3, m0, m2));
    QString name = QStringLiteral("Template");
    QVERIFY(_source.DidSetJobTemplate(written, name));

    Ombrel::JobTemplate read;
    QVERIFY(_source.DidGetJobTemplate(read, name));
    QCOMPARE(read.templateType(), 2);
    QVERIFY(read.isReadOnly());
    const QList<Ombrel::JobTemplateColor*> patches = read.patches();
    // Stops the test before the fixed indexes below if a patch is missing.
    QCOMPARE(patches.size(), 3);
    QCOMPARE(patches.at(0)->name(), QStringLiteral("Paper"));
    QCOMPARE(patches.at(1)->name(), QStringLiteral("Spot"));
    QCOMPARE(patches.at(2)->name(), QStringLiteral("Over"));
    compareColor(*patches.at(0), *written.patches().at(0));
    compareColor(*patches.at(1), *solid);
    // Only the tint is left under the solid. The overprint that was its second child is now the
    // third top-level patch.
    QCOMPARE(patches.at(1)->childPatches().size(), 1);
    const Ombrel::JobTemplateColor* tint = patches.at(1)->childPatches().first();
    compareColor(*tint, *solid->childPatches().first());
    QCOMPARE(tint->patch().patchType, Ombrel::Patch::PatchTypeTint);
    QCOMPARE(tint->patch().percentage, 50);
    QCOMPARE(tint->patch().targetDotArea, 12.5);
    const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(
        tint->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceToneValue));
    QVERIFY(tone);
    // The tone value is kept apart from the patch's target dot area: 48.5 here and 12.5 above
    // belong to the same tint.
    QCOMPARE(tone->values(), QVector<double>{48.5});
    QCOMPARE(tone->toneFormula(), QStringLiteral("MURRAY-DAVIES"));
    QCOMPARE(tone->densityStatus(), Ombrel::DensityStatusT);
}

void tst_LibraryDBReadAccessor::readsFail_data()
{
    QTest::addColumn<QString>("breakWith");
    QTest::addColumn<Read>("read");

    // Each function reads into an object of its own, so a second call within one test does not
    // meet leftovers from the first.
    const Read library = [](DBSource& s) {
        Ombrel::ColorLibrary l;
        return s.DidGetColorLibrary(l, QStringLiteral("Lib"));
    };
    const Read jobTemplate = [](DBSource& s) {
        Ombrel::JobTemplate t;
        return s.DidGetJobTemplate(t, QStringLiteral("Lib"));
    };
    const Read missingLibrary = [](DBSource& s) {
        Ombrel::ColorLibrary l;
        return s.DidGetColorLibrary(l, QStringLiteral("Missing"));
    };
    const Read missingTemplate = [](DBSource& s) {
        Ombrel::JobTemplate t;
        return s.DidGetJobTemplate(t, QStringLiteral("Missing"));
    };
    // An empty breakWith means that nothing is damaged: these two reads fail because the name is
    // not there.
    QTest::newRow("missing library") << QString() << missingLibrary;
    QTest::newRow("missing template") << QString() << missingTemplate;
    // The table name serves as both row name and breakWith. Each of these tables holds one part of
    // a colour, and losing any one of them must fail the whole library read.
    for (const char* table : {"colorspecification", "tolerances", "reflectances", "lab", "lch", "density",
                              "recipeColorants"})
        QTest::newRow(table) << QString::fromLatin1(table) << library;
    // The same for templates, with the tables that only templates use, among them the patch types.
    for (const char* table : {"job_templates_tolerances", "job_templates_density", "job_templates_tonevalues",
                              "job_templates_tonevalueincreases", "patch_types"})
        QTest::newRow(table) << QString::fromLatin1(table) << jobTemplate;
}

void tst_LibraryDBReadAccessor::readsFail()
{
    QFETCH(QString, breakWith);
    QFETCH(Read, read);
    Ombrel::ColorLibrary library;
    fillLibrary(library);
    QString name = QStringLiteral("Lib");
    QVERIFY(_source.DidSetColorLibrary(library, name));
    Ombrel::JobTemplate jobTemplate;
    fillTemplate(jobTemplate);
    // The library and the template are both stored as "Lib", so one name serves every read
    // function, and neither store gets in the way of the other.
    name = QStringLiteral("Lib");
    QVERIFY(_source.DidSetJobTemplate(jobTemplate, name));
    if (!breakWith.isEmpty()) {
        // The same read has to succeed on the undamaged database first. Otherwise the failure at
        // the end would not prove that the dropped table caused it.
        QVERIFY(read(_source));
        // A query that cannot run: its table is gone.
        QVERIFY(DatabaseFixture::exec(QStringLiteral("PRAGMA foreign_keys = OFF")));
        QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TABLE %1").arg(breakWith)));
    }
    // A query that cannot run must not pass for one without rows, which would hand on a library
    // lacking, say, its tolerances.
    QVERIFY(!read(_source));
}

void tst_LibraryDBReadAccessor::rowsWithoutAMeasurementConditionAreSkipped()
{
    const int libraryId = addLibrary(QStringLiteral("Lib"));
    const int colorId = addLibraryColor(libraryId, ColorRow(QStringLiteral("C")));
    QStringList spectrum;
    // The 31 columns run from reflValue400 to reflValue700 in steps of 10.
    for (int i = 0; i < 31; ++i)
        spectrum << QStringLiteral("reflValue%1").arg(400 + 10 * i);
    auto addRows = [&](const QString& condition, double value) {
        // These two values and the 31 spectrum values match the 33 placeholders of the statement:
        // two written out and 31 repeated.
        QVariantList values{colorId, condition};
        for (int i = 0; i < 31; ++i)
            values.append(value);
        QVERIFY(run(QStringLiteral("INSERT INTO reflectances (color_id, FilterCategory, %1) VALUES (?, ?%2)")
                        .arg(spectrum.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(31)),
                    values));
        QVERIFY(run(QStringLiteral("INSERT INTO lab (color_id, FilterCategory, lValue, aValue, bValue) "
                                   "VALUES (?, ?, ?, 1, 2)"),
                    {colorId, condition, value * 100}));
        QVERIFY(run(QStringLiteral("INSERT INTO density (color_id, FilterCategory, densityValue) VALUES (?, ?, ?)"),
                    {colorId, condition, value}));
        QVERIFY(run(QStringLiteral("INSERT INTO recipeColorants (color_id, FilterCategory, name, colorantValue) "
                                   "VALUES (?, ?, 'Ink', ?)"),
                    {colorId, condition, value}));
    };
    addRows(QStringLiteral("M0"), 0.5);
    addRows(QStringLiteral("M3"), 0.3);
    // Conditions are matched exactly: lower case "m3", the unknown "M4" and a missing one are all
    // passed over. Their value 0.9 differs from the valid rows', so data slipping through under M0
    // or M3 would be noticed.
    addRows(QStringLiteral("m3"), 0.9);
    addRows(QStringLiteral("M4"), 0.9);
    addRows(QString(), 0.9);

    Ombrel::ColorLibrary read;
    QVERIFY(_source.DidGetColorLibrary(read, QStringLiteral("Lib")));
    QCOMPARE(read.colorCount(), 1);
    const ColorLibraryColor* color = read.colors().first();
    // Skipping works row by row: the colour itself and its two valid conditions remain.
    QCOMPARE(color->filters(), (QList<Ombrel::EFilter>{Ombrel::FilterM0, Ombrel::FilterM3}));
    for (auto [filter, value] : {std::pair{Ombrel::FilterM0, 0.5}, std::pair{Ombrel::FilterM3, 0.3}}) {
        const auto* spectral = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            color->colorData(filter, Ombrel::ColorSpaceSpectral));
        QVERIFY(spectral);
        // All 31 points are compared, so a valid spectrum partly overwritten by a skipped row
        // would fail.
        QCOMPARE(spectral->values(), QVector<double>(31, value));
        const auto* lab = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            color->colorData(filter, Ombrel::ColorSpaceLab));
        QCOMPARE(lab->values().first(), value * 100);
        const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
            color->colorData(filter, Ombrel::ColorSpaceDensity));
        QCOMPARE(density->densityValue(), value);
        QCOMPARE(color->recipes().value(filter).value(QStringLiteral("Ink")), value);
    }
    // The loop above asks only for the two valid conditions; the size shows that no third group of
    // recipes was added.
    QCOMPARE(color->recipes().size(), 2);
}

void tst_LibraryDBReadAccessor::labRowsCountWhateverTheirValues()
{
    const int libraryId = addLibrary(QStringLiteral("Lib"));
    const int dark = addLibraryColor(libraryId, ColorRow(QStringLiteral("Dark")));
    addLibraryColor(libraryId, ColorRow(QStringLiteral("No L*a*b*")));
    // Zero and -1 look like "not measured" but are ordinary values here. The presence of the row
    // decides, not what it contains.
    QVERIFY(run(QStringLiteral("INSERT INTO lab (color_id, FilterCategory, lValue, aValue, bValue) "
                               "VALUES (?, 'M1', 0, -1, -1)"),
                {dark}));
    Ombrel::ColorLibrary read;
    QVERIFY(_source.DidGetColorLibrary(read, QStringLiteral("Lib")));
    QCOMPARE(read.colorCount(), 2);
    const auto* lab = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
        read.colors().at(0)->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceLab));
    QVERIFY(lab);
    QCOMPARE(lab->values(), (QVector<double>{0, -1, -1}));
    // The colour without a row is still part of the library but has no data at all, not even an
    // L*a*b* entry filled with zeros.
    QVERIFY(read.colors().at(1)->colorDataMap().isEmpty());
}

void tst_LibraryDBReadAccessor::densityWavelengthIsTruncated()
{
    const int colorId = addLibraryColor(addLibrary(QStringLiteral("Lib")), ColorRow(QStringLiteral("C")));
    // The fraction is cut off, not rounded: 455.9 becomes 455, where rounding would give 456.
    QVERIFY(run(QStringLiteral("INSERT INTO density (color_id, FilterCategory, singleWaveLength) VALUES (?, 'M0', 455.9)"),
                {colorId}));
    Ombrel::ColorLibrary read;
    QVERIFY(_source.DidGetColorLibrary(read, QStringLiteral("Lib")));
    const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
        read.colors().first()->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceDensity));
    QVERIFY(density);
    QCOMPARE(density->singleWaveLength(), 455);
}

void tst_LibraryDBReadAccessor::templateTolerancesOnlyWhenMarked()
{
    const int colorId = addPatch(addTemplate(QStringLiteral("T")), ColorRow(QStringLiteral("P")), 1);
    int value = 0;
    // The mark may be stored as a number or as text. The values 1 to 4 number the rows, so the
    // result tells which of them were taken.
    for (const QVariant& mark : {QVariant(1), QVariant(QStringLiteral("true")), QVariant(0), QVariant()}) {
        QVERIFY(run(QStringLiteral("INSERT INTO job_templates_tolerances (color_id, TemplateTolerance, ToleranceType, "
                                   "value1) VALUES (?, ?, 'dE', ?)"),
                    {colorId, mark, ++value}));
    }
    Ombrel::JobTemplate read;
    QVERIFY(_source.DidGetJobTemplate(read, QStringLiteral("T")));
    QCOMPARE(read.patches().size(), 1);
    const QList<Tolerance>& tolerances = read.patches().first()->tolerances();
    // Rows 1 and 2 are marked and come back in the order stored; the rows with 0 and NULL are left
    // out.
    QCOMPARE(tolerances.size(), 2);
    QCOMPARE(tolerances.at(0).GetValue(1), 1.0);
    QCOMPARE(tolerances.at(1).GetValue(1), 2.0);
}

void tst_LibraryDBReadAccessor::colorByName_data()
{
    QTest::addColumn<QString>("colorName");
    QTest::addColumn<bool>("found");
    // Would match every colour if the name were pasted into the statement.
    QTest::newRow("hostile") << "x' OR '1'='1" << false;
    QTest::newRow("quote and percent") << "It's 100%" << true;
    QTest::newRow("plain") << "Plain" << true;
    // Would match every colour if names were compared with LIKE instead of for equality.
    QTest::newRow("pattern") << "%" << false;
}

void tst_LibraryDBReadAccessor::colorByName()
{
    QFETCH(QString, colorName);
    QFETCH(bool, found);
    const int libraryId = addLibrary(QStringLiteral("Lib"));
    const int templateId = addTemplate(QStringLiteral("Lib"));
    // The third name is a decoy: as a LIKE pattern, "It's 100%" would match "It's 1000" too. The
    // guid, derived from the name, shows which row was really read.
    for (const QString& name : {QStringLiteral("It's 100%"), QStringLiteral("Plain"), QStringLiteral("It's 1000")}) {
        addLibraryColor(libraryId, ColorRow(name, {}, 0, 0, name + QStringLiteral("-guid")));
        addPatch(templateId, ColorRow(name, {}, 0, 0, name + QStringLiteral("-guid")), 1);
    }

    ColorLibraryColor color;
    QCOMPARE(_source.DidGetColorLibraryColorWithName(color, QStringLiteral("Lib"), colorName), found);
    Ombrel::JobTemplateColor patch;
    QCOMPARE(_source.DidGetJobTemplateColorWithName(patch, QStringLiteral("Lib"), colorName), found);
    if (found) {
        QCOMPARE(color.name(), colorName);
        QCOMPARE(color.guid(), colorName + QStringLiteral("-guid"));
        QCOMPARE(patch.name(), colorName);
        // addPatch() stored patch type 1, which comes back as the paper type.
        QCOMPARE(patch.patch().patchType, Ombrel::Patch::PatchTypePaper);
    }
}

void tst_LibraryDBReadAccessor::missingColorLeavesTheArgumentAlone()
{
    addLibraryColor(addLibrary(QStringLiteral("Lib")), ColorRow(QStringLiteral("There")));
    ColorLibraryColor color;
    color.setName(QStringLiteral("Mine"));
    color.setGuid(QStringLiteral("g"));
    QVERIFY(!_source.DidGetColorLibraryColorWithName(color, QStringLiteral("Lib"), QStringLiteral("Absent")));
    // The colour exists, but not in a library of this name, so the library has to take part in the
    // lookup.
    QVERIFY(!_source.DidGetColorLibraryColorWithName(color, QStringLiteral("No library"), QStringLiteral("There")));
    QCOMPARE(color.name(), QStringLiteral("Mine"));
    QCOMPARE(color.guid(), QStringLiteral("g"));
}

namespace {

// The SQLite instructions `work` runs on the program's connection.
long long instructionsOf(const std::function<void()>& work)
{
    const QVariant handle = QSqlDatabase::database().driver()->handle();
    // The QVariant holds the sqlite3 pointer itself, so its data is read as a pointer to that
    // pointer. It is valid only while the connection is open, and must belong to the same SQLite
    // library that this code calls.
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    long long steps = 0;
    // An interval of 1 calls the handler after every instruction. The comma expression counts and
    // then returns 0; any other result would make SQLite interrupt the statement.
    sqlite3_progress_handler(
        db, 1, [](void* count) { return ++*static_cast<long long*>(count), 0; }, &steps);
    work();
    // Has to be removed before returning: the handler points at the local steps, and later
    // statements would otherwise write through a dead pointer.
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    return steps;
}

// "name[ink one response|ink two response](tint=response,...)" per top-level patch.
QStringList patchTree(const Ombrel::JobTemplate& jobTemplate)
{
    QStringList tree;
    for (const Ombrel::JobTemplateColor* p : jobTemplate.patches()) {
        QStringList children;
        // Goes one level deep only; children of children would not appear in the string.
        for (const Ombrel::JobTemplateColor* c : p->childPatches())
            children << c->name() + QLatin1Char('=') + c->patch().inkOneColorResponse;
        tree << QStringLiteral("%1[%2|%3](%4)")
                    .arg(p->name(), p->patch().inkOneColorResponse, p->patch().inkTwoColorResponse,
                         children.join(QLatin1Char(',')));
    }
    return tree;
}

} // namespace

// Reading one colour for an edit goes through the library's colours once, to
// find those of that name; its data rows are then looked up by colour. The
// instructions it takes grow with the library by about what one pass over the
// library's colours costs, not by one such pass per kind of data.
void tst_LibraryDBReadAccessor::colorByNameLooksOnlyAtThatColor()
{
    const QString target = QStringLiteral("C5");
    long long readSteps[2] = {};
    long long passSteps[2] = {};
    // The colour searched for is the fifth one in both libraries, so only the size of the library
    // differs between the two measurements.
    const int sizes[2] = {10, 400};
    for (int i = 0; i < 2; ++i) {
        Ombrel::ColorLibrary library;
        fillLibrary(library, sizes[i]);
        QString name = QStringLiteral("Library %1").arg(i);
        QVERIFY(_source.DidSetColorLibrary(library, name));
        ColorLibraryColor color;
        readSteps[i] = instructionsOf([&] {
            QVERIFY(_source.DidGetColorLibraryColorWithName(color, name, target));
        });
        // Outside the counted part, so that the comparison does not depend on what is measured. It
        // also shows that the read being counted returned the complete colour.
        compareColor(color, *library.colors().at(4));
        // The yardstick: one statement that finds the colour by library and name, run on the same
        // data as the read.
        passSteps[i] = instructionsOf([&] {
            QSqlQuery pass;
            QVERIFY(pass.prepare(QStringLiteral("SELECT c.id FROM color_libraries cl JOIN colors c "
                                                "ON cl.id = c.color_library_id WHERE cl.name = ? AND c.name = ?")));
            pass.addBindValue(name);
            pass.addBindValue(target);
            QVERIFY(pass.exec());
            int found = 0;
            // Stepping to the end matters: SQLite finds rows only as they are asked for, so
            // stopping at the first hit would leave part of the pass uncounted.
            while (pass.next())
                ++found;
            QCOMPARE(found, 1);
        });
    }
    // Taking the difference between the two sizes removes the fixed cost of each read, such as its
    // lookups by colour id, and leaves what grows with the library.
    const long long readGrowth = readSteps[1] - readSteps[0];
    const long long passGrowth = passSteps[1] - passSteps[0];
    // If one pass grows by 1000 instructions, the read must grow by less than 2000, so a second
    // full pass over the colours would fail. The check for growth above 0 catches a counter that
    // did not run or a yardstick that does not depend on the size.
    QVERIFY2(passGrowth > 0 && readGrowth < 2 * passGrowth,
             qPrintable(QStringLiteral("read grew by %1 instructions, one pass by %2").arg(readGrowth).arg(passGrowth)));
}

void tst_LibraryDBReadAccessor::tintsGoUnderTheirSolidWithColorResponses()
{
    const int templateId = addTemplate(QStringLiteral("T"));
    auto add = [&](const QString& name, int type, int colorType, const QString& inkOne, const QString& inkTwo) {
        const int colorId = addColor(QStringLiteral("job_templates_colors"), QStringLiteral("job_id"), templateId,
                                     ColorRow(name));
        // Every patch gets wavelength 550, the process colour ones too, so the result shows which
        // patches use it as their response.
        QVERIFY(run(QStringLiteral("INSERT INTO patch_types (color_id, patchType, patchColorType, inkOne, inkTwo, "
                                   "SpectralWavelength) VALUES (?, ?, ?, ?, ?, 550)"),
                    {colorId, type, colorType, inkOne, inkTwo}));
    };
    // Stored before its solid, and still expected under it: a solid further down is found as well.
    add(QStringLiteral("S 50"), 3, 1, QStringLiteral("S"), QString());
    add(QStringLiteral("S"), 2, 1, QStringLiteral("S"), QString());
    add(QStringLiteral("Cyan"), 2, 5, QStringLiteral("Cyan"), QString());
    // The overprint takes a response for each of its inks, 550 for "S" and C for "Cyan", and stays
    // at the top level.
    add(QStringLiteral("S/Cyan"), 4, 2, QStringLiteral("S"), QStringLiteral("Cyan"));
    add(QStringLiteral("Cyan 50"), 3, 5, QStringLiteral("Cyan"), QString());
    add(QStringLiteral("S 50"), 3, 1, QStringLiteral("S"), QString()); // same name: renamed
    add(QStringLiteral("Orphan 50"), 3, 1, QStringLiteral("Nobody"), QString()); // no solid: at the top

    Ombrel::JobTemplate read;
    QVERIFY(_source.DidGetJobTemplate(read, QStringLiteral("T")));
    // The solid "S" shows 550 itself, whereas the solid "Cyan" shows no response and only its tint
    // has C. The patch without a solid gets no response either.
    QCOMPARE(patchTree(read), (QStringList{"S[550|](S 50=550,S 50 (2)=550)", "Cyan[|](Cyan 50=C)", "S/Cyan[550|C]()",
                                           "Orphan 50[|]()"}));
}

// A template stored with two solids of one name (as older versions stored
// them), each followed by its tints: each tint comes back under its own solid.
void tst_LibraryDBReadAccessor::tintsOfAStoredRepeatedSolidStayWithIt()
{
    const int templateId = addTemplate(QStringLiteral("T"));
    // The second value is the patch type, 2 for a solid and 3 for a tint. All five rows name the
    // same ink, so the ink alone cannot tell the two solids apart; the place of the rows has to.
    for (const auto& row : {qMakePair(QStringLiteral("Cyan"), 2), qMakePair(QStringLiteral("Cyan 50"), 3),
                            qMakePair(QStringLiteral("Cyan"), 2), qMakePair(QStringLiteral("Cyan 50"), 3),
                            qMakePair(QStringLiteral("Cyan 25"), 3)}) {
        const int colorId = addColor(QStringLiteral("job_templates_colors"), QStringLiteral("job_id"), templateId,
                                     ColorRow(row.first));
        QVERIFY(run(QStringLiteral("INSERT INTO patch_types (color_id, patchType, patchColorType, inkOne) "
                                   "VALUES (?, ?, 5, 'Cyan')"),
                    {colorId, row.second}));
    }
    Ombrel::JobTemplate read;
    QVERIFY(_source.DidGetJobTemplate(read, QStringLiteral("T")));
    // Both tints called "Cyan 50" keep their name, because they are under different solids.
    QCOMPARE(patchTree(read), (QStringList{"Cyan[|](Cyan 50=C)", "Cyan[|](Cyan 50=C,Cyan 25=C)"}));
}

namespace {

// "name:type:ink:level" in the template's order; a leading ">" makes the patch
// a child of the top-level patch before it. Each patch has the measurements of
// LibraryContent::fill at its level.
void buildTemplate(Ombrel::JobTemplate& jobTemplate, const QStringList& lines)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    // Moves on only at top-level patches, so several lines with ">" in a row all go under the same
    // parent.
    Ombrel::JobTemplateColor* last = nullptr;
    for (QString line : lines) {
        const bool child = line.startsWith(QLatin1Char('>'));
        if (child)
            line.remove(0, 1);
        // Empty fields are kept by split(), so the paper line with its empty ink still has its
        // level at index 3. A name must not contain a colon.
        const QStringList fields = line.split(QLatin1Char(':'));
        const auto type = Ombrel::Patch::EPatchType(fields.at(1).toInt());
        Ombrel::JobTemplateColor* made = patch(fields.at(0), type, Ombrel::ColorTypeSpot, fields.at(2),
                                               fields.at(3).toDouble(), m0, m2);
        if (child) {
            // A child line with no patch before it fails here, as does a child that the parent
            // refuses. The macro leaves only this function, so the caller has to ask whether the
            // test has failed.
            QVERIFY(last && last->AddChildPatch(made));
            continue;
        }
        QVERIFY(jobTemplate.AddColor(made));
        last = made;
    }
}

// "name:ink:level" in the template's order, children with ">"; the level is
// read back from the first value of the M0 spectrum.
QStringList describeTemplate(const QList<Ombrel::JobTemplateColor*>& patches, const QString& prefix = QString())
{
    QStringList lines;
    for (const Ombrel::JobTemplateColor* p : patches) {
        const auto* spectral = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            p->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceSpectral));
        // Dividing by the first value at level 1 recovers the level, since the spectra scale with
        // it. QString::number() keeps six significant digits, which hides rounding errors: 0.7
        // prints as "0.7".
        const QString level = spectral ? QString::number(spectral->values().first() / spectrum(1).first())
                                       : QStringLiteral("none");
        lines << prefix + QStringList{p->name(), p->patch().inkOne, level}.join(QLatin1Char(':'));
        // Children follow directly after their parent, as in the input of buildTemplate(), so the
        // two notations line up except for the patch type, which is left out here.
        lines += describeTemplate(p->childPatches(), QStringLiteral(">"));
    }
    return lines;
}

} // namespace

void tst_LibraryDBReadAccessor::everyStoredTintComesBack_data()
{
    // The lines in stored carry the patch type as their second field, those in expected do not.
    // Each patch of a row has its own level, so a tint that lost or swapped its measurements shows
    // even where names repeat.
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");

    // As stored before tint names were made unique under one solid: the later
    // ones are read under a free "<name> (n)" among that solid's tints.
    QTest::newRow("tints of one name under one solid")
        << QStringList{"Paper:1::0.9", "Cyan:2:Cyan:0.5", ">Cyan 50:3:Cyan:0.7", ">Cyan 50 (2):3:Cyan:0.6",
                       ">Cyan 50:3:Cyan:0.4", "Magenta:2:Magenta:0.3", ">Cyan 50:3:Magenta:0.2"}
        << QStringList{"Paper::0.9", "Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.7", ">Cyan 50 (2):Cyan:0.6",
                       ">Cyan 50 (3):Cyan:0.4", "Magenta:Magenta:0.3", ">Cyan 50:Magenta:0.2"};
    // As the instrument route keeps them: at the top, in their place.
    QTest::newRow("tints whose ink names no solid")
        << QStringList{"Paper:1::0.9", "Orphan 25:3:Nobody:0.8", "Cyan:2:Cyan:0.5", ">Cyan 50:3:Cyan:0.7",
                       "Orphan 50:3:Nobody:0.6", "Orphan 50:3:Nobody:0.4"}
        << QStringList{"Paper::0.9", "Orphan 25:Nobody:0.8", "Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.7",
                       "Orphan 50:Nobody:0.6", "Orphan 50:Nobody:0.4"};
}

// Every tint stored, as older versions or the instrument route stored it,
// comes back with its measurements on reopen; a later store writes the
// template as read.
void tst_LibraryDBReadAccessor::everyStoredTintComesBack()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    Ombrel::JobTemplate written;
    buildTemplate(written, stored);
    // Without this, a template that was only partly built would be stored and compared, and the
    // failure reported would hide the real one.
    if (QTest::currentTestFailed())
        return;
    QString name = QStringLiteral("T");
    QVERIFY(_source.DidSetJobTemplate(written, name));
    // Taken between the store and the read, so that a read that saved its changed names, such as
    // "Cyan 50 (3)", would show as a difference.
    const QStringList rowsAsStored = dump();

    Ombrel::JobTemplate read;
    QVERIFY(_source.DidGetJobTemplate(read, name));
    QCOMPARE(describeTemplate(read.patches()), expected);
    QCOMPARE(dump(), rowsAsStored); // a read writes nothing

    // Stored under a second name, so the first template stays in place. The expected lines are the
    // same for both reads: a name made unique once is stored as it is and gets no further number.
    QString again = QStringLiteral("T again");
    QVERIFY(_source.DidSetJobTemplate(read, again));
    Ombrel::JobTemplate reread;
    QVERIFY(_source.DidGetJobTemplate(reread, again));
    QCOMPARE(describeTemplate(reread.patches()), expected);
}

void tst_LibraryDBReadAccessor::cloudColorsComeFromTheFirstCloudLibraryThatHasThem()
{
    // All three are registered in the database, in the order in which they are to be searched.
    // What the first two contain is set up further down; the third gets no content.
    QVERIFY(_source.addKolvaneLibrary(QStringLiteral("Cloud 1"), QStringLiteral("p1")));
    QVERIFY(_source.addKolvaneLibrary(QStringLiteral("Cloud 2"), QStringLiteral("p2")));
    QVERIFY(_source.addKolvaneLibrary(QStringLiteral("Cloud 3"), QStringLiteral("p3")));
    const int libraryId = addLibrary(QStringLiteral("Lib"));
    QStringList spectrumColumns;
    for (int i = 0; i < 31; ++i)
        spectrumColumns << QStringLiteral("reflValue%1").arg(400 + 10 * i);
    // The names repeat in reverse after "Nowhere", which no cloud library has. That colour forces
    // a search through all three, so the last two would show a library being loaded again.
    for (const char* name : {"First", "Second", "Nowhere", "Second", "First"}) {
        const int colorId = addLibraryColor(libraryId, ColorRow(QString::fromLatin1(name), {}, 0, 1));
        // Stored values of a cloud colour are not what it reads.
        QVERIFY(run(QStringLiteral("INSERT INTO reflectances (color_id, FilterCategory, %1) VALUES (?, 'M0'%2)")
                        .arg(spectrumColumns.join(QStringLiteral(", ")), QStringLiteral(", 0.9").repeated(31)),
                    {colorId}));
    }
    auto* cloud = new CountingCloudSource;
    cloud->libraries.insert(QStringLiteral("Cloud 1"), {{QStringLiteral("First"), 0.5}});
    // "First" exists here too, but with level 0.1. Reading 0.5 proves that the search stops at the
    // first library that has the name.
    cloud->libraries.insert(QStringLiteral("Cloud 2"), {{QStringLiteral("First"), 0.1}, {QStringLiteral("Second"), 0.3}});
    CloudReader reader(cloud);
    Ombrel::ColorLibrary read;
    QVERIFY(reader.DidGetLibrary(read, QStringLiteral("Lib"), std::nullopt));
    QCOMPARE(read.colorCount(), 5);
    // The level expected for each colour, in the order stored; -1 stands for a colour that no
    // cloud library has.
    const double expected[] = {0.5, 0.3, -1, 0.3, 0.5};
    for (int i = 0; i < 5; ++i) {
        const ColorLibraryColor* color = read.colors().at(i);
        QVERIFY(color->isCloudColor());
        const auto* spectral = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            color->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceSpectral));
        const auto* lab = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(
            color->colorData(Ombrel::FilterM0, Ombrel::ColorSpaceLab));
        if (expected[i] < 0) {
            // The stored 0.9 is not used as a substitute: a cloud colour that is not found comes
            // back without measurements, but it stays in the library.
            QVERIFY(!spectral && !lab);
            continue;
        }
        QVERIFY(spectral && lab);
        QCOMPARE(spectral->values(), spectrum(expected[i]));
        QCOMPARE(lab->values().first(), expected[i] * 100);
    }
    // Cloud 3 cannot be read; it is asked once and not again.
    QCOMPARE(cloud->loads, (QMap<QString, int>{{"Cloud 1", 1}, {"Cloud 2", 1}, {"Cloud 3", 1}}));
}

QTEST_GUILESS_MAIN(tst_LibraryDBReadAccessor)
#include "tst_LibraryDBReadAccessor.moc"
