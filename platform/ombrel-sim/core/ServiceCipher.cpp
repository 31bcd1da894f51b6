#include "ServiceCipher.h"

#include <openssl/evp.h>

#include <memory>

namespace OmbrelSim {

namespace {

QByteArray run(const QByteArray& key, const QByteArray& input, bool encrypt)
{
    if (key.size() != 16 || input.isEmpty() || input.size() % 16 != 0)
        return QByteArray();
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context)
        return QByteArray();
    const unsigned char iv[16] = {};
    if (EVP_CipherInit_ex(context.get(), EVP_aes_128_cbc(), nullptr,
                          reinterpret_cast<const unsigned char*>(key.constData()), iv, encrypt ? 1 : 0) != 1
        || EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1)
        return QByteArray();
    QByteArray output(input.size() + 16, '\0');
    int written = 0;
    int finished = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()), input.size()) != 1
        || EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(output.data()) + written, &finished) != 1)
        return QByteArray();
    output.truncate(written + finished);
    return output;
}

} // namespace

QByteArray ServiceCipher::encrypt(const QByteArray& key, const QByteArray& plain)
{
    return run(key, plain, true);
}

QByteArray ServiceCipher::decrypt(const QByteArray& key, const QByteArray& cipher)
{
    return run(key, cipher, false);
}

} // namespace OmbrelSim
