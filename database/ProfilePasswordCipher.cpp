#include "DatabaseLog.h"
#include "ProfilePasswordCipher.h"

#include "DeploymentSettings.h"
#include "SimpleCrypt.h"

#include <QByteArray>

namespace {

SimpleCrypt profileCipher()
{
    SimpleCrypt cipher(DeploymentSettings::profilePasswordKey());
    cipher.setCompressionMode(SimpleCrypt::CompressNever);
    cipher.setIntegrityMode(SimpleCrypt::IntegrityChecksum);
    return cipher;
}

// Whether the text is strict Base64 of a ciphertext carrying a checksum, the
// only form this program writes. A clear password that happens to be Base64 of
// the right first bytes still has to pass the checksum to count as enciphered.
bool looksEnciphered(const QString& stored, QByteArray* bytes)
{
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() < 3 || quint8(decoded.decoded.at(0)) != SimpleCrypt::Version
        || !(quint8(decoded.decoded.at(1)) & SimpleCrypt::FlagChecksum))
        return false;
    *bytes = decoded.decoded;
    return true;
}

} // namespace

QString ProfilePasswordCipher::encipher(const QString& password)
{
    SimpleCrypt cipher = profileCipher();
    const QString stored = cipher.encryptToString(password);
    return cipher.lastError() == SimpleCrypt::NoError ? stored : QString();
}

QString ProfilePasswordCipher::decipher(const QString& stored)
{
    QByteArray bytes;
    if (stored.isEmpty() || !looksEnciphered(stored, &bytes))
        return stored;
    SimpleCrypt cipher = profileCipher();
    const QByteArray clear = cipher.decryptToByteArray(bytes);
    if (cipher.lastError() == SimpleCrypt::NoError)
        return QString::fromUtf8(clear);
    // Enciphered, but not under the deployed key (the key changed, or none is
    // deployed): the stored text is no password, and taking it as one would
    // send the ciphertext to the instrument.
    qCWarning(lcDatabase, "A stored user profile password does not decipher under the deployed key; it is taken as no password.");
    return QString();
}
