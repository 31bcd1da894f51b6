#include "SimpleCryptDevice.h"

#include <QtEndian>

namespace {

constexpr int LengthSize = 4;

// Reads until `length` bytes arrived or the device has no more.
qint64 readFully(QIODevice* device, char* data, qint64 length)
{
    qint64 total = 0;
    while (total < length) {
        const qint64 got = device->read(data + total, length - total);
        if (got <= 0)
            break;
        total += got;
    }
    return total;
}

} // namespace

SimpleCryptDevice::SimpleCryptDevice(quint64 key, QIODevice* device, QObject* parent)
    : QIODevice(parent)
    , m_device(device)
    , m_cipher(key)
{
    // A block never holds more than this; it also bounds what uncompressing may allocate.
    m_cipher.setMaximumPlaintextSize(m_blockSize);
}

SimpleCryptDevice::~SimpleCryptDevice()
{
    if (isOpen())
        close();
}

bool SimpleCryptDevice::isSequential() const
{
    return true;
}

bool SimpleCryptDevice::open(QIODevice::OpenMode mode)
{
    if (isOpen() || !m_device)
        return false;
    const bool reading = mode & QIODevice::ReadOnly;
    const bool writing = mode & QIODevice::WriteOnly;
    if (reading == writing) // both, or neither
        return false;

    // Text and buffering are each device's own business (a QBuffer, for one,
    // always opens unbuffered); the access flags must agree.
    const QIODevice::OpenMode deviceMode = mode & ~QIODevice::OpenMode(QIODevice::Text);
    const QIODevice::OpenMode ignored = QIODevice::Text | QIODevice::Unbuffered;
    if (m_device->isOpen()) {
        if ((m_device->openMode() & ~ignored) != (deviceMode & ~ignored))
            return false;
    } else if (!m_device->open(deviceMode)) {
        return false;
    }

    m_buffer.clear();
    m_failed = false;
    return QIODevice::open(mode);
}

void SimpleCryptDevice::close()
{
    if (!isOpen())
        return;
    if ((openMode() & QIODevice::WriteOnly) && !m_failed) {
        const qint64 written = writeBlock(m_buffer);
        if (written < 0)
            _Fail(tr("The last block could not be written."));
        emit encryptedBytesWritten(qMax<qint64>(written, 0));
    }
    m_buffer.clear();
    m_device->close();
    QIODevice::close();
}

qint64 SimpleCryptDevice::bytesAvailable() const
{
    // Deciphered bytes are known only block by block: report what is buffered
    // and, while the wrapped device holds more, its remaining size as a hint,
    // so that atEnd() stays false until the stream is read.
    qint64 available = QIODevice::bytesAvailable() + m_buffer.size();
    if ((openMode() & QIODevice::ReadOnly) && !m_failed)
        available += qMax<qint64>(m_device->bytesAvailable(), 0);
    return available;
}

qint64 SimpleCryptDevice::writeData(const char* data, qint64 length)
{
    if (m_failed)
        return -1;
    // A full block waits in the buffer until more bytes (or close) show that
    // it is not the last one.
    qint64 written = 0;
    qint64 taken = 0;
    while (taken < length) {
        if (m_buffer.size() == m_blockSize) {
            const qint64 blockBytes = writeBlock(m_buffer);
            m_buffer.clear();
            if (blockBytes < 0) {
                _Fail(tr("A block could not be written."));
                emit encryptedBytesWritten(written);
                return -1;
            }
            written += blockBytes;
        }
        const int part = int(qMin<qint64>(m_blockSize - m_buffer.size(), length - taken));
        m_buffer.append(data + taken, part);
        taken += part;
    }
    emit encryptedBytesWritten(written);
    return length;
}

qint64 SimpleCryptDevice::writeBlock(const QByteArray& plaintext)
{
    const QByteArray ciphertext = m_cipher.encryptToByteArray(plaintext);
    if (m_cipher.lastError() != SimpleCrypt::NoError)
        return -1;
    char length[LengthSize];
    qToLittleEndian<qint32>(ciphertext.size(), length);
    const qint64 lengthWritten = m_device->write(length, LengthSize);
    const qint64 ciphertextWritten = lengthWritten == LengthSize ? m_device->write(ciphertext) : -1;
    if (ciphertextWritten != ciphertext.size())
        return -1;
    emit blockWritten();
    return lengthWritten + ciphertextWritten;
}

qint64 SimpleCryptDevice::readData(char* data, qint64 maxLength)
{
    if (m_failed)
        return -1;
    qint64 count = _Deliver(data, maxLength);
    while (count < maxLength && m_buffer.isEmpty()) {
        if (m_device->atEnd())
            break;
        if (!_ReadBlock())
            return count > 0 ? count : -1; // what came before stays delivered; the next read fails
        count += _Deliver(data + count, maxLength - count);
    }
    return count;
}

bool SimpleCryptDevice::_ReadBlock()
{
    char lengthBytes[LengthSize];
    if (readFully(m_device, lengthBytes, LengthSize) != LengthSize) {
        _Fail(tr("The stream ends inside a block length."));
        return false;
    }
    const qint32 length = qFromLittleEndian<qint32>(lengthBytes);
    if (length < 0 || length > MaximumBlockCiphertextSize) {
        _Fail(tr("A block length is out of range."));
        return false;
    }
    QByteArray ciphertext(length, Qt::Uninitialized);
    if (readFully(m_device, ciphertext.data(), length) != length) {
        _Fail(tr("The stream ends inside a block."));
        return false;
    }
    // The flags byte is outside the integrity check: accept only what this
    // device writes, one integrity value and no unknown bit.
    const quint8 flags = ciphertext.size() > 1 ? quint8(ciphertext.at(1)) : 0;
    const quint8 integrity = flags & (SimpleCrypt::FlagChecksum | SimpleCrypt::FlagHash);
    if ((flags & ~(SimpleCrypt::FlagCompressed | integrity)) != 0
        || (integrity != SimpleCrypt::FlagChecksum && integrity != SimpleCrypt::FlagHash)) {
        _Fail(tr("A block does not decipher."));
        return false;
    }
    QByteArray plaintext = m_cipher.decryptToByteArray(ciphertext);
    if (m_cipher.lastError() != SimpleCrypt::NoError || plaintext.size() > m_blockSize) {
        _Fail(tr("A block does not decipher."));
        return false;
    }
    // Only the last block holds fewer than a block's bytes.
    if (plaintext.size() < m_blockSize && !m_device->atEnd()) {
        _Fail(tr("A short block is followed by more data."));
        return false;
    }
    m_buffer = std::move(plaintext);
    return true;
}

qint64 SimpleCryptDevice::_Deliver(char* data, qint64 maxLength)
{
    const int count = int(qMin<qint64>(maxLength, m_buffer.size()));
    if (count > 0) {
        memcpy(data, m_buffer.constData(), size_t(count));
        m_buffer.remove(0, count);
    }
    return count;
}

void SimpleCryptDevice::_Fail(const QString& reason)
{
    m_failed = true;
    m_buffer.clear();
    setErrorString(reason);
}
