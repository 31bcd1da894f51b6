#pragma once

#include "SimpleCrypt.h"

#include <QIODevice>

// A QIODevice in front of another device (a file) that enciphers with the light
// cipher what is written through it and deciphers what is read. Plaintext is cut
// into blocks of 256 bytes, each stored as
//   n (signed 32-bit, little-endian)   the length of the ciphertext that follows
//   n bytes                            the light cipher's ciphertext of the block
// Every block but the last holds 256 plaintext bytes; the last, written at close,
// holds the rest (possibly nothing), so a stream has at least one block.
//
// The wrapped device is not owned, and is opened and closed with this one. The
// stream is outside input when read back: a block length that no block can have,
// a block cut short, or a block that does not decipher ends reading with -1.
class SimpleCryptDevice : public QIODevice
{
    Q_OBJECT

public:
    static constexpr int BlockSize = 256;
    // The longest ciphertext of one block: version and flags, random byte, SHA-1
    // digest, qCompress length prefix, and a compressed block (zlib adds at most
    // 13 bytes to 256 input bytes; 64 leaves room).
    static constexpr int MaximumBlockCiphertextSize = 2 + 1 + 20 + 4 + BlockSize + 64;

    SimpleCryptDevice(quint64 key, QIODevice* device, QObject* parent = nullptr);
    ~SimpleCryptDevice() override;

    bool isSequential() const override;
    bool open(QIODevice::OpenMode mode) override;
    void close() override;
    qint64 bytesAvailable() const override;

signals:
    void encryptedBytesWritten(qlonglong written);
    void blockWritten();

protected:
    qint64 readData(char* data, qint64 maxLength) override;
    qint64 writeData(const char* data, qint64 length) override;

private:
    // Enciphers one block and writes it; the bytes written, or -1 when the block
    // could not be enciphered or the wrapped device did not take all of it.
    qint64 writeBlock(const QByteArray& plaintext);
    // Reads and deciphers the next block into the buffer; false on a damaged block.
    bool _ReadBlock();
    qint64 _Deliver(char* data, qint64 maxLength);
    void _Fail(const QString& reason);

    QIODevice* m_device;
    QByteArray m_buffer;
    int m_blockSize = BlockSize;
    SimpleCrypt m_cipher;
    bool m_failed = false;
};
