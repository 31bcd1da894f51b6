#include "DBSource.h"
#include "InstrumentSource.h"
#include "LibraryContent.h"
#include "LibraryFileManager.h"
#include "LocalContent.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "TransferLibraryProvider.h"
#include "Utilities.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace LibraryContent;
using LocalContent::TestDatabase;
using Ombrel::JobTemplateColor;

// A job template that holds two solids of one name, each with its own tint
// and measurements, coming in from a CxF3 file or from the instrument and
// stored in the local database: reopened, every patch and measurement is
// there, the later solid under a name of its own, and the operator was told
// once.
class tst_TemplateWithRepeatedSolids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void everyPatchIsKept_data();
    void everyPatchIsKept();

private:
    // The template from a CxF3 file, stored under `name`.
    bool storeFromFile(const QString& name);
    // The template handed to the instrument in a transfer file, then copied
    // from there into the database.
    bool copyFromInstrument(const QString& name);

    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_source;
    TransferLibraryProvider m_provider;
    ScriptedPromptAnswerer m_prompts;
    QTemporaryDir m_dir;
};

namespace {

// The first spectral value a patch holds, under whichever condition.
QString firstSpectralValue(const Ombrel::ColorLibraryColor& color)
{
    for (int f = Ombrel::FilterM0; f <= Ombrel::FilterM3; ++f) {
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
            color.colorData(Ombrel::EFilter(f), Ombrel::ColorSpaceSpectral));
        if (data && !data->values().isEmpty())
            return QString::number(data->values().first(), 'g', 6);
    }
    return QStringLiteral("none");
}

// "name:inkOne:first spectral value", children after their patch with ">".
QStringList describe(const QList<JobTemplateColor*>& patches, const QString& prefix = QString())
{
    QStringList lines;
    for (const JobTemplateColor* patch : patches) {
        lines << prefix + QStringList{patch->name(), patch->patch().inkOne, firstSpectralValue(*patch)}.join(':');
        lines += describe(patch->childPatches(), QStringLiteral(">"));
    }
    return lines;
}

// Two process cyan solids named "Cyan", each with a 50 % tint; `level`
// scales each patch's spectra.
void fillRepeatedCyan(Ombrel::JobTemplate& jobTemplate)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    jobTemplate.setTemplateType(1);
    int count = 0;
    for (const double level : {0.5, 0.4}) {
        ++count;
        auto* solid = patch(QStringLiteral("Cyan"), Ombrel::Patch::PatchTypeSolid, Ombrel::ColorTypeProcessCyan,
                            QStringLiteral("Cyan"), level, m0, m2);
        solid->setGuid(QStringLiteral("solid-%1").arg(count));
        auto* tint = patch(QStringLiteral("Cyan 50"), Ombrel::Patch::PatchTypeTint, Ombrel::ColorTypeProcessCyan,
                           QStringLiteral("Cyan"), level + 0.2, m0, m2);
        tint->setGuid(QStringLiteral("tint-%1").arg(count));
        solid->AddChildPatch(tint);
        jobTemplate.AddColor(solid);
    }
}

QByteArray reflectances(int first)
{
    QByteArray values;
    for (int i = 0; i < 31; ++i)
        values += QByteArray::number(first + i) + ' ';
    return values;
}

QByteArray transferPatch(const QByteArray& name, const QByteArray& guid, const QByteArray& type, int first)
{
    return "\n[Patch]\nName=" + name + "\nGuid=" + guid + "\nPatchType=" + type +
           "\nWhiteBase=Absolute\n" + (type == "Tint" ? QByteArray("TintPercent=50\n") : QByteArray()) +
           "InkOne=Cyan\nCalStd=VOKZ\nRefl=M1 " + reflectances(first) + "\n";
}

// The same two solids and tints as the instrument takes them from a transfer file.
QByteArray repeatedCyanTransferFile()
{
    return "[Header]\ncomment=Repeated\n\n"
           "[JobTemplate]\nName=Repeated\nReadonly=0\nIllumobs=D50/2\nDensitystatus=A\nWhitebase=Absolute\n"
           "COLORMEASCONDITION=1\nDENSITYMEASCONDITION=1\nSize=4\nProcessToolType=SIMPLE\nTint=50 0 0 \n"
           "NumInks=1\n\n"
           "[Ink]\nInkName=Cyan\nInkGuid={s-1}\nColorResponse=C\n\n"
           + transferPatch("Cyan", "{s-1}", "Solid", 50) + transferPatch("Cyan\\u002050", "{t-1}", "Tint", 30)
           + transferPatch("Cyan", "{s-2}", "Solid", 45) + transferPatch("Cyan\\u002050", "{t-2}", "Tint", 25);
}

} // namespace

void tst_TemplateWithRepeatedSolids::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_TemplateWithRepeatedSolids::init()
{
    m_sim.Reset();
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    m_database.reset(new TestDatabase);
    QVERIFY(m_database->open());
    m_prompts = ScriptedPromptAnswerer();
    Prompt::setAnswerer(&m_prompts);
}

void tst_TemplateWithRepeatedSolids::cleanup()
{
    Prompt::setAnswerer(nullptr);
    m_database.reset();
}

void tst_TemplateWithRepeatedSolids::cleanupTestCase()
{
    spectro.FreeDLL();
}

bool tst_TemplateWithRepeatedSolids::storeFromFile(const QString& name)
{
    Ombrel::JobTemplate written;
    fillRepeatedCyan(written);
    QString path = m_dir.filePath(QStringLiteral("repeated.cxf"));
    if (!Ombrel::LibraryFileManager::Instance()->DidSetJobTemplate(written, path))
        return false;
    m_prompts = ScriptedPromptAnswerer(); // only what the read tells counts
    Ombrel::JobTemplate read;
    if (!Ombrel::LibraryFileManager::Instance()->DidGetJobTemplate(read, path))
        return false;
    QString stored = name;
    read.setName(stored);
    return m_source.DidSetJobTemplate(read, stored);
}

bool tst_TemplateWithRepeatedSolids::copyFromInstrument(const QString& name)
{
    const QString path = m_dir.filePath(QStringLiteral("repeated.qjb"));
    QFile file(path);
    const QByteArray content = repeatedCyanTransferFile();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    const bool handedOver = !InstrumentSource::Execute(QStringLiteral("StartLibraries")).isEmpty()
        && !InstrumentSource::Execute(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(path)).isEmpty()
        && !InstrumentSource::Execute(QStringLiteral("Start TransmitLibraries")).isEmpty()
        && InstrumentSource::Execute(QStringLiteral("GetProgress")) == QLatin1String("100");
    if (!handedOver)
        return false;
    InstrumentSource instrument(nullptr);
    instrument.setLibraryProvider(&m_provider);
    QString local = name;
    const bool copied = m_source.copyJobLibraryFromDataSource(local, &instrument, GeneralListItem::E_JobTemplate);
    if (!copied)
        qWarning() << instrument.lastTransferError();
    return copied;
}

void tst_TemplateWithRepeatedSolids::everyPatchIsKept_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("CxF3 file") << true
                               << QStringList{"Cyan:Cyan:0.1", ">Cyan 50:Cyan:0.14", "Cyan (2):Cyan (2):0.08",
                                              ">Cyan 50:Cyan (2):0.12"};
    QTest::newRow("instrument") << false
                                << QStringList{"Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.3", "Cyan (2):Cyan (2):0.45",
                                               ">Cyan 50:Cyan (2):0.25"};
}

void tst_TemplateWithRepeatedSolids::everyPatchIsKept()
{
    QFETCH(bool, fromFile);
    QFETCH(QStringList, expected);
    const QString name = QStringLiteral("Repeated");
    QVERIFY(fromFile ? storeFromFile(name) : copyFromInstrument(name));

    Ombrel::JobTemplate reopened;
    QVERIFY(m_source.DidGetJobTemplate(reopened, name));
    QCOMPARE(describe(reopened.patches()), expected);
    const QStringList told = m_prompts.prompts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QLatin1String("Cyan (2)")), qPrintable(told.first()));
}

QTEST_MAIN(tst_TemplateWithRepeatedSolids)
#include "tst_TemplateWithRepeatedSolids.moc"
