/*
 * Turns bytes into a keyed, chained XOR form and back. The result is a version byte and a flags
 * byte, both in the clear, then a random byte, an optional checksum or hash, and the payload,
 * these three chained together. Encrypting compresses, then computes the integrity value, then
 * chains; decrypting undoes the steps in reverse, guided by the flags and not by the modes set on
 * the object. The string methods wrap the byte methods in UTF-8 and Base64. A key must be set
 * first, and the last error tells how a call ended.
 */
#include "SimpleCrypt.h"
#include "ModelLog.h"

#include <QCryptographicHash>
#include <QtEndian>
#include <QtGlobal>

#include <zlib.h>

#include <limits>

namespace {

constexpr int ChecksumSize = 2;
constexpr int HashSize = 20;            // SHA-1
constexpr int LengthPrefixSize = 4;     // qCompress: uncompressed length, big-endian
constexpr qint64 DeflateMaximumRatio = 1032;  // no deflate stream expands further

quint16 checksumOf(const QByteArray& data)
{
    return qChecksum(data.constData(), uint(data.size()), Qt::ChecksumIso3309);
}

} // namespace

SimpleCrypt::SimpleCrypt(quint64 key)
    : m_key(key)
    , m_random(QRandomGenerator::system()->generate())
{
    splitKey();
}

void SimpleCrypt::setKey(quint64 key)
{
    m_key = key;
    splitKey();
}

// Must run after each change of m_key, since the chaining loops read only m_keyBytes. The lowest
// byte comes first: key 0x0102030405060708 gives m_keyBytes[0] = 0x08 and m_keyBytes[7] = 0x01.
void SimpleCrypt::splitKey()
{
    for (int j = 0; j < 8; ++j)
        m_keyBytes[j] = quint8(m_key >> (8 * j));
}

// A source that has been set replaces the generator, so one that returns fixed bytes makes the
// output repeatable.
quint8 SimpleCrypt::nextRandomByte()
{
    if (m_randomByteSource)
        return m_randomByteSource();
    return quint8(m_random.generate() & 0xFF);
}

QByteArray SimpleCrypt::encryptToByteArray(const QByteArray& plaintext)
{
    if (!hasKey()) {
        qCWarning(lcModel, "No key set.");
        m_lastError = NoKey;
        return QByteArray();
    }

    quint8 flags = 0;
    QByteArray payload = plaintext;
    if (m_compressionMode == CompressAlways) {
        // This mode keeps the compressed form even when it is longer than the plaintext, as it can
        // be for short input.
        payload = qCompress(plaintext, 9);
        flags |= FlagCompressed;
    } else if (m_compressionMode == CompressAuto) {
        const QByteArray compressed = qCompress(plaintext, 9);
        if (compressed.size() < plaintext.size()) {
            payload = compressed;
            flags |= FlagCompressed;
        }
    }

    // Computed over the payload as stored, after any compression, so that decrypting can check it
    // before it inflates anything.
    QByteArray integrity;
    if (m_integrityMode == IntegrityChecksum) {
        integrity.resize(ChecksumSize);
        qToBigEndian<quint16>(checksumOf(payload), integrity.data());
        flags |= FlagChecksum;
    } else if (m_integrityMode == IntegrityHash) {
        integrity = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
        flags |= FlagHash;
    }

    QByteArray result;
    result.reserve(2 + 1 + integrity.size() + payload.size());
    result.append(char(Version));
    result.append(char(flags));
    // Being first in the chain, this byte alters every byte after it, so equal plaintexts usually
    // give different results.
    result.append(char(nextRandomByte()));
    result.append(integrity);
    result.append(payload);

    // Chain from the random byte on: c(i) = b(i) ^ key(i mod 8) ^ c(i - 1).
    char* body = result.data() + 2;
    const int length = result.size() - 2;
    quint8 previous = 0;
    for (int i = 0; i < length; ++i) {
        // With key bytes 0x08, 0x07 and body 0x10, 0x20, the first result is 0x10 ^ 0x08 ^ 0 =
        // 0x18 and the second 0x20 ^ 0x07 ^ 0x18 = 0x3F.
        const quint8 c = quint8(body[i]) ^ m_keyBytes[i % 8] ^ previous;
        body[i] = char(c);
        previous = c;
    }

    m_lastError = NoError;
    return result;
}

QByteArray SimpleCrypt::decryptToByteArray(const QByteArray& ciphertext)
{
    if (!hasKey()) {
        qCWarning(lcModel, "No key set.");
        m_lastError = NoKey;
        return QByteArray();
    }
    if (ciphertext.isEmpty() || quint8(ciphertext.at(0)) != Version) {
        qCWarning(lcModel, "Invalid version or not a cyphertext.");
        m_lastError = UnknownVersion;
        return QByteArray();
    }

    const quint8 flags = ciphertext.size() > 1 ? quint8(ciphertext.at(1)) : 0;
    QByteArray body = ciphertext.mid(2);
    char* bytes = body.data();
    quint8 previous = 0;
    for (int i = 0; i < body.size(); ++i) {
        // The cipher byte is saved before it is overwritten, because the next byte is chained to
        // it and not to the plain one: 0x3F ^ 0x18 ^ 0x07 gives back 0x20.
        const quint8 c = quint8(bytes[i]);
        bytes[i] = char(c ^ previous ^ m_keyBytes[i % 8]);
        previous = c;
    }
    if (!body.isEmpty())
        body.remove(0, 1); // the random byte

    // The checksum is tested first, so if both flags are set the hash is not looked at. The size
    // tests come before the reads, which need that many bytes.
    if (flags & FlagChecksum) {
        if (body.size() < ChecksumSize) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        const quint16 stored = qFromBigEndian<quint16>(body.constData());
        body.remove(0, ChecksumSize);
        if (stored != checksumOf(body)) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
    } else if (flags & FlagHash) {
        if (body.size() < HashSize) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
        const QByteArray stored = body.left(HashSize);
        body.remove(0, HashSize);
        if (stored != QCryptographicHash::hash(body, QCryptographicHash::Sha1)) {
            m_lastError = IntegrityFailed;
            return QByteArray();
        }
    }

    if (flags & FlagCompressed) {
        bool ok = false;
        body = uncompressPayload(body, &ok);
        if (!ok) {
            m_lastError = UncompressFailed;
            return QByteArray();
        }
    }

    // An empty plaintext and a failure both return an empty array; the last error is what tells
    // them apart.
    m_lastError = NoError;
    return body;
}

// Reads the qCompress form (length prefix, zlib stream) without trusting the
// prefix: it is checked against the limit and against what the stream can
// hold before anything is allocated, and the stream must produce exactly that
// many bytes.
QByteArray SimpleCrypt::uncompressPayload(const QByteArray& payload, bool* ok) const
{
    *ok = false;
    if (payload.size() < LengthPrefixSize)
        return QByteArray();
    const quint32 expected = qFromBigEndian<quint32>(payload.constData());
    const qint64 streamSize = payload.size() - LengthPrefixSize;
    if (expected == 0) {
        // qCompress writes an empty input as the prefix alone.
        *ok = streamSize == 0;
        return QByteArray();
    }
    // A negative maximum means that no limit was set; the bound then keeps the length within the
    // int that QByteArray's size takes.
    const qint64 limit = m_maximumPlaintextSize >= 0 ? m_maximumPlaintextSize
                                                     : qint64(std::numeric_limits<int>::max() - 64);
    // A 10-byte stream can expand to at most 10320 bytes, so a larger prefix is refused here.
    if (qint64(expected) > limit || qint64(expected) > streamSize * DeflateMaximumRatio)
        return QByteArray();

    QByteArray result(int(expected), Qt::Uninitialized);
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return QByteArray();
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.constData() + LengthPrefixSize));
    stream.avail_in = uInt(streamSize);
    stream.next_out = reinterpret_cast<Bytef*>(result.data());
    stream.avail_out = uInt(expected);
    // One call has to finish the stream, as the buffer has exactly the promised size. A longer
    // stream runs out of room and does not reach Z_STREAM_END; a shorter one ends with too few
    // bytes produced.
    const int status = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (status != Z_STREAM_END || produced != expected)
        return QByteArray();
    *ok = true;
    return result;
}

QString SimpleCrypt::encryptToString(const QString& plaintext)
{
    const QByteArray ciphertext = encryptToByteArray(plaintext.toUtf8());
    // A successful result holds at least the version, flags and random bytes, so empty here means
    // failure, even for an empty plaintext.
    if (ciphertext.isEmpty())
        return QString();
    return QString::fromLatin1(ciphertext.toBase64());
}

QString SimpleCrypt::decryptToString(const QString& ciphertext)
{
    // Input that is not Base64 is not reported here; what the decoding yields goes on to the
    // version and integrity checks.
    const QByteArray bytes = QByteArray::fromBase64(ciphertext.toLatin1());
    return QString::fromUtf8(decryptToByteArray(bytes));
}
