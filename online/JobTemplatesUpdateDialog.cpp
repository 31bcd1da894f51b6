/*
 * Downloads one archive while a modal dialog shows the progress, unpacks it and opens the target
 * folder. downloadJobTemplates() checks network and address, starts the request, connects the
 * slots and then blocks in exec(); from there the network signals drive the rest. A good answer
 * goes from downloadFinished() to processDownload(), a failed one to showDownloadError(), which
 * closes the dialog. _Aborted silences the late signals of a cancelled transfer, and _ErrorShown
 * limits the dialog to one failure message.
 */
#include "JobTemplatesUpdateDialog.h"

#include "Launcher.h"
#include "NetworkLimits.h"
#include "OnlineLog.h"
#include "Prompt.h"
#include "UpdateAddresses.h"
#include "UpdateRequest.h"
#include "ZipReader.h"
#include "ui_JobTemplatesUpdateDialog.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Job templates are documents: readable by everyone, executable by nobody.
const QFileDevice::Permissions FilePermissions
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
// Folders also need the execute bits, without which they cannot be entered.
const QFileDevice::Permissions FolderPermissions
    = FilePermissions | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

} // namespace

JobTemplatesUpdateDialog::JobTemplatesUpdateDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_JobTemplatesUpdateDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->jobTemplateUpdateProgressBar->setRange(0, 100);
    ui->jobTemplateUpdateProgressBar->setValue(0);
    init();
}

JobTemplatesUpdateDialog::~JobTemplatesUpdateDialog()
{
    // The form object is not a QObject child of the dialog, so Qt's parent ownership does not
    // delete it.
    delete ui;
}

void JobTemplatesUpdateDialog::init()
{
    _DownloadUrl = UpdateAddresses::jobTemplates();
    _TargetFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/JobTemplates");
    QSettings().setValue(QStringLiteral("ImportDirectory"), _TargetFolder);
    connect(this, &JobTemplatesUpdateDialog::abortDownload, this, &QDialog::reject);
}

void JobTemplatesUpdateDialog::initiateJobTemplateDownloads()
{
    downloadJobTemplates();
}

void JobTemplatesUpdateDialog::downloadJobTemplates()
{
    // Only an explicit "not accessible" counts: the call reports "unknown" in
    // containers and on systems without a network manager.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    const bool notAccessible = _Manager.networkAccessible() == QNetworkAccessManager::NotAccessible;
    QT_WARNING_POP
    if (notAccessible) {
        // Returning before exec() means that the dialog itself never opens.
        Prompt::critical(this, tr("Network Error"), tr("Network not accessible"));
        return;
    }
    if (_DownloadUrl.isEmpty()) {
        // A development build names no update server.
        Prompt::warning(this, tr("Download Error"), tr("No job-template server is configured."));
        return;
    }
    ui->jobTemplateUpdateProgressBar->show();
    const QUrl address(QString::fromLatin1(_DownloadUrl.toLatin1()), QUrl::TolerantMode);
    _DownloadReply = UpdateRequest::get(_Manager, QNetworkRequest(address), false,
                                        NetworkLimits::current().jobTemplateArchiveBytes);
    if (!_DownloadReply) {
        // Not an https address.
        showDownloadError();
        return;
    }
    connect(_DownloadReply, &QNetworkReply::errorOccurred, this, &JobTemplatesUpdateDialog::error);
    connect(_DownloadReply, &QNetworkReply::downloadProgress, this, &JobTemplatesUpdateDialog::downloadProgress);
    connect(&_Manager, &QNetworkAccessManager::finished, this, &JobTemplatesUpdateDialog::downloadFinished);
    // This event loop delivers the signals connected above and ends through done() or reject().
    exec();
}

void JobTemplatesUpdateDialog::downloadProgress(qint64 received, qint64 total)
{
    UpdateRequest::showProgress(ui->jobTemplateUpdateProgressBar, received, total);
}

void JobTemplatesUpdateDialog::downloadFinished(QNetworkReply* reply)
{
    // Deletion is deferred because the reply is still in use: its state is checked below and
    // processDownload() reads the archive from it.
    reply->deleteLater();
    if (reply == _DownloadReply)
        _DownloadReply = nullptr;
    if (_Aborted)
        return;
    if (!UpdateRequest::answered(reply)) {
        // A network error has already reached the user through error(), so a message is shown here
        // only for the remaining cases.
        UpdateRequest::logFailure(reply, NetworkLimits::current().jobTemplateArchiveBytes);
        // A redirect or another status without a network error.
        if (reply->error() == QNetworkReply::NoError)
            showDownloadError();
        return;
    }
    // Closes the dialog before unpacking starts. exec() returns only after this slot has finished,
    // so the unpacking is over when downloadJobTemplates() returns.
    done(0);
    processDownload(reply, reply->url().toString().endsWith(QLatin1String(".zip")));
}

// With `zip` false nothing is read from the reply and the folder is merely opened.
void JobTemplatesUpdateDialog::processDownload(QIODevice* reply, bool zip)
{
    if (zip) {
        const NetworkLimits::Values limits = NetworkLimits::current();
        ZipReader::Options options;
        options.caps = {limits.jobTemplateArchiveBytes, limits.jobTemplateUnpackedBytes,
                        limits.jobTemplateUnpackedBytes};
        options.filePermissions = FilePermissions;
        options.folderPermissions = FolderPermissions;
        // Reads at most one byte more than the cap, so an archive that is too large can be told
        // from one of exactly the permitted size.
        const QByteArray archive = reply->read(limits.jobTemplateArchiveBytes + 1);

        ZipReader::Extraction result;
        // mkpath() also succeeds when the folder already exists, so a repeated update passes here.
        if (!QDir().mkpath(_TargetFolder))
            result.error = tr("The folder %1 could not be made.").arg(QDir::toNativeSeparators(_TargetFolder));
        else
            result = ZipReader::extractAll(archive, _TargetFolder, options);

        // An incomplete result does not end the method: the warning gives the number of files
        // unpacked and a line for each kind of problem, then the folder is opened all the same.
        if (!result.complete()) {
            QStringList lines;
            if (!result.error.isEmpty())
                lines << result.error;
            if (!result.skipped.isEmpty())
                lines << tr("%n entries were not unpacked because of their names or kind.", nullptr,
                            result.skipped.size());
            if (!result.failed.isEmpty())
                lines << tr("%n entries could not be written.", nullptr, result.failed.size());
            qCDebug(lcOnline) << "Job-template update incomplete:" << lines << result.skipped << result.failed;
            Prompt::warning(this, tr("Job Template Update"),
                            tr("%n job-template files were unpacked into %1.", nullptr, result.files)
                                    .arg(QDir::toNativeSeparators(_TargetFolder))
                                + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
        }
    }
    Launcher::current().openUrl(QUrl::fromLocalFile(_TargetFolder));
}

void JobTemplatesUpdateDialog::error(QNetworkReply::NetworkError)
{
    if (_Aborted)
        return;
    showDownloadError();
}

void JobTemplatesUpdateDialog::showDownloadError()
{
    if (_ErrorShown)
        return;
    _ErrorShown = true;
    Prompt::warning(this, tr("Download Error"),
                    tr("A Job Template Update File was not found at the specified location. Contact Morvex "
                       "Customer Support"));
    reject();
}

void JobTemplatesUpdateDialog::on_abortButton_clicked()
{
    // Must be set before abort(), which emits the error and finished signals during the call;
    // their slots would otherwise treat the user's own cancellation as a failed download.
    _Aborted = true;
    emit abortDownload();
    // Nothing of the transfer is used any more.
    if (_DownloadReply)
        _DownloadReply->abort();
}
