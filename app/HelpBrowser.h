#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class HelpBrowser;
}

// A plain window beside the main window that shows one page of the HTML
// documentation in the application folder, in the interface language when
// the documentation has that translation and in English otherwise. It is
// never modal and never ends the program when closed; closing only hides it.
// The web view comes from the module "libOmbrelHelpView.so" beside the
// program, opened with the first page shown, so a program that never opens
// the help never loads the web engine. Without the module the pages show in
// a plain text browser.
class HelpBrowser : public QDialog
{
    Q_OBJECT

public:
    // The window has no parent: it stands beside the window that opens it.
    explicit HelpBrowser(QWidget* parent = nullptr);
    ~HelpBrowser() override;

    // Before the application object exists: the settings the web view needs.
    // The shared OpenGL contexts; and, for a process running as root, where
    // the web engine refuses its sandbox, the sandbox is switched off.
    static void PrepareApplication();

    // The file that shows `page` (a name relative to a documentation folder,
    // such as "index.html") for the interface language `language`: the
    // folder of the whole locale name ("Zelotrak_HELP_de_DE") when the page
    // exists there, else that of the language code ("Zelotrak_HELP_de"),
    // else the English one. A language that is not a plain locale name gets
    // the English page: the file always lies under "documentation".
    static QString PagePath(const QString& applicationFolder, const QString& language, const QString& page);

    // Loads `page` in the language of the "Language" setting and shows the
    // window; a second call replaces the page.
    void Display(const QString& page);

    // The web view (a QWebEngineView; a QTextBrowser without the module);
    // null until the first Display.
    QWidget* webView() const { return m_WebView; }

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui::HelpBrowser* ui;
    void makeWebView();

    QWidget* m_WebView = nullptr;
};
