#pragma once

#include <QNetworkRequest>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

// The requests of the update dialogs to the maker's download server: https
// only, a transfer time-out, a size cap, TLS errors fatal and logged.
class UpdateRequest
{
public:
    // Sends a GET of `request`; null (with a debug line) when its address is
    // not an https address, and nothing is sent. A redirect is followed only
    // when asked, and only to another https address.
    static QNetworkReply* get(QNetworkAccessManager& manager, QNetworkRequest request, bool followRedirects,
                              qint64 sizeCap);
    // Whether the server answered with a 2xx status.
    static bool answered(const QNetworkReply* reply);
    // Writes "Download of <address> failed: <reason>" to stderr and the log;
    // `sizeCap` names the cap when the reply was aborted for its size.
    static void logFailure(const QNetworkReply* reply, qint64 sizeCap);
    // An address as it may appear in a log: no user information, no query.
    static QString logged(const QUrl& address);
    // Sets the bar to received × 100 / total when both are known and not 0.
    static void showProgress(QProgressBar* bar, qint64 received, qint64 total);
};
