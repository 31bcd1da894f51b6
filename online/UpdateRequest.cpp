/*
 * Sends the GET requests for updates and turns their outcome into a yes or no, a log line or a
 * progress value. A caller starts with get(), has to check its result for null, and later hands
 * the same reply to answered() or logFailure(). No state is kept here between calls: the outcome
 * is read from the reply, and ReplySizeCap, applied in get(), is asked again when a failure is
 * logged.
 */
#include "UpdateRequest.h"

#include "NetworkLimits.h"
#include "OnlineLog.h"
#include "ReplySizeCap.h"

#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>

#include <cstdio>

QNetworkReply* UpdateRequest::get(QNetworkAccessManager& manager, QNetworkRequest request, bool followRedirects,
                                  qint64 sizeCap)
{
    const QUrl address = request.url();
    if (!address.isValid() || address.scheme() != QLatin1String("https") || address.host().isEmpty()) {
        qCDebug(lcOnline) << "Update request not sent: not an https address:" << logged(address);
        return nullptr;
    }
    // Without following, a 3xx comes back as an ordinary answer without a network error, and
    // answered() turns it down by its status.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                         : QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(NetworkLimits::current().transferTimeoutMs);
    QNetworkReply* reply = manager.get(request);
    ReplySizeCap::apply(reply, sizeCap);
    // The handler just logs: as it does not call ignoreSslErrors(), the reply still fails.
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [](const QList<QSslError>& errors) {
        for (const QSslError& error : errors)
            qCDebug(lcOnline) << "Update server TLS error" << int(error.error()) << error.errorString();
    });
    return reply;
}

bool UpdateRequest::answered(const QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return reply->error() == QNetworkReply::NoError && status.isValid() && status.toInt() >= 200
        && status.toInt() < 300;
}

void UpdateRequest::logFailure(const QNetworkReply* reply, qint64 sizeCap)
{
    const QString address = logged(reply->request().url());
    // A reply can fail without a network error: a 302 that was not followed gives "HTTP status
    // 302".
    QString reason = reply->error() != QNetworkReply::NoError
        ? reply->errorString()
        : QStringLiteral("HTTP status %1").arg(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
    // Checked last so that it replaces the general text of an aborted transfer.
    if (ReplySizeCap::exceeded(reply))
        reason = QStringLiteral("the answer is larger than %1 bytes").arg(sizeCap);
    std::fprintf(stderr, "Download of %s failed: %s\n", QUrl(address).toEncoded().constData(), qPrintable(reason));
    qCDebug(lcOnline).noquote() << QStringLiteral("Download of %1 failed").arg(address)
            + QStringLiteral(" due to following error: ") + reason;
}

QString UpdateRequest::logged(const QUrl& address)
{
    return address.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// Multiplying before dividing keeps the integer result useful: 512 of 2048 bytes gives 51200 /
// 2048 = 25, while dividing first would give 0.
void UpdateRequest::showProgress(QProgressBar* bar, qint64 received, qint64 total)
{
    if (received == 0 || total == 0)
        return;
    // An unknown total (-1) gives a negative value, which the bar ignores.
    const qint64 percent = received * 100 / total;
    if (percent >= bar->minimum() && percent <= bar->maximum())
        bar->setValue(int(percent));
}
