/*
 * Checks the text, number and cipher helpers of Utilities, and how ReplyReader::frameAnswer reads
 * the plain text of a reply. Names go out through wcs2ucn and come back through ucn2wcs; commands
 * go through EncryptAES into a frame of one '|' and whole 16-byte blocks, and replies go through
 * DecryptAES to frameAnswer. Encryption_Init sets a key that the later cipher calls use without
 * being given it, so it is shared state, and the tests that encipher set their own key first. Most
 * tests take their cases from the table in the _data slot of the same name.
 */
#include "DeploymentSettings.h"
#include "Encryption.h"
#include "LogCapture.h"
#include "ReplyReader.h"
#include "Utilities.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class tst_Utilities : public QObject
{
    Q_OBJECT

private slots:
    // Stays first, as Qt Test runs the slots in the order of their declaration: the next test also
    // calls Instance, and ahead of this one it would leave the threads no first call to race for.
    void instanceIsBuiltOnceAcrossThreads();
    void keyBlockComesFromTheDeployment();
    void escaping_data();
    void escaping();
    void unescaping_data();
    void unescaping();
    void malformedEscapesStayInsideTheText_data();
    void malformedEscapesStayInsideTheText();
    void escapingRoundTrips();
    void wideStringsAreCodePoints();
    void unescapingTextAsWideText();
    void average_data();
    void average();
    void colourDifference();
    void serviceKey_data();
    void serviceKey();
    void padding_data();
    void padding();
    void frameLengths_data();
    void frameLengths();
    void unreadableReplyFrames_data();
    void unreadableReplyFrames();
    void answerValues_data();
    void answerValues();
    void answersAreNotLoggedInClear();
};

namespace {

// A zero-terminated copy in a buffer of exactly its size, so that a read past
// the end is caught by the address sanitizer.
std::unique_ptr<wchar_t[]> exactWide(const QString& text)
{
    const std::wstring wide = text.toStdWString();
    // The size comes from the wide string, not from the QString: where wchar_t has 32 bits, a
    // character beyond the first plane is two units in the QString but one element here. The one
    // extra element holds the terminator set below, since new leaves the array unset.
    std::unique_ptr<wchar_t[]> buffer(new wchar_t[wide.size() + 1]);
    std::copy(wide.begin(), wide.end(), buffer.get());
    buffer[wide.size()] = 0;
    return buffer;
}

} // namespace

void tst_Utilities::instanceIsBuiltOnceAcrossThreads()
{
    std::atomic<bool> go{false};
    std::vector<Utilities*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // its own element of a vector that no longer grows, so no lock is needed.
        threads.emplace_back([&, i] {
            // The threads wait here until all are started, so that their calls fall close
            // together; otherwise the first could be done before the last exists.
            while (!go.load())
                std::this_thread::yield();
            seen[i] = Utilities::Instance();
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    // Compared after the joins: a failing QCOMPARE leaves the function, and destroying a thread
    // that is not joined ends the program.
    for (Utilities* u : seen)
        QCOMPARE(u, Utilities::Instance());
}

void tst_Utilities::keyBlockComesFromTheDeployment()
{
    const QByteArray& block = Utilities::Instance()->m_keyBlock;
    QCOMPARE(block.size(), 16);
    QCOMPARE(block, DeploymentSettings::serviceKeyBlock());
}

void tst_Utilities::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("slash, ! and ~ stay") << "a/b!~" << "a/b!~";
    QTest::newRow("blank") << "My Job" << "My\\u0020Job";
    QTest::newRow("e acute") << QStringLiteral("\u00e9") << "\\u00E9";
    QTest::newRow("tab") << "\t" << "\\u0009";
    QTest::newRow("DEL") << "\x7f" << "\\u007F";
    QTest::newRow("backslash") << "a\\b" << "a\\u005Cb";
    QTest::newRow("literal escape stays literal") << "back\\u0041slash" << "back\\u005Cu0041slash";
    QTest::newRow("semicolon") << "AddLibrary;x" << "AddLibrary\\u003Bx";
    QTest::newRow("upper-case digits") << QStringLiteral("\u2013\u00ff") << "\\u2013\\u00FF";
    // Escapes are written per UTF-16 unit: U+1D11E less 0x10000 is 0xD11E, whose upper ten bits
    // give D834 and lower ten bits DD1E.
    QTest::newRow("two units beyond the first plane") << QString::fromUcs4(U"\U0001D11E") << "\\uD834\\uDD1E";
}

void tst_Utilities::escaping()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    const QString result = Utilities::wcs2ucn(text);
    QCOMPARE(result, escaped);
    QVERIFY(!result.contains(QLatin1Char(' ')));
}

void tst_Utilities::unescaping_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("blank") << "My\\u0020Job" << "My Job";
    // Lower-case digits are read too, although wcs2ucn writes upper case.
    QTest::newRow("lower-case digits") << "\\u00e9" << QStringLiteral("\u00e9");
    QTest::newRow("surrogate pair") << "\\uD834\\uDD1E" << QString::fromUcs4(U"\U0001D11E");
    QTest::newRow("plain text") << "Cyan_100%" << "Cyan_100%";
    // A character that came unescaped is itself, not its low byte: "Łib" is not "Aib".
    QTest::newRow("unescaped character kept whole") << QStringLiteral("\u0141ib") << QStringLiteral("\u0141ib");
    QTest::newRow("unescaped character beyond the first plane") << QString::fromUcs4(U"\U0001F600") << QString::fromUcs4(U"\U0001F600");
    // U+FEFF is a character of the name wherever it stands, beside a
    // character beyond the first plane too (no byte-order mark in a name).
    const QString smiley = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("raw U+FEFF beside a character beyond the first plane")
        << QStringLiteral("Red\uFEFFA") + smiley << QStringLiteral("Red\uFEFFA") + smiley;
    QTest::newRow("raw U+FEFF first, before a character beyond the first plane")
        << QStringLiteral("\uFEFF") + smiley << QStringLiteral("\uFEFF") + smiley;
    QTest::newRow("escaped U+FEFF beside a character beyond the first plane")
        << "Red\\uFEFFA" + smiley << QStringLiteral("Red\uFEFFA") + smiley;
}

void tst_Utilities::unescaping()
{
    QFETCH(QString, escaped);
    QFETCH(QString, text);
    QCOMPARE(Utilities::ucn2wcs(exactWide(escaped).get()), text);
    QCOMPARE(Utilities::ucn2wcs(escaped), text);
}

void tst_Utilities::malformedEscapesStayInsideTheText_data()
{
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("text");
    QTest::newRow("backslash at the end") << "abc\\" << "abc\\";
    QTest::newRow("\\u at the end") << "abc\\u" << "abc\\u";
    QTest::newRow("two digits at the end") << "abc\\u12" << "abc\\u12";
    // Four digits are needed; with fewer the characters stay as they came. The terminator stands
    // where the fourth digit would be, so reading has to stop there and not step over it.
    QTest::newRow("three digits at the end") << "\\u00E" << "\\u00E";
    QTest::newRow("not a digit") << "\\u00G1x" << "\\u00G1x";
    QTest::newRow("short escape before a good one") << "\\u1\\u0041" << "\\u1A";
}

void tst_Utilities::malformedEscapesStayInsideTheText()
{
    QFETCH(QString, escaped);
    QFETCH(QString, text);
    QCOMPARE(Utilities::ucn2wcs(exactWide(escaped).get()), text);
    QCOMPARE(Utilities::ucn2wcs(nullptr), QString());
}

void tst_Utilities::escapingRoundTrips()
{
    QString every;
    // The 2047 units from 1 to 0x7FF include the control characters, the blank, the semicolon and
    // the backslash, which wcs2ucn escapes, next to letters and digits that it leaves alone.
    for (ushort u = 1; u < 0x0800; ++u)
        every += QChar(u);
    every += QString::fromUcs4(U"\U0001F600 \uFFFD");
    QCOMPARE(Utilities::ucn2wcs(exactWide(Utilities::wcs2ucn(every)).get()), every);
    // Texts that spell escapes, or half of one, read back as written.
    for (const QString& text : {QStringLiteral("back\\u0041slash;x"), QStringLiteral("\\u"), QStringLiteral("\\\\u0020"),
                                QStringLiteral("a\\u12"), QStringLiteral(";;\\")}) {
        const QString escaped = Utilities::wcs2ucn(text);
        QVERIFY2(!escaped.contains(QLatin1Char(';')), qPrintable(escaped));
        QCOMPARE(Utilities::ucn2wcs(exactWide(escaped).get()), text);
    }
}

// A text is unescaped as its wide characters are: cut and malformed escapes,
// escapes of surrogates, characters beyond the basic plane, a zero inside.
void tst_Utilities::unescapingTextAsWideText()
{
    const QString beyond = QString::fromUcs4(U"\U0001F600");
    const QStringList texts{QString(), QStringLiteral("Plain name"), QStringLiteral("\\u0041\\u00e9x"),
                            QStringLiteral("\\u"), QStringLiteral("\\u12"), QStringLiteral("a\\u12G4b"),
                            QStringLiteral("\\U0041"), QStringLiteral("\\\\u0041"), QStringLiteral("end\\"),
                            QStringLiteral("\\uD83D\\uDE00"), QStringLiteral("\\uD83D alone"),
                            QStringLiteral("x") + beyond + QStringLiteral("\\u0042"),
                            QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"),
                            QStringLiteral("\\u0000after"), QString(QChar(0xD800)) + QStringLiteral("lone")};
    // The expected value is what the pointer overload returns, so this checks that the two agree,
    // not what they return. The pointer carries no length and ends at the first zero, so "ab", a
    // zero and "cd" must give "ab" from the QString overload as well.
    for (const QString& text : texts)
        QCOMPARE(Utilities::ucn2wcs(text), Utilities::ucn2wcs(exactWide(text).get()));
}

void tst_Utilities::wideStringsAreCodePoints()
{
    QCOMPARE(Utilities::stdWToQString(std::wstring()), QString());
    QCOMPARE(Utilities::stdWToQString(L"Gr\u00fcn"), QStringLiteral("Gr\u00fcn"));
    // Needs a wchar_t of 32 bits, where one element holds the whole code point. In the QString it
    // becomes a surrogate pair, hence the size of 2, and toUcs4 joins the pair again.
    const QString beyond = Utilities::stdWToQString(std::wstring(1, static_cast<wchar_t>(0x1F600)));
    QCOMPARE(beyond.size(), 2);
    QCOMPARE(beyond.toUcs4().value(0), 0x1F600u);
    // A leading U+FEFF is a character of the text, not a byte-order mark.
    QCOMPARE(Utilities::stdWToQString(std::wstring(L"\uFEFFRed")), QStringLiteral("\uFEFFRed"));
}

void tst_Utilities::average_data()
{
    QTest::addColumn<QVector<float>>("values");
    QTest::addColumn<float>("average");
    // With no values there is no count to divide by, and the result is 0 instead of a NaN.
    QTest::newRow("empty") << QVector<float>() << 0.0f;
    QTest::newRow("1 2 3") << QVector<float>{1, 2, 3} << 2.0f;
    QTest::newRow("negative sum is not divided") << QVector<float>{-1, -3} << -4.0f;
}

void tst_Utilities::average()
{
    QFETCH(QVector<float>, values);
    QFETCH(float, average);
    QCOMPARE(Utilities::calcAvg(values), average);
}

void tst_Utilities::colourDifference()
{
    const double a[3] = {50, 0, 0};
    const double b[3] = {53, 4, 0};
    // The difference is the straight-line distance: 3 in the first value and 4 in the second give
    // the root of 9 + 16, which is 5.
    QCOMPARE(Utilities::dELab(a, b), 5.0);
    QCOMPARE(Utilities::dELab(a, a), 0.0);
}

void tst_Utilities::serviceKey_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<quint32>("number");
    QTest::newRow("digits") << "1042387" << 1042387u;
    QTest::newRow("digits then letters") << "12AB" << 12u;
    QTest::newRow("no digits") << "ABC" << 0u;
    QTest::newRow("empty") << "" << 0u;
    QTest::newRow("leading white space") << "  42" << 42u;
    QTest::newRow("sign") << "-1" << 0xFFFFFFFFu;
    // 4294967297 is 2^32 + 1; cut to its low 32 bits it leaves 1. In the same way -1 above becomes
    // 0xFFFFFFFF.
    QTest::newRow("low 32 bits") << "4294967297" << 1u;
}

void tst_Utilities::serviceKey()
{
    QFETCH(QString, serial);
    QFETCH(quint32, number);
    const QByteArray block = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    const QByteArray key = Utilities::ConvertSerialNumber(serial, block);
    QCOMPARE(key.size(), 16);
    QCOMPARE(key.left(12), block.left(12));
    // The number is stored with its low byte first: 1042387 is 0x000FE7D3 and lies as D3 E7 0F 00
    // in the last four bytes. The casts to uchar matter where char is signed, as D3 would
    // otherwise widen to FFFFFFD3 and spoil the upper bytes.
    const quint32 stored = quint32(uchar(key[12])) | quint32(uchar(key[13])) << 8 | quint32(uchar(key[14])) << 16
                           | quint32(uchar(key[15])) << 24;
    QCOMPARE(stored, number);
}

void tst_Utilities::padding_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("padded");
    // An empty text stays empty and a full block gets no extra one; 17 characters grow to the next
    // multiple of 16, which is 32.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("13") << 13 << 16;
    QTest::newRow("16") << 16 << 16;
    QTest::newRow("17") << 17 << 32;
}

void tst_Utilities::padding()
{
    QFETCH(int, length);
    QFETCH(int, padded);
    QString text(length, QLatin1Char('x'));
    Utilities::SetPadding(text);
    QCOMPARE(text.size(), padded);
    QCOMPARE(text.mid(length), QString(padded - length, QLatin1Char(' ')));
}

void tst_Utilities::frameLengths_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("enciphered");
    QTest::newRow("CalStatus Get") << "CalStatus Get" << 16;
    QTest::newRow("16 characters") << QString(16, QLatin1Char('c')) << 16;
    QTest::newRow("17 characters") << QString(17, QLatin1Char('c')) << 32;
    QTest::newRow("2048 characters") << QString(2048, QLatin1Char('c')) << 2048;
    QTest::newRow("empty") << QString() << 0;
    // 2048 characters is the longest command that is enciphered. One more gives 0, as the empty
    // command does, and the frame is then just its '|', so a caller has to look at the returned
    // length.
    QTest::newRow("beyond the cipher's buffers") << QString(2049, QLatin1Char('c')) << 0;
}

void tst_Utilities::frameLengths()
{
    QFETCH(QString, command);
    QFETCH(int, enciphered);
    // The 13 bytes not named are zero. The test looks at lengths and the leading byte, which do
    // not depend on the key.
    const unsigned char key[16] = {1, 2, 3};
    Encryption_Init(key);
    QByteArray frame;
    QCOMPARE(Utilities::EncryptAES(command, frame), enciphered);
    QCOMPARE(frame.size(), enciphered + 1);
    QCOMPARE(frame.at(0), '|');
}

void tst_Utilities::unreadableReplyFrames_data()
{
    QTest::addColumn<QByteArray>("frame");
    // Behind the leading byte these frames hold 0, 0, 15 and 17 bytes, none of them a whole number
    // of 16-byte blocks above zero.
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("1 byte") << QByteArray("|");
    QTest::newRow("1 + 15 bytes") << QByteArray(16, 'x');
    QTest::newRow("1 + 17 bytes") << QByteArray(18, 'x');
}

void tst_Utilities::unreadableReplyFrames()
{
    QFETCH(QByteArray, frame);
    // Filled beforehand to show that a failed call empties the buffer; otherwise an earlier answer
    // could pass for the reply to this frame.
    QByteArray plain("left over");
    QCOMPARE(Utilities::DecryptAES(frame, plain), 0);
    QVERIFY(plain.isEmpty());
    QVERIFY(ReplyReader::frameAnswer(plain).unreadable());
}

void tst_Utilities::answerValues_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("value"); // "refused", "unreadable" or the answered value
    QTest::newRow("value") << QByteArray("MEAS 0x00 0") << "0";
    // The value may be missing: a good status with nothing after it is an empty answer, not an
    // unreadable one.
    QTest::newRow("ends after the status") << QByteArray("MEAS 0x00") << "";
    QTest::newRow("refused") << QByteArray("MEAS 0x01 0") << "refused";
    // The length is given because a QByteArray made from a plain literal would end at the first
    // zero: 17 characters and 4 zeros make 21.
    QTest::newRow("zero padding") << QByteArray("CALSTATUS 0x00 OK\0\0\0\0", 21) << "OK";
    QTest::newRow("empty") << QByteArray() << "unreadable";
}

void tst_Utilities::answerValues()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, value);
    const auto read = [](const QByteArray& plain) {
        const ReplyReader::Answer answer = ReplyReader::frameAnswer(plain);
        return answer.refused() ? QStringLiteral("refused")
                                : answer.unreadable() ? QStringLiteral("unreadable") : answer.text();
    };
    QCOMPARE(read(answer), value);

    // The same answer through a whole reply frame.
    if (answer.isEmpty())
        return;
    const unsigned char key[16] = {9, 8, 7};
    Encryption_Init(key);
    QByteArray padded = answer;
    // The outer remainder keeps a length that is already a multiple of 16 from gaining a block.
    // "MEAS 0x00 0" has 11 bytes and gets 5 zeros, which frameAnswer has to drop again.
    padded.append(QByteArray((16 - padded.size() % 16) % 16, '\0'));
    // The frame is filled with '|' and the cipher text written from its second byte on, so the
    // first stays as the leading byte.
    QByteArray frame(padded.size() + 1, '|');
    QCOMPARE(Encryption_Encrypt(reinterpret_cast<const unsigned char*>(padded.constData()),
                                reinterpret_cast<unsigned char*>(frame.data()) + 1, padded.size()),
             static_cast<unsigned int>(padded.size()));
    QByteArray plain;
    // The returned length counts the zero padding, as DecryptAES does not strip it.
    QCOMPARE(Utilities::DecryptAES(frame, plain), padded.size());
    QCOMPARE(read(plain), value);
}

void tst_Utilities::answersAreNotLoggedInClear()
{
    QString value;
    QString log;
    {
        LogCapture::Scope capture;
        value = ReplyReader::frameAnswer("PARAM 0x00 LampTable 93.25 94.5").text();
        log = capture.text();
    }
    // The value is checked first, to show that the answer was really read: a log without its words
    // would prove nothing if parsing had failed.
    QCOMPARE(value, QStringLiteral("LampTable 93.25 94.5"));
    QVERIFY2(!log.contains(QLatin1String("LampTable")) && !log.contains(QLatin1String("93.25")), qPrintable(log));
}

QTEST_GUILESS_MAIN(tst_Utilities)
#include "tst_Utilities.moc"
