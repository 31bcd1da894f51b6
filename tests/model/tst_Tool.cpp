/*
 * Checks Tool, which derives its setting masks from a tool type and holds a color model, a
 * function model and a table of active functions. One group of tests compares these masks and the
 * static lookup tables with literal numbers, so a change to a table has to be repeated here. The
 * other group makes sure that copies, assignments and tools in maps own their models, by changing
 * one tool and looking at the other. sampleTool() supplies the tools for most of this.
 */
#include "Tool.h"

#include <QtTest>

typedef QList<int> IntList;

class tst_Tool : public QObject
{
    Q_OBJECT

private slots:
    void masksFollowTheType_data();
    void masksFollowTheType();
    void undefinedTypeKeepsSettings();
    void tablesHoldTheirFunctions_data();
    void tablesHoldTheirFunctions();
    void tableEntries_data();
    void tableEntries();
    void namesAreThoseOfTheInstrument();
    void tableChosenPerType_data();
    void tableChosenPerType();
    void copyIsDeep();
    void assignmentIsDeep();
    void selfAssignmentKeepsTool();
    void toolsInMapsAreIndependent();
};

namespace {

// "M2" and "RITZ" differ from a model left untouched, and the copy tests look for "M2" later. The
// active functions start from the preset of the type.
Tool sampleTool(Tool::EToolType type, int id = 7)
{
    ColorSettingsModel color;
    color.setCifValue(QStringLiteral("M2"));
    FunctionSettingsModel functions;
    functions.setTrappingValue(QStringLiteral("RITZ"));
    return Tool(id, type, QStringLiteral("Press check"), color, functions, ActiveFunctionsModel(type));
}

template <typename Table>
IntList keysOf(const Table& table)
{
    IntList keys;
    // The keys keep the order of the table. They are compared with lists made by range(), so the
    // table has to iterate in ascending order.
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        keys << int(it.key());
    return keys;
}

// Both ends are included: range(2, 32, {10, 23, 24}) has 31 - 3 = 28 values.
IntList range(int first, int last, const IntList& without)
{
    IntList values;
    for (int i = first; i <= last; ++i)
        if (!without.contains(i))
            values << i;
    return values;
}

// Returns the table itself, not a copy, because tableChosenPerType() compares addresses. Any name
// not tested here, "auto" among them, gives the auto patch table.
const Tool::ActiveFunctionMaskTable& maskTable(const QByteArray& name)
{
    if (name == "toolTypes")
        return Tool::_ActiveFunctionsToolTypeMap;
    if (name == "job")
        return Tool::_ActiveFunctionsJobPatchTypesMap;
    if (name == "g7")
        return Tool::_ActiveFunctionsG7JobPatchTypesMap;
    return Tool::_ActiveFunctionsAutoPatchPatchTypesMap;
}

} // namespace

void tst_Tool::masksFollowTheType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint64>("color");
    QTest::addColumn<quint64>("functions");
    QTest::addColumn<quint64>("enabled");

    // The defined types are single bits from 1 to 512, and each has its own row of masks.
    QTest::newRow("Basic") << 1 << quint64(0x467) << quint64(0xdffa) << quint64(0xdffa);
    QTest::newRow("Compare") << 2 << quint64(0x264ff) << quint64(0x43fffb) << quint64(0x43fffb);
    QTest::newRow("Search") << 4 << quint64(0x2747f) << quint64(0x40f001) << quint64(0x40f001);
    QTest::newRow("Jobs") << 8 << quint64(0x6f7ff) << quint64(0x4ff3fb) << quint64(0x4ff3fb);
    QTest::newRow("G7") << 16 << quint64(0x7f7ff) << quint64(0x41f3ff) << quint64(0x41f3ff);
    // PSO and Japan Color show paper QC, gray balance QC and TVI table disabled.
    QTest::newRow("PSO") << 32 << quint64(0x6f7ff) << quint64(0x4ff3fb) << quint64(0x41f3fb);
    // 0x4ff3fb less 0x41f3fb is 0xe0000, bits 17, 18 and 19. The three functions named above stay
    // in the shown mask and are missing only from the enabled one.
    QTest::newRow("Japan Color") << 64 << quint64(0x6f7ff) << quint64(0x4ff3fb) << quint64(0x41f3fb);
    QTest::newRow("Auto Patch") << 128 << quint64(0x4c67) << quint64(0x8d3fe) << quint64(0x8d3fe);
    QTest::newRow("quick Density/TV") << 256 << quint64(0x462) << quint64(0x30017a) << quint64(0x30017a);
    QTest::newRow("quick CIELab") << 512 << quint64(0x1d) << quint64(0) << quint64(0);
    QTest::newRow("none") << 0 << quint64(0) << quint64(0) << quint64(0);
    // 3 is Basic and Compare together. Types are not combined, so the masks are 0 and not the
    // union of both.
    QTest::newRow("two bits") << 3 << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("beyond the types") << 1024 << quint64(0) << quint64(0) << quint64(0);
}

void tst_Tool::masksFollowTheType()
{
    QFETCH(int, type);
    QFETCH(quint64, color);
    QFETCH(quint64, functions);
    QFETCH(quint64, enabled);

    // No mask is handed in, so the ones read back were worked out from the type. An unknown type
    // is still kept as given.
    const Tool tool = sampleTool(Tool::EToolType(type));
    QCOMPARE(tool.getColorSettingsMask(), color);
    QCOMPARE(tool.getFunctionSettingsMask(), functions);
    QCOMPARE(tool.getFunctionSettingsEnableMask(), enabled);
    QCOMPARE(int(tool.getToolType()), type);
}

void tst_Tool::undefinedTypeKeepsSettings()
{
    ActiveFunctionsModel active;
    active.setActiveSetting(true, Tool::E_CIELab, Tool::E_Solid);
    ColorSettingsModel color;
    color.setDsValue(QStringLiteral("E"));
    // An undefined type gives empty masks, but it must not discard the settings handed in.
    const Tool tool(3, Tool::EToolType(1024), QStringLiteral("odd"), color, FunctionSettingsModel(), active);
    QCOMPARE(tool.getColorSettings().getDsValue(), QStringLiteral("E"));
    QVERIFY(tool.getActiveFunctions().getActiveSetting(Tool::E_CIELab, Tool::E_Solid));
    QCOMPARE(tool.getId(), 3);
    QCOMPARE(tool.getLabel(), QStringLiteral("odd"));

    const Tool empty;
    QCOMPARE(empty.getColorSettingsMask(), quint64(0));
    QCOMPARE(int(empty.getToolType()), 0);
    // A default tool carries a full string of 350 '0' characters, not an empty one.
    QCOMPARE(empty.getActiveFunctions().getActiveSettings(), QString(350, QLatin1Char('0')));
}

void tst_Tool::tablesHoldTheirFunctions_data()
{
    QTest::addColumn<IntList>("keys");
    QTest::addColumn<IntList>("expected");

    // 33 has no name, yet the tool type table has an entry for it, so looking up names by the keys
    // of that table must allow for a miss.
    QTest::newRow("names: all but 33") << keysOf(Tool::_ActiveFunctionNamesMap) << range(0, 34, {33});
    QTest::newRow("tool types: none for 0, 1, 31") << keysOf(Tool::_ActiveFunctionsToolTypeMap) << range(0, 34, {0, 1, 31});
    QTest::newRow("job patch types") << keysOf(Tool::_ActiveFunctionsJobPatchTypesMap)
                                     << range(2, 34, {10, 23, 24, 33});
    QTest::newRow("G7: job table without 34") << keysOf(Tool::_ActiveFunctionsG7JobPatchTypesMap)
                                              << range(2, 32, {10, 23, 24});
    // From 3 to 34 there are 32 functions; less the 11 listed, 21 remain.
    QTest::newRow("auto patch") << keysOf(Tool::_ActiveFunctionsAutoPatchPatchTypesMap)
                                << range(3, 34, {10, 20, 22, 23, 24, 26, 27, 28, 29, 31, 33});
}

void tst_Tool::tablesHoldTheirFunctions()
{
    QFETCH(IntList, keys);
    QFETCH(IntList, expected);
    QCOMPARE(keys, expected);
}

void tst_Tool::tableEntries_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<int>("function");
    QTest::addColumn<quint64>("mask");

    // In this table a mask is the sum of type bits: 0x18f = 256 + 128 + 8 + 4 + 2 + 1, which is
    // quick Density/TV, Auto Patch, Jobs, Search, Compare and Basic.
    QTest::newRow("Density, tool types") << QByteArray("toolTypes") << 3 << quint64(0x18f);
    QTest::newRow("All Densities, tool types") << QByteArray("toolTypes") << 5 << quint64(0x18b);
    QTest::newRow("Brightener, tool types") << QByteArray("toolTypes") << 34 << quint64(0x8f);
    QTest::newRow("Trapping, tool types") << QByteArray("toolTypes") << 9 << quint64(0x8b);
    QTest::newRow("TVI Table, tool types") << QByteArray("toolTypes") << 30 << quint64(0x88);
    QTest::newRow("Metamerism, tool types") << QByteArray("toolTypes") << 20 << quint64(0xe);
    QTest::newRow("Paper QC, tool types") << QByteArray("toolTypes") << 26 << quint64(0xa);
    QTest::newRow("BestMatch Table, tool types") << QByteArray("toolTypes") << 29 << quint64(0x8);
    QTest::newRow("Opacity, tool types") << QByteArray("toolTypes") << 23 << quint64(0x7);
    QTest::newRow("Printing Plate, tool types") << QByteArray("toolTypes") << 24 << quint64(0x3);
    QTest::newRow("quick CIELab, tool types") << QByteArray("toolTypes") << 33 << quint64(0x200);
    // The job, G7 and auto patch tables hold patch type bits instead of tool type bits. 31 = 16 +
    // 8 + 4 + 2 + 1 sets the lowest five.
    QTest::newRow("All Densities, job") << QByteArray("job") << 5 << quint64(31);
    QTest::newRow("Inks QC, job") << QByteArray("job") << 27 << quint64(1 | 4);
    QTest::newRow("Brightener, job") << QByteArray("job") << 34 << quint64(8);
    QTest::newRow("G7 Gray Balance, G7") << QByteArray("g7") << 31 << quint64(16);
    QTest::newRow("Density & LCh, G7") << QByteArray("g7") << 32 << quint64(1 | 2);
    QTest::newRow("Brightener, auto patch") << QByteArray("auto") << 34 << quint64(8);
    QTest::newRow("Hue Error, auto patch") << QByteArray("auto") << 12 << quint64(1);
}

void tst_Tool::tableEntries()
{
    QFETCH(QByteArray, table);
    QFETCH(int, function);
    QFETCH(quint64, mask);
    // value() gives 0 for a function without an entry, so a lost entry shows up as a mask of 0.
    QCOMPARE(maskTable(table).value(Tool::EActiveFunctions(function)), mask);
}

void tst_Tool::namesAreThoseOfTheInstrument()
{
    // The two escaped bytes are the degree sign in UTF-8, so the check does not depend on the
    // encoding of the source file.
    QCOMPARE(Tool::_ActiveFunctionNamesMap.value(Tool::E_CIELch), QString::fromUtf8("CIE L*C*h\xc2\xb0"));
    QCOMPARE(Tool::_ActiveFunctionNamesMap.value(Tool::E_ToneValueIncrease), QStringLiteral("Tone Value Increase (Dot Gain)"));
    QCOMPARE(Tool::_ActiveFunctionNamesMap.value(Tool::E_BrightenerIndex), QStringLiteral("Brightener Index"));
    // A builder returns a new table equal to the process-wide one.
    QCOMPARE(Tool::_ActiveFunctionNames(), Tool::_ActiveFunctionNamesMap);
    QCOMPARE(Tool::_ActiveFunctionsG7JobPatchTypes(), Tool::_ActiveFunctionsG7JobPatchTypesMap);
}

void tst_Tool::tableChosenPerType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("table");

    QTest::newRow("Basic") << 1 << QByteArray("toolTypes");
    QTest::newRow("Search") << 4 << QByteArray("toolTypes");
    QTest::newRow("Jobs") << 8 << QByteArray("job");
    QTest::newRow("G7") << 16 << QByteArray("g7");
    QTest::newRow("PSO") << 32 << QByteArray("job");
    QTest::newRow("Japan Color") << 64 << QByteArray("job");
    QTest::newRow("Auto Patch") << 128 << QByteArray("auto");
    QTest::newRow("quick CIELab") << 512 << QByteArray("toolTypes");
}

void tst_Tool::tableChosenPerType()
{
    QFETCH(int, type);
    QFETCH(QByteArray, table);
    // Addresses are compared, so a table with equal content would not do. Jobs, PSO and Japan
    // Color have to share the very same one.
    QCOMPARE(&Tool::ActiveFunctionsTableForType(Tool::EToolType(type)), &maskTable(table));
}

void tst_Tool::copyIsDeep()
{
    const Tool source = sampleTool(Tool::E_Jobs);
    Tool copy(source);
    QCOMPARE(copy.getActiveFunctions(), source.getActiveFunctions());
    QVERIFY(&copy.getActiveFunctions() != &source.getActiveFunctions());
    QCOMPARE(copy.getFunctionSettingsEnableMask(), source.getFunctionSettingsEnableMask());
    QVERIFY(!copy.parent());

    // Density/Solid has to be on in the Jobs preset, since the check on the source below expects
    // it to be still set.
    copy.getActiveFunctions().setActiveSetting(false, Tool::E_Density, Tool::E_Solid);
    copy.getColorSettings().setCifValue(QStringLiteral("M1"));
    QVERIFY(source.getActiveFunctions().getActiveSetting(Tool::E_Density, Tool::E_Solid));
    QCOMPARE(source.getColorSettings().getCifValue(), QStringLiteral("M2"));
}

void tst_Tool::assignmentIsDeep()
{
    Tool source = sampleTool(Tool::E_PSO, 4);
    // Masks travel as they stand, not recomputed from the type.
    source.setColorSettingsMask(0x1);
    Tool target = sampleTool(Tool::E_Basic, 9);
    target = source;
    QCOMPARE(target.getId(), 4);
    QCOMPARE(int(target.getToolType()), int(Tool::E_PSO));
    // Working the mask out from the type would give 0x6f7ff for PSO; 0x1 shows that it was copied.
    QCOMPARE(target.getColorSettingsMask(), quint64(0x1));
    QCOMPARE(target.getFunctionSettingsEnableMask(), quint64(0x41f3fb));
    QCOMPARE(target.getActiveFunctions(), source.getActiveFunctions());

    // With a shared model, clearing the target would also switch off Tone Value/Tint in the
    // source.
    target.getActiveFunctions().clearActiveSettings();
    QCOMPARE(source.getActiveFunctions().getActiveSettings().size(), 350);
    QVERIFY(source.getActiveFunctions().getActiveSetting(Tool::E_ToneValue, Tool::E_Tint));
}

void tst_Tool::selfAssignmentKeepsTool()
{
    Tool tool = sampleTool(Tool::E_G7, 12);
    const QString before = tool.getActiveFunctions().getActiveSettings();
    // The reference makes this a self-assignment without writing tool = tool. An assignment that
    // dropped its own models before copying them would lose the settings here.
    Tool& alias = tool;
    tool = alias;
    QCOMPARE(tool.getActiveFunctions().getActiveSettings(), before);
    QCOMPARE(tool.getId(), 12);
    QCOMPARE(tool.getLabel(), QStringLiteral("Press check"));
    QCOMPARE(tool.getColorSettings().getCifValue(), QStringLiteral("M2"));
}

void tst_Tool::toolsInMapsAreIndependent()
{
    QMap<int, Tool> tools;
    tools.insert(0, sampleTool(Tool::E_Basic, 1));
    tools.insert(1, sampleTool(Tool::E_Compare, 2));

    // The maps share their data until one is changed. The non-const copy[0] below detaches this
    // one, which copies the tools through their copy constructor.
    QMap<int, Tool> copy = tools;
    copy[0].getActiveFunctions().setActiveSetting(true, Tool::E_Opacity, Tool::E_NoPatchType);
    // Assigns between two tools of one map. The last check proves that they still have separate
    // models afterwards.
    copy[1] = copy[0];
    QVERIFY(!tools[0].getActiveFunctions().getActiveSetting(Tool::E_Opacity, Tool::E_NoPatchType));
    QCOMPARE(int(tools[1].getToolType()), int(Tool::E_Compare));
    QVERIFY(copy[1].getActiveFunctions().getActiveSetting(Tool::E_Opacity, Tool::E_NoPatchType));
    QVERIFY(&copy[1].getActiveFunctions() != &copy[0].getActiveFunctions());
}

// Runs without an application object, so nothing tested here may depend on an event loop.
QTEST_APPLESS_MAIN(tst_Tool)
#include "tst_Tool.moc"
