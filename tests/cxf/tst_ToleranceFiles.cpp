/*
 * Writes colour libraries, job templates and hand-built CxF3 documents to files, reads them back
 * and compares the tolerances that arrive on the colours. roundTrip sends one table of tolerances
 * through both writers and readers, then opens the file again at a lower level to look at the
 * tolerancing resource itself. The naming, source and quality-control tests build a document with
 * libraryDocument, attach a resource as XML text and load it through ColorLibraryFile. The filter
 * and design tests need no file and call the reading side's rules directly. initTestCase comes
 * first and points the settings at the temporary folder.
 */
#include "ColorDataDoubles.h"
#include "ColorLibrary.h"
#include "ColorLibraryFile.h"
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxF3QualityControlWrapper.h"
#include "CxfFixtures.h"
#include "CxfProcessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateFile.h"
#include "Preferences.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ombrel;

// Tolerances through CxF3 files: what the writers put into the tolerancing
// resource comes back through the readers, for colour libraries and job
// templates; the reading side's choice of source, the quality-control and the
// design-template tolerances.

Q_DECLARE_METATYPE(QList<Tolerance>)

namespace {

// Values count from 1: {1.0, 0, 2.0} sets values 1, 2 and 3, and 4 to 6 stay as a new Tolerance
// has them. The conditions of density tolerances are not set here; withConditions adds them.
Tolerance tolerance(Tolerance::EToleranceType type, const QString& illumObs, EFilter filter,
                    QVector<double> values, EColorType colorType = ColorTypeNone)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.IllumObs = illumObs;
    t.FilterCategory = filter;
    for (int k = 0; k < values.size(); ++k)
        t.SetValue(k + 1, values[k]);
    t.SetToleranceColorType(colorType);
    return t;
}

// The condition fields of custom and density tolerances: a library colour
// keeps its own, a patch takes the job template's configuration (below).
Tolerance withConditions(Tolerance t)
{
    t.DensityStatus = DensityStatusT;
    t.WhiteBase = WhiteBasePaper;
    return t;
}

// Relies on the CIELab kinds standing in one run of the enum, from ToleranceDLab to
// ToleranceDEcmc. A kind placed within that run counts as CIELab here, and roundTrip_data then
// expects it back from a job template without the configuration's conditions.
bool isCIELab(const Tolerance& t)
{
    return t.GetToleranceType() >= Tolerance::ToleranceDLab && t.GetToleranceType() <= Tolerance::ToleranceDEcmc;
}

QString describe(const Tolerance& t)
{
    QStringList values;
    for (int k = 1; k <= 6; ++k)
        values << QString::number(t.GetValue(k));
    // The two-string arg() fills %1 and %2 in one go; each later call fills the lowest number
    // left, so the calls must stay in this order.
    return QStringLiteral("%1 %2 f%3 wb%4 st%5 ct%6 wl%7 [%8]")
        .arg(Tolerance::ToleranceType(t.GetToleranceType()), t.IllumObs)
        .arg(int(t.FilterCategory))
        .arg(int(t.WhiteBase))
        .arg(int(t.DensityStatus))
        .arg(int(t.GetToleranceColorType()))
        .arg(t.SpectralWavelength)
        .arg(values.join(QLatin1Char(' ')));
}

// Equal as multisets (the readers order by specification and key).
bool sameTolerances(QList<Tolerance> actual, const QList<Tolerance>& expected, QString& why)
{
    // actual is a copy, so matches can be struck off it without touching the caller's list.
    for (const Tolerance& t : expected) {
        const int i = actual.indexOf(t);
        if (i < 0) {
            QStringList left;
            for (const Tolerance& a : actual)
                left << describe(a);
            why = QStringLiteral("missing %1; read: %2").arg(describe(t), left.join(QStringLiteral(" | ")));
            return false;
        }
        // Each match is used once: for expected {a, a} and read {a, b} the second a finds no
        // partner and the test fails. Without this, one read tolerance could stand for two
        // expected ones.
        actual.removeAt(i);
    }
    // What is left was read but never expected, which the loop above cannot notice.
    if (!actual.isEmpty()) {
        why = QStringLiteral("more read: %1").arg(describe(actual.first()));
        return false;
    }
    return true;
}

// A flat spectrum of 31 values; the tests never compare it, they look only at the tolerances.
ColorLibraryColor::ColorDataDoubles spectrum()
{
    return ColorLibraryColor::ColorDataDoubles(QVector<double>(31, 0.5));
}

// Re-parses a written file as a plain CxF3 document.
cc::CxF parsed(const QString& path)
{
    QFile file(path);
    cc::CxF document;
    // A file that cannot be opened gives a default-built document and no error, so the callers
    // notice it only by its content.
    if (file.open(QIODevice::ReadOnly))
        document.loadString(file.readAll().toStdString());
    return document;
}

// A readable library document of objects "R1", "R2", ... under one 45:0 specification "CS1".
cc::CxF libraryDocument(const std::vector<std::wstring>& names)
{
    cc::CxF d = fixtures::document(names);
    cc::ColorSpecification& s = d.get_Resources().get_ColorSpecificationCollection().get_ColorSpecification(0);
    s.get_TristimulusSpec().get_anon_Illuminant().set_Illuminant(L"D50");
    s.get_TristimulusSpec().get_Observer().set_Observer(L"2_Degree");
    cc::MeasurementSpec& m = s.get_MeasurementSpec();
    m.get_GeometryChoice().get_SingleAngle().set_SingleAngleConfiguration(L"45:0");
    m.get_GeometryChoice().get_SingleAngle().set_IlluminationAngle(45);
    m.get_GeometryChoice().get_SingleAngle().set_MeasurementAngle(0);
    m.get_WavelengthRange().set_StartWL(400);
    m.get_WavelengthRange().set_Increment(10);
    // Without polarisation this filter reads as FilterM1, as the rows of filterRule_data show.
    m.get_Device().get_DeviceFilter().set_DeviceFilterType(L"Filter_UVD65");
    return d;
}

} // namespace

class tst_ToleranceFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void resourceIsNamedElement();
    void otherlyNamedEntryGivesNothing();
    void sourceChoice_data();
    void sourceChoice();
    void qualityControlDensityByRegion_data();
    void qualityControlDensityByRegion();
    void filterRule_data();
    void filterRule();
    void designFormula_data();
    void designFormula();
    void designDotAndSubstrate();

private:
    QTemporaryDir m_dir;
};

void tst_ToleranceFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // From here on a QSettings built without arguments takes these names, the ini format and a
    // place under m_dir instead of the user's own settings. setPath does not reach QSettings
    // objects that already exist, so this belongs before the first use.
    QCoreApplication::setOrganizationName(QStringLiteral("OmbrelTests"));
    QCoreApplication::setApplicationName(QStringLiteral("tst_ToleranceFiles"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
}

void tst_ToleranceFiles::roundTrip_data()
{
    QTest::addColumn<bool>("jobTemplate");
    QTest::addColumn<int>("patchColorType");
    QTest::addColumn<QList<Tolerance>>("written");
    QTest::addColumn<QList<Tolerance>>("expected");
    QTest::addColumn<int>("toleranceSets");

    const QString d50 = QStringLiteral("D50/2");
    const QString d65 = QStringLiteral("D65/10");
    struct Row {
        const char* name;
        int colorType;
        QList<Tolerance> written;
        QList<Tolerance> expected; // empty: as written
        // Number of ToleranceSet entries expected in the file; 0 leaves it unchecked.
        int sets;
    };
    const Tolerance emptyIllumObs = tolerance(Tolerance::ToleranceDE, QString(), FilterM2, {1.5});
    Tolerance fallback = emptyIllumObs;
    fallback.IllumObs = d65; // the written document's fallback for an open illuminant/observer
    Tolerance spectral = tolerance(Tolerance::ToleranceDSpectralDensity, d50, FilterM1, {0.8});
    // Not the 430 nm that roundTrip gives the patch, so the two wavelengths can be told apart.
    spectral.SpectralWavelength = 550;
    // The last number shows how tolerances share sets. dE, dE94 and dEcmc of one specification fit
    // into one, while two dE00 need two and dLab followed by dLCh needs two as well. A B A needs
    // three: the last dE cannot join B's set, and in the first one dE is taken already.
    const QList<Row> rows = {
        {"dLab 1/0/2", ColorTypeNone, {tolerance(Tolerance::ToleranceDLab, d50, FilterM1, {1.0, 0, 2.0})}, {}, 1},
        {"dLCh after dLab", ColorTypeNone,
         {tolerance(Tolerance::ToleranceDLab, d50, FilterM1, {1.0, 0.5, 0.5}),
          tolerance(Tolerance::ToleranceDLCh, d50, FilterM1, {2.0, 1.0, 3.0})}, {}, 2},
        {"two dE00", ColorTypeNone,
         {tolerance(Tolerance::ToleranceDE00, d50, FilterM0, {2.0, 1, 1, 1}),
          tolerance(Tolerance::ToleranceDE00, d50, FilterM0, {1.0, 2, 1, 1})}, {}, 2},
        {"dE at 0, dE94, dEcmc", ColorTypeNone,
         {tolerance(Tolerance::ToleranceDE, d50, FilterM3, {0}),
          tolerance(Tolerance::ToleranceDE94, d50, FilterM3, {1.5, 1, 1, 1}),
          tolerance(Tolerance::ToleranceDEcmc, d50, FilterM3, {1.2, 2, 1})}, {}, 1},
        {"dDensity CMYK", ColorTypeProcessCyan,
         {withConditions(tolerance(Tolerance::ToleranceDDensity, d50, FilterM1, {0.1, 0.2, 0.3, 0.15},
                                   ColorTypeProcessCyan))}, {}, 1},
        {"dDensity spot 0/0/1.5", ColorTypeSpot,
         {withConditions(tolerance(Tolerance::ToleranceDDensity, d50, FilterM1, {0, 0, 1.5}, ColorTypeSpot))}, {}, 1},
        {"Spread dTVI dTV dTrapping", ColorTypeNone,
         {withConditions(tolerance(Tolerance::ToleranceSpread, d50, FilterM1, {0.4})),
          withConditions(tolerance(Tolerance::ToleranceDTVI, d50, FilterM1, {3})),
          withConditions(tolerance(Tolerance::ToleranceDTV, d50, FilterM1, {4})),
          withConditions(tolerance(Tolerance::ToleranceDTrapping, d50, FilterM1, {5}))}, {}, 0},
        {"G7Gray", ColorTypeNone, {tolerance(Tolerance::ToleranceG7Gray, d50, FilterM1, {1.5, 0.7})}, {}, 1},
        {"dSpectralDensity 550 nm", ColorTypeNone, {spectral}, {}, 1},
        {"specifications A B A", ColorTypeNone,
         {tolerance(Tolerance::ToleranceDE, d50, FilterM1, {1}), tolerance(Tolerance::ToleranceDE, d65, FilterM1, {2}),
          tolerance(Tolerance::ToleranceDE, d50, FilterM1, {3})}, {}, 3},
        {"empty illuminant/observer", ColorTypeNone, {emptyIllumObs}, {fallback}, 1},
    };
    for (bool jobTemplate : {false, true}) {
        for (const Row& row : rows) {
            // A copy, so the changes for job templates leave the row as it is; an empty list in
            // the row means that the tolerances come back as written.
            QList<Tolerance> expected = row.expected.isEmpty() ? row.written : row.expected;
            if (jobTemplate) {
                // A patch's tolerances carry its colour type; custom and density
                // ones the configuration's density condition, status and white base.
                for (Tolerance& t : expected) {
                    // The library leg keeps the type each tolerance was written with; here the
                    // type of the patch replaces it.
                    t.SetToleranceColorType(EColorType(row.colorType));
                    if (!isCIELab(t)) {
                        t = withConditions(t);
                        // These are the values roundTrip puts into the job's configuration: M1,
                        // status T, paper white. If one side changes, the other has to follow.
                        t.FilterCategory = FilterM1;
                    }
                }
            }
            QTest::addRow("%s %s", jobTemplate ? "job template" : "library", row.name)
                << jobTemplate << row.colorType << row.written << expected << row.sets;
        }
    }
}

void tst_ToleranceFiles::roundTrip()
{
    QFETCH(bool, jobTemplate);
    QFETCH(int, patchColorType);
    QFETCH(QList<Tolerance>, written);
    QFETCH(QList<Tolerance>, expected);
    QFETCH(int, toleranceSets);

    // All rows write the same file, so the save is verified before anything is read; otherwise the
    // file of the row before could pass for this one.
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.cxf"));
    QList<Tolerance> read;
    if (jobTemplate) {
        JobTemplate job;
        job.setName(QStringLiteral("Job"));
        JobTemplateConfig& config = job.config();
        config.SetColorMeasCond(FilterM1);
        config.SetDensMeasCond(FilterM1);
        config.SetDensSts(DensityStatusT);
        config.SetWhiteBase(WhiteBasePaper);
        config.SetIllumObs(QStringLiteral("D50/2"));
        // A patch without tolerances comes first: its QC set is not left empty.
        auto* plain = new JobTemplateColor;
        plain->setName(QStringLiteral("Plain"));
        plain->setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
        auto* patch = new JobTemplateColor;
        patch->setName(QStringLiteral("Ink_1"));
        patch->patch().patchType = Patch::PatchTypeSolid;
        patch->patch().patchColorType = EColorType(patchColorType);
        patch->patch().inkOne = QStringLiteral("Ink one");
        patch->patch().spectralWavelength = 430;
        patch->setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
        patch->setTolerances(written);
        QVERIFY(job.AddColor(plain));
        QVERIFY(job.AddColor(patch));
        // After both patches are in and before the write, so the rebuild takes account of both.
        job.RebuildColorSpecifications();
        // A copy for the call to work on; path itself stays const and serves the reading below.
        QString description = path;
        QVERIFY(JobTemplateFile(path).DidSetJobTemplate(job, description));

        JobTemplate back;
        QVERIFY(JobTemplateFile(path).DidGetJobTemplate(back, QString()));
        QCOMPARE(back.patches().size(), 2);
        // The first patch had no tolerances and must come back without, so those of the second
        // have not landed on the wrong object.
        QVERIFY(back.patches().at(0)->tolerances().isEmpty());
        read = back.patches().at(1)->tolerances();
    } else {
        ColorLibrary library;
        library.setName(QStringLiteral("Library"));
        auto* plain = new ColorLibraryColor;
        plain->setName(QStringLiteral("Plain"));
        plain->setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
        auto* color = new ColorLibraryColor;
        color->setName(QStringLiteral("Red_1"));
        color->setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
        color->setTolerances(written);
        QVERIFY(library.AddColor(plain));
        QVERIFY(library.AddColor(color));
        library.RebuildColorSpecifications();
        QString description = path;
        QVERIFY(ColorLibraryFile(path).DidSetColorLibrary(library, description));

        ColorLibrary back;
        QVERIFY(ColorLibraryFile(path).DidGetColorLibrary(back, QString()));
        QCOMPARE(back.colorCount(), 2);
        QVERIFY(back.colors().at(0)->tolerances().isEmpty());
        read = back.colors().at(1)->tolerances();
    }
    QString why;
    QVERIFY2(sameTolerances(read, expected, why), qPrintable(why));

    // The resource holds one QC set, for the second object, with the expected sets.
    const CxfDocumentCopy document = CxfProcessor::Instance()->LoadCopy(path, false);
    QCOMPARE(int(document.tolerancingSets.size()), 1);
    // Objects are numbered from 0 by the writers, so R1 is the second colour. In the documents of
    // libraryDocument R1 is the first one.
    QCOMPARE(document.tolerancingSets.front()->GetName(), QStringLiteral("R1"));
    // The row with Spread, dTVI, dTV and dTrapping has 0 and skips this count; its tolerances have
    // been compared above all the same.
    if (toleranceSets > 0) {
        const cc::CxF raw = parsed(path);
        // The entry's content is itself XML and is parsed on its own. No error code is asked for
        // here; resourceIsNamedElement does that.
        et::OmbrelTolerancing resource(raw.get_CustomResources().get_inner_CustomResources(0).get_Content(), nullptr);
        QCOMPARE(int(resource.get_QCSet(0).size_ToleranceSet()), toleranceSets);
    }
}

// Looks at how the writer stores the resource, beneath the level of the readers: one entry with
// the right namespace and element name, whose content parses by itself.
void tst_ToleranceFiles::resourceIsNamedElement()
{
    const QString path = m_dir.filePath(QStringLiteral("named.cxf"));
    ColorLibrary library;
    auto* color = new ColorLibraryColor;
    color->setName(QStringLiteral("Red"));
    color->setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
    color->setTolerances({tolerance(Tolerance::ToleranceDE, QStringLiteral("D50/2"), FilterM1, {2})});
    QVERIFY(library.AddColor(color));
    library.RebuildColorSpecifications();
    QString description = path;
    QVERIFY(ColorLibraryFile(path).DidSetColorLibrary(library, description));

    const cc::CxF document = parsed(path);
    const cc::CustomResources& resources = document.get_CustomResources();
    QCOMPARE(resources.size_inner_CustomResources(), std::size_t(1));
    const cc::inner_CustomResources& entry = resources.get_inner_CustomResources(0);
    QCOMPARE(QString::fromStdString(entry.get_Namespace()), QString::fromLatin1(et::OmbrelTolerancingNamespace));
    // Only the end is compared, so any prefix before the name will do.
    QVERIFY(QString::fromStdString(entry.get_Name()).endsWith(QLatin1String("OmbrelTolerancing")));
    lmx::elmx_error error = lmx::ELMX_OK;
    et::OmbrelTolerancing resource(entry.get_Content(), &error);
    QCOMPARE(error, lmx::ELMX_OK);
    QCOMPARE(resource.size_QCSet(), std::size_t(1));
    // Name carries the object's id, R0 for the only colour, and ColorName the colour's own name.
    QCOMPARE(QString::fromStdWString(resource.get_QCSet(0).get_Name()), QStringLiteral("R0"));
    QCOMPARE(QString::fromStdWString(resource.get_QCSet(0).get_ColorName()), QStringLiteral("Red"));
}

void tst_ToleranceFiles::otherlyNamedEntryGivesNothing()
{
    et::OmbrelTolerancing resource;
    et::QCSet& set = resource.append_QCSet();
    set.set_Name(L"R1");
    et::ToleranceSet& tolerances = set.append_ToleranceSet();
    tolerances.set_ColorSpecification(L"CS1");
    tolerances.get_CIELabTolerances().get_DeltaE().set_Limit(2.0);
    std::string xml = fixtures::text(resource);
    // The same content under another element name.
    const std::string from = "et:OmbrelTolerancing";
    // Opening and closing tags are both renamed, so the XML stays well formed.
    for (std::size_t at = xml.find(from); at != std::string::npos; at = xml.find(from, at))
        xml.replace(at, from.size(), "et:OtherTolerancing"), at += from.size();
    cc::CxF document = libraryDocument({L"Red"});
    // The namespace is still the right one, so the name alone keeps the reader from taking the
    // entry. The text is cut at the first et: element, because an XML declaration ahead of it may
    // not stand inside another document.
    fixtures::addResource(document, et::OmbrelTolerancingNamespace, "et:OtherTolerancing",
                          xml.substr(xml.find("<et:")));
    const QString path = m_dir.filePath(QStringLiteral("other.cxf"));
    QVERIFY(document.writeFile(path.toStdWString()));

    ColorLibrary library;
    // An entry the reader does not know is no error: the load succeeds and the colour is there,
    // only without tolerances.
    QVERIFY(ColorLibraryFile(path).DidGetColorLibrary(library, QString()));
    QCOMPARE(library.colorCount(), 1);
    QVERIFY(library.colors().at(0)->tolerances().isEmpty());
}

// The tolerancing resource gives dE and the quality-control resource dE00, so the kind alone tells
// which source was read. In the first row R2 gets nothing although quality control names it: once
// there is a tolerancing resource, quality control is not used to fill gaps.
void tst_ToleranceFiles::sourceChoice_data()
{
    QTest::addColumn<bool>("tolerancing");
    QTest::addColumn<bool>("qualityControl");
    QTest::addColumn<QStringList>("red");   // kinds of R1's tolerances
    QTest::addColumn<QStringList>("green"); // kinds of R2's tolerances

    QTest::newRow("both: et only, also for a colour et does not name") << true << true << QStringList{"dE"}
                                                                         << QStringList{};
    QTest::newRow("quality control only") << false << true << QStringList{"dE00"} << QStringList{"dE00"};
    QTest::newRow("neither") << false << false << QStringList{} << QStringList{};
}

void tst_ToleranceFiles::sourceChoice()
{
    QFETCH(bool, tolerancing);
    QFETCH(bool, qualityControl);
    QFETCH(QStringList, red);
    QFETCH(QStringList, green);

    cc::CxF document = libraryDocument({L"Red", L"Green"});
    if (tolerancing) {
        et::OmbrelTolerancing resource;
        et::QCSet& set = resource.append_QCSet();
        // Only R1 gets a set, which leaves R2 as the colour that this resource does not name.
        set.set_Name(L"R1");
        et::ToleranceSet& tolerances = set.append_ToleranceSet();
        tolerances.set_ColorSpecification(L"CS1");
        tolerances.get_CIELabTolerances().get_DeltaE().set_Limit(2.0);
        const std::string xml = fixtures::text(resource);
        fixtures::addResource(document, et::OmbrelTolerancingNamespace, "et:OmbrelTolerancing",
                              xml.substr(xml.find("<et:")));
    }
    if (qualityControl) {
        qc::c_QualityControl resource;
        for (const wchar_t* id : {L"R1", L"R2"}) {
            qc::c_QCSet& set = resource.append_QCSet();
            set.set_Name(id);
            qc::c_ToleranceSet& tolerances = set.append_ToleranceSet();
            // In this resource the set's Name holds the specification's id; the tolerancing
            // resource has a field of its own for it.
            tolerances.set_Name(L"CS1");
            tolerances.get_CIELabTolerances().get_DeltaE2000().set_Limit(1.0);
        }
        const std::string xml = fixtures::text(resource);
        fixtures::addResource(document, qc::QualityControlNamespace, "qc:QualityControl",
                              xml.substr(xml.find("<qc:")));
    }
    const QString path = m_dir.filePath(QStringLiteral("source.cxf"));
    QVERIFY(document.writeFile(path.toStdWString()));

    ColorLibrary library;
    QVERIFY(ColorLibraryFile(path).DidGetColorLibrary(library, QString()));
    QCOMPARE(library.colorCount(), 2);
    // Keeps the order and number of the tolerances, so an extra one of the right kind fails as
    // well.
    const auto kinds = [](const ColorLibraryColor* color) {
        QStringList texts;
        for (const Tolerance& t : color->tolerances())
            texts << Tolerance::ToleranceType(t.GetToleranceType());
        return texts;
    };
    QCOMPARE(kinds(library.colors().at(0)), red);
    QCOMPARE(kinds(library.colors().at(1)), green);
}

// The ranges in the file have just a name and a value, so the white base and the status expected
// for dDensity come from the saved region.
void tst_ToleranceFiles::qualityControlDensityByRegion_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("whiteBase");
    QTest::addColumn<int>("status");
    QTest::newRow("Europe") << int(Preferences::Europe) << int(WhiteBasePaper) << int(DensityStatusE);
    QTest::newRow("Americas") << int(Preferences::Americas) << int(WhiteBaseAbsolute) << int(DensityStatusT);
}

void tst_ToleranceFiles::qualityControlDensityByRegion()
{
    QFETCH(int, region);
    QFETCH(int, whiteBase);
    QFETCH(int, status);

    Preferences preferences;
    preferences.m_Region = region;
    // The object is not handed to the reader, so the region has to be stored before the load to
    // take effect.
    preferences.Save();

    cc::CxF document = libraryDocument({L"Red"});
    qc::c_QualityControl resource;
    qc::c_QCSet& set = resource.append_QCSet();
    set.set_Name(L"R1");
    qc::c_ToleranceSet& tolerances = set.append_ToleranceSet();
    tolerances.set_Name(L"CS1");
    qc::c_CustomRangeToleranceType& density = tolerances.get_CustomTolerances().append_CustomRange();
    density.set_Name(L"dDensity");
    density.set_Value(0.12);
    qc::c_CustomRangeToleranceType& tvi = tolerances.get_CustomTolerances().append_CustomRange();
    tvi.set_Name(L"dTVI");
    tvi.set_Value(4);
    const std::string xml = fixtures::text(resource);
    fixtures::addResource(document, qc::QualityControlNamespace, "qc:QualityControl", xml.substr(xml.find("<qc:")));
    const QString path = m_dir.filePath(QStringLiteral("qc.cxf"));
    QVERIFY(document.writeFile(path.toStdWString()));

    ColorLibrary library;
    QVERIFY(ColorLibraryFile(path).DidGetColorLibrary(library, QString()));
    const QList<Tolerance> read = library.colors().at(0)->tolerances();
    QCOMPARE(read.size(), 2);
    QCOMPARE(read.at(0).GetToleranceType(), Tolerance::ToleranceDDensity);
    QCOMPARE(read.at(0).GetValue(1), 0.12);
    QCOMPARE(int(read.at(0).WhiteBase), whiteBase);
    QCOMPARE(int(read.at(0).DensityStatus), status);
    // Each entry is its own tolerance: the density conditions do not carry over.
    QCOMPARE(read.at(1).GetToleranceType(), Tolerance::ToleranceDTVI);
    QCOMPARE(int(read.at(1).WhiteBase), int(WhiteBaseUnknown));
    QCOMPARE(int(read.at(1).DensityStatus), int(DensityStatusUnknown));
}

void tst_ToleranceFiles::filterRule_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("polarization");
    QTest::addColumn<int>("expected");
    // Polarisation goes before the filter: the same UVD65 gives M3 with it and M1 without.
    QTest::newRow("polarised UVD65") << "Filter_UVD65" << "true" << int(FilterM3);
    QTest::newRow("UVD65") << "Filter_UVD65" << "" << int(FilterM1);
    QTest::newRow("None") << "Filter_None" << "" << int(FilterM0);
    QTest::newRow("UVExcluded") << "Filter_UVExcluded" << "" << int(FilterM2);
    // The match is case-sensitive. A name that is not known gives FilterNone, which is not the
    // FilterM0 of "Filter_None".
    QTest::newRow("letter case") << "filter_none" << "" << int(FilterNone);
    QTest::newRow("empty") << "" << "" << int(FilterNone);
}

void tst_ToleranceFiles::filterRule()
{
    QFETCH(QString, filter);
    QFETCH(QString, polarization);
    QFETCH(int, expected);
    ColorSpecification specification;
    specification.setDeviceFilterType(filter);
    specification.setDevicePolarization(polarization);
    QCOMPARE(int(ColorLibraryFile::_toleranceFilter(specification)), expected);
}

// A name can hold more than one mark, so the order of the checks matters: dE*00 counts as plain dE
// because of the star, and dE94/00 as dE94, so the star and 94 both win over 00. A kind of 0 marks
// a name that gives no tolerance.
void tst_ToleranceFiles::designFormula_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("star") << "dE*00" << int(Tolerance::ToleranceDE);
    QTest::newRow("94 and 00") << "dE94/00" << int(Tolerance::ToleranceDE94);
    QTest::newRow("00") << "dE00" << int(Tolerance::ToleranceDE00);
    QTest::newRow("cmc") << "cmc" << int(Tolerance::ToleranceDEcmc);
    QTest::newRow("CMC") << "dE CMC" << int(Tolerance::ToleranceDEcmc);
    QTest::newRow("none") << "other" << 0;
}

void tst_ToleranceFiles::designFormula()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    // The braces matter: with QString() this line would declare a function. No file is read; the
    // method works on the patch and the values passed to it.
    JobTemplateFile file(QString{});
    JobTemplateColor patch;
    patch.patch().patchColorType = ColorTypeSpot;
    patch.setColorData(spectrum(), FilterM1, ColorSpaceSpectral);
    DesignTemplateValues values;
    values.deltaETypeName = name;
    // 2.5 has an exact float form, so it comes back as the same number in double.
    values.spotDeltaETolerance = 2.5f;
    // The empty collection means no specification can be found for the patch; a tolerance is
    // expected all the same.
    file._getTolerances(patch, ColorSpecificationCollection(), QStringLiteral("R1"), values);
    if (kind == 0) {
        QVERIFY(patch.tolerances().isEmpty());
        return;
    }
    QCOMPARE(patch.tolerances().size(), 1);
    QCOMPARE(int(patch.tolerances().at(0).GetToleranceType()), kind);
    QCOMPARE(patch.tolerances().at(0).GetValue(1), 2.5);
}

void tst_ToleranceFiles::designDotAndSubstrate()
{
    JobTemplateFile file(QString{});
    // One set of values serves the blocks below in turn; each block changes only what its case
    // needs, so their order counts.
    DesignTemplateValues values;
    values.deltaETypeName = QStringLiteral("dE00");
    values.dotTolerance = 3.0f;
    values.templateType = 2;
    values.substrateLabTolerances = {1.0f, 0.5f, 0.5f};
    values.substrateDeltaETolerance = 0;

    // Process patch: Spread on each child only.
    JobTemplateColor process;
    process.patch().patchColorType = ColorTypeProcessCyan;
    process.AddChildPatch(new JobTemplateColor);
    process.AddChildPatch(new JobTemplateColor);
    // Only the parent is passed in; the call itself gives the children their Spread.
    file._getTolerances(process, ColorSpecificationCollection(), QStringLiteral("R1"), values);
    QVERIFY(process.tolerances().isEmpty());
    for (const JobTemplateColor* child : process.childPatches()) {
        QCOMPARE(child->tolerances().size(), 1);
        QCOMPARE(child->tolerances().at(0).GetToleranceType(), Tolerance::ToleranceSpread);
    }

    // Spot patch: no dot tolerance for its children.
    JobTemplateColor spot;
    // dotTolerance is still 3, so the colour type alone makes the difference to the process patch.
    spot.patch().patchColorType = ColorTypeSpot;
    spot.AddChildPatch(new JobTemplateColor);
    file._getTolerances(spot, ColorSpecificationCollection(), QStringLiteral("R2"), values);
    QVERIFY(spot.childPatches().first()->tolerances().isEmpty());

    // Substrate with three values: one dLab of colour type substrate; the
    // patch has no colour data at all and still gets it.
    JobTemplateColor substrate;
    // Here the object type decides, not the patch's colour type, which is left unset.
    substrate.setObjectType(CxF3ObjectWrapper::ObjectTypeSubstrate);
    file._getTolerances(substrate, ColorSpecificationCollection(), QStringLiteral("R3"), values);
    QCOMPARE(substrate.tolerances().size(), 1);
    QCOMPARE(substrate.tolerances().at(0).GetToleranceType(), Tolerance::ToleranceDLab);
    QCOMPARE(substrate.tolerances().at(0).GetToleranceColorType(), ColorTypeSubstrate);
    QCOMPARE(substrate.tolerances().at(0).GetValue(3), 0.5);

    // One substrate value: dE; the dot tolerance after it keeps no Lab values.
    values.substrateLabTolerances = {0, 0, 0};
    values.substrateDeltaETolerance = 1.5f;
    JobTemplateColor substrateDE;
    substrateDE.setObjectType(CxF3ObjectWrapper::ObjectTypeSubstrate);
    file._getTolerances(substrateDE, ColorSpecificationCollection(), QStringLiteral("R4"), values);
    QCOMPARE(substrateDE.tolerances().size(), 1);
    QCOMPARE(substrateDE.tolerances().at(0).GetToleranceType(), Tolerance::ToleranceDE);

    // Nothing above 0: nothing.
    DesignTemplateValues none;
    // A negative limit counts as none. The formula name is a valid one, so the limit alone keeps a
    // tolerance from appearing.
    none.processDeltaETolerance = -1.0f;
    none.deltaETypeName = QStringLiteral("dE00");
    JobTemplateColor quiet;
    quiet.patch().patchColorType = ColorTypeProcessBlack;
    file._getTolerances(quiet, ColorSpecificationCollection(), QStringLiteral("R5"), none);
    QVERIFY(quiet.tolerances().isEmpty());
}

QTEST_MAIN(tst_ToleranceFiles)
#include "tst_ToleranceFiles.moc"
