/*
 * Builds a CxF document, saves it in a temporary directory, reads it back with
 * JobTemplateFile::DidGetJobTemplate and compares the resulting configuration and patches. The
 * first tag of the document chooses the way: a "FileType" of "Job Template" leads to configuration
 * tags read by position, a "DesignTemplate" tag to settings and patches worked out from its text,
 * and the other first tags tried here are refused. Failures show in the returned false and, for
 * some of them, in the sgError signal. Objects refer to their colour specification by id, so the
 * helpers must give both the same one. The last test lets DidSetJobTemplate write the file instead
 * of building it by hand.
 */
#include "ColorDataDoubles.h"
#include "CxF.h"
#include "CxfFixtures.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ombrel;

// Reading job-template files: the document kind, the configuration tags by
// position, patches through the colour-reading loop, design templates, and
// what a written job template gives back.

namespace {

using Tags = QList<QPair<QString, QString>>;

// Adds a D50, 2 degree specification with spectra from 400 nm in steps of 10. The id is what the
// objects' values name, and the device filter is the one part that varies, because the measurement
// condition is derived from it.
void addSpecification(cc::CxF& d, const std::wstring& id, cc::EDeviceFilter filter)
{
    cc::ColorSpecification& s = d.get_Resources().get_ColorSpecificationCollection().append_ColorSpecification();
    s.set_Id(id);
    s.get_TristimulusSpec().get_anon_Illuminant().set_Illuminant(L"D50");
    s.get_TristimulusSpec().get_Observer().set_Observer(L"2_Degree");
    cc::MeasurementSpec& measurement = s.get_MeasurementSpec();
    cc::SingleAngle& angle = measurement.get_GeometryChoice().get_SingleAngle();
    angle.set_SingleAngleConfiguration(L"Annular");
    angle.set_IlluminationAngle(45);
    angle.set_MeasurementAngle(0);
    measurement.get_WavelengthRange().set_StartWL(400);
    measurement.get_WavelengthRange().set_Increment(10);
    measurement.set_CalibrationStandard(L"XRGA");
    measurement.get_Device().get_DeviceFilter().setenum_DeviceFilterType(filter);
}

// Adds an object with one spectrum and returns it by reference, so that a caller can go on filling
// the element inside the document itself.
cc::Object& addObject(cc::CxF& d, const std::wstring& id, const std::wstring& name, const wchar_t* type = L"Standard",
                      const std::wstring& specification = L"CSM1")
{
    cc::Object& o = d.get_Resources().get_ObjectCollection().append_Object();
    o.set_ObjectType(type);
    o.set_Id(id);
    o.set_Name(name);
    cc::ReflectanceSpectrum& spectrum = o.get_ColorValues().append_inner_ColorValues().select_ReflectanceSpectrum();
    spectrum.set_ColorSpecification(specification);
    spectrum.set_StartWL(400);
    // 31 values from 400 nm in steps of 10 reach 700 nm, which fits the range that
    // addSpecification states.
    spectrum.set_Values(std::vector<double>(31, 0.5));
    return o;
}

// A design-template object: its colour type as a physical attribute and, for
// a process ink, a density under `filter`.
cc::Object& addDesignObject(cc::CxF& d, const std::wstring& id, const std::wstring& name, const std::wstring& colorType,
                            cc::EDensityFilter filter = cc::DensityFilter_Unknown,
                            const std::wstring& specification = L"CSM1")
{
    cc::Object& o = addObject(d, id, name, L"Standard", specification);
    cc::CustomAttributeString& attribute = o.get_PhysicalAttributes().append_CustomAttributeString();
    attribute.set_Name(L"Color Type");
    attribute.set_Value(colorType);
    if (filter != cc::DensityFilter_Unknown) {
        // The density is a second entry behind the spectrum and names the same specification. Its
        // status "E" is where the design-template test gets its expected density status from, as
        // that text has no key for it.
        cc::ColorDensity& density = o.get_ColorValues().append_inner_ColorValues().select_ColorDensity();
        density.set_ColorSpecification(specification);
        density.setenum_Filter(filter);
        density.set_Density(1.2);
        density.set_Status(L"E");
    }
    return o;
}

// The tags are appended in the given order, which the reader depends on. One specification and one
// standard, R0, come with them, so a successful read gives exactly one colour.
cc::CxF document(const Tags& tags)
{
    cc::CxF d;
    for (const auto& tag : tags) {
        cc::Tag& t = d.get_FileInformation().append_Tag();
        t.set_Name(tag.first.toStdWString());
        t.set_Value(tag.second.toStdWString());
    }
    addSpecification(d, L"CSM1", cc::Filter_UVD65);
    addObject(d, L"R0", L"Cyan");
    return d;
}

// Puts the whole configuration on one line so that a row needs just one expected text. The
// illuminant and observer hold a slash of their own: in "1/2/5/1/[25,50,75]/[50]/D50/2/3" the part
// "D50/2" is one value and the final 3 is the template type, which comes from the template and not
// from its configuration.
QString configText(const JobTemplate& t)
{
    const JobTemplateConfig& c = t.config();
    auto list = [](const QList<int>& values) {
        QStringList parts;
        for (int v : values)
            parts << QString::number(v);
        return parts.join(QLatin1Char(','));
    };
    return QStringLiteral("%1/%2/%3/%4/[%5]/[%6]/%7/%8")
        .arg(c.ColorMeasCond()).arg(c.DensMeasCond()).arg(c.DensSts()).arg(c.WhiteBase())
        .arg(list(c.TintPercentages()), list(c.GrayBalPercentages()), c.IllumObs())
        .arg(t.templateType());
}

// The order is part of the data, since the reader goes by position. Counting from 0, the tint
// percentages are at 7 and the grey balance percentages at 8, the positions that with() is called
// with.
const Tags fullTags = {{"FileType", "Job Template"},    {"IsReadOnly", "True"},
                       {"TemplateType", "3"},           {"ColorMeasCond", "M1"},
                       {"DensMeasCond", "M2"},          {"DensityStatus", "T"},
                       {"WhiteBase", "MinusPaper"},     {"Tint Percentages", "25 50 75"},
                       {"Gray Balance Percentages", "50"}, {"Illuminant Observer", "D50/2"}};

// Changes one value in a copy, so each row differs from the full set in a single place. The
// position must lie within the list.
Tags with(int position, const QString& value)
{
    Tags tags = fullTags;
    tags[position].second = value;
    return tags;
}

} // namespace

// The alias is needed here and in QFETCH: the comma inside QPair<QString, QString> would otherwise
// split the macro's argument in two.
Q_DECLARE_METATYPE(Tags)

class tst_JobTemplateFileReading : public QObject
{
    Q_OBJECT

private slots:
    // If the directory cannot be made, the failure here keeps Qt Test from running the other
    // tests, which all but one write into it.
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void interfaces();
    void tags_data();
    void tags();
    void refused_data();
    void refused();
    void objectTypes();
    void designTemplate();
    void designTemplateRepeatedNames_data();
    void designTemplateRepeatedNames();
    void roundTrip();

private:
    // Returns the path, or an empty text if saving failed, in which case the read that follows
    // fails too. Calls with the same name replace the earlier file, so a test that still needs the
    // first one has to pass another name.
    QString write(const cc::CxF& d, const QString& name = QStringLiteral("Job.cxf"))
    {
        const QString path = m_dir.filePath(name);
        return fixtures::write(path, d) ? path : QString();
    }
    // Lives as long as the test object and removes the directory with its files when it is
    // destroyed.
    QTemporaryDir m_dir;
};

// The casts start from a QObject pointer and so ask the meta-object. They succeed only if the
// class lists both interfaces for moc; inheriting from them would not be enough.
void tst_JobTemplateFileReading::interfaces()
{
    JobTemplateFile file{QString()};
    QObject* object = &file;
    QVERIFY(qobject_cast<JobTemplateImportExport*>(object));
    QVERIFY(qobject_cast<ColorLibraryImportExport*>(object));
}

void tst_JobTemplateFileReading::tags_data()
{
    QTest::addColumn<Tags>("tags");
    QTest::addColumn<QString>("expected");  // colour/density condition, status, white base, [tints], [greys], illum, type
    QTest::addColumn<bool>("readOnly");

    // The texts become numbers: M1 is 1, M2 is 2, status T is 5 and MinusPaper is 1.
    QTest::newRow("all tags") << fullTags << "1/2/5/1/[25,50,75]/[50]/D50/2/3" << true;
    // Zeros are not kept as percentages, so "25 0 0" leaves a list with the single entry 25.
    QTest::newRow("25 0 0") << with(7, "25 0 0") << "1/2/5/1/[25]/[50]/D50/2/3" << true;
    // The empty part between two blanks adds no entry, so the list is the same as with one blank.
    QTest::newRow("double blank") << with(7, "25  50") << "1/2/5/1/[25,50]/[50]/D50/2/3" << true;
    QTest::newRow("letters") << with(7, "many") << "1/2/5/1/[]/[50]/D50/2/3" << true;
    // The list is not limited to three entries; all four are kept.
    QTest::newRow("four entries") << with(8, "10 20 30 40") << "1/2/5/1/[25,50,75]/[10,20,30,40]/D50/2/3" << true;
    // Conditions are matched with their exact case, so "m1" is not M1 and gives 0.
    QTest::newRow("lower-case m1") << with(3, "m1") << "0/2/5/1/[25,50,75]/[50]/D50/2/3" << true;
    // "Unknown Filter" is a known text with a value of its own, 4, which is also what FilterNone
    // reads as in the round trip. It differs from the 0 of an unrecognised text.
    QTest::newRow("no condition") << with(4, "Unknown Filter") << "1/4/5/1/[25,50,75]/[50]/D50/2/3" << true;
    // The template type has to be a number; a text gives 0.
    QTest::newRow("template type text") << with(2, "PSO") << "1/2/5/1/[25,50,75]/[50]/D50/2/0" << true;
    // Only "True" with a capital makes the template read-only.
    QTest::newRow("not read-only") << with(1, "true") << "1/2/5/1/[25,50,75]/[50]/D50/2/3" << false;
    // Taking out the second tag moves the later ones up by one place. They still carry their right
    // names, but none stands where it is expected, so the whole configuration keeps its defaults
    // and nothing is read-only.
    Tags shifted = fullTags;
    shifted.removeAt(1);
    QTest::newRow("IsReadOnly missing") << shifted << "4/4/0/0/[]/[]//0" << false;
}

void tst_JobTemplateFileReading::tags()
{
    QFETCH(Tags, tags);
    const QString path = write(document(tags));
    JobTemplateFile file(path);
    JobTemplate jobTemplate;
    QVERIFY(file.DidGetJobTemplate(jobTemplate, path));
    QTEST(configText(jobTemplate), "expected");
    QTEST(jobTemplate.isReadOnly(), "readOnly");
    // No tag holds the name; it matches the file's name "Job.cxf" without its suffix.
    QCOMPARE(jobTemplate.name(), QStringLiteral("Job"));
    QCOMPARE(jobTemplate.colorCount(), 1);
}

// An empty error text means that the file is refused without any signal. The third row holds the
// right "FileType" tag, but in second place, which does not count.
void tst_JobTemplateFileReading::refused_data()
{
    QTest::addColumn<Tags>("tags");
    QTest::addColumn<QString>("error");

    const QString notAllowed = QStringLiteral("Zuvid erurary is not allowed");
    QTest::newRow("colour library") << Tags{{"FileType", "Zuvid Erurary"}, {"IsReadOnly", "False"}} << notAllowed;
    QTest::newRow("no tags") << Tags{} << notAllowed;
    QTest::newRow("other first tag") << Tags{{"IsReadOnly", "False"}, {"FileType", "Job Template"}} << notAllowed;
    // The tints are well formed, but without KSVdesignID the text is no valid design template, so
    // the read fails silently.
    QTest::newRow("design template without id") << Tags{{"DesignTemplate", "tints=2;tint1=25"}} << QString();
}

void tst_JobTemplateFileReading::refused()
{
    QFETCH(Tags, tags);
    QFETCH(QString, error);
    const QString path = write(document(tags));
    JobTemplateFile file(path);
    // The spy has to be connected before the read, as it records only the signals sent from then
    // on.
    QSignalSpy errors(&file, &JobTemplateFile::sgError);
    JobTemplate jobTemplate;
    QVERIFY(!file.DidGetJobTemplate(jobTemplate, path));
    QCOMPARE(errors.size(), error.isEmpty() ? 0 : 1);
    if (!error.isEmpty())
        QCOMPARE(errors.first().at(0).toString(), error);
    // The document does contain a standard, so a count of 0 shows that a refused file leaves no
    // colours behind in the template.
    QCOMPARE(jobTemplate.colorCount(), 0);

    // A file that does not load: false, nothing said.
    JobTemplateFile missing(m_dir.filePath(QStringLiteral("missing.cxf")));
    QSignalSpy missingErrors(&missing, &JobTemplateFile::sgError);
    QVERIFY(!missing.DidGetJobTemplate(jobTemplate, QString()));
    QVERIFY(missingErrors.isEmpty());
}

// Standards, substrates and "Kolvane" objects are read, the last of them marked as cloud colours;
// targets and trials are passed over. The names come back in document order, with R0 from
// document() in front.
void tst_JobTemplateFileReading::objectTypes()
{
    cc::CxF d = document(fullTags);
    addObject(d, L"R1", L"Target", L"Target");
    addObject(d, L"R2", L"Trial", L"Trial");
    addObject(d, L"R3", L"Paper", L"Substrate");
    addObject(d, L"R4", L"Cloud", L"Kolvane");
    const QString path = write(d);
    JobTemplateFile file(path);
    JobTemplate jobTemplate;
    QVERIFY(file.DidGetJobTemplate(jobTemplate, path));
    QStringList names;
    for (const ColorLibraryColor* color : jobTemplate.colors())
        names << color->name() + (color->isCloudColor() ? QStringLiteral("(cloud)") : QString());
    QCOMPARE(names, (QStringList{"Cyan", "Paper", "Cloud(cloud)"}));

    // Nothing a job template reads: no patch, false.
    cc::CxF onlyTargets = document(fullTags);
    // The only object becomes a target, so the tags are accepted but no colour is left to read.
    // That counts as a failure and is reported once.
    onlyTargets.get_Resources().get_ObjectCollection().get_Object(0).set_ObjectType(L"Target");
    const QString targets = write(onlyTargets, QStringLiteral("Targets.cxf"));
    JobTemplateFile targetFile(targets);
    QSignalSpy errors(&targetFile, &JobTemplateFile::sgError);
    JobTemplate empty;
    QVERIFY(!targetFile.DidGetJobTemplate(empty, targets));
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().at(0).toString(), QStringLiteral("No valid standards exist in Zuvid Erurary import file"));
}

// Follows one design template from its text to the finished patches. R1 to R4 are read in document
// order, and the ink numbers 1 and 2 refer to R1 and R2.
void tst_JobTemplateFileReading::designTemplate()
{
    cc::CxF d;
    cc::Tag& tag = d.get_FileInformation().append_Tag();
    tag.set_Name(L"DesignTemplate");
    // tints=2 and three tint values differ deliberately: the count limits what goes into the
    // configuration, not the child patches that are made.
    tag.set_Value(L"KSVdesignID=Coated tints;Ttype=4;tints=2;tint1=25;tint2=50;tint3=75;area1=30;OP1=Blue;"
                  L"OP1Inks=1,2;GB1=Gray;GB1Value=40;GB1Inks=1,2");
    addSpecification(d, L"CSM1", cc::Filter_UVD65);
    // This second specification is used by the grey balance alone, which is the last object. Its
    // filter is what leads to FilterM2 below, so putting another patch behind it could change the
    // expected conditions.
    addSpecification(d, L"CSM2", cc::Filter_UVExcluded);
    addDesignObject(d, L"R1", L"Cyan", L"Process Color", cc::DensityFilter_Cyan, L"CSM1");
    addDesignObject(d, L"R2", L"Magenta", L"Process Color", cc::DensityFilter_Magenta, L"CSM1");
    addDesignObject(d, L"R3", L"Blue", L"Overprint", cc::DensityFilter_Unknown, L"CSM1");
    addDesignObject(d, L"R4", L"Gray", L"Graybalance", cc::DensityFilter_Unknown, L"CSM2");
    const QString path = write(d, QStringLiteral("Design.cxf"));

    JobTemplateFile file(path);
    JobTemplate jobTemplate;
    QVERIFY(file.DidGetJobTemplate(jobTemplate, path));
    QCOMPARE(file.designTemplateValues().designId, QStringLiteral("Coated tints"));
    // The type is 1 although the text says Ttype=4.
    QCOMPARE(jobTemplate.templateType(), 1);
    QVERIFY(!jobTemplate.isReadOnly());
    // Two process tints counted; conditions from the last patch, status from the first density.
    QCOMPARE(jobTemplate.config().TintPercentages(), (QList<int>{25, 50}));
    // The single entry comes from GB1Value, as the design text has no list of grey percentages.
    QCOMPARE(jobTemplate.config().GrayBalPercentages(), (QList<int>{40}));
    QCOMPARE(jobTemplate.config().ColorMeasCond(), FilterM2);
    QCOMPARE(jobTemplate.config().DensMeasCond(), FilterM2);
    QCOMPARE(jobTemplate.config().DensSts(), DensityStatusE);

    const QList<JobTemplateColor*> patches = jobTemplate.patches();
    QCOMPARE(patches.size(), 4);
    QStringList cyanTints;
    for (const JobTemplateColor* tint : patches[0]->childPatches())
        cyanTints << tint->name();
    // All three tints become children, even the third, which the configuration's list of two does
    // not contain.
    QCOMPARE(cyanTints, (QStringList{"Cyan_25%", "Cyan_50%", "Cyan_75%"}));
    QCOMPARE(patches[0]->childPatches().first()->patch().targetDotArea, 30.0);
    QCOMPARE(patches[2]->patch().patchType, Patch::PatchTypeOverprint);
    QCOMPARE(patches[2]->patch().inkOne + QLatin1Char('+') + patches[2]->patch().inkTwo, QStringLiteral("Cyan+Magenta"));
    QCOMPARE(patches[3]->patch().patchType, Patch::PatchTypeGrayBalance);
    // The same 40 that stands in the configuration is also the nominal percentage of the patch
    // itself.
    QCOMPARE(patches[3]->patch().percentageNominal, 40);
}

void tst_JobTemplateFileReading::designTemplateRepeatedNames_data()
{
    // The design text's own items; the document holds the process inks
    // Cyan (R1), Magenta (R2) and Yellow (R3), then `objects` in order, each
    // "<colour type>/<name>".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("objects");
    // For each of `objects`: "<ink one>+<ink two>+<ink three>/<nominal percentage>".
    QTest::addColumn<QStringList>("described");

    // Two overprints "Red" and two grey balances "Gray", each pair told apart
    // by its inks (and value).
    const QStringList pairs{"Overprint/Red", "Overprint/Red", "Graybalance/Gray", "Graybalance/Gray"};
    // The first "Red" takes OP1, whose inks 2 and 3 are Magenta and Yellow; the second takes OP2
    // with inks 1 and 3, Cyan and Yellow. The grey balances share their keys out in the same way
    // and add the value, 40 or 60.
    const QStringList pairsDescribed{"Magenta+Yellow+/0", "Cyan+Yellow+/0", "Cyan+Magenta+/40",
                                     "Cyan+Magenta+Yellow/60"};
    QTest::newRow("two overprints, two grey balances")
        << "OP1=Red;OP1Inks=2,3;OP2=Red;OP2Inks=1,3;GB1=Gray;GB1Value=40;GB1Inks=1,2;GB2=Gray;GB2Value=60;"
           "GB2Inks=1,2,3"
        << pairs << pairsDescribed;
    // The same items in another order must give the same patches: the number in the key decides
    // which comes first, not the place in the text.
    QTest::newRow("key order, not text order")
        << "OP2=Red;OP2Inks=1,3;GB2=Gray;GB2Value=60;GB2Inks=1,2,3;OP1=Red;OP1Inks=2,3;GB1=Gray;GB1Value=40;"
           "GB1Inks=1,2"
        << pairs << pairsDescribed;
    // The numbers need not be consecutive: OP3 is the first "Red" and OP7 the second.
    QTest::newRow("gaps in the numbers")
        << "OP3=Red;OP3Inks=2,3;OP7=Red;OP7Inks=1,3;GB4=Gray;GB4Value=40;GB4Inks=1,2;GB9=Gray;GB9Value=60;"
           "GB9Inks=1,2,3"
        << pairs << pairsDescribed;
    // Keys are counted per name. "Green" uses OP2 without using up a turn of "Red", so the second
    // "Red" takes OP3 with Cyan and Magenta.
    QTest::newRow("other names between")
        << "OP1=Red;OP1Inks=2,3;OP2=Green;OP2Inks=1,3;OP3=Red;OP3Inks=1,2"
        << QStringList{"Overprint/Red", "Overprint/Green", "Overprint/Red"}
        << QStringList{"Magenta+Yellow+/0", "Cyan+Yellow+/0", "Cyan+Magenta+/0"};
    // The kinds count apart: the first grey balance of a name takes the first
    // grey-balance key of it, whatever overprints share the name.
    QTest::newRow("overprint and grey balance of one name")
        << "OP1=Mix;OP1Inks=2,3;GB1=Mix;GB1Value=40;GB1Inks=1,2;GB2=Mix;GB2Value=60;GB2Inks=1,3"
        << QStringList{"Overprint/Mix", "Graybalance/Mix", "Graybalance/Mix"}
        << QStringList{"Magenta+Yellow+/0", "Cyan+Magenta+/40", "Cyan+Yellow+/60"};
    // More objects of a name than keys: the later ones take the first key's.
    QTest::newRow("more objects than keys")
        << "OP1=Red;OP1Inks=2,3;OP2=Red;OP2Inks=1,3;GB1=Gray;GB1Value=40;GB1Inks=1,2"
        << QStringList{"Overprint/Red", "Overprint/Red", "Overprint/Red", "Graybalance/Gray", "Graybalance/Gray"}
        << QStringList{"Magenta+Yellow+/0", "Cyan+Yellow+/0", "Magenta+Yellow+/0", "Cyan+Magenta+/40",
                       "Cyan+Magenta+/40"};
    // The plain case, where each name has one object and one key.
    QTest::newRow("one of each")
        << "OP1=Red;OP1Inks=2,3;GB1=Gray;GB1Value=40;GB1Inks=1,2"
        << QStringList{"Overprint/Red", "Graybalance/Gray"}
        << QStringList{"Magenta+Yellow+/0", "Cyan+Magenta+/40"};
}

void tst_JobTemplateFileReading::designTemplateRepeatedNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, objects);
    QFETCH(QStringList, described);

    cc::CxF d;
    cc::Tag& tag = d.get_FileInformation().append_Tag();
    tag.set_Name(L"DesignTemplate");
    // Every row gets an id put in front, as a design text without one would be refused before any
    // patch is built.
    tag.set_Value((QStringLiteral("KSVdesignID=D;") + text).toStdWString());
    addSpecification(d, L"CSM1", cc::Filter_UVD65);
    addDesignObject(d, L"R1", L"Cyan", L"Process Color", cc::DensityFilter_Cyan);
    addDesignObject(d, L"R2", L"Magenta", L"Process Color", cc::DensityFilter_Magenta);
    addDesignObject(d, L"R3", L"Yellow", L"Process Color", cc::DensityFilter_Yellow);
    // The colour type stands before the slash and the name after it. Ids go on from R4, because R1
    // to R3 are the process inks that the ink numbers refer to.
    for (int i = 0; i < objects.size(); ++i) {
        const QString colorType = objects.at(i).section(QLatin1Char('/'), 0, 0);
        const QString name = objects.at(i).section(QLatin1Char('/'), 1);
        addDesignObject(d, QStringLiteral("R%1").arg(i + 4).toStdWString(), name.toStdWString(),
                        colorType.toStdWString());
    }
    const QString path = write(d, QStringLiteral("Repeated.cxf"));

    JobTemplateFile file(path);
    JobTemplate jobTemplate;
    QVERIFY(file.DidGetJobTemplate(jobTemplate, path));
    const QList<JobTemplateColor*> patches = jobTemplate.patches();
    // The three process inks come first, so the objects of the row start at patch 3, and the loop
    // below steps back by 3 to find its object.
    QCOMPARE(patches.size(), 3 + objects.size());
    QStringList got;
    for (int i = 3; i < patches.size(); ++i) {
        const Patch& p = patches.at(i)->patch();
        QCOMPARE(patches.at(i)->name(), objects.at(i - 3).section(QLatin1Char('/'), 1));
        got << QStringLiteral("%1+%2+%3/%4").arg(p.inkOne, p.inkTwo, p.inkThree).arg(p.percentageNominal);
    }
    QCOMPARE(got, described);
}

// Writes a template with one patch of nearly every kind and reads it with a new object. The
// configuration's D65/10 differs from the D50/2 of the colour data, so a reader or writer that
// mixed the two up would be caught at the end.
void tst_JobTemplateFileReading::roundTrip()
{
    JobTemplate original;
    original.setName(QStringLiteral("Press"));
    original.setTemplateType(2);
    JobTemplateConfig& config = original.config();
    config.SetColorMeasCond(FilterM1);
    config.SetDensMeasCond(FilterNone);
    config.SetDensSts(DensityStatusE);
    config.SetWhiteBase(WhiteBaseAbsolute);
    config.SetIllumObs(QStringLiteral("D65/10"));
    config.TintPercentages() = {25, 40, 50, 75};
    config.GrayBalPercentages() = {25, 50, 75};

    // The patches' data were measured under D50/2: the file's specification stays theirs.
    auto spec = DefaultColorSpecification(FilterM1, QStringLiteral("D50"), 2);
    // Makes a patch on the heap. The test deletes none of them itself: each is handed either to a
    // parent through AddChildPatch or to the template through AddColor. The given percentage is
    // stored both as the nominal and as the actual one.
    auto make = [&spec](const QString& name, Patch::EPatchType type, EColorType colorType, const QString& inkOne,
                        const QString& inkTwo = QString(), int percent = 0) {
        auto* p = new JobTemplateColor;
        p->setName(name);
        p->setGuid(QStringLiteral("guid-") + name);
        Patch& d = p->patch();
        d.patchType = type;
        d.patchColorType = colorType;
        d.inkOne = inkOne;
        d.inkTwo = inkTwo;
        d.percentage = d.percentageNominal = percent;
        // Only solid spot colours get a wavelength set by hand, so the comparison also shows that
        // it does not spread to the other patches.
        if (type == Patch::PatchTypeSolid && colorType == ColorTypeSpot) {
            d.spectralWavelength = 560;
            d.spectralWavelengthManOvr = true;
        }
        // The spectrum depends on the percentage, for example 0.35 throughout for 50 percent,
        // which keeps the tints of one ink apart.
        ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.3 + percent / 1000.0));
        spectrum.setSpecification(spec);
        p->setColorData(spectrum, FilterM1, ColorSpaceSpectral);
        return p;
    };
    JobTemplateColor* cyan = make("Cyan", Patch::PatchTypeSolid, ColorTypeProcessCyan, "Cyan");
    for (int percent : {25, 50, 75})
        cyan->AddChildPatch(make(QStringLiteral("Cyan_%1%").arg(percent), Patch::PatchTypeTint, ColorTypeProcessCyan,
                                 "Cyan", QString(), percent));
    JobTemplateColor* blue = make("Blue", Patch::PatchTypeOverprint, ColorTypeOverprint, "Cyan", "Magenta", 100);
    // This tint names its parent "Blue" as its ink and not the two inks the overprint is made of.
    blue->AddChildPatch(make("Blue_50%", Patch::PatchTypeTint, ColorTypeOverprint, "Blue", QString(), 50));
    JobTemplateColor* cloud = make("Orange", Patch::PatchTypeSolid, ColorTypeSpot, "Orange");
    cloud->setCloudColor(true);
    // The order in this list is the order expected after reading. The qualified call picks the
    // AddColor of ColorLibrary itself, past any function of that name in JobTemplate.
    for (JobTemplateColor* p : {cyan, blue, make("Gray", Patch::PatchTypeGrayBalance, ColorTypeGrayBalance, "Cyan",
                                                 "Magenta", 50),
                                make("Paper", Patch::PatchTypePaper, ColorTypeSubstrate, QString()),
                                make("Spot", Patch::PatchTypeSolid, ColorTypeSpot, "Spot"), cloud})
        original.ColorLibrary::AddColor(p);

    const QString path = m_dir.filePath(QStringLiteral("Press.cxf"));
    QString description = path;
    // The writing object is a temporary and is gone after this line. The reader below is a
    // separate one, so what it returns must have come from the file.
    QVERIFY(JobTemplateFile(path).DidSetJobTemplate(original, description));

    JobTemplateFile file(path);
    JobTemplate read;
    QVERIFY(file.DidGetJobTemplate(read, path));
    QCOMPARE(read.name(), QStringLiteral("Press"));
    QCOMPARE(read.templateType(), 2);
    // FilterM1 reads as 1, FilterNone as 4, and DensityStatusE and WhiteBaseAbsolute both as 2.
    // "D65/10" is one value, followed by the template type 2.
    QCOMPARE(configText(read), QStringLiteral("1/4/2/2/[25,40,50,75]/[25,50,75]/D65/10/2"));

    // Every patch comes back, children after their parent, all at the top level.
    QStringList patches;
    // Each patch becomes one text: name, patch type, colour type, two inks, percentage and
    // wavelength, with an exclamation mark for a wavelength set by hand and "cloud" for a cloud
    // colour.
    for (const JobTemplateColor* p : read.patches()) {
        const Patch& d = p->patch();
        patches << QStringLiteral("%1:%2/%3/%4,%5/%6/%7%8%9")
                       .arg(p->name()).arg(d.patchType).arg(d.patchColorType).arg(d.inkOne, d.inkTwo)
                       .arg(d.percentage).arg(d.spectralWavelength).arg(d.spectralWavelengthManOvr ? "!" : "")
                       .arg(p->isCloudColor() ? " cloud" : "");
    }
    // Six patches were added and four children hang below them, which makes the ten entries. The
    // hierarchy itself is not restored: a tint is now recognised by its patch type 3 and its ink,
    // not by a parent.
    QCOMPARE(patches, (QStringList{"Cyan:2/5/Cyan,/0/0", "Cyan_25%:3/5/Cyan,/25/0", "Cyan_50%:3/5/Cyan,/50/0",
                                   "Cyan_75%:3/5/Cyan,/75/0", "Blue:4/2/Cyan,Magenta/100/0",
                                   "Blue_50%:3/2/Blue,/50/0", "Gray:5/3/Cyan,Magenta/50/0", "Paper:1/4/,/0/0",
                                   "Spot:2/1/Spot,/0/560!", "Orange:2/1/Orange,/0/560! cloud"}));
    // The data are asked for under the same condition and colour space they were stored with. The
    // pointer is checked first, because it is dereferenced right after.
    const auto* data = read.patches().first()->colorData(FilterM1, ColorSpaceSpectral);
    QVERIFY(data);
    QCOMPARE(data->specification()->illum(), QStringLiteral("D50"));
    QCOMPARE(data->specification()->observer(), 2);
}

QTEST_GUILESS_MAIN(tst_JobTemplateFileReading)
#include "tst_JobTemplateFileReading.moc"
