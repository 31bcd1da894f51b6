#pragma once

#include <QDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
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
// size cap; TLS errors end them.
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
    void slotError(QNetworkReply::NetworkError code);
    static void SetFirmwareVersionInSettings();

protected:
    void changeEvent(QEvent* event) override;

private:
    void processXML(QNetworkReply* reply);
    void processReleaseNotes(QIODevice* reply);
    void downloadReleaseNotes(QString address);
    void processFirmwareReflash(QNetworkReply* reply);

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
    void showServerErrors(const QStringList& codes);
    // A description request that failed or was refused: with the show flag
    // one warning, then the dialog closes.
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
    QProcess* _MountProcess;
    QProcess* _CopyProcess;
    QProcess* _UnmountProcess;
    bool _AskBeforeInstall = true;
    bool _InstallOptional = true;
    Ui_SoftwareUpdateDialog* ui;
    EUpdateType _UpdateType = E_SOFTWARE_UPDATE;
    QString _FilesNeededSha256;
    bool _ShowFailure = false;
};
