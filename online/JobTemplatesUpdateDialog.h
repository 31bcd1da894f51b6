#pragma once

#include <QDialog>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QString>

class QIODevice;
class Ui_JobTemplatesUpdateDialog;

// Fetches the maker's collection of job templates, one zip archive on the
// download server, unpacks it into "JobTemplates" of the user's documents
// folder and shows that folder in the file browser. The setting
// "ImportDirectory" points at the folder from construction on, so that the
// next import starts there. Used once: the caller creates the dialog, calls
// initiateJobTemplateDownloads() and destroys it.
class JobTemplatesUpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit JobTemplatesUpdateDialog(QWidget* parent = nullptr);
    ~JobTemplatesUpdateDialog() override;

    void init();
    // Downloads and unpacks; returns when the dialog has closed (at once
    // when the network is not accessible).
    void initiateJobTemplateDownloads();
    void downloadJobTemplates();
    void processDownload(QIODevice* reply, bool zip);

    QString downloadUrl() const { return _DownloadUrl; }
    QString targetFolder() const { return _TargetFolder; }

signals:
    void abortDownload();

public slots:
    void downloadProgress(qint64 received, qint64 total);
    void downloadFinished(QNetworkReply* reply);
    void error(QNetworkReply::NetworkError code);

private slots:
    void on_abortButton_clicked();

private:
    void showDownloadError();

    QNetworkAccessManager _Manager;
    QString _DownloadUrl;
    QNetworkReply* _DownloadReply = nullptr;
    Ui_JobTemplatesUpdateDialog* ui;
    QString _TargetFolder;
    bool _Aborted = false;
    bool _ErrorShown = false;
};
