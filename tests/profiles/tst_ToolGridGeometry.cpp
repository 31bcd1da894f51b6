/*
 * Checks the layout arithmetic of the tool grids with exact pixel values. Most cases size a real
 * widget, ask it for its geometry or margins and compare the answer with rows from a data table;
 * the row count, box height and screen placement are also checked through static functions that
 * need no widget. Sizes are integers and divisions round down, so the expected numbers depend on
 * the order of the divisions. Margins and spacing follow from a height, squares from what the
 * margins leave, and the tool box's height from its rows.
 */
#include "DeviceScreenWidget.h"
#include "MainScreenLayout.h"
#include "ToolBoxWidget.h"
#include "ToolGridFixtures.h"
#include "ToolGridGeometry.h"

#include <QtTest>

// The arithmetic of the tool grids: squares, the square under a point, page
// dots, margins by height, the tool box's rows and the main-screen layout.
class tst_ToolGridGeometry : public QObject
{
    Q_OBJECT

private slots:
    void squaresOfAScreen_data();
    void squaresOfAScreen();
    void pageDots();
    void marginsFollowTheHeight_data();
    void marginsFollowTheHeight();
    void toolBoxRowsFollowTheLastTool_data();
    void toolBoxRowsFollowTheLastTool();
    void toolBoxGrowsAndShrinksWithItsTiles();
    void mainScreenLayout_data();
    void mainScreenLayout();
    void toolBoxBelowATallerFirstScreen();
};

void tst_ToolGridGeometry::squaresOfAScreen_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("square");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("positionOfPoint");

    const QSize screen(300, 200);
    // At height 200 the margin is 10, the bottom margin 20 and the spacing 5. A square is (300 -
    // 20 - 10) / 3 = 90 wide and (200 - 30 - 5) / 2 = 82 high. Position 4 is column 1, row 1, so
    // it starts at 10 + 95 = 105 and 10 + 87 = 97.
    QTest::newRow("position 4") << screen << QSize(90, 82) << 4 << QRect(105, 97, 90, 82) << QPoint(105, 97) << 4;
    // A gap belongs to the square before it: (104, 96) is one pixel short of position 4's corner
    // at (105, 97).
    QTest::newRow("gap after square 0") << screen << QSize(90, 82) << 0 << QRect(10, 10, 90, 82) << QPoint(104, 96)
                                        << 0;
    // Points beyond the last column or row are held to the last one: (299 - 10) / 95 gives 3,
    // which becomes column 2.
    QTest::newRow("bottom-right corner") << screen << QSize(90, 82) << 5 << QRect(200, 97, 90, 82)
                                         << QPoint(299, 199) << 5;
    QTest::newRow("left of and above the grid") << screen << QSize(90, 82) << 0 << QRect(10, 10, 90, 82)
                                                << QPoint(-40, -3) << 0;
    QTest::newRow("bottom margin") << screen << QSize(90, 82) << 4 << QRect(105, 97, 90, 82) << QPoint(150, 195) << 4;
    // Margins 0, spacing 0: the squares still have a size.
    QTest::newRow("tiny") << QSize(10, 10) << QSize(3, 4) << 5 << QRect(6, 4, 3, 4) << QPoint(9, 9) << 5;
    // No room for the squares: nothing is divided by, every point is position 0.
    QTest::newRow("too narrow") << QSize(2, 30) << QSize(0, 13) << 0 << QRect(1, 1, 0, 13) << QPoint(1, 25) << 0;
    // With no area at all, both lookups must still return position 0 and an empty square.
    QTest::newRow("zero size") << QSize(0, 0) << QSize(0, 0) << 0 << QRect(0, 0, 0, 0) << QPoint(50, 50) << 0;
}

void tst_ToolGridGeometry::squaresOfAScreen()
{
    QFETCH(QSize, size);
    QFETCH(QSize, cell);
    QFETCH(int, position);
    QFETCH(QRect, square);
    QFETCH(QPoint, point);
    QFETCH(int, positionOfPoint);

    DeviceScreenWidget screen;
    screen.Initialize(3, 2, nullptr, nullptr, true, true);
    // Has to follow Initialize, which sets a minimum height; with that in place the tiny sizes
    // would be enlarged by resize.
    screen.setMinimumSize(0, 0);
    screen.resize(size);
    const ToolGridGeometry g = screen.gridGeometry();
    QCOMPARE(g.cellSize(), cell);
    QCOMPARE(g.rectForPosition(position), square);
    QCOMPARE(g.positionAt(point), positionOfPoint);
    // The lookup by point and the lookup by position must agree on the same square.
    QCOMPARE(g.squareAt(point), g.rectForPosition(positionOfPoint));
}

void tst_ToolGridGeometry::pageDots()
{
    DeviceScreenWidget screen;
    screen.Initialize(3, 2, nullptr, nullptr, true, true);
    screen.resize(300, 200);
    ToolGridGeometry g = screen.gridGeometry();
    QCOMPARE(g.dotRadius(), 2);
    // The lower squares end at y 178, so dots at 186 lie in the bottom margin of 20 pixels.
    // Neighbouring dots are 20 pixels apart.
    QCOMPARE(g.dotCentre(0), QPoint(130, 186));
    QCOMPARE(g.dotCentre(1), QPoint(150, 186));
    // A screen lower than 110 pixels draws dots 2 pixels wide.
    screen.resize(300, 109);
    // The geometry is fetched anew after each resize. Heights 109 and 110 sit on either side of
    // the limit and above the minimum of 100, so resize does not alter them.
    QCOMPARE(screen.gridGeometry().dotRadius(), 1);
    screen.resize(300, 110);
    QCOMPARE(screen.gridGeometry().dotRadius(), 2);
    // Two rows never make a screen lower than 100 pixels.
    QCOMPARE(screen.minimumHeight(), 100);
}

void tst_ToolGridGeometry::marginsFollowTheHeight_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("margin");
    QTest::addColumn<int>("bottomMargin");
    QTest::addColumn<int>("spacing");
    // The values fit whole divisions of the height: 70 / 20 = 3 for the margin and 70 / 40 = 1 for
    // the spacing. A screen differs only at the bottom, with 70 / 10 = 7.
    QTest::newRow("plain 70") << "plain" << 70 << 3 << 3 << 1;
    QTest::newRow("screen 70") << "screen" << 70 << 3 << 7 << 1;
    QTest::newRow("screen 400") << "screen" << 400 << 20 << 40 << 10;
    // The tool box follows its parent's height.
    QTest::newRow("tool box in 400") << "toolbox" << 400 << 10 << 10 << 5;
    // The tool box uses half those shares: 70 / 40 = 1 for the margins and 70 / 80 = 0 for the
    // spacing, so its tiles may touch.
    QTest::newRow("tool box in 70") << "toolbox" << 70 << 1 << 1 << 0;
}

void tst_ToolGridGeometry::marginsFollowTheHeight()
{
    QFETCH(QString, kind);
    QFETCH(int, height);
    QFETCH(int, margin);
    QFETCH(int, bottomMargin);
    QFETCH(int, spacing);
    QWidget parent;
    parent.resize(600, height);
    ToolContainerWidget* container = nullptr;
    if (kind == QLatin1String("plain"))
        container = new ToolContainerWidget(&parent);
    else if (kind == QLatin1String("screen"))
        container = new DeviceScreenWidget(&parent);
    else
        container = new ToolBoxWidget(&parent);
    container->setMinimumSize(0, 0);
    // The tool box gets a height of 999, unlike its parent's, so margins computed from its own
    // height would fail the comparison. The parent owns the container and deletes it.
    container->resize(300, kind == QLatin1String("toolbox") ? 999 : height);
    QCOMPARE(container->_Margin(), margin);
    QCOMPARE(container->_BottomMargin(), bottomMargin);
    QCOMPARE(container->_Spacing(), spacing);
}

void tst_ToolGridGeometry::toolBoxRowsFollowTheLastTool_data()
{
    QTest::addColumn<int>("highestKey");
    QTest::addColumn<int>("rows");
    QTest::newRow("empty") << 0 << 4;
    QTest::newRow("11") << 11 << 4;
    QTest::newRow("12") << 12 << 4;
    // Key 18 lies in the fourth row of six columns, and one empty row is kept below it, giving 5.
    // Key 11 would need only 3, so the minimum of 4 applies.
    QTest::newRow("18") << 18 << 5;
    QTest::newRow("30") << 30 << 7;
}

void tst_ToolGridGeometry::toolBoxRowsFollowTheLastTool()
{
    QFETCH(int, highestKey);
    QFETCH(int, rows);
    QCOMPARE(ToolGridGeometry::toolBoxRows(highestKey, 6, 4), rows);
    // One gap fewer than there are rows, plus a margin above and below: 5 rows give 400 + 20 + 20
    // = 440.
    QCOMPARE(ToolGridGeometry::toolBoxHeight(rows, 80, 5, 10), rows * 80 + (rows - 1) * 5 + 20);
    // A grid without columns keeps its rows instead of dividing by zero.
    QCOMPARE(ToolGridGeometry::toolBoxRows(highestKey, 0, 4), 4);
}

void tst_ToolGridGeometry::toolBoxGrowsAndShrinksWithItsTiles()
{
    // Declared before its child so that the box is destroyed first; in the other order the
    // viewport would try to delete an object on the stack.
    QWidget viewport;
    viewport.resize(600, 400);
    ToolBoxWidget box(&viewport);
    box.resize(600, 400);
    box.Initialize(6, 4, nullptr, nullptr);
    QCOMPARE(box.rows(), 4);
    const int cellHeight = box.gridGeometry().cellSize().height();
    // Three gaps of 5 and two margins of 10, the values that follow from the viewport's height of
    // 400.
    const int fourRows = 4 * cellHeight + 3 * 5 + 2 * 10;
    QCOMPARE(box.height(), fourRows);

    for (int position = 0; position <= 12; ++position)
        ToolGridFixtures::place(box, position, ToolGridFixtures::tool(100 + position));
    // Position 12 is in the third row, so the fourth is the empty one and the box has not grown
    // yet.
    QCOMPARE(box.rows(), 4);
    ToolWidget* last = ToolGridFixtures::place(box, 18, ToolGridFixtures::tool(118));
    QCOMPARE(box.rows(), 5);
    // A new row makes the box taller by one square and one gap instead of shrinking the squares.
    QCOMPARE(box.gridGeometry().cellSize().height(), cellHeight);
    QCOMPARE(box.height(), fourRows + cellHeight + 5);
    QCOMPARE(box.minimumHeight(), box.height());

    // The highest key drops back to 12, so the added row goes too. The pointer must not be used
    // after this call.
    box.DeleteWidget(last);
    QCOMPARE(box.rows(), 4);
    QCOMPARE(box.height(), fourRows);
    box.Clear();
    QCOMPARE(box.rows(), 4);
    QVERIFY(box.toolWidgets().isEmpty());
    ToolGridFixtures::flushDeletes();
}

void tst_ToolGridGeometry::mainScreenLayout_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<QRect>("toolBox");
    // Tall: the tool box below the screens.
    QTest::newRow("800 x 500") << QSize(800, 500) << QRect(0, 0, 375, 250) << QRect(381, 0, 375, 250)
                               << QRect(0, 256, 756, 244);
    // Too narrow for screens half the height high: they take half the width each.
    QTest::newRow("500 x 500") << QSize(500, 500) << QRect(0, 0, 247, 164) << QRect(253, 0, 247, 164)
                               << QRect(0, 170, 500, 330);
    // Wide: the tool box beside them, ending at the area's right edge.
    QTest::newRow("1200 x 500") << QSize(1200, 500) << QRect(0, 0, 297, 198) << QRect(303, 0, 297, 198)
                                << QRect(606, 0, 594, 500);
}

void tst_ToolGridGeometry::mainScreenLayout()
{
    QFETCH(QSize, area);
    QFETCH(QRect, first);
    QFETCH(QRect, second);
    QFETCH(QRect, toolBox);

    QWidget editor;
    auto* layout = new MainScreenLayout(&editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* screen1 = new QWidget;
    auto* screen2 = new QWidget;
    auto* box = new QWidget;
    layout->addWidget(screen1, 0, 0);
    layout->addWidget(screen2, 0, 1);
    layout->addWidget(box, 1, 0, 1, 2);
    // Sets the geometry directly, so the window need not be shown. With no contents margins the
    // area reaches the placement unreduced.
    layout->setGeometry(QRect(QPoint(0, 0), area));
    QCOMPARE(screen1->geometry(), first);
    QCOMPARE(screen2->geometry(), second);
    QCOMPARE(box->geometry(), toolBox);
    for (QWidget* item : {screen1, screen2, box})
        QVERIFY(QRect(QPoint(0, 0), area).contains(item->geometry()));

    // The static function must give the same rectangles as the layout when called with the same
    // area and spacing.
    const MainScreenLayout::Placement placement = MainScreenLayout::place(QRect(QPoint(0, 0), area), 6);
    QCOMPARE(placement.firstScreen, first);
    QCOMPARE(placement.toolBox, toolBox);
}

void tst_ToolGridGeometry::toolBoxBelowATallerFirstScreen()
{
    // The last argument, 300, exceeds the computed screen height of 250. The screen's rectangle
    // stays as it was, but the tool box starts at 300 + 6 = 306 and keeps 194 pixels instead of
    // 244.
    const MainScreenLayout::Placement placement = MainScreenLayout::place(QRect(0, 0, 800, 500), 6, 300);
    QCOMPARE(placement.firstScreen, QRect(0, 0, 375, 250));
    QCOMPARE(placement.toolBox, QRect(0, 306, 756, 194));
}

QTEST_MAIN(tst_ToolGridGeometry)
#include "tst_ToolGridGeometry.moc"
