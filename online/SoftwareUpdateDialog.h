#pragma once

#include <QDialog>
#include <QFutureWatcher>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

class QStackedLayout;
class Ui_SoftwareUpdateDialog;

// Looks for newer versions of the application and of the instrument firmware
// on the maker's download server. A check reads the server's update
// description, compares versions segment by segment and shows either the new
// version with its release notes (page 0) or the installed one (page 1); a
// reflash reads the firmware's payload address and shows the reflash page
// (page 2). Requests go over https only, each with a transfer time-out and a
// size cap; TLS errors end them. A description that names no version and
// build (an empty or non-XML answer, an error document) ends the check as a
// failed request does: it learned nothing, so it never says that there is no
// update.
//
// "Update" (page 0) and "OK" (page 2) download the payload into the private
// update folder and check it against the description's SHA-256 digest before
// anything is unpacked or opened. An archive is unpacked and its payload
// copied to the install path off the GUI thread while the user confirms; the
// confirmed installer package is opened with the system's package installer,
// the firmware loader started, and the application quits. Any failed step
// shows one "Installation Error" box and the application goes on.
class SoftwareUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    enum EUpdateType {
        E_SOFTWARE_UPDATE = 0,   // the application's installer package
        E_FIRMWARE_UPDATE = 1    // the instrument firmware, installed by its loader program
    };

    // What each request carries in QNetworkRequest::User.
    enum ERequestKind {
        E_DESCRIPTION = 0,
        E_RELEASE_NOTES = 1,
        E_PAYLOAD = 2,
        E_REFLASH_DESCRIPTION = 3
    };

    explicit SoftwareUpdateDialog(QWidget* parent = nullptr);
    ~SoftwareUpdateDialog() override;

    // Sends the request for the update description at `address`. With `show`
    // the dialog runs modally at once and the call returns when it closes;
    // without, it is shown only when a newer version is found.
    void CheckForUpdate(EUpdateType type, QString title, QString version, QString build, const QUrl& address,
                        bool show, bool askBeforeInstall);
    // Starts a firmware reflash: reads the payload address from the
    // description at `address` and presents the reflash page.
    void GetLatestFirmwareVersion(QString version, QString build, const QUrl& address, bool show,
                                  bool askBeforeInstall);
    void setSwitches(QString switches);

    // Where the update is downloaded: the private folder "ombrel-update"
    // under the cache folder; empty (with the reason) when it is not usable.
    static QString updateFolder(QString* error = nullptr);

    // What the last description named for the installation.
    QString filesNeeded() const { return _FilesNeeded; }
    QString filesNeededSha256() const { return _FilesNeededSha256; }
    QString installPath() const { return _InstallPath; }
    // Where the downloaded payload is stored: the update folder +
    // "/KSVTrovamatic_r" + the new version field (anything but letters,
    // digits, "-" and "_" becoming "_") + the address's extension; empty
    // when the update folder is not usable.
    QString storedFileName(const QUrl& address) const;
    QString volumePath() const { return _VolumePath; }
    QString volumePayloadPath() const { return _VolumePayloadPath; }
    bool installOptional() const { return _InstallOptional; }
    bool askBeforeInstall() const { return _AskBeforeInstall; }
    QString switches() const { return _Switches; }
    EUpdateType updateType() const { return _UpdateType; }

signals:
    // A description was read and its page set (before an automatic check
    // that found a newer version runs the dialog).
    void descriptionProcessed();

public slots:
    void downloadFinished(QNetworkReply* reply);
    void downloadProgress(qint64 received, qint64 total);
    void error(QNetworkReply::NetworkError code);
    void reflashDownloadProgress(qint64 received, qint64 total);
    void slotError(QNetworkReply::NetworkError code);
    static void SetFirmwareVersionInSettings();

private slots:
    void on_updateButton_clicked();
    void on_cancelButton_clicked();
    void on_reflashOkButton_clicked();
    void on_reflashCancelButton_clicked();
    void on_reflashAbortButton_clicked();

protected:
    void changeEvent(QEvent* event) override;

private:
    void processXML(QNetworkReply* reply);
    void processReleaseNotes(QIODevice* reply);
    void downloadReleaseNotes(QString address);
    void processFirmwareReflash(QNetworkReply* reply);
    // Stores a finished payload, checks its digest and installs it; `archive`:
    // the payload is a zip archive holding the installer or loader.
    void processSoftware(QIODevice* reply, bool archive);
    void startPayloadDownload(bool reflash);
    // Update and Not now (reflash: OK and Abort) while no transfer runs, the
    // progress bar and Cancel while one does.
    void showTransfer(bool reflash, bool running);
    void resetButtons();
    // The "Download Error" box (once per transfer), then the dialog closes.
    void payloadFailed();
    // Waits for the unpack and copy steps, then opens the installer or starts
    // the loader; records the firmware version only when that worked. False
    // after the "Installation Error" box.
    bool install();
    void installationFailed(const QString& what);

    // Sends a GET of the given kind; false (with a debug line) when the
    // address is not an https address, and nothing is sent.
    bool get(const QUrl& address, ERequestKind kind, bool followRedirects, const QString& version = QString(),
             const QString& build = QString());
    // Whether the system says outright that there is no network; `log`
    // writes what it says.
    bool networkNotAccessible(bool log);
    // Sends a description request (with the show flag: runs the dialog).
    void requestDescription(const QUrl& address, ERequestKind kind, const QString& version, const QString& build,
                            bool show);
    void setPayloadNames(EUpdateType type);
    void showPage(int page, int height);
    // A visible check until its description is read: page 0 saying that it
    // checks, with the installed version and Update disabled.
    void showWaiting(const QString& version, const QString& build);
    void showServerErrors(const QStringList& codes);
    // A description request that failed or was refused, or whose answer
    // names no version: with the show flag one warning, then the dialog closes.
    void descriptionFailed();

    QStackedLayout* _StackedLayout;
    QNetworkAccessManager _Manager;
    QString _FilesNeeded;
    QNetworkReply* _DownloadReply = nullptr;
    QString _Switches;
    QString _Title;
    QString _InstallPath;
    QString _VolumePayloadPath;
    QString _VolumePath;
    bool _AskBeforeInstall = true;
    bool _InstallOptional = true;
    Ui_SoftwareUpdateDialog* ui;
    EUpdateType _UpdateType = E_SOFTWARE_UPDATE;
    QString _FilesNeededSha256;
    bool _ShowFailure = false;
    EUpdateType _PayloadType = E_SOFTWARE_UPDATE;   // what setPayloadNames last named
    bool _PayloadErrorShown = false;
    QString _InstallTarget;                          // what OK opens or starts
    QFutureWatcher<QString>* _Installation = nullptr;   // the unpack and copy steps
};
