/*
 * Checks where the window layout puts its widgets and which path a context frame draws around a
 * button. Two of the tests call static functions with plain numbers from their data tables; the
 * others build small widget trees and look at the geometries, items or outline that result. Qt
 * Test runs the rows of a _data function through the test of the same name, so a new case can be a
 * new row.
 */
#include "ContextFrame.h"
#include "MainWindowLayout.h"

#include <QPushButton>
#include <QTest>

// Placement of the main window's areas and the outline of a context frame.
class tst_MainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void framesFollowVisibility();
    void itemAccessOutsideTheList();
    void calloutCorners_data();
    void calloutCorners();
    void nullButtonKeepsOutline();
};

// The odd height shows how halves round: 601 / 2 gives 300, and the rows use 300 - 20 = 280, 300 -
// 10 = 290 and 300 itself.
void tst_MainWindowLayout::placement_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("otherVisible");
    QTest::addColumn<QRect>("expected");

    // Contents 1000 x 601 at (5, 7): h = 300.
    QTest::newRow("local group") << 0 << false << QRect(5, 7, 235, 230);
    QTest::newRow("device group") << 1 << false << QRect(5, 7 + 280, 235, 280);
    QTest::newRow("frame 1 alone") << 2 << false << QRect(5, 7, 1000, 601);
    QTest::newRow("frame 1 with frame 2") << 2 << true << QRect(5, 7, 1000, 290);
    QTest::newRow("frame 2 alone") << 3 << false << QRect(5, 7, 1000, 601);
    QTest::newRow("frame 2 with frame 1") << 3 << true << QRect(5, 7 + 300, 1000, 300);
    // The logo starts 556 below the top and is 49 high, so it ends at 605, four pixels past the
    // contents' 601.
    QTest::newRow("logo reaches below") << 4 << false << QRect(5, 7 + 600 - 44, 70, 49);
    QTest::newRow("generic item unplaced") << 5 << false << QRect();
}

void tst_MainWindowLayout::placement()
{
    QFETCH(int, position);
    QFETCH(bool, otherVisible);
    QFETCH(QRect, expected);
    QCOMPARE(MainWindowLayout::placement(MainWindowLayout::Position(position), QRect(5, 7, 1000, 601), otherVisible),
             expected);
}

void tst_MainWindowLayout::framesFollowVisibility()
{
    QWidget host;
    auto* local = new QWidget(&host);
    auto* first = new ContextFrame(&host);
    auto* second = new ContextFrame(&host);
    auto* layout = new MainWindowLayout(-1);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(local, MainWindowLayout::LocalGroupPosition);
    layout->setContextFrame(first, MainWindowLayout::ContextView1Position);
    layout->setContextFrame(second, MainWindowLayout::ContextView2Position);
    host.setLayout(layout);
    host.resize(1000, 601);
    // Children of a hidden parent are not visible, so the host is shown before the frames'
    // visibility is put to the test.
    host.show();

    second->hide();
    layout->setGeometry(QRect(0, 0, 1000, 601));
    QCOMPARE(first->geometry(), QRect(0, 0, 1000, 601));
    QCOMPARE(local->geometry(), QRect(0, 0, 235, 230));

    // Only the visibility has changed: the same rectangle must now give two halves, with a gap
    // from 290 to 300.
    second->show();
    layout->setGeometry(QRect(0, 0, 1000, 601));
    QCOMPARE(first->geometry(), QRect(0, 0, 1000, 290));
    QCOMPARE(second->geometry(), QRect(0, 300, 1000, 300));
}

void tst_MainWindowLayout::itemAccessOutsideTheList()
{
    MainWindowLayout layout(-1);
    QWidget widget;
    layout.addWidget(&widget, MainWindowLayout::LogoPosition);
    QCOMPARE(layout.count(), 1);
    QVERIFY(layout.itemAt(-1) == nullptr);
    QVERIFY(layout.itemAt(1) == nullptr);
    QVERIFY(layout.takeAt(1) == nullptr);
    QVERIFY(!layout.sizeHint().isValid());
    QVERIFY(!layout.minimumSize().isValid());
    // takeAt() hands the item to the caller, who deletes it; the widget lives on the stack and is
    // not deleted with its item.
    delete layout.takeAt(0);
    QCOMPARE(layout.count(), 0);
}

void tst_MainWindowLayout::calloutCorners_data()
{
    QTest::addColumn<int>("buttonTop");
    QTest::addColumn<qreal>("radius");

    // r = min((by - 6) / 2, 20): 10 for a button at 26, capped at 20 from 46 on.
    QTest::newRow("top 26") << 26 << 10.0;
    QTest::newRow("top 46") << 46 << 20.0;
    QTest::newRow("top 120") << 120 << 20.0;
}

void tst_MainWindowLayout::calloutCorners()
{
    QFETCH(int, buttonTop);
    QFETCH(qreal, radius);

    const QPainterPath path = ContextFrame::calloutPath(QSize(800, 400), QPoint(20, buttonTop), 35);
    // The body's top-left corner curve ends on the column edge at height r.
    bool foundCornerStart = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isLineTo() && qFuzzyCompare(e.x, 235.0) && qFuzzyCompare(e.y, radius))
            foundCornerStart = true;
    }
    QVERIFY(foundCornerStart);
    // The tab spans from 6 left of the button and 6 above it to 6 below it.
    const QRectF bounds = path.boundingRect();
    QCOMPARE(bounds.left(), 14.0);
    QCOMPARE(bounds.right(), 800.0);
    // The second probe lies 4 below the tab's lower edge (35 + 10 against 35 + 6) and left of the
    // body, which starts at 235, so it must be outside.
    QVERIFY(path.contains(QPointF(20, buttonTop + 17)));
    QVERIFY(!path.contains(QPointF(20, buttonTop + 35 + 10)));
    QVERIFY(path.contains(QPointF(500, 390)));
}

void tst_MainWindowLayout::nullButtonKeepsOutline()
{
    QWidget window;
    auto* button = new QPushButton(&window);
    button->setGeometry(20, 60, 200, 35);
    auto* frame = new ContextFrame(&window);
    // With the frame at the window's origin the button's (20, 60) is the same point in both, which
    // gives the left edge 20 - 6 = 14.
    frame->setGeometry(0, 0, 800, 400);
    frame->setButton(button);
    const QPainterPath outline = frame->outline();
    QVERIFY(!outline.isEmpty());
    QCOMPARE(outline.boundingRect().left(), 14.0);
    frame->setButton(nullptr);
    QVERIFY(frame->button() == nullptr);
    QCOMPARE(frame->outline(), outline);
}

QTEST_MAIN(tst_MainWindowLayout)
#include "tst_MainWindowLayout.moc"
