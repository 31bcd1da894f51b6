/*
 * Checks SimpleCryptDevice, a QIODevice that encrypts what is written to it, block by block, into
 * a wrapped device and decrypts it on reading. writeStream() and readStream() each run one whole
 * pass over a QBuffer, while blockSizes() decodes a stream without the device, so a mistake made
 * alike in writing and reading still shows. A stream is complete only after the device is closed,
 * because the last block is written then. Random data comes from fixed seeds, so a failure can be
 * repeated.
 */
#include "SimpleCrypt.h"
#include "SimpleCryptDevice.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtEndian>
#include <QtTest>

// Keys of these tests are test vectors, not deployment keys.
namespace {

constexpr quint64 TestKey = Q_UINT64_C(0x8877665544332211);
constexpr quint64 OtherKey = Q_UINT64_C(0x1122334455667788);

// The same seed gives the same bytes, so a test can name its data by size and seed alone.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xFF);
    return bytes;
}

// close() has to come before the return: it writes the block still held back, which for up to 256
// bytes is the whole stream. An empty result means that nothing was stored, since even an empty
// plaintext makes one block.
QByteArray writeStream(const QByteArray& plaintext, quint64 key = TestKey)
{
    QByteArray stream;
    QBuffer buffer(&stream);
    SimpleCryptDevice device(key, &buffer);
    if (!device.open(QIODevice::WriteOnly))
        return QByteArray();
    device.write(plaintext);
    device.close();
    return stream;
}

// What reading the whole stream gives: the bytes delivered and whether a read failed.
struct ReadResult {
    QByteArray data;
    bool failed = false;
};

// Reads `chunk` bytes at a time until read() gives 0 for the end or a negative value for an error;
// bytes that came before an error are kept. chunk must be at least 1, as a request for 0 bytes
// would look like the end.
ReadResult readStream(QByteArray stream, qint64 chunk = 4096, quint64 key = TestKey)
{
    ReadResult result;
    QBuffer buffer(&stream);
    SimpleCryptDevice device(key, &buffer);
    if (!device.open(QIODevice::ReadOnly)) {
        result.failed = true;
        return result;
    }
    QByteArray part(int(chunk), Qt::Uninitialized);
    forever {
        const qint64 got = device.read(part.data(), chunk);
        if (got < 0) {
            result.failed = true;
            break;
        }
        if (got == 0)
            break;
        result.data.append(part.constData(), int(got));
    }
    return result;
}

// The plaintext sizes of the blocks of a stream, read by the format alone.
QList<int> blockSizes(const QByteArray& stream)
{
    // Each block is a 4-byte little-endian length and that many bytes of ciphertext, so 600
    // plaintext bytes give 256, 256, 88. A block that does not decrypt turns the whole result into
    // -1, which no expected list contains.
    QList<int> sizes;
    SimpleCrypt cipher(TestKey);
    int offset = 0;
    while (offset + 4 <= stream.size()) {
        const qint32 length = qFromLittleEndian<qint32>(stream.constData() + offset);
        offset += 4;
        const QByteArray plaintext = cipher.decryptToByteArray(stream.mid(offset, length));
        if (cipher.lastError() != SimpleCrypt::NoError)
            return QList<int>() << -1;
        sizes << plaintext.size();
        offset += length;
    }
    // The offset misses the end if 1 to 3 bytes are left over or if the last length promised more
    // than there was. The added -1 makes the comparison fail.
    if (offset != stream.size())
        sizes << -1;
    return sizes;
}

QByteArray withLength(qint32 length, const QByteArray& rest = QByteArray())
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(length, bytes.data());
    return bytes + rest;
}

// A wrapped device that takes `accept` bytes and then refuses to write.
class RefusingDevice : public QIODevice
{
public:
    explicit RefusingDevice(qint64 accept) : m_accept(accept) {}
    QByteArray written;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        // A write is taken whole or refused whole. With a limit of 300, a write that would bring
        // the total to 301 gets -1 and leaves the earlier bytes in place.
        if (written.size() + length > m_accept)
            return -1;
        written.append(data, int(length));
        return length;
    }

private:
    qint64 m_accept;
};

} // namespace

class tst_SimpleCryptDevice : public QObject
{
    Q_OBJECT

private slots:
    void blocks_data();
    void blocks();
    void roundTrip_data();
    void roundTrip();
    void textStreamReadsLineByLine();
    void wrongKeyFails();
    void openRules();
    void damagedStream_data();
    void damagedStream();
    void fuzzedStreamsFailCleanly();
    void failedWriteIsReported();
    void missingKeyWritesNothing();
};

void tst_SimpleCryptDevice::blocks_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QList<int>>("sizes");
    QTest::addColumn<int>("blocksBeforeClose");

    // A full block is held back until another byte follows or the device closes. 600 bytes make
    // 256 + 256 + 88 with two blocks out before close; 512 make 256 + 256 with only the first out;
    // 256 give none.
    QTest::newRow("600 bytes") << 600 << QList<int>{256, 256, 88} << 2;
    QTest::newRow("512 bytes") << 512 << QList<int>{256, 256} << 1;
    QTest::newRow("256 bytes") << 256 << QList<int>{256} << 0;
    QTest::newRow("1 byte") << 1 << QList<int>{1} << 0;
    // Closing without any write still stores one block of 0 bytes, so an empty plaintext differs
    // from an empty stream.
    QTest::newRow("nothing") << 0 << QList<int>{0} << 0;
}

void tst_SimpleCryptDevice::blocks()
{
    QFETCH(int, size);
    QFETCH(QList<int>, sizes);
    QFETCH(int, blocksBeforeClose);

    QByteArray stream;
    QBuffer buffer(&stream);
    SimpleCryptDevice device(TestKey, &buffer);
    QSignalSpy blocksWritten(&device, &SimpleCryptDevice::blockWritten);
    QSignalSpy bytesWritten(&device, &SimpleCryptDevice::encryptedBytesWritten);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(buffer.isOpen());
    if (size > 0)
        QCOMPARE(device.write(randomBytes(size, 7)), qint64(size));
    QCOMPARE(blocksWritten.count(), blocksBeforeClose);
    device.close();
    QVERIFY(!buffer.isOpen());

    QCOMPARE(blockSizes(stream), sizes);
    QCOMPARE(blocksWritten.count(), sizes.size());
    // The reported amounts must add up to the whole stream, so they include the 4 length bytes of
    // each block.
    qint64 reported = 0;
    for (const QList<QVariant>& arguments : bytesWritten)
        reported += arguments.at(0).toLongLong();
    QCOMPARE(reported, qint64(stream.size()));
}

void tst_SimpleCryptDevice::roundTrip_data()
{
    QTest::addColumn<QByteArray>("plaintext");
    QTest::addColumn<qint64>("chunk");

    // 5000 bytes make 19 full blocks and one of 136. Reads of 77 do not divide 256: three take 231
    // bytes, and the fourth wants 25 from the first block and 52 from the next.
    const QByteArray random = randomBytes(5000, 11);
    const QByteArray text = QByteArray("<Color name=\"Reflex Blue\"/>\n").repeated(300);
    QTest::newRow("empty") << QByteArray() << qint64(100);
    QTest::newRow("one block less one") << random.left(255) << qint64(4096);
    QTest::newRow("one block and one") << random.left(257) << qint64(4096);
    QTest::newRow("random, large reads") << random << qint64(1 << 16);
    QTest::newRow("random, byte by byte") << random << qint64(1);
    QTest::newRow("random, odd reads") << random << qint64(77);
    QTest::newRow("compressible, byte by byte") << text << qint64(1);
}

void tst_SimpleCryptDevice::roundTrip()
{
    QFETCH(QByteArray, plaintext);
    QFETCH(qint64, chunk);

    const ReadResult result = readStream(writeStream(plaintext), chunk);
    QVERIFY(!result.failed);
    QCOMPARE(result.data, plaintext);

    // readAll through a file gives the same.
    QTemporaryDir dir;
    // One QFile serves the writer and then the reader. The inner scope must end first, as the
    // writer's destructor stores the last block and closes the file; a file still open for writing
    // would not suit the reader.
    QFile file(dir.filePath(QStringLiteral("cache.bin")));
    {
        SimpleCryptDevice writer(TestKey, &file);
        QVERIFY(writer.open(QIODevice::WriteOnly | QIODevice::Truncate));
        writer.write(plaintext);
    } // the destructor closes
    QVERIFY(!file.isOpen());
    SimpleCryptDevice reader(TestKey, &file);
    QVERIFY(reader.open(QIODevice::ReadOnly));
    QCOMPARE(reader.readAll(), plaintext);
    QVERIFY(reader.atEnd());
}

void tst_SimpleCryptDevice::textStreamReadsLineByLine()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("palette %1 ✓").arg(i);
    // Declared outside the scope to outlive it. Inside, destruction runs in reverse order: the
    // QTextStream flushes into the device, the device stores its last block, and the buffer goes
    // last. Another order of declaration would lose the end of the text.
    QByteArray stream;
    {
        QBuffer buffer(&stream);
        SimpleCryptDevice device(TestKey, &buffer);
        QVERIFY(device.open(QIODevice::WriteOnly | QIODevice::Text));
        QTextStream out(&device);
        out.setCodec("UTF-8");
        for (const QString& line : lines)
            out << line << '\n';
    }

    QBuffer buffer(&stream);
    SimpleCryptDevice device(TestKey, &buffer);
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&device);
    in.setCodec("UTF-8");
    QStringList read;
    while (!in.atEnd())
        read << in.readLine();
    QCOMPARE(read, lines);
}

void tst_SimpleCryptDevice::wrongKeyFails()
{
    QByteArray stream = writeStream(randomBytes(600, 3), OtherKey);
    QBuffer buffer(&stream);
    SimpleCryptDevice device(TestKey, &buffer);
    // Opening succeeds even with the wrong key; the mismatch shows when the first block is
    // decrypted. Unbuffered mode passes the read straight to the device.
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
    char data[64];
    QCOMPARE(device.read(data, sizeof data), qint64(-1));
    QVERIFY(!device.errorString().isEmpty());
}

void tst_SimpleCryptDevice::openRules()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    SimpleCryptDevice device(TestKey, &buffer);

    QVERIFY(!device.open(QIODevice::ReadWrite));
    QVERIFY(!buffer.isOpen());
    QVERIFY(!device.open(QIODevice::NotOpen));

    // The wrapped device may be open beforehand if its mode suits the one asked for. Text on the
    // outer device does not clash with plain ReadOnly on the buffer.
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    QVERIFY(!device.open(QIODevice::WriteOnly)); // wrapped open in another mode
    QVERIFY(device.open(QIODevice::ReadOnly | QIODevice::Text));
    QCOMPARE(device.openMode(), QIODevice::ReadOnly | QIODevice::Text);
    QVERIFY(!device.open(QIODevice::ReadOnly)); // already open
    // This closes the wrapped device even though the test opened it itself, so a caller must not
    // expect it to stay open.
    device.close();
    QVERIFY(!buffer.isOpen());

    QTemporaryDir dir;
    QFile missing(dir.filePath(QStringLiteral("missing.bin")));
    SimpleCryptDevice reader(TestKey, &missing);
    QVERIFY(!reader.open(QIODevice::ReadOnly));
    QVERIFY(!reader.isOpen());
}

void tst_SimpleCryptDevice::damagedStream_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("delivered");

    const QByteArray plaintext = randomBytes(600, 5);
    const QByteArray good = writeStream(plaintext);
    // The first length tells where the second block starts. The cuts below can then land one byte
    // before the end of the first block, 3 bytes into the second length, or 6 bytes into the
    // second ciphertext (10 - 4).
    const qint32 firstLength = qFromLittleEndian<qint32>(good.constData());
    const int secondBlock = 4 + firstLength;

    QTest::newRow("negative length") << withLength(-1, good.mid(4)) << QByteArray();
    QTest::newRow("huge length") << withLength(0x7FFFFFFF, good.mid(4)) << QByteArray();
    QTest::newRow("length beyond any block")
        << withLength(SimpleCryptDevice::MaximumBlockCiphertextSize + 1, QByteArray(2000, 'x')) << QByteArray();
    // A length of 0 is damage, not an empty block: the block written for an empty plaintext has
    // ciphertext too.
    QTest::newRow("zero length") << withLength(0) << QByteArray();
    QTest::newRow("cut inside length") << good.left(2) << QByteArray();
    QTest::newRow("cut inside block") << good.left(secondBlock - 1) << QByteArray();
    QTest::newRow("second block cut") << good.left(secondBlock + 10) << plaintext.left(256);
    QTest::newRow("second length cut") << good.left(secondBlock + 3) << plaintext.left(256);
    // The 600 bytes are stored as 256 + 256 + 88. The two stray bytes cost the intact last block
    // as well, so 512 bytes are delivered, not 600.
    QTest::newRow("trailing garbage") << good + QByteArray("xy") << plaintext.left(512);
}

void tst_SimpleCryptDevice::damagedStream()
{
    QFETCH(QByteArray, stream);
    QFETCH(QByteArray, delivered);

    const ReadResult result = readStream(stream);
    QVERIFY(result.failed);
    QCOMPARE(result.data, delivered);
}

void tst_SimpleCryptDevice::fuzzedStreamsFailCleanly()
{
    // Damaged cache files must read as an error (or a shorter prefix when the
    // damage falls on a block boundary), never as other bytes or a crash.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    // Puts the old handler back even when a failing QVERIFY returns early.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });

    const QByteArray plaintext = QByteArray("<Palette id=\"42\">").repeated(20) + randomBytes(700, 9);
    const QByteArray good = writeStream(plaintext);
    QVERIFY(good.size() > 0);

    // The failed flag is not checked, because a cut on a block boundary looks like a proper end.
    // The plaintext has 17 * 20 + 700 = 1040 bytes, four full blocks and one of 16, so any cut
    // loses at least those 16.
    for (int cut = 0; cut < good.size(); ++cut) {
        const ReadResult result = readStream(good.left(cut));
        QVERIFY2(plaintext.startsWith(result.data), qPrintable(QStringLiteral("cut at %1").arg(cut)));
        QVERIFY(result.data.size() < plaintext.size());
    }

    QRandomGenerator generator(2024);
    for (int position = 0; position < good.size(); ++position) {
        QByteArray damaged = good;
        // bounded(255) gives 0 to 254, so the mask is 1 to 255 and the byte really changes. Unlike
        // a cut, such a change must be reported wherever it falls, in a length or in ciphertext.
        damaged[position] = char(damaged.at(position) ^ (1 + generator.bounded(255)));
        const ReadResult result = readStream(damaged, 1 + generator.bounded(300));
        QVERIFY2(result.failed, qPrintable(QStringLiteral("byte %1 changed").arg(position)));
        QVERIFY(plaintext.startsWith(result.data));
    }

    for (int round = 0; round < 500; ++round) {
        const QByteArray noise = randomBytes(generator.bounded(2000), generator.generate());
        const ReadResult result = readStream(noise, 1 + generator.bounded(1000));
        // bounded(2000) can give 0, and an empty stream may read as a plain end without a failure.
        QVERIFY(result.failed || noise.isEmpty());
        QVERIFY(result.data.isEmpty());
    }
}

void tst_SimpleCryptDevice::failedWriteIsReported()
{
    RefusingDevice wrapped(300); // takes the first block, refuses the second
    SimpleCryptDevice device(TestKey, &wrapped);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QCOMPARE(device.write(randomBytes(600, 1)), qint64(-1));
    QVERIFY(!device.errorString().isEmpty());
    // The failure sticks, so later data cannot follow a gap.
    QCOMPARE(device.write("more"), qint64(-1));
    device.close();
    QVERIFY(!wrapped.isOpen());

    RefusingDevice refusing(0);
    SimpleCryptDevice last(TestKey, &refusing);
    QVERIFY(last.open(QIODevice::WriteOnly));
    QCOMPARE(last.write("short"), qint64(5)); // buffered
    // The 5 bytes meet the refusal only here. close() returns nothing, so the caller has to look
    // at errorString() to learn that the last block was lost.
    last.close();
    QVERIFY(!last.errorString().isEmpty());
}

void tst_SimpleCryptDevice::missingKeyWritesNothing()
{
    QByteArray stream;
    QBuffer buffer(&stream);
    SimpleCryptDevice device(0, &buffer);
    QVERIFY(device.open(QIODevice::WriteOnly));
    QTest::ignoreMessage(QtWarningMsg, "No key set.");
    // 300 bytes are more than one block, so encryption is tried within write() and its failure
    // shows in the result. Up to 256 bytes would only have been buffered.
    QCOMPARE(device.write(randomBytes(300, 2)), qint64(-1));
    device.close();
    QVERIFY(stream.isEmpty());
}

QTEST_GUILESS_MAIN(tst_SimpleCryptDevice)
#include "tst_SimpleCryptDevice.moc"
