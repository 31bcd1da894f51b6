/*
 * Saves job templates through JobTemplateFile into a temporary directory, loads the result again
 * through CxfProcessor and compares what comes back. One test saves a filled template with parent
 * and child patches, colour data and a cloud colour; the other saves a template without patches.
 * In the first, colours and their data go in before RebuildColorSpecifications, and saving follows
 * that. Helpers build the patches and turn the document's wide strings into Qt strings for
 * comparison.
 */
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "CxfProcessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "JobTemplateFile.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace Ombrel;

// Writing job templates as CxF3 documents: the configuration tags, one object
// per patch in write order, "Patch Settings" on every object, and every
// specification a value names.

namespace {

// The patch's own name serves as its first ink, so "Cyan_25%" has the ink "Cyan_25%", not "Cyan".
// Parents and children in this file are therefore joined by explicit AddChildPatch calls, not
// through the inks. Nothing here deletes the returned object.
JobTemplateColor* patch(const QString& name, Patch::EPatchType type, EColorType colorType = ColorTypeNone)
{
    auto* p = new JobTemplateColor;
    p->setName(name);
    p->setGuid(QStringLiteral("guid-") + name);
    p->patch().patchType = type;
    p->patch().patchColorType = colorType;
    p->patch().inkOne = name;
    return p;
}

QString text(const std::wstring& w)
{
    return QString::fromStdWString(w);
}

// Keeps the document's tag order, so comparing the list checks the order as well as the
// "name=value" texts.
QStringList tagTexts(const cc::FileInformation& information)
{
    QStringList tags;
    for (const cc::Tag& tag : information.list_Tag())
        tags << text(tag.get_Name()) + QLatin1Char('=') + text(tag.get_Value());
    return tags;
}

} // namespace

class tst_JobTemplateFileWriting : public QObject
{
    Q_OBJECT

private slots:
    void document();
    void emptyTemplate();
};

void tst_JobTemplateFileWriting::document()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Job.cxf"));

    JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Job"));
    jobTemplate.setTemplateType(3);
    jobTemplate.setReadOnly(true);
    // No valid creation date: the file still gets a date.
    JobTemplateConfig& config = jobTemplate.config();
    config.SetColorMeasCond(FilterM1);
    config.SetDensMeasCond(FilterNone);
    config.SetDensSts(DensityStatusT);
    config.SetWhiteBase(WhiteBasePaper);
    config.SetIllumObs(QStringLiteral("D50/2"));
    // The two lists differ in length on purpose: four tints are written in full, while the single
    // gray value is filled up with zeros to three, "50 0 0".
    config.TintPercentages() = {25, 50, 75, 100};
    config.GrayBalPercentages() = {50};

    // Only %1 is replaced in the child names; the last percent sign stays, which gives "Cyan_25%".
    JobTemplateColor* cyan = patch(QStringLiteral("Cyan"), Patch::PatchTypeSolid, ColorTypeProcessCyan);
    for (int percent : {25, 50, 75})
        cyan->AddChildPatch(patch(QStringLiteral("Cyan_%1%").arg(percent), Patch::PatchTypeTint, ColorTypeProcessCyan));
    // Data of a child whose specification the template's collection does not hold.
    auto childSpec = DefaultColorSpecification(FilterM2, QStringLiteral("D65"), 10);
    ColorLibraryColor::ColorDataLabLch lab({60.0, -20.0, -30.0});
    lab.setSpecification(childSpec);
    // The first child is "Cyan_25%", which becomes object 1 in the file; the reference check
    // further down relies on that position.
    cyan->childPatches().first()->setColorData(lab, FilterM2, ColorSpaceLab);
    JobTemplateColor* blue = patch(QStringLiteral("Blue"), Patch::PatchTypeOverprint, ColorTypeOverprint);
    blue->AddChildPatch(patch(QStringLiteral("Blue_50%"), Patch::PatchTypeTint, ColorTypeOverprint));
    JobTemplateColor* cloud = patch(QStringLiteral("Cloud"), Patch::PatchTypeSolid, ColorTypeSpot);
    cloud->setCloudColor(true);
    // This order fixes the object ids. Children follow their parent directly, so Cyan takes R0 to
    // R3 and Blue starts at R4.
    for (JobTemplateColor* p : {cyan, blue, patch(QStringLiteral("Gray"), Patch::PatchTypeGrayBalance),
                                patch(QStringLiteral("Paper"), Patch::PatchTypePaper), cloud})
        QVERIFY(jobTemplate.AddColor(p));
    // No specification is set on this spectrum. The M1 condition and the D50/2 setting of the
    // configuration match the "CSM1D502" expected at the end.
    ColorLibraryColor::ColorDataDoubles spectrum(QVector<double>(31, 0.5));
    cyan->setColorData(spectrum, FilterM1, ColorSpaceSpectral);
    jobTemplate.RebuildColorSpecifications();

    JobTemplateFile file(path);
    // The spy has to be connected before saving, because it records only signals emitted after its
    // construction.
    QSignalSpy progress(&file, &JobTemplateFile::progressChanged);
    QString description = path;
    QVERIFY(file.DidSetJobTemplate(jobTemplate, description));

    QList<int> values;
    for (const auto& signal : progress)
        values << signal.at(0).toInt();
    // Progress counts top-level patches, not written objects: five patches give steps of 100 / 5 =
    // 20, although nine objects are written.
    QCOMPARE(values, (QList<int>{0, 20, 40, 60, 80, 100}));

    const CxfDocumentCopy document = CxfProcessor::Instance()->LoadCopy(path, false);
    QVERIFY2(document.loaded, qPrintable(document.error));
    QCOMPARE(tagTexts(document.fileInformation),
             (QStringList{"FileType=Job Template", "IsReadOnly=True", "TemplateType=3", "ColorMeasCond=M1",
                          "DensMeasCond=Unknown Filter", "DensityStatus=T", "WhiteBase=MinusPaper",
                          "Tint Percentages=25 50 75 100", "Gray Balance Percentages=50 0 0",
                          "Illuminant Observer=D50/2"}));
    // The full path was passed as description, but the file holds just "Job.cxf", without the
    // directory.
    QCOMPARE(text(document.fileInformation.get_Description()), QFileInfo(path).fileName());

    QStringList objects;
    for (const auto& object : document.objects) {
        objects << object->GetId() + QLatin1Char(':') + object->GetName();
        QVERIFY(object->TagCollection());
        QCOMPARE(text(object->TagCollection()->get_Name()), QStringLiteral("Patch Settings"));
        QVERIFY(object->Object().get_CreationDate().get_year() >= 2026);
    }
    // Ids are "R" plus a running index across parents and children. A failed comparison leaves the
    // test, so objects[1] and objects[8] are known to exist below.
    QCOMPARE(objects, (QStringList{"R0:Cyan", "R1:Cyan_25%", "R2:Cyan_50%", "R3:Cyan_75%", "R4:Blue", "R5:Blue_50%",
                                   "R6:Gray", "R7:Paper", "R8:Cloud"}));
    QCOMPARE(document.objects[8]->GetObjectType(), int(CxF3ObjectWrapper::ObjectTypeCloud));
    QCOMPARE(document.objects[8]->ColorValues().size_inner_ColorValues(), std::size_t(0));

    // The child's value names a specification that is written.
    const auto& childValues = document.objects[1]->ColorValues();
    QCOMPARE(childValues.size_inner_ColorValues(), std::size_t(1));
    const QString reference = text(childValues.get_inner_ColorValues(0).get_ColorCIELab().get_ColorSpecification());
    // The id joins condition, illuminant and observer after "CS": M2, D65 and 10 give "CSM2D6510",
    // as M1, D50 and 2 give "CSM1D502".
    QCOMPARE(reference, QStringLiteral("CSM2D6510"));
    QStringList specifications;
    for (const auto& specification : document.colorSpecifications)
        specifications << specification->GetId();
    QVERIFY2(specifications.contains(reference), qPrintable(specifications.join(' ')));
    QVERIFY2(specifications.contains(QStringLiteral("CSM1D502")), qPrintable(specifications.join(" ")));
}

// Covers the limits of the writer: without patches it must still succeed, report completion and
// write the complete set of configuration tags.
void tst_JobTemplateFileWriting::emptyTemplate()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Empty.cxf"));
    JobTemplate jobTemplate;
    jobTemplate.setVersionDate(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)));
    JobTemplateFile file(path);
    QSignalSpy progress(&file, &JobTemplateFile::progressChanged);
    QString description = path;
    QVERIFY(file.DidSetJobTemplate(jobTemplate, description));
    // With no patch to count, the sole signal is the final 100; there is no leading 0.
    QCOMPARE(progress.size(), 1);
    QCOMPARE(progress.first().at(0).toInt(), 100);

    const CxfDocumentCopy document = CxfProcessor::Instance()->LoadCopy(path, false);
    QVERIFY(document.loaded);
    QCOMPARE(document.fileInformation.size_Tag(), std::size_t(10));
    // Tags are addressed by position, in the order listed in document(): 7 is "Tint Percentages"
    // and 6 is "WhiteBase". Tints that were never set are written as three zeros.
    QCOMPARE(text(document.fileInformation.get_Tag(7).get_Value()), QStringLiteral("0 0 0"));
    QCOMPARE(text(document.fileInformation.get_Tag(6).get_Value()), QStringLiteral("Unknown White Base"));
    QVERIFY(document.objects.empty());
    QVERIFY(document.tolerancingSets.empty());
}

// Runs the tests with a core application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_JobTemplateFileWriting)
#include "tst_JobTemplateFileWriting.moc"
