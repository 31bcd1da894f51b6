#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A certificate authority of its own and a server certificate for 127.0.0.1
// signed by it, made with openssl in a temporary folder. Only tests trust it.
class TestCertificates
{
public:
    // Runs openssl; false with `error` set when it fails.
    bool create(QString* error = nullptr);

    const QSslCertificate& authority() const { return m_authority; }
    const QSslCertificate& serverCertificate() const { return m_server; }
    const QSslKey& serverKey() const { return m_key; }

    // Makes the given authorities the only ones that TLS connections of this
    // process trust (QSslConfiguration's default configuration).
    static void trustOnly(const QList<QSslCertificate>& authorities);

private:
    QTemporaryDir m_dir;
    QSslCertificate m_authority;
    QSslCertificate m_server;
    QSslKey m_key;
};
