#pragma once

// The main window the instrument-page screenshots start from: the program's
// style and size, the device page installed, the simulated instrument loaded
// and reset. A screenshot sets up the instrument's content, then connects and
// opens the page.

#include "DeviceExtensions.h"
#include "FakeDataSource.h"
#include "MainWindow.h"
#include "ScreenshotSupport.h"
#include "SimulatedInstrument.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QStandardPaths>
#include <QTabWidget>
#include <QtTest>

#include <memory>

class DeviceWindowShot
{
public:
    DeviceWindowShot()
        : extensions(testPages(source))
    {
        installDevice(extensions);
    }

    // Shows the window at the program's size and loads the simulator; on
    // failure the test has failed and `window` or the simulator is not usable.
    void open()
    {
        QStandardPaths::setTestModeEnabled(true);
        ScreenshotSupport::useProgramStyle();
        window = std::make_unique<MainWindow>(extensions);
        QVERIFY(window->DidInitialize());
        window->resize(1418, 821);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QString error;
        QVERIFY2(SimulatedInstrument::load(sim, &error), qPrintable(error));
        sim.Reset();
    }

    // The instrument page once the connection is made (`connect` makes it, so
    // a screenshot can grab the boxes at connection), on the given tab.
    template<typename Connect>
    QWidget* openDevicePage(int tab, Connect connect)
    {
        connect();
        window->form()->DeviceSettingsButton->click();
        QWidget* page = window->page(MainWindow::DeviceSettings);
        if (!page || !page->isVisible())
            return nullptr;
        page->findChild<QTabWidget*>(QStringLiteral("deviceProfileTabWidget"))->setCurrentIndex(tab);
        return page;
    }
    QWidget* openDevicePage(int tab)
    {
        return openDevicePage(tab, [this] { window->checkForInstrument(); });
    }

    FakeDataSource source{QStringLiteral("Database")};
    AppExtensions extensions;
    std::unique_ptr<MainWindow> window;
    OmbrelSimControl sim;
};
