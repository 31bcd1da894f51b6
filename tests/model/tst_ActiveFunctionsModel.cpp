/*
 * Checks the text in which ActiveFunctionsModel keeps its settings, one character per pair of
 * function and patch type, where '1' means on. A pair's position is the function times 10 plus a
 * slot for the patch type, so the nominal 350 characters cover functions 0 to 34. Index and
 * GetToolTypeWithIndex convert between pair and position, and the getter and setter for one
 * setting work on that character. Loading a text fills it up with zeros, while clearing leaves it
 * empty and later writes fill the gap with blanks.
 */
#include "ActiveFunctionsModel.h"

#include <QtTest>

typedef QList<int> IntList;

class tst_ActiveFunctionsModel : public QObject
{
    Q_OBJECT

private slots:
    void indexAndPosition_data();
    void indexAndPosition();
    void positionWithoutPatchSlot_data();
    void positionWithoutPatchSlot();
    void defaultsPerToolType_data();
    void defaultsPerToolType();
    void settingsArePaddedWithZeros_data();
    void settingsArePaddedWithZeros();
    void clearedSettingsGrowWithBlanks();
    void positionsBeyondTheTextReadAsOff();
};

namespace {

// Collects the places of '1' in ascending order, so the expected lists have to be sorted too.
IntList onPositions(const QString& settings)
{
    IntList positions;
    for (int i = 0; i < settings.size(); ++i)
        if (settings.at(i) == QLatin1Char('1'))
            positions << i;
    return positions;
}

} // namespace

void tst_ActiveFunctionsModel::indexAndPosition_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("patchType");
    QTest::addColumn<int>("position");

    QTest::newRow("Density, none") << 3 << 0 << 30;
    QTest::newRow("BestMatch, Solid") << 2 << 1 << 21;
    QTest::newRow("TVI Table, Tint") << 30 << 2 << 302;
    QTest::newRow("Trapping, Overprint") << 9 << 4 << 93;
    QTest::newRow("G7 Gray Balance, GrayBalance") << 31 << 16 << 314;
    // The slot does not follow the value of the patch type: 1, 2 and 4 have slots 1, 2 and 3, but
    // Paper (8) has slot 5 and GrayBalance (16) slot 4. Function 13 with Paper is therefore 13 *
    // 10 + 5 = 135.
    QTest::newRow("CIE Lab, Paper") << 13 << 8 << 135;
    QTest::newRow("Brightener, Paper") << 34 << 8 << 345;
}

// Index and GetToolTypeWithIndex are each other's inverse for every patch type.
void tst_ActiveFunctionsModel::indexAndPosition()
{
    QFETCH(int, function);
    QFETCH(int, patchType);
    QFETCH(int, position);

    QCOMPARE(ActiveFunctionsModel::Index(Tool::EActiveFunctions(function), Tool::EPatchType(patchType)), position);
    Tool::EActiveFunctions backFunction;
    Tool::EPatchType backPatch;
    ActiveFunctionsModel::GetToolTypeWithIndex(position, backFunction, backPatch);
    QCOMPARE(int(backFunction), function);
    QCOMPARE(int(backPatch), patchType);
}

void tst_ActiveFunctionsModel::positionWithoutPatchSlot_data()
{
    QTest::addColumn<int>("function");
    QTest::addColumn<int>("patchValue");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("index");     // for the way back
    QTest::addColumn<int>("backFunction");

    // The value 3 is Solid and Tint together, which has no slot of its own, so the position falls
    // back to 30. The way back starts from another position: 37 is function 3 with slot 7, which
    // belongs to no patch type and gives 0.
    QTest::newRow("two patch bits give slot 0") << 3 << 3 << 30 << 37 << 3;
    QTest::newRow("unknown patch bit gives slot 0") << 13 << 32 << 130 << 139 << 13;
}

void tst_ActiveFunctionsModel::positionWithoutPatchSlot()
{
    QFETCH(int, function);
    QFETCH(int, patchValue);
    QFETCH(int, position);
    QFETCH(int, index);
    QFETCH(int, backFunction);

    QCOMPARE(ActiveFunctionsModel::Index(Tool::EActiveFunctions(function), Tool::EPatchType(patchValue)), position);
    Tool::EActiveFunctions f;
    Tool::EPatchType p;
    ActiveFunctionsModel::GetToolTypeWithIndex(index, f, p);
    QCOMPARE(int(f), backFunction);
    QCOMPARE(int(p), 0);
}

void tst_ActiveFunctionsModel::defaultsPerToolType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<IntList>("positions");

    QTest::newRow("Basic") << 1 << IntList{30, 80, 90, 130, 140, 340};
    QTest::newRow("Compare") << 2 << IntList{20, 30, 80, 90, 130, 140, 340};
    QTest::newRow("Search") << 4 << IntList{20, 30, 130, 140, 340};
    // Each number splits into function and slot: 133 and 135 are function 13 with Overprint and
    // with Paper.
    QTest::newRow("Jobs") << 8 << IntList{21, 31, 55, 64, 82, 93, 133, 135, 141, 265, 302, 314};
    QTest::newRow("G7") << 16 << IntList{21, 64, 133, 135, 302, 314};
    QTest::newRow("PSO") << 32 << IntList{21, 31, 54, 64, 72, 82, 93, 131, 133, 135, 141, 265, 302};
    QTest::newRow("Japan Color") << 64 << IntList{21, 31, 54, 64, 72, 82, 93, 131, 133, 135, 141, 265, 302};
    QTest::newRow("Auto Patch") << 128 << IntList{31, 55, 64, 82, 93, 133, 135, 141, 302};
    QTest::newRow("quick Density/TV") << 256 << IntList{30, 50};
    QTest::newRow("quick CIELab") << 512 << IntList{330};
    QTest::newRow("none") << 0 << IntList{};
    // A type without defaults still gets a full text of 350 zeros, not an empty one.
    QTest::newRow("undefined") << 1024 << IntList{};
}

void tst_ActiveFunctionsModel::defaultsPerToolType()
{
    QFETCH(int, type);
    QFETCH(IntList, positions);

    // The braces matter: with round brackets the line would declare a function that takes a
    // parameter named type.
    const ActiveFunctionsModel model{Tool::EToolType(type)};
    QCOMPARE(model.getActiveSettings().size(), 350);
    QCOMPARE(onPositions(model.getActiveSettings()), positions);
    // Together with the list of ones this accounts for the 350 characters, so no blank can hide
    // among the defaults.
    QCOMPARE(model.getActiveSettings().count(QLatin1Char('0')), 350 - positions.size());
}

void tst_ActiveFunctionsModel::settingsArePaddedWithZeros_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("kept");

    QTest::newRow("one character") << QStringLiteral("1") << QStringLiteral("1") + QString(349, QLatin1Char('0'));
    QTest::newRow("empty") << QString() << QString(350, QLatin1Char('0'));
    // Just the missing end is filled: three characters get 347 zeros, and the blanks already there
    // stay blanks.
    QTest::newRow("blanks kept, zeros appended")
        << QStringLiteral("  1") << QStringLiteral("  1") + QString(347, QLatin1Char('0'));
    QTest::newRow("exactly 350") << QString(350, QLatin1Char('1')) << QString(350, QLatin1Char('1'));
    QTest::newRow("longer is kept whole") << QString(400, QLatin1Char('1')) << QString(400, QLatin1Char('1'));
}

void tst_ActiveFunctionsModel::settingsArePaddedWithZeros()
{
    QFETCH(QString, given);
    QFETCH(QString, kept);

    ActiveFunctionsModel model;
    model.setActiveSettings(given);
    QCOMPARE(model.getActiveSettings(), kept);
}

void tst_ActiveFunctionsModel::clearedSettingsGrowWithBlanks()
{
    ActiveFunctionsModel model(Tool::E_Jobs);
    model.clearActiveSettings();
    QCOMPARE(model.getActiveSettings(), QString());
    for (int position = 0; position < 350; ++position) {
        Tool::EActiveFunctions f;
        Tool::EPatchType p;
        // Positions whose slot has no patch type come back with patch type 0, so 37 asks for
        // position 30 again. With the text empty, each of these reads lies past its end.
        ActiveFunctionsModel::GetToolTypeWithIndex(position, f, p);
        QVERIFY(!model.getActiveSetting(f, p));
    }

    model.setActiveSetting(true, Tool::E_CIELab, Tool::E_Solid);
    // CIE Lab with Solid is position 13 * 10 + 1 = 131, so 131 blanks come before the '1' and the
    // text is 132 long, not 350.
    QCOMPARE(model.getActiveSettings(), QString(131, QLatin1Char(' ')) + QStringLiteral("1"));

    // Writing a lower position does not shorten the text; "0" reads as off.
    model.setActiveSetting(false, Tool::E_Density, Tool::E_NoPatchType);
    QCOMPARE(model.getActiveSettings().size(), 132);
    QCOMPARE(model.getActiveSettings().at(30), QLatin1Char('0'));
    QVERIFY(model.getActiveSetting(Tool::E_CIELab, Tool::E_Solid));
    QVERIFY(!model.getActiveSetting(Tool::E_Density, Tool::E_NoPatchType));

    // Loading such a text pads it back to the nominal length with zeros.
    ActiveFunctionsModel reloaded;
    reloaded.setActiveSettings(model.getActiveSettings());
    QCOMPARE(reloaded.getActiveSettings().size(), 350);
    QVERIFY(reloaded.getActiveSetting(Tool::E_CIELab, Tool::E_Solid));
    // Position 130 still holds a blank after loading, since zeros are added at the end alone; a
    // blank reads as off just as '0' does.
    QVERIFY(!reloaded.getActiveSetting(Tool::E_CIELab, Tool::E_NoPatchType));
}

void tst_ActiveFunctionsModel::positionsBeyondTheTextReadAsOff()
{
    ActiveFunctionsModel model;
    model.setActiveSettings(QString(400, QLatin1Char('1')));
    // Function 39 with Paper is position 395, past the nominal 350 but inside this text of 400:
    // the bound for reading is the actual length.
    QVERIFY(model.getActiveSetting(Tool::EActiveFunctions(39), Tool::E_Paper));
    model.setActiveSettings(QStringLiteral("1"));
    QVERIFY(model.getActiveSetting(Tool::E_ScanSupport, Tool::E_NoPatchType));
    QVERIFY(!model.getActiveSetting(Tool::EActiveFunctions(40), Tool::E_NoPatchType));
    // A negative function gives a negative position, which has to read as off and not reach in
    // front of the text.
    QVERIFY(!model.getActiveSetting(Tool::EActiveFunctions(-1), Tool::E_NoPatchType));
}

QTEST_APPLESS_MAIN(tst_ActiveFunctionsModel)
#include "tst_ActiveFunctionsModel.moc"
