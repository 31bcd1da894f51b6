/*
 * Writes settings models through DataAccessor and reads them back through DBSource, for rows owned
 * by a tool or by a user profile. The column lists in SettingsRowColumns drive both the creation
 * of test models and their field-by-field comparison, so a column added to a list is covered
 * without a new test. Another test ties those lists to the real tables by position and count. Each
 * case, and each data row, starts on a new database with one added profile.
 */
#include "DBSource.h"
#include "DataAccessor.h"
#include "LocalContent.h"
#include "SettingsContent.h"
#include "SettingsRowColumns.h"

#include <QSqlRecord>
#include <QtTest>

#include <memory>

using namespace LocalContent;
using namespace SettingsContent;
using Owner = DataAccessor::SettingsOwner;

// Lets the owner kind be used as the type of a test data column.
Q_DECLARE_METATYPE(DataAccessor::SettingsOwner)

// The settings rows of user profiles and tools: every setting column in its
// fixed position, written and read whole.
class tst_SettingsRows : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void columnsSitAtTheirFixedPositions_data();
    void columnsSitAtTheirFixedPositions();
    void everySettingSurvivesInsertAndRead_data();
    void everySettingSurvivesInsertAndRead();
    void updateRewritesEverySettingOfTheToolOnly();
    void readingTwoToolsInTurnLeavesNothingOfTheFirst();
    void missingRowLeavesTheModelAsItWas();
    void nonZeroAndTextTruthValuesRead_data();
    void nonZeroAndTextTruthValuesRead();

private:
    int addTool(int userId, int position);

    // Lives for one case only: init() opens it and cleanup() destroys it.
    std::unique_ptr<TestDatabase> _database;
    DataAccessor* _accessor = nullptr;
    DBSource _source;
    // Id of the profile added by init(), which owns the tools of the case.
    int _userId = 0;
};

void tst_SettingsRows::init()
{
    // reset() constructs the new object before it deletes the old one, so cleanup() must have
    // emptied the pointer, or two test databases would exist for a moment.
    _database.reset(new TestDatabase);
    QVERIFY(_database->open());
    _accessor = DataAccessor::Instance();
    QVERIFY(run(QStringLiteral("INSERT INTO user_profiles_users (name) VALUES (?)"), {QStringLiteral("Operator")}));
    // The profile just inserted has the highest id.
    _userId = DatabaseFixture::value(QStringLiteral("SELECT max(id) FROM user_profiles_users")).toInt();
}

void tst_SettingsRows::cleanup()
{
    _database.reset();
}

// Adds a tool without any settings rows and returns its id, taken as the highest in the table. The
// tests add the settings themselves, since some of them need a tool that has none.
int tst_SettingsRows::addTool(int userId, int position)
{
    run(QStringLiteral("INSERT INTO user_profiles_tools (user_profile_user_id, toolType, label, position) "
                       "VALUES (?, 1, 'Tool', ?)"),
        {userId, position});
    return DatabaseFixture::value(QStringLiteral("SELECT max(id) FROM user_profiles_tools")).toInt();
}

void tst_SettingsRows::columnsSitAtTheirFixedPositions_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("position");

    // The positions the settings forms bind by number.
    QTest::newRow("de2000L") << "color_settings" << "de2000L" << 14;
    // These positions are written out by hand on purpose: the rows made from the lists would still
    // pass if a table and its list were reordered together.
    QTest::newRow("SubstrateCompensation") << "color_settings" << "SubstrateCompensation" << 37;
    QTest::newRow("densityLchWhiteBase") << "color_settings" << "densityLchWhiteBase" << 53;
    QTest::newRow("bestMatchValue") << "function_settings" << "bestMatchValue" << 1;
    QTest::newRow("GrayBalanceQC") << "function_settings" << "GrayBalanceQC" << 35;
    QTest::newRow("toneValueCyan") << "function_settings" << "toneValueCyan" << 38;
    QTest::newRow("printingPress") << "function_settings" << "printingPress" << 45;
    // And every column the lists name.
    for (const auto& c : SettingsRowColumns::color())
        QTest::newRow(qPrintable(QStringLiteral("color list ") + c.name))
            << SettingsRowColumns::ColorSettingsTable << c.name << c.position;
    for (const auto& c : SettingsRowColumns::function())
        QTest::newRow(qPrintable(QStringLiteral("function list ") + c.name))
            << SettingsRowColumns::FunctionSettingsTable << c.name << c.position;
}

void tst_SettingsRows::columnsSitAtTheirFixedPositions()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(int, position);

    QSqlQuery query;
    // No row is needed here, as the record describes the columns of the result even when it is
    // empty.
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM %1").arg(table)));
    // Positions count from 0, and a column that does not exist gives -1.
    QCOMPARE(query.record().indexOf(column), position);
    // Each list covers every column of its table except the key and the owners.
    const int settings = table == SettingsRowColumns::ColorSettingsTable ? SettingsRowColumns::color().size()
                                                                         : SettingsRowColumns::function().size();
    // The three others are the key, tool_id and user_profile_user_id. For color_settings 51 + 3
    // makes 54 columns, so the last position is 53, that of densityLchWhiteBase; for
    // function_settings 43 + 3 makes 46 and printingPress is last at 45.
    QCOMPARE(settings, query.record().count() - 3);
    // Fixed numbers catch a column removed from both the table and its list, which the comparison
    // above would miss.
    QCOMPARE(settings, table == SettingsRowColumns::ColorSettingsTable ? 51 : 43);
}

void tst_SettingsRows::everySettingSurvivesInsertAndRead_data()
{
    QTest::addColumn<Owner>("owner");
    QTest::newRow("tool row") << Owner::Tool;
    QTest::newRow("profile row") << Owner::UserProfile;
}

void tst_SettingsRows::everySettingSurvivesInsertAndRead()
{
    QFETCH(Owner, owner);
    int toolId = addTool(_userId, 1);
    // Exactly one of the two pointers is set. The null one leaves its owner column NULL in the new
    // row.
    int* userPtr = owner == Owner::UserProfile ? &_userId : nullptr;
    int* toolPtr = owner == Owner::Tool ? &toolId : nullptr;
    const int id = owner == Owner::Tool ? toolId : _userId;

    // The number selects a set of values; other tests use a different one to get a model that
    // differs.
    const ColorSettingsModel color = distinctive(SettingsRowColumns::color(), 1);
    const FunctionSettingsModel function = distinctive(SettingsRowColumns::function(), 1);
    QVERIFY(_accessor->_insertIntoColorSettings(color, userPtr, toolPtr));
    QVERIFY(_accessor->_insertIntoFunctionSettings(function, userPtr, toolPtr));

    // Only the given owner column is set.
    for (const QString& table : {SettingsRowColumns::ColorSettingsTable, SettingsRowColumns::FunctionSettingsTable})
        QCOMPARE(DatabaseFixture::rows(QStringLiteral("SELECT tool_id, user_profile_user_id FROM %1").arg(table)),
                 QStringList{owner == Owner::Tool ? QStringLiteral("%1|NULL").arg(toolId)
                                                  : QStringLiteral("NULL|%1").arg(_userId)});

    // Starts with default values, so a field that is not read keeps its default and differs from
    // the distinctive one.
    ColorSettingsModel readColor;
    FunctionSettingsModel readFunction;
    QVERIFY(_source._DidGetColorSettings(readColor, owner, id));
    QVERIFY(_source._DidGetFunctionSettings(readFunction, owner, id));
    compareEveryField(SettingsRowColumns::color(), readColor, color);
    compareEveryField(SettingsRowColumns::function(), readFunction, function);

    // The other kind of owner with the same number selects nothing.
    const Owner other = owner == Owner::Tool ? Owner::UserProfile : Owner::Tool;
    // Tools and profiles are numbered separately, so the same number can stand for one of each.
    // Only then does the check show that the owner column, and not just the number, selects the
    // row.
    if (toolId == _userId)
        QVERIFY(!_source._DidGetColorSettings(readColor, other, id));
}

void tst_SettingsRows::updateRewritesEverySettingOfTheToolOnly()
{
    int first = addTool(_userId, 1);
    int second = addTool(_userId, 2);
    const ColorSettingsModel color0 = distinctive(SettingsRowColumns::color(), 1);
    const FunctionSettingsModel function0 = distinctive(SettingsRowColumns::function(), 1);
    // Both tools start with the same values, so whatever differs afterwards comes from the update.
    for (int* tool : {&first, &second}) {
        QVERIFY(_accessor->_insertIntoColorSettings(color0, nullptr, tool));
        QVERIFY(_accessor->_insertIntoFunctionSettings(function0, nullptr, tool));
    }

    const ColorSettingsModel color = distinctive(SettingsRowColumns::color(), 2);
    FunctionSettingsModel function = distinctive(SettingsRowColumns::function(), 2);
    // Set explicitly so that the update is sure to carry a known value for this column; the next
    // check makes sure that it differs from the stored one.
    function.setGrayBalanceQC(FunctionSettingsModel::GrayBalanceQCLECh);
    QVERIFY(function0.getGrayBalanceQC() != function.getGrayBalanceQC());
    QVERIFY(_accessor->_DidUpdateColorSettingsForTool(color, first));
    QVERIFY(_accessor->_DidUpdateFunctionSettingsForTool(function, first));

    ColorSettingsModel readColor;
    FunctionSettingsModel readFunction;
    QVERIFY(_source._DidGetColorSettings(readColor, Owner::Tool, first));
    QVERIFY(_source._DidGetFunctionSettings(readFunction, Owner::Tool, first));
    compareEveryField(SettingsRowColumns::color(), readColor, color);
    compareEveryField(SettingsRowColumns::function(), readFunction, function);
    // Reads the column with plain SQL. A mistake made the same way in writing and in reading would
    // cancel out in the comparison above, but not here.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT GrayBalanceQC FROM function_settings WHERE tool_id = %1")
                                        .arg(first))
                 .toInt(),
             int(FunctionSettingsModel::GrayBalanceQCLECh));

    // The models still hold the values of the first tool, so each field has to be overwritten for
    // the comparison to pass.
    QVERIFY(_source._DidGetColorSettings(readColor, Owner::Tool, second));
    QVERIFY(_source._DidGetFunctionSettings(readFunction, Owner::Tool, second));
    compareEveryField(SettingsRowColumns::color(), readColor, color0);
    compareEveryField(SettingsRowColumns::function(), readFunction, function0);
}

void tst_SettingsRows::readingTwoToolsInTurnLeavesNothingOfTheFirst()
{
    int first = addTool(_userId, 1);
    int second = addTool(_userId, 2);
    const ColorSettingsModel color = distinctive(SettingsRowColumns::color(), 1);
    const FunctionSettingsModel function = distinctive(SettingsRowColumns::function(), 1);
    QVERIFY(_accessor->_insertIntoColorSettings(color, nullptr, &first));
    QVERIFY(_accessor->_insertIntoFunctionSettings(function, nullptr, &first));
    // The second tool stores plain defaults, which a reader might be tempted to skip.
    QVERIFY(_accessor->_insertIntoColorSettings(ColorSettingsModel(), nullptr, &second));
    QVERIFY(_accessor->_insertIntoFunctionSettings(FunctionSettingsModel(), nullptr, &second));

    ColorSettingsModel readColor;
    FunctionSettingsModel readFunction;
    // The same two models are used for both reads. A field that the second read left alone would
    // keep the distinctive value of the first tool and fail the comparison with the defaults.
    for (int tool : {first, second}) {
        QVERIFY(_source._DidGetColorSettings(readColor, Owner::Tool, tool));
        QVERIFY(_source._DidGetFunctionSettings(readFunction, Owner::Tool, tool));
    }
    compareEveryField(SettingsRowColumns::color(), readColor, ColorSettingsModel());
    compareEveryField(SettingsRowColumns::function(), readFunction, FunctionSettingsModel());
}

void tst_SettingsRows::missingRowLeavesTheModelAsItWas()
{
    const int toolWithoutRows = addTool(_userId, 1);
    ColorSettingsModel color;
    FunctionSettingsModel function;
    // This default is not zero, so a failed read that cleared the model would be noticed.
    QCOMPARE(function.getPrintingPlateSettings(), 1.15f);
    // The same id is tried for both kinds of owner, as neither has a settings row yet.
    for (Owner owner : {Owner::Tool, Owner::UserProfile}) {
        QVERIFY(!_source._DidGetColorSettings(color, owner, toolWithoutRows));
        QVERIFY(!_source._DidGetFunctionSettings(function, owner, toolWithoutRows));
        // An id that belongs to no tool or profile gives the same result as an owner without rows.
        QVERIFY(!_source._DidGetColorSettings(color, owner, 999));
    }
    compareEveryField(SettingsRowColumns::color(), color, ColorSettingsModel());
    compareEveryField(SettingsRowColumns::function(), function, FunctionSettingsModel());
    // Updating a tool without rows changes nothing and is no failure.
    QVERIFY(_accessor->_DidUpdateFunctionSettingsForTool(distinctive(SettingsRowColumns::function(), 3),
                                                         toolWithoutRows));
    // Shows that the update did not insert the missing row.
    QCOMPARE(DatabaseFixture::value(QStringLiteral("SELECT count(*) FROM function_settings")).toInt(), 0);
}

void tst_SettingsRows::nonZeroAndTextTruthValuesRead_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<bool>("expected");
    QTest::newRow("7") << QVariant(7) << true;
    QTest::newRow("0") << QVariant(0) << false;
    // Stored in capitals, so the word has to be recognised whatever its case.
    QTest::newRow("'false'") << QVariant(QStringLiteral("FALSE")) << false;
    QTest::newRow("'0'") << QVariant(QStringLiteral("0")) << false;
    // An empty string, not a null one: QString() would be bound as NULL and test something else.
    QTest::newRow("''") << QVariant(QString("")) << false;
    // Text that is not one of the false forms counts as true.
    QTest::newRow("'yes'") << QVariant(QStringLiteral("yes")) << true;
}

void tst_SettingsRows::nonZeroAndTextTruthValuesRead()
{
    QFETCH(QVariant, stored);
    QFETCH(bool, expected);
    int tool = addTool(_userId, 1);
    QVERIFY(_accessor->_insertIntoColorSettings(ColorSettingsModel(), nullptr, &tool));
    // Needs no WHERE, as the row inserted above is the only one this case works with. Writing by
    // SQL gets values into the column that the model, with its bool, could not produce.
    QVERIFY(run(QStringLiteral("UPDATE color_settings SET passFail = ?"), {stored}));
    ColorSettingsModel color;
    // Starts as the opposite of the expected value, so a read that skips the field fails.
    color.setPassFail(!expected);
    QVERIFY(_source._DidGetColorSettings(color, Owner::Tool, tool));
    QCOMPARE(color.getPassFail(), expected);
}

// The SQL drivers need an application object, but no GUI.
QTEST_GUILESS_MAIN(tst_SettingsRows)
#include "tst_SettingsRows.moc"
