// The profile detail editor on each of its seven tabs, for a local profile
// with tools on both main-screen pages, its two quick tools and a tool box;
// and the "New Tool" palette with all eight tiles and for a destination that
// refuses the Compare tool (a hole at its square). In the program's style.

#include "ColorSettingsModel.h"
#include "DBSource.h"
#include "DataAccessor.h"
#include "FunctionSettingsModel.h"
#include "ScreenshotSupport.h"
#include "SettingsFixtures.h"
#include "ToolFactoryDialog.h"
#include "UserProfile.h"
#include "UserProfilesDetail.h"
#include "ui_UserProfilesDetail.h"

#include <QMainWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every tool gets id 0 and the same fixture settings, so tools differ only in type and label. The
// active functions are built from the same type, to fit the tool.
Tool toolOf(Tool::EToolType type, const QString& label)
{
    return Tool(0, type, label, SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(),
                ActiveFunctionsModel(type));
}

// Accepts each type except Compare, so that palette() can show what a single refusal does to the
// tiles.
class WithoutCompare : public CopyToolValidator
{
public:
    bool AcceptsToolType(Tool::EToolType type) override { return type != Tool::E_Compare; }
};

} // namespace

class shot_UserProfilesDetail : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editorTabs();
    void palette();

private:
    // Holds the deployment file and the database. It is removed with its contents when the test
    // object is destroyed, so each run starts from an empty folder.
    QTemporaryDir m_dir;
};

// Sets up the database that editorTabs() stores into. If a check fails here, QtTest skips the test
// functions, so none of them runs on an unprepared database.
void shot_UserProfilesDetail::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();
    QVERIFY(m_dir.isValid());
    QFile deployment(m_dir.filePath(QStringLiteral("deployment.ini")));
    QVERIFY(deployment.open(QIODevice::WriteOnly));
    deployment.write("[Cipher]\nProfilePasswordKey=0x1122334455667788\n");
    // Closing writes out the buffered text, so the file is complete before its path goes into the
    // environment for later readers.
    deployment.close();
    qputenv("OMBREL_DEPLOYMENT_FILE", QFile::encodeName(deployment.fileName()));
    DataAccessor* database = DataAccessor::Instance();
    // The script folder and the database path come before prepareDatabase(), which needs to know
    // both.
    database->setScriptFolder(QStringLiteral(OMBREL_APP_DIR));
    database->setDatabasePath(m_dir.filePath(QStringLiteral("db.sqlite")));
    QString reason;
    QVERIFY2(database->prepareDatabase(&reason), qPrintable(reason));
}

// Stores a profile and a tool box through DBSource, reads the profile back and shows it in the
// editor, so the pictures show what came through the database.
void shot_UserProfilesDetail::editorTabs()
{
    DBSource local;
    UserProfile profile;
    profile.setLoginPw(QStringLiteral("4711"));
    profile.setSecurityLevel(UserProfile::LevelLow);
    profile.setHandPref(UserProfile::RightHanded);
    profile.setBlueToothActive(true);
    profile.setBeeperVolume(UserProfile::LevelHigh);
    profile.setPowerMode(UserProfile::PowerTimeoutTwentyMinutes);
    profile.setLanguage(QStringLiteral("de_DE"));
    profile.setAvatar(UserProfile::Avatar(5));
    profile.colorSettings = SettingsFixtures::colorSettings();
    profile.functionSettings = SettingsFixtures::functionSettings();
    // The key places the tool: 1 and 2 are the quick tools, 6, 7 and 9 go to the first main-screen
    // page, 12 and 13 to the second. Key 8 is left out.
    profile.tools.insert(1, toolOf(Tool::E_QuickDensityTV, QStringLiteral("Density/TV")));
    profile.tools.insert(2, toolOf(Tool::E_QuickCIELab, QStringLiteral("CIEL*a*b*")));
    profile.tools.insert(6, toolOf(Tool::E_Basic, QStringLiteral("Ink check")));
    profile.tools.insert(7, toolOf(Tool::E_Compare, QStringLiteral("Proof vs. print")));
    profile.tools.insert(9, toolOf(Tool::E_PSO, QStringLiteral("PSO coated")));
    profile.tools.insert(12, toolOf(Tool::E_Search, QStringLiteral("Spot library")));
    profile.tools.insert(13, toolOf(Tool::E_Jobs, QStringLiteral("Daily jobs")));
    QString name = QStringLiteral("Press room");
    QVERIFY(local.DidSetUserProfile(profile, name));
    // The tool box is stored through the source and not in the profile, and its keys start at 0.
    QMap<int, Tool> boxed;
    boxed.insert(0, toolOf(Tool::E_AutoPatch, QStringLiteral("Colour bar")));
    boxed.insert(1, toolOf(Tool::E_G7, QStringLiteral("G7 grey")));
    boxed.insert(2, toolOf(Tool::E_JapanColor, QStringLiteral("Japan Color")));
    boxed.insert(3, toolOf(Tool::E_Basic, QStringLiteral("Paper white")));
    QVERIFY(local.DidSetTools(boxed));

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("User profile"));
    // The window takes ownership of the editor. The source is declared before the window, so it
    // still exists while the editor is destroyed.
    auto* editor = new UserProfilesDetail;
    window.setCentralWidget(editor);
    editor->Initialize(&local, &local);
    QStringList names;
    local.GetUserProfileNames(names);
    editor->setViewData(local.UserProfileMap()->value(name), name);
    window.resize(1040, 700);
    // Listed in tab order: the index into this array is the tab index, and the number in each name
    // repeats it. A tab added or moved needs the same change here and in the loop's limit of 7.
    const char* const files[] = {"UserProfilesDetail-0-Account.png",          "UserProfilesDetail-1-Language.png",
                                 "UserProfilesDetail-2-ColorSettings.png",    "UserProfilesDetail-3-FunctionSettings.png",
                                 "UserProfilesDetail-4-Instrument.png",       "UserProfilesDetail-5-EnhancedMainMenu.png",
                                 "UserProfilesDetail-6-QuickMainMenu.png"};
    for (int tab = 0; tab < 7; ++tab) {
        editor->ui->tabWidget->setCurrentIndex(tab);
        ScreenshotSupport::save(&window, QString::fromLatin1(files[tab]));
    }
    // These counts follow from the keys above: 6, 7 and 9 on the first page, 1 and 2 on the quick
    // screen, 0 to 3 in the tool box. They come after the pictures, which are therefore saved even
    // when a count is off.
    QCOMPARE(editor->ui->screen1->toolWidgets().size(), 3);
    QCOMPARE(editor->ui->quickToolsScreen->toolWidgets().size(), 2);
    QCOMPARE(editor->ui->toolBox->toolWidgets().size(), 4);
}

void shot_UserProfilesDetail::palette()
{
    WithoutCompare validator;
    ToolFactoryDialog dialog;
    dialog.Initialize(SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(), &validator);
    dialog.resize(380, 200);
    ScreenshotSupport::save(&dialog, QStringLiteral("UserProfilesDetail-NewTool.png"));
    // The tiles are keyed by square, and Compare's is square 1. The missing key shows that the
    // refused tile was left out.
    QVERIFY(!dialog.palette().toolWidgets().contains(1));

    // Every tile, at the size the editor opens the palette with.
    ToolFactoryDialog all;
    // With no validator no type is refused, which gives the full eight tiles checked below.
    all.Initialize(SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(), nullptr);
    all.resize(380, 200);
    ScreenshotSupport::save(&all, QStringLiteral("UserProfilesDetail-NewTool-AllTiles.png"));
    QCOMPARE(all.palette().toolWidgets().size(), 8);
}

QTEST_MAIN(shot_UserProfilesDetail)
#include "shot_UserProfilesDetail.moc"
