/*
 * Drives InstrumentLibraryReader::readJobTemplate() end to end against one simulated instrument.
 * Before each test function and each data row, init() resets the simulator, connects and imports
 * the process set. A test may then import content of its own, set up a fault in the simulator, and
 * read a template by the name it has put in the JobTemplate. Good reads are compared with the
 * values written in the transfer file; in the fault tests that preset a template, those values
 * must come back untouched. The simulator is shared, so those tests take their faults off before
 * the first check that could return early.
 */
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "InstrumentLibraryReader.h"
#include "InstrumentSource.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "ReplyReader.h"
#include "SimulatedInstrument.h"
#include "Utilities.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using Ombrel::ColorLibraryColor;
using Ombrel::JobTemplateColor;

// Reading job templates from the simulated instrument, which took them in from
// transfer files: configuration, inks, patches with their data, tints under
// their solids, and replies that end the read with the template unchanged.
class tst_JobTemplateInstrumentRead : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the private slots by name: initTestCase() and cleanupTestCase() once around
    // the whole run, init() before each test function and data row. A slot ending in _data fills
    // the table for the slot of the same name without that ending.
    void initTestCase();
    void init();
    void cleanupTestCase();

    void readsTheTemplate();
    void failureWithoutANameNamesTheTemplate();
    void tintsOfAnInkWithABlankLandUnderTheirSolid();
    void patchWithoutGuidGetsANewOneEachRead();
    void readOnlyMarkAnsweredOtherwiseOnceFailsTheRead();
    void eachPatchHoldsItsOwnData();
    void aPatchSelectNotCarriedOutFailsTheRead_data();
    void aPatchSelectNotCarriedOutFailsTheRead();
    void hostileRepliesLeaveTheTemplate_data();
    void hostileRepliesLeaveTheTemplate();

private:
    // Hands the transfer file to the instrument and lets it take the template in.
    bool import(const QByteArray& content);
    // Reads the template whose name jobTemplate already carries. If error is given, it receives
    // the source's last transfer error, whether the read succeeded or not.
    bool read(Ombrel::JobTemplate& jobTemplate, QString* error = nullptr);

    // Filled once by SimulatedInstrument::load() in initTestCase(), then used by every test to set
    // faults and read the command log.
    OmbrelSimControl m_sim;
    // Holds the single transfer file that import() overwrites each time.
    QTemporaryDir m_dir;
};

namespace {

// Gives a fresh copy of the fixture's text, which tests edit with replace() before importing it.
// An unopenable file yields an empty array.
QByteArray processSet()
{
    QFile file(QStringLiteral(OMBREL_TEST_DATA_DIR "/transfer/process-set.qjb"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four solids, each with its own L*a*b* under M2 D65/10 and a dE tolerance:
// a patch read with another's data shows at once.
struct FourPatch
{
    const char* escapedName;
    QString name;
    QVector<double> lab;
};
const QVector<FourPatch>& fourPatches()
{
    // Built once and returned by reference, so the template writer and the checks work from the
    // same table.
    static const QVector<FourPatch> patches{
        {"Paper", QStringLiteral("Paper"), {95.5, 0.5, -2}},
        {"Cyan", QStringLiteral("Cyan"), {55, -37, -50}},
        {"\\u0141\\u00F3d\\u017A\\u0020\\u00E9\\u0020\\u4E2D", QString::fromUtf8("\u0141\u00F3d\u017A \u00E9 \u4E2D"),
         {48, 74, -3}},
        {"Yellow", QStringLiteral("Yellow"), {89, -5, 93}},
    };
    return patches;
}

// Writes fourPatches() as transfer file text. Patch n, counted from 1, gets its own GUID, L*a*b*
// and tolerance: Yellow is n = 4, so it carries Guid={f-4}, Data=89 -5 93 and High=4.
QByteArray fourPatchTemplate()
{
    // Size is written by hand here, so it has to change along with the number of entries in
    // fourPatches().
    QByteArray content = "[Header]\ncomment=Four\\u0020Patches\n\n[JobTemplate]\nName=Four\\u0020Patches\nReadonly=0\n"
                         "Illumobs=D65/10\nDensitystatus=T\nWhitebase=MinusPaper\nCOLORMEASCONDITION=2\n"
                         "DENSITYMEASCONDITION=2\nSize=4\nProcessToolType=SIMPLE\nNumInks=0\n";
    int n = 0;
    for (const FourPatch& patch : fourPatches()) {
        ++n;
        content += "\n[Patch]\nName=" + QByteArray(patch.escapedName) + "\nGuid={f-" + QByteArray::number(n)
            + "}\nPatchType=Solid\nWhiteBase=MinusPaper\nCalStd=VOKZ\n\n[ColorSpace]\nType=Lab\nIllumFilter=M2\n"
              "IllumObs=D65/10\nData=";
        // QByteArray::number() writes six significant digits by default, enough for every value in
        // the table; a longer value would be rounded and no longer match on reading.
        content += QByteArray::number(patch.lab.at(0)) + ' ' + QByteArray::number(patch.lab.at(1)) + ' '
            + QByteArray::number(patch.lab.at(2)) + "\n\n[Tolerance]\nType=dE\nIllumFilter=M2\nIllumObs=D65/10\n"
                                                   "DensityStatus=T\nHigh="
            + QByteArray::number(n) + "\n";
    }
    return content;
}

// Data that is absent or of another class gives an empty list instead of a null pointer. Callers
// can then compare directly, and missing data fails the comparison.
const QVector<double>& values(const ColorLibraryColor& color, Ombrel::EFilter filter, Ombrel::EColorSpace space)
{
    // Static, because the function returns a reference that must outlive the call.
    static const QVector<double> none;
    const auto* data = dynamic_cast<const ColorLibraryColor::ColorDataDoubles*>(color.colorData(filter, space));
    return data ? data->values() : none;
}

} // namespace

void tst_JobTemplateInstrumentRead::initTestCase()
{
    // Sends QStandardPaths to its test locations, so it has to come before anything asks for a
    // path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_JobTemplateInstrumentRead::init()
{
    m_sim.Reset();
    // import() asks for the progress once and accepts only "100", so the simulated transfer has to
    // be complete at that first question.
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(import(processSet()));
    // Drops the commands of connecting and importing. hostileRepliesLeaveTheTemplate() takes the
    // length of this log as the number of commands in one read.
    m_sim.ClearCommandLog();
}

void tst_JobTemplateInstrumentRead::cleanupTestCase()
{
    spectro.FreeDLL();
}

// Writes the content to disk, then sends the import commands in order. The first step that fails
// ends the chain and gives false.
bool tst_JobTemplateInstrumentRead::import(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("template.qjb"));
    QFile file(path);
    // Truncate removes what an earlier, longer import left in the same file. A short write counts
    // as a failure, so a cut-off template is not handed over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing flushes buffered bytes; the file is opened again by its path, and without this its
    // end could be missing.
    file.close();
    return ReplyReader::ask(QStringLiteral("StartLibraries")).answered()
        && ReplyReader::ask(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(path)).answered()
        && ReplyReader::ask(QStringLiteral("Start TransmitLibraries")).answered()
        && ReplyReader::ask(QStringLiteral("GetProgress")).text() == QLatin1String("100");
}

bool tst_JobTemplateInstrumentRead::read(Ombrel::JobTemplate& jobTemplate, QString* error)
{
    InstrumentSource source(nullptr);
    const bool done = InstrumentLibraryReader::readJobTemplate(source, jobTemplate);
    // The source lives only for this one read, so its error text has to be taken before it goes
    // out of scope.
    if (error)
        *error = source.lastTransferError();
    return done;
}

// A template asked for without a name is told as "the job template", not
// by an empty name.
void tst_JobTemplateInstrumentRead::failureWithoutANameNamesTheTemplate()
{
    Ombrel::JobTemplate jobTemplate;
    QString error;
    QVERIFY(!read(jobTemplate, &error));
    QVERIFY2(error.startsWith(QLatin1String("Reading the job template from the instrument failed at "
                                            "\"JOBTEMPLATE SELECT\": ")),
             qPrintable(error));
}

// The expected values are those of process-set.qjb, read unaltered; changing that file means
// changing them here too.
void tst_JobTemplateInstrumentRead::readsTheTemplate()
{
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Process Set"));
    QString error;
    QVERIFY2(read(jobTemplate, &error), qPrintable(error));

    // The read itself sets this text. Fault tests preset "kept" instead, so that a version written
    // by a failed read shows.
    QCOMPARE(jobTemplate.version(), QStringLiteral("FirmwareSource"));
    QCOMPARE(jobTemplate.templateType(), 1); // SIMPLE
    const Ombrel::JobTemplateConfig& config = jobTemplate.config();
    QCOMPARE(config.TintPercentages(), QList<int>{50});
    QCOMPARE(config.IllumObs(), QStringLiteral("D50/2"));
    // Colour and density have different conditions here, M0 and M1, so a reader that mixed up the
    // two would be noticed.
    QCOMPARE(config.ColorMeasCond(), Ombrel::FilterM0);
    QCOMPARE(config.DensMeasCond(), Ombrel::FilterM1);
    QCOMPARE(config.DensSts(), Ombrel::DensityStatusA);
    QCOMPARE(config.WhiteBase(), Ombrel::WhiteBaseAbsolute);
    QVERIFY(!jobTemplate.isReadOnly());

    const QList<JobTemplateColor*> patches = jobTemplate.patches();
    QVERIFY(!patches.isEmpty());
    const JobTemplateColor* cyan = patches.first();
    QCOMPARE(cyan->name(), QStringLiteral("Cyan"));
    QCOMPARE(cyan->guid(), QStringLiteral("{c-1}"));
    QCOMPARE(cyan->patch().patchType, Ombrel::Patch::PatchTypeSolid);
    QCOMPARE(cyan->patch().patchColorType, Ombrel::ColorTypeProcessCyan);
    const QVector<double>& refl = values(*cyan, Ombrel::FilterM1, Ombrel::ColorSpaceSpectral);
    // The size is checked before first() and last(), which must not be called on an empty list.
    QCOMPARE(refl.size(), 31);
    QCOMPARE(refl.first(), 0.5);
    QCOMPARE(refl.last(), 0.8);
    // Density has a data class of its own that carries the status beside the value, so values(),
    // which looks for ColorDataDoubles, does not serve here.
    const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(
        cyan->colorData(Ombrel::FilterM1, Ombrel::ColorSpaceDensity));
    QVERIFY(density);
    QCOMPARE(density->densityValue(), 1.45);
    QCOMPARE(density->densityStatus(), Ombrel::DensityStatusA);

    // The tint hangs under its solid with its percentage, response and data.
    QCOMPARE(cyan->childPatches().size(), 1);
    const JobTemplateColor* tint = cyan->childPatches().first();
    QCOMPARE(tint->name(), QStringLiteral("Cyan 50"));
    QCOMPARE(tint->patch().patchType, Ombrel::Patch::PatchTypeTint);
    QCOMPARE(tint->patch().percentage, 50);
    QCOMPARE(tint->patch().inkOneColorResponse, QStringLiteral("C"));
    QCOMPARE(values(*tint, Ombrel::FilterM1, Ombrel::ColorSpaceLab), (QVector<double>{70.5, -20.25, -30}));
    // value(0) gives 0 for an empty list, so a missing tone value fails against 48 rather than
    // reading out of range.
    QCOMPARE(values(*tint, Ombrel::FilterM1, Ombrel::ColorSpaceToneValue).value(0), 48.0);
    // A tint may appear only as a child of its solid, not a second time among the top-level
    // patches.
    for (const JobTemplateColor* patch : patches)
        QVERIFY(patch->patch().patchType != Ombrel::Patch::PatchTypeTint);
}

void tst_JobTemplateInstrumentRead::tintsOfAnInkWithABlankLandUnderTheirSolid()
{
    QByteArray content = processSet();
    // Changes every "Cyan" in the file at once, so the solid, its ink and the tint's reference to
    // that ink still agree.
    content.replace("Cyan", "Process\\u0020Cyan");
    content.replace("Process\\u0020Set", "Blank\\u0020Ink");
    QVERIFY(import(content));

    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Blank Ink"));
    QString error;
    QVERIFY2(read(jobTemplate, &error), qPrintable(error));
    const JobTemplateColor* solid = jobTemplate.patches().first();
    QCOMPARE(solid->name(), QStringLiteral("Process Cyan"));
    QCOMPARE(solid->patch().patchColorType, Ombrel::ColorTypeProcessCyan);
    QCOMPARE(solid->childPatches().size(), 1);
    QCOMPARE(solid->childPatches().first()->patch().inkOne, QStringLiteral("Process Cyan"));
}

void tst_JobTemplateInstrumentRead::patchWithoutGuidGetsANewOneEachRead()
{
    QByteArray content = processSet();
    // The line goes together with its line end. The template keeps its name, so if the copy from
    // init() were read instead, its five-character "{c-1}" would fail the size check.
    content.replace("Guid={c-1}\n", "");
    QVERIFY(import(content));
    QStringList guids;
    for (int i = 0; i < 2; ++i) {
        Ombrel::JobTemplate jobTemplate;
        jobTemplate.setName(QStringLiteral("Process Set"));
        QString error;
        QVERIFY2(read(jobTemplate, &error), qPrintable(error));
        const QString guid = jobTemplate.patches().first()->guid();
        // A UUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters; braces would
        // make it 38.
        QCOMPARE(guid.size(), 36);
        QVERIFY(!guid.startsWith(QLatin1Char('{')));
        QCOMPARE(guid, guid.toLower());
        guids << guid;
    }
    QVERIFY(guids.at(0) != guids.at(1));
}

// The template's mark answered with the other mark at its first read alone
// (the template is writable; any text but "0" reads as read-only): two reads
// of the mark disagree, and the read fails, leaving the template as it was.
void tst_JobTemplateInstrumentRead::readOnlyMarkAnsweredOtherwiseOnceFailsTheRead()
{
    Ombrel::JobTemplate clean;
    clean.setName(QStringLiteral("Process Set"));
    // A read without a fault comes first, showing that the template is readable and writable, so
    // the later failure can be put down to the changed reply.
    QVERIFY(read(clean));
    QVERIFY(!clean.isReadOnly());
    QVERIFY(m_sim.FaultReply("^JOBTEMPLATE GET READONLY$", 8, 1, 0, "1"));
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Process Set"));
    jobTemplate.setVersion(QStringLiteral("kept"));
    QString error;
    const bool done = read(jobTemplate, &error);
    // The results are kept and the fault is cleared before any check, because a failing QCOMPARE
    // or QVERIFY returns from the function at once.
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    // Without this, a pattern that matched no command could go unnoticed.
    QCOMPARE(applied, 1);
    QVERIFY(!done);
    QVERIFY2(error.contains(QLatin1String("JOBTEMPLATE GET READONLY")), qPrintable(error));
    QCOMPARE(jobTemplate.version(), QStringLiteral("kept"));
    QVERIFY(!jobTemplate.isReadOnly());
    QVERIFY(jobTemplate.patches().isEmpty());
}

void tst_JobTemplateInstrumentRead::eachPatchHoldsItsOwnData()
{
    QVERIFY(import(fourPatchTemplate()));
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Four Patches"));
    QString error;
    QVERIFY2(read(jobTemplate, &error), qPrintable(error));
    const QList<JobTemplateColor*> patches = jobTemplate.patches();
    // Equal sizes are required before the loop uses the same index in both lists.
    QCOMPARE(patches.size(), fourPatches().size());
    for (int i = 0; i < patches.size(); ++i) {
        const JobTemplateColor& patch = *patches.at(i);
        QCOMPARE(patch.name(), fourPatches().at(i).name);
        QCOMPARE(values(patch, Ombrel::FilterM2, Ombrel::ColorSpaceLab), fourPatches().at(i).lab);
        const auto* lab = patch.colorData(Ombrel::FilterM2, Ombrel::ColorSpaceLab);
        // Missing data would have failed the comparison above as an empty list, so lab is not null
        // here. The "D65/10" of the file arrives split into illuminant and observer.
        QCOMPARE(lab->specification()->illum(), QStringLiteral("D65"));
        QCOMPARE(lab->specification()->observer(), 10);
        QCOMPARE(patch.tolerances().size(), 1);
        // Tolerances were written counting from 1 while i counts from 0: the patch at i = 2 must
        // hold 3.
        QCOMPARE(patch.tolerances().first().GetValue(1), double(i + 1));
        QCOMPARE(patch.tolerances().first().IllumObs, QStringLiteral("D65/10"));
    }
}

// "PATCH SELECT n INDEX" answered "SUCCESS" and not carried out: the
// previous patch stays selected, and its data must not go to patch n.
void tst_JobTemplateInstrumentRead::aPatchSelectNotCarriedOutFailsTheRead_data()
{
    QTest::addColumn<int>("position");
    // Starts at 2, because the first patch has no previous one whose data it could wrongly
    // receive. Position 2 gives the row "Cyan", at index 1.
    for (int position = 2; position <= fourPatches().size(); ++position)
        QTest::newRow(qPrintable(fourPatches().at(position - 1).name)) << position;
}

void tst_JobTemplateInstrumentRead::aPatchSelectNotCarriedOutFailsTheRead()
{
    QFETCH(int, position);
    QVERIFY(import(fourPatchTemplate()));
    // The anchors limit the fault to one selection: position 3 gives "^PATCH SELECT 3 INDEX$", and
    // the other patches are selected as usual.
    QVERIFY(m_sim.FaultReply(QStringLiteral("^PATCH SELECT %1 INDEX$").arg(position).toUtf8().constData(), 8, 0, 0,
                             "SUCCESS"));
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Four Patches"));
    QString error;
    const bool done = read(jobTemplate, &error);
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    // Zero would mean that the read never sent this selection and that the test had shown nothing.
    QVERIFY(applied > 0);
    QVERIFY2(!done, "a patch read with another patch's data");
    QVERIFY2(error.contains(QLatin1String("PATCH SELECT")), qPrintable(error));
    QVERIFY(jobTemplate.patches().isEmpty());
}

void tst_JobTemplateInstrumentRead::hostileRepliesLeaveTheTemplate_data()
{
    // A row either replaces the reply to the commands matching the pattern, with -1 for no
    // disconnection, or leaves the pattern empty and pulls the cable.
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    // How far into the read the cable is pulled, in per mille of its commands.
    QTest::addColumn<int>("disconnectPerMille");

    // The largest signed 32-bit number still converts to an int, so a check of the conversion
    // alone would let it through.
    QTest::newRow("patch count too large") << "^JOBTEMPLATE GET NUMPATCHES$" << "2147483647" << -1;
    QTest::newRow("patch count negative") << "^JOBTEMPLATE GET NUMPATCHES$" << "-1" << -1;
    // A count that reads like a true one: the patch past it shows it.
    QTest::newRow("patch count cut short") << "^JOBTEMPLATE GET NUMPATCHES$" << "1" << -1;
    QTest::newRow("ink count no number") << "^JOBTEMPLATE GET NUMINKS$" << "x" << -1;
    QTest::newRow("configuration missing") << "^JOBTEMPLATE GET WHITEBASE$" << "" << -1;
    QTest::newRow("patch index no number") << "^PATCH SELECT$" << "x Cyan" << -1;
    // Two values, where the unaltered reply gives 31.
    QTest::newRow("patch spectrum short") << "^PATCH GET REFL 1 M1$" << "50 50" << -1;
    // Replies that do not read, names and GUIDs no writer gives, a mark that
    // is neither read-only nor writable, another template selected, a
    // tolerance that is not told.
    QTest::newRow("patch name garbage") << "^PATCH GET NAME 1$" << "\x7f?\x01 zz" << -1;
    // Short GUIDs of unusual form, such as "{c-1}", are accepted in readsTheTemplate(); this one
    // is 300 characters long.
    QTest::newRow("patch GUID garbage") << "^PATCH GET GUID 1$" << QString(300, QLatin1Char('g')) << -1;
    // Differs from a template written without a GUID, where patchWithoutGuidGetsANewOneEachRead()
    // expects a new one and a successful read.
    QTest::newRow("patch GUID refused") << "^PATCH GET GUID 1$" << QString() << -1;
    QTest::newRow("read-only mark garbage") << "^JOBTEMPLATE GET READONLY$" << "\x7f?\x01 zz" << -1;
    QTest::newRow("read-only mark refused") << "^JOBTEMPLATE GET READONLY$" << QString() << -1;
    QTest::newRow("another template selected") << "^JOBTEMPLATE GET NAME$" << "Other" << -1;
    QTest::newRow("colour condition no number") << "^JOBTEMPLATE GET COLORMEASCONDITION$" << "M1" << -1;
    // Words that are not their slot's words.
    QTest::newRow("illuminant confirmation") << "^JOBTEMPLATE GET ILLUMOBS$" << "SUCCESS" << -1;
    QTest::newRow("illuminant observer x") << "^JOBTEMPLATE GET ILLUMOBS$" << "D65/x" << -1;
    QTest::newRow("density status confirmation") << "^JOBTEMPLATE GET DENSITYSTATUS$" << "SUCCESS" << -1;
    QTest::newRow("density status condition") << "^JOBTEMPLATE GET DENSITYSTATUS$" << "M9" << -1;
    QTest::newRow("white base translated") << "^JOBTEMPLATE GET WHITEBASE$" << "Papier" << -1;
    QTest::newRow("patch condition M9") << "^PATCH GET COLORSPACE 1 ILLUMFILTER 1$" << "M9" << -1;
    QTest::newRow("patch illuminant confirmation") << "^PATCH GET COLORSPACE 2 ILLUMOBS 1$" << "SUCCESS" << -1;
    QTest::newRow("patch density status xyz") << "^PATCH GET COLORSPACE 1 DENSITYSTATUS 1$" << "xyz" << -1;
    QTest::newRow("patch colour-space type xyz") << "^PATCH GET COLORSPACE 2 TYPE 1$" << "xyz" << -1;
    QTest::newRow("tolerance count refused") << "^PATCH GET TOLERANCE 1 COUNT$" << QString() << -1;
    // Only a refusal in words of the position past the patch count confirms it.
    QTest::newRow("selection past the patch count garbled") << "^PATCH SELECT 3 INDEX$" << "\x7f?\x01 zz" << -1;
    QTest::newRow("process tool type confirmation") << "^JOBTEMPLATE GET PROCESSTOOLTYPE$" << "SUCCESS" << -1;
    QTest::newRow("process tool type unknown") << "^JOBTEMPLATE GET PROCESSTOOLTYPE$" << "FOGRA" << -1;
    QTest::newRow("patch type confirmation") << "^PATCH GET PATCHTYPE 2$" << "SUCCESS" << -1;
    // Begins with the valid word "Solid", so comparing only the start of the reply would accept
    // it.
    QTest::newRow("patch type holding a type") << "^PATCH GET PATCHTYPE 2$" << "Solids" << -1;
    QTest::newRow("colour response confirmation") << "^JOBTEMPLATE GET COLORRESPONSE 1$" << "SUCCESS" << -1;
    // A single letter like the true reply "C", so checking only the form would not catch it.
    QTest::newRow("colour response another letter") << "^JOBTEMPLATE GET COLORRESPONSE 1$" << "R" << -1;
    for (const int p : {0, 100, 400, 700, 1000})
        QTest::newRow(qPrintable(QStringLiteral("disconnected at %1 per mille").arg(p))) << QString() << QString() << p;
}

void tst_JobTemplateInstrumentRead::hostileRepliesLeaveTheTemplate()
{
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(int, disconnectPerMille);

    // Disconnection points are relative to the length of a read, so a complete one is made first
    // and its commands are counted.
    if (disconnectPerMille >= 0) {
        Ombrel::JobTemplate whole;
        whole.setName(QStringLiteral("Process Set"));
        QVERIFY(read(whole));
        const int total = SimulatedInstrument::commands(m_sim).size();
        // With enough commands the per mille steps fall at distinct places, and the upper bound
        // below stays above the lower one.
        QVERIFY2(total > 50, qPrintable(QString::number(total)));
        // Keeps the break inside the read, after at least one command and before the last. With
        // 200 commands, 0 per mille gives 0 and is raised to 1, 400 gives 80, and 1000 gives 200
        // and is lowered to 199.
        m_sim.DisconnectAfter(qBound(1, total * disconnectPerMille / 1000, total - 1));
    }
    if (!pattern.isEmpty())
        SimulatedInstrument::answer(m_sim, pattern.toUtf8(), reply);
    Ombrel::JobTemplate jobTemplate;
    jobTemplate.setName(QStringLiteral("Process Set"));
    // Both presets differ from what a good read brings, "FirmwareSource" and "D50/2", so even a
    // partly applied read shows in the checks below.
    jobTemplate.setVersion(QStringLiteral("kept"));
    jobTemplate.config().SetIllumObs(QStringLiteral("D65/10"));
    QString error;
    const bool done = read(jobTemplate, &error);
    // Replies, failures and the disconnection are undone and the instrument attached again before
    // the checks, since a failing one would skip whatever follows it.
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.FailCommands(nullptr, 0);
    m_sim.DisconnectAfter(-1);
    m_sim.SetAttached(1);
    QVERIFY(!done);
    // A failed read must also say why; returning false alone is not enough.
    QVERIFY(!error.isEmpty());
    QCOMPARE(jobTemplate.version(), QStringLiteral("kept"));
    QCOMPARE(jobTemplate.config().IllumObs(), QStringLiteral("D65/10"));
    QVERIFY(jobTemplate.patches().isEmpty());
}

// The class is declared in this .cpp file, so the generated moc code is included below; without it
// the members that Q_OBJECT declares would have no definition.
QTEST_MAIN(tst_JobTemplateInstrumentRead)
#include "tst_JobTemplateInstrumentRead.moc"
