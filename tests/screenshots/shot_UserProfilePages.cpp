// The main window with both user-profile pages open: the local page with a
// profile created on the computer, beside the instrument page of the
// simulated instrument, each showing its first profile in the detail editor;
// then at the window's first size with both editors on each settings and menu
// tab, and the instrument's first screen with a tile labelled with 20
// characters, more than its tile holds (it ends in "…"); the instrument's
// page when its list does not read, and when its model did not read at the
// connection.

#include "AppExtensions.h"
#include "CommandChannel.h"
#include "MainWindow.h"
#include "ProfilePagesFixture.h"
#include "ProfilesExtensions.h"
#include "ScreenshotSupport.h"
#include "SpectroTestAccess.h"
#include "ToolContainerWidget.h"
#include "ToolWidget.h"
#include "UserProfilesDetail.h"
#include "ui_MainWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QTabWidget>
#include <QtTest>

class shot_UserProfilePages : public QObject
{
    Q_OBJECT

private slots:
    void grab();
};

void shot_UserProfilePages::grab()
{
    ScreenshotSupport::useProgramStyle();
    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));

    ProfilePagesFixture::Sides sides;
    QString error;
    QVERIFY2(sides.open(&error), qPrintable(error));
    QVERIFY(sides.fresh());

    AppExtensions extensions;
    installProfiles(extensions);
    MainWindow window(extensions);
    QVERIFY(window.DidInitialize());
    window.resize(1618, 900);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The window makes its own connection, as when the instrument is plugged
    // in, so that its side shows the instrument's name and pages.
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
    ScriptedPromptAnswerer atConnection({QStringLiteral("Abort")});   // a backup reminder is declined
    Prompt::setAnswerer(&atConnection);
    window.checkForInstrument();
    Prompt::setAnswerer(nullptr);
    // A profile made on the computer, as "Create User Profile" makes it.
    ScriptedPromptAnswerer answers({QStringLiteral("Ok|Alice")});
    Prompt::setAnswerer(&answers);
    window.form()->actionCreate_User_Profile->trigger();
    Prompt::setAnswerer(nullptr);
    window.form()->LocalUserProfilesButton->click();
    window.form()->DeviceUserProfilesButton->click();
    QCoreApplication::processEvents();

    const QList<UserProfilesForm*> pages = window.findChildren<UserProfilesForm*>();
    QCOMPARE(pages.size(), 2);
    for (UserProfilesForm* page : pages) {
        auto* list = page->findChild<QListWidget*>(QStringLiteral("ListWidget"));
        QTRY_VERIFY2(list->count() >= 1, qPrintable(page->dataSource()->SourceName()));
        list->setCurrentRow(0);
        QTRY_VERIFY(page->detail()->isVisible());
    }
    QCoreApplication::processEvents();
    window.repaint();

    const QImage image = window.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(QStringLiteral(OMBREL_SCREENSHOT_DIR "/UserProfilePages.png")));

    // At the window's first size on this screen, both editors on the same tab.
    window.resize(1418, 821);
    ScreenFitter::fit(&window);
    const QList<QPair<int, QString>> tabs = {{2, QStringLiteral("ColorSettings")},
                                             {3, QStringLiteral("FunctionSettings")},
                                             {4, QStringLiteral("Instrument")},
                                             {5, QStringLiteral("EnhancedMainMenu")},
                                             {6, QStringLiteral("QuickMainMenu")}};
    for (const auto& tab : tabs) {
        for (UserProfilesForm* page : pages)
            page->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(tab.first);
        QTest::qWait(100);
        ScreenshotSupport::saveAsShown(window, QStringLiteral("UserProfilePages-%1.png").arg(tab.second));
    }
    for (UserProfilesForm* page : pages)
        page->detail()->findChild<QTabWidget*>(QStringLiteral("tabWidget"))->setCurrentIndex(5);
    auto* screen = pages.last()->detail()->findChild<ToolContainerWidget*>(QStringLiteral("screen1"));
    QVERIFY(screen && !screen->toolWidgets().isEmpty());
    ToolWidget* tile = screen->toolWidgets().first();
    Tool renamed = tile->tool;
    renamed.setLabel(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    tile->setTool(renamed);
    QTest::qWait(100);
    ScreenshotSupport::saveAsShown(window, QStringLiteral("UserProfilePages-LongToolLabel.png"));

    // The instrument's list does not read: the page says so above its empty list.
    UserProfilesForm* device = nullptr;
    for (UserProfilesForm* page : pages)
        if (qobject_cast<InstrumentSource*>(page->dataSource()))
            device = page;
    QVERIFY(device);
    QVERIFY(sides.sim.FaultReply("^UserProfile List$", 1, 0, 0, nullptr));
    ScriptedPromptAnswerer unread({QStringLiteral("Ok")});
    Prompt::setAnswerer(&unread);
    device->setListData();
    Prompt::setAnswerer(nullptr);
    sides.sim.ClearReplyFaults();
    QTest::qWait(100);
    ScreenshotSupport::saveAsShown(window, QStringLiteral("UserProfilePages-unread.png"));

    // The instrument's model gives no answer at the connection: the page
    // says why its settings tabs are not offered.
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
    QVERIFY(sides.sim.FaultReply("^PARAM GET Model$", 0, 0, 1, nullptr));
    Prompt::setAnswerer(&atConnection);
    window.checkForInstrument();
    Prompt::setAnswerer(nullptr);
    sides.sim.ClearReplyFaults();
    auto* list = device->findChild<QListWidget*>(QStringLiteral("ListWidget"));
    QTRY_VERIFY(list->count() >= 1);
    list->setCurrentRow(0);
    QTRY_VERIFY(device->detail()->isVisible());
    QTRY_VERIFY(device->findChild<QLabel*>(QStringLiteral("editionNotice"))
                && device->findChild<QLabel*>(QStringLiteral("editionNotice"))->isVisible());
    QTest::qWait(100);
    ScreenshotSupport::saveAsShown(window, QStringLiteral("UserProfilePages-modelUnread.png"));
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

QTEST_MAIN(shot_UserProfilePages)
#include "shot_UserProfilePages.moc"
