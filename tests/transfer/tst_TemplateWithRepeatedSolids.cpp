/*
 * Sends templates with repeated patch names into the database by two ways and checks what comes
 * back. A data row lists its patches as short strings; cyanPatches() parses them, then fillCyan()
 * builds a template for the CxF3 way, or cyanTransferFile() writes the text for the simulated
 * instrument. Both ways store through m_source, from which the template is reopened and turned
 * back into strings by describe(). Meanwhile m_prompts records what the operator is told. The
 * instrument is loaded once for the class, the database made anew for each row.
 */
#include "DBSource.h"
#include "InstrumentSource.h"
#include "LibraryContent.h"
#include "LibraryFileManager.h"
#include "LocalContent.h"
#include "ReplyReader.h"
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

// A job template that holds two solids of one name, or two tints of one name
// under one solid, each with its own measurements, coming in from a CxF3 file
// or from the instrument and stored in the local database: reopened, every
// patch and measurement is there, the later ones under a name of their own,
// and the operator was told once.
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
    // The template of `patches` from a CxF3 file, stored under `name`.
    bool storeFromFile(const QString& name, const QStringList& patches);
    // The template of `patches` handed to the instrument in a transfer file,
    // then copied from there into the database.
    bool copyFromInstrument(const QString& name, const QStringList& patches);

    OmbrelSimControl m_sim;
    std::unique_ptr<TestDatabase> m_database;
    DBSource m_source;
    TransferLibraryProvider m_provider;
    // Prompt is given the address of this member, so a fresh start is made by assigning a new
    // value to it, not by making another object; cleanup() withdraws the address.
    ScriptedPromptAnswerer m_prompts;
    QTemporaryDir m_dir;
};

namespace {

// The first spectral value a patch holds, under whichever condition.
QString firstSpectralValue(const Ombrel::ColorLibraryColor& color)
{
    // The lowest condition with values wins, so CxF3 rows (M0 and M2) and instrument rows (M1) can
    // share this helper. dynamic_cast gives null for missing data and for data of another kind,
    // and both are passed over.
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
        // Children directly follow their patch, so the list shows under which solid a tint was
        // stored.
        lines += describe(patch->childPatches(), QStringLiteral(">"));
    }
    return lines;
}

// The patches of a row: "name:level", a leading ">" making the patch a tint
// under the solid before it; every patch is process cyan, of ink "Cyan".
struct CyanPatch
{
    QString name;
    bool tint;
    int level;
};

QList<CyanPatch> cyanPatches(const QStringList& lines)
{
    QList<CyanPatch> patches;
    // ">Cyan 50:70" becomes the name "Cyan 50", a tint, level 70. The last colon separates the
    // level, so a name may hold colons itself.
    for (QString line : lines) {
        const bool tint = line.startsWith(QLatin1Char('>'));
        if (tint)
            line.remove(0, 1);
        const int colon = line.lastIndexOf(QLatin1Char(':'));
        patches.append({line.left(colon), tint, line.mid(colon + 1).toInt()});
    }
    return patches;
}

// The row's patches in a template; a patch's level (in %) scales its spectra.
void fillCyan(Ombrel::JobTemplate& jobTemplate, const QList<CyanPatch>& patches)
{
    auto m0 = Ombrel::DefaultColorSpecification(Ombrel::FilterM0);
    auto m2 = Ombrel::DefaultColorSpecification(Ombrel::FilterM2);
    jobTemplate.colorSpecifications().AddSpecification(m0);
    jobTemplate.colorSpecifications().AddSpecification(m2);
    jobTemplate.setTemplateType(1);
    // A tint joins the solid made last, so a row has to start with a solid; this is null until
    // then.
    Ombrel::JobTemplateColor* solid = nullptr;
    int count = 0;
    for (const CyanPatch& cyan : patches) {
        // The level becomes a factor: 50 gives 0.5, and the first spectral value is then expected
        // as 0.1, for 70 as 0.14. Different levels within a row show which measurement ended up on
        // which patch.
        auto* made = patch(cyan.name, cyan.tint ? Ombrel::Patch::PatchTypeTint : Ombrel::Patch::PatchTypeSolid,
                           Ombrel::ColorTypeProcessCyan, QStringLiteral("Cyan"), cyan.level / 100.0, m0, m2);
        made->setGuid(QStringLiteral("patch-%1").arg(++count));
        if (cyan.tint) {
            solid->AddChildPatch(made);
        } else {
            jobTemplate.AddColor(made);
            solid = made;
        }
    }
}

// Gives 31 values rising by one, with a blank after each: 50 gives "50 51 ... 80 ". They are
// percentages, as a level of 50 is expected back as 0.5; the highest level in use, 70, ends at
// exactly 100.
QByteArray reflectances(int first)
{
    QByteArray values;
    for (int i = 0; i < 31; ++i)
        values += QByteArray::number(first + i) + ' ';
    return values;
}

QByteArray transferPatch(const CyanPatch& cyan, int number)
{
    const QByteArray type = cyan.tint ? "Tint" : "Solid";
    QByteArray name = cyan.name.toUtf8();
    name.replace(' ', "\\u0020");
    // Beyond the ink, which two solids of one name share, nothing in a tint's section tells its
    // solid. Its place after that solid is what ties it to the right one.
    return "\n[Patch]\nName=" + name + "\nGuid={p-" + QByteArray::number(number) + "}\nPatchType=" + type +
           "\nWhiteBase=Absolute\n" + (cyan.tint ? QByteArray("TintPercent=50\n") : QByteArray()) +
           "InkOne=Cyan\nCalStd=VOKZ\nRefl=M1 " + reflectances(cyan.level) + "\n";
}

// The row's patches as the instrument takes them from a transfer file.
QByteArray cyanTransferFile(const QList<CyanPatch>& patches)
{
    // Size counts tints as well as solids, while one ink serves any number of solids. Its guid
    // {p-1} is the one the first patch gets below, which again asks for a solid at the start of a
    // row.
    QByteArray content = "[Header]\ncomment=Repeated\n\n"
                         "[JobTemplate]\nName=Repeated\nReadonly=0\nIllumobs=D50/2\nDensitystatus=A\n"
                         "Whitebase=Absolute\nCOLORMEASCONDITION=1\nDENSITYMEASCONDITION=1\nSize="
        + QByteArray::number(patches.size()) + "\nProcessToolType=SIMPLE\nTint=50 0 0 \nNumInks=1\n\n"
        "[Ink]\nInkName=Cyan\nInkGuid={p-1}\nColorResponse=C\n\n";
    for (int i = 0; i < patches.size(); ++i)
        content += transferPatch(patches.at(i), i + 1);
    return content;
}

} // namespace

void tst_TemplateWithRepeatedSolids::initTestCase()
{
    // Test mode moves the QStandardPaths locations away from the user's own folders, so it is
    // switched on before the instrument is loaded.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_TemplateWithRepeatedSolids::init()
{
    m_sim.Reset();
    // With a step of 100 the transfer is complete at the first GetProgress, which
    // copyFromInstrument() asks for just once.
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

bool tst_TemplateWithRepeatedSolids::storeFromFile(const QString& name, const QStringList& patches)
{
    Ombrel::JobTemplate written;
    fillCyan(written, cyanPatches(patches));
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

// Unlike storeFromFile(), this does not reset the prompts, so one raised during the hand-over
// counts as well.
bool tst_TemplateWithRepeatedSolids::copyFromInstrument(const QString& name, const QStringList& patches)
{
    const QString path = m_dir.filePath(QStringLiteral("repeated.qjb"));
    QFile file(path);
    const QByteArray content = cyanTransferFile(cyanPatches(patches));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing flushes QFile's buffer; the instrument is given the path and could otherwise find
    // part of the content.
    file.close();
    // && keeps the commands in order and stops at the first that goes unanswered: the file has to
    // be added before the transfer starts.
    const bool handedOver = ReplyReader::ask(QStringLiteral("StartLibraries")).answered()
        && ReplyReader::ask(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(path)).answered()
        && ReplyReader::ask(QStringLiteral("Start TransmitLibraries")).answered()
        && ReplyReader::ask(QStringLiteral("GetProgress")).text() == QLatin1String("100");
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
    QTest::addColumn<QStringList>("patches");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("renamed"); // a name the operator is told of

    const QStringList twoSolids{"Cyan:50", ">Cyan 50:70", "Cyan:40", ">Cyan 50:60"};
    const QStringList twoTints{"Cyan:50", ">Cyan 50:70", ">Cyan 50:60"};
    const QStringList both{"Cyan:50", ">Cyan 50:70", ">Cyan 50:60", "Cyan:40", ">Cyan 50:35", ">Cyan 50:30"};
    // A tint needs a name of its own only among the tints of its solid, so "Cyan 50" stays under
    // both Cyan and Cyan (2). The ink follows the renamed solid, hence "Cyan (2)" as the ink of
    // its tints too.
    QTest::newRow("CxF3 file, two solids of one name")
        << true << twoSolids
        << QStringList{"Cyan:Cyan:0.1", ">Cyan 50:Cyan:0.14", "Cyan (2):Cyan (2):0.08", ">Cyan 50:Cyan (2):0.12"}
        << "Cyan (2)";
    QTest::newRow("CxF3 file, two tints of one name under a solid")
        << true << twoTints << QStringList{"Cyan:Cyan:0.1", ">Cyan 50:Cyan:0.14", ">Cyan 50 (2):Cyan:0.12"}
        << "Cyan 50 (2)";
    QTest::newRow("CxF3 file, two solids of one name, each with two tints of one name")
        << true << both
        << QStringList{"Cyan:Cyan:0.1", ">Cyan 50:Cyan:0.14", ">Cyan 50 (2):Cyan:0.12", "Cyan (2):Cyan (2):0.08",
                       ">Cyan 50:Cyan (2):0.07", ">Cyan 50 (2):Cyan (2):0.06"}
        << "Cyan 50 of Cyan (2) is now Cyan 50 (2)";
    // The patches are those of the CxF3 rows, but the first value is the level in hundredths, 0.5
    // for 50, where those rows expect a fifth of that.
    QTest::newRow("instrument, two solids of one name")
        << false << twoSolids
        << QStringList{"Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.7", "Cyan (2):Cyan (2):0.4", ">Cyan 50:Cyan (2):0.6"}
        << "Cyan (2)";
    QTest::newRow("instrument, two tints of one name under a solid")
        << false << twoTints << QStringList{"Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.7", ">Cyan 50 (2):Cyan:0.6"}
        << "Cyan 50 (2)";
    QTest::newRow("instrument, two solids of one name, each with two tints of one name")
        << false << both
        << QStringList{"Cyan:Cyan:0.5", ">Cyan 50:Cyan:0.7", ">Cyan 50 (2):Cyan:0.6", "Cyan (2):Cyan (2):0.4",
                       ">Cyan 50:Cyan (2):0.35", ">Cyan 50 (2):Cyan (2):0.3"}
        << "Cyan 50 of Cyan (2) is now Cyan 50 (2)";
}

void tst_TemplateWithRepeatedSolids::everyPatchIsKept()
{
    QFETCH(bool, fromFile);
    QFETCH(QStringList, patches);
    QFETCH(QStringList, expected);
    QFETCH(QString, renamed);
    const QString name = QStringLiteral("Repeated");
    QVERIFY(fromFile ? storeFromFile(name, patches) : copyFromInstrument(name, patches));

    Ombrel::JobTemplate reopened;
    QVERIFY(m_source.DidGetJobTemplate(reopened, name));
    QCOMPARE(describe(reopened.patches()), expected);
    // Taken after the reopening, so a prompt raised by that counts too. The size is compared
    // before first() is called, which needs a list that is not empty.
    const QStringList told = m_prompts.prompts();
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(renamed), qPrintable(told.first()));
}

QTEST_MAIN(tst_TemplateWithRepeatedSolids)
#include "tst_TemplateWithRepeatedSolids.moc"
