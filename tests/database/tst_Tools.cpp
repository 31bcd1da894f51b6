/*
 * Stores, reads, moves, updates, imports and deletes tools through DBSource, both tools owned by a
 * user profile and tools of the tool box, which have no owner. A tool is a row in
 * user_profiles_tools plus a row under its id in the active settings, the colour settings and the
 * function settings, so the tests look at these tables together. Calls that must fail are checked
 * by comparing a dump of the tables from before with one from after. Temporary triggers make an
 * insert or update fail at a chosen table. init() gives each test a new database, while the
 * DBSource object is shared.
 */
#include "DBSource.h"
#include "DataAccessor.h"
#include "LocalContent.h"
#include "SettingsRowColumns.h"
#include "SettingsContent.h"

#include <QtTest>

#include <memory>

using namespace LocalContent;
using namespace SettingsContent;

namespace {

// The before and after comparisons see no further than this list: a change in a table missing here
// would go unnoticed.
const QStringList AllTables = {QStringLiteral("user_profiles_users"), QStringLiteral("user_profiles_tools"),
                               QStringLiteral("user_profiles_tools_active_settings"),
                               QStringLiteral("color_settings"), QStringLiteral("function_settings")};

// Gives the rows of the tables as one list that two calls can be compared by.
QStringList dump(const QStringList& tables = AllTables)
{
    QStringList result;
    // The table name leads each row, so equal rows of two tables stay distinct. As that name is
    // column 1 of the result, ORDER BY 2 sorts by the table's own first column and keeps the order
    // stable between two dumps.
    for (const QString& table : tables)
        result += DatabaseFixture::rows(QStringLiteral("SELECT '%1', * FROM %1 ORDER BY 2").arg(table));
    return result;
}

int count(const QString& table)
{
    return DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

} // namespace

// The tools of user profiles and of the tool box in the local database.
class tst_Tools : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void storedToolReadsBackWithItsRows();
    void unknownProfileStoresNothing();
    void failedToolStoreLeavesNothing_data();
    void failedToolStoreLeavesNothing();
    void updateWritesTheWholeToolUnderOneId();
    void importIntoToolBoxFollowsItsLastPosition_data();
    void importIntoToolBoxFollowsItsLastPosition();
    void failedImportStoresNoTool();
    void quickToolsOnlyForProfilesWithoutOne();
    void deletingAProfileTakesItsToolsAndKeepsTheToolBox();

private:
    // An id of 0 leaves the choice of the id to SQLite.
    int addProfile(const QString& name, int id = 0);

    std::unique_ptr<TestDatabase> _database;
    // Outlives the single test, while the database under it is replaced, so no test may count on
    // something read in an earlier one.
    DBSource _source;
};

void tst_Tools::init()
{
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
}

void tst_Tools::cleanup()
{
    _database.reset();
}

int tst_Tools::addProfile(const QString& name, int id)
{
    if (id)
        run(QStringLiteral("INSERT INTO user_profiles_users (id, name) VALUES (?, ?)"), {id, name});
    else
        run(QStringLiteral("INSERT INTO user_profiles_users (name) VALUES (?)"), {name});
    // The largest id is that of the new row as long as explicit ids are passed in rising order, as
    // 3, 7, 12 and 20 are below.
    return DatabaseFixture::value(QStringLiteral("SELECT max(id) FROM user_profiles_users")).toInt();
}

// Follows tools through their life: two stored for a profile and one in the box, read back by
// owner, then one moved and one deleted.
void tst_Tools::storedToolReadsBackWithItsRows()
{
    QString name = QStringLiteral("Press Room");
    addProfile(name);
    Tool first = makeTool(Tool::E_Basic, QStringLiteral("Basic 'one'"), 1);
    Tool second = makeTool(Tool::E_Compare, QStringLiteral("Vergleich"), 2);
    Tool boxed = makeTool(Tool::E_Search, QStringLiteral("Box"), 3);
    QVERIFY(_source.storeNewToolWidget(first, 7, QVariant(name)));
    QVERIFY(_source.storeNewToolWidget(second, 12, QVariant(name)));
    // A null QVariant in place of the profile name puts the tool into the tool box; when reading,
    // a null name pointer asks for the box.
    QVERIFY(_source.storeNewToolWidget(boxed, 1, QVariant()));
    QVERIFY(first.getId() != 0 && second.getId() != 0 && boxed.getId() != 0);
    // One row per tool in each table: a missing, doubled or ownerless row would change the list.
    // The profile adds no settings row of its own here, because addProfile() writes just the user
    // row. The expected order relies on ids that rise in the order of storing.
    for (const QString& table : {QStringLiteral("user_profiles_tools_active_settings"),
                                 QStringLiteral("color_settings"), QStringLiteral("function_settings")})
        QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT tool_id FROM %1 ORDER BY tool_id").arg(table)),
                 (QStringList{QString::number(first.getId()), QString::number(second.getId()),
                              QString::number(boxed.getId())}));

    QMap<int, Tool> tools;
    QVERIFY(_source.DidGetToolsForUser(tools, &name));
    // The map is keyed by the menu position given when storing, not by the tool's id.
    QCOMPARE(tools.keys(), (QList<int>{7, 12}));
    compareTools(tools.value(7), first);
    compareTools(tools.value(12), second);
    QCOMPARE(tools.value(7).getId(), first.getId());

    QMap<int, Tool> box;
    QVERIFY(_source.DidGetToolsForUser(box, nullptr));
    QCOMPARE(box.keys(), QList<int>{1});
    compareTools(box.value(1), boxed);

    QVERIFY(_source.DidUpdatePosition(first, 3));
    QVERIFY(_source.DidDeleteTool(second.getId()));
    // Emptied so that the keys 7 and 12 of the first read cannot pass for a result of the second.
    tools.clear();
    QVERIFY(_source.DidGetToolsForUser(tools, &name));
    QCOMPARE(tools.keys(), QList<int>{3});
    // Three tools were stored and one deleted, so two rows must be left in each table; a third
    // would be an orphan of the deleted tool.
    QCOMPARE(count(QStringLiteral("color_settings")), 2);
    QCOMPARE(count(QStringLiteral("function_settings")), 2);
    QCOMPARE(count(QStringLiteral("user_profiles_tools_active_settings")), 2);
}

void tst_Tools::unknownProfileStoresNothing()
{
    addProfile(QStringLiteral("Known"));
    const QStringList before = dump();
    Tool tool = makeTool(Tool::E_Basic, QStringLiteral("T"), 1);
    // The profile is called "Known", so the lookup of the name has to respect case.
    QVERIFY(!_source.storeNewToolWidget(tool, 1, QVariant(QStringLiteral("known"))));
    // The id of the caller's tool stays 0, so the object does not claim to be stored.
    QCOMPARE(tool.getId(), 0);
    QCOMPARE(dump(), before);
}

void tst_Tools::failedToolStoreLeavesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("function settings") << "function_settings";
    QTest::newRow("colour settings") << "color_settings";
    QTest::newRow("active settings") << "user_profiles_tools_active_settings";
}

// RAISE(ABORT) takes back the failing statement alone. Rows that earlier statements of the same
// store have written disappear just because the store as a whole is rolled back, which is what the
// equal dumps show.
void tst_Tools::failedToolStoreLeavesNothing()
{
    QFETCH(QString, table);
    const QString name = QStringLiteral("P");
    addProfile(name);
    QVERIFY(DatabaseFixture::exec(
        QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'forced'); END")
            .arg(table)));
    const QStringList before = dump();
    Tool tool = makeTool(Tool::E_Basic, QStringLiteral("T"), 1);
    QVERIFY(!_source.storeNewToolWidget(tool, 1, QVariant(name)));
    QCOMPARE(tool.getId(), 0);
    QCOMPARE(dump(), before);
}

// Tries an update three times on the same tool: with an id that does not match, with a failure in
// the middle and at last without hindrance. A neighbouring tool must come through unchanged.
void tst_Tools::updateWritesTheWholeToolUnderOneId()
{
    Tool tool = makeTool(Tool::E_Basic, QStringLiteral("Before"), 1);
    Tool other = makeTool(Tool::E_Basic, QStringLiteral("Other"), 1);
    QVERIFY(_source.storeNewToolWidget(tool, 1, QVariant()));
    QVERIFY(_source.storeNewToolWidget(other, 2, QVariant()));

    Tool edited = makeTool(Tool::E_PSO, QStringLiteral("After"), 2);
    edited.getFunctionSettings().setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLabE);
    // DidUpdateTool() receives the id twice, as an argument and inside the tool, and the two have
    // to agree. makeTool() gave this object no stored id, so it takes over that of the tool it
    // replaces.
    edited.setId(tool.getId());
    // Another tool's id with this tool: refused, nothing written.
    const QStringList before = dump();
    QVERIFY(!_source.DidUpdateTool(other.getId(), edited));
    QCOMPARE(dump(), before);

    // A failure in the last row undoes the whole update.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("CREATE TEMP TRIGGER fail_update BEFORE UPDATE ON "
                                                 "user_profiles_tools_active_settings BEGIN "
                                                 "SELECT RAISE(ABORT, 'forced'); END")));
    QVERIFY(!_source.DidUpdateTool(tool.getId(), edited));
    QCOMPARE(dump(), before);
    // The trigger would stop the next update as well.
    QVERIFY(DatabaseFixture::exec(QStringLiteral("DROP TRIGGER fail_update")));

    QVERIFY(_source.DidUpdateTool(tool.getId(), edited));
    QMap<int, Tool> box;
    QVERIFY(_source.DidGetToolsForUser(box, nullptr));
    compareTools(box.value(1), edited);
    // The second tool of the box is compared too, since an update with too wide a condition would
    // show there.
    compareTools(box.value(2), other);
    QCOMPARE(_source.GetToolActiveFunctionsSettings(tool.getId()), edited.getActiveFunctions().getActiveSettings());
}

// The positions are the keys of the whole box after three tools were imported, so with an existing
// tool at 5 the list starts with that 5 and goes on with 6, 7 and 8.
void tst_Tools::importIntoToolBoxFollowsItsLastPosition_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<QList<int>>("positions");
    QTest::newRow("empty box") << 0 << QList<int>{1, 2, 3};
    QTest::newRow("after 5") << 5 << QList<int>{5, 6, 7, 8};
}

void tst_Tools::importIntoToolBoxFollowsItsLastPosition()
{
    QFETCH(int, largest);
    QFETCH(QList<int>, positions);
    // A profile's tool at a larger position does not count.
    const QString name = QStringLiteral("P");
    addProfile(name);
    Tool owned = makeTool(Tool::E_Basic, QStringLiteral("owned"), 1);
    // If the profile's tool were counted, the import would go on from 41.
    QVERIFY(_source.storeNewToolWidget(owned, 40, QVariant(name)));
    if (largest) {
        Tool existing = makeTool(Tool::E_Basic, QStringLiteral("existing"), 1);
        QVERIFY(_source.storeNewToolWidget(existing, largest, QVariant()));
    }
    // The keys give the order of the import and not the positions: QMap walks them as 10, 20, 30,
    // so the tools arrive as a, b, c although they are written here in another order.
    QMap<int, Tool> imported{{30, makeTool(Tool::E_G7, QStringLiteral("c"), 3)},
                             {10, makeTool(Tool::E_Basic, QStringLiteral("a"), 1)},
                             {20, makeTool(Tool::E_Compare, QStringLiteral("b"), 2)}};
    QVERIFY(_source.DidSetTools(imported));
    QMap<int, Tool> box;
    QVERIFY(_source.DidGetToolsForUser(box, nullptr));
    QCOMPARE(box.keys(), positions);
    // Counted from the end, because the box may begin with the existing tool: of three positions
    // this is index 0, of four it is index 1, in both cases the first imported tool.
    QCOMPARE(box.value(positions.at(positions.size() - 3)).getLabel(), QStringLiteral("a"));
    QCOMPARE(box.value(positions.last()).getLabel(), QStringLiteral("c"));
}

void tst_Tools::failedImportStoresNoTool()
{
    // The count is taken before each insert. It is 0 for the first tool and 1 for the second,
    // which both pass, and 2 for the third, which fails. Two complete tools are then there to be
    // rolled back.
    QVERIFY(DatabaseFixture::exec(QStringLiteral(
        "CREATE TEMP TRIGGER fail_third BEFORE INSERT ON color_settings "
        "WHEN (SELECT count(*) FROM color_settings) >= 2 BEGIN SELECT RAISE(ABORT, 'forced'); END")));
    const QStringList before = dump();
    QMap<int, Tool> imported{{1, makeTool(Tool::E_Basic, QStringLiteral("a"), 1)},
                             {2, makeTool(Tool::E_Basic, QStringLiteral("b"), 2)},
                             {3, makeTool(Tool::E_Basic, QStringLiteral("c"), 3)}};
    QVERIFY(!_source.DidSetTools(imported));
    QCOMPARE(dump(), before);
}

// Four profiles are set up, of which 3, 12 and 20 already own a quick tool and 7 does not. Profile
// 7 alone may receive new ones, filled from its own settings.
void tst_Tools::quickToolsOnlyForProfilesWithoutOne()
{
    DataAccessor* accessor = DataAccessor::Instance();
    // Ids are given explicitly so that the expected rows can name profile 7. The settings are
    // derived from the id, for example 7.5 for de2000L of profile 7, so a copy taken from the
    // wrong profile would be noticed.
    for (int id : {3, 7, 12, 20}) {
        addProfile(QStringLiteral("Profile %1").arg(id), id);
        ColorSettingsModel color;
        color.setDe2000L(id + 0.5);
        color.setDefaultToleranceDDENSITYSPOTWL(550);
        color.setDensityLchWhiteBase(QStringLiteral("MINUSPAPER"));
        color.setBestMatchWhiteBase(QStringLiteral("profile %1").arg(id));
        FunctionSettingsModel function;
        function.setPrintingPress(FunctionSettingsModel::PressFlexoGravure);
        function.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
        function.setToneValueSpot(QStringLiteral("spot %1").arg(id));
        // With a profile id and a null third argument the row belongs to the profile itself; it is
        // the one read below with SettingsOwner::UserProfile.
        QVERIFY(accessor->_insertIntoColorSettings(color, &id, nullptr));
        QVERIFY(accessor->_insertIntoFunctionSettings(function, &id, nullptr));
    }
    // One quick tool of either type is enough to leave a profile out: 3 has the density one and 12
    // and 20 the CIELab one, and none of them is given the type it lacks.
    for (const auto& owned : {qMakePair(3, Tool::E_QuickDensityTV), qMakePair(12, Tool::E_QuickCIELab),
                              qMakePair(20, Tool::E_QuickCIELab)}) {
        Tool tool = makeTool(owned.second, QStringLiteral("mine"), 1);
        QVERIFY(_source.storeNewToolWidget(tool, 5, QVariant(QStringLiteral("Profile %1").arg(owned.first))));
    }
    // An ordinary tool does not count as a quick tool. At position 3 it leaves 1 and 2 free, where
    // the new tools are expected.
    Tool basic = makeTool(Tool::E_Basic, QStringLiteral("plain"), 1);
    QVERIFY(_source.storeNewToolWidget(basic, 3, QVariant(QStringLiteral("Profile 7"))));
    const QStringList before = dump();

    QVERIFY(_source.addDefaultQuickTools());
    const QStringList after = dump();
    // New rows may be added, but each row from before must still be there unchanged.
    for (const QString& row : before)
        QVERIFY2(after.contains(row), qPrintable(row));
    // The label filter leaves out the quick tools stored above, so what remains was added by the
    // call.
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT user_profile_user_id, toolType, label, position FROM "
                                                  "user_profiles_tools WHERE toolType IN (256, 512) AND "
                                                  "label <> 'mine' ORDER BY position")),
             (QStringList{"7|256|Density/TV|1", "7|512|CIEL*a*b*|2"}));

    QString profile7 = QStringLiteral("Profile 7");
    QMap<int, Tool> tools;
    QVERIFY(_source.DidGetToolsForUser(tools, &profile7));
    QCOMPARE(tools.keys(), (QList<int>{1, 2, 3}));
    ColorSettingsModel profileColor;
    FunctionSettingsModel profileFunction;
    QVERIFY(_source._DidGetColorSettings(profileColor, DataAccessor::SettingsOwner::UserProfile, 7));
    QVERIFY(_source._DidGetFunctionSettings(profileFunction, DataAccessor::SettingsOwner::UserProfile, 7));
    // The one colour value in which a new quick tool differs from its profile: the profile holds
    // 550 and the tool 400. With the expectation adjusted, the loop can compare the columns
    // without an exception.
    profileColor.setDefaultToleranceDDENSITYSPOTWL(400);
    for (int position : {1, 2}) {
        const Tool& quick = tools.value(position);
        for (const auto& column : SettingsRowColumns::color())
            QVERIFY2(column.get(quick.getColorSettings()) == column.get(profileColor), qPrintable(column.name));
        for (const auto& column : SettingsRowColumns::function())
            QVERIFY2(column.get(quick.getFunctionSettings()) == column.get(profileFunction),
                     qPrintable(column.name));
    }

    // A second run changes nothing.
    QVERIFY(_source.addDefaultQuickTools());
    // The tools added by the first run now make profile 7 one that owns quick tools, so it is
    // passed over.
    QCOMPARE(dump(), after);
}

void tst_Tools::deletingAProfileTakesItsToolsAndKeepsTheToolBox()
{
    // The tool carries the name of its profile as its label, so the labels left at the end tell
    // whose tools survived.
    for (const QString& name : {QStringLiteral("Gone"), QStringLiteral("Stays")}) {
        addProfile(name);
        Tool tool = makeTool(Tool::E_Basic, name, 1);
        QVERIFY(_source.storeNewToolWidget(tool, 1, QVariant(name)));
    }
    Tool boxed = makeTool(Tool::E_Basic, QStringLiteral("Box"), 2);
    QVERIFY(_source.storeNewToolWidget(boxed, 1, QVariant()));
    // A rename onto another profile's name is refused.
    QVERIFY(!_source.renameUserProfile({QStringLiteral("Gone"), QStringLiteral("Stays")}));

    QVERIFY(_source.deleteUserProfile(QStringLiteral("Gone")));
    QStringList names;
    _source.GetUserProfileNames(names);
    QCOMPARE(names, QStringList{QStringLiteral("Stays")});
    QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT label FROM user_profiles_tools ORDER BY label")),
             (QStringList{"Box", "Stays"}));
    // Three tools less the one of the deleted profile leave two rows in each table. The deletion
    // has to reach these tables through the tool, as their rows here hang on tools and not on the
    // profile.
    for (const QString& table : {QStringLiteral("user_profiles_tools_active_settings"),
                                 QStringLiteral("color_settings"), QStringLiteral("function_settings")})
        QCOMPARE(count(table), 2);
}

QTEST_GUILESS_MAIN(tst_Tools)
#include "tst_Tools.moc"
