// The profile and tool files: what is written, what comes back, and what a
// file from outside may not hand on.

#include "LogCapture.h"
#include "ScriptedPromptAnswerer.h"
#include "UserProfile.h"
#include "UserProfileFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <clocale>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Ten decimal digits, the same shape the reader table shows being accepted in clear.
// distinctProfile() stores it, and passwords() then searches the written file, the log and the
// error text for exactly this string.
const QString Password = QStringLiteral("4711081542");

// The seed reaches only De2000C and SampleAvgTot, so the profile (seed 0) has 1.25 and 7 while
// tool 17 has 18.25 and 24. A reader that handed one tool's block to another, or the profile's
// block to a tool, would therefore fail the comparison.
ColorSettingsModel distinctColorSettings(int seed)
{
    ColorSettingsModel m;
    m.setAutoStandard(true);
    m.setCifValue(QStringLiteral("M2"));
    // The weights here keep to two decimals because the reader rounds: the table row "weights
    // rounded" turns 1.234 into 1.23. A third decimal could make the round trip fail without any
    // error in the writer.
    m.setDe2000C(1.25 + seed);
    m.setDe2000H(1.5);
    m.setDe2000L(0.75);
    m.setDe94C(2.25);
    m.setDe94H(2.5);
    m.setDe94L(2.75);
    m.setDecmcC(1.01);
    m.setDecmcL(2.02);
    m.setDeMethodValue(QStringLiteral("DECMC"));
    m.setDensityPrecisionHigh(true);
    m.setDensityPrecisionNormal(false);
    m.setDifValue(QStringLiteral("M3"));
    m.setDsValue(QStringLiteral("E"));
    m.setIllumObsValue(QStringLiteral("F11/10"));
    m.setPassFail(true);
    m.setSampleAvg(true);
    m.setSampleAvgTot(7 + seed);
    m.setSampleStg(true);
    m.setWhiteBase(QStringLiteral("INDIVIDUAL"));
    m.setInkOrder1stInk(QStringLiteral("Y"));
    m.setInkOrder2ndInk(QStringLiteral("M"));
    m.setInkOrder3rdInk(QStringLiteral("C"));
    m.setInkOrder4thInk(QStringLiteral("B"));
    m.setDensityWhiteBase(QStringLiteral("MINUSPAPER"));
    m.setAllDensitiesWhiteBase(QStringLiteral("ABSOLUTE"));
    m.setDensityTrendWhiteBase(QStringLiteral("MINUSPAPER"));
    m.setDensityLabWhiteBase(QStringLiteral("ABSOLUTE"));
    m.setDensityLchWhiteBase(QStringLiteral("MINUSPAPER"));
    m.setCMYBalanceWhiteBase(QStringLiteral("ABSOLUTE"));
    m.setContrastWhiteBase(QStringLiteral("MINUSPAPER"));
    m.setHueErrorGraynessWhitebase(QStringLiteral("ABSOLUTE"));
    m.setInkQCWhitebase(QStringLiteral("MINUSPAPER"));
    m.setGrayBalanceWhiteBase(QStringLiteral("ABSOLUTE"));
    m.setBestMatchWhiteBase(QStringLiteral("MINUSPAPER"));
    m.setSubstrateCompensation(true);
    m.setDefaultTolerance(ColorSettingsModel::E_DefaultToleranceDDensity);
    // Unlike the weights, the limits must keep their full value. This one, the tiny one and the
    // large one below are looked up again in numbersIgnoreTheLocale(), as an exact 1.234 and as
    // the texts 1e-05 and 123456.
    m.setDefaultToleranceDLABLLimit(1.234);
    m.setDefaultToleranceDLABALimit(0.00001);
    m.setDefaultToleranceDLABBLimit(123456);
    m.setDefaultToleranceDLCHLLimit(-2.5);
    m.setDefaultToleranceDLCHCLimit(3.5);
    m.setDefaultToleranceDLCHHLimit(4.5);
    m.setDefaultToleranceCURDELimit(5.5);
    m.setDefaultToleranceDDENSITYCLimit(0.05);
    m.setDefaultToleranceDDENSITYMLimit(0.06);
    m.setDefaultToleranceDDENSITYYLimit(0.07);
    m.setDefaultToleranceDDENSITYKLimit(0.08);
    m.setDefaultToleranceDDENSITYSPOTLimit(0.09);
    m.setDefaultToleranceDDENSITYSPOTWL(560);
    return m;
}

// Here the seed reaches only CyanYN, which is enough to tell the function settings of one tool
// from those of another.
FunctionSettingsModel distinctFunctionSettings(int seed)
{
    FunctionSettingsModel m;
    m.setBestMatchValue(QStringLiteral("UNCOATED"));
    // 1.15 has no exact float form. The file must still show the short text 1.15, and reading that
    // text must give the same float again.
    m.setBlackYN(1.15f);
    m.setCyanYN(1.25f + float(seed));
    m.setIllum1Metamerism(QStringLiteral("D65/10"));
    m.setIllum2Metamerism(QStringLiteral("F7/2"));
    m.setIllum3Metamerism(QStringLiteral("C/2"));
    m.setMagentaYN(1.35f);
    m.setPcswiValue(QStringLiteral("25"));
    m.setSpotYN(1.45f);
    m.setStrengthCalculationMethod(FunctionSettingsModel::CalculationMean);
    m.setStrengthColorant(FunctionSettingsModel::ColorantTextileDye);
    // The inks do not all share one formula, so a round trip fails if a single formula is applied
    // to every ink, which is what a ToneValue line does in the reader table.
    m.setToneValueCyan(QStringLiteral("SCTV"));
    m.setToneValueMagenta(QStringLiteral("YULE-NIELSEN"));
    m.setToneValueYellow(QStringLiteral("MURRAY-DAVIES"));
    m.setToneValueBlack(QStringLiteral("SCTV"));
    m.setToneValueSpot(QStringLiteral("YULE-NIELSEN"));
    m.setToneValueTintPatch1Percentage(40);
    m.setToneValueTintPatch2(true);
    m.setToneValueTintPatch2Percentage(60);
    m.setToneValueTintPatch3(false);
    m.setToneValueTintPatch3Percentage(80);
    m.setTrappingValue(QStringLiteral("RITZ"));
    m.setYellowYN(1.55f);
    m.setGrayBalancePercentage1(11);
    m.setGrayPatch2(false);
    m.setGrayBalancePercentage2(22);
    m.setGrayPatch3(true);
    m.setGrayBalancePercentage3(33);
    m.setDensityAllSetting(QStringLiteral("CMYK+SPOT"));
    m.setDensityBalanceSetting(0.07f);
    m.setPrintingPlateSettings(1.65f);
    m.setPrintingPlateType(FunctionSettingsModel::PrintPlateNegative);
    m.setSpread(FunctionSettingsModel::SpreadAll);
    m.setPaperIndex1(FunctionSettingsModel::WhitenessE313_05);
    m.setPaperIndex2(FunctionSettingsModel::Brightness);
    m.setPaperIndex3(FunctionSettingsModel::PaperTint);
    m.setPaperIndex4(FunctionSettingsModel::WhitenessBerger);
    m.setColorSpace(FunctionSettingsModel::ColorSpaceLch);
    m.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
    m.setReflectionGraphScale100(150);
    m.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    // Both density/tone-value options, set apart from each other.
    m.setDensityTvSolids(FunctionSettingsModel::DensityTvSolidsCMYK);
    // A file with only a DensityTvSolids line gives the tints the same number. With equal values
    // here, a lost tints line would go unnoticed; with different ones it breaks the round trip.
    m.setDensityTvTints(FunctionSettingsModel::DensityTvTintsTV);
    return m;
}

// The id doubles as the seed, so each tool of a profile carries its own settings. One function is
// switched on explicitly to give the stored active settings something to preserve.
Tool distinctTool(int id, Tool::EToolType type, const QString& label)
{
    ActiveFunctionsModel active(type);
    active.setActiveSetting(true, Tool::E_Metamerism, Tool::E_NoPatchType);
    return Tool(id, type, label, distinctColorSettings(id), distinctFunctionSettings(id), active);
}

// The tool numbers have gaps, and the highest is 17 because a profile with a Tool20 is refused.
// The labels try what the line format could damage: a slash, asterisks, an underscore like the
// ones around Label and Type, and letters outside ASCII. All stay within the 20 characters the
// reader allows.
UserProfile distinctProfile()
{
    UserProfile p;
    p.setName(QStringLiteral("Press 4"));
    p.setLoginPw(Password);
    p.setBeeperVolume(UserProfile::LevelLow);
    p.setBlueToothActive(true);
    p.setHandPref(UserProfile::RightHanded);
    p.setPowerMode(UserProfile::PowerTimeout(7));
    p.setAvatar(UserProfile::Avatar(4));
    p.setSecurityLevel(UserProfile::LevelHigh);
    p.setLanguage(QStringLiteral("de_CH"));
    p.colorSettings = distinctColorSettings(0);
    p.functionSettings = distinctFunctionSettings(0);
    p.tools.insert(1, distinctTool(1, Tool::E_QuickDensityTV, QStringLiteral("Density/TV")));
    p.tools.insert(2, distinctTool(2, Tool::E_QuickCIELab, QStringLiteral("CIEL*a*b*")));
    p.tools.insert(6, distinctTool(6, Tool::E_Jobs, QStringLiteral("My_Jobs")));
    p.tools.insert(17, distinctTool(17, Tool::E_Compare, QStringLiteral("Vergleich ÄÖ")));
    return p;
}

// A failing QCOMPARE or QVERIFY returns from this helper only, not from the test that called it.
// The test is still marked as failed, but the caller runs on, so call this last or check
// QTest::currentTestFailed() afterwards.
void compareTools(const QMap<int, Tool>& actual, const QMap<int, Tool>& expected)
{
    // The keys must match before the loop: it looks up each expected key in actual, and a missing
    // key would yield a default Tool instead of a clear message.
    QCOMPARE(actual.keys(), expected.keys());
    for (int key : expected.keys()) {
        const Tool& a = actual[key];
        const Tool& e = expected[key];
        QCOMPARE(a.getId(), key);
        QCOMPARE(a.getLabel(), e.getLabel());
        QCOMPARE(a.getToolType(), e.getToolType());
        QVERIFY(a.getColorSettings() == e.getColorSettings());
        QVERIFY(a.getFunctionSettings() == e.getFunctionSettings());
        QCOMPARE(a.getActiveFunctions().getActiveSettings(), e.getActiveFunctions().getActiveSettings());
    }
}

// Decodes the bytes as UTF-8 without translating line ends. A file that cannot be opened gives a
// null string, which fails against any non-empty expected text.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Replaces the file's content with exactly these bytes. The Text flag is left out so that the BOM,
// CR and control characters of the reader table arrive unchanged.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Builds a tool file with one minimal line per number: 20 gives "Tool20=Label_T20_Type_1", as
// arg() fills both places. The [FileSettings] line has to come first, or the reader refuses the
// file before it gets to the tools.
QByteArray toolLines(const QList<int>& numbers)
{
    QByteArray text = "[FileSettings]\n[ToolSettings]\n";
    for (int n : numbers)
        text += QStringLiteral("Tool%1=Label_T%1_Type_1\n").arg(n).toUtf8();
    return text;
}

QString joined(const QList<int>& numbers)
{
    QStringList all;
    for (int n : numbers)
        all << QString::number(n);
    return all.join(QLatin1Char(','));
}

// Both ends are included, so range(1, 1001) holds 1001 numbers. If last is below first, the list
// is empty.
QList<int> range(int first, int last)
{
    QList<int> all;
    for (int n = first; n <= last; ++n)
        all << n;
    return all;
}

// The value of a profile field by name, for the reader table.
QString field(const UserProfile& p, const QString& name)
{
    if (name == QLatin1String("language"))
        return p.getLanguage();
    if (name == QLatin1String("icon"))
        return QString::number(p.getAvatar());
    if (name == QLatin1String("bluetooth"))
        return QString::number(p.getBlueToothActive());
    if (name == QLatin1String("bestmatchwhitebase"))
        return p.colorSettings.getBestMatchWhiteBase();
    // Compared as text with at most six significant digits, which hides binary noise around 1.23
    // but would still show an unrounded 1.234.
    if (name == QLatin1String("de2000l"))
        return QString::number(p.colorSettings.getDe2000L());
    // The first and the last ink stand for the row, joined by a bar because the probe already uses
    // "=" as its separator.
    if (name == QLatin1String("tonevalues"))
        return QStringList{p.functionSettings.getToneValueCyan(), p.functionSettings.getToneValueSpot()}.join('|');
    if (name == QLatin1String("tvtints"))
        return QString::number(p.functionSettings.getDensityTvTints());
    if (name == QLatin1String("password"))
        return p.getLoginPw();
    // An unknown name gives a text that no row expects, so a misspelt probe fails instead of
    // passing unnoticed.
    return QStringLiteral("?");
}

QString toolField(const Tool& t, const QString& name)
{
    if (name == QLatin1String("label"))
        return t.getLabel();
    if (name == QLatin1String("type"))
        return QString::number(t.getToolType());
    if (name == QLatin1String("active"))
        return t.getActiveFunctions().getActiveSettings();
    return QStringLiteral("?");
}

} // namespace

// All tests share one temporary folder and the environment variable that names the deployment
// file. init() points that variable back at the file with a key before each test and each data
// row, so a test may switch it without disturbing the next. Tests keep apart by using their own
// file names; rows of one test overwrite the same file.
class tst_UserProfileFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void profileRoundTrip();
    void toolFileRoundTrip();
    void goldenProfile();
    void goldenToolFile();
    void reader_data();
    void reader();
    void readerKeepsTheCallersMapsOnFailure();
    void givenSettingsAreUsedWithoutAFile();
    void passwords();
    void exportWithoutKeyIsRefused();
    void labelsThatCannotComeBackAreRefused_data();
    void labelsThatCannotComeBackAreRefused();
    void missingFolderCreatesNothing();
    void failedWriteKeepsThePreviousFile();
    void numbersIgnoreTheLocale();
    void errorIsShownInAWarning();

private:
    // Needs m_dir, so it can be called only once initTestCase() has created the folder.
    QString path(const QString& name) const { return m_dir->filePath(name); }
    void useKey(bool withKey);

    // Created in initTestCase() and deleted with the test object, which also removes the folder
    // and the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_previousDeployment;
};

void tst_UserProfileFile::initTestCase()
{
    // Saved before any useKey() call overwrites it; cleanupTestCase() puts it back.
    m_previousDeployment = qgetenv("OMBREL_DEPLOYMENT_FILE");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeBytes(path(QStringLiteral("deployment.ini")), "[Cipher]\nPasswordStoreKey=0x5a17c0ffee0d15ea\n"));
    // The section exists and holds another entry. A refused export is thus due to the absent
    // PasswordStoreKey, not to an absent file or section.
    QVERIFY(writeBytes(path(QStringLiteral("deployment-nokey.ini")), "[Cipher]\nPaletteCacheKey=0x1234\n"));
}

// Runs after initTestCase(), which wrote the deployment files, and again before every row. It also
// repairs the setting when a test returned early while another key was in place.
void tst_UserProfileFile::init()
{
    useKey(true);
}

void tst_UserProfileFile::cleanupTestCase()
{
    qputenv("OMBREL_DEPLOYMENT_FILE", m_previousDeployment);
}

// Changes only the variable, not any object. passwords() relies on the key being looked up at each
// use: it switches the file between two reads with the same UserProfileFile and expects different
// results.
void tst_UserProfileFile::useKey(bool withKey)
{
    qputenv("OMBREL_DEPLOYMENT_FILE",
            QFile::encodeName(path(withKey ? QStringLiteral("deployment.ini") : QStringLiteral("deployment-nokey.ini"))));
}

// Writes with one object and reads with another, so nothing can be carried over in memory and
// every value has to pass through the file.
void tst_UserProfileFile::profileRoundTrip()
{
    UserProfile original = distinctProfile();
    const QString file = path(QStringLiteral("round.qjb"));
    // Passed as a variable because the writer takes the name by reference; the check after the
    // call makes sure it comes back unchanged.
    QString name = QStringLiteral("Press 4");
    UserProfileFile writer(file);
    QVERIFY2(writer.DidSetUserProfile(original, name), qPrintable(writer.errorString()));
    QCOMPARE(name, QStringLiteral("Press 4"));
    struct stat info {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The file carries a password, so only the owner may read or write it. The mask drops the file
    // type bits that stat() puts into the same field.
    QCOMPARE(int(info.st_mode & 0777), 0600);

    UserProfile read;
    UserProfileFile reader(file);
    QVERIFY2(reader.DidGetUserProfile(read, QStringLiteral("Imported")), qPrintable(reader.errorString()));
    // The stored name was "Press 4"; the name given by the caller wins over it.
    QCOMPARE(read.getName(), QStringLiteral("Imported"));
    QCOMPARE(read.getLoginPw(), Password);
    QCOMPARE(read.getBeeperVolume(), original.getBeeperVolume());
    QCOMPARE(read.getBlueToothActive(), original.getBlueToothActive());
    QCOMPARE(read.getHandPref(), original.getHandPref());
    QCOMPARE(read.getPowerMode(), original.getPowerMode());
    QCOMPARE(read.getAvatar(), original.getAvatar());
    QCOMPARE(read.getSecurityLevel(), original.getSecurityLevel());
    QCOMPARE(read.getLanguage(), original.getLanguage());
    QVERIFY(read.colorSettings == original.colorSettings);
    QVERIFY(read.functionSettings == original.functionSettings);
    // Checked against fixed values as well, since comparing the two models alone would also pass
    // if both had lost the option in the same way.
    QCOMPARE(read.functionSettings.getDensityTvSolids(), FunctionSettingsModel::DensityTvSolidsCMYK);
    QCOMPARE(read.functionSettings.getDensityTvTints(), FunctionSettingsModel::DensityTvTintsTV);
    compareTools(read.tools, original.tools);
}

void tst_UserProfileFile::toolFileRoundTrip()
{
    // 25 tools come back as 25, in their order, numbered from 1.
    QList<Tool> tools;
    QMap<int, Tool> expected;
    // The ids run from 0 to 24 on purpose, so they differ from the numbers the writer must give.
    // 25 tools are also more than a profile's numbering admits, which a tool file has to allow.
    for (int i = 0; i < 25; ++i) {
        tools << distinctTool(i, i % 2 ? Tool::E_PSO : Tool::E_Basic, QStringLiteral("Tool_%1").arg(i));
        Tool copy = tools.last();
        // Only the id changes. The settings keep the seed i, so the tool written first is expected
        // under number 1 with the values of seed 0, and the last under 25 with those of seed 24.
        copy.setId(i + 1);
        expected.insert(i + 1, copy);
    }
    const QString file = path(QStringLiteral("many.qjbt"));
    QString error;
    QVERIFY2(UserProfileFile::writeToolFile(file, tools, &error), qPrintable(error));
    QVERIFY(error.isEmpty());

    QMap<int, Tool> read;
    // Left empty so that DidGetTools() reads the file; a filled map would be used in its place.
    QMap<QString, QVariant> settings;
    QString name = file;
    UserProfileFile reader(file);
    QVERIFY2(reader.DidGetTools(name, read, settings), qPrintable(reader.errorString()));
    compareTools(read, expected);
}

// Compares the written text with a stored file. The round trip cannot notice a format change made
// in writer and reader alike, but this does. A deliberate change of the format needs the data file
// changed too.
void tst_UserProfileFile::goldenProfile()
{
    UserProfile profile;
    profile.setLoginPw(QStringLiteral("12"));
    profile.setLanguage(QStringLiteral("en_US"));
    profile.colorSettings.setDefaultForRegion(Preferences::Region(0));
    profile.functionSettings.setDefaultForRegion(Preferences::Region(0));
    profile.tools.insert(1, Tool(1, Tool::E_QuickDensityTV, QStringLiteral("Density/TV"), ColorSettingsModel(),
                                 FunctionSettingsModel(), ActiveFunctionsModel()));
    const QString file = path(QStringLiteral("golden.qjb"));
    QString name = QStringLiteral("Small");
    UserProfileFile writer(file);
    QVERIFY2(writer.DidSetUserProfile(profile, name), qPrintable(writer.errorString()));

    QString text = readText(file);
    // The leading line feed ties the match to a whole key at the start of a line, and the capture
    // ends before the next line feed.
    const QRegularExpression passwordLine(QStringLiteral("\nLoginPassword=([^\n]*)\n"));
    const auto match = passwordLine.match(text);
    QVERIFY(match.hasMatch());
    // The reader cuts a value at its second "=", so an enciphered text containing one would come
    // back shortened and could not be deciphered.
    QVERIFY(!match.captured(1).contains(QLatin1Char('=')));
    QVERIFY(!match.captured(1).isEmpty());
    QVERIFY(match.captured(1) != QLatin1String("12"));
    // The enciphered text is swapped for a fixed marker, so the stored file does not depend on the
    // key. The positions come from the match on the unchanged text and hold because this is the
    // first and only edit.
    text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("<enciphered>"));
    QCOMPARE(text, readText(QStringLiteral(OMBREL_TEST_DATA_DIR "/profiles/small.qjb")));
}

void tst_UserProfileFile::goldenToolFile()
{
    ColorSettingsModel color;
    color.setDefaultForRegion(Preferences::Region(0));
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Region(0));
    // The ids 6 and 9 differ from the positions 1 and 2, so the stored file shows which of them
    // the writer uses for numbering.
    const QList<Tool> tools{
        Tool(6, Tool::E_Basic, QStringLiteral("Density"), color, functions, ActiveFunctionsModel()),
        Tool(9, Tool::E_G7, QStringLiteral("G7 check"), color, functions, ActiveFunctionsModel()),
    };
    const QString file = path(QStringLiteral("golden.qjbt"));
    QString error;
    QVERIFY2(UserProfileFile::writeToolFile(file, tools, &error), qPrintable(error));
    QCOMPARE(readText(file), readText(QStringLiteral(OMBREL_TEST_DATA_DIR "/profiles/two-tools.qjbt")));
}

// Each row gives a whole file and its expected outcome. The second column chooses the call in
// reader(): true reads a profile and probes it through field(), false reads tools and probes the
// one with the lowest number. Refused rows leave the numbers empty and name a text that the error
// must contain.
void tst_UserProfileFile::reader_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("profile");   // read as a profile file, else as a tool file
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("tools");  // the numbers read
    QTest::addColumn<QString>("probe");  // "field=value" of the profile or of the first tool
    QTest::addColumn<QString>("reason"); // part of the reason when refused

    const QByteArray head = "[FileSettings]\n";
    // An empty file is accepted and leaves defaults behind, here ABSOLUTE for the best match white
    // base. Only a first line that is present but wrong is refused.
    QTest::newRow("empty file") << QByteArray() << true << true << "" << "bestmatchwhitebase=ABSOLUTE" << "";
    QTest::newRow("empty tool file") << QByteArray() << false << true << "" << "" << "";
    QTest::newRow("empty lines first") << QByteArray("\n\n\n[FileSettings]\nLanguage=fr_FR\n") << true << true << ""
                                       << "language=fr_FR" << "";
    QTest::newRow("[UserSettings] first") << QByteArray("[UserSettings]\n[FileSettings]\n") << true << false << ""
                                          << "" << "[FileSettings]";
    // The first non-empty line needs only to contain [FileSettings]; text around it does no harm.
    QTest::newRow("x[FileSettings]y") << QByteArray("x[FileSettings]y\nIcon=2\n") << true << true << ""
                                      << "icon=2" << "";
    // Tests two things at once: the BOM must not spoil the first line, and a CR left at the line
    // end would give "it_IT" plus CR and fail the probe.
    QTest::newRow("BOM and CR LF") << QByteArray("\xEF\xBB\xBF[FileSettings]\r\nLanguage=it_IT\r\nIcon=3\r\n")
                                   << true << true << "" << "language=it_IT" << "";
    // This cut is the reason labels with "=" are refused on writing: they would come back
    // shortened.
    QTest::newRow("value cut at the second =") << head + "Language=en_US=x\n" << true << true << ""
                                               << "language=en_US" << "";
    QTest::newRow("later Icon wins") << head + "Icon=1\nIcon=3\n" << true << true << "" << "icon=3" << "";
    // This and the next rows follow Qt's conversion of text to bool: empty, "0" and "false" in any
    // case mean false, and everything else, even 2, means true.
    QTest::newRow("BlueToothActive 2") << head + "BlueToothActive=2\n" << true << true << "" << "bluetooth=1" << "";
    QTest::newRow("BlueToothActive yes") << head + "BlueToothActive=yes\n" << true << true << "" << "bluetooth=1" << "";
    QTest::newRow("BlueToothActive False") << head + "BlueToothActive=False\n" << true << true << ""
                                           << "bluetooth=0" << "";
    QTest::newRow("BlueToothActive empty") << head + "BlueToothActive=\n" << true << true << "" << "bluetooth=0" << "";
    QTest::newRow("weights rounded") << head + "De2000L=1.234\n" << true << true << "" << "de2000l=1.23" << "";
    QTest::newRow("best match white base in capitals") << head + "BestMatchWhiteBase=MinusPaper\n" << true << true
                                                       << "" << "bestmatchwhitebase=MINUSPAPER" << "";
    // ToneValue overrides the setting of a single ink even when the ink's own line comes later:
    // cyan ends as YULE-NIELSEN, not SCTV.
    QTest::newRow("one formula for all inks") << head + "ToneValue=YULE-NIELSEN\nToneValueCyan=SCTV\n" << true << true
                                              << "" << "tonevalues=YULE-NIELSEN|YULE-NIELSEN" << "";
    // With no line for the tints, they take the number given for the solids.
    QTest::newRow("tints follow the solids") << head + "DensityTvSolids=1\n" << true << true << "" << "tvtints=1" << "";
    // Ten digits are taken as a clear password without deciphering. Text that is neither this nor
    // decipherable is refused, as in the row "password neither".
    QTest::newRow("ten clear digits") << head + "LoginPassword=0123456789\n" << true << true << ""
                                      << "password=0123456789" << "";

    // A file may count from 0 or from 1, and its numbers are kept as they stand. Writing is
    // different: there the count always starts at 1.
    QTest::newRow("tools from 0") << toolLines(range(0, 3)) << false << true << "0,1,2,3" << "label=T0" << "";
    QTest::newRow("tools from 1") << toolLines(range(1, 4)) << false << true << "1,2,3,4" << "label=T1" << "";
    // The reader may not stop at the first missing number, or 6 and 17 would be lost.
    QTest::newRow("tools with gaps") << toolLines({1, 2, 6, 17}) << false << true << "1,2,6,17" << "" << "";
    QTest::newRow("25 tools") << toolLines(range(1, 25)) << false << true << joined(range(1, 25)) << "" << "";
    QTest::newRow("Tool20 in a tool file") << toolLines({20}) << false << true << "20" << "" << "";
    // A number with a leading zero is not a tool key. The line is passed over without an error, so
    // it neither adds a tool 2 nor spoils the file.
    QTest::newRow("no leading zero") << toolLines({1}) + "Tool02=Label_X_Type_1\n" << false << true << "1" << ""
                                     << "";
    QTest::newRow("label with _") << head + "Tool3=Label_My_Tool_Type_2\n" << false << true << "3"
                                  << "label=My_Tool" << "";
    // Absent active settings mean 350 zeros. The next row shows a short text filled up on the
    // right, 4 given characters plus 346 zeros; 351 characters are refused further down.
    QTest::newRow("no ActiveSettings") << head + "Tool3=Label_A_Type_2\n" << false << true << "3"
                                       << "active=" + QString(350, QLatin1Char('0')) << "";
    QTest::newRow("short ActiveSettings") << head + "Tool3=Label_A_Type_2\nTool3ActiveSettings=0101\n" << false
                                          << true << "3" << "active=0101" + QString(346, QLatin1Char('0')) << "";

    // The longest label allowed; the next row adds one letter and is refused, and a very long
    // label is refused in the same way rather than cut.
    QTest::newRow("label of 20 characters") << head + "Tool3=Label_ABCDEFGHIJKLMNOPQRST_Type_2\n" << false << true
                                            << "3" << "label=ABCDEFGHIJKLMNOPQRST" << "";
    QTest::newRow("label of 21 characters") << head + "Tool3=Label_ABCDEFGHIJKLMNOPQRSTU_Type_2\n" << false << false
                                            << "" << "" << "Tool3";
    QTest::newRow("label of 100000 characters") << head + "Tool3=Label_" + QByteArray(100000, 'x') + "_Type_2\n"
                                                << false << false << "" << "" << "Tool3";
    // Control characters in a label are refused in both kinds of file, the tab here and the escape
    // in a profile in the next row.
    QTest::newRow("label with a tab") << head + "Tool3=Label_a\tb_Type_2\n" << false << false << "" << "" << "Tool3";
    QTest::newRow("label with an escape") << head + "Tool3=Label_a\x1b[2Jb_Type_2\n" << true << false << "" << ""
                                          << "Tool3";
    // Types 1, 2 and 8 are accepted elsewhere in these tests, so 3 lies between accepted values. A
    // mere range check would let it through.
    QTest::newRow("type 3") << head + "Tool3=Label_A_Type_3\n" << false << false << "" << "" << "Tool3";
    QTest::newRow("type 1024") << head + "Tool3=Label_A_Type_1024\n" << false << false << "" << "" << "Tool3";
    // The cut at the second "=" leaves "Label_A", which has no type any more, so the whole file is
    // refused.
    QTest::newRow("tool line without type") << head + "Tool3=Label_A=x_Type_1\n" << false << false << "" << ""
                                            << "Tool3";
    // The same number is accepted in a tool file above; the limit belongs to profiles.
    QTest::newRow("Tool20 in a profile") << toolLines({1, 20}) << true << false << "" << "" << "Tool20";
    QTest::newRow("1001 tools") << toolLines(range(1, 1001)) << false << false << "" << "" << "1000";
    QTest::newRow("SecurityLevel 7") << head + "SecurityLevel=7\n" << true << false << "" << "" << "SecurityLevel";
    QTest::newRow("nan") << head + "De2000L=nan\n" << true << false << "" << "" << "De2000L";
    // The text is well formed, but 1e999 is beyond the range of a double and must not be stored as
    // infinity.
    QTest::newRow("infinite limit") << head + "DefaultToldLABLLimit=1e999\n" << true << false << "" << ""
                                    << "DefaultToldLABLLimit";
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. The check
    // therefore has to consider the type of the field, not only whether the text is a number.
    QTest::newRow("float overflow") << head + "Tool1=Label_A_Type_1\nTool1BlackYN=1e300\n" << false << false << ""
                                    << "" << "Tool1BlackYN";
    // The value starts with a plausible token, so checking only its beginning would not do: the
    // whole value has to be acceptable.
    QTest::newRow("command in a token") << head + "CifValue=M0;LIBRARY CLEAR ALL\n" << true << false << "" << ""
                                        << "CifValue";
    QTest::newRow("token in a tool") << head + "Tool1=Label_A_Type_1\nTool1IllumObsValue=D50/2 X\n" << false << false
                                     << "" << "" << "Tool1IllumObsValue";
    QTest::newRow("language with a blank") << head + "Language=en US\n" << true << false << "" << "" << "Language";
    QTest::newRow("ActiveSettings other characters") << head + "Tool1=Label_A_Type_1\nTool1ActiveSettings=01x\n"
                                                     << false << false << "" << "" << "Tool1ActiveSettings";
    QTest::newRow("ActiveSettings too long") << head + "Tool1=Label_A_Type_1\nTool1ActiveSettings="
                                                    + QByteArray(351, '1') + "\n"
                                             << false << false << "" << "" << "Tool1ActiveSettings";
    QTest::newRow("PaperIndex out of range") << head + "PaperIndex2=12\n" << true << false << "" << "" << "PaperIndex2";
    QTest::newRow("password neither") << head + "LoginPassword=%%%\n" << true << false << "" << "" << "LoginPassword";
    // One header line plus 9437184 blanks. The refusal must come from the size, as the reason
    // asked for is the unit in the message.
    QTest::newRow("9 MiB") << head + QByteArray(9 * 1024 * 1024, ' ') << false << false << "" << "" << "MiB";
}

// Writes the row's bytes to a file and reads them with the call the row asks for. Apart from the
// result it checks what a refusal leaves behind: no tools, no changed language, and an error that
// names the file.
void tst_UserProfileFile::reader()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, profile);
    QFETCH(bool, accepted);
    QFETCH(QString, tools);
    QFETCH(QString, probe);
    QFETCH(QString, reason);

    const QString file = path(QStringLiteral("read.txt"));
    QVERIFY(writeBytes(file, content));
    UserProfileFile reader(file);
    const QString probeField = probe.section(QLatin1Char('='), 0, 0);
    // Takes everything after the first "=", so an expected value could itself contain one.
    const QString probeValue = probe.section(QLatin1Char('='), 1);
    QStringList numbers;

    if (profile) {
        UserProfile read;
        // A marker that a refused read must leave alone. An accepted row may overwrite it.
        read.setLanguage(QStringLiteral("before"));
        const bool ok = reader.DidGetUserProfile(read, QStringLiteral("Name"));
        QCOMPARE(ok, accepted);
        // Checked before the result is considered: the caller's name is set even when the file is
        // refused.
        QCOMPARE(read.getName(), QStringLiteral("Name"));
        if (!ok) {
            QCOMPARE(read.getLanguage(), QStringLiteral("before"));
            QVERIFY(read.tools.isEmpty());
        } else if (!probe.isEmpty()) {
            QCOMPARE(field(read, probeField), probeValue);
        }
        for (int key : read.tools.keys())
            numbers << QString::number(key);
    } else {
        QMap<int, Tool> read;
        QMap<QString, QVariant> settings;
        QString name = file;
        const bool ok = reader.DidGetTools(name, read, settings);
        QCOMPARE(ok, accepted);
        // first() would be invalid on an empty map, so a tool row with a probe must expect at
        // least one tool.
        if (ok && !probe.isEmpty())
            QCOMPARE(toolField(read.first(), probeField), probeValue);
        // QMap runs in ascending key order, which is why the expected lists are sorted. The id
        // inside each tool must agree with its key.
        for (auto it = read.cbegin(); it != read.cend(); ++it) {
            QCOMPARE(it.value().getId(), it.key());
            numbers << QString::number(it.key());
        }
    }
    QCOMPARE(numbers.join(QLatin1Char(',')), tools);
    if (accepted) {
        QVERIFY(reader.errorString().isEmpty());
    } else {
        QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
        QVERIFY(reader.errorString().contains(QLatin1String("read.txt")));
    }
}

void tst_UserProfileFile::readerKeepsTheCallersMapsOnFailure()
{
    // One bad tool among good ones: nothing is handed on, not even the good ones.
    const QString file = path(QStringLiteral("bad-last.qjbt"));
    QVERIFY(writeBytes(file, toolLines({1, 2}) + "Tool3=Label_C_Type_5\n"));
    QMap<int, Tool> tools;
    tools.insert(99, Tool(99, Tool::E_Basic, QStringLiteral("kept"), ColorSettingsModel(), FunctionSettingsModel(),
                          ActiveFunctionsModel()));
    QMap<QString, QVariant> settings;
    QString name = file;
    UserProfileFile reader(file);
    QVERIFY(!reader.DidGetTools(name, tools, settings));
    // Entry 99 is still there and 1 and 2 were not added, so results are handed over only after
    // the whole file was accepted.
    QCOMPARE(tools.keys(), QList<int>{99});

    // A FIFO in the file's place is refused at once, never waited on.
    const QString fifo = path(QStringLiteral("fifo.qjbt"));
    // Opening a FIFO for reading normally blocks until a writer appears. If the reader lost its
    // check of the file type, this test would hang rather than fail.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QMap<QString, QVariant> fifoSettings;
    QString fifoName = fifo;
    UserProfileFile fifoReader(fifo);
    QVERIFY(!fifoReader.DidGetTools(fifoName, tools, fifoSettings));
    QVERIFY(fifoReader.errorString().contains(QLatin1String("not a regular file")));
    QVERIFY(fifoSettings.isEmpty());
}

// A filled settings map takes the place of the file: Tool4 comes out of the map although the path
// does not exist, and the path is not an error then.
void tst_UserProfileFile::givenSettingsAreUsedWithoutAFile()
{
    QMap<QString, QVariant> settings{{QStringLiteral("Tool4"), QStringLiteral("Label_Given_Type_8")}};
    QMap<int, Tool> tools;
    QString missing = path(QStringLiteral("does-not-exist.qjbt"));
    UserProfileFile reader(missing);
    QVERIFY(reader.DidGetTools(missing, tools, settings));
    QCOMPARE(tools.keys(), QList<int>{4});
    QCOMPARE(tools[4].getLabel(), QStringLiteral("Given"));

    // A missing file, when it has to be read, is refused.
    QMap<QString, QVariant> none;
    // The same object and path now fail, because an empty map forces the read.
    QVERIFY(!reader.DidGetTools(missing, tools, none));
    QVERIFY(reader.errorString().contains(QLatin1String("does not exist")));
}

void tst_UserProfileFile::passwords()
{
    // Started before the first write so that messages from writing, reading and the refused read
    // are all caught.
    LogCapture::start();
    UserProfile profile = distinctProfile();
    const QString file = path(QStringLiteral("password.qjb"));
    QString name = QStringLiteral("P");
    UserProfileFile writer(file);
    QVERIFY(writer.DidSetUserProfile(profile, name));
    const QString text = readText(file);
    QVERIFY(!text.contains(Password));

    UserProfile read;
    UserProfileFile reader(file);
    QVERIFY(reader.DidGetUserProfile(read, name));
    QCOMPARE(read.getLoginPw(), Password);

    // Another key cannot decipher it: the file is refused, and the value is not quoted.
    QVERIFY(writeBytes(path(QStringLiteral("deployment-other.ini")), "[Cipher]\nPasswordStoreKey=0x77\n"));
    // Same reader, same file, only the key differs. The refusal shows that text deciphered with
    // the wrong key is recognised and not handed on as a password.
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(path(QStringLiteral("deployment-other.ini"))));
    UserProfile other;
    QVERIFY(!reader.DidGetUserProfile(other, name));
    QVERIFY(reader.errorString().contains(QLatin1String("LoginPassword")));
    const QString stored = QRegularExpression(QStringLiteral("\nLoginPassword=([^\n]*)\n")).match(text).captured(1);
    // Needed for the checks that follow: every string contains the empty string, so an empty
    // capture would make them fail for the wrong reason.
    QVERIFY(!stored.isEmpty());
    QVERIFY(!reader.errorString().contains(stored));
    useKey(true);
    LogCapture::stop();

    for (const QString& line : LogCapture::lines()) {
        QVERIFY2(!line.contains(Password), qPrintable(line));
        QVERIFY2(!line.contains(stored), qPrintable(line));
    }
    QVERIFY(!writer.errorString().contains(Password));
}

// distinctProfile() has a password, and without a key it cannot be enciphered. The export must
// fail as a whole instead of writing the password in clear or leaving it out, and no file may
// appear.
void tst_UserProfileFile::exportWithoutKeyIsRefused()
{
    useKey(false);
    UserProfile profile = distinctProfile();
    const QString file = path(QStringLiteral("nokey.qjb"));
    QString name = QStringLiteral("P");
    UserProfileFile writer(file);
    QVERIFY(!writer.DidSetUserProfile(profile, name));
    QVERIFY(writer.errorString().contains(QLatin1String("key")));
    QVERIFY(!QFileInfo::exists(file));
}

// Each of these characters would break the line format: "=" cuts the value, and a line feed or
// carriage return belongs to the line ends.
void tst_UserProfileFile::labelsThatCannotComeBackAreRefused_data()
{
    QTest::addColumn<QString>("label");
    QTest::newRow("=") << QStringLiteral("a=b");
    QTest::newRow("line feed") << QStringLiteral("a\nb");
    QTest::newRow("carriage return") << QStringLiteral("a\rb");
}

void tst_UserProfileFile::labelsThatCannotComeBackAreRefused()
{
    QFETCH(QString, label);
    const Tool bad(3, Tool::E_Basic, label, ColorSettingsModel(), FunctionSettingsModel(), ActiveFunctionsModel());
    // The message shows line breaks as blanks to stay on one line: "a\nb" is expected as "a b",
    // while "a=b" stays as it is.
    const QString shown = QString(label).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));

    const QString toolFile = path(QStringLiteral("label.qjbt"));
    QVERIFY(writeBytes(toolFile, "old"));
    QString error;
    // The bad tool comes second, so a writer that put out tools one by one before checking would
    // already have replaced the old content.
    QVERIFY(!UserProfileFile::writeToolFile(toolFile, {distinctTool(1, Tool::E_Basic, QStringLiteral("fine")), bad},
                                            &error));
    QVERIFY2(error.contains(shown), qPrintable(error));
    QCOMPARE(readText(toolFile), QStringLiteral("old"));

    UserProfile profile = distinctProfile();
    // Number 3 is free in distinctProfile(), so this adds a tool instead of replacing one.
    profile.tools.insert(3, bad);
    const QString profileFile = path(QStringLiteral("label.qjb"));
    QString name = QStringLiteral("P");
    UserProfileFile writer(profileFile);
    QVERIFY(!writer.DidSetUserProfile(profile, name));
    QVERIFY(writer.errorString().contains(shown));
    QVERIFY(!QFileInfo::exists(profileFile));
}

// Neither writer may create the folder on its own; both must report an error and leave the disk as
// it was.
void tst_UserProfileFile::missingFolderCreatesNothing()
{
    const QString folder = path(QStringLiteral("missing"));
    const QString file = folder + QStringLiteral("/p.qjb");
    UserProfile profile = distinctProfile();
    QString name = QStringLiteral("P");
    UserProfileFile writer(file);
    QVERIFY(!writer.DidSetUserProfile(profile, name));
    QVERIFY(!writer.errorString().isEmpty());
    QVERIFY(!QFileInfo::exists(folder));

    QString error;
    QVERIFY(!UserProfileFile::writeToolFile(folder + QStringLiteral("/t.qjbt"), {distinctTool(1, Tool::E_Basic, "A")},
                                            &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFileInfo::exists(folder));
}

void tst_UserProfileFile::failedWriteKeepsThePreviousFile()
{
    const QString file = path(QStringLiteral("limited.qjb"));
    QVERIFY(writeBytes(file, "previous content"));
    UserProfile profile = distinctProfile();
    QString name = QStringLiteral("P");
    UserProfileFile writer(file);

    // The file system refuses to let the file grow past 1 KiB after it was opened.
    struct rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, the write fails
    // with an error instead, which is the case to be tested.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = 1024;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The result is kept and checked only after limit and handler are restored. A failing QVERIFY
    // here would return at once and leave the rest of the run under the 1 KiB limit.
    const bool written = writer.DidSetUserProfile(profile, name);
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY(!written);
    QVERIFY(!writer.errorString().isEmpty());
    QCOMPARE(readText(file), QStringLiteral("previous content"));
    // The pattern with the trailing asterisk, together with hidden files, would also find a
    // temporary file left beside the target. Only the old file may remain.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("limited.qjb*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("limited.qjb")});
}

void tst_UserProfileFile::numbersIgnoreTheLocale()
{
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because the string returned by setlocale() may be overwritten by the next
    // call.
    const QByteArray previousLocale = previous ? QByteArray(previous) : QByteArray("C");
    QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the locale de_DE.UTF-8 is missing (locales-all)");
    const QLocale previousDefault;
    // Both the C locale and Qt's default locale are switched, as either could turn 1.15 into
    // "1,15" when numbers are formatted or parsed.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    UserProfile profile = distinctProfile();
    const QString file = path(QStringLiteral("german.qjb"));
    QString name = QStringLiteral("P");
    UserProfileFile writer(file);
    // As with the file size limit, results are only stored here, so that the locales are restored
    // before any check can return early.
    const bool written = writer.DidSetUserProfile(profile, name);
    UserProfile read;
    UserProfileFile reader(file);
    const bool readBack = reader.DidGetUserProfile(read, name);

    QLocale::setDefault(previousDefault);
    std::setlocale(LC_ALL, previousLocale.constData());

    QVERIFY(written);
    QVERIFY(readBack);
    const QString text = readText(file);
    // Also fails if the float is widened and printed with too many digits, for example as
    // 1.14999998.
    QVERIFY(text.contains(QLatin1String("\nBlackYN=1.15\n")));
    QVERIFY(text.contains(QLatin1String("\nDefaultToldLABALimit=1e-05\n")));
    // Neither a grouping point nor an exponent may appear in a large number.
    QVERIFY(text.contains(QLatin1String("\nDefaultToldLABBLimit=123456\n")));
    QVERIFY(text.contains(QLatin1String("\nDe2000C=1.25\n")));
    // Compared exactly on purpose: the text must hold enough digits to give back the same double.
    QVERIFY(read.colorSettings.getDefaultToleranceDLABLLimit() == 1.234);
    QVERIFY(read.functionSettings == profile.functionSettings);
}

void tst_UserProfileFile::errorIsShownInAWarning()
{
    const QString file = path(QStringLiteral("shown.qjbt"));
    QVERIFY(writeBytes(file, "[UserSettings]\n"));
    QMap<int, Tool> tools;
    QMap<QString, QVariant> settings;
    QString name = file;
    UserProfileFile reader(file);
    // The wrong first line is only a quick way to obtain an error text for the prompt.
    QVERIFY(!reader.DidGetTools(name, tools, settings));

    // Answers the prompt with Ok in place of a user, so showError() does not wait for a click, and
    // records what was shown.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok")});
    Prompt::setAnswerer(&answerer);
    reader.showError(nullptr, QStringLiteral("Import Tools"));
    // The answerer is a local object, so it must be taken out before the function ends. Doing it
    // ahead of the comparison covers the early return of a failing QCOMPARE too.
    Prompt::setAnswerer(nullptr);
    // Comparing the whole list also proves that exactly one prompt appeared, with title and error
    // text joined by a bar.
    QCOMPARE(answerer.prompts(), QStringList{QStringLiteral("Import Tools | ") + reader.errorString()});
}

QTEST_MAIN(tst_UserProfileFile)
#include "tst_UserProfileFile.moc"
