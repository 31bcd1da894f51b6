// The user-profile page on the local database and on the simulated
// instrument: the name rules of copy, rename, create and import, the default
// quick tools of new profiles, imports and exports of profile files, and the
// import of tool files into the tool box.

#include "FormListDragData.h"
#include "InPlaceEdit.h"
#include "Preferences.h"
#include "ProfilePagesFixture.h"
#include "SettingsFixtures.h"
#include "UserProfilesDetail.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

using ProfilePagesFixture::Sides;

// Runs the user-profile page's code against two data sources held in m_sides, the local database
// and the simulated instrument, and checks what ends up stored as well as what the user is told. A
// test row prepares profiles or files, makes a page for one side and queues the replies to its
// dialogs with answers(). After acting on the page it compares prompts(), the dialogs that
// appeared since that call, and reads the names and tools back from the data source. The rows
// share m_sides and the application's settings, so init() and cleanup() have to restore both
// around each row.
class tst_UserProfilesForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test takes a slot ending in _data as the table for the slot named without that ending,
    // and runs the latter once per row with init() and cleanup() around it. Both have to be
    // renamed together, and they have to stay private slots to be found.
    void newNameRule_data();
    void newNameRule();
    void createGivesQuickTools_data();
    void createGivesQuickTools();
    void importNames_data();
    void importNames();
    void controlCharactersInNamesAreRefused_data();
    void controlCharactersInNamesAreRefused();
    void importedOrDroppedProfileIsHighlighted_data();
    void importedOrDroppedProfileIsHighlighted();
    void duplicateIsHighlightedWithItsDetail_data();
    void duplicateIsHighlightedWithItsDetail();
    void importQuickTools_data();
    void importQuickTools();
    void quickToolsTakeTheStoredProfilesSettings_data();
    void quickToolsTakeTheStoredProfilesSettings();
    void badFileImportsNothing();
    void exportReportsItsResult();
    void exportStartsInTheKeptFolder_data();
    void exportStartsInTheKeptFolder();
    void exportedNameComesBackOnImport_data();
    void exportedNameComesBackOnImport();
    void instrumentPageHasNoAddButton();
    void unreadInstrumentListIsShownOnThePage();
    void editingAnEntryRenamesOnlyWhileItsDetailIsShown_data();
    void editingAnEntryRenamesOnlyWhileItsDetailIsShown();
    void nameLimitIsOneOnEveryPath_data();
    void nameLimitIsOneOnEveryPath();
    void importTools_data();
    void importTools();

private:
    // Whether both quick tools of the stored profile carry the profile's own
    // colour and function settings, every setting compared.
    static void verifyQuickToolSettings(DataSourceInterface& source, const QString& name);

    // Shared by all tests. Several of them compare the complete list of local names with what they
    // stored themselves, so they rely on init() leaving no profile in the local database, while
    // "Press Room" and "Default" have to be readable from the instrument.
    Sides m_sides;
};

void tst_UserProfilesForm::initTestCase()
{
    // A failed check in initTestCase() keeps Qt Test from running any test function, so a side
    // that can't be opened is reported once with its own error text, not once per test.
    QString error;
    QVERIFY2(m_sides.open(&error), qPrintable(error));
}

void tst_UserProfilesForm::init()
{
    // A failure here makes Qt Test skip the test function for this row, so that no test starts on
    // data left by the row before.
    QVERIFY(m_sides.fresh());
}

void tst_UserProfilesForm::cleanup()
{
    // Qt Test calls cleanup() after a failed row too. Removing the region here and not at the end
    // of the test that sets it keeps that region from reaching the next row when a check returns
    // early.
    QSettings().remove(QStringLiteral("Region"));
    m_sides.finish();
}

void tst_UserProfilesForm::cleanupTestCase()
{
    spectro.FreeDLL();
}

void tst_UserProfilesForm::newNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    // The limit of 20 is inclusive: 20 characters pass and 21 are refused. An empty error column
    // means the name is accepted.
    QTest::newRow("20 characters") << QString(20, QLatin1Char('n')) << "";
    QTest::newRow("21 characters") << QString(21, QLatin1Char('n')) << "User Profile Name must not exceed 20 characters";
    // Names are compared with their case, so "press room" may stand beside "Press Room", while the
    // exact spelling in the next row is refused.
    QTest::newRow("differs in case only") << "press room" << "";
    QTest::newRow("exact duplicate") << "Press Room" << "New user profile name already in use";
}

// The check of a copy's or a rename's new name, on either side.
void tst_UserProfilesForm::newNameRule()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    DBSource& local = m_sides.local;
    UserProfile profile;
    QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Press Room")));
    // DidSetUserProfile() takes the name as a variable, because it can hand back the name under
    // which the profile was stored. Storing Press Room locally as well gives the duplicate row a
    // name to collide with on both sides.
    QString stored = QStringLiteral("Press Room");
    QVERIFY(local.DidSetUserProfile(profile, stored));

    // One loop holds both sides to the same rule and the same wording, so a change to the check
    // for one side alone makes this test fail.
    for (DataSourceInterface* source : {static_cast<DataSourceInterface*>(&local),
                                        static_cast<DataSourceInterface*>(&m_sides.instrument)}) {
        auto page = m_sides.page(*source);
        QString reported;
        // _verifyNewItem() returns true for a usable name and leaves the message empty; otherwise
        // it returns false and puts the reason into the message. Both are checked, so neither can
        // change without the other.
        QCOMPARE(page->_verifyNewItem(name, reported), error.isEmpty());
        QCOMPARE(reported, error);
    }
    // A copy under an accepted name arrives with its tools.
    if (error.isEmpty()) {
        auto page = m_sides.page(local);
        QVERIFY(page->_duplicateItem(QStringLiteral("Press Room"), name));
        QCOMPARE(Sides::toolTypes(local, name), Sides::toolTypes(local, QStringLiteral("Press Room")));
    }
}

void tst_UserProfilesForm::createGivesQuickTools_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("new name") << QStringList() << "Alice" << "Alice";
    // With Alice stored first, entering Alice again isn't refused: the new profile becomes
    // Alice-2. This differs from a copy or a rename, where newNameRule() expects a taken name to
    // be refused.
    QTest::newRow("taken name") << QStringList{"Alice"} << "Alice" << "Alice-2";
    QTest::newRow("20 characters") << QStringList() << QString(20, QLatin1Char('a')) << QString(20, QLatin1Char('a'));
    QTest::newRow("21 characters") << QStringList() << QString(21, QLatin1Char('a')) << "";
}

void tst_UserProfilesForm::createGivesQuickTools()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, entered);
    QFETCH(QString, stored);
    auto page = m_sides.page(m_sides.local);
    // The page's own creation makes the existing profiles, so they have their quick tools too,
    // which the last check of this test counts.
    for (const QString& name : existing) {
        QString text = name;
        QVERIFY(page->_DidCreateItemWithName(text));
    }
    // Taken after the existing profiles are made, so that a refused name can be shown to have left
    // the list of names as it was.
    const QStringList before = Sides::names(m_sides.local);

    QString text = entered;
    // The argument goes both ways. On success it comes back as the name stored, for example
    // Alice-2 for Alice; on refusal it comes back as the message to show. A caller has to look at
    // the return value before using the text as a name.
    QCOMPARE(page->_DidCreateItemWithName(text), !stored.isEmpty());
    if (stored.isEmpty()) {
        QCOMPARE(text, QStringLiteral("User Profile Name must not exceed 20 characters"));
        QCOMPARE(Sides::names(m_sides.local), before);
        return;
    }
    QCOMPARE(text, stored);
    QList<int> types = Sides::toolTypes(m_sides.local, stored);
    // Sorted so that the order in which the tools were stored doesn't matter. The expected list
    // has to be in ascending order of the enum values for the same reason.
    std::sort(types.begin(), types.end());
    QCOMPARE(types, (QList<int>{Tool::E_QuickDensityTV, Tool::E_QuickCIELab}));
    // An existing profile of that name keeps what it had.
    if (!existing.isEmpty())
        QCOMPARE(Sides::toolTypes(m_sides.local, existing.first()).size(), 2);
}

void tst_UserProfilesForm::importNames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("stored"); // empty: nothing imported
    QTest::addColumn<int>("asked");
    // Only the last extension is taken off: team.red.qjb gives team.red, not team.
    QTest::newRow("two dots") << "team.red.qjb" << QStringList() << "team.red" << 0;
    QTest::newRow("20 characters") << QString(20, QLatin1Char('b')) + ".qjb" << QStringList() << QString(20, QLatin1Char('b'))
                                   << 0;
    // An answer names the button and, after a bar, the text typed into the field. "Ok|Short name"
    // replaces the proposed name, while a plain "Ok", as in the next row, accepts the proposal,
    // here the first 20 of the 25 characters.
    QTest::newRow("25 characters, answered") << QString(25, QLatin1Char('c')) + ".qjb"
                                             << QStringList{"Ok|Short name"} << "Short name" << 1;
    QTest::newRow("25 characters, the proposal taken") << QString(25, QLatin1Char('c')) + ".qjb" << QStringList{"Ok"}
                                                       << QString(20, QLatin1Char('c')) << 1;
    // The first question gets 21 characters, one too many. The plain "Ok" closes the message about
    // that, and the second question gets "Fine". Three answers are used, but two of them belong to
    // the question that is counted.
    QTest::newRow("25 characters, too long again") << QString(25, QLatin1Char('c')) + ".qjb"
                                                   << QStringList{"Ok|" + QString(21, QLatin1Char('d')), "Ok", "Ok|Fine"}
                                                   << "Fine" << 2;
    QTest::newRow("25 characters, cancelled") << QString(25, QLatin1Char('c')) + ".qjb" << QStringList{"Cancel"} << ""
                                              << 1;
}

void tst_UserProfilesForm::importNames()
{
    QFETCH(QString, file);
    QFETCH(QStringList, answers);
    QFETCH(QString, stored);
    QFETCH(int, asked);
    const QString path = m_sides.path(file);
    QVERIFY(m_sides.writeProfileFile(path, QStringLiteral("Press Room")));
    auto page = m_sides.page(m_sides.local);
    // Queued before the import, because importItem() runs its dialogs before it returns.
    m_sides.answers(answers);

    QCOMPARE(page->importItem(path), !stored.isEmpty());
    // filter() keeps the prompts containing this title, so the message about a name that is still
    // too long isn't counted as a question.
    QCOMPARE(m_sides.prompts().filter(QStringLiteral("Import User Profile")).size(), asked);
    const QStringList names = Sides::names(m_sides.local);
    // Comparing the complete list shows both that the profile has the expected name and that no
    // rejected name was stored on the way.
    QCOMPARE(names, stored.isEmpty() ? QStringList() : QStringList{stored});
    QFile::remove(path);
}

void tst_UserProfilesForm::controlCharactersInNamesAreRefused_data()
{
    QTest::addColumn<QString>("how"); // create, rename, import
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown"); // how the refusal names it; empty: the length rule's text
    // Three ways times three control characters give nine rows, and the long name adds one each
    // for create and rename, eleven in all.
    for (const char* how : {"create", "rename", "import"}) {
        QTest::addRow("%s, tab", how) << how << "Ab\tcd" << "Ab\\u0009cd";
        QTest::addRow("%s, line feed", how) << how << "Ab\ncd" << "Ab\\u000Acd";
        // The literal is split because a hex escape takes in every hex digit that follows: without
        // the gap, the c and d of "cd" would become part of the escape.
        QTest::addRow("%s, escape", how) << how << "Ab\x1b" "cd" << "Ab\\u001Bcd";
        // A file name is at most 255 bytes: the long name is the create and rename dialogs' only.
        if (qstrcmp(how, "import") != 0)
            QTest::addRow("%s, 256 characters", how) << how << QString(256, QLatin1Char('n')) << "";
    }
}

// A profile name with a control character never gets into the database: the
// instrument would refuse it later, blaming a setting.
void tst_UserProfilesForm::controlCharactersInNamesAreRefused()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    QFETCH(QString, shown);
    auto page = m_sides.page(m_sides.local);
    QString existing = QStringLiteral("Press Room");
    // With one profile stored beforehand, the comparison of names at the end has something to lose
    // as well as something to gain.
    QVERIFY(page->_DidCreateItemWithName(existing));
    const QStringList before = Sides::names(m_sides.local);
    const QString refusal =
        shown.isEmpty() ? QStringLiteral("User Profile Name must not exceed 20 characters")
                        : QStringLiteral("The user profile name \"%1\" holds a control character (a tab, a line break "
                                         "or any other), which the instrument does not take.")
                              .arg(shown);

    if (how == QLatin1String("create")) {
        QString text = name;
        QVERIFY(!page->_DidCreateItemWithName(text));
        QCOMPARE(text, refusal);
    } else if (how == QLatin1String("rename")) {
        QString error;
        // A rename is tested through the check alone, the same one newNameRule() uses for copies,
        // so nothing is renamed here.
        QVERIFY(!page->_verifyNewItem(name, error));
        QCOMPARE(error, refusal);
    } else {
        // The file is written under a plain name and then moved, so the control character comes in
        // through the file name and the writing never meets it. This needs a file system that
        // allows such names, as those of Linux do.
        const QString path = m_sides.path(QStringLiteral("plain.qjb"));
        QVERIFY(m_sides.writeProfileFile(path, QStringLiteral("Press Room")));
        const QString named = m_sides.path(name + QStringLiteral(".qjb"));
        QVERIFY(QFile::rename(path, named));
        // Told, then asked for another name with the control characters blanked out, then cancelled.
        m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Cancel")});
        QVERIFY(!page->importItem(named));
        // value() gives an empty string when there are fewer prompts than expected, so a missing
        // dialog shows up as a failed comparison and not as an index out of range.
        QCOMPARE(m_sides.prompts().value(0), QStringLiteral("Import User Profile | ") + refusal);
        QCOMPARE(m_sides.prompts().size(), 2);
        // The question for another name says the rule the name broke.
        QCOMPARE(m_sides.prompts().value(1),
                 QStringLiteral("Import User Profile | User Profile Name must not hold a control character (a tab, a "
                                "line break or any other). Name of the user profile imported from %1:")
                     .arg(QFileInfo(named).fileName()));
        QCOMPARE(Sides::names(m_sides.local), before);
        // The field cleared and OK pressed: asked again for the empty name's
        // own reason, not the control character's.
        m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok|"), QStringLiteral("Cancel")});
        // "Ok|" types an empty text, which is not the same as a plain "Ok" that keeps the
        // proposal. The file is still in place after the cancelled import, so it can be imported
        // again.
        QVERIFY(!page->importItem(named));
        QCOMPARE(m_sides.prompts().size(), 3);
        QCOMPARE(m_sides.prompts().value(2),
                 QStringLiteral("Import User Profile | User Profile Name must not be empty. Name of the user profile "
                                "imported from %1:")
                     .arg(QFileInfo(named).fileName()));
        QCOMPARE(Sides::names(m_sides.local), before);
        // The proposal taken: stored under the name with blanks.
        m_sides.answers({QStringLiteral("Ok"), QStringLiteral("Ok")});
        // The proposal puts a blank in place of the control character, so in each of the three
        // rows the stored name is "Ab cd".
        QVERIFY(page->importItem(named));
        QFile::remove(named);
        QVERIFY(Sides::names(m_sides.local).contains(QStringLiteral("Ab cd")));
        // Leaves before the final comparison, which expects the names to be unchanged, because
        // this import has just added a profile.
        return;
    }
    QCOMPARE(Sides::names(m_sides.local), before);
}

void tst_UserProfilesForm::importedOrDroppedProfileIsHighlighted_data()
{
    QTest::addColumn<QString>("how");       // "import" a file Team.qjb, or "drop" Team from the other side
    QTest::addColumn<bool>("onInstrument"); // the page that receives it
    QTest::addColumn<bool>("taken");        // the local database holds a Team already
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("prompts");
    QTest::newRow("import") << "import" << false << false << "Team" << QStringList();
    // The name is taken in the local database, so the profile arrives as Team-2 and the list has
    // to highlight that name, not the one in the file. The message gives both names.
    QTest::newRow("import under a taken name")
        << "import" << false << true << "Team-2"
        << QStringList{"Import User Profile | A User Profile named Team already exists. The imported User Profile is "
                       "stored as Team-2."};
    QTest::newRow("import on the instrument page") << "import" << true << false << "Team" << QStringList();
    QTest::newRow("drop from the instrument") << "drop" << false << false << "Team" << QStringList();
    QTest::newRow("drop onto the instrument") << "drop" << true << false << "Team" << QStringList();
}

// After an import or a drop the receiving list highlights the new profile and
// its detail shows it; a name the database had to change is said once.
void tst_UserProfilesForm::importedOrDroppedProfileIsHighlighted()
{
    QFETCH(QString, how);
    QFETCH(bool, onInstrument);
    QFETCH(bool, taken);
    QFETCH(QString, shown);
    QFETCH(QStringList, prompts);
    const QString team = QStringLiteral("Team");
    // The earlier Team is made in the local database whichever page is tested, so a row with this
    // flag makes sense for the local page alone.
    if (taken) {
        QString name = team;
        QVERIFY(m_sides.page(m_sides.local)->_DidCreateItemWithName(name));
    }
    DataSourceInterface& target = m_sides.side(onInstrument);
    // The page has to be on screen, because isVisible() on its detail, checked at the end, is
    // false while a parent widget is hidden.
    auto page = m_sides.shownPage(target);
    // Starts a new record of prompts, so the comparison below sees those of the import or the drop
    // alone. No reply is queued, not even for the row that expects a message.
    m_sides.answers({});

    if (how == QLatin1String("import")) {
        const QString path = m_sides.path(QStringLiteral("Team.qjb"));
        QVERIFY(m_sides.writeProfileFile(path, QStringLiteral("Press Room")));
        QVERIFY(page->importItem(path));
        QFile::remove(path);
    } else {
        // The team's profile on the other side, then dragged over.
        DataSourceInterface& other = m_sides.side(!onInstrument);
        UserProfile profile;
        QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Press Room")));
        // The profile keeps Press Room's settings and tools and changes its name alone, which
        // leaves the receiving side free of a Team until the drop.
        profile.setName(team);
        QString stored = team;
        QVERIFY(other.DidSetUserProfile(profile, stored));
        QVERIFY(page->dropProfiles(&other, {FormListDragData::Item{team, GeneralListItem::E_UserProfile}}));
    }

    // The complete list is compared, so an extra message on an ordinary import or drop fails the
    // row just as a missing one does.
    QCOMPARE(m_sides.prompts(), prompts);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), shown);
    // In a Qt list the current item and the selected items are separate. An item can be current
    // without being selected, or an earlier one can stay selected beside it, so both are checked.
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(list->currentItem()->isSelected());
    QVERIFY(page->detail()->isVisible());
}

void tst_UserProfilesForm::duplicateIsHighlightedWithItsDetail_data()
{
    QTest::addColumn<bool>("onInstrument");
    QTest::newRow("local") << false;
    QTest::newRow("instrument") << true;
}

// A duplicate, made from the page's button, is the profile highlighted
// afterwards, its settings and tools in the detail.
void tst_UserProfilesForm::duplicateIsHighlightedWithItsDetail()
{
    QFETCH(bool, onInstrument);
    UserProfile profile;
    // Stored locally too, so that both rows start with a Press Room on the page they test.
    QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Press Room")));
    QString stored = QStringLiteral("Press Room");
    QVERIFY(m_sides.local.DidSetUserProfile(profile, stored));
    DataSourceInterface& target = m_sides.side(onInstrument);
    auto page = m_sides.shownPage(target);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    // Qt::MatchExactly tells upper from lower case, which matters because a list may hold names
    // differing in nothing else. Checking for one row first makes rows.first() valid.
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Press Room"), Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    list->setCurrentItem(rows.first());
    // The detail may follow the selection a little later, so this polls until it shows Press Room.
    // Clicking before that could duplicate a profile that isn't the one under test.
    QTRY_COMPARE(page->detail()->userName(), QStringLiteral("Press Room"));
    m_sides.answers({QStringLiteral("Ok|Night Shift")});

    // click() returns after the page has handled it, dialog included, so the results can be
    // checked at once without waiting.
    page->findChild<QPushButton*>(QStringLiteral("duplicateButton"))->click();
    QCOMPARE(m_sides.prompts().size(), 1);
    QCOMPARE(Sides::toolTypes(target, QStringLiteral("Night Shift")),
             Sides::toolTypes(target, QStringLiteral("Press Room")));
    QVERIFY(list->currentItem());
    QCOMPARE(list->currentItem()->text(), QStringLiteral("Night Shift"));
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(page->detail()->isVisible());
    QCOMPARE(page->detail()->userName(), QStringLiteral("Night Shift"));
}

void tst_UserProfilesForm::importQuickTools_data()
{
    QTest::addColumn<QList<int>>("fileTypes"); // the tool types the file keeps of "Default"
    QTest::addColumn<bool>("taken");
    QTest::addColumn<int>("quickTools");
    const QList<int> ordinary{Tool::E_Basic};
    QTest::newRow("no quick tool") << ordinary << false << 2;
    QTest::newRow("no quick tool, taken name") << ordinary << true << 2;
    // A file that brings either quick tool is left as it is: the total stays at one and the other
    // isn't added. A file with none gets both, which gives the 2 in the rows above.
    QTest::newRow("holds a 256 tool") << (QList<int>{Tool::E_Basic, Tool::E_QuickDensityTV}) << false << 1;
    QTest::newRow("holds a 512 tool") << (QList<int>{Tool::E_Basic, Tool::E_QuickCIELab}) << false << 1;
}

void tst_UserProfilesForm::importQuickTools()
{
    QFETCH(QList<int>, fileTypes);
    QFETCH(bool, taken);
    QFETCH(int, quickTools);
    const QString path = m_sides.path(QStringLiteral("Team.qjb"));
    QVERIFY(m_sides.writeProfileFile(path, QStringLiteral("Default"), fileTypes));
    auto page = m_sides.page(m_sides.local);
    if (taken) {
        QString name = QStringLiteral("Team");
        QVERIFY(page->_DidCreateItemWithName(name));
    }
    // Set up after the existing Team was created, so that the one signal counted below can come
    // from the import alone.
    QSignalSpy added(page.get(), &GeneralListDetailform::ItemAdded);

    QVERIFY(page->importItem(path));
    QCOMPARE(added.count(), 1);
    const QString stored = taken ? QStringLiteral("Team-2") : QStringLiteral("Team");
    const QList<int> types = Sides::toolTypes(m_sides.local, stored);
    // The sum covers both kinds, so the same check serves the rows that expect one tool and those
    // that expect two. The next check shows that the file's own ordinary tool wasn't replaced by
    // them.
    QCOMPARE(types.count(Tool::E_QuickDensityTV) + types.count(Tool::E_QuickCIELab), quickTools);
    QVERIFY(types.contains(Tool::E_Basic));
    QFile::remove(path);
}

// A failed check returns from this function alone, not from the test that called it. A caller that
// goes on afterwards has to ask QTest::currentTestFailed() first.
void tst_UserProfilesForm::verifyQuickToolSettings(DataSourceInterface& source, const QString& name)
{
    UserProfile profile;
    QVERIFY2(source.DidGetUserProfile(profile, name), qPrintable(name));
    int quickTools = 0;
    for (const Tool& tool : qAsConst(profile.tools)) {
        if (tool.getToolType() != Tool::E_QuickDensityTV && tool.getToolType() != Tool::E_QuickCIELab)
            continue;
        ++quickTools;
        // A fresh copy for each tool, so that the zeros set for the instrument's Density/TV tool
        // don't carry over to the other quick tool, which has to keep the profile's values in
        // full.
        FunctionSettingsModel expected = profile.functionSettings;
        // The kind of source is told by its class, so the same helper serves both sides. On the
        // local side the Density/TV tool has to match the profile without exception.
        if (qobject_cast<InstrumentSource*>(&source) && tool.getToolType() == Tool::E_QuickDensityTV) {
            // The instrument's Density/TV quick tool measures no grey balance.
            expected.setGrayBalancePercentage1(0);
            expected.setGrayBalancePercentage2(0);
            expected.setGrayBalancePercentage3(0);
            expected.setGrayPatch2(false);
            expected.setGrayPatch3(false);
        }
        QCOMPARE(SettingsFixtures::settingLines(tool.getColorSettings()),
                 SettingsFixtures::settingLines(profile.colorSettings));
        QCOMPARE(SettingsFixtures::settingLines(tool.getFunctionSettings()), SettingsFixtures::settingLines(expected));
    }
    // Without this count, a profile with no quick tools would pass, since the loop would have
    // compared nothing.
    QCOMPARE(quickTools, 2);
}

void tst_UserProfilesForm::quickToolsTakeTheStoredProfilesSettings_data()
{
    QTest::addColumn<int>("region");
    QTest::addColumn<bool>("imported");
    QTest::addColumn<bool>("onInstrument"); // the page that creates or imports it
    QTest::newRow("new, default region") << int(Preferences::Default) << false << false;
    // A second region shows that the new profile takes the settings of the region kept in the
    // preferences and not one fixed set.
    QTest::newRow("new, paper-relative region") << int(Preferences::Europe) << false << false;
    QTest::newRow("imported on the local page") << int(Preferences::Default) << true << false;
    QTest::newRow("imported on the instrument page") << int(Preferences::Default) << true << true;
}

// The quick tools of a new or imported profile carry that profile's settings,
// whatever profile the editor shows meanwhile, and keep them on their way
// to the instrument.
void tst_UserProfilesForm::quickToolsTakeTheStoredProfilesSettings()
{
    QFETCH(int, region);
    QFETCH(bool, imported);
    QFETCH(bool, onInstrument);
    // Written before the page is made and the profile created, so that both see the region under
    // test.
    QSettings().setValue(QStringLiteral("Region"), region);
    DataSourceInterface& target = onInstrument ? static_cast<DataSourceInterface&>(m_sides.instrument)
                                               : static_cast<DataSourceInterface&>(m_sides.local);
    auto page = m_sides.page(target);

    // The editor shows a profile of settings unlike the new one's.
    UserProfile shown;
    QVERIFY(m_sides.instrument.DidGetUserProfile(shown, QStringLiteral("Press Room")));
    // The two sets of settings are swapped between the cases. For an import the editor shows the
    // regional defaults and the file holds the fixture's values; for a new profile the editor
    // shows the fixture's values and the new one gets the defaults. A quick tool that took the
    // editor's settings would thus differ from its profile.
    if (imported) {
        shown.colorSettings.setDefaultForRegion(Preferences::Default);
        shown.functionSettings.setDefaultForRegion(Preferences::Default);
    } else {
        shown.colorSettings = SettingsFixtures::colorSettings();
        shown.functionSettings = SettingsFixtures::functionSettings();
    }
    QString shownName = QStringLiteral("Shown");
    if (!onInstrument)
        QVERIFY(m_sides.local.DidSetUserProfile(shown, shownName));
    // The page was made before "Shown" was stored, so its list is filled again before the detail
    // is asked for that profile. On the instrument nothing was stored, and the detail shows its
    // own Press Room.
    page->setListData();
    page->setDetailData(onInstrument ? QStringLiteral("Press Room") : shownName, GeneralListItem::E_UserProfile);

    const QString name = QStringLiteral("Team");
    if (imported) {
        // A file of settings of its own and no quick tool.
        UserProfile file;
        QVERIFY(m_sides.instrument.DidGetUserProfile(file, QStringLiteral("Default")));
        file.colorSettings = SettingsFixtures::colorSettings();
        file.colorSettings.setDsValue(QStringLiteral("E"));
        file.functionSettings = SettingsFixtures::functionSettings();
        // Keeps the ordinary tools under their old keys and drops the rest, so the two quick tools
        // checked afterwards have to come from the import.
        QMap<int, Tool> kept;
        for (auto it = file.tools.cbegin(); it != file.tools.cend(); ++it)
            if (it.value().getToolType() == Tool::E_Basic)
                kept.insert(it.key(), it.value());
        file.tools = kept;
        const QString path = m_sides.path(name + QStringLiteral(".qjb"));
        QString fileName = name;
        // UserProfileFile is written through the same call as a data source, again with a name it
        // may change, so it gets a copy and not the constant.
        UserProfileFile writer(path);
        QVERIFY(writer.DidSetUserProfile(file, fileName));
        QVERIFY(page->importItem(path));
        QFile::remove(path);
    } else {
        QString text = name;
        QVERIFY(page->_DidCreateItemWithName(text));
        QCOMPARE(text, name);
        UserProfile stored;
        QVERIFY(m_sides.local.DidGetUserProfile(stored, name));
        // The stored colours are compared with defaults worked out here for the same region.
        // Agreement between the quick tools and their profile wouldn't show that the profile
        // itself was right.
        ColorSettingsModel regional;
        regional.setDefaultForRegion(Preferences::Region(region));
        QCOMPARE(SettingsFixtures::settingLines(stored.colorSettings), SettingsFixtures::settingLines(regional));
    }
    verifyQuickToolSettings(target, name);
    // Stops when the helper has failed, as its checks can't end this function, and for a profile
    // that is on the instrument already and needs no copy.
    if (QTest::currentTestFailed() || onInstrument)
        return;

    // Copied to the instrument, the quick tools still agree with the profile.
    auto device = m_sides.page(m_sides.instrument);
    QVERIFY(device->dropProfiles(&m_sides.local, {FormListDragData::Item{name, GeneralListItem::E_UserProfile}}));
    QVERIFY(Sides::names(m_sides.instrument).contains(name));
    // Read from the instrument this time, so the helper expects the Density/TV tool without its
    // grey balance values although the local copy had them.
    verifyQuickToolSettings(m_sides.instrument, name);
}

void tst_UserProfilesForm::badFileImportsNothing()
{
    const QString path = m_sides.path(QStringLiteral("Broken.qjb"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("ProfileName=Broken\n[FileSettings]\n");
    // Closing writes out what is still buffered, so the import reads the complete text.
    file.close();
    auto page = m_sides.page(m_sides.local);
    m_sides.answers({QStringLiteral("Ok")});

    QVERIFY(!page->importItem(path));
    QCOMPARE(m_sides.prompts().size(), 1);
    // The message has to name the file. The prompt itself is printed on failure, since a bare
    // false would say nothing about the wording.
    QVERIFY2(m_sides.prompts().first().contains(QStringLiteral("Broken.qjb")), qPrintable(m_sides.prompts().first()));
    QVERIFY(Sides::names(m_sides.local).isEmpty());
    QFile::remove(path);
}

void tst_UserProfilesForm::exportReportsItsResult()
{
    auto page = m_sides.page(m_sides.instrument);
    QString path = m_sides.path(QStringLiteral("out.qjb"));
    QVERIFY(page->getUserProfileData(QStringLiteral("Press Room"), path));
    // A true result isn't enough: the file has to hold something as well.
    QVERIFY(QFileInfo(path).size() > 0);

    // Into a folder that does not exist: one warning with the reason.
    m_sides.answers({QStringLiteral("Ok")});
    QString missing = m_sides.path(QStringLiteral("no/such/folder/out.qjb"));
    QVERIFY(!page->getUserProfileData(QStringLiteral("Press Room"), missing));
    QCOMPARE(m_sides.prompts().size(), 1);
    QVERIFY2(m_sides.prompts().first().startsWith(QStringLiteral("Export failed | ")), qPrintable(m_sides.prompts().first()));
    // A title with nothing after it would pass the check before this one, so the length shows that
    // some reason follows it.
    QVERIFY(m_sides.prompts().first().size() > QStringLiteral("Export failed | ").size());
    QFile::remove(path);
}

void tst_UserProfilesForm::exportStartsInTheKeptFolder_data()
{
    QTest::addColumn<bool>("kept");
    QTest::newRow("no folder kept: the home folder") << false;
    QTest::newRow("the folder of the last export") << true;
}

void tst_UserProfilesForm::exportStartsInTheKeptFolder()
{
    QFETCH(bool, kept);
    // The folder needn't exist: the dialog is cancelled, and what is compared is the path it
    // proposes.
    const QString folder = kept ? m_sides.path(QStringLiteral("exports")) : QDir::homePath();
    QSettings settings;
    if (kept)
        settings.setValue(QStringLiteral("ExportDirectory"), folder);
    else
        settings.remove(QStringLiteral("ExportDirectory"));
    auto page = m_sides.page(m_sides.instrument);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = list->findItems(QStringLiteral("Press Room"), Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    m_sides.answers({QStringLiteral("Cancel")});

    // The slot is called by name through Qt's meta-object system. invokeMethod() returns false if
    // there is no slot of this name taking an int, so the check also catches a renamed slot or a
    // changed signature.
    QVERIFY(QMetaObject::invokeMethod(page.get(), "ItemExport", Q_ARG(int, list->row(rows.first()))));
    // The proposal is the folder, a slash and the profile's name, without an extension.
    // exportedNameComesBackOnImport() shows that the export adds .qjb itself.
    QCOMPARE(m_sides.prompts(), QStringList{QStringLiteral("Export User Profile Press Room | ") + folder
                                            + QStringLiteral("/Press Room")});
    settings.remove(QStringLiteral("ExportDirectory"));
}

void tst_UserProfilesForm::exportedNameComesBackOnImport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("proposed"); // the file name the export proposes, without extension

    QTest::newRow("plain") << "Night Shift" << "Night Shift";
    // A dot inside a name is kept. Dots are replaced in the last row, where the name consists of
    // nothing else and would stand for the parent folder.
    QTest::newRow("two dots") << "team.red" << "team.red";
    // A "/" would make a folder of what precedes it.
    QTest::newRow("markup and a slash") << "<b>P</b> & Q" << "<b>P<_b> & Q";
    QTest::newRow("slashes only") << "//" << "__";
    QTest::newRow("two dots only") << ".." << "__";
}

// A profile exported under the file name proposed for it and imported from
// that file comes back under its own name, whatever a file name cannot hold.
void tst_UserProfilesForm::exportedNameComesBackOnImport()
{
    QFETCH(QString, name);
    QFETCH(QString, proposed);
    const QString folder = m_sides.path(QStringLiteral("exports"));
    // This export does write its file, so the folder has to exist; exportReportsItsResult() shows
    // that a missing one makes the export fail.
    QVERIFY(QDir().mkpath(folder));
    QSettings().setValue(QStringLiteral("ExportDirectory"), folder);
    UserProfile profile;
    QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Press Room")));
    QString stored = name;
    QVERIFY(m_sides.local.DidSetUserProfile(profile, stored));
    // Makes sure the database took the odd name unchanged; otherwise the comparisons after the
    // import would be about another name.
    QCOMPARE(stored, name);

    auto page = m_sides.page(m_sides.local);
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    const QList<QListWidgetItem*> rows = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(rows.size(), 1);
    // The proposal taken as it is, as the file dialog returns it.
    const QString proposal = folder + QLatin1Char('/') + proposed;
    m_sides.answers({QStringLiteral("Ok|") + proposal});
    QVERIFY(QMetaObject::invokeMethod(page.get(), "ItemExport", Q_ARG(int, list->row(rows.first()))));
    QCOMPARE(m_sides.prompts(), QStringList{QStringLiteral("Export User Profile ") + name + QStringLiteral(" | ")
                                            + proposal});
    // The dialog returned a path without an extension, so a file found here shows that the export
    // added .qjb.
    const QString file = proposal + QStringLiteral(".qjb");
    QVERIFY(QFileInfo(file).isFile());

    // Deleted so that the import finds the name free. If it were still taken, the profile would
    // come back with a number added, such as Night Shift-2.
    QVERIFY(m_sides.local.deleteUserProfile(name));
    m_sides.answers({});
    QVERIFY(page->importItem(file));
    // For "//" the file is called __.qjb, yet "//" comes back. The name therefore can't have been
    // worked out from the file name, where the slashes are already lost.
    QCOMPARE(Sides::names(m_sides.local), QStringList{name});
    // Renamed by its owner, the file gives its own name.
    const QString renamed = folder + QStringLiteral("/Renamed.qjb");
    QVERIFY(QFile::rename(file, renamed));
    // The first import is still stored, so this one adds a second profile. After a rename the file
    // name wins over the name the file was exported with.
    QVERIFY(page->importItem(renamed));
    const QStringList names = Sides::names(m_sides.local);
    QCOMPARE(names.size(), 2);
    QVERIFY(names.contains(name) && names.contains(QStringLiteral("Renamed")));
    QVERIFY(QFile::remove(renamed));
    QSettings().remove(QStringLiteral("ExportDirectory"));
}

// The instrument's list of user profiles does not read: the box says so, and
// the page too, in place of an empty list, until it is read again.
void tst_UserProfilesForm::unreadInstrumentListIsShownOnThePage()
{
    // Set before the page is made, because making the page already reads the list.
    QVERIFY(m_sides.sim.FaultReply("^UserProfile List$", 1, 0, 0, nullptr));
    auto device = m_sides.page(m_sides.instrument);
    auto* notice = device->findChild<QWidget*>(QStringLiteral("unreadListNotice"));
    auto* list = device->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QVERIFY(notice && list);
    QCOMPARE(list->count(), 0);
    // isHidden() is asked because the page isn't on screen yet: isVisible() would be false for
    // every widget in it, whatever the page had decided.
    QVERIFY(!notice->isHidden());
    QCOMPARE(m_sides.prompts().size(), 1);
    QVERIFY2(m_sides.prompts().at(0).contains(QLatin1String("could not be read, so what it holds is not shown")),
             qPrintable(m_sides.prompts().at(0)));
    // Shown in the window, above a list as narrow as the page keeps it, the
    // notice reads in a few lines of the list's width.
    device->resize(1000, 420);
    device->show();
    QVERIFY(QTest::qWaitForWindowExposed(device.get()));
    auto* label = device->findChild<QLabel*>(QStringLiteral("unreadListLabel"));
    // Laid out: the text's height at the width it was given.
    QTest::qWait(50);
    QVERIFY(label->width() > 0);
    // Whole-number division gives full lines: with a line spacing of 16, heights from 80 to 95
    // count as 5 and pass, while 96 counts as 6 and fails.
    const int lines = label->heightForWidth(label->width()) / label->fontMetrics().lineSpacing();
    QVERIFY2(lines <= 5, qPrintable(QStringLiteral("%1 lines, %2 wide").arg(lines).arg(label->width())));

    // The order matters: the button reads the list at once, so with the fault still in place the
    // notice would stay.
    m_sides.sim.ClearReplyFaults();
    device->findChild<QPushButton*>(QStringLiteral("readListAgainButton"))->click();
    QVERIFY(notice->isHidden());
    QCOMPARE(list->count(), Sides::names(m_sides.instrument).size());
    // Two empty lists would also agree in the comparison before this, so the list has to hold
    // something.
    QVERIFY(list->count() > 0);
}

void tst_UserProfilesForm::instrumentPageHasNoAddButton()
{
    auto device = m_sides.page(m_sides.instrument);
    auto local = m_sides.page(m_sides.local);
    // Both pages are shown first, because isVisible() is false for any button on a hidden page and
    // the check for the instrument would then prove nothing.
    device->show();
    local->show();
    QVERIFY(!device->findChild<QWidget*>(QStringLiteral("plusButton"))->isVisible());
    QVERIFY(local->findChild<QWidget*>(QStringLiteral("plusButton"))->isVisible());
    // The instrument's order, names differing in case kept apart.
    const QStringList instrumentNames = Sides::names(m_sides.instrument);
    auto* list = device->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    // The counts are compared first, so that every row of the list has a name to be compared with.
    QCOMPARE(list->count(), instrumentNames.size());
    for (int row = 0; row < list->count(); ++row)
        QCOMPARE(list->item(row)->text(), instrumentNames.at(row));
}

void tst_UserProfilesForm::editingAnEntryRenamesOnlyWhileItsDetailIsShown_data()
{
    QTest::addColumn<bool>("hiddenBetween");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("detail shown") << false << QStringList{"Bob"};
    // After the page was hidden, a changed entry renames nothing: the database keeps Alice
    // although the row now reads Bob.
    QTest::newRow("page hidden since") << true << QStringList{"Alice"};
}

void tst_UserProfilesForm::editingAnEntryRenamesOnlyWhileItsDetailIsShown()
{
    QFETCH(bool, hiddenBetween);
    QFETCH(QStringList, names);
    auto page = m_sides.page(m_sides.local);
    QString name = QStringLiteral("Alice");
    QVERIFY(page->_DidCreateItemWithName(name));
    // Fills the list from the database, so that row 0 is the Alice just created.
    page->setListData();
    page->show();
    auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    list->setCurrentRow(0);
    page->DisplayDetail();
    if (hiddenBetween) {
        // Hiding and showing again brings the page back without its detail having been asked for
        // anew, which is what sets the two rows apart.
        page->hide();
        page->show();
    }
    // Setting an item's text makes the list report a changed item, as the end of an edit in the
    // row does, so the page's rename runs without an editor being opened.
    list->item(0)->setText(QStringLiteral("Bob"));
    QCOMPARE(Sides::names(m_sides.local), names);
}

void tst_UserProfilesForm::nameLimitIsOneOnEveryPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    for (const char* path : {"create", "duplicate", "in place"}) {
        // The names are matched on purpose: the first 20 characters of the 24-character name are
        // exactly "Weekend Night Crew A". A path that cut the name would store one that looks
        // perfectly good, which the last check of the test looks for.
        QTest::addRow("%s, 20 characters", path) << path << "Weekend Night Crew A" << true;
        QTest::addRow("%s, 24 characters", path) << path << "Weekend Night Crew Alpha" << false;
    }
}

// The instrument takes 20 characters: the + dialog says so, and a longer name
// is refused with the same message whether it is typed in the + dialog, in the
// duplicate dialog or in the list itself, where it was cut to 20 before.
void tst_UserProfilesForm::nameLimitIsOneOnEveryPath()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    // Starts with the separator because this message box has no title.
    const QString tooLong = QStringLiteral(" | User Profile Name must not exceed 20 characters");
    auto page = m_sides.page(m_sides.local);
    QString first = QStringLiteral("Press Room");
    QVERIFY(page->_DidCreateItemWithName(first));
    page->setListData();
    page->show();
    QStringList expected;
    if (path == QLatin1String("create")) {
        // For an accepted name the "Cancel" is left over. For a refused one the dialog comes back
        // after the message, which gives the three prompts expected below.
        m_sides.answers({QStringLiteral("Ok|") + name, QStringLiteral("Cancel")});
        // createItem() returns true in both rows, also when the name was refused and nothing
        // created, so the outcome has to be read from the prompts and the stored names.
        QVERIFY(page->createItem());
        const QString dialog = QStringLiteral("User Profile | Enter User Profile Name (Maximum of 20 characters)");
        expected = taken ? QStringList{dialog} : QStringList{dialog, tooLong, dialog};
    } else if (path == QLatin1String("duplicate")) {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
        list->setCurrentRow(0);
        m_sides.answers({QStringLiteral("Ok|") + name, QStringLiteral("Cancel")});
        QMetaObject::invokeMethod(page.get(), "ItemCopySelected");
        // The text comes from the page's own CopyInstructions(), so this test fixes the order of
        // the dialogs and not the wording of the instructions.
        const QString dialog = QStringLiteral("Duplicate User Profile | ") + page->CopyInstructions(first);
        expected = taken ? QStringList{dialog} : QStringList{dialog, tooLong, dialog};
    } else {
        // Typed into the list's own editor and ended with Enter.
        auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
        list->setCurrentRow(0);
        // An edited row renames its profile while the detail is shown, as
        // editingAnEntryRenamesOnlyWhileItsDetailIsShown() checks, so the detail has to be opened
        // first.
        page->DisplayDetail();
        m_sides.answers({QStringLiteral("Ok")});
        QVERIFY(InPlaceEdit::type(*list, 0, name));
        // Editing in the list involves no dialog, so an accepted name gives no prompt and a
        // refused one gives just the message.
        expected = taken ? QStringList() : QStringList{tooLong};
    }
    QCOMPARE(m_sides.prompts(), expected);
    QStringList stored = Sides::names(m_sides.local);
    // An edit in the list replaces Press Room, so exactly one name is expected. Create and
    // duplicate add a profile beside it, so there the new name is looked for among the others.
    if (path == QLatin1String("in place"))
        QCOMPARE(stored, taken ? QStringList{name} : QStringList{first});
    else
        QCOMPARE(stored.contains(name), taken);
    // Nothing cut short was stored on the way.
    if (!taken)
        QVERIFY(!stored.contains(name.left(20)));
}

void tst_UserProfilesForm::importTools_data()
{
    QTest::addColumn<QString>("file"); // "good", "bad" or empty: cancelled
    QTest::newRow("a tool file") << "good";
    QTest::newRow("a bad file") << "bad";
    QTest::newRow("cancelled") << "";
}

void tst_UserProfilesForm::importTools()
{
    QFETCH(QString, file);
    // A marker value that can't be the temporary folder, so that the check at the end can tell
    // whether the import stored a new folder.
    QSettings().setValue(QStringLiteral("ImportDirectory"), QStringLiteral("/before"));
    // Deleted with its contents when the test function ends, also when a check returns early.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tools.qjbt"));
    if (file == QLatin1String("good")) {
        UserProfile profile;
        QVERIFY(m_sides.instrument.DidGetUserProfile(profile, QStringLiteral("Default")));
        QString error;
        // Two tools are written, and the same two are expected to be added at the end, so
        // "Default" has to have at least that many.
        QVERIFY2(UserProfileFile::writeToolFile(path, profile.tools.values().mid(0, 2), &error), qPrintable(error));
    } else if (file == QLatin1String("bad")) {
        // The file object goes out of scope at the end of this block, which closes it and writes
        // out the text before the import reads it.
        QFile bad(path);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("[FileSettings]\n[ToolSettings]\nTool1=Label_X_Type_3\n");
    }
    // A null user stands for the tool box, as opposed to the tools of one profile. It is read
    // before and after, because it need not be empty at the start.
    QMap<int, Tool> before;
    QVERIFY(m_sides.local.DidGetToolsForUser(before, nullptr));

    auto page = m_sides.page(m_sides.local);
    m_sides.answers(file.isEmpty() ? QStringList{QStringLiteral("Cancel")}
                                   : QStringList{QStringLiteral("Ok|") + path, QStringLiteral("Ok")});
    // importTools() returns true for all three rows, the bad file and the cancelled dialog
    // included, so success has to be judged by the tools counted below.
    QVERIFY(page->importTools());

    QMap<int, Tool> after;
    QVERIFY(m_sides.local.DidGetToolsForUser(after, nullptr));
    QCOMPARE(after.size(), before.size() + (file == QLatin1String("good") ? 2 : 0));
    // The folder is remembered as soon as a file was chosen, even one that turns out to be bad.
    // Cancelling leaves the old value.
    QCOMPARE(QSettings().value(QStringLiteral("ImportDirectory")).toString(),
             file.isEmpty() ? QStringLiteral("/before") : folder.path());
    // The file dialog is one prompt, and the bad file adds a message. The good file is imported
    // without one, so its second answer stays unused.
    QCOMPARE(m_sides.prompts().size(), file == QLatin1String("bad") ? 2 : 1);
}

// QTEST_MAIN supplies main() with the application object the widgets need. Because the Q_OBJECT
// class is defined in a .cpp file, the moc output has to be included after it.
QTEST_MAIN(tst_UserProfilesForm)
#include "tst_UserProfilesForm.moc"
