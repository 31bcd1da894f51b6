#pragma once

#include <QObject>
#include <QRunnable>

class QNetworkProxy;

// Asks the system's proxy configuration, on a pool thread, which proxy serves
// the cloud service's public web address. Reports a new heap proxy (the
// receiver owns it) or null when the system uses none.
class ProxyReaderRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    ProxyReaderRunnable();
    ~ProxyReaderRunnable() override = default;

    void run() override;

signals:
    void sgGotProxy(QNetworkProxy* proxy);
};
