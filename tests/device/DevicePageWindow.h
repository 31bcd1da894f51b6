#pragma once

#include "AppExtensions.h"
#include "CommandChannel.h"
#include "DeviceExtensions.h"
#include "DeviceProfileDetail.h"
#include "InstrumentSource.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "ScriptedPromptAnswerer.h"
#include "SimulatedInstrument.h"
#include "Spectro.h"
#include "SpectroTestAccess.h"
#include "TestPages.h"
#include "ui_MainWindow.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

// The main window with the test pages and the instrument's pages, connected
// to the simulated instrument (the backup reminder of a new instrument
// declined) and showing the device settings page: where a test presses that
// page's buttons as an operator would.
class DevicePageWindow
{
public:
    // Once per test program: the settings of a test run, the simulator loaded.
    bool load(QString* error)
    {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
        QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
        QSettings().clear();
        return SimulatedInstrument::load(sim, error);
    }

    // Before each test: a new instrument, the window on its device settings
    // page; false when the page is not shown.
    bool open()
    {
        sim.Reset();
        AppExtensions extensions = testPages(m_source);
        installDevice(extensions);
        window = std::make_unique<MainWindow>(extensions);
        if (!window->DidInitialize())
            return false;
        window->show();
        ScriptedPromptAnswerer connecting({QStringLiteral("Abort")});
        Prompt::setAnswerer(&connecting);
        window->checkForInstrument();
        Prompt::setAnswerer(nullptr);
        if (!InstrumentSource::isConnected())
            return false;
        window->form()->DeviceSettingsButton->click();
        page = qobject_cast<DeviceProfileDetail*>(window->page(MainWindow::DeviceSettings));
        return page != nullptr;
    }

    // After each test: the window gone and the instrument let go.
    void close()
    {
        Prompt::setAnswerer(nullptr);
        page = nullptr;
        window.reset();
        if (SpectroTestAccess::Disconnect(spectro))
            CommandChannel::disconnect();
    }

    OmbrelSimControl sim;
    std::unique_ptr<MainWindow> window;
    DeviceProfileDetail* page = nullptr;

private:
    FakeDataSource m_source{QStringLiteral("Database")};
};
