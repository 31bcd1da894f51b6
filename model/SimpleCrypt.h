#pragma once

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <functional>

// The light cipher: a symmetric obfuscation keyed by one 64-bit integer, with
// an integrity check. It keeps stored values (the cloud password, the cloud
// cache files) from being read at a glance; it is not strong cryptography.
//
// Ciphertext: version byte 3, flags byte, then the chained body
//   random byte, integrity value (none, CRC-16 big-endian, or SHA-1), payload
// where the payload is the plaintext or its qCompress form (flag 1); flag 2
// marks a CRC-16 of the payload, flag 4 a SHA-1 digest. The byte format is
// fixed: what one build writes another reads with the same key.
//
// A key of 0 counts as no key (it is what a missing deployment setting reads
// as): both directions then fail with NoKey instead of writing near-clear text.
//
// An instance is used by one thread at a time. Never log or show the key.
class SimpleCrypt
{
public:
    enum CompressionMode { CompressAuto = 0, CompressAlways = 1, CompressNever = 2 };
    enum IntegrityMode { IntegrityNone = 0, IntegrityChecksum = 1, IntegrityHash = 2 };
    enum Error {
        NoError = 0,
        NoKey = 1,
        UnknownVersion = 2,
        IntegrityFailed = 3,
        UncompressFailed = 4, // the payload passed its check but does not uncompress within the limit
    };
    enum Flag : quint8 { FlagCompressed = 0x01, FlagChecksum = 0x02, FlagHash = 0x04 };

    static constexpr quint8 Version = 3;

    // Returns the byte put in front of every plaintext before chaining.
    using RandomByteSource = std::function<quint8()>;

    explicit SimpleCrypt(quint64 key = 0);

    void setKey(quint64 key);
    bool hasKey() const { return m_key != 0; }

    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    CompressionMode compressionMode() const { return m_compressionMode; }
    void setIntegrityMode(IntegrityMode mode) { m_integrityMode = mode; }
    IntegrityMode integrityMode() const { return m_integrityMode; }

    // Largest plaintext that deciphering may uncompress; a compressed payload
    // that announces more fails with UncompressFailed. -1: bounded only by what
    // a zlib stream of the payload's size can produce.
    void setMaximumPlaintextSize(int bytes) { m_maximumPlaintextSize = bytes; }
    int maximumPlaintextSize() const { return m_maximumPlaintextSize; }

    // Replaces the random byte (tests give a fixed one); an empty function
    // restores the instance's own generator.
    void setRandomByteSource(RandomByteSource source) { m_randomByteSource = std::move(source); }

    Error lastError() const { return m_lastError; }

    QByteArray encryptToByteArray(const QByteArray& plaintext);
    QByteArray decryptToByteArray(const QByteArray& ciphertext);
    // Base64 text (RFC 4648, padded) of the ciphertext of the UTF-8 bytes;
    // a null string when enciphering fails.
    QString encryptToString(const QString& plaintext);
    // Accepts Base64 with or without the trailing "=" padding; empty on failure.
    QString decryptToString(const QString& ciphertext);

private:
    void splitKey();
    quint8 nextRandomByte();
    QByteArray uncompressPayload(const QByteArray& payload, bool* ok) const;

    quint64 m_key = 0;
    quint8 m_keyBytes[8] = {};
    CompressionMode m_compressionMode = CompressAuto;
    IntegrityMode m_integrityMode = IntegrityChecksum;
    Error m_lastError = NoError;
    int m_maximumPlaintextSize = -1;
    QRandomGenerator m_random;
    RandomByteSource m_randomByteSource;
};
