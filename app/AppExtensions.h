#pragma once

#include "DeviceMaintenance.h"
#include "InstrumentEdition.h"
#include "JobTemplateEditor.h"

#include <functional>
#include <memory>
#include <vector>

class ColorEntry;
class DataSourceInterface;
class DropEventHandler;
class GeneralListDetailform;
class QProgressDialog;
class QWidget;

// A page plugged into the main window: the widget shown in a context frame,
// the list page behind it (null for the device settings page), the handler
// through which its side's group takes drops (may be null) and what reads
// the page's data again before it is shown (empty: the list is rebuilt), and
// what the page takes part in when an instrument connects.
struct AppPage
{
    QWidget* widget = nullptr;
    GeneralListDetailform* list = nullptr;
    DropEventHandler* dropHandler = nullptr;
    std::function<void()> refresh;
    // The device settings page's part in each new connection (may be null).
    DeviceMaintenance* maintenance = nullptr;
    // The instrument user-profile page takes each connection's edition
    // (tabs and measurement conditions); empty for other pages.
    std::function<void(const InstrumentEdition&)> applyEdition;
    // Connects the page's long procedures to the main window's shared progress
    // dialog; called once, right after the page is made (may be empty).
    std::function<void(QProgressDialog&)> attachProgress;

    // A list page that is its own widget and drop handler.
    template <class Page>
    static AppPage of(Page* page)
    {
        AppPage result;
        result.widget = page;
        result.list = page;
        result.dropHandler = page;
        return result;
    }
};

// What `main` hands the main window from the folders built after app/: the
// pages and the menu commands the main window cannot make itself. Each maker
// is called at most once, when its page is first used (pages are made in any
// order, some never), with the main window as parent, the data source the
// page shows and the local data source, and returns the page initialised. A
// command gets the main window as parent. An empty maker or command leaves
// its button or action disabled.
struct AppExtensions
{
    using PageMaker = std::function<AppPage(QWidget* parent, DataSourceInterface* source, DataSourceInterface* local)>;
    using Command = std::function<void(QWidget* parent)>;

    PageMaker localColorLibraries;
    PageMaker localJobTemplates;
    PageMaker localJobs;
    PageMaker localUserProfiles;
    PageMaker deviceColorLibraries;
    PageMaker deviceJobTemplates;
    PageMaker deviceJobs;
    PageMaker deviceUserProfiles;
    PageMaker deviceSettings;

    // "Import Tools" on the local user-profile page.
    Command importTools;

    // The job-template editor of the local job-template page; none leaves
    // its edit button hidden. Set before the job-template page makers.
    JobTemplateEditorMaker jobTemplateEditor;

    // The colour-entry dialog of the colour-library pages (not owned; it
    // outlives the main window). None: colours are neither added nor edited there.
    ColorEntry* colorEntry = nullptr;

    // What the later folders make for the pages and keep for the whole run
    // (the colour entry above): held here, by the extensions `main` declares
    // before the main window, so it outlives every page.
    std::vector<std::shared_ptr<void>> held;
};
