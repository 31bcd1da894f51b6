/*
 * Runs reply texts through the two parsers of ToolMenu, read for a profile's menu and functions
 * for a tool's keywords, and checks first whether a value comes back and then what it holds. Each
 * parser has a table of rows and a test that Qt Test calls once per row. A row whose "reads"
 * column is false expects an empty optional, and its last column is then not compared. The rows
 * share no state, so they can be added or moved freely.
 */
#include "ToolMenu.h"

#include <QtTest>

// The menu of a profile and a tool's function list as the instrument answers
// them: a value only when the whole reply reads as one, so that a line that
// does not read is never taken for an empty slot.
class tst_ToolMenu : public QObject
{
    Q_OBJECT

private slots:
    void menu_data();
    void menu();
    void functions_data();
    void functions();
};

void tst_ToolMenu::menu_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QStringList>("tools"); // "slot label TYPE" of the slots that hold a tool

    // The fixed entries that close a menu, after its tool slots.
    const auto fixedAfter = [](int lines) {
        return QStringLiteral("\n%1 USERS USERS\n%2 SETTINGS SETTINGS\n%3 DIAGNOSTICS DIAGNOSTICS")
            .arg(lines + 1)
            .arg(lines + 2)
            .arg(lines + 3);
    };
    const QString fixed = fixedAfter(3);
    // The empty slot 2 is left out of the tools, but slot 3 keeps its number. The escaped blank
    // comes back as a blank in the label, and the type word "search" comes back in upper case.
    QTest::newRow("tools, an empty slot, the fixed entries")
        << "1 Spot BASIC\n2 DEFAULT NONE\n3 Press\\u0020Check search" + fixed << true
        << QStringList{"1 Spot BASIC", "3 Press Check SEARCH"};
    QTest::newRow("no tool") << "1 DEFAULT NONE\n2 DEFAULT NONE\n3 DEFAULT NONE" + fixed << true << QStringList();
    // The last word decides what an entry is: with COMPARE after it, the label USERS is a tool's
    // name and does not close the menu.
    QTest::newRow("a label with a fixed entry's word") << "1 USERS COMPARE" + fixedAfter(1) << true
                                                       << QStringList{"1 USERS COMPARE"};
    QTest::newRow("line ends of both kinds")
        << QStringLiteral("1 A BASIC\r\n2 B CIELAB\r\n3 USERS USERS\r\n4 SETTINGS SETTINGS\n5 DIAGNOSTICS DIAGNOSTICS\n")
        << true << QStringList{"1 A BASIC", "2 B CIELAB"};
    // Cut at a line end, every line still reads: without its closing fixed
    // entry the menu is not whole, and the tools after the cut would be lost.
    QTest::newRow("cut after a tool") << QStringLiteral("1 Spot BASIC\n2 DEFAULT NONE\n3 Press COMPARE") << false
                                      << QStringList();
    QTest::newRow("cut after a fixed entry") << QStringLiteral("1 Spot BASIC\n2 USERS USERS\n3 SETTINGS SETTINGS")
                                             << false << QStringList();
    QTest::newRow("empty") << QString() << false << QStringList();
    QTest::newRow("unknown type") << QStringLiteral("1 Spot BASIC\n2 Odd GADGET") + fixedAfter(2) << false << QStringList();
    // The second line carries number 3, and the fixed entries follow on from it with 4, so the
    // missing 2 is the one irregularity in this reply.
    QTest::newRow("slot out of order") << QStringLiteral("1 Spot BASIC\n3 Two COMPARE") + fixedAfter(3) << false << QStringList();
    QTest::newRow("a field missing") << QStringLiteral("1 Spot BASIC\n2 COMPARE") + fixedAfter(2) << false << QStringList();
    QTest::newRow("a field too many") << QStringLiteral("1 Spot BASIC extra") + fixedAfter(1) << false << QStringList();
    QTest::newRow("undecodable label") << QStringLiteral("1 Sp\uFFFDt BASIC") + fixedAfter(1) << false << QStringList();
    QTest::newRow("escaped control character") << QStringLiteral("1 Sp\\u0001t BASIC") + fixedAfter(1) << false << QStringList();
    QTest::newRow("backslash that starts no escape") << QStringLiteral("1 Red\\u00G1 BASIC") + fixedAfter(1) << false << QStringList();
    QTest::newRow("label of 20") << "1 " + QString(20, QLatin1Char('t')) + " BASIC" + fixedAfter(1) << true
                                 << QStringList{"1 " + QString(20, QLatin1Char('t')) + " BASIC"};
    QTest::newRow("label of 21") << "1 " + QString(21, QLatin1Char('t')) + " BASIC" + fixedAfter(1) << false << QStringList();
    QTest::newRow("readable wrong answer") << QStringLiteral("X1 what 42") << false << QStringList();
    QTest::newRow("status word") << QStringLiteral("SUCCESS") << false << QStringList();
}

void tst_ToolMenu::menu()
{
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(QStringList, tools);
    const std::optional<ToolMenu> menu = ToolMenu::read(reply);
    QCOMPARE(menu.has_value(), reads);
    if (!menu)
        return;
    QStringList held;
    // A QMap is walked in ascending key order, so the texts come out by slot number as the rows
    // list them.
    const QMap<int, ToolMenu::Entry> entries = menu->tools();
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        held << QStringLiteral("%1 %2 %3").arg(it.key()).arg(it.value().label, it.value().typeWord);
    QCOMPARE(held, tools);
}

void tst_ToolMenu::functions_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QStringList>("keywords");

    // EMPTY is an answer, a list with nothing in it, while the empty reply two rows below gives no
    // list at all.
    QTest::newRow("none") << "EMPTY" << true << QStringList();
    QTest::newRow("sorted, each once, any case") << "lab DENSITY Lab" << true << QStringList{"DENSITY", "LAB"};
    QTest::newRow("empty reply") << "" << false << QStringList();
    QTest::newRow("unknown keyword") << "DENSITY WOBBLE" << false << QStringList();
    QTest::newRow("EMPTY among keywords") << "DENSITY EMPTY" << false << QStringList();
    QTest::newRow("readable wrong answer") << "X1 what 42" << false << QStringList();
    QTest::newRow("undecodable") << QStringLiteral("DENSITY \uFFFD") << false << QStringList();
}

void tst_ToolMenu::functions()
{
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(QStringList, keywords);
    // The caller hands in the keywords it knows. With DENSITY and LAB here, WOBBLE makes the whole
    // reply unreadable, although DENSITY before it is known.
    const std::optional<QStringList> list =
        ToolMenu::functions(reply, QStringList{QStringLiteral("DENSITY"), QStringLiteral("LAB")});
    QCOMPARE(list.has_value(), reads);
    if (list)
        QCOMPARE(*list, keywords);
}

QTEST_GUILESS_MAIN(tst_ToolMenu)
#include "tst_ToolMenu.moc"
