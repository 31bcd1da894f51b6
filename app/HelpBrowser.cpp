#include "HelpBrowser.h"

#include "ui_HelpBrowser.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSettings>
#include <QUrl>
#include <QWebEngineView>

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

HelpBrowser::HelpBrowser(QWidget* parent)
    : QDialog(nullptr)
    , ui(new Ui::HelpBrowser)
{
    Q_INIT_RESOURCE(images);
    Q_UNUSED(parent)
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setModal(false);
}

HelpBrowser::~HelpBrowser()
{
    delete ui;
}

void HelpBrowser::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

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

void HelpBrowser::Display(const QString& page)
{
    const QString language = QSettings().value(QStringLiteral("Language"), QLocale::system().name()).toString();
    if (!m_WebView) {
        m_WebView = new QWebEngineView(this);
        m_WebView->setObjectName(QStringLiteral("webView"));
        ui->horizontalLayout->addWidget(m_WebView);
    }
    m_WebView->load(QUrl::fromLocalFile(PagePath(QCoreApplication::applicationDirPath(), language, page)));
    show();
    raise();
    activateWindow();
}

void HelpBrowser::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        setWindowTitle(tr("Help"));
}
