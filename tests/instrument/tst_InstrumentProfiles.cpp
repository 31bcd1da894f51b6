#include "InstrumentSource.h"
#include "SimulatedInstrument.h"
#include "UserProfile.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

// User profiles and their tools on the instrument: listing, selecting,
// creating and deleting profiles, capacities, reading and storing tools, and
// whole profiles copied off and onto the simulated instrument.
class tst_InstrumentProfiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void slotNumbering_data();
    void slotNumbering();
    void namesTravelEscaped();
    void namesThatReadAsNumbersOrAll();
    void capacities_data();
    void capacities();
    void creationSequence();
    void creationStopsWithoutANewProfile();
    void slotRule_data();
    void slotRule();
    void basicToolAtPosition4();
    void toolMenu_data();
    void toolMenu();
    void toolsOfAProfileThatCannotBeSelected();
    void movingStoresBeforeDeleting();
    void failedMoveKeepsTheTool();
    void profileRoundTrip();
    void profileValuesNeverReachTheCommandLine();
    void failedToolStoreFailsTheTransfer();

private:
    QStringList log() { return SimulatedInstrument::commands(m_sim); }
    void answer(const char* command, const QString& reply)
    {
        const QByteArray pattern = QByteArray("^") + command + "$";
        if (reply.isNull())
            m_sim.FailCommands(pattern.constData(), 0);
        else
            m_sim.AnswerCommands(pattern.constData(), reply.toUtf8().constData());
    }
    QStringList profileNames()
    {
        QStringList names;
        m_source->GetUserProfileNames(names);
        return names;
    }
    static void compareProfiles(const UserProfile& actual, const UserProfile& expected);

    OmbrelSimControl m_sim;
    std::unique_ptr<InstrumentSource> m_source;
};

void tst_InstrumentProfiles::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_InstrumentProfiles::init()
{
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    m_source.reset(new InstrumentSource(nullptr));
    m_source->ReadFeatures();
    m_sim.ClearCommandLog();
}

void tst_InstrumentProfiles::cleanupTestCase()
{
    m_source.reset();
    spectro.FreeDLL();
}

void tst_InstrumentProfiles::slotNumbering_data()
{
    QTest::addColumn<QString>("reply"); // null: refused
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QVariantMap>("slotMap");

    QTest::newRow("SUCCESS last") << "alpha\nBeta\nSUCCESS" << QStringList{"alpha", "Beta"}
                                  << QVariantMap{{"alpha", 1}, {"Beta", 2}};
    QTest::newRow("SUCCESS first") << "SUCCESS alpha Beta" << QStringList{"alpha", "Beta"}
                                   << QVariantMap{{"alpha", 2}, {"Beta", 3}};
    QTest::newRow("leading line break") << "\nalpha" << QStringList{"alpha"} << QVariantMap{{"alpha", 2}};
    QTest::newRow("only SUCCESS") << "SUCCESS" << QStringList() << QVariantMap();
    QTest::newRow("refused") << QString() << QStringList() << QVariantMap();
    QTest::newRow("same name in two cases") << "Alpha ALPHA SUCCESS" << QStringList{"ALPHA"}
                                            << QVariantMap{{"Alpha", 1}, {"ALPHA", 2}};
    QTest::newRow("escaped") << "Press\\u0020Room gr\\u00FCn" << QStringList{"gr\u00fcn", "Press Room"}
                             << QVariantMap{{"Press Room", 1}, {"gr\u00fcn", 2}};
}

void tst_InstrumentProfiles::slotNumbering()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, names);
    QFETCH(QVariantMap, slotMap);
    answer("UserProfile List", reply);
    m_source->UserProfileMap()->insert(QStringLiteral("stale"), 9);

    QCOMPARE(profileNames(), names);
    QVariantMap map;
    for (auto it = m_source->UserProfileMap()->cbegin(); it != m_source->UserProfileMap()->cend(); ++it)
        map.insert(it.key(), it.value());
    QCOMPARE(map, slotMap);
}

void tst_InstrumentProfiles::namesTravelEscaped()
{
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    QCOMPARE(m_source->UserProfileMap()->value(QStringLiteral("Press Room")), 2);
    m_sim.ClearCommandLog();
    QVERIFY(m_source->DidSelectUserProfileWithName(QStringLiteral("Press Room")));
    QVERIFY(!m_source->DidSelectUserProfileWithName(QStringLiteral("Nobody")));
    QVERIFY(m_source->DidSelectUserProfileWithSlot(1));
    QCOMPARE(log().mid(0, 1), QStringList{"UserProfile Select Press\\u0020Room"});
    QCOMPARE(log().last(), QStringLiteral("UserProfile Select 1"));
    QVERIFY(!m_source->renameUserProfile({QStringLiteral("Default"), QStringLiteral("Other")}));
}

void tst_InstrumentProfiles::namesThatReadAsNumbersOrAll()
{
    for (const char* text : {"3", "All"}) {
        const QString name = QLatin1String(text);
        UserProfile profile;
        profile.setDefaultForRegion(Preferences::Americas);
        profile.setLanguage(QStringLiteral("en_US"));
        profile.setName(name);
        QVariant id(name);
        QVERIFY2(m_source->DidCreateUserProfile(id, profile), qPrintable(name));
    }
    QCOMPARE(profileNames(), (QStringList{"3", "All", "Default", "Press Room"}));
    QCOMPARE(m_source->UserProfileMap()->value(QStringLiteral("3")), 3);

    // Profile "3" is selected by its name, not as slot 3 ("3" sits in slot 3
    // here, so select the other way round: slot 1 is "Default").
    m_sim.ClearCommandLog();
    QVERIFY(m_source->DidSelectUserProfileWithName(QStringLiteral("3")));
    QCOMPARE(log(), QStringList{"UserProfile Select \\u0033"});
    QVERIFY(!m_source->DidSelectUserProfileWithName(QStringLiteral("1")));

    // Deleting the profile named "All" deletes that one only.
    m_sim.ClearCommandLog();
    QVERIFY(m_source->deleteUserProfile(QStringLiteral("All")));
    QCOMPARE(log(), QStringList{"UserProfile Clear \\u0041ll"});
    QCOMPARE(profileNames(), (QStringList{"3", "Default", "Press Room"}));
    QVERIFY(m_source->deleteAllUserProfiles());
    QCOMPARE(profileNames(), QStringList());
}

void tst_InstrumentProfiles::capacities_data()
{
    QTest::addColumn<QString>("reply"); // empty: the simulator's own
    QTest::addColumn<int>("profiles");
    QTest::addColumn<int>("libraries");

    QTest::newRow("simulator") << QString("") << 20 << 50;
    QTest::newRow("either order") << "libraries 3 50\nprofiles 2 10" << 10 << 50;
    QTest::newRow("two blanks make an empty field") << "profiles  10" << 10 << 0;
    QTest::newRow("empty third field") << "profiles 3  10" << 0 << 0;
    QTest::newRow("other letter case") << "Profiles 1 10\nLIBRARIES 1 5" << 0 << 0;
    QTest::newRow("too large is the largest") << "profiles 1 70000" << 65535 << 0;
    QTest::newRow("negative is none") << "profiles 1 -1\nlibraries 1 x" << 0 << 0;
    QTest::newRow("later line wins") << "profiles 1 4\nprofiles 1 8" << 8 << 0;
    QTest::newRow("too few fields") << "profiles 12" << 0 << 0;
    QTest::newRow("refused") << QString() << 0 << 0;
}

void tst_InstrumentProfiles::capacities()
{
    QFETCH(QString, reply);
    QFETCH(int, profiles);
    QFETCH(int, libraries);
    if (reply.isNull() || !reply.isEmpty())
        answer("File Summarize", reply);
    QCOMPARE(int(m_source->MaxNumberOfUserProfiles()), profiles);
    QCOMPARE(int(m_source->MaxNumberOfLibraries()), libraries);
}

void tst_InstrumentProfiles::creationSequence()
{
    UserProfile profile;
    profile.setDefaultForRegion(Preferences::Europe);
    profile.setLanguage(QStringLiteral("de_DE"));
    profile.setName(QStringLiteral("Night Shift"));
    QVariant id(profile.getName());
    QVERIFY(m_source->DidCreateUserProfile(id, profile));
    QCOMPARE(id, QVariant(QStringLiteral("Night Shift")));
    const QStringList sent = log();
    QCOMPARE(sent.mid(0, 4), (QStringList{"UserProfile Clear Night\\u0020Shift", "UserProfile Set New",
                                          "UserProfile Set Name Night\\u0020Shift", "PARAM GET Model"}));
    QVERIFY(sent.contains(QStringLiteral("PARAM SET DensityIllumFilter M3")));
    QVERIFY(!sent.contains(QStringLiteral("UserProfile Store")));
    QCOMPARE(profileNames(), (QStringList{"Default", "Night Shift", "Press Room"}));
}

void tst_InstrumentProfiles::creationStopsWithoutANewProfile()
{
    // The binary frame is refused: nothing may rename or overwrite the
    // current profile.
    m_sim.FailCommands("^UserProfile Set New$", 11);
    UserProfile profile;
    profile.setDefaultForRegion(Preferences::Americas);
    QVariant id(QStringLiteral("Late"));
    QVERIFY(!m_source->DidCreateUserProfile(id, profile));
    QCOMPARE(log(), (QStringList{"UserProfile Clear Late", "UserProfile Set New"}));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));

    // A reply that is not the accepting status counts as refused, too.
    m_sim.FailCommands(nullptr, 0);
    m_sim.ClearCommandLog();
    m_sim.GarbageReplies(1);
    QVERIFY(!m_source->DidCreateUserProfile(id, profile));
    m_sim.GarbageReplies(0);
    QCOMPARE(log(), (QStringList{"UserProfile Clear Late", "UserProfile Set New"}));
}

void tst_InstrumentProfiles::slotRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("greyZeroed");

    QTest::newRow("Basic at 0") << int(Tool::E_Basic) << 0 << 1 << false;
    QTest::newRow("Basic at 4") << int(Tool::E_Basic) << 4 << 5 << false;
    QTest::newRow("Jobs at 10") << int(Tool::E_Jobs) << 10 << 11 << false;
    QTest::newRow("Density/TV at 0") << int(Tool::E_QuickDensityTV) << 0 << 18 << true;
    QTest::newRow("Density/TV at 15") << int(Tool::E_QuickDensityTV) << 15 << 33 << true;
    QTest::newRow("Density/TV at 16") << int(Tool::E_QuickDensityTV) << 16 << 17 << false;
    QTest::newRow("CIEL*a*b* at 2") << int(Tool::E_QuickCIELab) << 2 << 20 << false;
    QTest::newRow("CIEL*a*b* at 18") << int(Tool::E_QuickCIELab) << 18 << 19 << false;
}

void tst_InstrumentProfiles::slotRule()
{
    QFETCH(int, type);
    QFETCH(int, position);
    QFETCH(int, slot);
    QFETCH(bool, greyZeroed);
    ColorSettingsModel colors;
    colors.setDefaultForRegion(Preferences::Americas);
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Americas);
    Tool tool(0, Tool::EToolType(type), QStringLiteral("T"), colors, functions,
              ActiveFunctionsModel(Tool::EToolType(type)));

    QVERIFY(m_source->storeNewToolWidget(tool, position, QVariant()));
    QCOMPARE(tool.getId(), slot);
    QVERIFY(log().contains(QStringLiteral("Tool Set Edit %1").arg(slot)));
    QCOMPARE(log().at(log().size() - 2), QStringLiteral("Tool Store %1").arg(slot));
    const int grey = tool.getFunctionSettings().getGrayBalancePercentage1()
                     + tool.getFunctionSettings().getGrayBalancePercentage2()
                     + tool.getFunctionSettings().getGrayBalancePercentage3();
    QCOMPARE(grey == 0, greyZeroed);
    if (type == Tool::E_QuickCIELab)
        QVERIFY(log().contains(QStringLiteral("TOOL SET FUNCTIONLIST NA QUICKCIELAB")));
}

void tst_InstrumentProfiles::basicToolAtPosition4()
{
    ColorSettingsModel colors;
    colors.setDefaultForRegion(Preferences::Americas);
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Americas);
    ActiveFunctionsModel active;
    active.setActiveSetting(true, Tool::E_CIELab, Tool::E_NoPatchType);
    active.setActiveSetting(true, Tool::E_Density, Tool::E_NoPatchType);
    Tool tool(0, Tool::E_Basic, QStringLiteral("Alpha"), colors, functions, active);

    QVERIFY(m_source->storeNewToolWidget(tool, 4, QVariant(QStringLiteral("Press Room"))));
    QCOMPARE(tool.getId(), 5);
    const QStringList sent = log();
    QStringList outline;
    int settings = 0;
    for (const QString& line : sent) {
        if (line.startsWith(QLatin1String("TOOL SET PARAM ")))
            ++settings;
        else
            outline << line;
    }
    QCOMPARE(outline, (QStringList{"Menu Go Sync", "UserProfile Select Press\\u0020Room", "Tool Set Edit 5",
                                   "TOOL SET NAME Alpha", "TOOL SET TYPE BASIC",
                                   "TOOL SET FUNCTIONLIST PAPER EMPTY", "TOOL SET FUNCTIONLIST SOLID EMPTY",
                                   "TOOL SET FUNCTIONLIST TINT EMPTY", "TOOL SET FUNCTIONLIST OVERPRINT EMPTY",
                                   "TOOL SET FUNCTIONLIST GRAYBALANCE EMPTY", "TOOL SET FUNCTIONLIST NA EMPTY",
                                   "TOOL SET FUNCTIONLIST NA DENSITY LAB", "Tool Store 5", "Menu Go Home"}));
    // Every setting goes between the type and the first list.
    const int type = sent.indexOf(QStringLiteral("TOOL SET TYPE BASIC"));
    const int lists = sent.indexOf(QStringLiteral("TOOL SET FUNCTIONLIST PAPER EMPTY"));
    QCOMPARE(lists - type - 1, settings);
    QVERIFY(settings > 60);
    QCOMPARE(sent.at(type + 1), QStringLiteral("TOOL SET PARAM BestMatchSubstrate COATED"));
}

void tst_InstrumentProfiles::toolMenu_data()
{
    QTest::addColumn<bool>("cieLabTools");
    QTest::addColumn<QList<int>>("keys");
    QTest::newRow("with feature 96") << true << QList<int>{0, 2, 3, 4};
    QTest::newRow("without feature 96") << false << QList<int>{0, 3, 4};
}

void tst_InstrumentProfiles::toolMenu()
{
    QFETCH(bool, cieLabTools);
    QFETCH(QList<int>, keys);
    // Thirteen bytes, every bit set except bit 96 when the tools are off.
    QVERIFY(m_sim.SetFeatures(cieLabTools ? "FFFFFFFFFFFFFFFFFFFFFFFFFF" : "FFFFFFFFFFFFFFFFFFFFFFFFFE"));
    m_source->ReadFeatures();
    QCOMPARE(m_source->HasFeature(InstrumentSource::FeatureCIELabTools), cieLabTools);
    answer("Tool List Menu", QStringLiteral("1 Alpha BASIC\n2 USERS USERS\n3 Beta CIELAB\n4 NONE\\u0020USERS COMPARE\n"
                                            "5 basic basic\n6 DEFAULT NONE\n7 SETTINGS SETTINGS\n8 DIAGNOSTICS DIAGNOSTICS"));

    QMap<int, Tool> tools;
    Tool kept;
    kept.setLabel(QStringLiteral("kept"));
    tools.insert(30, kept);
    QSignalSpy progress(m_source.get(), &DataSourceInterface::progressChanged);
    QString name = QStringLiteral("Default");
    QVERIFY(m_source->DidGetToolsForUser(tools, &name));

    QCOMPARE(tools.keys(), keys + QList<int>{30});
    QCOMPARE(tools.value(0).getId(), 1);
    QCOMPARE(tools.value(0).getLabel(), QStringLiteral("Alpha"));
    QCOMPARE(tools.value(0).getToolType(), Tool::E_Basic);
    // A label that holds a fixed entry's word is still a tool.
    QCOMPARE(tools.value(3).getLabel(), QStringLiteral("NONE USERS"));
    QCOMPARE(tools.value(3).getToolType(), Tool::E_Compare);
    // An unknown type word gives a tool of no type.
    QCOMPARE(tools.value(4).getToolType(), Tool::E_NoTool);
    if (cieLabTools) {
        QCOMPARE(tools.value(2).getId(), 3);
        QCOMPARE(tools.value(2).getToolType(), Tool::E_QuickCIELab);
    }
    QList<int> percents;
    for (const QList<QVariant>& arguments : progress)
        percents << arguments.first().toInt();
    QCOMPARE(percents, (QList<int>{12, 25, 37, 50, 62, 75, 87, 100}));
    // The fixed entries and the empty slot were not read.
    for (const int slot : {2, 6, 7, 8})
        QVERIFY(!log().contains(QStringLiteral("TOOL GET %1").arg(slot)));
    // The active functions of a basic tool come from its NA list.
    QVERIFY(log().contains(QStringLiteral("TOOL GET FUNCTIONLIST NA")));
}

void tst_InstrumentProfiles::toolsOfAProfileThatCannotBeSelected()
{
    QMap<int, Tool> tools;
    QString nobody = QStringLiteral("Nobody");
    QVERIFY(!m_source->DidGetToolsForUser(tools, &nobody));
    QVERIFY(tools.isEmpty());
    QVERIFY(!log().contains(QStringLiteral("Tool List Menu")));
    QVERIFY(m_source->DidGetToolsForUser(tools, nullptr));
}

void tst_InstrumentProfiles::movingStoresBeforeDeleting()
{
    QMap<int, Tool> tools;
    QString name = QStringLiteral("Default");
    QVERIFY(m_source->DidGetToolsForUser(tools, &name));
    Tool tool = tools.value(0);
    QCOMPARE(tool.getLabel(), QStringLiteral("Basic"));
    m_sim.ClearCommandLog();

    QVERIFY(m_source->DidUpdatePosition(tool, 5));
    QCOMPARE(tool.getId(), 6);
    const QStringList sent = log();
    QVERIFY(sent.indexOf(QStringLiteral("Tool Store 6")) < sent.indexOf(QStringLiteral("Tool Set Type None")));
    QCOMPARE(sent.first(), QStringLiteral("Menu Go Sync"));
    QCOMPARE(sent.last(), QStringLiteral("Menu Go Home"));

    QMap<int, Tool> after;
    QVERIFY(m_source->DidGetToolsForUser(after, &name));
    QVERIFY(!after.contains(0));
    QCOMPARE(after.value(5).getLabel(), QStringLiteral("Basic"));
    QVERIFY(after.value(5).getActiveFunctions() == tools.value(0).getActiveFunctions());
}

void tst_InstrumentProfiles::failedMoveKeepsTheTool()
{
    QMap<int, Tool> tools;
    QString name = QStringLiteral("Default");
    QVERIFY(m_source->DidGetToolsForUser(tools, &name));
    Tool tool = tools.value(1);
    m_sim.FailCommands("^Tool Store 9$", 0);
    QVERIFY(!m_source->DidUpdatePosition(tool, 8));
    m_sim.FailCommands(nullptr, 0);
    QCOMPARE(tool.getId(), 2);
    QVERIFY(!log().contains(QStringLiteral("Tool Set Type None")));
    QMap<int, Tool> after;
    QVERIFY(m_source->DidGetToolsForUser(after, &name));
    QCOMPARE(after.value(1).getLabel(), QStringLiteral("Compare"));
    QVERIFY(!after.contains(8));
}

void tst_InstrumentProfiles::compareProfiles(const UserProfile& a, const UserProfile& e)
{
    QCOMPARE(a.getLoginPw(), e.getLoginPw());
    QCOMPARE(a.getSecurityLevel(), e.getSecurityLevel());
    QCOMPARE(a.getHandPref(), e.getHandPref());
    QCOMPARE(a.getBlueToothActive(), e.getBlueToothActive());
    QCOMPARE(a.getBeeperVolume(), e.getBeeperVolume());
    QCOMPARE(a.getPowerMode(), e.getPowerMode());
    QCOMPARE(a.getLanguage(), e.getLanguage());
    QCOMPARE(a.getAvatar(), e.getAvatar());
    QVERIFY(a.colorSettings == e.colorSettings);
    QVERIFY(a.functionSettings == e.functionSettings);
    QCOMPARE(a.tools.keys(), e.tools.keys());
    for (const int key : e.tools.keys()) {
        const Tool& at = a.tools[key];
        const Tool& et = e.tools[key];
        QCOMPARE(at.getId(), et.getId());
        QCOMPARE(at.getToolType(), et.getToolType());
        QCOMPARE(at.getLabel(), et.getLabel());
        QVERIFY2(at.getColorSettings() == et.getColorSettings(), qPrintable(et.getLabel()));
        QVERIFY2(at.getFunctionSettings() == et.getFunctionSettings(), qPrintable(et.getLabel()));
        QCOMPARE(at.getActiveFunctions().getActiveSettings(), et.getActiveFunctions().getActiveSettings());
    }
}

void tst_InstrumentProfiles::profileRoundTrip()
{
    UserProfile source;
    QVERIFY(m_source->DidGetUserProfile(source, QStringLiteral("Default")));
    QCOMPARE(source.getName(), QStringLiteral("Default"));
    QCOMPARE(source.tools.size(), 5);
    source.tools.remove(2); // four tools: Basic, Compare, Density/TV, CIEL*a*b*

    // Settings away from the instrument's defaults, in the profile and its tools.
    source.setLoginPw(QStringLiteral("4711"));
    source.setSecurityLevel(UserProfile::LevelHigh);
    source.functionSettings.setCyanYN(2.37f);
    source.functionSettings.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    source.functionSettings.setPaperIndex4(FunctionSettingsModel::WhitenessE313_98);
    source.colorSettings.setDe2000L(1.23);
    source.colorSettings.setDefaultTolerance(ColorSettingsModel::E_DefaultToleranceDDensity);
    source.colorSettings.setDefaultToleranceDDENSITYKLimit(0.15);
    Tool& basic = source.tools[0];
    basic.setLabel(QStringLiteral("Spot 1"));
    basic.getColorSettings().setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(5));
    basic.getColorSettings().setDefaultToleranceDDENSITYSPOTLimit(0.08);
    basic.getColorSettings().setDefaultToleranceDDENSITYSPOTWL(520);
    basic.getColorSettings().setDecmcL(1.4);
    basic.getFunctionSettings().setTrappingValue(QStringLiteral("RITZ"));
    basic.getActiveFunctions().setActiveSetting(true, Tool::E_CIEXYZ, Tool::E_NoPatchType);
    basic.getActiveFunctions().setActiveSetting(true, Tool::E_ReflectanceGraph, Tool::E_NoPatchType);
    source.tools[1].getFunctionSettings().setColorSpace(FunctionSettingsModel::ColorSpaceLab);

    QSignalSpy progress(m_source.get(), &DataSourceInterface::progressChanged);
    QString copyName = QStringLiteral("Copy \u00e9t\u00e9");
    QVERIFY(m_source->DidSetUserProfile(source, copyName));
    QList<int> percents;
    for (const QList<QVariant>& arguments : progress)
        percents << arguments.first().toInt();
    QCOMPARE(percents, (QList<int>{25, 50, 75, 100}));
    QCOMPARE(log().last(), QStringLiteral("UserProfile Store"));

    UserProfile copy;
    QVERIFY(m_source->DidGetUserProfile(copy, copyName));
    QCOMPARE(copy.getName(), copyName);
    compareProfiles(copy, source);

    // And once more, from the copy to a third profile.
    QString thirdName = QStringLiteral("Third");
    QVERIFY(m_source->DidSetUserProfile(copy, thirdName));
    UserProfile third;
    QVERIFY(m_source->DidGetUserProfile(third, thirdName));
    compareProfiles(third, copy);
    QCOMPARE(profileNames(), (QStringList{"Copy \u00e9t\u00e9", "Default", "Press Room", "Third"}));
}

void tst_InstrumentProfiles::profileValuesNeverReachTheCommandLine()
{
    UserProfile profile;
    QVERIFY(m_source->DidGetUserProfile(profile, QStringLiteral("Press Room")));
    // Values as an imported profile file may bring them.
    profile.colorSettings.setInkOrder2ndInk(QStringLiteral("C M"));
    profile.tools[0].getFunctionSettings().setBestMatchValue(QStringLiteral("COATED;UserProfile Clear All"));
    m_sim.ClearCommandLog();
    QString name = QStringLiteral("Imported");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    for (const QString& line : log()) {
        QVERIFY2(!line.contains(QLatin1String("C M")) && !line.contains(QLatin1String("Clear All")), qPrintable(line));
    }
    QVERIFY(profileNames().contains(QStringLiteral("Default")));

    // The same with only the tool's value bad: the creation goes through, the
    // transfer fails at the tool and is not stored.
    profile.colorSettings.setInkOrder2ndInk(QStringLiteral("C"));
    m_sim.ClearCommandLog();
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    QVERIFY(!log().contains(QStringLiteral("UserProfile Store")));
    for (const QString& line : log())
        QVERIFY2(!line.contains(QLatin1String("Clear All")), qPrintable(line));
}

void tst_InstrumentProfiles::failedToolStoreFailsTheTransfer()
{
    UserProfile profile;
    QVERIFY(m_source->DidGetUserProfile(profile, QStringLiteral("Press Room")));
    QCOMPARE(profile.tools.size(), 2);
    m_sim.FailCommands("^Tool Store 2$", 0);
    QSignalSpy resets(m_source.get(), &DataSourceInterface::progressReset);
    QString name = QStringLiteral("Half");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    QVERIFY(!log().contains(QStringLiteral("UserProfile Store")));
    QCOMPARE(resets.count(), 2);
    // Two tools: slots 7 to 18 were reset first.
    QVERIFY(log().contains(QStringLiteral("Tool Set Edit 7")));
    QVERIFY(log().contains(QStringLiteral("Tool Set Edit 18")));
    QVERIFY(!log().contains(QStringLiteral("Tool Set Edit 19")));
}

QTEST_GUILESS_MAIN(tst_InstrumentProfiles)
#include "tst_InstrumentProfiles.moc"
