#pragma once

// The main window's nine pages for tests: a TestListPage over `source` for
// each list page (its own drop handler) and a label as the device settings page.

#include "AppExtensions.h"
#include "DataSourceInterface.h"
#include "TestListPage.h"

#include <QLabel>

inline AppExtensions testPages(FakeDataSource& source)
{
    auto maker = [&source](QWidget* parent, DataSourceInterface*, DataSourceInterface*) {
        auto* page = new TestListPage(source, parent);
        page->Initialize(false);
        AppPage result;
        result.widget = page;
        result.list = page;
        result.dropHandler = page;
        return result;
    };
    AppExtensions extensions;
    extensions.localColorLibraries = maker;
    extensions.localJobTemplates = maker;
    extensions.localJobs = maker;
    extensions.localUserProfiles = maker;
    extensions.deviceColorLibraries = maker;
    extensions.deviceJobTemplates = maker;
    extensions.deviceJobs = maker;
    extensions.deviceUserProfiles = maker;
    extensions.deviceSettings = [](QWidget* parent, DataSourceInterface*, DataSourceInterface*) {
        AppPage result;
        result.widget = new QLabel(QStringLiteral("settings"), parent);
        return result;
    };
    return extensions;
}
