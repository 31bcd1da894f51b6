/*
 * Sends hand-made drag, drop and file events to real tool containers and checks what their owner
 * is told and where the tiles end up. An Editor supplies the containers, a DropRecorder plays the
 * owner and store behind the target, and drag() or dropFiles() runs the event sequence. The drag's
 * source is set through DragOrigin::StandIn, because no real drag is running. Order matters: a
 * move is reported inside the drop event, a copy only after the DropFollowUp::Drag object is gone
 * and the event loop has turned.
 */
#include "DBSource.h"
#include "DeviceScreenWidget.h"
#include "DragOrigin.h"
#include "DropFollowUp.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ToolBoxWidget.h"
#include "ToolGridFixtures.h"
#include "UserProfileFile.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <optional>

using ToolGridFixtures::tool;

namespace {

// The containers of one profile page's editor, as the editor lays them out.
struct Editor
{
    // Validator and data source apply to the three screens only. The tool box is set up the same
    // way for both kinds of editor.
    explicit Editor(CopyToolValidator* validator, ToolWidget::EToolWidgetDataSource source)
    {
        widget.resize(800, 500);
        screen1 = makeScreen(QStringLiteral("screen1"), validator, source, 1);
        screen2 = makeScreen(QStringLiteral("screen2"), validator, source, 2);
        quick = makeScreen(QStringLiteral("quickToolsScreen"), validator, source, 0);
        quick->SetRenderDots(false);
        // The tool box lies in a viewport of its own, so its parent widget is not the one the
        // screens share.
        viewport = new QWidget(&widget);
        viewport->resize(600, 300);
        toolBox = new ToolBoxWidget(viewport);
        toolBox->setObjectName(QStringLiteral("toolBox"));
        toolBox->resize(600, 300);
        // Every page shows the local tool box.
        toolBox->Initialize(6, 4, nullptr, nullptr);
        // Stays local even in an editor built for the instrument, which is why a drag between the
        // tool boxes of two editors is a move.
        toolBox->dataSource = ToolWidget::E_LocalDatabase;
        widget.show();
    }

    DeviceScreenWidget* makeScreen(const QString& name, CopyToolValidator* validator,
                                   ToolWidget::EToolWidgetDataSource source, unsigned short page)
    {
        auto* screen = new DeviceScreenWidget(&widget);
        screen->setObjectName(name);
        // Page 0 is the quick-tools screen, and the comparison switches both flags off for it;
        // pages 1 and 2 get them on.
        screen->Initialize(3, 2, nullptr, validator, page > 0, page > 0);
        screen->page = page;
        screen->dataSource = source;
        screen->resize(300, 200);
        return screen;
    }

    // Held by value and parent of everything below, so the containers die with the Editor. The
    // pointers that follow own nothing.
    QWidget widget;
    DeviceScreenWidget* screen1 = nullptr;
    DeviceScreenWidget* screen2 = nullptr;
    DeviceScreenWidget* quick = nullptr;
    QWidget* viewport = nullptr;
    ToolBoxWidget* toolBox = nullptr;
};

// What a drop told the target's owner.
struct DropRecorder
{
    // The connections capture this recorder's address. It must not be copied or moved, and has to
    // exist for as long as drops can reach the target.
    explicit DropRecorder(ToolContainerWidget* target)
    {
        QObject::connect(target, &ToolContainerWidget::UpdatePositionSignal,
                         [this](Tool& tool, ToolContainerWidget*, int position) {
                             moves << qMakePair(tool.getId(), position);
                         });
        // The tool arrives by reference, so the identifier written here goes back to the container
        // and shows up on the new tile.
        QObject::connect(target, &ToolContainerWidget::StoreToolSignal,
                         [this](Tool& tool, ToolContainerWidget*, int position) {
                             // The pair is recorded before the identifier changes, so it holds the
                             // source's number. The list has then grown to 1, which makes the
                             // first copy 501, the next 502.
                             copies << qMakePair(tool.getId(), position);
                             // The store gives the copy an identifier of its own.
                             tool.setId(500 + copies.size());
                         });
        QObject::connect(target, &ToolContainerWidget::StoreToolsSignal,
                         [this](QMap<int, Tool> tools) { imports << tools; });
    }
    QList<QPair<int, int>> moves;
    QList<QPair<int, int>> copies;
    QList<QMap<int, Tool>> imports;
};

// The point is in the container's own coordinates, as drag and drop events expect. The position
// must exist in that container's grid.
QPoint centreOf(ToolContainerWidget* container, int position)
{
    return container->gridGeometry().rectForPosition(position).center();
}

} // namespace

// Tool drags between the containers of one editor and of the two profile
// pages, driven by synthetic drag events with the drag's source stood in for,
// and tool files dropped from outside.
class tst_ToolDrops : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void tileDrag_data();
    void tileDrag();
    void movedTileBelongsToItsNewScreen();
    void copyKeepsTheSourceTileAndTakesTheStoresIdentifier();
    void copyIntoAReloadedToolBoxShowsOneTile();
    void copyIsStoredAfterTheDragMoveAtOnce();
    void refusedByTheValidatorAtEntry();
    void quickToolsScreenTakesAndGivesNothing();
    void movingOverTakenAndFreeSquares();
    void toolFilesAreImportedInOrder();
    void notAllToolFilesAreRefused_data();
    void notAllToolFilesAreRefused();
    void unreadableToolFileSaysWhy();

private:
    // Runs a drag of `tile` from `source` to `point` of `target` the way the
    // drag run would: entry, one move, the drop, and the source's ending; then
    // what the drop left for after the drag. Returns the drop's action
    // (IgnoreAction: refused).
    Qt::DropAction drag(ToolContainerWidget* source, ToolWidget* tile, ToolContainerWidget* target, QPoint point,
                        QObject* standIn, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                        bool* enterAccepted = nullptr);
    Qt::DropAction dropFiles(ToolContainerWidget* target, const QStringList& paths, bool* enterAccepted);
    QString toolFile(const QString& name, const QList<Tool>& tools);

    // Serves as the validator of the local screens; it takes the tools that these tests drop
    // there.
    DBSource m_local;
    QScopedPointer<InstrumentSource> m_instrument;
    ScriptedPromptAnswerer m_answers;
    // Shared by all tests of the class and removed with it, so tests writing different content
    // need different file names.
    QTemporaryDir m_files;
};

void tst_ToolDrops::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_files.isValid());
    // An instrument whose features were not read takes no tool type.
    m_instrument.reset(new InstrumentSource(nullptr));
}

void tst_ToolDrops::init()
{
    // Prompts are counted from zero in every test, so recorded prompts and unused answers have to
    // go first.
    m_answers = ScriptedPromptAnswerer();
    Prompt::setAnswerer(&m_answers);
}

void tst_ToolDrops::cleanup()
{
    Prompt::setAnswerer(nullptr);
    // The editors are locals of the tests and already gone here; this runs the deletions still
    // pending.
    ToolGridFixtures::flushDeletes();
}

Qt::DropAction tst_ToolDrops::drag(ToolContainerWidget* source, ToolWidget* tile, ToolContainerWidget* target,
                                   QPoint point, QObject* standIn, Qt::KeyboardModifiers modifiers,
                                   bool* enterAccepted)
{
    // The events below only borrow the mime data, so it is held here until the function returns. A
    // source that gives nothing away returns null, and the drag ends before any event is sent.
    QScopedPointer<QMimeData> data(source->beginToolDrag(tile));
    if (!data)
        return Qt::IgnoreAction;
    // Marks a drag as running. The optional allows its end to be set by hand further down, before
    // the function's scope closes.
    std::optional<DropFollowUp::Drag> running(std::in_place);
    // Names the widget that the target takes for the drag's source. Null stands for a drag from
    // outside the program.
    DragOrigin::StandIn origin(standIn);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, offered, data.data(), Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (enterAccepted)
        *enterAccepted = enter.isAccepted();
    Qt::DropAction result = Qt::IgnoreAction;
    // Follows Qt's sequence: a widget that refuses the entry gets neither move nor drop, and a
    // refused move is followed by a leave.
    if (enter.isAccepted()) {
        QDragMoveEvent move(point, offered, data.data(), Qt::LeftButton, modifiers);
        QApplication::sendEvent(target, &move);
        if (move.isAccepted()) {
            QDropEvent drop(point, offered, data.data(), Qt::LeftButton, modifiers);
            QApplication::sendEvent(target, &drop);
            // The action counts only if the drop was accepted. A refused event may still carry a
            // proposed action, which would look like success.
            if (drop.isAccepted())
                result = drop.dropAction();
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(target, &leave);
        }
    }
    // The source is told the result first, then the drag is marked as over, and only then does the
    // event loop turn, which is when a copy left by the drop gets stored. Without the last step
    // the copy tests would see no tile.
    source->endToolDrag(result);
    running.reset();
    QCoreApplication::processEvents();
    return result;
}

// Unlike drag(), this needs a valid enterAccepted pointer. It doesn't turn the event loop either,
// so the callers see imports that were signalled within the drop itself.
Qt::DropAction tst_ToolDrops::dropFiles(ToolContainerWidget* target, const QStringList& paths, bool* enterAccepted)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // No widget of the program is the source, as with files from a file manager.
    DragOrigin::StandIn origin(nullptr);
    const QPoint point = centreOf(target, 4);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    *enterAccepted = enter.isAccepted();
    // A drop arrives only after an accepted entry; send it anyway to see it refused.
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

QString tst_ToolDrops::toolFile(const QString& name, const QList<Tool>& tools)
{
    const QString path = m_files.filePath(name);
    // The name may contain a folder, as in "x.qjbt.d/readme", which has to exist before the file
    // can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    // A failed write only warns and the path is returned all the same; the test then fails at its
    // own check, with the reason in the log.
    if (!UserProfileFile::writeToolFile(path, tools, &error))
        qWarning() << error;
    return path;
}

void tst_ToolDrops::tileDrag_data()
{
    // Containers are named as page and object, such as "local.screen1", and looked up in
    // tileDrag(). The one special name is "outside".
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("action");
    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    QTest::newRow("within screen1") << "local.screen1" << "local.screen1" << none << int(Qt::MoveAction);
    QTest::newRow("within screen1, Ctrl") << "local.screen1" << "local.screen1" << ctrl << int(Qt::MoveAction);
    QTest::newRow("screen1 to screen2") << "local.screen1" << "local.screen2" << none << int(Qt::MoveAction);
    QTest::newRow("tool box to screen1") << "local.toolBox" << "local.screen1" << none << int(Qt::CopyAction);
    QTest::newRow("tool box to screen1, Ctrl") << "local.toolBox" << "local.screen1" << ctrl << int(Qt::CopyAction);
    QTest::newRow("screen1 to tool box, Ctrl") << "local.screen1" << "local.toolBox" << ctrl << int(Qt::CopyAction);
    // Leaving one page's screen for the other page's goes from one store to another, so the tile
    // is copied even between containers of the same kind.
    QTest::newRow("instrument page to local screen") << "instrument.screen1" << "local.screen2" << none
                                                     << int(Qt::CopyAction);
    QTest::newRow("between the pages' tool boxes") << "instrument.toolBox" << "local.toolBox" << none
                                                   << int(Qt::MoveAction);
    QTest::newRow("from outside the program") << "outside" << "local.screen1" << none << int(Qt::IgnoreAction);
}

void tst_ToolDrops::tileDrag()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, modifiers);
    QFETCH(int, action);
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    Editor instrument(m_instrument.data(), ToolWidget::E_Instrument);
    // Whatever does not start with "instrument" is local, and whatever ends in neither "toolBox"
    // nor "screen2" means screen1. A misspelt name in the data would thus quietly test screen1.
    auto container = [&](const QString& name) -> ToolContainerWidget* {
        Editor& editor = name.startsWith(QLatin1String("instrument")) ? instrument : local;
        if (name.endsWith(QLatin1String("toolBox")))
            return editor.toolBox;
        return name.endsWith(QLatin1String("screen2")) ? editor.screen2 : editor.screen1;
    };
    ToolContainerWidget* source = container(from == QLatin1String("outside") ? QStringLiteral("local.screen2") : from);
    ToolContainerWidget* target = container(to);
    ToolWidget* tile = ToolGridFixtures::place(*source, 0, tool(7));
    DropRecorder told(target);

    const QPoint point = centreOf(target, 4);
    QObject* standIn = from == QLatin1String("outside") ? nullptr : source;
    const Qt::DropAction result = drag(source, tile, target, point, standIn, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(result), action);
    switch (Qt::DropAction(action)) {
    case Qt::MoveAction:
        // The owner hears of identifier 7 at position 4, and the very same tile object now belongs
        // to the target, as its child too.
        QCOMPARE(told.moves, (QList<QPair<int, int>>{{7, 4}}));
        QVERIFY(told.copies.isEmpty());
        QCOMPARE(target->toolWidgets().value(4), tile);
        QCOMPARE(tile->parentWidget(), target);
        if (source != target)
            QVERIFY(!source->toolWidgets().contains(0));
        break;
    case Qt::CopyAction:
        QVERIFY(told.moves.isEmpty());
        QCOMPARE(told.copies, (QList<QPair<int, int>>{{7, 4}}));
        QCOMPARE(source->toolWidgets().value(0), tile);
        // A copy needs a tile object of its own, and the source keeps the original.
        QVERIFY(target->toolWidgets().value(4) != tile);
        // 501 is the identifier that DropRecorder wrote into the tool for a first copy. A 7 here
        // would mean the store's answer was lost.
        QCOMPARE(target->toolWidgets().value(4)->tool.getId(), 501);
        QCOMPARE(target->toolWidgets().value(4)->dataSource(), target->dataSource);
        break;
    default:
        QVERIFY(told.moves.isEmpty() && told.copies.isEmpty());
        QCOMPARE(source->toolWidgets().value(0), tile);
        QVERIFY(!target->toolWidgets().contains(4));
        break;
    }
    // Holds for all three outcomes: a highlight left behind would mark a square with no drag above
    // it.
    QVERIFY(!target->highlightedRect().isValid());
}

void tst_ToolDrops::movedTileBelongsToItsNewScreen()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* tile = ToolGridFixtures::place(*local.screen1, 0, tool(7));
    QCOMPARE(drag(local.screen1, tile, local.screen2, centreOf(local.screen2, 2), local.screen1), Qt::MoveAction);
    int position = -1;
    // The moved tile left square 0, which must count as free again at once.
    QVERIFY(local.screen1->DidGetFirstFreePosition(position));
    QCOMPARE(position, 0);
    // One click, one dialog, opened by screen2.
    m_answers.append(QStringLiteral("Cancel"));
    // The second answer waits for the second click. If screen1 were still connected to the tile,
    // the first click would use up both and the count would be 2.
    m_answers.append(QStringLiteral("Cancel"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 6));
    QCOMPARE(m_answers.prompts().size(), 1);
    QCOMPARE(local.screen2->configuredWidget(), tile);
    QVERIFY(!local.screen1->configuredWidget());
    // Moving it within screen2 adds no second connection.
    QCOMPARE(drag(local.screen2, tile, local.screen2, centreOf(local.screen2, 5), local.screen2), Qt::MoveAction);
    // After a move within screen2 one more click brings the count from 1 to 2; a doubled
    // connection would bring it to 3.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, 6));
    QCOMPARE(m_answers.prompts().size(), 2);
}

void tst_ToolDrops::copyKeepsTheSourceTileAndTakesTheStoresIdentifier()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* tile = ToolGridFixtures::place(*local.toolBox, 3, tool(7, Tool::E_Search, QStringLiteral("Find")));
    DropRecorder told(local.screen1);
    QCOMPARE(drag(local.toolBox, tile, local.screen1, centreOf(local.screen1, 1), local.toolBox), Qt::CopyAction);
    QCOMPARE(local.toolBox->toolWidgets().value(3), tile);
    ToolWidget* copy = local.screen1->toolWidgets().value(1);
    QVERIFY(copy);
    // The new tile has the store's 501 and the old one, checked below, still 7. The store
    // therefore wrote to a copy of the tool, not to the dragged tile's own.
    QCOMPARE(copy->tool.getId(), 501);
    QCOMPARE(copy->tool.getLabel(), QStringLiteral("Find"));
    // The copy takes its location from the container it landed in, not from the tool box it came
    // from.
    QCOMPARE(copy->location(), ToolWidget::E_DeviceScreen);
    QCOMPARE(tile->tool.getId(), 7);
}

// Reloading inside the signal already places a tile for the stored tool on square 8. The container
// has to notice this after the signal returns, or the tool would show twice.
void tst_ToolDrops::copyIntoAReloadedToolBoxShowsOneTile()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* tile = ToolGridFixtures::place(*local.screen1, 0, tool(7));
    // The owner stores the tool and reloads the tool box from its slot.
    connect(local.toolBox, &ToolContainerWidget::StoreToolSignal,
            [&](Tool& stored, ToolContainerWidget* box, int position) {
                stored.setId(600);
                box->Clear();
                ToolGridFixtures::place(*box, position, stored);
            });
    QCOMPARE(drag(local.screen1, tile, local.toolBox, centreOf(local.toolBox, 8), local.screen1), Qt::CopyAction);
    ToolGridFixtures::flushDeletes();
    QCOMPARE(local.toolBox->toolWidgets().size(), 1);
    QCOMPARE(local.toolBox->toolWidgets().value(8)->tool.getId(), 600);
    // Counting child widgets also finds a tile that has dropped out of the grid but still exists,
    // which toolWidgets() would miss. Pending deletions must have run first, since Clear() may
    // leave old tiles waiting.
    QCOMPARE(local.toolBox->findChildren<ToolWidget*>().size(), 1);
    QCOMPARE(local.screen1->toolWidgets().value(0), tile);
}

// A copy goes to another store of tools, the instrument's perhaps: it is
// stored, and its tile placed, once the drag has ended, not inside the drag's
// own event loop. A move stays within one store and takes the tile at the drop.
void tst_ToolDrops::copyIsStoredAfterTheDragMoveAtOnce()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* boxed = ToolGridFixtures::place(*local.toolBox, 3, tool(7, Tool::E_Search, QStringLiteral("Find")));
    ToolWidget* shown = ToolGridFixtures::place(*local.screen1, 0, tool(8));
    DropRecorder toScreen(local.screen1);
    DropRecorder toOther(local.screen2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    auto dropOnto = [&](ToolContainerWidget* source, ToolWidget* tile, ToolContainerWidget* target, int position) {
        QScopedPointer<QMimeData> data(source->beginToolDrag(tile));
        DragOrigin::StandIn origin(source);
        const QPoint point = centreOf(target, position);
        QDragEnterEvent enter(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDragMoveEvent move(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QDropEvent drop(point, offered, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        const Qt::DropAction result = drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
        // Turns the event loop while the drag still counts as running; even that must not release
        // the copy.
        QCoreApplication::processEvents();
        return result;
    };

    {
        DropFollowUp::Drag running;
        QCOMPARE(dropOnto(local.toolBox, boxed, local.screen1, 1), Qt::CopyAction);
        // The drop has already answered CopyAction, yet the owner has heard nothing and square 1
        // is still empty.
        QVERIFY(toScreen.copies.isEmpty());
        QVERIFY(!local.screen1->toolWidgets().contains(1));
        local.toolBox->endToolDrag(Qt::CopyAction);
    }
    // The end of the drag does not store the copy directly either; it takes the next turn of the
    // event loop.
    QVERIFY(toScreen.copies.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(toScreen.copies, (QList<QPair<int, int>>{{7, 1}}));
    QVERIFY(local.screen1->toolWidgets().value(1));
    QCOMPARE(local.screen1->toolWidgets().value(1)->tool.getId(), 501);
    QCOMPARE(local.toolBox->toolWidgets().value(3), boxed);

    {
        DropFollowUp::Drag running;
        QCOMPARE(dropOnto(local.screen1, shown, local.screen2, 2), Qt::MoveAction);
        // Checked while the drag is still marked as running: the move has been reported and the
        // tile has changed screens before endToolDrag().
        QCOMPARE(toOther.moves, (QList<QPair<int, int>>{{8, 2}}));
        QCOMPARE(local.screen2->toolWidgets().value(2), shown);
        local.screen1->endToolDrag(Qt::MoveAction);
    }
}

void tst_ToolDrops::refusedByTheValidatorAtEntry()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    Editor instrument(m_instrument.data(), ToolWidget::E_Instrument);
    ToolWidget* tile = ToolGridFixtures::place(*local.screen1, 0, tool(7));
    DropRecorder told(instrument.screen1);
    // Starts as true, so the check below passes only if the entry event was sent and refused.
    bool entered = true;
    // The instrument's features were not read, so its validator takes no type. A local tile would
    // have to be copied there and is turned away on entry, before any square is considered.
    QCOMPARE(drag(local.screen1, tile, instrument.screen1, centreOf(instrument.screen1, 1), local.screen1,
                  Qt::NoModifier, &entered),
             Qt::IgnoreAction);
    QVERIFY(!entered);
    QVERIFY(told.copies.isEmpty() && told.moves.isEmpty());
    QCOMPARE(local.screen1->toolWidgets().value(0), tile);
    // Within the instrument's own editor the tile still moves.
    ToolWidget* own = ToolGridFixtures::place(*instrument.screen2, 0, tool(8));
    // The same validator would refuse this tile as well, but screen2 and screen1 of one editor
    // share a store, and a move does not ask it.
    QCOMPARE(drag(instrument.screen2, own, instrument.screen1, centreOf(instrument.screen1, 1), instrument.screen2),
             Qt::MoveAction);
}

void tst_ToolDrops::quickToolsScreenTakesAndGivesNothing()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* quickTool = ToolGridFixtures::place(*local.quick, 0, tool(1, Tool::E_QuickCIELab));
    ToolWidget* tile = ToolGridFixtures::place(*local.screen1, 0, tool(7));
    DropRecorder toScreen(local.screen1);
    DropRecorder toQuick(local.quick);
    // Out of the quick tools, into them and within them, each with and without Ctrl. The recorders
    // gather over all rounds and must still be empty after the loop.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(Qt::NoModifier),
                                            Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        QCOMPARE(drag(local.quick, quickTool, local.screen1, centreOf(local.screen1, 1), local.quick, modifiers),
                 Qt::IgnoreAction);
        QCOMPARE(drag(local.screen1, tile, local.quick, centreOf(local.quick, 1), local.screen1, modifiers),
                 Qt::IgnoreAction);
        QCOMPARE(drag(local.quick, quickTool, local.quick, centreOf(local.quick, 4), local.quick, modifiers),
                 Qt::IgnoreAction);
    }
    QVERIFY(toScreen.moves.isEmpty() && toScreen.copies.isEmpty());
    QVERIFY(toQuick.moves.isEmpty() && toQuick.copies.isEmpty());
    QCOMPARE(local.quick->toolWidgets().value(0), quickTool);
    QCOMPARE(local.screen1->toolWidgets().value(0), tile);
}

void tst_ToolDrops::movingOverTakenAndFreeSquares()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    ToolWidget* tile = ToolGridFixtures::place(*local.screen1, 0, tool(7));
    ToolGridFixtures::place(*local.screen1, 1, tool(8));
    ToolWidget* boxed = ToolGridFixtures::place(*local.toolBox, 0, tool(9));
    ToolGridFixtures::place(*local.toolBox, 1, tool(10));

    // Begun by hand instead of through drag(), so that several moves can be sent within a single
    // drag.
    QScopedPointer<QMimeData> data(local.screen1->beginToolDrag(tile));
    DragOrigin::StandIn origin(local.screen1);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(centreOf(local.screen1, 3), offered, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(local.screen1, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent overTaken(centreOf(local.screen1, 1), offered, data.data(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(local.screen1, &overTaken);
    // Refusing a move over a taken square does not end the drag: the free squares after it are
    // accepted again without a new entry.
    QVERIFY(!overTaken.isAccepted());
    QVERIFY(!local.screen1->highlightedRect().isValid());
    // Square 0 is where the dragged tile came from; it counts as free while the drag runs, so the
    // tile can be put back.
    for (int position : {3, 5, 0}) {
        QDragMoveEvent overFree(centreOf(local.screen1, position), offered, data.data(), Qt::LeftButton,
                                Qt::NoModifier);
        QApplication::sendEvent(local.screen1, &overFree);
        QVERIFY(overFree.isAccepted());
        QCOMPARE(local.screen1->highlightedRect(), local.screen1->gridGeometry().rectForPosition(position));
    }
    QDragLeaveEvent leave;
    QApplication::sendEvent(local.screen1, &leave);
    QVERIFY(!local.screen1->highlightedRect().isValid());
    // An ignored drag has to leave the tile on its old square.
    local.screen1->endToolDrag(Qt::IgnoreAction);
    QCOMPARE(local.screen1->toolWidgets().value(0), tile);

    // The tool box refuses a taken square only at the drop; both tiles stay.
    DropRecorder told(local.toolBox);
    QCOMPARE(drag(local.toolBox, boxed, local.toolBox, centreOf(local.toolBox, 1), local.toolBox), Qt::IgnoreAction);
    QVERIFY(told.moves.isEmpty());
    QCOMPARE(local.toolBox->toolWidgets().value(0), boxed);
    // Two tiles are still in the box, so the refused drop neither replaced the one on square 1 nor
    // lost the dragged one.
    QCOMPARE(local.toolBox->toolWidgets().size(), 2);
}

void tst_ToolDrops::toolFilesAreImportedInOrder()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    const QString first = toolFile(QStringLiteral("first.qjbt"), {tool(1, Tool::E_Basic, QStringLiteral("One"))});
    const QString second = toolFile(QStringLiteral("second.qjbt"), {tool(2, Tool::E_Compare, QStringLiteral("Two")),
                                                                   tool(3, Tool::E_Search, QStringLiteral("Three"))});
    DropRecorder told(local.screen2);
    bool entered = false;
    QCOMPARE(dropFiles(local.screen2, {first, second}, &entered), Qt::CopyAction);
    QVERIFY(entered);
    // One signal comes for each file, in the order of the dropped paths, and not one merged map
    // for all of them.
    QCOMPARE(told.imports.size(), 2);
    QCOMPARE(told.imports.at(0).size(), 1);
    QCOMPARE(told.imports.at(0).first().getLabel(), QStringLiteral("One"));
    QCOMPARE(told.imports.at(1).size(), 2);
    // A QMap is sorted by key, so last() is the tool with the highest key: "Three", which was
    // written second in its file.
    QCOMPARE(told.imports.at(1).last().getLabel(), QStringLiteral("Three"));
    QVERIFY(m_answers.prompts().isEmpty());
}

void tst_ToolDrops::notAllToolFilesAreRefused_data()
{
    QTest::addColumn<QStringList>("names");
    // The files are all written by toolFile() with a valid tool in them, notes.txt included, so
    // nothing but the name can cause the refusal. One wrong name refuses the whole drop, the
    // suffix must end the name, and its case counts.
    QTest::newRow("tool file with a text file") << QStringList{"good.qjbt", "notes.txt"};
    QTest::newRow("file in a folder named like a tool file") << QStringList{"x.qjbt.d/readme"};
    QTest::newRow("suffix in capitals") << QStringList{"T.QJBT"};
}

void tst_ToolDrops::notAllToolFilesAreRefused()
{
    QFETCH(QStringList, names);
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    QStringList paths;
    for (const QString& name : names)
        paths << toolFile(name, {tool(1)});
    DropRecorder told(local.screen1);
    // True at first, so that only a refused entry can clear it.
    bool entered = true;
    QCOMPARE(dropFiles(local.screen1, paths, &entered), Qt::IgnoreAction);
    QVERIFY(!entered);
    QVERIFY(told.imports.isEmpty());
}

void tst_ToolDrops::unreadableToolFileSaysWhy()
{
    Editor local(&m_local, ToolWidget::E_LocalDatabase);
    const QString bad = m_files.filePath(QStringLiteral("bad.qjbt"));
    QFile file(bad);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[FileSettings]\n[ToolSettings]\nTool1=Label_Broken_Type_77\n");
    // Closed before the drop, so that the content is on disk when the container reads the file.
    file.close();
    DropRecorder told(local.toolBox);
    bool entered = false;
    // The drop's action is left unchecked. What counts is that the entry was accepted, as the name
    // has the right suffix, and that the broken content then leads to a message and not to an
    // import.
    dropFiles(local.toolBox, {bad}, &entered);
    QVERIFY(entered);
    QVERIFY(told.imports.isEmpty());
    QCOMPARE(m_answers.prompts().size(), 1);
    // The message has to name the file, since several can be dropped together. On failure the test
    // prints the message it got.
    QVERIFY2(m_answers.prompts().first().contains(QStringLiteral("bad.qjbt")), qPrintable(m_answers.prompts().first()));
}

QTEST_MAIN(tst_ToolDrops)
#include "tst_ToolDrops.moc"
