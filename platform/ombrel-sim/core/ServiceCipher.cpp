/*
 * Both directions share one routine around nettle's AES and CBC functions. It checks key and data
 * first and returns an empty array for what it cannot process; accepted data gives output of the
 * same length, so empty means refused.
 */
#include "ServiceCipher.h"

#include <nettle/aes.h>
#include <nettle/cbc.h>

namespace OmbrelSim {

namespace {

// AES-128 in CBC mode with a zero initialisation vector and no padding: the
// service channel's blocks are always whole.
QByteArray run(const QByteArray& key, const QByteArray& input, bool encrypt)
{
    // The CBC functions take whole blocks only: 32 bytes pass, 33 are refused.
    if (key.size() != AES128_KEY_SIZE || input.isEmpty() || input.size() % AES_BLOCK_SIZE != 0)
        return QByteArray();
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(key.constData());
    const auto* source = reinterpret_cast<const uint8_t*>(input.constData());
    QByteArray output(input.size(), Qt::Uninitialized);
    auto* target = reinterpret_cast<uint8_t*>(output.data());
    // The CBC functions overwrite the vector with the last cipher block, so each call needs a
    // fresh one.
    uint8_t iv[AES_BLOCK_SIZE] = {};
    aes128_ctx context;
    if (encrypt) {
        aes128_set_encrypt_key(&context, keyBytes);
        cbc_encrypt(&context, reinterpret_cast<nettle_cipher_func*>(aes128_encrypt), AES_BLOCK_SIZE, iv,
                    size_t(input.size()), target, source);
    } else {
        // Decryption needs its own key schedule; the one for encryption does not fit.
        aes128_set_decrypt_key(&context, keyBytes);
        cbc_decrypt(&context, reinterpret_cast<nettle_cipher_func*>(aes128_decrypt), AES_BLOCK_SIZE, iv,
                    size_t(input.size()), target, source);
    }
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
