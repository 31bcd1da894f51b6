#pragma once

#include <QByteArray>

namespace OmbrelSim {

// The service channel's cipher on the instrument side: AES-128 in CBC mode,
// an all-zero initialisation vector for every frame, no padding.
class ServiceCipher
{
public:
    // Empty when the key is not 16 bytes or the data is not whole blocks.
    static QByteArray encrypt(const QByteArray& key, const QByteArray& plain);
    static QByteArray decrypt(const QByteArray& key, const QByteArray& cipher);
};

} // namespace OmbrelSim
