/*
 * Drives a FormListWidget with synthetic mouse, context-menu and drop events and checks what it
 * offers or starts. The menu rules are tested first as a table against the static ItemMenuActions,
 * then through a page that takes its side from its parent's object name. Other tests cover when a
 * move becomes a drag, which rows react to a double click, what a drag carries and how a list
 * without a handler refuses drops. Events are delivered synchronously, so results can be read
 * right after sending.
 */
#include "DragOrigin.h"
#include "ListItemRoles.h"
#include "TestListPage.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

using Actions = QVector<FormListWidget::ItemAction>;

// A list that counts the drags it would start instead of running them.
class CountingList : public FormListWidget
{
public:
    using FormListWidget::FormListWidget;
    // The inherited startDrag would block in the drag's own event loop, and the test could not go
    // on to its next move.
    void startDrag(Qt::DropActions) override { ++drags; }
    int drags = 0;
};

// pos is relative to the viewport, which passes its mouse events to the list. button is the one
// that changed and buttons are those held afterwards, so a move has NoButton for the first and a
// final release has it for the second.
void sendMouse(QWidget* viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

} // namespace

class tst_FormListWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void itemMenuActions_data();
    void itemMenuActions();
    void contextMenuOfARowOnThePageSide_data();
    void contextMenuOfARowOnThePageSide();
    void mouseRules();
    void doubleClickSkipsReadOnlyAndCloudRows();
    void dragPayloadReadsBackInSelectionOrder();
    void listWithoutHandlerTakesNoDrops();
};

void tst_FormListWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// The full local menu has five entries. The read-only flag takes away ReadOnlyAction and
// RenameAction, the cloud flag leaves just DeleteAction, and whatever is in removed is struck out
// as well. On the other sides these flags change nothing. Order counts, since whole vectors are
// compared.
void tst_FormListWidget::itemMenuActions_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("readOnlyOrCloud");
    QTest::addColumn<bool>("cloud");
    QTest::addColumn<int>("type");
    QTest::addColumn<FormListWidget::ItemActions>("removed");
    QTest::addColumn<Actions>("expected");

    using F = FormListWidget;
    const F::ItemActions none;
    QTest::newRow("local writeable library") << int(PageSide::Local) << false << false << 1 << none
        << Actions{F::DeleteAction, F::ReadOnlyAction, F::RenameAction, F::ExportAction, F::DuplicateAction};
    QTest::newRow("local read-only library") << int(PageSide::Local) << true << false << 1 << none
        << Actions{F::DeleteAction, F::ExportAction, F::DuplicateAction};
    QTest::newRow("local cloud library") << int(PageSide::Local) << true << true << 2 << none
        << Actions{F::DeleteAction};
    // Type 3 with both flags false gets the full menu, so the flags decide here and not the type.
    QTest::newRow("local cloud library, missing file, writeable") << int(PageSide::Local) << false << false << 3 << none
        << Actions{F::DeleteAction, F::ReadOnlyAction, F::RenameAction, F::ExportAction, F::DuplicateAction};
    QTest::newRow("local job") << int(PageSide::Local) << false << false << 5 << none
        << Actions{F::DeleteAction, F::ReadOnlyAction, F::RenameAction};
    // As the row above shows, type 5 starts with delete, read-only and rename; striking read-only
    // leaves two. Export and duplicate are in the set too, though this type never had them, and
    // that must not matter.
    QTest::newRow("local job page") << int(PageSide::Local) << false << false << 5
        << F::ItemActions(F::DuplicateAction | F::ExportAction | F::ReadOnlyAction)
        << Actions{F::DeleteAction, F::RenameAction};
    QTest::newRow("local user-profile page") << int(PageSide::Local) << false << false << 6
        << F::ItemActions(F::ReadOnlyAction)
        << Actions{F::DeleteAction, F::RenameAction, F::ExportAction, F::DuplicateAction};
    QTest::newRow("local, rename removed") << int(PageSide::Local) << false << false << 4
        << F::ItemActions(F::RenameAction)
        << Actions{F::DeleteAction, F::ReadOnlyAction, F::ExportAction, F::DuplicateAction};
    QTest::newRow("instrument writeable library") << int(PageSide::Instrument) << false << false << 1 << none
        << Actions{F::DeleteAction, F::DeleteAllAction};
    QTest::newRow("instrument cloud library") << int(PageSide::Instrument) << true << true << 2 << none
        << Actions{F::DeleteAction, F::DeleteAllAction};
    QTest::newRow("instrument job page") << int(PageSide::Instrument) << false << false << 5
        << F::ItemActions(F::DuplicateAction | F::ExportAction | F::ReadOnlyAction)
        << Actions{F::DeleteAction, F::DeleteAllAction};
    QTest::newRow("picker writeable library") << int(PageSide::None) << false << false << 1 << none
        << Actions{F::DeleteAction};
    QTest::newRow("picker cloud library") << int(PageSide::None) << true << true << 2 << none
        << Actions{F::DeleteAction};
}

void tst_FormListWidget::itemMenuActions()
{
    QFETCH(int, side);
    QFETCH(bool, readOnlyOrCloud);
    QFETCH(bool, cloud);
    QFETCH(int, type);
    QFETCH(FormListWidget::ItemActions, removed);
    QFETCH(Actions, expected);
    QCOMPARE(FormListWidget::ItemMenuActions(PageSide::Side(side), readOnlyOrCloud, cloud, type, removed), expected);
}

void tst_FormListWidget::contextMenuOfARowOnThePageSide_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("local") << "ContextView1" << false
                           << QStringList{"Delete", "Set Read Only", "Rename", "Export", "Duplicate"};
    QTest::newRow("local read-only") << "ContextView1" << true << QStringList{"Delete", "Export", "Duplicate"};
    QTest::newRow("instrument") << "ContextView2" << false << QStringList{"Delete", "Delete All"};
    // A name that differs only in case gives neither side, so the menu is the one of
    // PageSide::None: Delete alone.
    QTest::newRow("names compared with case") << "contextview1" << false << QStringList{"Delete"};
}

void tst_FormListWidget::contextMenuOfARowOnThePageSide()
{
    QFETCH(QString, frame);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, texts);

    FakeDataSource source(QStringLiteral("Database"));
    source.colorLibraries = {GeneralListItem{QStringLiteral("Reds"), QString(), GeneralListItem::E_ColorLibrary, readOnly}};
    // Declared before page, its child, so that page is destroyed first. The other way round, the
    // parent would try to delete a page that lives on the stack.
    QWidget context;
    context.setObjectName(frame);
    TestListPage page(source, &context);
    page.Initialize(false);
    context.resize(743, 450);
    page.resize(743, 450);
    context.show();
    page.setListData();
    FormListWidget* list = page.listWidget();
    const QPoint onRow = list->visualItemRect(list->item(0)).center();
    // A real right click brings a press before the context-menu event, so both are sent.
    sendMouse(list->viewport(), QEvent::MouseButtonPress, onRow, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent event(QContextMenuEvent::Mouse, onRow, list->viewport()->mapToGlobal(onRow));
    QCoreApplication::sendEvent(list->viewport(), &event);

    QStringList shown;
    // The menu has to open without blocking, as it is read here while still up. Hiding it
    // afterwards makes the visibility check at the end speak for the second click only.
    for (QAction* action : list->itemMenu()->actions())
        shown << action->text();
    QCOMPARE(shown, texts);
    list->itemMenu()->hide();

    // Over no row nothing is offered.
    const QPoint belowRows(10, list->viewport()->height() - 5);
    sendMouse(list->viewport(), QEvent::MouseButtonPress, belowRows, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent empty(QContextMenuEvent::Mouse, belowRows, list->viewport()->mapToGlobal(belowRows));
    QCoreApplication::sendEvent(list->viewport(), &empty);
    QVERIFY(!list->itemMenu()->isVisible());
}

void tst_FormListWidget::mouseRules()
{
    CountingList list;
    list.addItems({QStringLiteral("Greens"), QStringLiteral("Reds")});
    list.resize(300, 200);
    list.show();
    QWidget* viewport = list.viewport();
    const int distance = QApplication::startDragDistance();
    const QPoint start = list.visualItemRect(list.item(0)).center();

    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(list.currentItem());

    // Shorter than the start distance (horizontal plus vertical): nothing.
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(distance - 1, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(list.drags, 0);
    // Without a held button: nothing, however far.
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(distance * 3, 0), Qt::NoButton, Qt::NoButton);
    QCOMPARE(list.drags, 0);
    // With a start distance of 10, the move by 9 above starts nothing, while this one by 6 and 6
    // adds up to 12 and does, although neither direction reaches 10 alone. The move without a
    // button has not cancelled the press.
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(distance / 2 + 1, distance / 2 + 1), Qt::NoButton,
              Qt::LeftButton);
    QCOMPARE(list.drags, 1);

    // A right press does not move the drag start.
    sendMouse(viewport, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    const QPoint elsewhere = start + QPoint(distance * 4, 0);
    sendMouse(viewport, QEvent::MouseButtonPress, elsewhere, Qt::RightButton, Qt::RightButton);
    // With the same distance of 10, this point is 50 from the left press and 10 from the right
    // one. It starts a drag by either measure and shows that a held right button is enough.
    sendMouse(viewport, QEvent::MouseMove, elsewhere + QPoint(distance, 0), Qt::NoButton, Qt::RightButton);
    QCOMPARE(list.drags, 2);
    sendMouse(viewport, QEvent::MouseButtonRelease, elsewhere, Qt::RightButton, Qt::NoButton);
    // This move tells the two apart: it is 1 from the left press but 39 from the right one. No
    // drag means that the left press is still the start.
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::RightButton);
    QCOMPARE(list.drags, 2);

    // Dragging disabled: nothing.
    list.setDragEnabled(false);
    sendMouse(viewport, QEvent::MouseMove, start + QPoint(distance * 2, 0), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(list.drags, 2);

    // A click on the highlighted row asks for its detail again; over no row it does not.
    QSignalSpy wanted(&list, &FormListWidget::showDetail);
    // The spy is already listening, so the count of 1 below means that this call and the click
    // together ask for the detail just once.
    list.setCurrentRow(0);
    sendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(wanted.count(), 1);
    const QPoint belowRows(10, viewport->height() - 5);
    sendMouse(viewport, QEvent::MouseButtonPress, belowRows, Qt::LeftButton, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, belowRows, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(wanted.count(), 1);
}

void tst_FormListWidget::doubleClickSkipsReadOnlyAndCloudRows()
{
    FakeDataSource source(QStringLiteral("Database"));
    // Cloud is not marked read-only and Locked is an ordinary library, so one has to be turned
    // away by its type and the other by its flag.
    source.colorLibraries = {
        GeneralListItem{QStringLiteral("Cloud"), QString(), GeneralListItem::E_KolvaneLibrary, false},
        GeneralListItem{QStringLiteral("Locked"), QString(), GeneralListItem::E_ColorLibrary, true},
        GeneralListItem{QStringLiteral("Open"), QString(), GeneralListItem::E_ColorLibrary, false},
    };
    TestListPage page(source);
    page.Initialize(false);
    page.resize(743, 450);
    page.show();
    page.setListData();
    FormListWidget* list = page.listWidget();
    QSignalSpy doubleClicked(list, &FormListWidget::sgItemDoubleClicked);
    for (int row = 0; row < list->count(); ++row) {
        const QPoint pos = list->visualItemRect(list->item(row)).center();
        // Qt reports a double click as press, release, double click, release. Trying each row
        // keeps the test independent of the order in which the page lists them.
        sendMouse(list->viewport(), QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
        sendMouse(list->viewport(), QEvent::MouseButtonDblClick, pos, Qt::LeftButton, Qt::LeftButton);
        sendMouse(list->viewport(), QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
    }
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).toString(), QStringLiteral("Open"));
}

void tst_FormListWidget::dragPayloadReadsBackInSelectionOrder()
{
    FakeDataSource local(QStringLiteral("Database"));
    local.colorLibraries = {
        GeneralListItem{QStringLiteral("Blues"), QString(), GeneralListItem::E_ColorLibrary, false},
        GeneralListItem{QStringLiteral("Cloud"), QString(), GeneralListItem::E_KolvaneLibrary, false},
        GeneralListItem{QStringLiteral("Reds"), QString(), GeneralListItem::E_ColorLibrary, false},
    };
    TestListPage page(local);
    page.Initialize(false);
    page.setListData();
    FormListWidget* list = page.listWidget();
    // Select adds a row and keeps the ones selected before, so both rows end up in the drag.
    list->setCurrentRow(2, QItemSelectionModel::Select);
    list->setCurrentRow(1, QItemSelectionModel::Select);

    std::unique_ptr<QMimeData> data(list->createDragData());
    QCOMPARE(data->text(), QStringLiteral("Zuvid Erurary"));
    // The class token travels as decimal digits in a format of its own, beside the items.
    QCOMPARE(data->data(DropEventHandler::ClassTokenFormat()), QByteArray::number(page.ClassToken()));

    QVector<FormListDragData::Item> expected;
    // Taken from selectedItems instead of written out, because Qt promises no order for it; the
    // payload has to follow the same one. The size check keeps two empty lists from passing as
    // equal.
    for (QListWidgetItem* row : list->selectedItems())
        expected.append({row->text(), GeneralListItem::EListItemType(row->data(ListItemRoles::Type).toInt())});
    QCOMPARE(expected.size(), 2);

    DragOrigin::StandIn origin(list);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    DataSourceInterface* source = nullptr;
    QVector<FormListDragData::Item> items;
    QVERIFY(DropEventHandler::ReadDraggedItems(&drop, source, items));
    // The pointer has to be the page's own data source, not an equal copy. The cast gives QCOMPARE
    // two sides of one type.
    QCOMPARE(source, static_cast<DataSourceInterface*>(&local));
    QCOMPARE(items, expected);
}

void tst_FormListWidget::listWithoutHandlerTakesNoDrops()
{
    // The using lines make these protected members callable from the test. A plain QListWidget
    // offers its own item format and the copy action, so a list without a handler has to suppress
    // both.
    class Probe : public FormListWidget
    {
    public:
        using FormListWidget::dropMimeData;
        using FormListWidget::mimeTypes;
        using FormListWidget::supportedDropActions;
    } list;
    QVERIFY(list.mimeTypes().isEmpty());
    QCOMPARE(list.supportedDropActions(), Qt::DropActions(Qt::IgnoreAction));
    QMimeData data;
    // The extension is one that a page's file test accepts; with no handler to ask, the list must
    // still return false.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.cxf"))});
    QVERIFY(!list.dropMimeData(0, &data, Qt::CopyAction));
}

QTEST_MAIN(tst_FormListWidget)
#include "tst_FormListWidget.moc"
