#include "ProxyReaderRunnable.h"

#include "DeploymentSettings.h"

#include <QNetworkProxy>
#include <QUrl>

ProxyReaderRunnable::ProxyReaderRunnable()
{
    // The answer crosses threads as a queued argument.
    qRegisterMetaType<QNetworkProxy*>("QNetworkProxy*");
}

void ProxyReaderRunnable::run()
{
    const QNetworkProxyQuery query(QUrl(DeploymentSettings::cloudPublicAddress()), QNetworkProxyQuery::UrlRequest);
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(query);
    // Only the first answer counts.
    if (!proxies.isEmpty() && proxies.first().type() != QNetworkProxy::NoProxy)
        emit sgGotProxy(new QNetworkProxy(proxies.first()));
    else
        emit sgGotProxy(nullptr);
}
