/*
 * Pins down the byte format of SimpleCrypt and its behaviour on bad input. A ciphertext is a
 * version byte and a flags byte in clear, then a body in which each byte is XORed with a key byte
 * and the previous cipher byte, starting from a random byte. Helpers fix that random byte where
 * exact output matters and forge payloads that claim to be compressed. The tests go from known
 * vectors and round trips to damaged data, a missing key, false length claims and the text form.
 * Failures are read from lastError, since an empty result can also be a valid plaintext.
 */
#include "SimpleCrypt.h"

#include <QtEndian>
#include <QtTest>

// Keys of these tests are test vectors, not deployment keys.
namespace {

// Its eight bytes all differ, so using them in the wrong order changes the output.
constexpr quint64 TestKey = Q_UINT64_C(0x0123456789ABCDEF);
// Differs from TestKey in each of its eight bytes.
constexpr quint64 OtherKey = Q_UINT64_C(0x1122334455667788);

// With a constant random byte the output depends on key and plaintext alone, which the known
// vectors need. The lambda captures the byte by value, so it stays valid after this function
// returns.
SimpleCrypt fixedCipher(quint64 key = TestKey, quint8 randomByte = 0x5A)
{
    SimpleCrypt cipher(key);
    cipher.setRandomByteSource([randomByte] { return randomByte; });
    return cipher;
}

// A ciphertext whose stored payload is `payload` and whose flags say it is
// compressed: enciphered uncompressed, then the (unchained) flags byte is changed.
QByteArray compressedClaim(const QByteArray& payload)
{
    SimpleCrypt cipher = fixedCipher();
    // Keeps the payload exactly as given, so a forged length prefix reaches the decoder unchanged.
    cipher.setCompressionMode(SimpleCrypt::CompressNever);
    QByteArray ciphertext = cipher.encryptToByteArray(payload);
    // Byte 1 lies outside the chain, so no other byte has to be adapted. The checksum covers the
    // stored payload and still matches, which lets decoding get as far as decompression.
    ciphertext[1] = char(SimpleCrypt::FlagChecksum | SimpleCrypt::FlagCompressed);
    return ciphertext;
}

// Builds the four-byte length that qCompress puts before its stream: 999 becomes 00 00 03 E7. The
// buffer may start uninitialized because all four bytes are written.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

} // namespace

class tst_SimpleCrypt : public QObject
{
    Q_OBJECT

private slots:
    void goldenCiphertext_data();
    void goldenCiphertext();
    void keyBytesAreLeastSignificantFirst();
    void payloadForm_data();
    void payloadForm();
    void randomByteVariesCiphertext();
    void damagedCiphertextFails_data();
    void damagedCiphertextFails();
    void missingKeyRefusesBothWays();
    void compressedLengthIsNotTrusted_data();
    void compressedLengthIsNotTrusted();
    void textForm();
};

void tst_SimpleCrypt::goldenCiphertext_data()
{
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<QByteArray>("ciphertext");

    // version 3, flags 2, chained (random 0x5A, CRC-16 big-endian, payload)
    QTest::newRow("text") << QByteArray("Ombrel") << QByteArray::fromHex("0302b54a8442486f3e5ad9");
    QTest::newRow("empty") << QByteArray() << QByteArray::fromHex("0302b578d3");
}

void tst_SimpleCrypt::goldenCiphertext()
{
    QFETCH(QByteArray, plaintext);
    QFETCH(QByteArray, ciphertext);

    SimpleCrypt cipher = fixedCipher();
    QCOMPARE(cipher.encryptToByteArray(plaintext), ciphertext);
    QCOMPARE(cipher.lastError(), SimpleCrypt::NoError);

    // Has no fixed random byte: decoding takes what it needs from the ciphertext itself.
    SimpleCrypt reader(TestKey);
    const QByteArray decrypted = reader.decryptToByteArray(ciphertext);
    QCOMPARE(reader.lastError(), SimpleCrypt::NoError);
    QCOMPARE(decrypted, plaintext);
}

void tst_SimpleCrypt::keyBytesAreLeastSignificantFirst()
{
    // Body: random byte, 2 checksum bytes, payload. c(0) = random ^ key byte 0;
    // key byte 7 = c(7) ^ c(6) ^ body(7), and body(7) is payload byte 4.
    const QByteArray plaintext("ABCDEFGH");
    // A zero random byte leaves key byte 0 bare in the first body byte, so 0xEF is expected there;
    // reading the key from the other end would give 0x01.
    SimpleCrypt cipher = fixedCipher(TestKey, 0x00);
    const QByteArray c = cipher.encryptToByteArray(plaintext);
    QCOMPARE(quint8(c.at(2)), quint8(TestKey & 0xFF));
    // The offset 2 skips version and flags. Payload byte 4 is the letter E, which holds only while
    // so short a text is stored uncompressed. The cast back to quint8 drops the sign extension
    // that char operands may bring.
    QCOMPARE(quint8(c.at(2 + 7) ^ c.at(2 + 6) ^ plaintext.at(4)), quint8(TestKey >> 56));
}

// The expected flags add up from 1 for compressed, 2 for checksum and 4 for hash: a compressed
// payload with a hash gives 5. The repetitive text is 15 * 40 = 600 bytes. CompressAlways must set
// its flag even for two letters or none.
void tst_SimpleCrypt::payloadForm_data()
{
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("integrity");
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<int>("flags");

    const QByteArray repetitive = QByteArray("colour library ").repeated(40);
    QTest::newRow("auto, short text stays plain") << int(SimpleCrypt::CompressAuto) << int(SimpleCrypt::IntegrityChecksum)
                                                  << QByteArray("Pantone?") << 2;
    QTest::newRow("auto, repetitive text compressed") << int(SimpleCrypt::CompressAuto) << int(SimpleCrypt::IntegrityChecksum)
                                                      << repetitive << 3;
    QTest::newRow("always") << int(SimpleCrypt::CompressAlways) << int(SimpleCrypt::IntegrityChecksum) << QByteArray("ab") << 3;
    QTest::newRow("always, empty") << int(SimpleCrypt::CompressAlways) << int(SimpleCrypt::IntegrityChecksum) << QByteArray() << 3;
    QTest::newRow("never") << int(SimpleCrypt::CompressNever) << int(SimpleCrypt::IntegrityChecksum) << repetitive << 2;
    QTest::newRow("hash") << int(SimpleCrypt::CompressAuto) << int(SimpleCrypt::IntegrityHash) << repetitive << 5;
    QTest::newRow("no protection") << int(SimpleCrypt::CompressNever) << int(SimpleCrypt::IntegrityNone) << QByteArray("xyz") << 0;
}

void tst_SimpleCrypt::payloadForm()
{
    QFETCH(int, compression);
    QFETCH(int, integrity);
    QFETCH(QByteArray, plaintext);
    QFETCH(int, flags);

    SimpleCrypt cipher(TestKey);
    cipher.setCompressionMode(SimpleCrypt::CompressionMode(compression));
    cipher.setIntegrityMode(SimpleCrypt::IntegrityMode(integrity));
    const QByteArray ciphertext = cipher.encryptToByteArray(plaintext);
    // Version and flags are not enciphered, so they can be compared directly although the random
    // byte differs from run to run.
    QCOMPARE(int(quint8(ciphertext.at(0))), 3);
    QCOMPARE(int(quint8(ciphertext.at(1))), flags);

    // The decoder follows the flags, not its own modes.
    SimpleCrypt reader(TestKey);
    QCOMPARE(reader.decryptToByteArray(ciphertext), plaintext);
    QCOMPARE(reader.lastError(), SimpleCrypt::NoError);
}

void tst_SimpleCrypt::randomByteVariesCiphertext()
{
    // The first body bytes differ by 0x01 ^ 0x02 = 0x03, and the chain carries the difference
    // onward. Either cipher can read the other's output because the random byte travels with it.
    SimpleCrypt first = fixedCipher(TestKey, 0x01);
    SimpleCrypt second = fixedCipher(TestKey, 0x02);
    const QByteArray a = first.encryptToByteArray("secret");
    const QByteArray b = second.encryptToByteArray("secret");
    QVERIFY(a != b);
    QCOMPARE(first.decryptToByteArray(b), QByteArray("secret"));
    QCOMPARE(second.decryptToByteArray(a), QByteArray("secret"));

    // The instance's own generator gives varying bytes as well.
    SimpleCrypt cipher(TestKey);
    QSet<QByteArray> seen;
    // Repeats are legitimate among 256 possible bytes, so the test asks for more than one distinct
    // result in 32 and not for 32.
    for (int i = 0; i < 32; ++i)
        seen.insert(cipher.encryptToByteArray("secret"));
    QVERIFY(seen.size() > 1);
}

// The random byte varies per run, but the rows stay stable: a body byte is recovered from two
// neighbouring cipher bytes and the key, so neither payload nor checksum depends on it, even under
// the wrong key.
void tst_SimpleCrypt::damagedCiphertextFails_data()
{
    QTest::addColumn<QByteArray>("ciphertext");
    QTest::addColumn<quint64>("key");
    QTest::addColumn<int>("error");

    SimpleCrypt cipher(TestKey);
    const QByteArray good = cipher.encryptToByteArray("The quick brown fox");
    QByteArray lastByteChanged = good;
    // The chain runs forward, so changing the last byte damages one decoded byte and nothing else;
    // the checksum has to notice that alone.
    lastByteChanged[lastByteChanged.size() - 1] = char(lastByteChanged.at(lastByteChanged.size() - 1) ^ 0x01);
    QByteArray wrongVersion = good;
    wrongVersion[0] = 4;
    // Switched only after the checksum variant was made, so the rows below cover both kinds of
    // protection.
    cipher.setIntegrityMode(SimpleCrypt::IntegrityHash);
    QByteArray hashed = cipher.encryptToByteArray("The quick brown fox");
    hashed[hashed.size() - 1] = char(hashed.at(hashed.size() - 1) ^ 0x80);

    QTest::newRow("wrong version") << wrongVersion << TestKey << int(SimpleCrypt::UnknownVersion);
    // With no version byte to read, empty input counts as an unknown version, not as failed
    // integrity.
    QTest::newRow("empty input") << QByteArray() << TestKey << int(SimpleCrypt::UnknownVersion);
    QTest::newRow("cut after flags") << good.left(2) << TestKey << int(SimpleCrypt::IntegrityFailed);
    // Four bytes hold the header, the random byte and half of the checksum.
    QTest::newRow("cut inside checksum") << good.left(4) << TestKey << int(SimpleCrypt::IntegrityFailed);
    QTest::newRow("last byte changed") << lastByteChanged << TestKey << int(SimpleCrypt::IntegrityFailed);
    QTest::newRow("wrong key") << good << OtherKey << int(SimpleCrypt::IntegrityFailed);
    QTest::newRow("digest mismatch") << hashed << TestKey << int(SimpleCrypt::IntegrityFailed);
    QTest::newRow("digest cut short") << hashed.left(12) << TestKey << int(SimpleCrypt::IntegrityFailed);
}

void tst_SimpleCrypt::damagedCiphertextFails()
{
    QFETCH(QByteArray, ciphertext);
    QFETCH(quint64, key);
    QFETCH(int, error);

    // Must be announced before the decoding call. Qt Test also fails the row if the message does
    // not appear, so it is expected for this error alone.
    if (error == SimpleCrypt::UnknownVersion)
        QTest::ignoreMessage(QtWarningMsg, "Invalid version or not a cyphertext.");
    SimpleCrypt reader(key);
    QVERIFY(reader.decryptToByteArray(ciphertext).isEmpty());
    QCOMPARE(int(reader.lastError()), error);
}

void tst_SimpleCrypt::missingKeyRefusesBothWays()
{
    // 0 is what an absent deployment key reads as: nothing may be written near-clear.
    SimpleCrypt cipher(0);
    // Each ignoreMessage covers a single message, so it is repeated before each refused call.
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(cipher.encryptToByteArray("password").isEmpty());
    QCOMPARE(cipher.lastError(), SimpleCrypt::NoKey);
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(cipher.encryptToString(QStringLiteral("password")).isNull());

    SimpleCrypt keyed(TestKey);
    const QByteArray ciphertext = keyed.encryptToByteArray("password");
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    QVERIFY(cipher.decryptToByteArray(ciphertext).isEmpty());
    QCOMPARE(cipher.lastError(), SimpleCrypt::NoKey);

    // A refusal does not spoil the object: once a key is set, the same instance reads the
    // ciphertext it rejected before.
    cipher.setKey(TestKey);
    QCOMPARE(cipher.decryptToByteArray(ciphertext), QByteArray("password"));
}

// Each payload passes the checksum, so the failures must come from decompression. The claimed
// length has to be exact: the stream yields 1000 bytes, and both 999 and 1001 are refused. The
// huge claim must fail even with the maximum at -1, under which the valid row decodes.
void tst_SimpleCrypt::compressedLengthIsNotTrusted_data()
{
    QTest::addColumn<QByteArray>("ciphertext");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("plaintext");

    const QByteArray thousand(1000, 'x');
    const QByteArray compressed = qCompress(thousand, 9);
    // Drops the four length bytes so that the rows can put a false length before a genuine stream.
    const QByteArray stream = compressed.mid(4);

    QTest::newRow("valid") << compressedClaim(compressed) << -1 << int(SimpleCrypt::NoError) << thousand;
    QTest::newRow("over the limit") << compressedClaim(compressed) << 256 << int(SimpleCrypt::UncompressFailed) << QByteArray();
    QTest::newRow("huge claim") << compressedClaim(bigEndian32(0x7FFFFFF0u) + stream) << -1
                                << int(SimpleCrypt::UncompressFailed) << QByteArray();
    QTest::newRow("claim below output") << compressedClaim(bigEndian32(999) + stream) << -1
                                        << int(SimpleCrypt::UncompressFailed) << QByteArray();
    QTest::newRow("claim above output") << compressedClaim(bigEndian32(1001) + stream) << -1
                                        << int(SimpleCrypt::UncompressFailed) << QByteArray();
    QTest::newRow("not a stream") << compressedClaim(bigEndian32(10) + QByteArray("garbage!")) << -1
                                  << int(SimpleCrypt::UncompressFailed) << QByteArray();
    // Two bytes cannot hold the four-byte length. The explicit size is needed because a plain
    // literal would end at its first zero byte.
    QTest::newRow("prefix cut") << compressedClaim(QByteArray("\0\0", 2)) << -1
                                << int(SimpleCrypt::UncompressFailed) << QByteArray();
}

void tst_SimpleCrypt::compressedLengthIsNotTrusted()
{
    QFETCH(QByteArray, ciphertext);
    QFETCH(int, maximum);
    QFETCH(int, error);
    QFETCH(QByteArray, plaintext);

    SimpleCrypt reader(TestKey);
    reader.setMaximumPlaintextSize(maximum);
    QCOMPARE(reader.decryptToByteArray(ciphertext), plaintext);
    QCOMPARE(int(reader.lastError()), error);
}

void tst_SimpleCrypt::textForm()
{
    SimpleCrypt cipher = fixedCipher();
    // This is the Base64 form of the known vector above: 11 bytes give 16 characters, the last one
    // padding.
    QCOMPARE(cipher.encryptToString(QStringLiteral("Ombrel")), QStringLiteral("AwK1SoRCSG8+Wtk="));

    const QString text = QStringLiteral("Grüße, 色 ✓");
    SimpleCrypt reader(TestKey);
    const QString stored = cipher.encryptToString(text);
    QCOMPARE(reader.decryptToString(stored), text);

    // Readers of INI-like files get the text without its "=" padding.
    QString unpadded = stored;
    // Base64 ends in zero, one or two padding characters depending on the length, hence a loop.
    while (unpadded.endsWith(QLatin1Char('=')))
        unpadded.chop(1);
    QCOMPARE(reader.decryptToString(unpadded), text);

    // One character differs from the known text, which turns the last byte from D9 into C9. It is
    // still valid Base64, so the checksum has to reject it.
    QVERIFY(reader.decryptToString(QStringLiteral("AwK1SoRCSG8+Wsk=")).isEmpty());
    QCOMPARE(reader.lastError(), SimpleCrypt::IntegrityFailed);
}

// Creates a core application without any GUI, so the tests need no display.
QTEST_GUILESS_MAIN(tst_SimpleCrypt)
#include "tst_SimpleCrypt.moc"
