#include "CommandChannel.h"
#include "DestructiveStep.h"
#include "InstrumentList.h"
#include "InstrumentSource.h"
#include "NameLimit.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "UnfinishedUserProfile.h"
#include "UserProfile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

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
    void capacityChangedInOneAnswer_data();
    void capacityChangedInOneAnswer();
    void creationSequence();
    void creationStopsWithoutANewProfile();
    void slotRule_data();
    void slotRule();
    void basicToolAtPosition4();
    void toolMenu_data();
    void toolMenu();
    void toolsOfAProfileThatCannotBeSelected();
    void defaultToolsSitInTheMenus_data();
    void defaultToolsSitInTheMenus();
    void movingStoresBeforeDeleting();
    void failedMoveKeepsTheTool();
    void profileRoundTrip();
    void profileValuesNeverReachTheCommandLine();
    void failedToolStoreFailsTheTransfer();
    void namesDifferingInCaseAreTwoProfiles();
    void readUnpluggedPartWay_data();
    void readUnpluggedPartWay();
    void readWithARefusedCommand_data();
    void readWithARefusedCommand();
    void readWhoseTwoAnswersDisagree_data();
    void readWhoseTwoAnswersDisagree();
    void readAsksAgainAfterAReplyThatDidNotRead_data();
    void readAsksAgainAfterAReplyThatDidNotRead();
    void languages_data();
    void languages();
    void refusedWriteLeavesNoHalfProfile_data();
    void refusedWriteLeavesNoHalfProfile();
    void carriedOutWithAGarbledAnswerIsWritten_data();
    void carriedOutWithAGarbledAnswerIsWritten();
    void unpluggedWriteIsRemovedAtTheNextConnection_data();
    void unpluggedWriteIsRemovedAtTheNextConnection();
    void replacedProfileComesBackWhenTheCopyFails();
    void refusedClearLeavesTheProfileAsItWas_data();
    void refusedClearLeavesTheProfileAsItWas();
    void wholeProfileRecordedBeforeItsClearIsKept();
    void replacedProfileThatCannotBeReadIsKept();
    void quickToolsKeepTheirFunctions();
    void densityStatusM();
    void cleanupKeepsItsRecordWhileUnread_data();
    void cleanupKeepsItsRecordWhileUnread();
    void cleanupRemovesOnlyWhatWasWritten_data();
    void cleanupRemovesOnlyWhatWasWritten();
    void madeProfileNotIdentifiedIsNamedNextTime_data();
    void madeProfileNotIdentifiedIsNamedNextTime();
    void madeProfileUnseenInTheListsIsNamedNextTime_data();
    void madeProfileUnseenInTheListsIsNamedNextTime();
    void cutCopyIsCleanedUpPastAListAsBefore_data();
    void cutCopyIsCleanedUpPastAListAsBefore();
    void overlongNameIsNeverSent_data();
    void overlongNameIsNeverSent();
    void profileThatDoesNotReadWholeIsNotReplaced_data();
    void profileThatDoesNotReadWholeIsNotReplaced();
    void oldProfileReadOnceWronglyIsNotReplaced_data();
    void oldProfileReadOnceWronglyIsNotReplaced();
    void wholeReadAsksEachSettingOncePerRead_data();
    void wholeReadAsksEachSettingOncePerRead();
    void replyWordsAreNoPassword_data();
    void replyWordsAreNoPassword();
    void selectionCarriedOutOnAnotherProfile_data();
    void selectionCarriedOutOnAnotherProfile();
    void recordOfAnotherRunUnderThisProcessId_data();
    void recordOfAnotherRunUnderThisProcessId();
    void readBackComparesEverySettingSent_data();
    void readBackComparesEverySettingSent();
    void passwordReadBackFollowsTheReadRule_data();
    void passwordReadBackFollowsTheReadRule();
    void deleteAllIsReadBack_data();
    void deleteAllIsReadBack();
    void sctvOnlyWhereTheModelTakesIt_data();
    void sctvOnlyWhereTheModelTakesIt();

private:
    // How the instrument meets a command: it refuses it, carries it out and
    // its answer comes back garbled, or answers `reply` without carrying it out.
    // AnsweredOnce: the next matching command alone answered so, carried out.
    enum Fault { Refused, Garbled, Answered, AnsweredOnce };
    void fault(int kind, const QString& pattern, const QString& reply = QString())
    {
        const QByteArray bytes = pattern.toLatin1();
        if (kind == Refused)
            m_sim.FailCommands(bytes.constData(), 5);
        else if (kind == Garbled)
            m_sim.GarbleReplies(bytes.constData());
        else if (kind == AnsweredOnce)
            QVERIFY(m_sim.FaultReply(bytes.constData(), 8, 1, 1, reply.toUtf8().constData()));
        else
            m_sim.AnswerCommands(bytes.constData(), reply.toUtf8().constData());
    }
    void noFaults()
    {
        m_sim.ClearReplyFaults();
        m_sim.FailCommands(nullptr, 0);
        m_sim.GarbleReplies(nullptr);
        m_sim.AnswerCommands(nullptr, nullptr);
    }
    // The tool stores that write the menu `name` holds now.
    QVector<UnfinishedUserProfile::ToolStore> storesOf(const QString& name)
    {
        QVector<UnfinishedUserProfile::ToolStore> stores;
        const QMap<int, ToolMenu::Entry> tools = m_source->toolsOfUserProfile(name).value_or(QMap<int, ToolMenu::Entry>());
        for (auto it = tools.cbegin(); it != tools.cend(); ++it)
            stores.append({it.key(), it.value().typeWord, it.value().label});
        return stores;
    }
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
    // The commands of a whole copy of "Press Room" as "Half" to the
    // instrument as it starts.
    QStringList copyCommands()
    {
        m_sim.Reset();
        if (!SimulatedInstrument::connect())
            return {};
        InstrumentSource source(nullptr);
        source.ReadFeatures();
        UserProfile profile;
        QString name = QStringLiteral("Half");
        const bool copied = source.DidGetUserProfile(profile, QStringLiteral("Press Room"))
                            && (m_sim.ClearCommandLog(), source.DidSetUserProfile(profile, name));
        const QStringList sent = copied ? log() : QStringList();
        m_sim.Reset();
        return sent;
    }
    static void compareProfiles(const UserProfile& actual, const UserProfile& expected);
    // What a write path of selectionCarriedOutOnAnotherProfile did: whether
    // it was told done, what was told, the profile written and what it was
    // to hold, and what the cleanup of the next connection did.
    struct PathRun
    {
        bool done = false;
        QString text;
        QString target;
        UserProfile asked;
        UnfinishedUserProfile::Cleanup cleanup;
    };
    // Runs one write path from the instrument as it is: "copy" (Press Room
    // as "Half"), "overwrite" (of Default), "write-back" (the overwrite whose
    // new profile is refused part way: the old Default goes back), "cleanup"
    // (at the next connection, of the copy cut after `cut` commands, before
    // its store); each written profile with its first tool relabelled. The
    // command log and `faulted` start with the part a row sweeps.
    PathRun pathRun(const QString& path, int cut, const std::function<void()>& faulted);
    // A profile as the application makes one: region defaults, the language
    // given, no tools.
    static UserProfile newProfile(const QString& language);
    // Reads the named profile, which must succeed.
    UserProfile readProfile(const QString& name)
    {
        UserProfile profile;
        if (!m_source->DidGetUserProfile(profile, name))
            qWarning() << "not read:" << name << m_source->lastTransferError();
        return profile;
    }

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
    // No record of an earlier test's write is looked at.
    UnfinishedUserProfile::finish();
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
    // The status word ends the list: a list that does not end with it, or
    // with a line that is no name, does not read, and lists nothing.
    QTest::newRow("SUCCESS first") << "SUCCESS\nalpha\nBeta" << QStringList() << QVariantMap();
    QTest::newRow("leading line break") << "\nalpha\nSUCCESS" << QStringList{"alpha"} << QVariantMap{{"alpha", 1}};
    QTest::newRow("no status line") << "\nalpha" << QStringList() << QVariantMap();
    QTest::newRow("names between blanks") << "alpha Beta SUCCESS" << QStringList() << QVariantMap();
    QTest::newRow("only SUCCESS") << "SUCCESS" << QStringList() << QVariantMap();
    QTest::newRow("refused") << QString() << QStringList() << QVariantMap();
    QTest::newRow("same name in two cases") << "Alpha\nbeta\nALPHA\nSUCCESS" << QStringList{"ALPHA", "Alpha", "beta"}
                                            << QVariantMap{{"Alpha", 1}, {"beta", 2}, {"ALPHA", 3}};
    QTest::newRow("escaped") << "Press\\u0020Room\ngr\\u00FCn\nSUCCESS" << QStringList{"gr\u00fcn", "Press Room"}
                             << QVariantMap{{"Press Room", 1}, {"gr\u00fcn", 2}};
    QTest::newRow("a name that does not decode") << "Press\\u0020Room\n\u00ff\u0001\nSUCCESS" << QStringList()
                                                 << QVariantMap();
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
    // Deleted once the instrument no longer lists it and refuses to select it.
    QCOMPARE(log(), (QStringList{"UserProfile Clear \\u0041ll", "UserProfile List", "UserProfile Select \\u0041ll"}));
    QCOMPARE(profileNames(), (QStringList{"3", "Default", "Press Room"}));
    QVERIFY(m_source->deleteAllUserProfiles());
    QCOMPARE(profileNames(), QStringList());
}

void tst_InstrumentProfiles::capacities_data()
{
    QTest::addColumn<QString>("reply"); // empty: the simulator's own
    QTest::addColumn<int>("profiles");   // -1: not known
    QTest::addColumn<int>("libraries");
    QTest::addColumn<int>("jobs");

    // The kinds a summary read whole holds besides the profiles and libraries.
    const QString rest = QStringLiteral("samples 150 1000\nstandards 120\njobtemplates 1 20\npatches 40\ntotalfiles 500");
    QTest::newRow("simulator") << QString("") << 20 << 50 << 200;
    QTest::newRow("either order") << "libraries 3 50\n" + rest + "\nprofiles 2 10" << 10 << 50 << -1;
    QTest::newRow("jobs beside job templates") << "profiles 2 10\nlibraries 3 50\n" + rest + "\njobs 3 12" << 10 << 50
                                               << 12;
    QTest::newRow("later line wins") << "profiles 1 4\nlibraries 3 50\n" + rest + "\nprofiles 1 8" << 8 << 50 << -1;
    QTest::newRow("lines of other words passed over") << "profiles 2 10\nlibraries 3 50\n" + rest + "\nfonts 3 x y"
                                                      << 10 << 50 << -1;
    // A summary that does not read whole tells no capacity: none is taken as 0.
    QTest::newRow("two blanks make an empty field") << "profiles  10\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("empty third field") << "profiles 3  10\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("other letter case") << "Profiles 1 10\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("too large") << "profiles 1 70000\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("negative") << "profiles 1 -1\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("no number") << "profiles 1 10\nlibraries 1 x\n" + rest << -1 << -1 << -1;
    QTest::newRow("too few fields") << "profiles 12\nlibraries 3 50\n" + rest << -1 << -1 << -1;
    QTest::newRow("a line of profiles alone") << "profiles 8 10" << -1 << -1 << -1;
    QTest::newRow("cut short within the profiles") << "jobs 0 200\njobtemplates 1 20\nlibraries 3 50\nprofiles 2 2"
                                                   << -1 << -1 << -1;
    QTest::newRow("another command's reply") << "Ombrel_Ravin" << -1 << -1 << -1;
    QTest::newRow("refused") << QString() << -1 << -1 << -1;
}

void tst_InstrumentProfiles::capacities()
{
    QFETCH(QString, reply);
    QFETCH(int, profiles);
    QFETCH(int, libraries);
    QFETCH(int, jobs);
    if (reply.isNull() || !reply.isEmpty())
        answer("File Summarize", reply);
    const auto known = [](const std::optional<quint16>& capacity) { return capacity ? int(*capacity) : -1; };
    QCOMPARE(known(m_source->MaxNumberOfUserProfiles()), profiles);
    QCOMPARE(known(m_source->MaxNumberOfLibraries()), libraries);
    QCOMPARE(known(m_source->MaxNumberOfJobs()), jobs);
}

// One answer of the summary with a capacity of another moment (cut short
// or changed on the way) reads as a summary: the capacity told is the one
// two answers agree on, the instrument's.
void tst_InstrumentProfiles::capacityChangedInOneAnswer_data()
{
    QTest::addColumn<QString>("kind");   // "profiles" or "jobs"
    QTest::addColumn<int>("occurrence"); // the answer changed
    QTest::addColumn<int>("capacity");   // the instrument's
    QTest::newRow("the profile capacity in the first answer") << "profiles" << 1 << 20;
    QTest::newRow("the profile capacity in the second answer") << "profiles" << 2 << 20;
    QTest::newRow("the job capacity in the first answer") << "jobs" << 1 << 200;
}

void tst_InstrumentProfiles::capacityChangedInOneAnswer()
{
    QFETCH(QString, kind);
    QFETCH(int, occurrence);
    QFETCH(int, capacity);
    const QString truth = ReplyReader::ask(QStringLiteral("File Summarize")).text();
    const QRegularExpressionMatch line =
        QRegularExpression(QStringLiteral("(^|\n)%1 \\d+ (\\d+)").arg(kind)).match(truth);
    QVERIFY2(line.hasMatch(), qPrintable(truth));
    QCOMPARE(line.captured(2).toInt(), capacity);
    QString changed = truth;
    changed.replace(line.capturedStart(2), line.capturedLength(2), QString::number(capacity + 1));
    QVERIFY(m_sim.FaultReply("^File Summarize$", 8, occurrence, 1, changed.toUtf8().constData()));
    const std::optional<quint16> told =
        kind == QLatin1String("jobs") ? m_source->MaxNumberOfJobs() : m_source->MaxNumberOfUserProfiles();
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QCOMPARE(told ? int(*told) : -1, capacity);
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
    // The names listed first tell the profile the instrument makes, should it never get its name.
    // The profile the instrument made is the one new name in its list: it is
    // recorded as the only one ever removed as the program's own, and
    // selected by that name before it is named, the selection made sure of
    // by the name it holds (no other profile takes it); the name counts
    // once the list shows it (a confirmation of a name not given would
    // leave "User 3").
    QCOMPARE(sent.mid(0, 10), (QStringList{"UserProfile List", "UserProfile List", "UserProfile Clear Night\\u0020Shift",
                                           "UserProfile Set New", "UserProfile List", "UserProfile Select User\\u00203",
                                           "UserProfile Set Name User\\u00203", "UserProfile Set Name Night\\u0020Shift",
                                           "UserProfile List", "PARAM GET Model"}));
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
    // The names are listed again: a profile the instrument made after all would be the new one.
    QCOMPARE(log(), (QStringList{"UserProfile List", "UserProfile List", "UserProfile Clear Late", "UserProfile Set New",
                                 "UserProfile List"}));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));

    // A reply that is not the accepting status, and no new name listed, counts as refused, too.
    m_sim.FailCommands(nullptr, 0);
    m_sim.ClearCommandLog();
    m_sim.AnswerCommands("^UserProfile Set New$", "\x7f?\x01 zz");
    QVERIFY(!m_source->DidCreateUserProfile(id, profile));
    m_sim.AnswerCommands(nullptr, nullptr);
    QCOMPARE(log().mid(0, 4),
             (QStringList{"UserProfile List", "UserProfile List", "UserProfile Clear Late", "UserProfile Set New"}));
    QVERIFY(log().filter(QRegularExpression(QStringLiteral("^UserProfile Set Name"))).isEmpty());
    // Without a list that reads, which profile is new cannot be told: nothing is made.
    m_sim.ClearCommandLog();
    m_sim.GarbageReplies(1);
    QVERIFY(!m_source->DidCreateUserProfile(id, profile));
    m_sim.GarbageReplies(0);
    QCOMPARE(log(), QStringList{"UserProfile List"});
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
    QCOMPARE(outline, (QStringList{"Menu Go Sync", "UserProfile Select Press\\u0020Room",
                                   "UserProfile Set Name Press\\u0020Room", "Tool Set Edit 5",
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
                                            "5 basic search\n6 DEFAULT NONE\n7 SETTINGS SETTINGS\n8 DIAGNOSTICS DIAGNOSTICS"));
    // Asked which tool is open, the instrument names each as the menu lists it.
    const char* const opened[] = {"1 Alpha BASIC", "3 Beta CIELAB", "4 NONE\\u0020USERS COMPARE", "5 basic search"};
    for (int i = 0; i < 4; ++i)
        QVERIFY(m_sim.FaultReply("^TOOL GET$", 8, i + 1, 1, opened[i]));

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
    // Type words are read in any letter case.
    QCOMPARE(tools.value(4).getToolType(), Tool::E_Search);
    if (cieLabTools) {
        QCOMPARE(tools.value(2).getId(), 3);
        QCOMPARE(tools.value(2).getToolType(), Tool::E_QuickCIELab);
    }
    QList<int> percents;
    for (const QList<QVariant>& arguments : progress)
        percents << arguments.first().toInt();
    QCOMPARE(percents, (QList<int>{25, 50, 75, 100}));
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

void tst_InstrumentProfiles::defaultToolsSitInTheMenus_data()
{
    using Labels = QMap<int, QString>;
    QTest::addColumn<QString>("profile");
    QTest::addColumn<Labels>("labels"); // by key
    // Keys 6 to 11: the first main-screen page; 18 and 19: the quick tools
    // the program stores at the quick positions 1 and 2.
    QTest::newRow("Default") << "Default"
                             << Labels{{6, "Basic"}, {7, "Compare"}, {8, "Jobs"}, {18, "Density/TV"},
                                       {19, "CIEL*a*b*"}};
    QTest::newRow("Press Room") << "Press Room" << Labels{{6, "Spot"}, {7, "Search"}};
}

void tst_InstrumentProfiles::defaultToolsSitInTheMenus()
{
    using Labels = QMap<int, QString>;
    QFETCH(QString, profile);
    QFETCH(Labels, labels);
    QMap<int, Tool> tools;
    QVERIFY(m_source->DidGetToolsForUser(tools, &profile));
    Labels read;
    for (auto it = tools.cbegin(); it != tools.cend(); ++it) {
        read.insert(it.key(), it.value().getLabel());
        QCOMPARE(it.value().getId(), it.key() + 1);
    }
    QCOMPARE(read, labels);
    for (const int key : {18, 19}) {
        if (!tools.contains(key))
            continue;
        QVERIFY(tools.value(key).getToolType() == Tool::E_QuickDensityTV
                || tools.value(key).getToolType() == Tool::E_QuickCIELab);
        // Stored back, a quick tool keeps its slot: it is where the program
        // puts the quick tools.
        m_sim.ClearCommandLog();
        QVERIFY(m_source->DidUpdateTool(tools.value(key).getId(), tools.value(key)));
        QVERIFY(log().contains(QStringLiteral("Tool Store %1").arg(key + 1)));
    }
    QMap<int, Tool> again;
    QVERIFY(m_source->DidGetToolsForUser(again, &profile));
    QCOMPARE(again.keys(), tools.keys());
}

void tst_InstrumentProfiles::movingStoresBeforeDeleting()
{
    QMap<int, Tool> tools;
    QString name = QStringLiteral("Default");
    QVERIFY(m_source->DidGetToolsForUser(tools, &name));
    Tool tool = tools.value(6);
    QCOMPARE(tool.getLabel(), QStringLiteral("Basic"));
    m_sim.ClearCommandLog();

    QVERIFY(m_source->DidUpdatePosition(tool, 9));
    QCOMPARE(tool.getId(), 10);
    const QStringList sent = log();
    QVERIFY(sent.indexOf(QStringLiteral("Tool Store 10")) < sent.indexOf(QStringLiteral("Tool Set Type None")));
    QCOMPARE(sent.first(), QStringLiteral("Menu Go Sync"));
    QCOMPARE(sent.last(), QStringLiteral("Menu Go Home"));

    QMap<int, Tool> after;
    QVERIFY(m_source->DidGetToolsForUser(after, &name));
    QVERIFY(!after.contains(6));
    QCOMPARE(after.value(9).getLabel(), QStringLiteral("Basic"));
    QVERIFY(after.value(9).getActiveFunctions() == tools.value(6).getActiveFunctions());
}

void tst_InstrumentProfiles::failedMoveKeepsTheTool()
{
    QMap<int, Tool> tools;
    QString name = QStringLiteral("Default");
    QVERIFY(m_source->DidGetToolsForUser(tools, &name));
    Tool tool = tools.value(7);
    m_sim.FailCommands("^Tool Store 11$", 0);
    QVERIFY(!m_source->DidUpdatePosition(tool, 10));
    m_sim.FailCommands(nullptr, 0);
    QCOMPARE(tool.getId(), 8);
    QVERIFY(!log().contains(QStringLiteral("Tool Set Type None")));
    QMap<int, Tool> after;
    QVERIFY(m_source->DidGetToolsForUser(after, &name));
    QCOMPARE(after.value(7).getLabel(), QStringLiteral("Compare"));
    QVERIFY(!after.contains(10));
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
    source.tools.remove(8); // four tools: Basic, Compare, Density/TV, CIEL*a*b*

    // Settings away from the instrument's defaults, in the profile and its tools.
    source.setLoginPw(QStringLiteral("4711"));
    source.setSecurityLevel(UserProfile::LevelHigh);
    source.functionSettings.setCyanYN(2.37f);
    source.functionSettings.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
    source.functionSettings.setPaperIndex4(FunctionSettingsModel::WhitenessE313_98);
    source.colorSettings.setDe2000L(1.23);
    source.colorSettings.setDefaultTolerance(ColorSettingsModel::E_DefaultToleranceDDensity);
    source.colorSettings.setDefaultToleranceDDENSITYKLimit(0.15);
    QVERIFY(source.tools.contains(6) && source.tools.contains(7));
    Tool& basic = source.tools[6];
    basic.setLabel(QStringLiteral("Spot 1"));
    basic.getColorSettings().setDefaultTolerance(ColorSettingsModel::EDefaultTolerance(5));
    basic.getColorSettings().setDefaultToleranceDDENSITYSPOTLimit(0.08);
    basic.getColorSettings().setDefaultToleranceDDENSITYSPOTWL(520);
    basic.getColorSettings().setDecmcL(1.4);
    basic.getFunctionSettings().setTrappingValue(QStringLiteral("RITZ"));
    basic.getActiveFunctions().setActiveSetting(true, Tool::E_CIEXYZ, Tool::E_NoPatchType);
    basic.getActiveFunctions().setActiveSetting(true, Tool::E_ReflectanceGraph, Tool::E_NoPatchType);
    source.tools[7].getFunctionSettings().setColorSpace(FunctionSettingsModel::ColorSpaceLab);

    QSignalSpy progress(m_source.get(), &DataSourceInterface::progressChanged);
    QString copyName = QStringLiteral("Copy \u00e9t\u00e9");
    QVERIFY(m_source->DidSetUserProfile(source, copyName));
    QList<int> percents;
    for (const QList<QVariant>& arguments : progress)
        percents << arguments.first().toInt();
    // The figure rises over the whole copy (the creation, each tool, the
    // store and the read-back of each tool) and shows 100 only at its end.
    QVERIFY2(percents.size() > 4, qPrintable(QString::number(percents.size())));
    QVERIFY(std::is_sorted(percents.cbegin(), percents.cend()));
    QCOMPARE(percents.count(100), 1);
    QCOMPARE(percents.last(), 100);
    // The store is the last write; what follows only reads the profile back.
    const QStringList sent = log();
    const int store = sent.lastIndexOf(QStringLiteral("UserProfile Store"));
    QVERIFY(store > 0);
    QCOMPARE(sent.mid(store + 1, 2), (QStringList{"UserProfile List", "UserProfile Select Copy\\u0020\\u00E9t\\u00E9"}));
    // The profile is selected once and each tool opened once.
    static const QRegularExpression read(
        QStringLiteral("^(TOOL GET( |$)|Tool List Menu$|PARAM GET |PARAM Get |USERPROFILE GET |USERPROFILE Get )"));
    QStringList opened;
    for (const QString& line : sent.mid(store + 3)) {
        QVERIFY2(read.match(line).hasMatch(), qPrintable(line));
        if (QRegularExpression(QStringLiteral("^TOOL GET [0-9]+$")).match(line).hasMatch())
            opened << line;
    }
    QCOMPARE(opened.size(), 4);
    QCOMPARE(QSet<QString>(opened.cbegin(), opened.cend()).size(), 4);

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
    QVERIFY(profile.tools.contains(6));
    profile.tools[6].getFunctionSettings().setBestMatchValue(QStringLiteral("COATED;UserProfile Clear All"));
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
    // The second tool's slot.
    m_sim.FailCommands("^Tool Store 8$", 0);
    // The progress dialog is reset when the transfer begins and when it ends.
    QStringList progress;
    connect(m_source.get(), &DataSourceInterface::progressReset, this, [&progress] { progress << "reset"; });
    connect(m_source.get(), &DataSourceInterface::progressChanged, this, [&progress] { progress << "figure"; });
    QString name = QStringLiteral("Half");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    QVERIFY(!log().contains(QStringLiteral("UserProfile Store")));
    QCOMPARE(progress.value(0), QStringLiteral("reset"));
    QVERIFY(progress.contains(QStringLiteral("figure")));
    QCOMPARE(progress.last(), QStringLiteral("reset"));
    // Two tools: slots 7 to 18 were reset first.
    QVERIFY(log().contains(QStringLiteral("Tool Set Edit 7")));
    QVERIFY(log().contains(QStringLiteral("Tool Set Edit 18")));
    QVERIFY(!log().contains(QStringLiteral("Tool Set Edit 19")));
}

UserProfile tst_InstrumentProfiles::newProfile(const QString& language)
{
    UserProfile profile;
    profile.setDefaultForRegion(Preferences::Europe);
    profile.setLanguage(language);
    return profile;
}

void tst_InstrumentProfiles::namesDifferingInCaseAreTwoProfiles()
{
    for (const char* text : {"Alpha", "ALPHA"}) {
        UserProfile profile = newProfile(QStringLiteral("en_US"));
        QString name = QLatin1String(text);
        QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    }
    QCOMPARE(profileNames(), (QStringList{"ALPHA", "Alpha", "Default", "Press Room"}));
    const QMap<QString, int>& slotOf = *m_source->UserProfileMap();
    QVERIFY(slotOf.value(QStringLiteral("Alpha")) > 0 && slotOf.value(QStringLiteral("ALPHA")) > 0);
    QVERIFY(slotOf.value(QStringLiteral("Alpha")) != slotOf.value(QStringLiteral("ALPHA")));
    QCOMPARE(readProfile(QStringLiteral("ALPHA")).getName(), QStringLiteral("ALPHA"));

    QVERIFY(m_source->deleteUserProfile(QStringLiteral("Alpha")));
    QCOMPARE(profileNames(), (QStringList{"ALPHA", "Default", "Press Room"}));
}

void tst_InstrumentProfiles::readUnpluggedPartWay_data()
{
    // Where the cable is pulled: after the first command of the full read that
    // equals `at`, moved on by `offset` commands (from the end when `at` is empty).
    QTest::addColumn<QString>("at");
    QTest::addColumn<int>("offset");

    QTest::newRow("before the selection") << "UserProfile Select Press\\u0020Room" << 0;
    QTest::newRow("first function setting") << "PARAM GET BestMatchSubstrate" << 0;
    QTest::newRow("among the function settings") << "PARAM GET BestMatchSubstrate" << 17;
    QTest::newRow("first colour setting") << "VERSION GET" << 0;
    QTest::newRow("after a version query") << "VERSION GET" << 1;
    QTest::newRow("password") << "USERPROFILE Get PASSWORD" << 0;
    QTest::newRow("language") << "PARAM Get Language" << 0;
    QTest::newRow("tool menu") << "Tool List Menu" << 0;
    QTest::newRow("opening a tool") << "TOOL GET 7" << 0;
    QTest::newRow("a tool's settings") << "TOOL GET 7" << 40;
    QTest::newRow("a tool's functions") << "TOOL GET FUNCTIONLIST NA" << 0;
    QTest::newRow("last command") << "" << 1;
}

void tst_InstrumentProfiles::readUnpluggedPartWay()
{
    QFETCH(QString, at);
    QFETCH(int, offset);
    const QString name = QStringLiteral("Press Room");
    const UserProfile full = readProfile(name);
    QCOMPARE(full.tools.size(), 2);
    const QStringList sequence = log();
    const int pull = at.isEmpty() ? sequence.size() - offset : sequence.indexOf(at) + offset;
    QVERIFY2(sequence.indexOf(at) >= 0 || at.isEmpty(), qPrintable(at));
    QVERIFY(pull >= 0 && pull < sequence.size());

    // The caller's profile holds something of its own, which must survive.
    UserProfile profile = newProfile(QStringLiteral("fr_FR"));
    profile.setName(QStringLiteral("Mine"));
    profile.setLoginPw(QStringLiteral("1234"));
    profile.colorSettings.setDsValue(QStringLiteral("A"));
    profile.tools.insert(7, Tool());
    const UserProfile before = profile;

    // The simulator counts a command before it pulls the cable: none at all
    // means unplugging now.
    if (pull == 0)
        m_sim.SetAttached(0);
    else
        m_sim.DisconnectAfter(pull);
    QVERIFY(!m_source->DidGetUserProfile(profile, name));
    const QString error = m_source->lastTransferError();
    QVERIFY2(error.contains(QLatin1Char('"') + sequence.at(pull) + QLatin1Char('"')), qPrintable(error));
    QVERIFY(error.contains(name));
    QCOMPARE(profile.getName(), before.getName());
    compareProfiles(profile, before);

    // Plugged in again, the same read goes through.
    m_sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    UserProfile again;
    QVERIFY(m_source->DidGetUserProfile(again, name));
    QVERIFY(m_source->lastTransferError().isEmpty());
    compareProfiles(again, full);
}

// A value read twice whose two answers both read and disagree was
// answered: the message says that the answers disagreed, not that there was
// no answer.
void tst_InstrumentProfiles::readWhoseTwoAnswersDisagree_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("again"); // the second answer
    // The PIN and the settings of the runs are asked once a whole read: the
    // whole reads' agreement tells them (wholeReadAsksEachSettingOncePerRead).
    QTest::newRow("a tool's function list") << "TOOL GET FUNCTIONLIST NA" << "EMPTY";
}

void tst_InstrumentProfiles::readWhoseTwoAnswersDisagree()
{
    QFETCH(QString, command);
    QFETCH(QString, again);
    QVERIFY(m_sim.FaultReply(QStringLiteral("^%1$").arg(command).toLatin1().constData(), 8, 2, 1,
                             again.toUtf8().constData()));
    UserProfile profile;
    QVERIFY(!m_source->DidGetUserProfile(profile, QStringLiteral("Press Room")));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QCOMPARE(m_source->lastTransferError(),
             QStringLiteral("The user profile Press Room could not be read from the instrument: two answers to \"%1\" "
                            "disagreed.")
                 .arg(command));
}

void tst_InstrumentProfiles::readWithARefusedCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("emptyAnswer"); // an empty reply without an error code
    QTest::addColumn<bool>("read");

    QTest::newRow("profile setting refused") << "PARAM GET ColorSpace" << false << false;
    QTest::newRow("colour setting refused") << "PARAM GET DensityStatus" << false << false;
    QTest::newRow("own setting refused") << "PARAM Get Language" << false << false;
    QTest::newRow("tool menu refused") << "Tool List Menu" << false << false;
    QTest::newRow("tool setting refused") << "TOOL GET PARAM ColorSpace" << false << false;
    QTest::newRow("function list refused") << "TOOL GET FUNCTIONLIST NA" << false << false;
    // An empty answer is an answer, but no word of a setting: none, not an empty language.
    QTest::newRow("empty answer is no word") << "PARAM Get Language" << true << false;
}

void tst_InstrumentProfiles::readWithARefusedCommand()
{
    QFETCH(QString, command);
    QFETCH(bool, emptyAnswer);
    QFETCH(bool, read);
    answer(command.toLatin1().constData(), emptyAnswer ? QStringLiteral("") : QString());
    UserProfile profile;
    QCOMPARE(m_source->DidGetUserProfile(profile, QStringLiteral("Press Room")), read);
    if (read) {
        QCOMPARE(profile.getName(), QStringLiteral("Press Room"));
        QVERIFY(m_source->lastTransferError().isEmpty());
    } else {
        QVERIFY2(m_source->lastTransferError().contains(command), qPrintable(m_source->lastTransferError()));
        QVERIFY(profile.getName().isEmpty());
        QVERIFY(profile.tools.isEmpty());
    }
}

void tst_InstrumentProfiles::readAsksAgainAfterAReplyThatDidNotRead_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("occurrence"); // of the command, from the start of the read
    QTest::addColumn<int>("kind");       // 0 garbled, 1 lost (carried out)
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    QStringList sequence;
    {
        InstrumentSource source(nullptr);
        source.ReadFeatures();
        m_sim.ClearCommandLog();
        UserProfile profile;
        QVERIFY(source.DidGetUserProfile(profile, QStringLiteral("Default")));
        sequence = log();
    }
    m_sim.Reset();
    // The profile is read whole twice alike: every line of the first read.
    const QStringList first = sequence.mid(0, sequence.size() / 2);
    QCOMPARE(sequence.mid(sequence.size() / 2), first);
    QMap<QString, int> seen;
    for (const QString& command : first) {
        // The simulator matches a fault's pattern without regard to case.
        const int occurrence = ++seen[command.toUpper()];
        QTest::addRow("%s #%d garbled", qPrintable(command), occurrence) << command << occurrence << 0;
        QTest::addRow("%s #%d lost", qPrintable(command), occurrence) << command << occurrence << 1;
    }
}

// A reply garbled or lost once tells nothing of the value, and a read changes
// nothing: the line is asked again, and the profile reads as it is.
void tst_InstrumentProfiles::readAsksAgainAfterAReplyThatDidNotRead()
{
    QFETCH(QString, command);
    QFETCH(int, occurrence);
    QFETCH(int, kind);
    const UserProfile full = readProfile(QStringLiteral("Default"));
    QCOMPARE(full.getName(), QStringLiteral("Default"));
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(command) + QLatin1Char('$');
    QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), kind, occurrence, 1, nullptr));
    UserProfile read;
    const bool done = m_source->DidGetUserProfile(read, QStringLiteral("Default"));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    QVERIFY2(done, qPrintable(m_source->lastTransferError()));
    compareProfiles(read, full);
}

void tst_InstrumentProfiles::languages_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("sent"); // empty: no language command
    QTest::addColumn<QString>("readBack");

    QTest::newRow("en_GB") << "en_GB" << "ENGLISH" << "en_US";
    QTest::newRow("C") << "C" << "" << "en_US";
    QTest::newRow("de_AT") << "de_AT" << "GERMAN" << "de_DE";
    QTest::newRow("in the table") << "fr_FR" << "FRENCH" << "fr_FR";
    QTest::newRow("cs_CZ") << "cs_CZ" << "CZECH" << "cs_CS";
    QTest::newRow("zh_HK") << "zh_HK" << "CHINESE_TRADITIONAL" << "zh_TW";
    QTest::newRow("no language") << "" << "" << "en_US";
    QTest::newRow("unknown") << "xx_YY" << "" << "en_US";
}

void tst_InstrumentProfiles::languages()
{
    QFETCH(QString, locale);
    QFETCH(QString, sent);
    QFETCH(QString, readBack);
    UserProfile profile = newProfile(locale);
    QString name = QStringLiteral("Lang");
    QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    QStringList languageLines;
    for (const QString& line : log()) {
        if (line.startsWith(QLatin1String("PARAM Set Language")))
            languageLines << line;
    }
    QCOMPARE(languageLines, sent.isEmpty() ? QStringList() : QStringList{"PARAM Set Language " + sent});
    QCOMPARE(readProfile(name).getLanguage(), readBack);
}

void tst_InstrumentProfiles::unpluggedWriteIsRemovedAtTheNextConnection_data()
{
    QTest::addColumn<int>("after"); // commands answered before the instrument is unplugged
    // A copy of "Press Room" sends some 150 commands: every phase (creation,
    // naming, settings, tools, the final store) and the end.
    for (int after : {0, 1, 2, 3, 4, 5, 6, 8, 13, 21, 34, 55, 89, 100, 120, 140, 144, 150, 160, 170, 180, 1000})
        QTest::addRow("unplugged after %d", after) << after;
    // Around the last tool's store and the profile's store.
    const QStringList commands = copyCommands();
    const int lastTool = commands.lastIndexOf(QRegularExpression(QStringLiteral("Tool Store [0-9]+")));
    QVERIFY(lastTool > 0);
    for (int after = lastTool - 1; after <= commands.size(); ++after)
        QTest::addRow("unplugged after %d (last tool, store)", after) << after;
}

// A profile copy that loses the instrument says what the next connection
// will do with what it left there, and the next connection does that: a
// half-written profile, or the one the instrument made for it, is removed;
// one whose tools are all there is kept; a profile that cannot be told from
// the operator's stays and is named.
void tst_InstrumentProfiles::unpluggedWriteIsRemovedAtTheNextConnection()
{
    QFETCH(int, after);
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    QCOMPARE(profile.tools.size(), 2);
    m_sim.DisconnectAfter(after);
    QString name = QStringLiteral("Half");
    const bool copied = m_source->DidSetUserProfile(profile, name);
    m_sim.DisconnectAfter(-1);
    const bool lost = !InstrumentSource::isConnected();
    const QString text = m_source->lastTransferError();
    const QString lostText =
        QStringLiteral("The connection to the instrument was lost while the user profile Half was written to it. ");
    if (!copied && lost)
        QVERIFY2(text.startsWith(lostText), qPrintable(text));
    const QString said = text.mid(lostText.size());
    const bool nothingWritten = said == QLatin1String("Nothing of the user profile Half was written to the instrument.");
    if (!copied)
        QCOMPARE(UnfinishedUserProfile::pending(), lost && !nothingWritten ? name : QString());

    m_sim.SetAttached(1);
    if (lost)
        QVERIFY(SimulatedInstrument::connect());
    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    QStringList names = profileNames();
    QVERIFY(!copied || names.contains(name));
    // A profile that stays is complete (the cable went after its last tool
    // at the earliest).
    if (names.contains(name)) {
        QCOMPARE(cleanup.removed, QString());
        QCOMPARE(readProfile(name).tools.size(), 2);
    }
    // What the failure said happened.
    if (!copied && lost) {
        if (said == QLatin1String("What was written of it is removed when the instrument is connected again, unless "
                                  "the user profile there holds anything else by then.")) {
            QVERIFY(!cleanup.removed.isEmpty());
            QVERIFY(cleanup.kept.isEmpty());
        } else if (said == QLatin1String("All its tools were written: when the instrument is connected again, the "
                                         "user profile Half is stored there and kept.")) {
            QVERIFY(names.contains(name));
        } else if (said == QLatin1String("When the instrument is connected again, the user profile Half is kept "
                                         "there if all its tools reached it, and removed otherwise.")) {
            QCOMPARE(cleanup.removed.isEmpty(), names.contains(name));
        } else if (said == QLatin1String("Whether the instrument made a new user profile for it is not known: when "
                                         "the instrument is connected again, no user profile is removed, and those "
                                         "new on it are named.")) {
            QCOMPARE(cleanup.removed, QString());
        } else {
            QVERIFY2(nothingWritten, qPrintable(text));
            QCOMPARE(cleanup.removed, QString());
            QVERIFY(cleanup.kept.isEmpty());
        }
    }
    // Nothing else is left unnamed: neither a part of it nor a profile the
    // instrument made for it.
    names.removeAll(name);
    for (const QString& kept : cleanup.kept)
        names.removeAll(kept);
    QCOMPARE(names, (QStringList{"Default", "Press Room"}));
}

void tst_InstrumentProfiles::refusedWriteLeavesNoHalfProfile_data()
{
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("reply"); // null: refused; else answered instead of the instrument
    QTest::addColumn<QString>("named"); // what the error text names

    QTest::newRow("naming") << "^UserProfile Set Name Half$" << QString() << "UserProfile Set Name";
    // A reply that is not the instrument's confirmation leaves the new
    // profile under the name the instrument gave it ("User 3").
    QTest::newRow("naming, garbled reply") << "^UserProfile Set Name Half$" << "\x7f?\x01 zz" << "UserProfile Set Name";
    QTest::newRow("naming, another word") << "^UserProfile Set Name Half$" << "NAME" << "UserProfile Set Name";
    QTest::newRow("model query") << "^PARAM GET Model$" << QString() << "PARAM GET Model";
    QTest::newRow("function setting") << "^PARAM SET ColorSpace" << QString() << "setting";
    QTest::newRow("colour setting") << "^PARAM SET DensityStatus" << QString() << "setting";
    QTest::newRow("own setting") << "^USERPROFILE SET ICON" << QString() << "setting";
    QTest::newRow("tool") << "^Tool Store 8$" << QString() << "Search";
    QTest::newRow("final store") << "^UserProfile Store$" << QString() << "UserProfile Store";
    // Carried out, its answer lost on the way ("<lost>"): no refusal.
    QTest::newRow("final store, answer lost") << "^UserProfile Store$" << "<lost>"
                                              << "there was no answer to \"UserProfile Store\"";
    // Answered with garbage and not carried out: what the instrument shows of
    // the profile afterwards differs from what was sent, and says which tool.
    const QString garbage = QStringLiteral("\x7f?\x01 zz");
    QTest::newRow("tool store, garbage") << "^Tool Store 8$" << garbage << "tool Search";
    QTest::newRow("tool names, garbage") << "^TOOL SET NAME" << garbage << "tool Spot";
    QTest::newRow("tool types, garbage") << "^TOOL SET TYPE" << garbage << "tool Spot";
    QTest::newRow("function lists, garbage") << "^TOOL SET FUNCTIONLIST" << garbage << "as it was sent";
}

void tst_InstrumentProfiles::refusedWriteLeavesNoHalfProfile()
{
    QFETCH(QString, refused);
    QFETCH(QString, reply);
    QFETCH(QString, named);
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    QCOMPARE(profile.tools.size(), 2);
    // Not the entry edition: the half profile goes on every edition.
    QVERIFY(!ReplyReader::ask(QStringLiteral("PARAM GET Model")).text().contains(QLatin1String("Corla")));
    if (reply.isNull())
        m_sim.FailCommands(refused.toLatin1().constData(), 5);
    else if (reply == QLatin1String("<lost>"))
        m_sim.LoseReplies(refused.toLatin1().constData());
    else
        m_sim.AnswerCommands(refused.toLatin1().constData(), reply.toUtf8().constData());
    QString name = QStringLiteral("Half");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.LoseReplies(nullptr);
    QVERIFY2(m_source->lastTransferError().contains(named), qPrintable(m_source->lastTransferError()));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_InstrumentProfiles::replacedProfileComesBackWhenTheCopyFails()
{
    const UserProfile old = readProfile(QStringLiteral("Press Room"));
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    QCOMPARE(replacement.tools.size(), 5);

    // Refused at the third tool: the old profile (two tools) is written back.
    m_sim.FailCommands("^Tool Store 9$", 5);
    QString name = QStringLiteral("Press Room");
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    m_sim.FailCommands(nullptr, 0);
    QVERIFY2(m_source->lastTransferError().contains(QLatin1String("was restored")),
             qPrintable(m_source->lastTransferError()));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    compareProfiles(readProfile(name), old);

    // Unplugged part-way through the copy, nothing can be written back, and the text says so.
    QVERIFY(m_source->DidSetUserProfile(replacement, name));
    // The copy as the one unplugged below: the replacement over itself.
    m_sim.ClearCommandLog();
    QVERIFY(m_source->DidSetUserProfile(replacement, name));
    const int copyLength = log().size();
    m_sim.ClearCommandLog();
    compareProfiles(readProfile(name), replacement);
    // The copy lists the profiles, reads the one it replaces as every read
    // does (twice: the reads must agree), then writes: the cable goes
    // half-way through the writing.
    const int readLength = log().size();
    QVERIFY(copyLength > 1 + readLength);
    m_sim.ClearCommandLog();
    m_sim.DisconnectAfter(1 + readLength + (copyLength - 1 - readLength) / 2);
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    QVERIFY2(m_source->lastTransferError().contains(QLatin1String("could not be restored")),
             qPrintable(m_source->lastTransferError()));
}

void tst_InstrumentProfiles::refusedClearLeavesTheProfileAsItWas_data()
{
    QTest::addColumn<QString>("reply"); // null: refused; else answered instead of the instrument
    QTest::newRow("refused") << QString();
    QTest::newRow("garbled reply") << QStringLiteral("\x7f?\x01 zz");
}

// The profile to be replaced is still there after a clear that was not
// confirmed: it is left as it was, nothing is created beside it, no copy of it
// is handed back to be kept elsewhere, and the text says so.
void tst_InstrumentProfiles::refusedClearLeavesTheProfileAsItWas()
{
    QFETCH(QString, reply);
    const UserProfile old = readProfile(QStringLiteral("Press Room"));
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    answer("UserProfile Clear Press\\\\u0020Room", reply);
    m_sim.ClearCommandLog();
    QString name = QStringLiteral("Press Room");
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    m_sim.FailCommands(nullptr, 0);
    m_sim.AnswerCommands(nullptr, nullptr);

    const QString text = m_source->lastTransferError();
    QVERIFY2(text.contains(QLatin1String("The user profile Press Room on the instrument was left as it was.")),
             qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("restored")), qPrintable(text));
    QVERIFY(m_source->takeUnrestoredUserProfiles().isEmpty());
    QVERIFY(!log().contains(QStringLiteral("UserProfile Set New")));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    compareProfiles(readProfile(name), old);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_InstrumentProfiles::carriedOutWithAGarbledAnswerIsWritten_data()
{
    QTest::addColumn<QString>("garbled");
    QTest::addColumn<bool>("replacing"); // over the profile of the name
    QTest::addColumn<int>("occurrence"); // 0: every command the pattern matches
    QTest::newRow("new profile") << "^UserProfile Set New$" << false << 0;
    // The naming alone: a "Set Name" of the name that makes sure of a later
    // selection tells nothing unless it confirms.
    QTest::newRow("naming") << "^UserProfile Set Name Copy$" << false << 1;
    QTest::newRow("tool stores") << "^Tool Store" << false << 0;
    QTest::newRow("function lists") << "^TOOL SET FUNCTIONLIST" << false << 0;
    QTest::newRow("final store") << "^UserProfile Store$" << false << 0;
    QTest::newRow("clear of the old one") << "^UserProfile Clear" << true << 0;
    QTest::newRow("new profile over the old one") << "^UserProfile Set New$" << true << 0;
}

// The instrument carries a write out and its answer is lost on the way: the
// read-back shows the profile as it was sent, and the copy is done.
void tst_InstrumentProfiles::carriedOutWithAGarbledAnswerIsWritten()
{
    QFETCH(QString, garbled);
    QFETCH(bool, replacing);
    QFETCH(int, occurrence);
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    QCOMPARE(profile.tools.size(), 2);
    QString name = replacing ? QStringLiteral("Default") : QStringLiteral("Copy");
    if (occurrence == 0)
        m_sim.GarbleReplies(garbled.toLatin1().constData());
    else
        QVERIFY(m_sim.FaultReply(garbled.toLatin1().constData(), 0, occurrence, 1, nullptr));
    QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    m_sim.GarbleReplies(nullptr);
    if (occurrence > 0) {
        QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
        m_sim.ClearReplyFaults();
    }
    QCOMPARE(profileNames(), replacing ? (QStringList{"Default", "Press Room"})
                                       : (QStringList{"Copy", "Default", "Press Room"}));
    UserProfile written = readProfile(name);
    written.setName(profile.getName());
    compareProfiles(written, profile);
    QVERIFY(m_source->takeUnrestoredUserProfiles().isEmpty());
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

// A record of a profile being written that was made before the profile it
// replaces was cleared (the program ended in between): the profile found
// under the name is that one, whole, and the next connection keeps it.
void tst_InstrumentProfiles::wholeProfileRecordedBeforeItsClearIsKept()
{
    const UserProfile before = readProfile(QStringLiteral("Default"));
    QCOMPARE(before.tools.size(), 5);
    UnfinishedUserProfile::begin(QStringLiteral("Default"));
    CommandChannel::disconnect();
    QVERIFY(SimulatedInstrument::connect());
    // As every connection does, before it looks at an unfinished profile.
    m_source->ReadFeatures();

    QCOMPARE(UnfinishedUserProfile::removeFromInstrument(*m_source).removed, QString());
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    compareProfiles(readProfile(QStringLiteral("Default")), before);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_InstrumentProfiles::replacedProfileThatCannotBeReadIsKept()
{
    const UserProfile old = readProfile(QStringLiteral("Press Room"));
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    m_sim.FailCommands("^TOOL GET FUNCTIONLIST", 5);
    QString name = QStringLiteral("Press Room");
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    m_sim.FailCommands(nullptr, 0);
    QVERIFY(m_source->lastTransferError().contains(QLatin1String("not replaced")));
    QVERIFY(!log().contains(QStringLiteral("UserProfile Clear Press\\u0020Room")));
    QVERIFY(!log().contains(QStringLiteral("UserProfile Set New")));
    compareProfiles(readProfile(name), old);
}

void tst_InstrumentProfiles::quickToolsKeepTheirFunctions()
{
    UserProfile profile = newProfile(QStringLiteral("en_US"));
    ColorSettingsModel colors;
    colors.setDefaultForRegion(Preferences::Europe);
    FunctionSettingsModel functions;
    functions.setDefaultForRegion(Preferences::Europe);
    ActiveFunctionsModel density(Tool::E_QuickDensityTV);
    density.setActiveSetting(true, Tool::E_Density, Tool::E_NoPatchType);
    density.setActiveSetting(true, Tool::E_AllDensities, Tool::E_NoPatchType);
    ActiveFunctionsModel lab(Tool::E_QuickCIELab);
    lab.setActiveSetting(true, Tool::E_QuickCIELabMeasurement, Tool::E_NoPatchType);
    profile.tools.insert(0, Tool(0, Tool::E_QuickDensityTV, QStringLiteral("Dens"), colors, functions, density));
    profile.tools.insert(1, Tool(0, Tool::E_QuickCIELab, QStringLiteral("Lab"), colors, functions, lab));

    QString name = QStringLiteral("Quick");
    QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    QVERIFY(log().contains(QStringLiteral("TOOL SET FUNCTIONLIST NA DENSITY DENSITYALL")));

    const UserProfile read = readProfile(name);
    QCOMPARE(read.tools.size(), 2);
    int found = 0;
    for (const Tool& tool : read.tools) {
        const ActiveFunctionsModel& expected = tool.getToolType() == Tool::E_QuickDensityTV ? density : lab;
        QVERIFY(tool.getToolType() == Tool::E_QuickDensityTV || tool.getToolType() == Tool::E_QuickCIELab);
        QCOMPARE(tool.getActiveFunctions().getActiveSettings(), expected.getActiveSettings());
        ++found;
    }
    QCOMPARE(found, 2);
}

void tst_InstrumentProfiles::densityStatusM()
{
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    profile.colorSettings.setDsValue(QStringLiteral("M"));
    QVERIFY(profile.tools.contains(6));
    profile.tools[6].getColorSettings().setDsValue(QStringLiteral("M"));
    QString name = QStringLiteral("Status M");
    QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    const UserProfile read = readProfile(name);
    QCOMPARE(read.colorSettings.getDsValue(), QStringLiteral("M"));
    QCOMPARE(read.tools.value(6).getColorSettings().getDsValue(), QStringLiteral("M"));
}

void tst_InstrumentProfiles::cleanupKeepsItsRecordWhileUnread_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    const QString garbage = QStringLiteral("\x7f?\x01 zz");
    const QString wrong = QStringLiteral("X1 what 42");
    QTest::newRow("menu garbled") << int(Garbled) << "^Tool List Menu$" << QString();
    QTest::newRow("menu refused") << int(Refused) << "^Tool List Menu$" << QString();
    QTest::newRow("menu, garbage") << int(Answered) << "^Tool List Menu$" << garbage;
    QTest::newRow("menu, readable wrong answer") << int(Answered) << "^Tool List Menu$" << wrong;
    QTest::newRow("list garbled") << int(Garbled) << "^UserProfile List$" << QString();
    QTest::newRow("list refused") << int(Refused) << "^UserProfile List$" << QString();
    QTest::newRow("list, readable wrong answer") << int(Answered) << "^UserProfile List$" << wrong;
    QTest::newRow("list of garbage names") << int(Answered) << "^UserProfile List$"
                                           << QStringLiteral("\u00fd(\u00fd\u00fd\x01\nSUCCESS");
    QTest::newRow("selection garbled") << int(Garbled) << "^UserProfile Select " << QString();
    // A list of another moment without the profile, which its selection,
    // confirmed, contradicts: not known to be gone.
    QTest::newRow("list without the profile") << int(Answered) << "^UserProfile List$"
                                              << QStringLiteral("Default\nSUCCESS");
}

// A profile recorded as kept when all its tools reached the instrument: a
// clean-up that cannot read the instrument's list or the profile's menu
// removes nothing and keeps the record, and the next one, which reads
// them, keeps the whole profile.
void tst_InstrumentProfiles::cleanupKeepsItsRecordWhileUnread()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    const UserProfile before = readProfile(QStringLiteral("Press Room"));
    QCOMPARE(before.tools.size(), 2);
    const QVector<UnfinishedUserProfile::ToolStore> stores = storesOf(QStringLiteral("Press Room"));
    QCOMPARE(stores.size(), 2);
    UnfinishedUserProfile::begin(QStringLiteral("Press Room"), stores);
    UnfinishedUserProfile::markCleared();
    UnfinishedUserProfile::markTools(false);
    QCOMPARE(UnfinishedUserProfile::outlook(), UnfinishedUserProfile::Outlook::KeptIfWhole);

    fault(kind, pattern, reply);
    const UnfinishedUserProfile::Cleanup unread = UnfinishedUserProfile::removeFromInstrument(*m_source);
    noFaults();
    QCOMPARE(unread.removed, QString());
    QVERIFY(unread.kept.isEmpty());
    QVERIFY(unread.notRead);
    QCOMPARE(UnfinishedUserProfile::pending(), QStringLiteral("Press Room"));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));

    const UnfinishedUserProfile::Cleanup read = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(read.removed, QString());
    QVERIFY(!read.notRead);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    compareProfiles(readProfile(QStringLiteral("Press Room")), before);
}

void tst_InstrumentProfiles::cleanupRemovesOnlyWhatWasWritten_data()
{
    QTest::addColumn<bool>("named");      // "Set Name" confirmed before the instrument went
    QTest::addColumn<QString>("holds");   // what the profile holds at the next connection: "", "first", "second", "other"
    QTest::addColumn<bool>("removed");

    // The instrument's "User 3" that the program made and never named:
    // removed while it holds nothing; one the operator made after deleting
    // it, which the instrument named "User 3" again, holds a tool: kept.
    QTest::newRow("made, empty") << false << "" << true;
    QTest::newRow("made again by the operator") << false << "other" << false;
    // Named, its tools being stored: with none of them, or with the first
    // (the menu after the first store), it is what was written; with
    // another tool, or with the second without the first, it is not.
    QTest::newRow("named, first tool not yet there") << true << "" << true;
    QTest::newRow("named, first tool there") << true << "first" << true;
    QTest::newRow("named, another tool there") << true << "other" << false;
    QTest::newRow("named, the second tool without the first") << true << "second" << false;
}

void tst_InstrumentProfiles::cleanupRemovesOnlyWhatWasWritten()
{
    QFETCH(bool, named);
    QFETCH(QString, holds);
    QFETCH(bool, removed);
    const UserProfile source = readProfile(QStringLiteral("Press Room"));
    const QVector<UnfinishedUserProfile::ToolStore> stores = storesOf(QStringLiteral("Press Room"));
    QCOMPARE(stores.size(), 2);

    // As the program records a copy of "Press Room" as "Half" up to the instrument's going.
    const QString name = QStringLiteral("Half");
    UnfinishedUserProfile::begin(name, stores);
    UnfinishedUserProfile::markCleared();
    UnfinishedUserProfile::beginCreation(name, profileNames());
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary).answered());
    const QString made = QStringLiteral("User 3");
    QVERIFY(profileNames().contains(made));
    UnfinishedUserProfile::recordMade(made);
    QString target = made;
    if (named) {
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set Name"), name).confirms());
        UnfinishedUserProfile::endCreation();
        target = name;
    } else if (holds == QLatin1String("other")) {
        // The operator deletes the leftover and makes a profile, which the instrument names the same.
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Clear"), made).confirms());
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary).answered());
        QVERIFY(profileNames().contains(made));
    }
    if (!holds.isEmpty()) {
        const bool second = holds == QLatin1String("second");
        Tool tool = second ? source.tools.last() : source.tools.first();
        if (holds == QLatin1String("other"))
            tool.setLabel(QStringLiteral("Mine"));
        QVERIFY(m_source->storeNewToolWidget(tool, second ? source.tools.lastKey() : source.tools.firstKey(),
                                             QVariant(target)));
    }
    CommandChannel::disconnect();
    QVERIFY(SimulatedInstrument::connect());

    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(cleanup.removed, removed ? target : QString());
    QCOMPARE(cleanup.changed, removed ? QString() : target);
    QCOMPARE(profileNames().contains(target), !removed);
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_InstrumentProfiles::madeProfileNotIdentifiedIsNamedNextTime_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reply");
    QTest::newRow("list refused") << int(Refused) << QString();
    QTest::newRow("list garbled") << int(Garbled) << QString();
    QTest::newRow("list, readable wrong answer") << int(Answered) << QStringLiteral("X1 what 42");
}

// "Set New" made a profile and the list that would tell which one does not
// read: the copy does not say the instrument refused it, the record of the
// creation stays, and the next connection names the profile as new and kept.
void tst_InstrumentProfiles::madeProfileNotIdentifiedIsNamedNextTime()
{
    QFETCH(int, kind);
    QFETCH(QString, reply);
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    // The list goes bad once the old profile was read and kept.
    m_source->setReplacedProfileKeeper([&](const UserProfile&) {
        fault(kind, QStringLiteral("^UserProfile List$"), reply);
        return true;
    });
    QString name = QStringLiteral("Press Room");
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    m_source->setReplacedProfileKeeper(nullptr);
    noFaults();
    const QString text = m_source->lastTransferError();
    QVERIFY2(!text.contains(QLatin1String("UserProfile Set New was not accepted")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("no user profile is removed, and those new on it are named")), qPrintable(text));
    QCOMPARE(UnfinishedUserProfile::outlook(), UnfinishedUserProfile::Outlook::NotKnown);
    // The old profile, cleared, was not written back over the record: it is handed over to be kept.
    QCOMPARE(m_source->takeUnrestoredUserProfiles().size(), 1);

    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(cleanup.removed, QString());
    QCOMPARE(cleanup.kept, QStringList{"User 2"});
    QCOMPARE(profileNames(), (QStringList{"Default", "User 2"}));
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
}

void tst_InstrumentProfiles::madeProfileUnseenInTheListsIsNamedNextTime_data()
{
    QTest::addColumn<QString>("setNew"); // "answered": as the instrument does, "lost": carried out, its answer lost, "not carried out": answered, nothing made
    // Every list after the first read as it stood before the copy ("before"),
    // every list the first too as it stands after "Set New" ("after"), or
    // as the instrument holds them.
    QTest::addColumn<QString>("lists");
    QTest::addColumn<QStringList>("made");  // on the instrument after the copy, beside its own two
    QTest::addColumn<QStringList>("named"); // named at the next connection

    QTest::newRow("lists as before") << "answered" << "before" << QStringList{"User 3"} << QStringList{"User 3"};
    QTest::newRow("answer lost, lists as before") << "lost" << "before" << QStringList{"User 3"}
                                                  << QStringList{"User 3"};
    // The lists are true and show no new profile: none was made, and the
    // program cannot tell this from a list of another moment.
    QTest::newRow("answered, nothing made") << "not carried out" << "true" << QStringList() << QStringList();
    // The list read before the copy already names the profile "Set New"
    // makes: no list at the next connection tells it as new.
    QTest::newRow("lists as after") << "answered" << "after" << QStringList{"User 3"} << QStringList();
}

// A copy under a new name whose "UserProfile Set New" was not refused, and
// whose lists then show no new profile: whether the instrument made one is
// not known. The copy never says the instrument did not accept it, the
// record of the creation stays, and the next connection names what is new
// there and removes nothing (only a profile "Set New" was seen to make is
// ever removed). What the next connection names was listed before the copy
// may already hold the profile made: the copy promises nothing of it.
void tst_InstrumentProfiles::madeProfileUnseenInTheListsIsNamedNextTime()
{
    QFETCH(QString, setNew);
    QFETCH(QString, lists);
    QFETCH(QStringList, made);
    QFETCH(QStringList, named);
    const UserProfile profile = readProfile(QStringLiteral("Press Room"));
    const ReplyReader::Answer listed = ReplyReader::ask(QStringLiteral("UserProfile List"));
    QVERIFY(listed.answered());
    QString after = listed.text();
    after.replace(QStringLiteral("\nSUCCESS"), QStringLiteral("\nUser\\u00203\nSUCCESS"));
    QVERIFY(after != listed.text());
    m_sim.ClearReplyFaults();
    // The first list (before the copy) is true unless "after".
    if (lists == QLatin1String("before"))
        QVERIFY(m_sim.FaultReply("^UserProfile List$", 8, 0, 0, listed.text().toUtf8().constData()));
    else if (lists == QLatin1String("after"))
        QVERIFY(m_sim.FaultReply("^UserProfile List$", 8, 0, 0, after.toUtf8().constData()));
    if (setNew == QLatin1String("lost"))
        QVERIFY(m_sim.FaultReply("^UserProfile Set New$", 1, 0, 1, nullptr));
    else if (setNew == QLatin1String("not carried out"))
        QVERIFY(m_sim.FaultReply("^UserProfile Set New$", 8, 0, 0, "SUCCESS"));

    UserProfile copy = profile;
    QString name = QStringLiteral("Copy");
    QVERIFY(!m_source->DidSetUserProfile(copy, name));
    // Each fault changed a reply (a list read before "Set New" as it stood
    // before changes nothing there, nor one read after it as it stands then).
    const int faulted = (lists == QLatin1String("true") ? 0 : 1) + (setNew == QLatin1String("answered") ? 0 : 1);
    QVERIFY(m_sim.ReplyFaultsApplied() >= faulted);
    m_sim.ClearReplyFaults();
    const QString text = m_source->lastTransferError();
    QVERIFY2(!text.contains(QLatin1String("not accepted")), qPrintable(text));
    QVERIFY2(text.contains(QLatin1String("no user profile is removed, now or when the instrument is connected again")),
             qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("named")), qPrintable(text));
    QCOMPARE(UnfinishedUserProfile::outlook(), UnfinishedUserProfile::Outlook::NotKnown);
    // Nothing was named or written on a profile that was not seen made.
    QVERIFY(log().filter(QRegularExpression(QStringLiteral("^(UserProfile Set Name|Tool Store)"))).isEmpty());
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"} + made));

    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(cleanup.removed, QString());
    QCOMPARE(cleanup.kept, named);
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"} + made));
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    compareProfiles(readProfile(QStringLiteral("Press Room")), profile);
}

void tst_InstrumentProfiles::cutCopyIsCleanedUpPastAListAsBefore_data()
{
    QTest::addColumn<int>("answered");     // commands of the copy answered before the cable goes
    QTest::addColumn<bool>("identified");  // the profile "Set New" made was identified
    QTest::addColumn<bool>("secondUnread"); // the list read after the first does not read
    const QStringList commands = copyCommands();
    const int made = commands.indexOf(QStringLiteral("UserProfile Set New"));
    const int selected = commands.indexOf(QStringLiteral("UserProfile Select User\\u00203"));
    QVERIFY(made > 0 && selected > made);
    QTest::newRow("not identified") << made + 1 << false << false;
    QTest::newRow("identified") << selected + 1 << true << false;
    QTest::newRow("not identified, the next list unread") << made + 1 << false << true;
}

// A copy cut by the cable after "UserProfile Set New": at the next
// connection the first list reads as it stood before the copy, naming
// nothing new. The profile made is removed (identified) or named (not
// identified) all the same, and the record stays until it is.
void tst_InstrumentProfiles::cutCopyIsCleanedUpPastAListAsBefore()
{
    QFETCH(int, answered);
    QFETCH(bool, identified);
    QFETCH(bool, secondUnread);
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    const ReplyReader::Answer before = ReplyReader::ask(QStringLiteral("UserProfile List"));
    QVERIFY(before.answered());
    m_sim.DisconnectAfter(answered);
    QString name = QStringLiteral("Half");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    m_sim.DisconnectAfter(-1);
    QVERIFY(!InstrumentSource::isConnected());
    QCOMPARE(UnfinishedUserProfile::pending(), name);

    m_sim.SetAttached(1);
    QVERIFY(SimulatedInstrument::connect());
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room", "User 3"}));
    m_sim.ClearReplyFaults();
    QVERIFY(m_sim.FaultReply("^UserProfile List$", 8, 1, 1, before.text().toUtf8().constData()));
    if (secondUnread)
        QVERIFY(m_sim.FaultReply("^UserProfile List$", 0, 2, 1, nullptr));
    UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    m_sim.ClearReplyFaults();
    if (secondUnread) {
        QVERIFY(cleanup.notRead);
        QCOMPARE(UnfinishedUserProfile::pending(), name);
        cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    }
    QVERIFY(!cleanup.notRead);
    QCOMPARE(cleanup.removed, identified ? QStringLiteral("User 3") : QString());
    QCOMPARE(cleanup.kept, identified ? QStringList() : QStringList{"User 3"});
    QCOMPARE(UnfinishedUserProfile::pending(), QString());
    const QStringList left = identified ? QStringList{"Default", "Press Room"}
                                        : QStringList{"Default", "Press Room", "User 3"};
    QCOMPARE(profileNames(), left);
}

void tst_InstrumentProfiles::overlongNameIsNeverSent_data()
{
    QTest::addColumn<bool>("create"); // a new profile made on the page; else a copy
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("sent");
    const QString longest(Ombrel::MaxUserProfileNameLength, QLatin1Char('n'));
    for (const bool create : {false, true}) {
        const char* way = create ? "create" : "copy";
        QTest::addRow("%s, at the limit", way) << create << longest << true;
        QTest::addRow("%s, one over", way) << create << longest + QLatin1Char('n') << false;
        QTest::addRow("%s, over by a surrogate pair", way)
            << create << longest.left(Ombrel::MaxUserProfileNameLength - 1) + QString::fromUcs4(U"\U0001F600") << false;
    }
}

// The instrument takes a profile name over its limit, and from then on no
// list of its profiles reads, so nothing could be cleaned up: such a name is
// refused before anything is sent.
void tst_InstrumentProfiles::overlongNameIsNeverSent()
{
    QFETCH(bool, create);
    QFETCH(QString, name);
    QFETCH(bool, sent);
    if (!sent) {
        // As the instrument does: it stores the name, and its list no longer reads.
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set New"), ReplyReader::Channel::Binary, 5000).answered());
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Set Name"), name).answered());
        QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile List")).answered());
        QVERIFY(!InstrumentList::read(InstrumentList::Kind::UserProfile));
        m_sim.Reset();
        QVERIFY(SimulatedInstrument::connect());
    }
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    m_sim.ClearCommandLog();
    bool written = false;
    if (create) {
        QVariant id(name);
        written = m_source->DidCreateUserProfile(id, profile);
    } else {
        QString target = name;
        written = m_source->DidSetUserProfile(profile, target);
    }
    QCOMPARE(written, sent);
    QCOMPARE(profileNames().contains(name), sent);
    if (!sent) {
        QCOMPARE(log(), QStringList{"UserProfile List"}); // the one list above
        const QString text = m_source->lastTransferError();
        QVERIFY2(text.contains(QLatin1String("longer than 20 characters")), qPrintable(text));
        QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
        QCOMPARE(UnfinishedUserProfile::pending(), QString());
    }
}

void tst_InstrumentProfiles::profileThatDoesNotReadWholeIsNotReplaced_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    const QString garbage = QStringLiteral("\x7f?\x01 zz");
    const QString wrong = QStringLiteral("X1 what 42");
    QTest::newRow("menu garbled") << int(Garbled) << "^Tool List Menu$" << QString();
    QTest::newRow("menu, readable wrong answer") << int(Answered) << "^Tool List Menu$" << wrong;
    QTest::newRow("menu with an unknown type") << int(Answered) << "^Tool List Menu$"
                                               << QStringLiteral("1 Spot BASIC\n2 Odd GADGET\n3 USERS USERS");
    QTest::newRow("tool not opened, garbage") << int(Answered) << "^TOOL GET 8$" << garbage;
    QTest::newRow("tool opened, garbled") << int(Garbled) << "^TOOL GET 8$" << QString();
    // The open answered as done and not carried out: the tool open is still
    // the one before, whose functions and settings would be read as this one's.
    QTest::newRow("tool open answered, not carried out") << int(Answered) << "^TOOL GET 8$" << "SUCCESS";
    QTest::newRow("another tool named open") << int(Answered) << "^TOOL GET$" << "7 Spot BASIC";
    QTest::newRow("open tool garbled") << int(Garbled) << "^TOOL GET$" << QString();
    QTest::newRow("function list garbled") << int(Garbled) << "^TOOL GET FUNCTIONLIST NA$" << QString();
    QTest::newRow("function list, readable wrong answer") << int(Answered) << "^TOOL GET FUNCTIONLIST NA$" << wrong;
    QTest::newRow("volume, readable wrong answer") << int(Answered) << "^PARAM Get VolumeLevel$" << wrong;
    QTest::newRow("icon garbled") << int(Garbled) << "^USERPROFILE GET ICON$" << QString();
    QTest::newRow("icon, readable wrong answer") << int(Answered) << "^USERPROFILE GET ICON$" << wrong;
    QTest::newRow("profile colour setting, wrong word") << int(Answered) << "^PARAM GET DensityStatus$" << "Q";
    QTest::newRow("tool weight, readable wrong answer") << int(Answered) << "^TOOL GET PARAM dE00KL$" << wrong;
    QTest::newRow("tool function setting, wrong word") << int(Answered) << "^TOOL GET PARAM ColorSpace$" << "HSV";
    QTest::newRow("selection garbled") << int(Garbled) << "^UserProfile Select Press" << QString();
}

// A profile read is done only when every reply of it reads as what it
// stands for; and the profile an overwrite replaces is cleared only once it
// was read whole: otherwise the overwrite stops first and says so.
void tst_InstrumentProfiles::profileThatDoesNotReadWholeIsNotReplaced()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    const UserProfile old = readProfile(QStringLiteral("Press Room"));
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    m_sim.ClearCommandLog();

    fault(kind, pattern, reply);
    UserProfile read;
    QVERIFY(!m_source->DidGetUserProfile(read, QStringLiteral("Press Room")));
    QVERIFY(read.tools.isEmpty());
    QVERIFY(!m_source->lastTransferError().isEmpty());

    QString name = QStringLiteral("Press Room");
    QVERIFY(!m_source->DidSetUserProfile(replacement, name));
    noFaults();
    const QString text = m_source->lastTransferError();
    QVERIFY2(text.contains(QLatin1String("so it was not replaced")), qPrintable(text));
    QVERIFY(log().filter(QRegularExpression(QStringLiteral("^UserProfile (Clear|Set New)"))).isEmpty());
    QVERIFY(m_source->takeUnrestoredUserProfiles().isEmpty());
    compareProfiles(readProfile(name), old);
}

void tst_InstrumentProfiles::oldProfileReadOnceWronglyIsNotReplaced_data()
{
    QTest::addColumn<QString>("part"); // what the first read of the old profile gets wrong
    // For a "setting": its get line, answered at its first read with the
    // first of these values that is not the instrument's.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("values");
    QTest::newRow("a tool's label") << "label" << QString() << QStringList();
    QTest::newRow("a tool's functions") << "functions" << QString() << QStringList();
    // One field of the first whole read answered with a value of another
    // moment or a changed number, read once within the whole read: only the
    // second whole read, and the third, tell the field.
    QTest::newRow("security level") << "setting" << "USERPROFILE Get SECURITYLEVEL" << QStringList{"HIGH", "LOW"};
    QTest::newRow("language") << "setting" << "PARAM Get Language" << QStringList{"FRENCH", "GERMAN"};
    QTest::newRow("icon") << "setting" << "USERPROFILE GET ICON" << QStringList{"3", "4"};
    QTest::newRow("profile colour setting dE00KL") << "setting" << "PARAM GET dE00KL" << QStringList{"150", "250"};
    QTest::newRow("function setting outside the runs")
        << "setting" << "PARAM GET GreyBalancePatchOne" << QStringList{"30", "40"};
    QTest::newRow("a tool's colour setting") << "setting" << "TOOL GET PARAM dE00KL" << QStringList{"150", "250"};
    QTest::newRow("a tool's function setting") << "setting" << "TOOL GET PARAM ColorSpace"
                                               << QStringList{"LCH", "LAB"};
}

// An overwrite reads the old profile twice, and the two reads must agree:
// the first given a tool's label or its functions wrongly (as another tool's,
// or of another moment, in replies that read) and the new profile refused
// would have a changed old profile written back and told "restored". The
// old profile is not replaced, and stays as it was.
void tst_InstrumentProfiles::oldProfileReadOnceWronglyIsNotReplaced()
{
    QFETCH(QString, part);
    QFETCH(QString, command);
    QFETCH(QStringList, values);
    const QString name = QStringLiteral("Press Room");
    const UserProfile old = readProfile(name);
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    QVERIFY(ReplyReader::ask(QStringLiteral("UserProfile Select Press\\u0020Room")).confirms());
    const ReplyReader::Answer menu = ReplyReader::ask(QStringLiteral("Tool List Menu"));
    QVERIFY(menu.answered());
    // The tool read first: "Spot", a basic tool measuring density.
    const QRegularExpressionMatch spot =
        QRegularExpression(QStringLiteral("^(\\d+) Spot BASIC$"), QRegularExpression::MultilineOption).match(menu.text());
    QVERIFY(spot.hasMatch());
    m_sim.ClearCommandLog();
    m_sim.ClearReplyFaults();
    int faults = 1;
    if (part == QLatin1String("label")) {
        // The menu and the open tool both name it otherwise.
        const QString renamed = spot.captured(1) + QStringLiteral(" Spots BASIC");
        const QString menuRenamed = QString(menu.text()).replace(spot.capturedStart(), spot.capturedLength(), renamed);
        QVERIFY(m_sim.FaultReply("^Tool List Menu$", 8, 1, 1, menuRenamed.toUtf8().constData()));
        QVERIFY(m_sim.FaultReply("^TOOL GET$", 8, 1, 1, renamed.toUtf8().constData()));
        faults = 2;
    } else if (part == QLatin1String("setting")) {
        // The first read of the line (the first tool's for a tool's).
        QVERIFY(ReplyReader::ask(QStringLiteral("TOOL GET ") + spot.captured(1)).confirms());
        const ReplyReader::Answer truth = ReplyReader::ask(command);
        QVERIFY(truth.answered());
        const QString other = values.first() == truth.text() ? values.last() : values.first();
        m_sim.ClearCommandLog();
        const QString pattern = QLatin1Char('^') + QRegularExpression::escape(command) + QLatin1Char('$');
        QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), 8, 1, 1, other.toUtf8().constData()));
    } else {
        QVERIFY(m_sim.FaultReply("^TOOL GET FUNCTIONLIST NA$", 8, 1, 1, "LAB"));
    }
    QVERIFY(m_sim.FaultReply("^UserProfile Set New$", 7, 1, 0, nullptr));

    QString written = name;
    QVERIFY(!m_source->DidSetUserProfile(replacement, written));
    const int applied = m_sim.ReplyFaultsApplied();
    m_sim.ClearReplyFaults();
    const QString text = m_source->lastTransferError();
    // A label or a setting is outvoted by the reads of the whole profile
    // that agree: the old profile is read right, cleared, and written back
    // when the new one is refused. A function list fails its own second
    // read, right after the first: nothing is cleared.
    if (part != QLatin1String("functions")) {
        QCOMPARE(applied, faults + 1);
        QVERIFY2(text.contains(QLatin1String("was restored")), qPrintable(text));
    } else {
        QCOMPARE(applied, faults);
        QVERIFY2(text.contains(QLatin1String("so it was not replaced")), qPrintable(text));
        QVERIFY(log().filter(QRegularExpression(QStringLiteral("^UserProfile (Clear|Set New)"))).isEmpty());
    }
    QVERIFY(m_source->takeUnrestoredUserProfiles().isEmpty());
    compareProfiles(readProfile(name), old);
}

void tst_InstrumentProfiles::wholeReadAsksEachSettingOncePerRead_data()
{
    QTest::addColumn<QString>("command"); // the PIN, or a setting read in a run of its kind
    QTest::addColumn<QString>("wrong");   // one answer of it: another value of its slot
    QTest::addColumn<int>("perRead");     // how often one read of the profile asks it
    QTest::newRow("the PIN") << "USERPROFILE Get PASSWORD" << "9921" << 1;
    QTest::newRow("a Yule-Nielsen factor of the profile") << "PARAM GET YuleNielsenFactorCyan" << "1.99" << 1;
    QTest::newRow("a Yule-Nielsen factor of a tool") << "TOOL GET PARAM YuleNielsenFactorCyan" << "1.99" << 2;
}

// A user profile read whole is read twice, and the two reads must agree
// field by field (a third read decides when they differ): a PIN or a setting
// of a run cut short or of another moment in one of them is told by the
// other, so neither is asked a second time on its own within a read.
void tst_InstrumentProfiles::wholeReadAsksEachSettingOncePerRead()
{
    QFETCH(QString, command);
    QFETCH(QString, wrong);
    QFETCH(int, perRead);
    const QString name = QStringLiteral("Press Room");
    // The commands hold no character a pattern reads otherwise.
    const QRegularExpression asked(QStringLiteral("^") + command + QStringLiteral("$"));
    const UserProfile clean = readProfile(name);
    QCOMPARE(log().filter(asked).size(), 2 * perRead);

    m_sim.ClearCommandLog();
    QVERIFY(m_sim.FaultReply(asked.pattern().toLatin1().constData(), 8, 1, 1, wrong.toUtf8().constData()));
    UserProfile read;
    QVERIFY(m_source->DidGetUserProfile(read, name));
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    noFaults();
    // The two reads differ; the third agrees with the one read right.
    QCOMPARE(log().filter(asked).size(), 3 * perRead);
    compareProfiles(read, clean);
}

void tst_InstrumentProfiles::selectionCarriedOutOnAnotherProfile_data()
{
    QTest::addColumn<QString>("path");      // a path of pathRun(), or "read" of Default
    QTest::addColumn<QString>("selection"); // the line carried out as "UserProfile Select Press\u0020Room"
    QTest::addColumn<int>("occurrence");
    QTest::addColumn<int>("cut");           // for "cleanup": the commands of the copy before its store
    // Every selection each write path sends, as a run without the fault shows it.
    int cut = 0;
    for (const char* path : {"copy", "overwrite", "write-back", "cleanup"}) {
        m_sim.Reset();
        QVERIFY(SimulatedInstrument::connect());
        m_source.reset(new InstrumentSource(nullptr));
        m_source->ReadFeatures();
        UnfinishedUserProfile::finish();
        const PathRun run = pathRun(QLatin1String(path), cut, [] {});
        QVERIFY2(run.done == (QLatin1String(path) != QLatin1String("write-back")), path);
        const QStringList sent = log();
        if (QLatin1String(path) == QLatin1String("copy"))
            cut = int(sent.indexOf(QStringLiteral("UserProfile Store")));
        QMap<QString, int> seen;
        for (const QString& line : sent) {
            if (!line.startsWith(QLatin1String("UserProfile Select ")))
                continue;
            const int occurrence = ++seen[line];
            QTest::newRow(qPrintable(QStringLiteral("%1, %2 #%3").arg(QLatin1String(path), line).arg(occurrence)))
                << QString::fromLatin1(path) << line << occurrence << cut;
        }
    }
    m_sim.Reset();
    UnfinishedUserProfile::finish();
    QTest::newRow("read, the profile's selection") << "read" << "UserProfile Select Default" << 1 << 0;
    QTest::newRow("read, the second read's selection") << "read" << "UserProfile Select Default" << 2 << 0;
}

tst_InstrumentProfiles::PathRun tst_InstrumentProfiles::pathRun(const QString& path, int cut,
                                                                const std::function<void()>& faulted)
{
    PathRun run;
    const bool copy = path == QLatin1String("copy") || path == QLatin1String("cleanup");
    run.target = copy ? QStringLiteral("Half") : QStringLiteral("Default");
    run.asked = readProfile(copy ? QStringLiteral("Press Room") : QStringLiteral("Default"));
    run.asked.tools.first().setLabel(QStringLiteral("Replaced"));
    // The new profile's first tool is refused: the old Default goes back.
    if (path == QLatin1String("write-back"))
        m_sim.FailCommands("^TOOL SET NAME Replaced$", 5);
    if (path == QLatin1String("cleanup")) {
        m_sim.DisconnectAfter(cut);
        QString name = run.target;
        const bool copied = m_source->DidSetUserProfile(run.asked, name);
        m_sim.DisconnectAfter(-1);
        m_sim.SetAttached(1);
        if (copied || !SimulatedInstrument::connect())
            return run;
    }
    m_sim.ClearCommandLog();
    faulted();
    if (path == QLatin1String("cleanup")) {
        run.cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
        // Stored and kept as complete: nothing removed, nothing left for later.
        run.done = run.cleanup.removed.isEmpty() && run.cleanup.changed.isEmpty() && !run.cleanup.notRead
                   && UnfinishedUserProfile::pending().isEmpty() && profileNames().contains(run.target);
    } else {
        QString name = run.target;
        run.done = m_source->DidSetUserProfile(run.asked, name);
        run.text = m_source->lastTransferError();
    }
    m_sim.FailCommands(nullptr, 0);
    return run;
}

// A selection the instrument carried out on Press Room in place of the
// profile sent, at each selection a write path sends: what follows it would
// go to Press Room. Nothing is written to Press Room: from the selection to
// the next one no command writes (but the "Set Name" of the name selected,
// which tells the profile selected and which Press Room refuses), and
// Press Room holds what it held, or the person is told by its name. The
// target is told done only when it holds what was asked, and an old
// profile is never lost. A read reads the profile asked for.
void tst_InstrumentProfiles::selectionCarriedOutOnAnotherProfile()
{
    QFETCH(QString, path);
    QFETCH(QString, selection);
    QFETCH(int, occurrence);
    QFETCH(int, cut);
    const QString pattern = QLatin1Char('^') + QRegularExpression::escape(selection) + QLatin1Char('$');
    const auto fault = [&] {
        QVERIFY(m_sim.FaultReply(pattern.toUtf8().constData(), 22, occurrence, 1, "UserProfile Select Press\\u0020Room"));
    };
    const UserProfile old = readProfile(QStringLiteral("Default"));
    if (path == QLatin1String("read")) {
        m_sim.ClearCommandLog();
        fault();
        UserProfile read;
        QVERIFY2(m_source->DidGetUserProfile(read, QStringLiteral("Default")), qPrintable(m_source->lastTransferError()));
        QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
        compareProfiles(read, old);
        return;
    }
    const auto heldAs = [this](const QString& name) {
        for (const QJsonValue& held : SimulatedContent::list(m_sim, QStringLiteral("profiles"))) {
            if (held.toObject().value(QStringLiteral("name")).toString() == name)
                return held.toObject();
        }
        return QJsonObject();
    };
    const QJsonObject pressRoom = heldAs(QStringLiteral("Press Room"));
    QVERIFY(!pressRoom.isEmpty());

    const PathRun run = pathRun(path, cut, fault);
    QCOMPARE(m_sim.ReplyFaultsApplied(), 1);
    m_sim.ClearReplyFaults();
    const QString told = run.text + run.cleanup.changed;

    // Nothing written between the selection carried out on Press Room and the next selection.
    const QStringList sent = log();
    int at = -1;
    for (int seen = 0; seen < occurrence;)
        seen += sent.at(++at) == selection ? 1 : 0;
    const QString probe = QStringLiteral("UserProfile Set Name ") + selection.mid(QStringLiteral("UserProfile Select ").size());
    static const QRegularExpression writes(
        QStringLiteral("^(UserProfile (Store|Set Name)|Tool (Set Edit|Store)|TOOL SET|PARAM SET|USERPROFILE SET)"),
        QRegularExpression::CaseInsensitiveOption);
    for (int i = at + 1; i < sent.size(); ++i) {
        const QString& line = sent.at(i);
        if (line.startsWith(QLatin1String("UserProfile Select ")) || line == QLatin1String("UserProfile Set New"))
            break;
        QVERIFY2(line == probe || !writes.match(line).hasMatch(),
                 qPrintable(QStringLiteral("%1 after the selection carried out on Press Room").arg(line)));
    }
    // Press Room as it was, or named as changed.
    QVERIFY2(heldAs(QStringLiteral("Press Room")) == pressRoom || told.contains(QLatin1String("Press Room")),
             qPrintable(told));
    // Done only when the target holds what was asked.
    if (run.done) {
        UserProfile held = readProfile(run.target);
        held.setName(run.asked.getName());
        QVERIFY2(DestructiveStep::sameProfile(held, run.asked), qPrintable(run.target));
    }
    // The old Default is on the instrument, or handed over to be kept.
    if (!run.done && run.target == QLatin1String("Default")) {
        const QList<UserProfile> unrestored = m_source->takeUnrestoredUserProfiles();
        UserProfile held;
        const bool there = profileNames().contains(run.target) && m_source->DidGetUserProfile(held, run.target)
                           && DestructiveStep::sameProfile(held, old);
        QVERIFY2(there || (unrestored.size() == 1 && DestructiveStep::sameProfile(unrestored.first(), old)),
                 qPrintable(run.text));
    }
}

void tst_InstrumentProfiles::replyWordsAreNoPassword_data()
{
    QTest::addColumn<QString>("reply"); // every password read's answer
    QTest::newRow("a confirmation") << "SUCCESS";
    QTest::newRow("no password, lower case") << "empty";
    // A number whose value is 0 is the instrument's "no password".
    QTest::newRow("one zero") << "0";
    QTest::newRow("zeros") << "00000";
}

// An overwrite of a profile without a password whose password reads as a
// word of the instrument at every read, the new profile refused: the old
// profile goes back to the instrument, or is handed over to be kept,
// without a PIN it never had.
void tst_InstrumentProfiles::replyWordsAreNoPassword()
{
    QFETCH(QString, reply);
    const QString name = QStringLiteral("Press Room");
    const UserProfile old = readProfile(name);
    QCOMPARE(old.getLoginPw(), QString());
    UserProfile replacement = readProfile(QStringLiteral("Default"));
    answer("USERPROFILE Get PASSWORD", reply);
    QVERIFY(m_sim.FaultReply("^UserProfile Set New$", 7, 1, 0, nullptr));

    QString written = name;
    QVERIFY(!m_source->DidSetUserProfile(replacement, written));
    noFaults();
    m_sim.ClearReplyFaults();
    for (const UserProfile& kept : m_source->takeUnrestoredUserProfiles())
        QCOMPARE(kept.getLoginPw(), QString());
    UserProfile held;
    if (m_source->DidGetUserProfile(held, name))
        QCOMPARE(held.getLoginPw(), QString());
}

void tst_InstrumentProfiles::recordOfAnotherRunUnderThisProcessId_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("programEnded");
    QTest::newRow("this run") << "this run" << false;
    QTest::newRow("another run of this process id") << "another run" << true;
    QTest::newRow("an earlier version, this process id") << "earlier version" << true;
}

// The record of a creation whose profile is not known, left by a run whose
// process id this start was given again: the next connection tells that the
// program ended while it was written, not that this run lost the connection.
void tst_InstrumentProfiles::recordOfAnotherRunUnderThisProcessId()
{
    QFETCH(QString, writer);
    QFETCH(bool, programEnded);
    // Made before "Press Room" was listed: that one is new since.
    UnfinishedUserProfile::begin(QStringLiteral("Half"), {}, true, QStringList{QStringLiteral("Default")});
    QFile file(UnfinishedUserProfile::filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // The last piece: its length, its content (ending in the process id and
    // the run's number, eight bytes each), its MD5 digest.
    int at = 0;
    int last = -1;
    while (at + 4 <= bytes.size()) {
        last = at;
        at += 4 + int(qFromBigEndian<quint32>(bytes.constData() + at)) + 16;
    }
    QVERIFY(last >= 0 && at == bytes.size());
    QByteArray payload = bytes.mid(last + 4, int(qFromBigEndian<quint32>(bytes.constData() + last)));
    QCOMPARE(qFromBigEndian<qint64>(payload.constData() + payload.size() - 16),
             qint64(QCoreApplication::applicationPid()));
    if (writer == QLatin1String("another run")) {
        payload[payload.size() - 1] = char(payload.at(payload.size() - 1) ^ 0x02);
    } else if (writer == QLatin1String("earlier version")) {
        // Its format 2 ended with the process id.
        payload.chop(8);
        qToBigEndian<quint32>(2, payload.data() + 4);
    }
    QByteArray piece(4, '\0');
    qToBigEndian<quint32>(quint32(payload.size()), piece.data());
    piece += payload + QCryptographicHash::hash(payload, QCryptographicHash::Md5);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.left(last) + piece), qint64(last + piece.size()));
    file.close();
    QCOMPARE(UnfinishedUserProfile::pending(), QStringLiteral("Half"));

    const UnfinishedUserProfile::Cleanup cleanup = UnfinishedUserProfile::removeFromInstrument(*m_source);
    QCOMPARE(cleanup.kept, QStringList{QStringLiteral("Press Room")});
    QCOMPARE(cleanup.programEnded, programEnded);
}

void tst_InstrumentProfiles::passwordReadBackFollowsTheReadRule_data()
{
    QTest::addColumn<QString>("password"); // of the profile copied
    QTest::addColumn<QString>("reply");    // every password read's answer
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("none, in other letters") << QString() << "Empty" << true;
    QTest::newRow("none, as a zero") << QString() << "0" << true;
    QTest::newRow("none, as zeros") << QString() << "0000" << true;
    QTest::newRow("none, a PIN read back") << QString() << "0042" << false;
    QTest::newRow("a PIN, none read back") << "0042" << "EMPTY" << false;
    QTest::newRow("a PIN, its value read back without its leading zeros") << "0042" << "42" << false;
}

// A copy's read-back reads the password as a read of the profile does: the
// instrument's "no password" in any of its forms is the none sent.
void tst_InstrumentProfiles::passwordReadBackFollowsTheReadRule()
{
    QFETCH(QString, password);
    QFETCH(QString, reply);
    QFETCH(bool, confirmed);
    UserProfile profile = readProfile(QStringLiteral("Default"));
    profile.setLoginPw(password);
    answer("USERPROFILE Get PASSWORD", reply);
    QString name = QStringLiteral("Copy");
    QCOMPARE(m_source->DidSetUserProfile(profile, name), confirmed);
    noFaults();
    QVERIFY2(confirmed || m_source->lastTransferError().contains(QLatin1String("password")),
             qPrintable(m_source->lastTransferError()));
}

void tst_InstrumentProfiles::readBackComparesEverySettingSent_data()
{
    QTest::addColumn<QString>("pattern"); // answered as done, not carried out
    QTest::addColumn<QString>("named");   // what the failure names
    QTest::newRow("tool ΔE 2000 lightness") << "^TOOL SET PARAM dE00KL " << "dE00KL";
    QTest::newRow("tool colour space") << "^TOOL SET PARAM ColorSpace " << "ColorSpace";
    QTest::newRow("profile ΔE 94 chroma") << "^PARAM SET dE94KC " << "dE94KC";
    QTest::newRow("volume") << "^PARAM Set VolumeLevel " << "VolumeLevel";
    QTest::newRow("icon") << "^USERPROFILE SET ICON " << "ICON";
    QTest::newRow("password") << "^USERPROFILE Set PASSWORD " << "password";
    QTest::newRow("language") << "^PARAM Set Language " << "Language";
}

// Every setting a profile copy writes is read back: one answered as done
// and not carried out fails the copy, which names it; nothing is left.
void tst_InstrumentProfiles::readBackComparesEverySettingSent()
{
    QFETCH(QString, pattern);
    QFETCH(QString, named);
    UserProfile profile = readProfile(QStringLiteral("Default"));
    QCOMPARE(profile.tools.size(), 5);
    // Values a new profile does not hold already.
    for (Tool& tool : profile.tools) {
        tool.getColorSettings().setDe2000L(2.5);
        tool.getFunctionSettings().setColorSpace(FunctionSettingsModel::ColorSpaceLab);
    }
    profile.colorSettings.setDe94C(1.7);
    profile.setBeeperVolume(UserProfile::LevelHigh);
    profile.setAvatar(UserProfile::Avatar(3));
    profile.setLoginPw(QStringLiteral("4417"));
    profile.setLanguage(QStringLiteral("de_DE"));

    QString name = QStringLiteral("Copy");
    m_sim.AnswerCommands(pattern.toLatin1().constData(), "SUCCESS");
    QVERIFY(!m_source->DidSetUserProfile(profile, name));
    noFaults();
    const QString text = m_source->lastTransferError();
    QVERIFY2(text.contains(named), qPrintable(text));
    QVERIFY2(!text.contains(QLatin1String("4417")), qPrintable(text));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
    QCOMPARE(UnfinishedUserProfile::pending(), QString());

    // Carried out, the same copy is confirmed.
    QVERIFY2(m_source->DidSetUserProfile(profile, name), qPrintable(m_source->lastTransferError()));
    const UserProfile copy = readProfile(name);
    QCOMPARE(copy.getBeeperVolume(), UserProfile::LevelHigh);
    QCOMPARE(int(copy.getAvatar()), 3);
    QCOMPARE(copy.tools.first().getColorSettings().getDe2000L(), 2.5);
}

void tst_InstrumentProfiles::deleteAllIsReadBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QStringList>("left");
    // Not confirmed because two reads of the list disagreed.
    QTest::addColumn<bool>("disagreed");
    const QStringList all{"Default", "Press Room"};
    QTest::newRow("answered, not carried out") << int(Answered) << "^UserProfile Clear All$" << "SUCCESS" << false
                                               << all << false;
    QTest::newRow("noise, not carried out") << int(Answered) << "^UserProfile Clear All$" << "X1 what 42" << false
                                            << all << false;
    QTest::newRow("refused") << int(Refused) << "^UserProfile Clear All$" << QString() << false << all << false;
    QTest::newRow("carried out, garbled") << int(Garbled) << "^UserProfile Clear All$" << QString() << true
                                          << QStringList() << false;
    QTest::newRow("carried out, list refused") << int(Refused) << "^UserProfile List$" << QString() << false
                                               << QStringList() << false;
    // The list read after it as it stood before (the profiles "Default" and
    // "Press Room"), at the first read alone: the second tells otherwise, so
    // the deletion is not confirmed, not told as not done.
    const QString before = QStringLiteral("Default\nPress\\u0020Room\nSUCCESS");
    QTest::newRow("carried out, the first list as before") << int(AnsweredOnce) << "^UserProfile List$" << before
                                                           << false << QStringList() << true;
    QTest::newRow("carried out, every list as before") << int(Answered) << "^UserProfile List$" << before << false
                                                       << QStringList() << false;
}

void tst_InstrumentProfiles::deleteAllIsReadBack()
{
    QFETCH(int, kind);
    QFETCH(QString, pattern);
    QFETCH(QString, reply);
    QFETCH(bool, deleted);
    QFETCH(QStringList, left);
    QFETCH(bool, disagreed);
    fault(kind, pattern, reply);
    QCOMPARE(m_source->deleteAllUserProfiles(), deleted);
    noFaults();
    QCOMPARE(m_source->lastReadsDisagreed(), disagreed);
    // Not confirmed: the list did not read, or its two reads disagreed.
    QCOMPARE(m_source->lastDeleteUnconfirmed(),
             disagreed || (kind == Refused && pattern == QLatin1String("^UserProfile List$")));
    QCOMPARE(profileNames(), left);
}

QTEST_GUILESS_MAIN(tst_InstrumentProfiles)
void tst_InstrumentProfiles::sctvOnlyWhereTheModelTakesIt_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("fault");      // a reply fault of "PARAM GET Model", -1 none
    QTest::addColumn<int>("occurrence"); // of the fault: 0 every read, n the nth
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("told");   // in the failure's text
    QTest::newRow("full edition") << "Ombrel_Ravin" << -1 << 0 << true << QString();
    // The entry edition takes no SCTV: the setting is never sent.
    QTest::newRow("entry edition") << "Ombrel_Corla" << -1 << 0 << false << "a setting of the profile";
    // Model replies cut short name no model: the copy stops, telling that
    // the model did not read. One answer cut short, stale or of another
    // model is outvoted by the two answers after it. Only a refusal is told
    // as one.
    const QString unread = QStringLiteral("the instrument's model could not be read");
    QTest::newRow("entry edition, model cut short") << "Ombrel_Corla" << 3 << 0 << false << unread;
    QTest::newRow("entry edition, model stale once") << "Ombrel_Corla" << 2 << 1 << false
                                                     << "a setting of the profile";
    QTest::newRow("entry edition, another model once") << "Ombrel_Corla" << 8 << 1 << false
                                                       << "a setting of the profile";
    QTest::newRow("entry edition, model refused") << "Ombrel_Corla" << 7 << 1 << false
                                                  << "PARAM GET Model was not accepted";
    QTest::newRow("full edition, model cut short once") << "Ombrel_Ravin" << 3 << 2 << true << QString();
}

// The tone formula SCTV is written only to a model that takes it, and only
// on a model read twice alike.
void tst_InstrumentProfiles::sctvOnlyWhereTheModelTakesIt()
{
    QFETCH(QString, model);
    QFETCH(int, fault);
    QFETCH(int, occurrence);
    QFETCH(bool, written);
    QFETCH(QString, told);
    UserProfile profile = readProfile(QStringLiteral("Press Room"));
    profile.functionSettings.setToneValueCyan(QStringLiteral("SCTV"));
    QVERIFY(SimulatedContent::setMembers(m_sim, {{QStringLiteral("system"), QJsonObject{{QStringLiteral("model"), model}}}}));
    m_sim.ClearCommandLog();
    if (fault >= 0)
        QVERIFY(m_sim.FaultReply("^PARAM GET Model$", fault, occurrence, 1, "Ombrel_Ravin"));
    QString name = QStringLiteral("Tone");
    const bool done = m_source->DidSetUserProfile(profile, name);
    if (fault >= 0)
        QVERIFY(m_sim.ReplyFaultsApplied() >= 1);
    SimulatedInstrument::clearFaults(m_sim);
    QCOMPARE(done, written);
    QCOMPARE(log().contains(QStringLiteral("PARAM SET ToneFormulaCyan SCTV")), written);
    if (written) {
        QCOMPARE(readProfile(name).functionSettings.getToneValueCyan(), QStringLiteral("SCTV"));
        return;
    }
    QVERIFY2(m_source->lastTransferError().contains(told), qPrintable(m_source->lastTransferError()));
    QCOMPARE(profileNames(), (QStringList{"Default", "Press Room"}));
}

#include "tst_InstrumentProfiles.moc"
