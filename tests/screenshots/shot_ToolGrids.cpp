// The tool grids of a profile editor: the two main-screen pages side by side
// with plus sign and page dots (one tile's 20-character label, wider than the
// tile, ends in "…"), the tool box below them in its scroll area with tiles
// of several types, and the quick-tools screen; a tile of screen 1
// dragged over screen 2 shows its highlighted square. In the program's style.
//
// With OMBREL_SHOT_INTERACTIVE set the window stays open until it is closed,
// for trying the drags with a mouse (or xdotool): each drop's signal is
// printed to stdout as "move <id> -> <container>:<position>" or
// "copy <id> -> <container>:<position>", the squares' centres in screen
// coordinates as "square <container>.<position> <x> <y>", and the window is
// saved every half second as ToolGrids-live.png.

#include "DeviceScreenWidget.h"
#include "DragOrigin.h"
#include "MainScreenLayout.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "SettingsFixtures.h"
#include "ToolBoxWidget.h"

#include <QApplication>
#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMimeData>
#include <QSaveFile>
#include <QScrollArea>
#include <QTimer>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdio>

namespace {

Tool toolOf(int id, Tool::EToolType type, const QString& label)
{
    return Tool(id, type, label, SettingsFixtures::colorSettings(), SettingsFixtures::functionSettings(),
                ActiveFunctionsModel(type));
}

// Everything but the quick tools: an instrument that lacks the quick tools
// for its tool box would refuse them.
class AllButQuickTools : public CopyToolValidator
{
public:
    bool AcceptsToolType(Tool::EToolType type) override
    {
        return type != Tool::E_QuickDensityTV && type != Tool::E_QuickCIELab;
    }
};

} // namespace

class shot_ToolGrids : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void editor();

private:
    void place(ToolContainerWidget* container, int position, const Tool& tool, bool readOnly = false);
    void report(ToolContainerWidget* container);

    AllButQuickTools m_validator;
    int m_nextId = 1000;
};

void shot_ToolGrids::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    ScreenshotSupport::useProgramStyle();
}

void shot_ToolGrids::place(ToolContainerWidget* container, int position, const Tool& tool, bool readOnly)
{
    auto* tile = new ToolWidget(tool, nullptr, readOnly);
    tile->setDataSource(ToolWidget::E_LocalDatabase);
    if (readOnly)
        tile->SetDeleteable(false);
    container->AddToolWidget(tile, position);
    tile->show();
}

void shot_ToolGrids::report(ToolContainerWidget* container)
{
    connect(container, &ToolContainerWidget::UpdatePositionSignal,
            [](Tool& tool, ToolContainerWidget* target, int position) {
                std::printf("move %d -> %s:%d\n", tool.getId(), qPrintable(target->objectName()), position);
                std::fflush(stdout);
            });
    connect(container, &ToolContainerWidget::StoreToolSignal,
            [this](Tool& tool, ToolContainerWidget* target, int position) {
                std::printf("copy %d -> %s:%d\n", tool.getId(), qPrintable(target->objectName()), position);
                std::fflush(stdout);
                tool.setId(m_nextId++);
            });
}

void shot_ToolGrids::editor()
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tool grids"));
    auto* central = new QWidget;
    window.setCentralWidget(central);
    auto* outer = new QHBoxLayout(central);

    auto* mainMenu = new QWidget;
    mainMenu->setObjectName(QStringLiteral("mainMenuWidget"));
    auto* layout = new MainScreenLayout(mainMenu);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* screen1 = new DeviceScreenWidget;
    auto* screen2 = new DeviceScreenWidget;
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("ToolBoxScrollArea"));
    scroll->setWidgetResizable(true);
    // The editor's dark ground shows through the scroll area, as in the program's pages.
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* toolBox = new ToolBoxWidget;
    scroll->setWidget(toolBox);
    toolBox->setAutoFillBackground(false);
    layout->addWidget(screen1, 0, 0);
    layout->addWidget(screen2, 0, 1);
    layout->addWidget(scroll, 1, 0, 1, 2);

    auto* side = new QVBoxLayout;
    auto* quickTitle = new QLabel(QStringLiteral("Quick tools"));
    auto* quick = new DeviceScreenWidget;
    side->addWidget(quickTitle);
    side->addWidget(quick);
    side->addStretch();
    outer->addWidget(mainMenu, 1);
    outer->addLayout(side);

    screen1->setObjectName(QStringLiteral("screen1"));
    screen2->setObjectName(QStringLiteral("screen2"));
    toolBox->setObjectName(QStringLiteral("toolBox"));
    quick->setObjectName(QStringLiteral("quickToolsScreen"));
    for (DeviceScreenWidget* screen : {screen1, screen2, quick}) {
        screen->setFrameShape(QFrame::StyledPanel);
        screen->dataSource = ToolWidget::E_LocalDatabase;
        report(screen);
    }
    screen1->Initialize(3, 2, nullptr, &m_validator, true, true);
    screen1->page = 1;
    screen2->Initialize(3, 2, nullptr, &m_validator, true, true);
    screen2->page = 2;
    quick->Initialize(3, 2, nullptr, &m_validator, false, false);
    quick->setFixedSize(330, 220);
    toolBox->setFrameShape(QFrame::StyledPanel);
    toolBox->dataSource = ToolWidget::E_LocalDatabase;
    report(toolBox);

    window.resize(1280, 660);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    toolBox->Initialize(6, 4, nullptr, nullptr);

    place(screen1, 0, toolOf(1, Tool::E_Basic, QStringLiteral("Basic")));
    place(screen1, 1, toolOf(2, Tool::E_Compare, QStringLiteral("Compare")));
    place(screen1, 2, toolOf(8, Tool::E_Basic, QStringLiteral("MorningPressCheckRun")));
    place(screen1, 3, toolOf(3, Tool::E_AutoPatch, QStringLiteral("Auto Patch")));
    place(screen2, 0, toolOf(4, Tool::E_Search, QStringLiteral("Search Library")));
    place(screen2, 1, toolOf(5, Tool::E_Jobs, QStringLiteral("Jobs")));
    place(quick, 0, toolOf(6, Tool::E_QuickDensityTV, QStringLiteral("Density/TV")), true);
    place(quick, 1, toolOf(7, Tool::E_QuickCIELab, QStringLiteral("CIEL*a*b*")), true);
    int id = 20;
    const QList<QPair<Tool::EToolType, QString>> boxed = {
        {Tool::E_Basic, QStringLiteral("Ink check")},   {Tool::E_Compare, QStringLiteral("Proof vs. print")},
        {Tool::E_Search, QStringLiteral("Find colour")}, {Tool::E_AutoPatch, QStringLiteral("Colour bar")},
        {Tool::E_Basic, QStringLiteral("Paper white")}, {Tool::E_Compare, QStringLiteral("Reference")},
        {Tool::E_Search, QStringLiteral("Spot library")}};
    for (int i = 0; i < boxed.size(); ++i)
        place(toolBox, i, toolOf(id++, boxed.at(i).first, boxed.at(i).second));
    QTest::qWait(100);

    if (qEnvironmentVariableIsSet("OMBREL_SHOT_INTERACTIVE")) {
        // The centre of every square in screen coordinates, for a driver of the mouse.
        for (ToolContainerWidget* grid : std::initializer_list<ToolContainerWidget*>{screen1, screen2, quick, toolBox}) {
            for (int position = 0; position < grid->columns() * grid->rows(); ++position) {
                const QPoint centre = grid->mapToGlobal(grid->gridGeometry().rectForPosition(position).center());
                std::printf("square %s.%d %d %d\n", qPrintable(grid->objectName()), position, centre.x(), centre.y());
            }
        }
        std::fflush(stdout);
        // The window as it is now, every half second.
        QTimer grabber;
        connect(&grabber, &QTimer::timeout, [&window] {
            QSaveFile file(QStringLiteral(OMBREL_SCREENSHOT_DIR "/ToolGrids-live.png"));
            if (file.open(QIODevice::WriteOnly) && window.grab().toImage().save(&file, "PNG"))
                file.commit();
        });
        grabber.start(500);
        QEventLoop loop;
        connect(qApp, &QApplication::lastWindowClosed, &loop, &QEventLoop::quit);
        loop.exec();
        return;
    }

    // The "Auto Patch" tile of screen 1 dragged over the free square 4 of screen 2.
    ToolWidget* dragged = screen1->toolWidgets().value(3);
    QScopedPointer<QMimeData> data(screen1->beginToolDrag(dragged));
    {
        DragOrigin::StandIn origin(screen1);
        const QPoint over = screen2->gridGeometry().rectForPosition(4).center();
        QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen2, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(over, Qt::CopyAction | Qt::MoveAction, data.data(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen2, &move);
        QVERIFY(screen2->highlightedRect().isValid());
    }
    QTest::qWait(200);
    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/ToolGrids.png")));
    screen1->endToolDrag(Qt::IgnoreAction);
}

QTEST_MAIN(shot_ToolGrids)
#include "shot_ToolGrids.moc"
