// The program: identity, style sheet, instrument driver, single instance, and
// the main window's event loop.

#include "AppExtensions.h"
#include "AppLog.h"
#include "ColorLibrariesForm.h"
#include "DeploymentSettings.h"
#include "EditingExtensions.h"
#include "DeviceExtensions.h"
#include "ProfilesExtensions.h"
#include "HelpBrowser.h"
#include "InstanceRaiseChannel.h"
#include "JobForm.h"
#include "JobLibrariesForm.h"
#include "MainWindow.h"
#include "OmbrelVersion.h"
#include "Prompt.h"
#include "ScreenFitter.h"
#include "SecondStartBox.h"
#include "Spectro.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>
#include <QTextCodec>
#include <QTimer>

#include <memory>

namespace {

// The lock held by the running copy for its whole run. A lock whose owner
// has gone (crashed, killed) is taken over, so a crash never blocks later
// starts.
std::unique_ptr<QLockFile> takeInstanceLock()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/ombrel-manager.lock"));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    HelpBrowser::PrepareApplication();
    QApplication app(argc, argv);
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    // Every window and dialog opens within the screen, however small.
    ScreenFitter::install();

    QCoreApplication::setOrganizationName(QStringLiteral("Morvex"));
    QCoreApplication::setOrganizationDomain(DeploymentSettings::applicationDomain());
    QCoreApplication::setApplicationName(QStringLiteral("Ombrel Manager"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(OmbrelVersion::Version));

    QFile styleFile(QCoreApplication::applicationDirPath() + QStringLiteral("/ombrelmanager.qss"));
    QByteArray style;
    if (styleFile.open(QIODevice::ReadOnly))
        style = styleFile.readAll();
    app.setStyleSheet(MainWindow::styleSheetText(style));

    const QString driverPath = QCoreApplication::applicationDirPath() + QStringLiteral("/libOmbrel.so");
    QString loaderError;
    if (!spectro.LoadDLL(driverPath.toUtf8().constData(), &loaderError)) {
        Prompt::critical(nullptr, QObject::tr("Ombrel Driver Loading Error"),
                         QObject::tr("The Ombrel Driver did not load properly due to the following error: ")
                             + loaderError);
        return 0;
    }
    qCDebug(lcApp, "libOmbrel.so is here: %s", qUtf8Printable(driverPath));

    std::unique_ptr<QLockFile> instanceLock = takeInstanceLock();
    if (!instanceLock) {
        // The running copy brings its window to the front; the box stays above it.
        InstanceRaiseChannel::requestRaise();
        SecondStartBox box;
        Prompt::exec(box);
        return 0;
    }

    AppExtensions extensions;
    installEditing(extensions);
    installProfiles(extensions);
    installDevice(extensions);
    extensions.localJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.deviceJobTemplates = JobLibrariesForm::pageMaker(extensions.jobTemplateEditor);
    extensions.localJobs = JobForm::pageMaker();
    extensions.deviceJobs = JobForm::pageMaker();
    extensions.localColorLibraries = ColorLibrariesForm::pageMaker(extensions.colorEntry);
    extensions.deviceColorLibraries = ColorLibrariesForm::pageMaker(extensions.colorEntry);

    int status = 0;
    {
        MainWindow window(extensions);
        if (window.DidInitialize()) {
            window.show();
            // From now on a later start brings this window to the front.
            InstanceRaiseChannel raiseChannel(&window);
            raiseChannel.listen();
            // Test and benchmark hook: end as soon as the window is up.
            if (qEnvironmentVariableIsSet("OMBREL_QUIT_AFTER_SHOWN"))
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            status = app.exec();
        }
    }
    instanceLock.reset();
    return status;
}
