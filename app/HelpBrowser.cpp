/*
 * Shows one page of the local HTML help in a window of its own. Display() is the way in: it reads
 * the language from the settings, creates the view on first use, has PagePath() choose the file
 * and brings the window to the front. The view is either one supplied by a separately loaded
 * library or, failing that, a plain text browser, and it is kept for later calls.
 * PrepareApplication() stands apart and has to run before the application object is constructed.
 */
#include "HelpBrowser.h"

#include "AppLog.h"
#include "ProgramModule.h"
#include "ui_HelpBrowser.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

#include <unistd.h>

namespace {

const QString FolderPrefix = QStringLiteral("/documentation/Zelotrak_HELP_");

// A locale name as the settings hold it ("de_DE", "en", "sr_Latn_RS"); anything
// else could name a folder outside the documentation.
bool isPlainLocaleName(const QString& language)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z]{1,8}(_[A-Za-z0-9]{1,8})*$"));
    return plain.match(language).hasMatch();
}

} // namespace

// The dialog gets no parent, so no other widget deletes it; whoever creates it must.
HelpBrowser::HelpBrowser(QWidget* parent)
    : QDialog(nullptr)
    , ui(new Ui::HelpBrowser)
{
    Q_INIT_RESOURCE(images);
    Q_UNUSED(parent)
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // An open help window does not keep the application running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
    // Escape closes the window wherever its keyboard focus is: the web view
    // takes the keys it is given, so the dialog's own Escape never sees them.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

HelpBrowser::~HelpBrowser()
{
    delete ui;
}

void HelpBrowser::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium refuses to start as root while its sandbox is on.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// Tries the full locale, then its language alone, then English: "de_DE" looks in the folders
// ending in de_DE, de and en. The English path is returned without checking that the file exists.
QString HelpBrowser::PagePath(const QString& applicationFolder, const QString& language, const QString& page)
{
    const QString english = QDir::cleanPath(applicationFolder + FolderPrefix + QStringLiteral("en/") + page);
    if (!isPlainLocaleName(language))
        return english;
    const QString full = QDir::cleanPath(applicationFolder + FolderPrefix + language + QLatin1Char('/') + page);
    if (QFileInfo::exists(full))
        return full;
    const QString base = QDir::cleanPath(applicationFolder + FolderPrefix + language.section(QLatin1Char('_'), 0, 0)
                                         + QLatin1Char('/') + page);
    if (QFileInfo::exists(base))
        return base;
    return english;
}

void HelpBrowser::makeWebView()
{
    using CreateView = QWidget* (*)(QWidget*);
    QString reason;
    if (auto create = reinterpret_cast<CreateView>(
            ProgramModule::resolve(QStringLiteral("libOmbrelHelpView.so"), "OmbrelCreateHelpView", &reason)))
        m_WebView = create(this);
    // Reached with null both when the function was not resolved and when it returned no widget.
    if (!m_WebView) {
        qCWarning(lcApp).noquote() << "Help shown without its web view:" << reason;
        auto* browser = new QTextBrowser(this);
        browser->setOpenLinks(true);
        m_WebView = browser;
    }
    m_WebView->setObjectName(QStringLiteral("webView"));
    ui->horizontalLayout->addWidget(m_WebView);
}

void HelpBrowser::Display(const QString& page)
{
    const QString language = QSettings().value(QStringLiteral("Language"), QLocale::system().name()).toString();
    if (!m_WebView)
        makeWebView();
    const QUrl address = QUrl::fromLocalFile(PagePath(QCoreApplication::applicationDirPath(), language, page));
    // The web view loads what its address is set to; the text browser shows its source.
    if (auto* browser = qobject_cast<QTextBrowser*>(m_WebView))
        browser->setSource(address);
    else
        m_WebView->setProperty("url", address);
    show();
    // show() does nothing for a window already open, so it is also raised and activated.
    raise();
    activateWindow();
}

void HelpBrowser::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Help"));
}
