/*
 * Checks the AES-128 CBC functions of Encryption.h against published vectors and against what a
 * caller may rely on: round trips, repeatable output, refused lengths, a change of key and use in
 * place. The key is not an argument of the two cipher calls but state left behind by
 * Encryption_Init, so each test sets its key before it enciphers and does not depend on the test
 * before it. The helpers turn a returned count that differs from the input size into an empty
 * array, which then fails a comparison with real data.
 */
#include "Encryption.h"

#include <QtTest>

class tst_Encryption : public QObject
{
    Q_OBJECT

private slots:
    void knownAnswers_data();
    void knownAnswers();
    void decipheringInvertsEnciphering();
    void sameInputSameOutput();
    void refusedLengthsLeaveTheOutput_data();
    void refusedLengthsLeaveTheOutput();
    void newKeyChangesTheOutput();
    void inputAndOutputMayBeTheSame();
};

namespace {

QByteArray encrypt(const QByteArray& plain)
{
    // No padding is added, so the output buffer is exactly as long as the input: 16 bytes in, 16
    // bytes out.
    QByteArray out(plain.size(), '\0');
    const unsigned int n = Encryption_Encrypt(reinterpret_cast<const unsigned char*>(plain.constData()),
                                              reinterpret_cast<unsigned char*>(out.data()), plain.size());
    return n == static_cast<unsigned int>(plain.size()) ? out : QByteArray();
}

QByteArray decrypt(const QByteArray& cipher)
{
    QByteArray out(cipher.size(), '\0');
    const unsigned int n = Encryption_Decrypt(reinterpret_cast<const unsigned char*>(cipher.constData()),
                                              reinterpret_cast<unsigned char*>(out.data()), cipher.size());
    return n == static_cast<unsigned int>(cipher.size()) ? out : QByteArray();
}

// No length goes with the pointer, so the key must hold all 16 bytes of an AES-128 key. It stays
// in force until the next call.
void setKey(const QByteArray& key)
{
    Encryption_Init(reinterpret_cast<const unsigned char*>(key.constData()));
}

// The first operand comes by value and the copy is changed, so the caller's array stays as it was.
// The second must be at least as long as the first, whose size alone bounds the loop.
QByteArray xorBytes(QByteArray a, const QByteArray& b)
{
    for (int i = 0; i < a.size(); ++i)
        a[i] = static_cast<char>(a.at(i) ^ b.at(i));
    return a;
}

} // namespace

void tst_Encryption::knownAnswers_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");

    // FIPS-197, appendix B and appendix C.1: one block, so CBC with a zero
    // vector is the block cipher itself.
    QTest::newRow("FIPS-197 B") << QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c")
                                << QByteArray::fromHex("3243f6a8885a308d313198a2e0370734")
                                << QByteArray::fromHex("3925841d02dc09fbdc118597196a0b32");
    QTest::newRow("FIPS-197 C.1") << QByteArray::fromHex("000102030405060708090a0b0c0d0e0f")
                                  << QByteArray::fromHex("00112233445566778899aabbccddeeff")
                                  << QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");

    // NIST SP 800-38A, F.2.1 (CBC-AES128). The example's vector 000102..0f is
    // folded into the first block, since the chain here starts from zero.
    const QByteArray iv = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray plain = QByteArray::fromHex("6bc1bee22e409f96e93d7e117393172a"
                                                 "ae2d8a571e03ac9c9eb76fac45af8e51"
                                                 "30c81c46a35ce411e5fbc1191a0a52ef"
                                                 "f69f2445df4f9b17ad2b417be66c3710");
    // Only the first block needs the vector: its start 6bc1bee2 becomes 6bc0bce1, and each later
    // block is chained to the ciphertext before it.
    QTest::newRow("SP 800-38A F.2.1") << QByteArray::fromHex("2b7e151628aed2a6abf7158809cf4f3c")
                                      << xorBytes(plain.left(16), iv) + plain.mid(16)
                                      << QByteArray::fromHex("7649abac8119b246cee98e9b12e9197d"
                                                             "5086cb9b507219ee95db113a917678b2"
                                                             "73bed6b8e3c1743b7116e69e22229516"
                                                             "3ff1caa1681fac09120eca307586e1a7");
}

void tst_Encryption::knownAnswers()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    setKey(key);
    QCOMPARE(encrypt(plain).toHex(), cipher.toHex());
    QCOMPARE(decrypt(cipher).toHex(), plain.toHex());
}

void tst_Encryption::decipheringInvertsEnciphering()
{
    setKey(QByteArray::fromHex("8e73b0f7da0e6452c810f32b809079e5"));
    QByteArray data(2048, '\0');
    // 37 is odd, so the byte pattern repeats only every 256 bytes and neighbouring blocks differ.
    for (int i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 37 + 11);
    for (int length = 16; length <= 2048; length += 16) {
        const QByteArray plain = data.left(length);
        const QByteArray cipher = encrypt(plain);
        QCOMPARE(cipher.size(), length);
        QVERIFY(cipher != plain);
        QCOMPARE(decrypt(cipher), plain);
    }
}

void tst_Encryption::sameInputSameOutput()
{
    setKey(QByteArray(16, 'k'));
    const QByteArray plain("CalStatus Get   Lamp Get Table 3");
    // Equal only if the chain starts afresh from zero in each call.
    QCOMPARE(encrypt(plain), encrypt(plain));
    // Blocks are chained within a call: two equal blocks encipher differently.
    const QByteArray twice = encrypt(QByteArray(32, 'a'));
    QVERIFY(twice.left(16) != twice.mid(16));
}

void tst_Encryption::refusedLengthsLeaveTheOutput_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("0") << 0;
    QTest::newRow("8") << 8;
    QTest::newRow("17") << 17;
    // 129 whole blocks, so it is the size limit and not the block length that refuses it; 2048
    // passes in the round trip above.
    QTest::newRow("2064") << 2064;
}

void tst_Encryption::refusedLengthsLeaveTheOutput()
{
    QFETCH(int, length);
    setKey(QByteArray(16, 'k'));
    // Length 0 still gets one byte, so there is something to find unchanged; the different fill
    // letters would show a copy.
    const QByteArray input(qMax(length, 1), 'p');
    QByteArray output(qMax(length, 1), 'o');
    const QByteArray before = output;
    QCOMPARE(Encryption_Encrypt(reinterpret_cast<const unsigned char*>(input.constData()),
                                reinterpret_cast<unsigned char*>(output.data()), length), 0u);
    QCOMPARE(output, before);
    QCOMPARE(Encryption_Decrypt(reinterpret_cast<const unsigned char*>(input.constData()),
                                reinterpret_cast<unsigned char*>(output.data()), length), 0u);
    QCOMPARE(output, before);
}

void tst_Encryption::newKeyChangesTheOutput()
{
    const QByteArray plain(48, 'x');
    setKey(QByteArray(16, 'a'));
    const QByteArray first = encrypt(plain);
    setKey(QByteArray(16, 'b'));
    QVERIFY(encrypt(plain) != first);
    // Back to the first key: nothing of the second may remain. Setting the same key twice must
    // change nothing either.
    setKey(QByteArray(16, 'a'));
    QCOMPARE(encrypt(plain), first);
    setKey(QByteArray(16, 'a'));
    QCOMPARE(encrypt(plain), first);
}

void tst_Encryption::inputAndOutputMayBeTheSame()
{
    setKey(QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    QByteArray data = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // Taken once: data() gives the array its own buffer, and toHex only reads, so the pointer
    // holds for both calls.
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data.data());
    QCOMPARE(Encryption_Encrypt(bytes, bytes, 16), 16u);
    QCOMPARE(data.toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    QCOMPARE(Encryption_Decrypt(bytes, bytes, 16), 16u);
    QCOMPARE(data.toHex(), QByteArray("00112233445566778899aabbccddeeff"));
}

QTEST_GUILESS_MAIN(tst_Encryption)
#include "tst_Encryption.moc"
