/*
 * Fills a small grid of tool tiles, sends it synthetic mouse or tool-tip events, and reads back
 * the emitted signals, the tiles and the prompts that came up. Dialogs opened on the way are
 * answered from the queue in m_answers, so the answers have to be appended before the click that
 * opens the dialog. init() installs that queue and a new parent widget for each test, and
 * cleanup() takes both away and runs pending deletions. Between them, no test meets the widgets or
 * unused answers of the one before.
 */
#include "DeviceScreenWidget.h"
#include "ToolBoxWidget.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "ToolGridFixtures.h"

#include <QSettings>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

using ToolGridFixtures::tool;

// The tool container: first free square and the plus sign's release and tool
// tip, a full grid, deletion by the tool's identifier, one dialog per click, the
// configuration cycle with a refusing owner, a refused label edit, clearing
// and exporting.
class tst_ToolContainerWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstFreeSquareTakesTheNewTool();
    void fullGridHasNoPlusSign();
    void plusSignSaysWhatItAdds_data();
    void plusSignSaysWhatItAdds();
    void deletingReportsTheToolsIdentifier();
    void reAddedTileOpensOneDialogPerClick();
    void acceptedConfigurationReachesOwnerAndTile();
    void rejectedConfigurationChangesNothing();
    void refusedConfigurationAsksAgain_data();
    void refusedConfigurationAsksAgain();
    void refusedLabelEditReopensItsOwnTile_data();
    void refusedLabelEditReopensItsOwnTile();
    void clearEmptiesTheGrid();
    void exportProposesTheLabelInTheLastFolder();

private:
    // screen1 of 300 x 200 in an editor, with tiles of identifiers 100 + position.
    DeviceScreenWidget* makeScreen(const QList<int>& positions);
    static QPoint centreOf(const QRect& square) { return square.center(); }
    // A point on a tile's image (its label editor takes clicks of its own).
    static QPoint onImage(ToolWidget* tile) { return QPoint(tile->width() / 2, 6); }

    // Parent, and so owner, of the grids made with it; the tests never delete those themselves.
    // Resetting it in cleanup() destroys them with their tiles.
    QScopedPointer<QWidget> m_editor;
    ScriptedPromptAnswerer m_answers;
};

void tst_ToolContainerWidget::initTestCase()
{
    // Test mode sends QStandardPaths to separate locations, away from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // QSettings() without arguments finds its store by the organization and application names, so
    // both must be set before the export test touches ExportDirectory.
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
}

void tst_ToolContainerWidget::init()
{
    // Assigning a new value drops leftover answers and recorded prompts, while the object keeps
    // its address, which is what setAnswerer() is given next.
    m_answers = ScriptedPromptAnswerer();
    Prompt::setAnswerer(&m_answers);
    m_editor.reset(new QWidget);
}

void tst_ToolContainerWidget::cleanup()
{
    // The answerer is withdrawn before the widgets go, so nothing that happens during their
    // destruction can use up scripted answers.
    Prompt::setAnswerer(nullptr);
    m_editor.reset();
    ToolGridFixtures::flushDeletes();
}

// Returns a screen owned by m_editor. Positions must lie in 0 to 5, the six squares of a 3 by 2
// grid; position 3, for example, gets a tile with identifier 103. An empty list gives a grid
// without tiles.
DeviceScreenWidget* tst_ToolContainerWidget::makeScreen(const QList<int>& positions)
{
    auto* screen = new DeviceScreenWidget(m_editor.data());
    screen->setObjectName(QStringLiteral("screen1"));
    screen->Initialize(3, 2, nullptr, nullptr, true, true);
    screen->page = 1;
    screen->resize(300, 200);
    for (int position : positions)
        ToolGridFixtures::place(*screen, position, tool(100 + position));
    m_editor->show();
    return screen;
}

void tst_ToolContainerWidget::firstFreeSquareTakesTheNewTool()
{
    DeviceScreenWidget* screen = makeScreen({0, 1, 3});
    // Starting from -1 shows that the call really wrote the position. With 0, 1 and 3 taken the
    // answer is 2, the gap, not 4 after the last tile.
    int position = -1;
    QVERIFY(screen->DidGetFirstFreePosition(position));
    QCOMPARE(position, 2);
    QSignalSpy create(screen, &ToolContainerWidget::createNewToolSignal);
    // The point comes from the grid's own geometry, so the test holds if margins or square sizes
    // change.
    const QPoint onTwo = centreOf(screen->gridGeometry().rectForPosition(2));
    // A release without a press is enough: the grid acts on the release.
    QTest::mouseRelease(screen, Qt::LeftButton, {}, onTwo);
    QCOMPARE(create.count(), 1);
    QCOMPARE(create.at(0).at(0).toPoint(), onTwo);
    // Any button counts; a free square that is not the first does not.
    QTest::mouseRelease(screen, Qt::RightButton, {}, onTwo);
    QCOMPARE(create.count(), 2);
    // Square 4 is free, but 2 is still the first free one, because nobody answered the signal by
    // adding a tile. The count therefore stays at 2.
    QTest::mouseRelease(screen, Qt::LeftButton, {}, centreOf(screen->gridGeometry().rectForPosition(4)));
    QCOMPARE(create.count(), 2);
}

void tst_ToolContainerWidget::fullGridHasNoPlusSign()
{
    DeviceScreenWidget* screen = makeScreen({0, 1, 2, 3, 4, 5});
    int position = -1;
    QVERIFY(!screen->DidGetFirstFreePosition(position));
    // On failure the position is still written, as the number of squares: 6, one past the last.
    // Callers must go by the return value, not by the number.
    QCOMPARE(position, 6);
    QVERIFY(!screen->_DidGetPositionForPlusSign(position));
    QSignalSpy create(screen, &ToolContainerWidget::createNewToolSignal);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, QPoint(150, 195));
    QCOMPARE(create.count(), 0);
    // A grid of no squares has no free position either.
    ToolContainerWidget empty;
    // Without Initialize() there are no squares, so the search fails and overwrites the 6 from
    // above with 0.
    QVERIFY(!empty.DidGetFirstFreePosition(position));
    QCOMPARE(position, 0);
}

// An empty tip means that the event must be left unaccepted; otherwise the exact text has to be
// showing.
void tst_ToolContainerWidget::plusSignSaysWhatItAdds_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("tip");
    QTest::newRow("tool box") << "toolBox" << "Add a tool to the tool box";
    QTest::newRow("main screen page") << "screen1" << "Add a tool to this screen";
    // No plus sign on the quick tools; the new-tool palette adds nothing.
    QTest::newRow("quick tools") << "quickToolsScreen" << QString();
    QTest::newRow("palette") << "palette" << QString();
}

// The plus sign is drawn, not a button: the pointer resting on its square
// (the first free one) names what a click does; another free square says nothing.
void tst_ToolContainerWidget::plusSignSaysWhatItAdds()
{
    QFETCH(QString, container);
    QFETCH(QString, tip);
    m_editor->resize(600, 400);
    ToolContainerWidget* grid = nullptr;
    if (container == QLatin1String("toolBox")) {
        auto* box = new ToolBoxWidget(m_editor.data());
        box->resize(600, 400);
        box->Initialize(6, 4, nullptr, nullptr);
        grid = box;
    } else if (container == QLatin1String("palette")) {
        grid = new ToolContainerWidget(m_editor.data());
        // The palette gets the same two true flags as screen1 and yet must show no tip, so the
        // flags alone don't decide what the plus sign says.
        grid->Initialize(4, 2, nullptr, nullptr, true, true);
    } else {
        grid = new DeviceScreenWidget(m_editor.data());
        const bool plus = container == QLatin1String("screen1");
        grid->Initialize(3, 2, nullptr, nullptr, plus, plus);
    }
    grid->setObjectName(container);
    if (container != QLatin1String("toolBox"))
        grid->resize(300, 200);
    ToolGridFixtures::place(*grid, 0, tool(100));
    ToolGridFixtures::place(*grid, 1, tool(101));
    m_editor->show();
    // The tool tip is checked for being visible and is placed by global coordinates, so the window
    // has to be on screen first.
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.data()));

    // Tiles lie on 0 and 1, which makes 2 the first free square and the place of the plus sign.
    const QPoint onPlus = centreOf(grid->gridGeometry().rectForPosition(2));
    QHelpEvent overPlus(QEvent::ToolTip, onPlus, grid->mapToGlobal(onPlus));
    // sendEvent() returns after the event was handled, so the accepted flag can be read at once.
    // Events start out accepted; a grid with nothing to say has to end with the flag cleared.
    QApplication::sendEvent(grid, &overPlus);
    if (tip.isEmpty()) {
        QVERIFY(!overPlus.isAccepted());
    } else {
        QVERIFY(overPlus.isAccepted());
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), tip);
    }

    // Square 3 is free as well, but not the first free one. Every container has to leave it
    // without a tip, those with a plus sign included.
    const QPoint elsewhere = centreOf(grid->gridGeometry().rectForPosition(3));
    QHelpEvent overFree(QEvent::ToolTip, elsewhere, grid->mapToGlobal(elsewhere));
    QApplication::sendEvent(grid, &overFree);
    QVERIFY(!overFree.isAccepted());
}

void tst_ToolContainerWidget::deletingReportsTheToolsIdentifier()
{
    DeviceScreenWidget* screen = makeScreen({0, 1});
    // Position 2 and identifier 42 differ on purpose: a signal that carried the position would
    // fail the comparison with 42.
    ToolWidget* tile = ToolGridFixtures::place(*screen, 2, tool(42));
    QSignalSpy deleted(screen, &ToolContainerWidget::deleteToolSignal);
    // Emitted straight from the tile, as if its delete action had been chosen. No answer is
    // queued, since deletion must not ask anything.
    emit tile->sgDeleteTriggered(tile);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(deleted.at(0).at(0).value<ToolContainerWidget*>(), screen);
    QCOMPARE(deleted.at(0).at(1).toInt(), 42);
    QVERIFY(!screen->toolWidgets().contains(2));
    int position = -1;
    QVERIFY(screen->DidGetFirstFreePosition(position));
    QCOMPARE(position, 2);
    QVERIFY(m_answers.prompts().isEmpty());

    // A tile of another container deletes nothing here.
    ToolContainerWidget other;
    other.Initialize(3, 2, nullptr, nullptr, false, false);
    // The stranger sits on position 0, where the screen has a tile of its own. DeleteWidget() must
    // therefore match the tile itself; a match by position would delete the wrong one.
    ToolWidget* stranger = ToolGridFixtures::place(other, 0, tool(7));
    screen->DeleteWidget(stranger);
    QCOMPARE(deleted.count(), 1);
    QCOMPARE(other.toolWidgets().size(), 1);
}

void tst_ToolContainerWidget::reAddedTileOpensOneDialogPerClick()
{
    DeviceScreenWidget* screen = makeScreen({0});
    ToolWidget* tile = screen->toolWidgets().value(0);
    // place() has already added the tile. Adding it again must not connect its signals a second
    // time, or one click would open two dialogs.
    screen->AddToolWidget(tile, 0);
    m_answers.append(QStringLiteral("Cancel"));
    // The spare second answer lets a wrongly opened second dialog close, so that the test fails on
    // the count of prompts.
    m_answers.append(QStringLiteral("Cancel"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, onImage(tile));
    QCOMPARE(m_answers.prompts().size(), 1);
    // The tile counts as the configured one even though its dialog was cancelled.
    QCOMPARE(screen->configuredWidget(), tile);
}

void tst_ToolContainerWidget::acceptedConfigurationReachesOwnerAndTile()
{
    DeviceScreenWidget* screen = makeScreen({0});
    ToolWidget* tile = screen->toolWidgets().value(0);
    ToolGridFixtures::UpdateRecorder updates(screen);
    // An answer names the button, then after the bar the field to set first. The fixture's tool
    // starts with a sample total of 4, so the owner should be told of a change from 4 to 2.
    m_answers.append(QStringLiteral("Ok|sampleAvgSpinBox=2"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, onImage(tile));
    QCOMPARE(updates.count(), 1);
    QCOMPARE(updates.befores.at(0).getColorSettings().getSampleAvgTot(), 4);
    QCOMPARE(updates.afters.at(0).getColorSettings().getSampleAvgTot(), 2);
    QCOMPARE(tile->tool.getColorSettings().getSampleAvgTot(), 2);
    QVERIFY(screen->toolUpdated());
}

void tst_ToolContainerWidget::rejectedConfigurationChangesNothing()
{
    DeviceScreenWidget* screen = makeScreen({0});
    ToolWidget* tile = screen->toolWidgets().value(0);
    ToolGridFixtures::UpdateRecorder updates(screen);
    // The value is changed in the dialog and then cancelled, so the edit must reach neither the
    // owner nor the tile, which keeps its 4.
    m_answers.append(QStringLiteral("Cancel|sampleAvgSpinBox=2"));
    QTest::mouseClick(tile, Qt::LeftButton, {}, onImage(tile));
    QCOMPARE(updates.count(), 0);
    QCOMPARE(tile->tool.getColorSettings().getSampleAvgTot(), 4);
    QVERIFY(!screen->toolUpdated());
}

void tst_ToolContainerWidget::refusedConfigurationAsksAgain_data()
{
    QTest::addColumn<QString>("secondAnswer");
    QTest::addColumn<QString>("tileLabel");
    QTest::addColumn<int>("tileSampleTotal");
    // The second dialog accepted: its tool, which the store took, is the tile's.
    QTest::newRow("second accepted") << "Ok" << "Second" << 2;
    // The second dialog cancelled: the store holds the tool as it was, and so does the tile.
    QTest::newRow("second cancelled") << "Cancel" << "Tool 100" << 4;
}

// The second dialog runs inside the signal sent for the first. When the outer call resumes it
// still holds the refused tool, and must not write it over what the inner dialog decided.
// Accepted, the tile ends as "Second" with 2; cancelled, as "Tool 100" with 4.
void tst_ToolContainerWidget::refusedConfigurationAsksAgain()
{
    QFETCH(QString, secondAnswer);
    QFETCH(QString, tileLabel);
    QFETCH(int, tileSampleTotal);
    DeviceScreenWidget* screen = makeScreen({});
    ToolWidget* tile = ToolGridFixtures::place(*screen, 0, tool(100, Tool::E_Basic, QStringLiteral("Tool 100")));
    // The owner's store refuses the first tool it is given and opens the
    // dialog again on the colour settings; it takes the next one.
    QList<Tool> stored;
    int refusals = 0;
    connect(screen, &ToolContainerWidget::updateToolSignal,
            [&](ToolContainerWidget* container, const Tool&, const Tool& after) {
                // The counter goes up before DisplayTool() is called. The nested signal thus finds
                // 1 and stores the tool, where a later increment would refuse again and again.
                if (refusals++ == 0) {
                    Tool retry = after;
                    retry.setLabel(QStringLiteral("Second"));
                    container->DisplayTool(retry, 1);
                    return;
                }
                stored << after;
            });
    m_answers.append(QStringLiteral("Ok|sampleAvgSpinBox=2"));
    m_answers.append(secondAnswer);
    QTest::mouseClick(tile, Qt::LeftButton, {}, onImage(tile));
    QCOMPARE(m_answers.prompts().size(), 2);
    QCOMPARE(tile->tool.getLabel(), tileLabel);
    QCOMPARE(tile->tool.getColorSettings().getSampleAvgTot(), tileSampleTotal);
    QCOMPARE(stored.size(), secondAnswer == QLatin1String("Ok") ? 1 : 0);
    if (!stored.isEmpty())
        QCOMPARE(stored.first().getLabel(), tile->tool.getLabel());
}

// makeScreen({0, 1}) gives tile 1 the identifier 101, while 999 is on no tile, so that row must
// open no dialog at all.
void tst_ToolContainerWidget::refusedLabelEditReopensItsOwnTile_data()
{
    QTest::addColumn<int>("refusedId");
    QTest::addColumn<int>("dialogs");
    QTest::newRow("tile holds the tool") << 101 << 1;
    QTest::newRow("no tile holds it") << 999 << 0;
}

void tst_ToolContainerWidget::refusedLabelEditReopensItsOwnTile()
{
    QFETCH(int, refusedId);
    QFETCH(int, dialogs);
    DeviceScreenWidget* screen = makeScreen({0, 1});
    ToolWidget* configured = screen->toolWidgets().value(0);
    ToolWidget* edited = screen->toolWidgets().value(1);
    // Tile 0 was configured before.
    m_answers.append(QStringLiteral("Ok"));
    QTest::mouseClick(configured, Qt::LeftButton, {}, onImage(configured));
    QCOMPARE(screen->configuredWidget(), configured);
    // Copied by value, so the later comparison is with the tool as it was before the refused one
    // is shown.
    const Tool configuredTool = configured->tool;

    Tool refused = tool(refusedId, Tool::E_Basic, QStringLiteral("Renamed"));
    m_answers.append(QStringLiteral("Ok|sampleAvgSpinBox=3"));
    // DisplayTool() has to find the tile by the tool's identifier. Falling back on the last
    // configured tile would put "Renamed" and 3 on tile 0. In the 999 row the queued answer stays
    // unused.
    screen->DisplayTool(refused, 1);
    QCOMPARE(m_answers.prompts().size(), 1 + dialogs);
    QCOMPARE(configured->tool.getLabel(), configuredTool.getLabel());
    QCOMPARE(configured->tool.getColorSettings().getSampleAvgTot(), 4);
    if (dialogs == 1) {
        QCOMPARE(screen->configuredWidget(), edited);
        QCOMPARE(edited->tool.getLabel(), QStringLiteral("Renamed"));
        QCOMPARE(edited->tool.getColorSettings().getSampleAvgTot(), 3);
    }
}

void tst_ToolContainerWidget::clearEmptiesTheGrid()
{
    DeviceScreenWidget* screen = makeScreen({0, 2, 5});
    // QPointer turns null when the tile is destroyed, so it can be tested after the deletion.
    QPointer<ToolWidget> tile = screen->toolWidgets().value(2);
    screen->Clear();
    QVERIFY(screen->toolWidgets().isEmpty());
    QVERIFY(!screen->highlightedRect().isValid());
    // The grid is empty straight after Clear(), but the tile objects need be gone only after
    // pending deletions have run.
    ToolGridFixtures::flushDeletes();
    QVERIFY(tile.isNull());
    // A fresh container has no configured tile yet.
    ToolContainerWidget fresh;
    QVERIFY(!fresh.configuredWidget());
    QVERIFY(!fresh.toolUpdated());
}

void tst_ToolContainerWidget::exportProposesTheLabelInTheLastFolder()
{
    DeviceScreenWidget* screen = makeScreen({});
    QList<QString> paths;
    connect(screen, &ToolContainerWidget::exportToolSignal,
            [&](ToolContainerWidget*, const QList<Tool>&, const QString& path) { paths << path; });
    // The setting outlives a run of the test. Without it the proposal has to fall back on the home
    // folder.
    QSettings().remove(QStringLiteral("ExportDirectory"));
    // Cancelled: nothing is remembered or signalled.
    m_answers.append(QStringLiteral("Cancel"));
    screen->ExportTools({tool(1, Tool::E_Basic, QStringLiteral("Gloss"))});
    QVERIFY(paths.isEmpty());
    QVERIFY(m_answers.prompts().last().contains(QDir::homePath() + QStringLiteral("/Gloss")));
    QVERIFY(!QSettings().contains(QStringLiteral("ExportDirectory")));

    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/tools.qjbt");
    m_answers.append(QStringLiteral("Save|") + path);
    // Two tools share no single label, so a fixed file name is proposed in place of one.
    screen->ExportTools({tool(1), tool(2)});
    QCOMPARE(paths, QList<QString>{path});
    QVERIFY(m_answers.prompts().last().contains(QStringLiteral("MultipleToolsExport")));
    // The folder is remembered, not the file path, and only after a save.
    QCOMPARE(QSettings().value(QStringLiteral("ExportDirectory")).toString(), folder.path());
    // An empty list opens no dialog: the count stays at 2, one cancelled and one saved.
    screen->ExportTools({});
    QCOMPARE(m_answers.prompts().size(), 2);
}

QTEST_MAIN(tst_ToolContainerWidget)
#include "tst_ToolContainerWidget.moc"
