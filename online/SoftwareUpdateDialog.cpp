#include "SoftwareUpdateDialog.h"

#include "InstrumentSource.h"
#include "NetworkLimits.h"
#include "PrivateFolder.h"
#include "Prompt.h"
#include "ReplySizeCap.h"
#include "UpdateDescription.h"
#include "VersionNumber.h"
#include "ui_SoftwareUpdateDialog.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QSettings>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cstdio>

namespace {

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
    if (type == SoftwareUpdateDialog::E_FIRMWARE_UPDATE)
        return {"Trovamatic/", "Trovamatic"};
    return {"OmbrelManager/", "Ombrel Manager.deb"};
}

// An address as it may appear in a log: no user information, no query.
QString logged(const QUrl& address)
{
    return address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// The first part of the language setting ("de" of de_DE).
QString notesLanguage()
{
    const QString language = QSettings().value(QStringLiteral("Language"), QLocale::system().name()).toString();
    return language.section(QLatin1Char('_'), 0, 0);
}

} // namespace

SoftwareUpdateDialog::SoftwareUpdateDialog(QWidget* parent)
    : QDialog(parent)
    , _StackedLayout(new QStackedLayout)
    , _InstallPath(updateFolder())
    , _MountProcess(new QProcess(this))
    , _CopyProcess(new QProcess(this))
    , _UnmountProcess(new QProcess(this))
    , ui(new Ui_SoftwareUpdateDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    for (QProgressBar* bar : {ui->progressBar, ui->reflashProgressBar}) {
        bar->hide();
        bar->setRange(0, 100);
        bar->setValue(0);
    }
    ui->cancelButton->hide();
    ui->reflashCancelButton->hide();

    _StackedLayout->addWidget(ui->newVersionFrame);
    _StackedLayout->addWidget(ui->noNewVersionFrame);
    _StackedLayout->addWidget(ui->FirmwareReFlashFrame);
    _StackedLayout->setCurrentIndex(PageNewVersion);
    // The box layout becomes the dialog's layout and takes the pages' layout as its child.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(_StackedLayout);

    connect(&_Manager, &QNetworkAccessManager::finished, this, &SoftwareUpdateDialog::downloadFinished);
    move(100, 100);
}

SoftwareUpdateDialog::~SoftwareUpdateDialog()
{
    delete ui;
}

QString SoftwareUpdateDialog::updateFolder(QString* error)
{
    return PrivateFolder::make({QStandardPaths::CacheLocation}, QStringLiteral("ombrel-update"), error);
}

void SoftwareUpdateDialog::setSwitches(QString switches)
{
    _Switches = switches;
}

void SoftwareUpdateDialog::setPayloadNames(EUpdateType type)
{
    const PayloadNames names = payloadNames(type);
    _VolumePath = QLatin1String(names.volumeFolder);
    _VolumePayloadPath = QLatin1String(names.payload);
    const QString folder = updateFolder();
    _InstallPath = folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(names.payload);
}

bool SoftwareUpdateDialog::networkNotAccessible(bool log)
{
    // Only an explicit "not accessible" counts: the call reports "unknown" in
    // containers and on systems without a network manager.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const QNetworkAccessManager::NetworkAccessibility accessible = _Manager.networkAccessible();
    QT_WARNING_POP
    const bool notAccessible = accessible == QNetworkAccessManager::NotAccessible;
    if (log)
        qDebug() << (notAccessible ? "Network Not Accessible: " : "manager.networkAccessible() returns: ") << accessible;
    return notAccessible;
}

void SoftwareUpdateDialog::requestDescription(const QUrl& address, ERequestKind kind, const QString& version,
                                              const QString& build, bool show)
{
    _ShowFailure = show;
    if (show) {
        ui->progressBar->hide();
        ui->cancelButton->hide();
    }
    // The reflash description follows no redirect.
    if (!get(address, kind, kind == E_DESCRIPTION, version, build)) {
        descriptionFailed();
        return;
    }
    if (show)
        exec();
}

bool SoftwareUpdateDialog::get(const QUrl& address, ERequestKind kind, bool followRedirects, const QString& version,
                               const QString& build)
{
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        qDebug() << "Update request not sent: not an https address:" << logged(address);
        return false;
    }
    QNetworkRequest request(address);
    request.setAttribute(AttributeKind, int(kind));
    if (kind == E_DESCRIPTION || kind == E_REFLASH_DESCRIPTION) {
        request.setAttribute(AttributeVersion, version);
        request.setAttribute(AttributeBuild, build);
    }
    // A redirect is followed only to another https address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                         : QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(NetworkLimits::current().transferTimeoutMs);
    QNetworkReply* reply = _Manager.get(request);
    if (kind != E_PAYLOAD)
        ReplySizeCap::apply(reply, NetworkLimits::current().updateInfoBytes);
    connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            qDebug() << "Update server TLS error" << int(error.error()) << error.errorString();
    });
    return true;
}

void SoftwareUpdateDialog::CheckForUpdate(EUpdateType type, QString title, QString version, QString build,
                                          const QUrl& address, bool show, bool askBeforeInstall)
{
    setWindowTitle(title);
    _FilesNeeded.clear();
    _FilesNeededSha256.clear();
    _AskBeforeInstall = askBeforeInstall;
    _Title = title;
    _UpdateType = type;
    setPayloadNames(type);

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
    if (networkNotAccessible(false))
        return;
    requestDescription(address, E_REFLASH_DESCRIPTION, version, build, show);
}

void SoftwareUpdateDialog::downloadFinished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply == _DownloadReply)
        _DownloadReply = nullptr;
    const int kind = reply->request().attribute(AttributeKind).toInt();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool answered = status.isValid() && status.toInt() >= 200 && status.toInt() < 300;

    if (reply->error() != QNetworkReply::NoError || !answered) {
        const QString address = logged(reply->request().url());
        QString reason = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                  : QStringLiteral("HTTP status %1").arg(status.toInt());
        if (ReplySizeCap::exceeded(reply))
            reason = QStringLiteral("the answer is larger than %1 bytes").arg(NetworkLimits::current().updateInfoBytes);
        std::fprintf(stderr, "Download of %s failed: %s\n", QUrl(address).toEncoded().constData(),
                     qPrintable(reason));
        qDebug().noquote() << QStringLiteral("Download of %1 failed").arg(address) + QStringLiteral(" due to following error: ")
                + reason;
        if (kind == E_DESCRIPTION || kind == E_REFLASH_DESCRIPTION)
            descriptionFailed();
        return;
    }

    switch (kind) {
    case E_DESCRIPTION:
        processXML(reply);
        break;
    case E_RELEASE_NOTES:
        processReleaseNotes(reply);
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
        _ShowFailure = false;
        Prompt::warning(this, windowTitle(), tr("The update information could not be retrieved."));
    } else {
        qDebug() << "Update check ended without an answer from the server";
    }
    slotError(QNetworkReply::UnknownNetworkError);
}

void SoftwareUpdateDialog::slotError(QNetworkReply::NetworkError)
{
    reject();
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
    setMinimumHeight(height);
    resize(width(), height);
}

void SoftwareUpdateDialog::processXML(QNetworkReply* reply)
{
    _InstallOptional = true;
    const QString version = reply->request().attribute(AttributeVersion).toString();
    const QString build = reply->request().attribute(AttributeBuild).toString();
    const UpdateDescription description
        = UpdateDescription::read(reply, UpdateDescription::Everything, notesLanguage(), version);
    if (!description.xmlError.isEmpty())
        qDebug() << "Update description read up to an error:" << description.xmlError;
    _FilesNeeded = description.filesNeeded;
    _FilesNeededSha256 = description.sha256;
    showServerErrors(description.errorCodes);

    if (VersionNumber::isNewer(description.version, description.build, version, build)) {
        QApplication::beep();
        downloadReleaseNotes(description.notesAddress);
        ui->newVersionField->setText(description.version + QLatin1Char(' ') + description.build);
        ui->currentVersionField->setText(version + QLatin1Char(' ') + build);
        ui->dateField->setText(description.date.toString(Qt::TextDate));
        ui->newVersionLabel->setText(tr("New %1 version available").arg(_Title));
        showPage(PageNewVersion, 400);
        emit descriptionProcessed();
        if (!isVisible())
            exec();
        return;
    }
    ui->currentVersionField_2->setText(version + QLatin1Char(' ') + build);
    showPage(PageNoNewVersion, 150);
    emit descriptionProcessed();
}

void SoftwareUpdateDialog::downloadReleaseNotes(QString address)
{
    if (address.isEmpty()) {
        qDebug() << "The update description names no release notes";
        return;
    }
    get(QUrl(QString::fromLatin1(address.toLatin1()), QUrl::TolerantMode), E_RELEASE_NOTES, true);
}

void SoftwareUpdateDialog::processReleaseNotes(QIODevice* reply)
{
    QByteArray bytes = reply->read(NetworkLimits::current().updateInfoBytes);
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    ui->releaseNotesTextBrowser->setText(QStringLiteral("Release Notes:\n\n") + QString::fromUtf8(bytes));
}

void SoftwareUpdateDialog::processFirmwareReflash(QNetworkReply* reply)
{
    _InstallOptional = false;
    const QString version = reply->request().attribute(AttributeVersion).toString();
    const UpdateDescription description
        = UpdateDescription::read(reply, UpdateDescription::FilesNeededOnly, notesLanguage(), version);
    if (!description.xmlError.isEmpty())
        qDebug() << "Reflash description read up to an error:" << description.xmlError;
    _FilesNeeded = description.filesNeeded;
    _FilesNeededSha256 = description.sha256;
    showServerErrors(description.errorCodes);
    showPage(PageReflash, 150);
    emit descriptionProcessed();
}

void SoftwareUpdateDialog::SetFirmwareVersionInSettings()
{
    QSettings().setValue(QStringLiteral("FirmwareVersion"), InstrumentSource::Execute(QStringLiteral("Version Get")));
}

void SoftwareUpdateDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
