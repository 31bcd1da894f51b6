/*
 * Writes transfer files as text, hands them to the simulator by path and completes the
 * transmission, then compares the simulator's JSON content, or its answers to reading commands,
 * with what was written. goodFile supplies the valid text, and the bad cases are made from it by
 * replacing or cutting parts. Before each test and each data row, init resets the simulator,
 * connects and sends StartLibraries, which opens the transfer that addFile and transmit carry on
 * in that order. The simulator object and the temporary folder are shared by all tests.
 */
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "Utilities.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The simulated instrument taking job templates in from transfer files: a
// file is checked when it is handed over ("AddLibrary;"), a bad one is refused
// there and changes nothing; the completed transmission stores the template,
// replacing one of the same name, and the state file keeps it.
class tst_TemplateImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void checksTheFile_data();
    void checksTheFile();
    void keepsWhatTheFileHolds();
    void replacesATemplateOfTheSameName();
    void stateFileKeepsTheTemplate();

private:
    // Hands the file over; true when the instrument took it.
    bool addFile(const QByteArray& content);
    bool transmit();
    QJsonObject storedTemplate(const QString& name);

    OmbrelSimControl m_sim;
    // Holds the transfer file and the saved state; QTemporaryDir removes the folder with its
    // content when the test object goes.
    QTemporaryDir m_dir;
};

namespace {

// Values count up from 40, each followed by a space, so 31 of them end in 70. A shorter spectrum
// is a prefix of a longer one.
QByteArray spectrum(int count)
{
    QByteArray values;
    for (int i = 0; i < count; ++i)
        values += QByteArray::number(40 + i) + ' ';
    return values;
}

// A good transfer file of one solid with a spectrum, an L*a*b* colour space and a tolerance.
QByteArray goodFile(const QByteArray& name = "Job\\u00201", const QByteArray& patch = "Cyan")
{
    // Names are written in escaped form: the file holds a backslash, "u0020" and then "1", which
    // reads as "Job 1" because the escape takes exactly four digits. The patch name appears three
    // times, as ink name, patch name and first ink. Two [ColorSpace] sections are already present,
    // which the limit rows count on.
    return "[Header]\ncomment=" + name + "\n\n"
           "[JobTemplate]\nName=" + name + "\nReadonly=1\nIllumobs=D50/2\nDensitystatus=T\nWhitebase=Absolute\n"
           "COLORMEASCONDITION=1\nDENSITYMEASCONDITION=1\nSize=1\nProcessToolType=SIMPLE\nNumInks=1\n\n"
           "[Ink]\nInkName=" + patch + "\nInkGuid={g-1}\nColorResponse=C\n\n"
           "\n[Patch]\nName=" + patch + "\nGuid={g-1}\nPatchType=Solid\nWhiteBase=Absolute\nInkOne=" + patch + "\n"
           "CalStd=VOKZ\nRefl=M1 " + spectrum(31) + "\n"
           "\n[ColorSpace]\nType=Lab\nIllumFilter=M1\nIllumObs=D50/2\nData=55 -37 -50\n"
           "\n[ColorSpace]\nType=Density\nIllumFilter=M1\nData=1.45 0 0 0\nDensityStatus=T\n"
           "\n[Tolerance]\nType=dE00\nIllumFilter=M1\nIllumObs=D50/2\nHigh=2\nLow=-2\nCOEF=1 1 1\n";
}

// Each section begins with an empty line and ends with a line break, so any number of them can be
// put in front of "\n[Tolerance]".
QByteArray colorSpaces(int count)
{
    QByteArray sections;
    for (int i = 0; i < count; ++i)
        sections += "\n[ColorSpace]\nType=LAB\nIllumFilter=M1\nIllumObs=D50/2\nData=50 1 2\n";
    return sections;
}

} // namespace

void tst_TemplateImport::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QTemporaryDir reports a failed creation only through isValid.
    QVERIFY(m_dir.isValid());
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_TemplateImport::init()
{
    m_sim.Reset();
    // transmit asks for the progress just once and expects 100, so the simulator has to get there
    // in a single step.
    m_sim.SetProgressStep(100);
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(ReplyReader::ask(QStringLiteral("StartLibraries")).answered());
}

void tst_TemplateImport::cleanupTestCase()
{
    spectro.FreeDLL();
}

bool tst_TemplateImport::addFile(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("import file.qjb"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    // Closing writes out what QFile still buffers. The simulator opens the file by its path and
    // could otherwise find it incomplete.
    file.close();
    // An empty reply is how a refusal shows.
    return !ReplyReader::askQuietly(QStringLiteral("AddLibrary;") + Utilities::wcs2ucn(path)).text().isEmpty();
}

bool tst_TemplateImport::transmit()
{
    // The progress is asked for only when the start was answered; anything but "100" counts as not
    // completed.
    return ReplyReader::ask(QStringLiteral("Start TransmitLibraries")).answered()
        && ReplyReader::ask(QStringLiteral("GetProgress")).text() == QLatin1String("100");
}

// Gives the first template of that name, or an empty object when there is none, which
// stateFileKeepsTheTemplate uses to tell that a template is gone.
QJsonObject tst_TemplateImport::storedTemplate(const QString& name)
{
    for (const QJsonValue& entry : SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"))) {
        if (entry.toObject().value(QStringLiteral("name")).toString() == name)
            return entry.toObject();
    }
    return QJsonObject();
}

void tst_TemplateImport::checksTheFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("accepted");

    const QByteArray good = goodFile();
    QByteArray noTemplate = good;
    // The keys stay, but now stand under a second [Header], so the file has no [JobTemplate]
    // section.
    noTemplate.replace("[JobTemplate]", "[Header]");
    QByteArray shortSpectrum = good;
    shortSpectrum.replace(spectrum(31), spectrum(30));
    // The extra section goes in front of [Ink], and so ahead of the only [Patch].
    const QByteArray earlyColorSpace = good.left(good.indexOf("[Ink]")) + colorSpaces(1) + good.mid(good.indexOf("[Ink]"));
    QByteArray tooManyColorSpaces = good;
    // Two sections in the good file and seven more make nine. The accepted row below adds six and
    // stops at eight.
    tooManyColorSpaces.replace("\n[Tolerance]", colorSpaces(7) + "\n[Tolerance]");
    QByteArray notText = good;
    // Replaces all three places of the name. The bytes 0xFF and 0xFE never occur in UTF-8.
    notText.replace("Cyan", "C\xff\xfe");

    QTest::newRow("good file") << good << true;
    QTest::newRow("eight colour spaces") << QByteArray(good).replace("\n[Tolerance]", colorSpaces(6) + "\n[Tolerance]")
                                         << true;
    QTest::newRow("no job template") << noTemplate << false;
    QTest::newRow("30 reflectance values") << shortSpectrum << false;
    QTest::newRow("colour space before any patch") << earlyColorSpace << false;
    QTest::newRow("nine colour spaces") << tooManyColorSpaces << false;
    // Dropping the last five characters turns "COEF=1 1 1" and its line break into "COEF=1" with
    // no line end.
    QTest::newRow("cut in a line") << good.left(good.size() - 5) << false;
    // The + 1 keeps the line break, so unlike the row above this file ends with a whole line; it
    // lacks the patch that Size=1 announces.
    QTest::newRow("cut before the patch") << good.left(good.indexOf("\n[Patch]") + 1) << false;
    QTest::newRow("bytes that are no text") << notText << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void tst_TemplateImport::checksTheFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, accepted);

    const QJsonArray before = SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"));
    QCOMPARE(addFile(content), accepted);
    // After a refused file the transmission must not complete either.
    QCOMPARE(transmit(), accepted);
    const QJsonArray after = SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"));
    // "Job 1" is a new name, so the list grows by one. For a refused file the whole arrays are
    // compared, which would also show a change inside an existing template.
    if (accepted)
        QCOMPARE(after.size(), before.size() + 1);
    else
        QCOMPARE(after, before);
}

void tst_TemplateImport::keepsWhatTheFileHolds()
{
    QVERIFY(addFile(goodFile()));
    QVERIFY(transmit());
    const QJsonObject stored = storedTemplate(QStringLiteral("Job 1"));
    QVERIFY(stored.value(QStringLiteral("readOnly")).toBool());
    QCOMPARE(stored.value(QStringLiteral("processToolType")).toString(), QStringLiteral("SIMPLE"));
    QCOMPARE(stored.value(QStringLiteral("inks")).toArray().at(0).toObject().value(QStringLiteral("colorResponse")),
             QJsonValue(QStringLiteral("C")));
    const QJsonObject patch = stored.value(QStringLiteral("patches")).toArray().at(0).toObject();
    QCOMPARE(patch.value(QStringLiteral("name")).toString(), QStringLiteral("Cyan"));
    QCOMPARE(patch.value(QStringLiteral("calibrationStandard")).toString(), QStringLiteral("VOKZ"));
    const QJsonArray m1 = patch.value(QStringLiteral("reflectance")).toObject().value(QStringLiteral("M1")).toArray();
    QCOMPARE(m1.size(), 31);
    // The last of the 31 values: 40 + 30.
    QCOMPARE(m1.at(30).toDouble(), 70.0);
    const QJsonArray spaces = patch.value(QStringLiteral("colorSpaces")).toArray();
    QCOMPARE(spaces.size(), 2);
    // The instrument's words, whatever the case in the file.
    QCOMPARE(spaces.at(0).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("LAB"));
    QCOMPARE(spaces.at(1).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("DENSITY"));
    const QJsonObject tolerance = patch.value(QStringLiteral("tolerances")).toArray().at(0).toObject();
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(tolerance.value(QStringLiteral("coefficients")).toArray(), (QJsonArray{1, 1, 1}));

    // The reading commands address the patch by position.
    QVERIFY(ReplyReader::ask(QStringLiteral("JOBTEMPLATE SELECT Job\\u00201")).answered());
    // These commands name no template, so they depend on the SELECT before them. They count from
    // 1: patch 1 and colour space 1 are the entries at index 0 of the JSON arrays.
    QCOMPARE(ReplyReader::ask(QStringLiteral("JOBTEMPLATE GET NUMPATCHES")).text(), QStringLiteral("1"));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PATCH GET INFORMATION 1")).text(), QStringLiteral("Cyan 1"));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PATCH GET COLORSPACE 1 DATA 1")).text(), QStringLiteral("55 -37 -50"));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PATCH GET TOLERANCE 1 VALID 1")).text(), QStringLiteral("1"));
    // A slot not in use answers "NONE" and "0".
    QCOMPARE(ReplyReader::ask(QStringLiteral("PATCH GET COLORSPACE 1 TYPE 8")).text(), QStringLiteral("NONE"));
    QCOMPARE(ReplyReader::ask(QStringLiteral("PATCH GET COLORSPACE 1 VALID 8")).text(), QStringLiteral("0"));
}

void tst_TemplateImport::replacesATemplateOfTheSameName()
{
    QVERIFY(addFile(goodFile("Coated\\u0020Proof", "Magenta")));
    QVERIFY(transmit());
    const QJsonArray templates = SimulatedContent::list(m_sim, QStringLiteral("jobTemplates"));
    // After Reset the simulator holds a template of its own named "Coated Proof". A second entry
    // would mean that the import was added beside it, and the patch name "Magenta" checked next
    // shows that the new content is the one kept.
    QCOMPARE(templates.size(), 1);
    QCOMPARE(storedTemplate(QStringLiteral("Coated Proof"))
                 .value(QStringLiteral("patches")).toArray().at(0).toObject().value(QStringLiteral("name")).toString(),
             QStringLiteral("Magenta"));
}

void tst_TemplateImport::stateFileKeepsTheTemplate()
{
    QVERIFY(addFile(goodFile()));
    QVERIFY(transmit());
    const QJsonObject stored = storedTemplate(QStringLiteral("Job 1"));
    // SaveState and LoadState take a plain char path, so the name is converted to the encoding of
    // the file system.
    const QByteArray path = QFile::encodeName(m_dir.filePath(QStringLiteral("state.json")));
    QCOMPARE(m_sim.SaveState(path.constData()), 1);
    m_sim.Reset();
    // Without this check the last comparison could pass on a template that the reset had left in
    // place, and the state file would prove nothing.
    QVERIFY(storedTemplate(QStringLiteral("Job 1")).isEmpty());
    QCOMPARE(m_sim.LoadState(path.constData()), 1);
    QCOMPARE(storedTemplate(QStringLiteral("Job 1")), stored);
}

QTEST_MAIN(tst_TemplateImport)
#include "tst_TemplateImport.moc"
