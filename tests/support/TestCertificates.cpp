/*
 * Builds a small certificate chain by running openssl three times in the temporary folder, then
 * loads the results into Qt's types. The order is fixed, as each run reads files that an earlier
 * step left: the signing needs the authority's key and certificate, the server's request and the
 * extension file. The first step to fail ends create() with false.
 */
#include "TestCertificates.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>

namespace {

// Runs in the given folder, so bare file names such as "ca.key" land there. The channels are
// merged because openssl writes its complaints to standard error, and the error text should quote
// them.
bool runOpenssl(const QString& folder, const QStringList& arguments, QString* error)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(OMBREL_OPENSSL), arguments);
    // The wait also returns false when the program could not be started, or still runs after 60
    // seconds.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = QStringLiteral("openssl %1 failed: %2").arg(arguments.value(0), QString::fromLocal8Bit(process.readAll()));
        return false;
    }
    return true;
}

// A file that cannot be opened gives an empty array, which later parses to a null certificate or
// key.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool TestCertificates::create(QString* error)
{
    if (!m_dir.isValid()) {
        if (error)
            *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString folder = m_dir.path();
    {
        // The inner block closes the file, and so flushes it, before openssl reads it.
        QFile extensions(m_dir.filePath(QStringLiteral("server.ext")));
        if (!extensions.open(QIODevice::WriteOnly))
            return false;
        // Clients connect by IP address, so the address must stand here as an IP entry for the
        // host check to pass.
        extensions.write("subjectAltName=IP:127.0.0.1\n"
                         "basicConstraints=CA:FALSE\n"
                         "keyUsage=digitalSignature,keyEncipherment\n"
                         "extendedKeyUsage=serverAuth\n");
    }
    // Without "-nodes" openssl would ask for a passphrase to encrypt the key with.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    // "-x509" makes a self-signed certificate instead of a request; CA:TRUE and keyCertSign let it
    // sign the server's.
    if (!runOpenssl(folder,
                    QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                                      QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                                      QStringLiteral("-subj"), QStringLiteral("/CN=Ombrel Test CA"),
                                      QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                                      QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign,cRLSign")},
                    error))
        return false;
    if (!runOpenssl(folder,
                    QStringList{QStringLiteral("req")} + ecKey
                        + QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"), QStringLiteral("-out"),
                                      QStringLiteral("server.csr"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                    error))
        return false;
    // The extensions are given at signing, since the request carries none.
    if (!runOpenssl(folder,
                    QStringList{QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                                QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                                QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-CAcreateserial"),
                                QStringLiteral("-out"), QStringLiteral("server.pem"), QStringLiteral("-days"),
                                QStringLiteral("2"), QStringLiteral("-extfile"), QStringLiteral("server.ext")},
                    error))
        return false;
    m_authority = QSslCertificate(readFile(m_dir.filePath(QStringLiteral("ca.pem"))), QSsl::Pem);
    m_server = QSslCertificate(readFile(m_dir.filePath(QStringLiteral("server.pem"))), QSsl::Pem);
    m_key = QSslKey(readFile(m_dir.filePath(QStringLiteral("server.key"))), QSsl::Ec, QSsl::Pem);
    // Qt's constructors report no parse error; a null object is the only sign of one.
    if (m_authority.isNull() || m_server.isNull() || m_key.isNull()) {
        if (error)
            *error = QStringLiteral("openssl output cannot be read");
        return false;
    }
    return true;
}

void TestCertificates::trustOnly(const QList<QSslCertificate>& authorities)
{
    // Changes a copy of the current default, so its other settings stay; sockets that already
    // exist keep their own configuration.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
