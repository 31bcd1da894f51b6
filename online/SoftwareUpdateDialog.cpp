/*
 * Drives an update from the version check to the started installer. A check or a reflash requests
 * a description, tagged with its kind; downloadFinished() receives the replies and picks the next
 * step by that tag. The description leaves the payload's address and digest in members, which the
 * buttons' download and processSoftware() use later, so a description has to be read before a
 * payload can be accepted. An archive is unpacked on a pool thread, and install() waits for it
 * before handing the result to the Launcher.
 */
#include "SoftwareUpdateDialog.h"

#include "InstrumentVersion.h"
#include "Launcher.h"
#include "NetworkLimits.h"
#include "OnlineLog.h"
#include "PrivateFolder.h"
#include "Prompt.h"
#include "UpdateDescription.h"
#include "UpdateInstallation.h"
#include "UpdateRequest.h"
#include "VersionNumber.h"
#include "ui_SoftwareUpdateDialog.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QEventLoop>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSettings>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <QtConcurrent>

#include <cstdio>

namespace {

qint64 sizeCap(int kind)
{
    // With the default limits a payload may have 512 MiB, any other kind 1 MiB.
    return kind == SoftwareUpdateDialog::E_PAYLOAD ? NetworkLimits::current().updatePayloadBytes
                                                   : NetworkLimits::current().updateInfoBytes;
}

// Digits, letters, "-" and "_" of a text from the server, the rest "_": a
// safe part of a file name.
QString fileNamePart(const QString& text)
{
    // "1.4.2 87" becomes "1_4_2_87". Dots and slashes are replaced too, so the result cannot lead
    // into another folder.
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9_-]"));
    return QString(text).replace(other, QStringLiteral("_"));
}

// Replies arrive at one shared slot, so each request carries its kind, and a description request
// also the version and build it was asked for.
const auto AttributeKind = QNetworkRequest::User;
const auto AttributeVersion = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const auto AttributeBuild = QNetworkRequest::Attribute(QNetworkRequest::User + 2);

const int PageNewVersion = 0;
const int PageNoNewVersion = 1;
const int PageReflash = 2;

// The payload names of each update type: the folder inside the downloaded
// archive, the payload inside that folder, and the file it becomes in the
// update folder.
struct PayloadNames
{
    const char* volumeFolder;
    const char* payload;
};

PayloadNames payloadNames(SoftwareUpdateDialog::EUpdateType type)
{
    // Firmware is the one type tested; any other type gets the package names.
    if (type == SoftwareUpdateDialog::E_FIRMWARE_UPDATE)
        return {"Trovamatic/", "Trovamatic"};
    return {"OmbrelManager/", "Ombrel Manager.deb"};
}

// The first part of the language setting ("de" of de_DE).
QString notesLanguage()
{
    const QString language = QSettings().value(QStringLiteral("Language"), QLocale::system().name()).toString();
    // "pt_BR" gives "pt"; a value without an underscore is returned whole.
    return language.section(QLatin1Char('_'), 0, 0);
}

} // namespace

SoftwareUpdateDialog::SoftwareUpdateDialog(QWidget* parent)
    : QDialog(parent)
    , _StackedLayout(new QStackedLayout)
    , _InstallPath(updateFolder())
    , ui(new Ui_SoftwareUpdateDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Progress is shown in percent, and the bars stay hidden until a transfer starts.
    for (QProgressBar* bar : {ui->progressBar, ui->reflashProgressBar}) {
        bar->hide();
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    ui->cancelButton->hide();
    ui->reflashCancelButton->hide();

    // The order of these calls gives the pages their indices 0, 1 and 2, which the Page constants
    // repeat; change both together.
    _StackedLayout->addWidget(ui->newVersionFrame);
    _StackedLayout->addWidget(ui->noNewVersionFrame);
    _StackedLayout->addWidget(ui->FirmwareReFlashFrame);
    _StackedLayout->setCurrentIndex(PageNewVersion);
    // The box layout becomes the dialog's layout and takes the pages' layout as its child.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(_StackedLayout);

    // One connection serves the description, the release notes and the payload.
    connect(&_Manager, &QNetworkAccessManager::finished, this, &SoftwareUpdateDialog::downloadFinished);
    move(100, 100);
}

SoftwareUpdateDialog::~SoftwareUpdateDialog()
{
    delete ui;
}

QString SoftwareUpdateDialog::updateFolder(QString* error)
{
    // Callers take an empty result to mean that there is no folder to use.
    return PrivateFolder::make({QStandardPaths::CacheLocation}, QStringLiteral("ombrel-update"), error);
}

void SoftwareUpdateDialog::setSwitches(QString switches)
{
    _Switches = switches;
}

void SoftwareUpdateDialog::setPayloadNames(EUpdateType type)
{
    // Kept apart from _UpdateType because a reflash installs firmware without setting that member.
    // It later decides the file permissions and how the payload is started.
    _PayloadType = type;
    const PayloadNames names = payloadNames(type);
    _VolumePath = QLatin1String(names.volumeFolder);
    _VolumePayloadPath = QLatin1String(names.payload);
    const QString folder = updateFolder();
    // Without a folder the path stays empty; joining anyway would give "/Trovamatic", a file in
    // the root folder.
    _InstallPath = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(names.payload);
}

bool SoftwareUpdateDialog::networkNotAccessible(bool log)
{
    // Only an explicit "not accessible" counts: the call reports "unknown" in
    // containers and on systems without a network manager.
    // Qt 5.15 keeps the call and its values only as deprecated, with nothing
    // in their place: both are read inside the one deprecated block.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QNetworkAccessManager::NetworkAccessibility accessible = _Manager.networkAccessible();
    const bool notAccessible = accessible == QNetworkAccessManager::NotAccessible;
    QT_WARNING_POP
    if (log)
        qCDebug(lcOnline) << (notAccessible ? "Network Not Accessible: " : "manager.networkAccessible() returns: ") << accessible;
    return notAccessible;
}

void SoftwareUpdateDialog::requestDescription(const QUrl& address, ERequestKind kind, const QString& version,
                                              const QString& build, bool show)
{
    // Tells descriptionFailed() whether the user is waiting for an answer and gets a message box,
    // or the check runs silently and is just logged.
    _ShowFailure = show;
    if (show) {
        ui->progressBar->hide();
        ui->cancelButton->hide();
        showWaiting(version, build);
    }
    // The reflash description follows no redirect.
    if (!get(address, kind, kind == E_DESCRIPTION, version, build)) {
        // Returns before exec(), since no reply would ever come to end the waiting page.
        descriptionFailed();
        return;
    }
    // Blocks until the dialog closes; the reply is processed by the event loop that runs inside. A
    // silent check returns at once instead, and processXML() opens the dialog if there is
    // something to offer.
    if (show)
        exec();
}

bool SoftwareUpdateDialog::get(const QUrl& address, ERequestKind kind, bool followRedirects, const QString& version,
                               const QString& build)
{
    QNetworkRequest request(address);
    request.setAttribute(AttributeKind, int(kind));
    if (kind == E_DESCRIPTION || kind == E_REFLASH_DESCRIPTION) {
        request.setAttribute(AttributeVersion, version);
        request.setAttribute(AttributeBuild, build);
    }
    QNetworkReply* reply = UpdateRequest::get(_Manager, request, followRedirects, sizeCap(kind));
    // Remembered so that the cancel buttons can abort the transfer and startPayloadDownload() can
    // connect to it.
    if (kind == E_PAYLOAD)
        _DownloadReply = reply;
    // A null reply, meaning that no request was started, converts to false.
    return reply;
}

void SoftwareUpdateDialog::CheckForUpdate(EUpdateType type, QString title, QString version, QString build,
                                          const QUrl& address, bool show, bool askBeforeInstall)
{
    setWindowTitle(title);
    // Drops the address and digest of an earlier check, so a failed check leaves nothing to
    // install: processSoftware() refuses a payload when the digest is empty.
    _FilesNeeded.clear();
    _FilesNeededSha256.clear();
    _AskBeforeInstall = askBeforeInstall;
    _Title = title;
    _UpdateType = type;
    setPayloadNames(type);
    resetButtons();

    // An inaccessible network ends the check here with a log line, before any page is shown.
    if (networkNotAccessible(true))
        return;
    requestDescription(address, E_DESCRIPTION, version, build, show);
}

void SoftwareUpdateDialog::GetLatestFirmwareVersion(QString version, QString build, const QUrl& address, bool show,
                                                    bool askBeforeInstall)
{
    _AskBeforeInstall = askBeforeInstall;
    // The reflash installs the firmware loader as a firmware update does.
    setPayloadNames(E_FIRMWARE_UPDATE);
    resetButtons();
    if (networkNotAccessible(false))
        return;
    requestDescription(address, E_REFLASH_DESCRIPTION, version, build, show);
}

void SoftwareUpdateDialog::downloadFinished(QNetworkReply* reply)
{
    // Deferred, because the reply is still in use by the code below.
    reply->deleteLater();
    // Forgotten before the reply is processed, so a later cancel does not abort a transfer that is
    // over.
    if (reply == _DownloadReply)
        _DownloadReply = nullptr;
    const int kind = reply->request().attribute(AttributeKind).toInt();

    if (!UpdateRequest::answered(reply)) {
        UpdateRequest::logFailure(reply, sizeCap(kind));
        // Failed release notes are merely logged; the update can still be offered without them.
        if (kind == E_DESCRIPTION || kind == E_REFLASH_DESCRIPTION)
            descriptionFailed();
        // A payload answer with a status but without a network error (a
        // redirect, which is not followed): nothing of it is stored.
        if (kind == E_PAYLOAD && reply->error() == QNetworkReply::NoError) {
            QFile::remove(storedFileName(reply->url()));
            payloadFailed();
        }
        return;
    }

    switch (kind) {
    case E_DESCRIPTION:
        processXML(reply);
        break;
    case E_RELEASE_NOTES:
        processReleaseNotes(reply);
        break;
    case E_PAYLOAD:
        // The ending of the address decides between an archive to unpack and a payload that is
        // used as downloaded.
        processSoftware(reply, reply->url().toString().endsWith(QLatin1String(".zip")));
        break;
    case E_REFLASH_DESCRIPTION:
        processFirmwareReflash(reply);
        break;
    default:
        break;
    }
}

void SoftwareUpdateDialog::descriptionFailed()
{
    if (_ShowFailure) {
        // Cleared before the box opens, so a further failure of the same check is logged and not
        // shown again.
        _ShowFailure = false;
        Prompt::warning(this, windowTitle(), tr("The update information could not be retrieved."));
    } else {
        qCDebug(lcOnline) << "Update check ended without an answer from the server";
    }
    // Closes the dialog, which also ends the exec() that requestDescription() may be waiting in.
    slotError(QNetworkReply::UnknownNetworkError);
}

void SoftwareUpdateDialog::slotError(QNetworkReply::NetworkError)
{
    reject();
}

void SoftwareUpdateDialog::showWaiting(const QString& version, const QString& build)
{
    // Whatever an earlier check showed is gone, and no version is claimed and
    // nothing offered for installation before the server's description is read.
    ui->newVersionLabel->setText(tr("Checking for updates..."));
    ui->currentVersionField->setText(version + QLatin1Char(' ') + build);
    ui->newVersionField->clear();
    ui->dateField->clear();
    ui->releaseNotesTextBrowser->clear();
    ui->updateButton->setEnabled(false);
    showPage(PageNewVersion, 400);
}

void SoftwareUpdateDialog::showServerErrors(const QStringList& codes)
{
    for (const QString& code : codes)
        Prompt::warning(nullptr, QStringLiteral("Error occurred"),
                        QStringLiteral("Could not retrieve data. Error Code :") + code);
}

void SoftwareUpdateDialog::showPage(int page, int height)
{
    _StackedLayout->setCurrentIndex(page);
    // The minimum comes first: going from 400 to 150, a resize under the old minimum would stay at
    // 400.
    setMinimumHeight(height);
    resize(width(), height);
}

void SoftwareUpdateDialog::processXML(QNetworkReply* reply)
{
    // Declining the final question then leaves the application running; a reflash sets this to
    // false and quits.
    _InstallOptional = true;
    // Taken from the request, so the comparison uses the version this reply was asked for.
    const QString version = reply->request().attribute(AttributeVersion).toString();
    const QString build = reply->request().attribute(AttributeBuild).toString();
    const UpdateDescription description
        = UpdateDescription::read(reply, UpdateDescription::Everything, notesLanguage(), version);
    // A partly read description is not rejected for its XML error; the test for a named latest
    // version below decides whether it is of use.
    if (!description.xmlError.isEmpty())
        qCDebug(lcOnline) << "Update description read up to an error:" << description.xmlError;
    showServerErrors(description.errorCodes);
    // An answer that names no latest version (empty, not XML, an error, a
    // version without its build) says nothing about updates: the check
    // failed, it did not find that there is none.
    if (!description.namesLatestVersion()) {
        qCDebug(lcOnline) << "The update description names no version and build";
        descriptionFailed();
        return;
    }
    _FilesNeeded = description.filesNeeded;
    _FilesNeededSha256 = description.sha256;

    if (VersionNumber::isNewer(description.version, description.build, version, build)) {
        QApplication::beep();
        // Only starts the request; the notes are filled in when their reply arrives, normally
        // while the dialog is already open.
        downloadReleaseNotes(description.notesAddress);
        ui->newVersionField->setText(description.version + QLatin1Char(' ') + description.build);
        ui->currentVersionField->setText(version + QLatin1Char(' ') + build);
        ui->dateField->setText(description.date.toString(Qt::TextDate));
        ui->newVersionLabel->setText(tr("New %1 version available").arg(_Title));
        ui->updateButton->setEnabled(true);
        showPage(PageNewVersion, 400);
        // Emitted before exec(), which returns only after the user has closed the dialog.
        emit descriptionProcessed();
        // Already visible when the check was started with `show`; a silent check opens the dialog
        // here, and just for a newer version.
        if (!isVisible())
            exec();
        return;
    }
    ui->currentVersionField_2->setText(version + QLatin1Char(' ') + build);
    // A silent check does not open the dialog for this result.
    showPage(PageNoNewVersion, 150);
    emit descriptionProcessed();
}

void SoftwareUpdateDialog::downloadReleaseNotes(QString address)
{
    if (address.isEmpty()) {
        qCDebug(lcOnline) << "The update description names no release notes";
        return;
    }
    get(QUrl(QString::fromLatin1(address.toLatin1()), QUrl::TolerantMode), E_RELEASE_NOTES, true);
}

void SoftwareUpdateDialog::processReleaseNotes(QIODevice* reply)
{
    QByteArray bytes = reply->read(NetworkLimits::current().updateInfoBytes);
    // The text ends at the first zero byte: "ab", a zero and "cd" show as "ab".
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    // setText() guesses the format from what stands before the first line break. The fixed heading
    // holds no tag, so the server's text is shown as plain text.
    ui->releaseNotesTextBrowser->setText(QStringLiteral("Release Notes:\n\n") + QString::fromUtf8(bytes));
}

void SoftwareUpdateDialog::processFirmwareReflash(QNetworkReply* reply)
{
    // A reflash that is declined at the final question ends the application.
    _InstallOptional = false;
    const QString version = reply->request().attribute(AttributeVersion).toString();
    const UpdateDescription description
        = UpdateDescription::read(reply, UpdateDescription::FilesNeededOnly, notesLanguage(), version);
    if (!description.xmlError.isEmpty())
        qCDebug(lcOnline) << "Reflash description read up to an error:" << description.xmlError;
    // No version is compared here: a reflash is offered whatever is installed.
    _FilesNeeded = description.filesNeeded;
    _FilesNeededSha256 = description.sha256;
    showServerErrors(description.errorCodes);
    showPage(PageReflash, 150);
    emit descriptionProcessed();
}

void SoftwareUpdateDialog::SetFirmwareVersionInSettings()
{
    // Only a version that reads is kept: a reply that is none would make the
    // next comparison tell a firmware change that did not happen.
    const std::optional<InstrumentVersion> version = InstrumentVersion::ask();
    if (version)
        QSettings().setValue(QStringLiteral("FirmwareVersion"), version->reply());
}

void SoftwareUpdateDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// --- the payload ------------------------------------------------------------

void SoftwareUpdateDialog::showTransfer(bool reflash, bool running)
{
    (reflash ? ui->reflashOkButton : ui->updateButton)->setHidden(running);
    (reflash ? ui->reflashAbortButton : ui->notNowButton)->setHidden(running);
    (reflash ? ui->reflashCancelButton : ui->cancelButton)->setHidden(!running);
    // The bar belongs to the same page as the buttons switched above. While a transfer runs, the
    // start and dismiss buttons give way to the cancel button and the bar.
    QProgressBar* bar = reflash ? ui->reflashProgressBar : ui->progressBar;
    bar->setHidden(!running);
    // Back to zero, so the next transfer does not begin with the old progress.
    if (!running)
        bar->setValue(0);
}

void SoftwareUpdateDialog::resetButtons()
{
    // Both pages are reset, since the same dialog object can serve an update check and then a
    // reflash.
    showTransfer(false, false);
    showTransfer(true, false);
}

void SoftwareUpdateDialog::on_updateButton_clicked()
{
    showTransfer(false, true);
    startPayloadDownload(false);
}

void SoftwareUpdateDialog::on_reflashOkButton_clicked()
{
    showTransfer(true, true);
    startPayloadDownload(true);
}

void SoftwareUpdateDialog::startPayloadDownload(bool reflash)
{
    // Allows one error box per download.
    _PayloadErrorShown = false;
    // Redirects are not followed for a payload; downloadFinished() treats such an answer as a
    // failed download.
    if (!get(QUrl(QString::fromLatin1(_FilesNeeded.toLatin1()), QUrl::TolerantMode), E_PAYLOAD, false)) {
        payloadFailed();
        return;
    }
    // get() has stored the new reply in _DownloadReply by now. Network errors reach
    // payloadFailed() through this connection, which is why downloadFinished() calls it just for
    // replies without one.
    connect(_DownloadReply, &QNetworkReply::errorOccurred, this, &SoftwareUpdateDialog::error);
    connect(_DownloadReply, &QNetworkReply::downloadProgress, this,
            reflash ? &SoftwareUpdateDialog::reflashDownloadProgress : &SoftwareUpdateDialog::downloadProgress);
}

void SoftwareUpdateDialog::downloadProgress(qint64 received, qint64 total)
{
    UpdateRequest::showProgress(ui->progressBar, received, total);
}

void SoftwareUpdateDialog::reflashDownloadProgress(qint64 received, qint64 total)
{
    UpdateRequest::showProgress(ui->reflashProgressBar, received, total);
}

void SoftwareUpdateDialog::error(QNetworkReply::NetworkError)
{
    payloadFailed();
}

void SoftwareUpdateDialog::payloadFailed()
{
    // The same download can report its failure more than once; the first report shows the box and
    // closes the dialog.
    if (_PayloadErrorShown)
        return;
    _PayloadErrorShown = true;
    Prompt::warning(this, tr("Download Error"),
                    tr("A Firmware Download File was not found at the specified location. Contact Morvex Customer "
                       "Support"));
    reject();
}

void SoftwareUpdateDialog::on_cancelButton_clicked()
{
    // The abort reports the transfer's error: the "Download Error" box.
    if (_DownloadReply)
        _DownloadReply->abort();
    showTransfer(false, false);
    reject();
}

void SoftwareUpdateDialog::on_reflashCancelButton_clicked()
{
    // The abort reports an error as well, so payloadFailed() shows its box and closes the dialog;
    // the buttons are then reset for the next use.
    if (_DownloadReply)
        _DownloadReply->abort();
    showTransfer(true, false);
}

void SoftwareUpdateDialog::on_reflashAbortButton_clicked()
{
    // Refusing the reflash ends the whole application, not just the dialog.
    Launcher::current().quit();
}

QString SoftwareUpdateDialog::storedFileName(const QUrl& address) const
{
    const QString folder = updateFolder();
    if (folder.isEmpty())
        return QString();
    // For "/dl/loader.zip" and the version field "1.4.2 87" the name becomes
    // "KSVTrovamatic_r1_4_2_87.zip". A last segment without a dot gives no extension.
    const QString name = address.path().section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileNamePart(name.mid(dot + 1));
    return folder + QStringLiteral("/KSVTrovamatic_r") + fileNamePart(ui->newVersionField->text())
        + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
}

void SoftwareUpdateDialog::processSoftware(QIODevice* reply, bool archive)
{
    // The cast requires that callers pass a network reply, as downloadFinished() does.
    const QUrl address = static_cast<QNetworkReply*>(reply)->url();
    const QString folder = updateFolder();
    const QString stored = storedFileName(address);
    // Read once into memory, so the bytes that are hashed are the same bytes that are stored.
    const QByteArray body = reply->readAll();

    // Nothing is stored, unpacked or opened that the description does not vouch for.
    const QByteArray digest = QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
    // A missing digest counts as a mismatch. toHex() gives lower-case digits and the comparison is
    // exact, so the expected digest has to be in lower case.
    if (_FilesNeededSha256.isEmpty() || digest != _FilesNeededSha256.toLatin1()) {
        qCDebug(lcOnline) << "The downloaded update does not match the digest of the update description:"
                 << UpdateRequest::logged(address);
        // A file stored earlier under the same name is removed, so it cannot be taken for this
        // download.
        QFile::remove(stored);
        payloadFailed();
        return;
    }

    const bool program = _PayloadType == E_FIRMWARE_UPDATE;
    const QFileDevice::Permissions readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions runnable = readWrite | QFileDevice::ExeOwner;
    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed write
    // leaves no half-written payload under the final name.
    QSaveFile file(stored);
    // The tests run in this order: the folder is checked before the file is opened, and the
    // permissions are set before commit() makes the file appear. Only a loader that arrives
    // unpacked needs the right to run; an archive gets its payload's permissions through the
    // request below.
    if (folder.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(body) != body.size()
        || !file.setPermissions(!archive && program ? runnable : readWrite) || !file.commit()) {
        std::fprintf(stderr, "Could not open file for writing: %s\n", qPrintable(file.errorString()));
        installationFailed(tr("The download could not be stored as %1: %2").arg(stored, file.errorString()));
        reject();
        return;
    }

    // The watcher of an earlier payload goes first. A null pointer tells install() that nothing is
    // being unpacked.
    delete _Installation;
    _Installation = nullptr;
    if (archive) {
        _InstallTarget = _InstallPath;
        UpdateInstallation::Request request;
        request.archive = stored;
        request.updateFolder = folder;
        // For firmware this is "Trovamatic/Trovamatic", the payload's path inside the archive.
        request.payload = _VolumePath + _VolumePayloadPath;
        request.installPath = _InstallPath;
        request.permissions = program ? runnable : readWrite;
        _Installation = new QFutureWatcher<QString>(this);
        // Unpacking runs on a pool thread while the user reads the question below; install()
        // collects the result.
        _Installation->setFuture(QtConcurrent::run(&UpdateInstallation::run, request));
    } else {
        _InstallTarget = stored;
    }
    // Closes the dialog before the question and the installation, whose messages then appear
    // without it.
    accept();

    // When no question is asked, the application keeps running after the installer has been
    // started.
    if (!_AskBeforeInstall) {
        install();
        return;
    }
    const QMessageBox::StandardButton answer = Prompt::warning(
        this, tr("Download Complete"), tr("Morvex Ombrel Manager will be closed and the new version will be installed."),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok) {
        // Quits only after a successful start, so after a failure the user still has the running
        // application.
        if (install())
            Launcher::current().quit();
    } else if (!_InstallOptional) {
        Launcher::current().quit();
    }
}

bool SoftwareUpdateDialog::install()
{
    if (_Installation) {
        if (!_Installation->isFinished()) {
            // The local loop keeps the interface responding while the unpacking runs. The quit
            // connection is made before the state is tested again, so the end of the work is not
            // missed.
            QEventLoop wait;
            connect(_Installation, &QFutureWatcher<QString>::finished, &wait, &QEventLoop::quit);
            if (!_Installation->isFinished())
                wait.exec();
        }
        // An empty string means success; any other text is the reason shown to the user.
        const QString failure = _Installation->result();
        if (!failure.isEmpty()) {
            installationFailed(failure);
            return false;
        }
    }
    const bool program = _PayloadType == E_FIRMWARE_UPDATE;
    // The firmware loader is a program and is run directly, while a package is opened by the
    // desktop application registered for it.
    const bool started = program ? Launcher::current().startDetached(_InstallTarget)
                                 : Launcher::current().openUrl(QUrl::fromLocalFile(_InstallTarget));
    if (!started) {
        qCDebug(lcOnline).noquote() << QStringLiteral("QDesktopServices::openUrl(QUrl::fromLocalFile() for ") + _InstallTarget
                + QStringLiteral(" failed!");
        installationFailed(program ? tr("The firmware loader %1 could not be started.").arg(_InstallTarget)
                                   : tr("The installer package %1 could not be opened.").arg(_InstallTarget));
        return false;
    }
    // Reached only after a successful start. The started program is not waited for, so the version
    // stored is the one the instrument reports at this moment.
    SetFirmwareVersionInSettings();
    return true;
}

void SoftwareUpdateDialog::installationFailed(const QString& what)
{
    Prompt::warning(this, tr("Installation Error"), tr("The update was not installed.") + QLatin1Char('\n') + what);
}
