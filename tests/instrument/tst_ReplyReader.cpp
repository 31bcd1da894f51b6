/*
 * Exercises the reply parsers in two ways. The pure ones get a string from a table and must give
 * the expected value or none; the tests that ask send a command to a simulated instrument, set its
 * fault or answer beforehand, and look at the sorted outcome, and often at the instrument's log or
 * state, afterwards. Where two paths read the same reply, as text and as bytes, one is the measure
 * of the other. The tests share one simulator control, which init() resets before each data row.
 */
#include "CommandChannel.h"
#include "EditionRules.h"
#include "MemorySummary.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"
#include "SimulatedContent.h"
#include "SimulatedInstrument.h"
#include "SpectroTestAccess.h"
#include "Utilities.h"

#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <cstring>
#include <limits>

// The reader of the instrument's replies: a value only when the whole reply
// reads as one, and the outcome of a command sorted into answered, refused
// and unreadable on both channels, against the simulated instrument.
class tst_ReplyReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void integers_data();
    void integers();
    void numbers_data();
    void numbers();
    void numbersAsQtReadsThem();
    void readOuts_data();
    void readOuts();
    void integerLists_data();
    void integerLists();
    void flags_data();
    void flags();
    void texts_data();
    void texts();
    void guids_data();
    void guids();
    void names_data();
    void names();
    void words_data();
    void words();
    void memorySummaries_data();
    void memorySummaries();
    void digitCodes_data();
    void digitCodes();
    void smallSlots_data();
    void smallSlots();
    void selections_data();
    void selections();
    void readOnlyMarks_data();
    void readOnlyMarks();
    void frames_data();
    void frames();
    void askSortsTheOutcome_data();
    void askSortsTheOutcome();
    void agreedAnswerIsWhatTwoAnswersGive_data();
    void agreedAnswerIsWhatTwoAnswersGive();
    void byteLinesSortAsTextLines_data();
    void byteLinesSortAsTextLines();
    void readOutsFromBytesAsFromText_data();
    void readOutsFromBytesAsFromText();
    void binaryFrames_data();
    void binaryFrames();
    void scanPackets_data();
    void scanPackets();
    void unframedAnswers_data();
    void unframedAnswers();
    void linesGoOutAsLatin1_data();
    void linesGoOutAsLatin1();

private:
    // Loaded once in initTestCase() and shared by the whole run. Several tests set a fault on it
    // and leave it there, so they depend on init() resetting it before the next row.
    OmbrelSimControl m_sim;
};

void tst_ReplyReader::initTestCase()
{
    // Test mode points the writable locations of QStandardPaths at separate test directories. It
    // has to come before anything looks up such a path, or the run would work on the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    // A failure here ends the run before the first test, as none of them could reach an
    // instrument; the loader's own message is printed as the reason.
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
}

void tst_ReplyReader::init()
{
    // QtTest calls init() before each data row, not just once per function. The reset comes before
    // connect() so that the connection is not made to an instrument that an earlier row has
    // unplugged with SetAttached(0).
    m_sim.Reset();
    QVERIFY(SimulatedInstrument::connect());
    QVERIFY(Utilities::StartServiceSequence());
}

void tst_ReplyReader::cleanupTestCase()
{
    if (SpectroTestAccess::Disconnect(spectro))
        CommandChannel::disconnect();
}

void tst_ReplyReader::integers_data()
{
    // integers() reads every row with the range 0 to 3, so the rows stand at both ends and just
    // past them: 0 and 3 read, -1 and 4 do not.
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("plain") << "3" << true << 3LL;
    // A single integer may have blanks and line ends around it. The lists of numbers further down
    // are stricter and refuse them in the raw text.
    QTest::newRow("blanks around") << " 2\r\n" << true << 2LL;
    QTest::newRow("low end") << "0" << true << 0LL;
    QTest::newRow("above the range") << "4" << false << 0LL;
    QTest::newRow("below the range") << "-1" << false << 0LL;
    QTest::newRow("empty") << "" << false << 0LL;
    QTest::newRow("trailing junk") << "3x" << false << 0LL;
    // The value is whole and in range, but the form is a decimal's, and that alone refuses it.
    QTest::newRow("decimal") << "3.0" << false << 0LL;
    // 4294967299 is 2^32 + 3. Cut to 32 bits it would become 3 and pass the range 0 to 3, so the
    // range has to be checked on the full value.
    QTest::newRow("wraps to a small number") << "4294967299" << false << 0LL;
    QTest::newRow("garbage") << QString::fromUtf8("\xef\xbf\xbd#") << false << 0LL;
    QTest::newRow("word") << "SUCCESS" << false << 0LL;
}

void tst_ReplyReader::integers()
{
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(qlonglong, value);
    const std::optional<qint64> read = ReplyReader::integer(reply, 0, 3);
    QCOMPARE(read.has_value(), reads);
    if (reads)
        QCOMPARE(*read, value);
}

void tst_ReplyReader::numbers_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("value");
    // numbers() reads these rows with the range -1000 to 1000, so 1001 is a good number that is
    // refused for its size only.
    QTest::newRow("decimal") << "6.27" << true << 6.27;
    QTest::newRow("negative") << "-3.41" << true << -3.41;
    QTest::newRow("exponent") << "1e2" << true << 100.0;
    QTest::newRow("blanks") << "  0.5 " << true << 0.5;
    QTest::newRow("above") << "1001" << false << 0.0;
    // A NaN compares false with both limits, so a check that only rejects what is below or above
    // them would let it pass. It must be refused as a form.
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("two numbers") << "1 2" << false << 0.0;
    // A decimal comma is neither taken for a point nor the end of the number: the reply gives no
    // value, not 1.5 and not 1.
    QTest::newRow("comma") << "1,5" << false << 0.0;
    // This would be 10 and in range. The exponent is refused for its four digits; those of three
    // digits, such as 1e-400, are accepted as a form.
    QTest::newRow("exponent of four digits") << "1e0001" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e+" << false << 0.0;
    // A number needs a digit on at least one side of the point: "5." and ".5" read in the test
    // below, a sign and a point alone do not.
    QTest::newRow("point alone") << "-." << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
}

void tst_ReplyReader::numbers()
{
    QFETCH(QString, reply);
    QFETCH(bool, reads);
    QFETCH(double, value);
    const std::optional<double> read = ReplyReader::number(reply, -1000.0, 1000.0);
    QCOMPARE(read.has_value(), reads);
    if (reads)
        QCOMPARE(*read, value);
}

// The read-outs' numbers come out exactly as QString::toDouble() gives them,
// at every edge of the form and range: the sign of a zero, subnormals, the
// largest and smallest values, values past the range.
void tst_ReplyReader::numbersAsQtReadsThem()
{
    // A double holds whole numbers exactly up to 2^53 = 9007199254740992 and powers of ten exactly
    // up to 1e22. Within these limits one multiplication or division rounds correctly;
    // 9007199254740993, 1e23 and 1e-23 lie just past them and need the full conversion.
    const QStringList texts{QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("+0.000"),
                            QStringLiteral("5."), QStringLiteral(".5"), QStringLiteral("+1"),
                            QStringLiteral("-.25e-2"), QStringLiteral("0.1"), QStringLiteral("123456789012345678901234"),
                            QStringLiteral("0.30000000000000004"), QStringLiteral("2.2250738585072014e-308"),
                            QStringLiteral("2.2250738585072011e-308"), QStringLiteral("4.9e-324"),
                            QStringLiteral("1e-320"), QStringLiteral("1e-400"), QStringLiteral("0e-999"),
                            QStringLiteral("1.7976931348623157e308"), QStringLiteral("1.8e308"),
                            QStringLiteral("1e999"), QStringLiteral("-1e999"), QStringLiteral("00012.50"),
                            QStringLiteral("9007199254740993"), QStringLiteral("87.65432109876543210"),
                            // Either side of the digits and powers of ten that divide or multiply exactly.
                            QStringLiteral("9007199254740992"), QStringLiteral("9007199254740991e-22"),
                            QStringLiteral("1e22"), QStringLiteral("1e23"), QStringLiteral("1e-22"),
                            QStringLiteral("1e-23"), QStringLiteral("1234567890123456789"),
                            QStringLiteral("12345678901234567890"), QStringLiteral("0.0000000000000000000001"),
                            QStringLiteral("00000000000000000001.5"), QStringLiteral("-0.0e5"),
                            QStringLiteral("45.23179531"), QStringLiteral("-.1234567891E+3")};
    for (const QString& text : texts) {
        bool ok = false;
        const double qt = text.toDouble(&ok);
        // Texts past the range, such as 1.8e308 or 1e999, must not read. Asking for a finite value
        // as well keeps an infinity from ever counting as expected.
        const bool expected = ok && std::isfinite(qt);
        // The limits are the lowest and the largest finite double, so no finite value is refused
        // for its size and only the form and an overflow decide.
        const std::optional<double> read = ReplyReader::number(text, std::numeric_limits<double>::lowest(),
                                                               std::numeric_limits<double>::max());
        QVERIFY2(read.has_value() == expected, qPrintable(text));
        if (read) {
            // The bytes are compared, not the values, because == holds for 0 and -0 and would hide
            // a lost sign.
            QVERIFY2(std::memcmp(&*read, &qt, sizeof qt) == 0, qPrintable(text));
            // The list reader has to give the same bits as the single one. The text stands there
            // twice, and the second value is checked to show that a number after a separator reads
            // as well as one at the start.
            const std::optional<QVector<double>> all = ReplyReader::numbers(text + QLatin1Char(' ') + text);
            QVERIFY2(all && all->size() == 2 && std::memcmp(&all->at(1), &qt, sizeof qt) == 0, qPrintable(text));
        }
    }
}

void tst_ReplyReader::readOuts_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVector<double>>("values"); // empty: no read-out
    // What an answer reads: the blanks and line ends at a reply's ends are
    // the channel's, and the answer is without them.
    QTest::addColumn<QVector<double>>("answered");
    const QVector<double> none;
    const QVector<double> two{12.5, 13.0};
    QTest::newRow("three values") << "12.5 -3 1e2" << QVector<double>{12.5, -3.0, 100.0}
                                  << QVector<double>{12.5, -3.0, 100.0};
    QTest::newRow("one value") << "7" << QVector<double>{7.0} << QVector<double>{7.0};
    QTest::newRow("empty") << "" << none << none;
    // Exactly one blank separates two values. A second blank leaves an empty field, and the whole
    // reply is refused for it instead of the field being skipped.
    QTest::newRow("two blanks") << "12.5  13" << none << none;
    // The two columns part here: numbers() on the raw text refuses the padding, while the answer
    // has already shed it and reads 12.5 and 13.
    QTest::newRow("leading blank") << " 12.5 13" << none << two;
    QTest::newRow("trailing blank") << "12.5 13 " << none << two;
    QTest::newRow("line end") << "12.5 13\r\n" << none << two;
    QTest::newRow("blanks and a line end") << " \t12.5 13  \r\n" << none << two;
    QTest::newRow("two blanks inside, padded") << " 12.5  13 " << none << none;
    QTest::newRow("line end inside") << "12.5\r\n13" << none << none;
    QTest::newRow("only blanks") << "  \r\n" << none << none;
    QTest::newRow("a word") << "12.5 abc" << none << none;
    QTest::newRow("nan") << "12.5 nan" << none << none;
    // 1e400 is past the range of a double. One value that does not read voids the list, so the
    // good 2 after it is not returned.
    QTest::newRow("overflow") << "1e400 2" << none << none;
    QTest::newRow("garbage") << "\x7f#?" << none << none;
    QTest::newRow("the frame error") << "FormatCommandError" << none << none;
    // "1 " repeated MaximumNumbers times and a last "1" make MaximumNumbers + 1 values, one more
    // than a read-out may have.
    QTest::newRow("too many") << QString("1 ").repeated(ReplyReader::MaximumNumbers) + "1" << none << none;
}

void tst_ReplyReader::integerLists_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QVector<qint64>>("values"); // empty: none
    QTest::newRow("percentages") << "50 0 100" << QVector<qint64>{50, 0, 100};
    QTest::newRow("one") << "7" << QVector<qint64>{7};
    // integerLists() allows 0 to 100 for each value. One value outside refuses the list as a
    // whole: "50 101" gives nothing, not the 50 alone.
    QTest::newRow("beyond the range") << "50 101" << QVector<qint64>{};
    QTest::newRow("a decimal") << "50 2.5" << QVector<qint64>{};
    QTest::newRow("two blanks") << "50  0" << QVector<qint64>{};
    QTest::newRow("empty") << "" << QVector<qint64>{};
    QTest::newRow("a word") << "50 SUCCESS" << QVector<qint64>{};
}

void tst_ReplyReader::integerLists()
{
    QFETCH(QString, reply);
    QFETCH(QVector<qint64>, values);
    const std::optional<QVector<qint64>> read = ReplyReader::integers(reply, 0, 100);
    // An empty vector can stand for "no list" in the table because a list that reads has at least
    // one value; an empty reply is itself refused.
    QCOMPARE(read.has_value(), !values.isEmpty());
    if (read)
        QCOMPARE(*read, values);
}

void tst_ReplyReader::readOuts()
{
    QFETCH(QString, reply);
    QFETCH(QVector<double>, values);
    QFETCH(QVector<double>, answered);
    const std::optional<QVector<double>> read = ReplyReader::numbers(reply);
    QCOMPARE(read.has_value(), !values.isEmpty());
    if (read)
        QCOMPARE(*read, values);
    // Through an answer: only an answered reply is read.
    const std::optional<QVector<double>> fromAnswer = ReplyReader::plainAnswer(reply, true).numbers();
    QCOMPARE(fromAnswer.has_value(), !answered.isEmpty());
    if (fromAnswer)
        QCOMPARE(*fromAnswer, answered);
    // Marked as not answered, the same text must give no numbers, even where it would read.
    QVERIFY(!ReplyReader::plainAnswer(reply, false).numbers());
}

void tst_ReplyReader::flags_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("value"); // -1: unreadable
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("zero") << "0\r\n" << 0;
    // Besides 1 and 0 the words count too, and their case does not matter: "TRUE" and "off" both
    // read here.
    QTest::newRow("true") << "TRUE" << 1;
    QTest::newRow("off") << "off" << 0;
    // A flag is not "anything but zero": 2 is unreadable, not true.
    QTest::newRow("two") << "2" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("garbage") << "\x7f#?" << -1;
}

void tst_ReplyReader::flags()
{
    QFETCH(QString, reply);
    QFETCH(int, value);
    const std::optional<bool> read = ReplyReader::flag(reply);
    // The optional is folded into an int so that "not readable" (-1) stays apart from false (0).
    QCOMPARE(read.has_value() ? int(*read) : -1, value);
}

void tst_ReplyReader::texts_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("readable");
    // Tab, carriage return and line feed are allowed in a text. Other control characters, such as
    // 0x01, 0x7f and 0x85 below, make the whole text unreadable.
    QTest::newRow("log lines") << "12:00 Power on\r\n12:01\tCalibrated\n" << true;
    QTest::newRow("accents") << QString::fromUtf8("Température élevée") << true;
    // Empty text is readable. Whether an empty reply means anything is for the reader of each
    // value to decide: integer() refuses it, guid() takes it as "none".
    QTest::newRow("empty") << "" << true;
    // fromUtf8() puts U+FFFD in place of bytes it cannot decode, so the reader never sees the
    // bytes themselves; it has to refuse the replacement character.
    QTest::newRow("invalid UTF-8") << QString::fromUtf8("\x80\xff\xfe") << false;
    QTest::newRow("control byte") << QString::fromLatin1("log\x01") << false;
    QTest::newRow("delete") << "\x7f#?" << false;
    QTest::newRow("C1 control") << QString(QChar(0x85)) << false;
    QTest::newRow("character beyond the first plane") << QString::fromUcs4(U"Hue \U0001F600") << true;
    // Half of a surrogate pair is no character.
    QTest::newRow("lone first half") << QStringLiteral("Hue ") + QChar(0xD800) << false;
    QTest::newRow("lone second half") << QString(QChar(0xDC00)) + QStringLiteral(" Hue") << false;
    // U+1F600 is the pair D83D DE00 in UTF-16. Here the same two halves stand swapped, which a
    // check that only counts first and second halves would accept.
    QTest::newRow("halves in the wrong order") << QString(QChar(0xDE00)) + QChar(0xD83D) << false;
}

void tst_ReplyReader::texts()
{
    QFETCH(QString, reply);
    QFETCH(bool, readable);
    QCOMPARE(ReplyReader::isReadableText(reply), readable);
}

// One rule of escapes for every name: each backslash starts a whole "\\uXXXX".
void tst_ReplyReader::names_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<QString>("name");

    // An escape takes four hex digits and no more: 0020 becomes the blank, and the last 1 is the
    // name's own character.
    QTest::newRow("escapes decoded") << "Red\\u00201" << 255 << true << "Red 1";
    QTest::newRow("non-ASCII") << "\\u0141\\u00F3d\\u017A\\u0020\\u00E9\\u0020\\u4E2D" << 255 << true
                               << QString::fromUtf8("\u0141\u00F3d\u017A \u00E9 \u4E2D");
    QTest::newRow("escape in lower-case hex") << "Red\\u00e9" << 255 << true << QString::fromUtf8("Red\u00E9");
    // An escape that does not read refuses the whole name. It is not kept as literal text, as the
    // name would then differ from the one the instrument holds.
    QTest::newRow("backslash that starts no escape") << "Red\\u00G1" << 255 << false << QString();
    QTest::newRow("escape cut short at the end") << "Red\\u00" << 255 << false << QString();
    QTest::newRow("lone backslash") << "Red\\1" << 255 << false << QString();
    QTest::newRow("backslash at the end") << "Red\\" << 255 << false << QString();
    // A name exactly at the limit reads; one character more refuses it, and it is not cut to fit.
    QTest::newRow("20 of 20") << QString(20, QLatin1Char('n')) << 20 << true << QString(20, QLatin1Char('n'));
    QTest::newRow("21 of 20") << QString(21, QLatin1Char('n')) << 20 << false << QString();
    // Twenty escapes are 120 characters on the wire and 20 in the name, so the length has to be
    // checked after decoding.
    QTest::newRow("escapes count decoded") << QStringLiteral("\\u0020").repeated(20) << 20 << true
                                           << QString(20, QLatin1Char(' '));
    // The instrument escapes every blank of a name: one that came raw is a
    // character changed or added on the way.
    QTest::newRow("raw blank inside") << "Cy an" << 255 << false << QString();
    QTest::newRow("raw tab inside") << "Cy\tan" << 255 << false << QString();
    QTest::newRow("raw no-break space inside") << QStringLiteral("Cy\u00A0an") << 255 << false << QString();
    // The ends are trimmed before the escapes are decoded. In the other order the name of twenty
    // escaped blanks above would lose them all and come out empty.
    QTest::newRow("padding at the ends") << " Cyan\r\n" << 255 << true << "Cyan";
    // An escape of half a surrogate pair is no character; a whole pair is one.
    QTest::newRow("escaped lone first half") << "Hue\\uD800" << 255 << false << QString();
    QTest::newRow("escaped lone second half") << "\\uDC00Hue" << 255 << false << QString();
    QTest::newRow("escaped halves in the wrong order") << "\\uDE00\\uD83D" << 255 << false << QString();
    // Each half comes in its own escape, so a half can only be judged together with its neighbour,
    // once both are decoded.
    QTest::newRow("escaped pair") << "Hue\\uD83D\\uDE00" << 255 << true << QString::fromUcs4(U"Hue\U0001F600");
    // U+FEFF is kept as part of the name: it is neither trimmed or refused as a blank nor dropped
    // as a byte order mark.
    QTest::newRow("raw U+FEFF beside a character beyond the first plane")
        << QString::fromUcs4(U"Red\uFEFFA\U0001F600") << 255 << true << QString::fromUcs4(U"Red\uFEFFA\U0001F600");
}

void tst_ReplyReader::names()
{
    QFETCH(QString, reply);
    QFETCH(int, maxLength);
    QFETCH(bool, reads);
    QFETCH(QString, name);
    const std::optional<QString> read = ReplyReader::name(reply, maxLength);
    QCOMPARE(read.has_value(), reads);
    if (reads)
        QCOMPARE(*read, name);
}

// A word is a value only when it is one of its slot's words.
void tst_ReplyReader::words_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("word"); // empty: none

    const QStringList conditions = RecordVocabulary::conditions();
    QTest::newRow("condition") << "M2" << conditions << "M2";
    QTest::newRow("padding at the ends") << " M2\r\n" << conditions << "M2";
    // Matching ignores the case, but the result is the list's own spelling, so callers can compare
    // it with the list's words exactly.
    QTest::newRow("any case, as the list spells it") << "m2" << conditions << "M2";
    QTest::newRow("confirmation") << "SUCCESS" << conditions << "";
    QTest::newRow("no such condition") << "M9" << conditions << "";
    // The start of a word does not match: "M" could have been any condition that begins with it.
    QTest::newRow("cut short") << "M" << conditions << "";
    QTest::newRow("empty") << "" << conditions << "";
    QTest::newRow("blank inside") << "M 2" << conditions << "";
    // A "word" of a list may hold a blank. The whole reply is compared with each entry, not just
    // its part up to the first blank.
    QTest::newRow("data of no condition") << "Unknown Filter" << conditions << "Unknown Filter";
    QTest::newRow("illuminant") << "D65/10" << RecordVocabulary::illuminantObservers() << "D65/10";
    QTest::newRow("observer x") << "D65/x" << RecordVocabulary::illuminantObservers() << "";
    QTest::newRow("illuminant alone") << "D65" << RecordVocabulary::illuminantObservers() << "";
    QTest::newRow("spectral status") << "SPECTRAL" << RecordVocabulary::densityStatuses() << "Spectral";
    QTest::newRow("status of no value") << "Unknown Density Status" << RecordVocabulary::densityStatuses()
                                        << "Unknown Density Status";
    QTest::newRow("white base") << "MINUSPAPER" << RecordVocabulary::whiteBases() << "MinusPaper";
    QTest::newRow("translated white base") << "Papier" << RecordVocabulary::whiteBases() << "";
    QTest::newRow("colour-space type padded") << "LAB  " << RecordVocabulary::colorSpaceTypes() << "LAB";
    QTest::newRow("colour-space type of another slot") << "dLab" << RecordVocabulary::colorSpaceTypes() << "";
    QTest::newRow("tolerance type") << "DE00" << RecordVocabulary::toleranceTypes() << "dE00";
    QTest::newRow("unused tolerance") << "none" << RecordVocabulary::toleranceTypes() << "NONE";
    // The instrument's words are ASCII: only ASCII letters match in either
    // case; a character that Unicode folds to a letter is no letter of them.
    QTest::newRow("long s for s") << QStringLiteral("\u017Fpectral") << RecordVocabulary::densityStatuses() << "";
    // A case-insensitive comparison by Unicode folds U+212A to k and would take this for "Maker".
    // The list is made up for this row, to have a word with a k in it.
    QTest::newRow("Kelvin sign for k") << QStringLiteral("Ma\u212Aer") << QStringList{"Maker"} << "";
    QTest::newRow("dotless i for I") << QStringLiteral("M\u0131NUSPAPER") << RecordVocabulary::whiteBases() << "";
    // The model: the whole reply is one of the instrument's model words.
    const QStringList models = EditionRules::models();
    QTest::newRow("entry model") << "Ombrel_Corla" << models << "Ombrel_Corla";
    QTest::newRow("model in capitals") << "OMBREL_RAVIN" << models << "Ombrel_Ravin";
    QTest::newRow("model cut short") << "Ombrel" << models << "";
    // Longer than the row above and still only the start of a model word; matching the longest
    // beginning would wrongly settle for an entry here.
    QTest::newRow("model cut short within its edition") << "Ombrel_Cor" << models << "";
    QTest::newRow("edition word alone") << "Corla" << models << "";
    // The model word is in the reply, but not alone. Searching the text for it would accept this,
    // comparing the whole reply does not.
    QTest::newRow("model among other words") << "Morvex Ombrel_Corla Entry" << models << "";
    QTest::newRow("a version for a model") << "Ombrel Ravin Firmware 4.2.7105" << models << "";
    QTest::newRow("no model") << "" << models << "";
}

// The memory summary reads only whole: every kind the program reads
// stands in it, each line its word and its figures exactly.
void tst_ReplyReader::memorySummaries_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QList<int>>("figures"); // profiles, their capacity, libraries' capacity, totalfiles,
                                             // jobs' capacity (-1: not told); empty: no summary
    const QString whole = QStringLiteral("jobs 1 200\njobtemplates 2 50\nlibraries 3 50\nprofiles 2 20\nsamples 0 "
                                         "1000\nstandards 120\npatches 40\ntotalfiles 2000");
    // Of these lines the test compares five figures: 2 profiles of 20, room for 50 libraries, 2000
    // files in total and room for 200 jobs. The other known lines still have to be well formed, as
    // the "too many figures" row shows with standards.
    QTest::newRow("whole") << whole << QList<int>{2, 20, 50, 2000, 200};
    // The jobs line comes first, so cutting after the first line end removes just that one. The
    // summary still reads, with the jobs' capacity absent, written as -1 in the table.
    QTest::newRow("without jobs") << whole.mid(whole.indexOf(QLatin1Char('\n')) + 1) << QList<int>{2, 20, 50, 2000, -1};
    // A line that starts with an unknown word is passed over without a look at its figures, so the
    // x does no harm here, while in the libraries line below it refuses the summary.
    QTest::newRow("lines of other words") << whole + "\nfonts 12 x" << QList<int>{2, 20, 50, 2000, 200};
    // The later of two profiles lines wins: 3, not 2 and not the sum.
    QTest::newRow("last line of a kind") << whole + "\nprofiles 3 20" << QList<int>{3, 20, 50, 2000, 200};
    // 65535 is the largest value of 16 bits and reads; 65536 further down does not.
    QTest::newRow("largest count") << QString(whole).replace("profiles 2 20", "profiles 2 65535")
                                   << QList<int>{2, 65535, 50, 2000, 200};
    // Cut short: a kind is missing.
    QTest::newRow("cut short within the profiles") << whole.left(whole.indexOf("profiles 2 2") + 12) << QList<int>{};
    // The lines left here are all whole, so only the missing totalfiles shows the cut. In the row
    // above, the last line left is "profiles 2 2", which by itself would pass for a capacity of 2
    // instead of 20; again only the missing kinds give it away.
    QTest::newRow("cut short before the total") << whole.left(whole.indexOf("\ntotalfiles")) << QList<int>{};
    QTest::newRow("a line of profiles alone") << "profiles 8 10" << QList<int>{};
    QTest::newRow("another command's reply") << "Ombrel_Ravin" << QList<int>{};
    QTest::newRow("empty") << "" << QList<int>{};
    QTest::newRow("two blanks") << QString(whole).replace("profiles 2 20", "profiles 2  20") << QList<int>{};
    QTest::newRow("too few figures") << QString(whole).replace("profiles 2 20", "profiles 2") << QList<int>{};
    // Each kind has its fixed count of figures, and standards has one. A surplus refuses the
    // summary although the test compares no figure of that line.
    QTest::newRow("too many figures") << QString(whole).replace("standards 120", "standards 120 4") << QList<int>{};
    QTest::newRow("beyond 16 bits") << QString(whole).replace("profiles 2 20", "profiles 2 65536") << QList<int>{};
    QTest::newRow("negative") << QString(whole).replace("profiles 2 20", "profiles 2 -1") << QList<int>{};
    QTest::newRow("no number") << QString(whole).replace("libraries 3 50", "libraries 3 x") << QList<int>{};
    QTest::newRow("a tab for a blank") << QString(whole).replace("profiles 2 20", "profiles 2\t20") << QList<int>{};
    // Unlike the words in words_data(), the kinds must match in their exact case, so this summary
    // has no profiles line that counts.
    QTest::newRow("a kind in capitals") << QString(whole).replace("profiles", "PROFILES") << QList<int>{};
}

void tst_ReplyReader::memorySummaries()
{
    QFETCH(QString, reply);
    QFETCH(QList<int>, figures);
    const std::optional<MemorySummary> read = MemorySummary::read(reply);
    QCOMPARE(read.has_value(), !figures.isEmpty());
    if (!read)
        return;
    // The jobs' capacity is optional inside a summary that reads, so it is folded to -1 to fit the
    // list. The extra parentheses keep the macro from splitting its arguments at the commas within
    // the braces.
    QCOMPARE((QList<int>{read->profiles, read->profileCapacity, read->libraryCapacity, read->totalFiles,
                         read->jobCapacity ? int(*read->jobCapacity) : -1}),
             figures);
}

void tst_ReplyReader::digitCodes_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("code"); // empty: none
    QTest::newRow("none held") << "0" << "0";
    // The code stays a string: as a number, 0042 would become 42 and no longer be the same code.
    QTest::newRow("leading zeros kept") << "0042" << "0042";
    // 4294967296 is 2^32, one more than 32 bits hold. It reads, because the limit is ten digits of
    // length and not a numeric range.
    QTest::newRow("ten digits") << "4294967296" << "4294967296";
    QTest::newRow("eleven digits") << "12345678901" << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("a word") << "SUCCESS" << "";
    QTest::newRow("a sign") << "+42" << "";
    QTest::newRow("blank inside") << "42 1" << "";
    // U+0662 is a digit to QChar::isDigit(), so the check must accept only the ASCII digits 0 to
    // 9.
    QTest::newRow("Arabic-Indic digit") << QStringLiteral("4\u0662") << "";
}

void tst_ReplyReader::digitCodes()
{
    QFETCH(QString, reply);
    QFETCH(QString, code);
    // Folding "no code" into an empty string loses nothing, as an empty reply is not a code
    // either.
    QCOMPARE(ReplyReader::digits(reply, 10).value_or(QString()), code);
}

void tst_ReplyReader::words()
{
    QFETCH(QString, reply);
    QFETCH(QStringList, words);
    QFETCH(QString, word);
    const std::optional<QString> read = ReplyReader::word(reply, words);
    QCOMPARE(read.has_value(), !word.isEmpty());
    if (read)
        QCOMPARE(*read, word);
}

// The small slots the characterisations decide on: the first word of a
// calibration status, a temperature, a firmware version's groups.
void tst_ReplyReader::smallSlots_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("value"); // empty: none

    QTest::newRow("status OK") << "status" << "OK" << "OK";
    // The first word alone decides and comes back in the list's spelling; what follows it is
    // ignored.
    QTest::newRow("status ok and its details") << "status" << "ok ready 3" << "OK";
    QTest::newRow("status padded by the channel") << "status" << " OK\r\n" << "OK";
    // An "ok" later in the reply does not count: the instrument is busy, and a search through the
    // text would report it ready.
    QTest::newRow("status of another first word") << "status" << "BUSY ok" << "";
    QTest::newRow("status cut short") << "status" << "O" << "";
    QTest::newRow("status a longer word") << "status" << "OKAY" << "";
    // A tab does not end the first word, so this reads as one unknown word, not as OK with
    // details.
    QTest::newRow("status joined by a tab") << "status" << "OK\tready" << "";
    QTest::newRow("status empty") << "status" << "" << "";
    QTest::newRow("status confirmation") << "status" << "SUCCESS" << "";
    QTest::newRow("temperature") << "temperature" << "24.5" << "24.5";
    QTest::newRow("temperature below freezing") << "temperature" << "-12" << "-12";
    // A good number outside the range a temperature may have is refused, so a reply meant for
    // something else is less likely to pass as one. At the lower end -100 still reads and -150
    // does not.
    QTest::newRow("temperature no instrument reports") << "temperature" << "250" << "";
    QTest::newRow("temperature below the instrument's range") << "temperature" << "-150" << "";
    QTest::newRow("temperature at the lowest") << "temperature" << "-100" << "-100";
    QTest::newRow("temperature with its unit") << "temperature" << "24.5C" << "";
    QTest::newRow("temperature nan") << "temperature" << "nan" << "";
    QTest::newRow("version") << "version" << "4.3.7300" << "4,3,7300";
    // versionGroups() takes a single group and sheds padding. InstrumentVersion is stricter on
    // both points: it refuses "4.2" and a trailing blank.
    QTest::newRow("version of one group") << "version" << "12" << "12";
    QTest::newRow("version padded by the channel") << "version" << "2.0.1 " << "2,0,1";
    QTest::newRow("version with a letter") << "version" << "x.2.3" << "";
    QTest::newRow("version with an empty group") << "version" << "4..3" << "";
    QTest::newRow("version ending in a dot") << "version" << "4.3." << "";
    // Ten digits in one group are too many, as they are for InstrumentVersion.
    QTest::newRow("version group of ten digits") << "version" << "1234567890.1" << "";
    QTest::newRow("version signed") << "version" << "+4.3" << "";
    QTest::newRow("version empty") << "version" << "" << "";
}

void tst_ReplyReader::smallSlots()
{
    QFETCH(QString, slot);
    QFETCH(QString, reply);
    QFETCH(QString, value);
    const QString& text = reply;
    QString read;
    bool found = false;
    // The slot column picks the reader, and each result is turned into text to share one value
    // column. A name other than status and temperature ends in the version branch, so a new slot
    // needs a branch here as well as its rows.
    if (slot == QLatin1String("status")) {
        const std::optional<QString> word = ReplyReader::leadingWord(text, {QStringLiteral("OK")});
        found = word.has_value();
        read = word.value_or(QString());
    } else if (slot == QLatin1String("temperature")) {
        const std::optional<double> degrees = ReplyReader::temperature(text);
        found = degrees.has_value();
        read = QString::number(degrees.value_or(0.0));
    } else {
        const std::optional<QVector<qint64>> groups = ReplyReader::versionGroups(text);
        found = groups.has_value();
        QStringList parts;
        for (const qint64 group : groups.value_or(QVector<qint64>()))
            parts << QString::number(group);
        // Joined by commas where the reply has dots: "4,3,7300" can only come from groups that
        // were really split and read as numbers.
        read = parts.join(QLatin1Char(','));
    }
    QCOMPARE(found, !value.isEmpty());
    if (found)
        QCOMPARE(read, value);
}

void tst_ReplyReader::selections_data()
{
    QTest::addColumn<QString>("reply");
    // Index 0 can stand for "no selection" in the table, because the reader itself refuses a reply
    // with index 0.
    QTest::addColumn<int>("index"); // 0: none
    QTest::addColumn<QString>("name");

    QTest::newRow("index and name") << "3 Cyan\\u00202" << 3 << "Cyan 2";
    // The name is optional. The index alone is a full selection with an empty name, so an empty
    // name must not be taken for a failure.
    QTest::newRow("index alone: a colour without a name") << "3" << 3 << "";
    QTest::newRow("index with a blank after it") << "3 " << 3 << "";
    QTest::newRow("index 0") << "0 Cyan" << 0 << "";
    // selections() passes a capacity of 10000, so this is the first index past the end.
    QTest::newRow("beyond the capacity") << "10001 Cyan" << 0 << "";
    QTest::newRow("no index") << "x Cyan" << 0 << "";
    QTest::newRow("confirmation") << "SUCCESS" << 0 << "";
    // The name goes by the same escape rule as in names_data(). If it does not read, the good
    // index 3 before it is dropped too, so no selection comes back half read.
    QTest::newRow("name that does not read") << "3 Red\\u00G1" << 0 << "";
    QTest::newRow("name with a raw blank") << "3 Cy an" << 0 << "";
}

void tst_ReplyReader::selections()
{
    QFETCH(QString, reply);
    QFETCH(int, index);
    QFETCH(QString, name);
    const auto read = ReplyReader::selection(reply, 10000);
    QCOMPARE(read.has_value(), index > 0);
    if (read) {
        // The result is a pair: first the index, second the decoded name.
        QCOMPARE(int(read->first), index);
        QCOMPARE(read->second, name);
    }
}

void tst_ReplyReader::guids_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("readable");
    // Here an empty value is a good one, so readability needs its own column and cannot be told
    // from an empty guid as in the other tables.
    QTest::addColumn<QString>("guid");
    QTest::newRow("UUID") << "6f9619ff-8b86-d011-b42d-00c04fc964ff\r\n" << true
                          << "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    // Braces are kept as they came. The identifier is not brought to one form, so the same UUID
    // with and without braces gives two different strings.
    QTest::newRow("braces") << "{6f9619ff-8b86-d011-b42d-00c04fc964ff}" << true
                            << "{6f9619ff-8b86-d011-b42d-00c04fc964ff}";
    // The form of a UUID is not required. What is checked is that the text is readable, not too
    // long and without raw blanks.
    QTest::newRow("another writer's identifier") << "{c-1}" << true << "{c-1}";
    QTest::newRow("none") << "" << true << "";
    QTest::newRow("undecodable") << QString::fromUtf8("6f96\xff\xfe") << false << QString();
    QTest::newRow("control character") << QStringLiteral("6f96\x07") << false << QString();
    QTest::newRow("300 characters") << QString(300, QLatin1Char('g')) << false << QString();
    // Another writer's identifier travels escaped, as a name does.
    QTest::newRow("escaped blank") << "{c\\u00201}" << true << "{c 1}";
    QTest::newRow("lone surrogate escape") << "{c-\\uD800}" << false << QString();
    QTest::newRow("backslash that starts no escape") << "{c\\1}" << false << QString();
    QTest::newRow("raw blank inside") << "{c 1}" << false << QString();
    // Both halves are good identifiers. The raw blank between them refuses the reply, so neither
    // is picked over the other.
    QTest::newRow("two GUIDs") << "6f9619ff-8b86-d011-b42d-00c04fc964ff 6f9619ff-8b86-d011-b42d-00c04fc964ff"
                               << false << QString();
}

void tst_ReplyReader::guids()
{
    QFETCH(QString, reply);
    QFETCH(bool, readable);
    QFETCH(QString, guid);
    const std::optional<QString> read = ReplyReader::guid(reply);
    QCOMPARE(read.has_value(), readable);
    if (read)
        QCOMPARE(*read, guid);
}

void tst_ReplyReader::readOnlyMarks_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("mark"); // -1: not known
    QTest::newRow("1") << "1" << true << 1;
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("empty answer") << "" << true << 0;
    // Just the empty answer and a lone 0 mean "not marked". Other readable text counts as marked,
    // even 00, whose value is zero: the text is compared, not a number.
    QTest::newRow("00") << "00" << true << 1;
    QTest::newRow("a word") << "YES" << true << 1;
    // An answer flagged as answered whose text is unreadable leaves the mark unknown. It must not
    // fall under "other text" and count as marked.
    QTest::newRow("garbage") << QStringLiteral("\x7f?\x01") << true << -1;
    // The text is the same as in the "empty answer" row. Only the answered flag tells "not marked"
    // from "not known", so callers have to pass it on correctly.
    QTest::newRow("refused") << "" << false << -1;
}

void tst_ReplyReader::readOnlyMarks()
{
    QFETCH(QString, reply);
    QFETCH(bool, answered);
    QFETCH(int, mark);
    const std::optional<bool> read = ReplyReader::plainAnswer(reply, answered).readOnlyMark();
    QCOMPARE(read.has_value() ? int(*read) : -1, mark);
}

void tst_ReplyReader::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    // The command the frame was sent for (empty: not checked).
    QTest::addColumn<QString>("command");
    const int answered = int(ReplyReader::Answer::Kind::Answered);
    const int refused = int(ReplyReader::Answer::Kind::Refused);
    const int unreadable = int(ReplyReader::Answer::Kind::Unreadable);
    // The length is given because the constructor would otherwise stop at the first NUL. The frame
    // is 12 characters of text and 3 NULs of padding, and the padding must not end up in the
    // value.
    QTest::newRow("value") << QByteArray("PARAM 0x00 3\0\0\0", 15) << answered << "3" << "";
    QTest::newRow("success") << QByteArray("ACCESS 0x00 SUCCESS") << answered << "SUCCESS" << "";
    QTest::newRow("status only") << QByteArray("ACCESS 0x00") << answered << "" << "";
    // A status other than 0x00 is a refusal. The words after it are not handed on: text() is
    // empty.
    QTest::newRow("refused") << QByteArray("ACCESS 0x0b Access denied") << refused << "" << "";
    QTest::newRow("no status") << QByteArray("ACCESS SUCCESS") << unreadable << "" << "";
    // The status has to be the second field. A 0x00 found further on could belong to the value and
    // proves nothing about the outcome.
    QTest::newRow("status later in the text") << QByteArray("ACCESS x 0x00 SUCCESS") << unreadable << "" << "";
    QTest::newRow("does not decipher") << QByteArray("\x9c\xf1\x83\xd7") << unreadable << "" << "";
    QTest::newRow("empty") << QByteArray() << unreadable << "" << "";
    // Blanks and line ends at the ends are the channel's.
    QTest::newRow("padded value") << QByteArray(" PARAM 0x00 3 \r\n") << answered << "3" << "";
    QTest::newRow("padded status only") << QByteArray("ACCESS 0x00 \r\n") << answered << "" << "";
    // The answer names the command it answers.
    QTest::newRow("for this command") << QByteArray("ACCESS 0x00 SUCCESS") << answered << "SUCCESS"
                                      << "Access Set Level User";
    // The frame's first word is compared with the command's first word without regard to case.
    QTest::newRow("for this command, other case") << QByteArray("CALUV 0x00 6.26") << answered << "6.26"
                                                  << "caluv get";
    QTest::newRow("for another command") << QByteArray("PARAM 0x00 SUCCESS") << unreadable << ""
                                         << "Access Set Level User";
    // The command word is checked before the status counts: a refusal meant for another command
    // says nothing about this one, so the answer is unreadable and not refused.
    QTest::newRow("a refusal for another command") << QByteArray("PARAM 0x0b denied") << unreadable << ""
                                                   << "Access Set Level User";
    // Whole words are compared: CAL is the beginning of calwhite, but the frame does not answer
    // that command.
    QTest::newRow("a word that starts the command's") << QByteArray("CAL 0x00 1") << unreadable << ""
                                                      << "calwhite get";
}

void tst_ReplyReader::frames()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(QString, command);
    const ReplyReader::Answer answer = ReplyReader::frameAnswer(frame, command);
    QCOMPARE(int(answer.kind()), kind);
    QCOMPARE(answer.text(), text);
}

void tst_ReplyReader::askSortsTheOutcome_data()
{
    QTest::addColumn<bool>("service");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("confirms");
    QTest::addColumn<bool>("lost");
    const int answered = int(ReplyReader::Answer::Kind::Answered);
    const int refused = int(ReplyReader::Answer::Kind::Refused);
    const int unreadable = int(ReplyReader::Answer::Kind::Unreadable);
    // The five faults run on both channels with the same expectations, so a caller need not know
    // which channel carried its command to understand the outcome.
    for (const bool service : {false, true}) {
        const char* channel = service ? "service frame, " : "plain, ";
        QTest::newRow(qPrintable(QString::fromLatin1(channel) + "clean"))
            << service << "" << answered << true << false;
        QTest::newRow(qPrintable(QString::fromLatin1(channel) + "refused"))
            << service << "refuse" << refused << false << false;
        QTest::newRow(qPrintable(QString::fromLatin1(channel) + "garbled"))
            << service << "garble" << unreadable << false << false;
        // The kind is the same as for a lost reply. Only lost() differs: false here, true in the
        // row below.
        QTest::newRow(qPrintable(QString::fromLatin1(channel) + "unplugged"))
            << service << "unplug" << refused << false << false;
        // Carried out, and nothing came back: no refusal the instrument gave.
        QTest::newRow(qPrintable(QString::fromLatin1(channel) + "carried out, reply lost"))
            << service << "lose" << refused << false << true;
    }
}

void tst_ReplyReader::askSortsTheOutcome()
{
    QFETCH(bool, service);
    QFETCH(QString, fault);
    QFETCH(int, kind);
    QFETCH(bool, confirms);
    QFETCH(bool, lost);
    // The fault has to be set before the command goes out. It is not taken back here; init()
    // resets the simulator for the next row. An empty fault matches no branch and leaves the
    // instrument as it is.
    if (fault == QLatin1String("refuse"))
        m_sim.FailCommands("^access set level", 11);
    else if (fault == QLatin1String("garble"))
        m_sim.GarbleReplies("^access set level");
    else if (fault == QLatin1String("lose"))
        m_sim.LoseReplies("^access set level");
    else if (fault == QLatin1String("unplug"))
        m_sim.SetAttached(0);
    const ReplyReader::Answer answer = ReplyReader::ask(
        QStringLiteral("Access Set Level Factory"),
        service ? ReplyReader::Channel::ServiceFrame : ReplyReader::Channel::Plain);
    QCOMPARE(int(answer.kind()), kind);
    QCOMPARE(answer.confirms(), confirms);
    QCOMPARE(answer.lost(), lost);
    // refused() also covers a lost reply, which refusedInWords() leaves out. The difference
    // matters to a caller who wants to repeat a command, since a lost one may already have taken
    // effect.
    QCOMPARE(answer.refusedInWords(), answer.refused() && !lost);
    // A garbled or lost answer hides a command the instrument carried out.
    if (fault == QLatin1String("garble") || fault == QLatin1String("lose"))
        QCOMPARE(QByteArray(m_sim.AccessLevel()), QByteArray("FACTORY"));
}

void tst_ReplyReader::agreedAnswerIsWhatTwoAnswersGive_data()
{
    QTest::addColumn<QStringList>("faults"); // kind|occurrence|text on "Version Get"
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asks");
    const QString held = QStringLiteral("Ombrel Ravin Firmware 4.2.7105");
    // The %1 is left open for the number of the answer to replace: older.arg(2) gives "8|2|" and
    // the older version, which faults the second answer only.
    const QString older = QStringLiteral("8|%1|Ombrel Ravin Firmware 4.0.1");
    const int answered = int(ReplyReader::Answer::Kind::Answered);
    // Even without a fault two commands go out, as one answer alone is never agreed.
    QTest::newRow("no fault") << QStringList() << answered << held << 2;
    for (const int occurrence : {1, 2}) {
        const QString at = occurrence == 1 ? QStringLiteral("the first") : QStringLiteral("the second");
        // One answer of three is wrong, so the held version wins two to one. It makes no
        // difference whether the wrong one came first or second.
        QTest::addRow("another version at %s answer", qPrintable(at))
            << QStringList{older.arg(occurrence)} << answered << held << 3;
        QTest::addRow("cut short at %s answer", qPrintable(at))
            << QStringList{QStringLiteral("3|%1|").arg(occurrence)} << answered << held << 3;
        // The second answer's stale reply is the first's: the same answer.
        if (occurrence == 1)
            QTest::newRow("stale at the first answer") << QStringList{QStringLiteral("2|1|")} << answered << held << 3;
        // An empty reply takes part as an answer that disagrees. It is neither an error that ends
        // the asking nor a value.
        QTest::addRow("empty at %s answer", qPrintable(at))
            << QStringList{QStringLiteral("8|%1|").arg(occurrence)} << answered << held << 3;
        // A reply that does not read is asked again before it counts.
        QTest::addRow("garbled at %s answer", qPrintable(at))
            << QStringList{QStringLiteral("0|%1|").arg(occurrence)} << answered << held << 3;
        QTest::addRow("lost at %s answer", qPrintable(at))
            << QStringList{QStringLiteral("1|%1|").arg(occurrence)} << answered << held << 3;
    }
    // The answers are 4.0.1, 4.1.1 and the held 4.2.7105. No two agree, so after the third the
    // result is unreadable with no text; the last answer is not preferred for being the last.
    QTest::newRow("three answers, each another")
        << QStringList{older.arg(1), QStringLiteral("8|2|Ombrel Ravin Firmware 4.1.1")}
        << int(ReplyReader::Answer::Kind::Unreadable) << QString() << 3;
    // A refusal ends the asking at once: one command, and no second attempt to outvote it.
    QTest::newRow("refused") << QStringList{QStringLiteral("7|0|")} << int(ReplyReader::Answer::Kind::Refused)
                             << QString() << 1;
}

// A value kept or told is the one two answers give: one answer of another
// moment, cut short, stale or empty is outvoted by a third.
void tst_ReplyReader::agreedAnswerIsWhatTwoAnswersGive()
{
    QFETCH(QStringList, faults);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, asks);
    for (const QString& fault : faults) {
        // The parts are the simulator's fault number, the answer it applies to and a text. The
        // text is passed for fault 8 only; the others get a null pointer.
        const QStringList parts = fault.split(QLatin1Char('|'));
        const QByteArray answer = parts.at(2).toUtf8();
        QVERIFY(m_sim.FaultReply("^Version Get$", parts.at(0).toInt(), parts.at(1).toInt(), 1,
                                 parts.at(0) == QLatin1String("8") ? answer.constData() : nullptr));
    }
    // Setting up the connection in init() may have sent commands of its own. The log is emptied so
    // that the count below is that of askAgreed() alone.
    m_sim.ClearCommandLog();
    const ReplyReader::Answer answer = ReplyReader::askAgreed(QStringLiteral("Version Get"));
    // Without this check a fault that never took hold would go unnoticed in a row where the held
    // version is expected anyway.
    QCOMPARE(m_sim.ReplyFaultsApplied(), faults.size());
    QCOMPARE(int(answer.kind()), kind);
    QCOMPARE(answer.text(), text);
    // The whole log is compared, so a missing repeat fails the row as much as one too many or a
    // different command.
    QCOMPARE(SimulatedInstrument::commands(m_sim), QVector<QString>(asks, QStringLiteral("Version Get")).toList());
}

void tst_ReplyReader::readOutsFromBytesAsFromText_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("fewest");
    QTest::newRow("a spectrum") << QByteArray("5.01 7.72 10.43 13.14 15.85 18.56 21.27 23.98 26.69 29.4 32.11") << 1;
    QTest::newRow("signs and exponents") << QByteArray("-20.5 +31.25 1e2 -.25e-2 5. .5 -0 00012.50") << 1;
    // These values have too many digits or too large a power of ten for one exact multiplication
    // or division, or lie near the ends of the range. The byte path has to reach the same bits
    // here too.
    QTest::newRow("beyond the quick reading")
        << QByteArray("9007199254740993 87.65432109876543210 1e23 1e-23 12345678901234567890 "
                      "0.0000000000000000000001 2.2250738585072011e-308 1.7976931348623157e308")
        << 1;
    QTest::newRow("padded") << QByteArray(" \t12.5 13\r\n") << 1;
    QTest::newRow("empty") << QByteArray("") << 1;
    QTest::newRow("only blanks") << QByteArray("  \r\n") << 1;
    QTest::newRow("two blanks") << QByteArray("12.5  13") << 1;
    QTest::newRow("tab inside") << QByteArray("12.5\t13") << 1;
    QTest::newRow("a word") << QByteArray("12.5 abc") << 1;
    QTest::newRow("nan") << QByteArray("12.5 nan") << 1;
    QTest::newRow("overflow") << QByteArray("1e400 2") << 1;
    QTest::newRow("subnormal") << QByteArray("4.9e-324 1e-320") << 1;
    // The value is 1, written in a field of 72 characters. A reader that copies a field into a
    // buffer of fixed size has to cope with it just as the text path does.
    QTest::newRow("a field longer than a number") << QByteArray("1." + QByteArray(70, '0')) << 1;
    QTest::newRow("Latin-1 byte") << QByteArray("12.5 1\xb5") << 1;
    // The bytes are valid UTF-8 for U+FF11, a full-width digit one. Whatever the text path makes
    // of it, the byte path must make as well.
    QTest::newRow("UTF-8 digit") << QByteArray("12.5 \xef\xbc\x91") << 1;
    QTest::newRow("control byte") << QByteArray("1 2\x01") << 1;
    QTest::newRow("fewer than asked") << QByteArray("50 -20.5") << 3;
    QTest::newRow("as many as asked") << QByteArray("50 -20.5 31.25") << 3;
    // MaximumNumbers - 1 repeats and the last "1" make exactly the most numbers allowed; the next
    // row has one more.
    QTest::newRow("most numbers") << QByteArray("1 ").repeated(ReplyReader::MaximumNumbers - 1) + "1" << 1;
    QTest::newRow("too many") << QByteArray("1 ").repeated(ReplyReader::MaximumNumbers) + "1" << 1;
    // A null array, unlike the empty but non-null one of the "empty" row, tells the test to have
    // the command refused.
    QTest::newRow("refused") << QByteArray() << 1;
    // Numbers as the instrument writes them, and in other forms, many at once.
    QRandomGenerator random(17);
    for (int precision : {6, 10, 17}) {
        for (char format : {'g', 'f', 'e'}) {
            QByteArray many;
            for (int i = 0; i < 400; ++i) {
                // bounded() leaves out its upper end, so the powers run from 1e-12 to 1e11. With
                // the factor from -0.5 to 0.5 this mixes signs and sizes; in format f with 6
                // places the smallest values are written as zeros.
                const double magnitude = std::pow(10.0, random.bounded(-12, 12));
                const double value = (random.generateDouble() - 0.5) * magnitude;
                many += (i ? " " : "") + QByteArray::number(value, format, precision);
            }
            QTest::newRow(qPrintable(QStringLiteral("random %1 %2").arg(format).arg(precision))) << many << 1;
        }
    }
}

void tst_ReplyReader::readOutsFromBytesAsFromText()
{
    // A read-out read from the reply's bytes gives what the reply's text
    // gives, bit for bit, and refuses what the text refuses.
    QFETCH(QByteArray, reply);
    QFETCH(int, fewest);
    if (reply.isNull())
        m_sim.FailCommands("^standard get count", 11);
    else
        m_sim.AnswerCommands("^standard get count", reply.constData());
    // The table holds no expected values. The text path, checked by the tests above, runs first,
    // and its answer is what the byte path is measured against.
    const ReplyReader::Answer asText = ReplyReader::ask(QStringLiteral("STANDARD GET COUNT"));
    // What an earlier, longer read-out left is no part of this one.
    QVector<double> values(40, 99.0);
    QString text = QStringLiteral("a reply read before");
    ReplyReader::NumbersRead read = ReplyReader::NumbersRead::Empty;
    const ReplyReader::Answer::Kind kind = ReplyReader::askNumbers("STANDARD GET COUNT", values, text, &read, fewest);
    // The prepared answer and the refusal are removed before the first comparison, because a
    // QCOMPARE that fails leaves the function at once.
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.FailCommands(nullptr, 0);

    // The outcome is compared first. If the command was not answered there is no reading to judge,
    // so the test ends there.
    QCOMPARE(int(kind), int(asText.kind()));
    if (!asText.answered())
        return;
    const std::optional<QVector<double>> expected = asText.numbers();
    // An empty reply has an outcome of its own, apart from one that holds something other than
    // numbers. The text must be cleared as well, or the message read before would pass for this
    // reply.
    if (asText.text().isEmpty()) {
        QCOMPARE(int(read), int(ReplyReader::NumbersRead::Empty));
        QCOMPARE(text, QString());
        return;
    }
    // Too few values do not change this outcome: "50 -20.5" with three asked for is still Numbers,
    // and the caller has to compare the size. What changes is that the reply's text is then handed
    // over too.
    QCOMPARE(int(read), int(expected ? ReplyReader::NumbersRead::Numbers : ReplyReader::NumbersRead::NotNumbers));
    if (!expected || expected->size() < fewest)
        QCOMPARE(text, asText.text()); // for the message that names the reply
    if (!expected)
        return;
    // The vector started with 40 values, so a read-out of two must shrink it. A reader that only
    // overwrites the front would leave 38 old ones behind.
    QCOMPARE(values.size(), expected->size());
    QVERIFY(std::memcmp(values.constData(), expected->constData(), sizeof(double) * size_t(values.size())) == 0);
}

void tst_ReplyReader::byteLinesSortAsTextLines_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    const int answered = int(ReplyReader::Answer::Kind::Answered);
    const int refused = int(ReplyReader::Answer::Kind::Refused);
    const int unreadable = int(ReplyReader::Answer::Kind::Unreadable);
    QTest::newRow("numbers") << QByteArray("31.5 2") << answered << "31.5 2";
    QTest::newRow("blanks and line ends at the ends") << QByteArray(" \t7\r\n") << answered << "7";
    // Only the ends are trimmed. A line end between two characters is part of the text and stays.
    QTest::newRow("line end inside") << QByteArray("1\r2") << answered << "1\r2";
    QTest::newRow("empty") << QByteArray("") << answered << "";
    // The literal is split before the e because a hex escape takes in as many hex digits as
    // follow, and e is one of them.
    QTest::newRow("UTF-8") << QByteArray("Gr\xc3\xb6\xc3\x9f" "e ") << answered << QString::fromUtf8("Gr\xc3\xb6\xc3\x9f" "e");
    QTest::newRow("no UTF-8") << QByteArray("12\xff") << unreadable << "";
    QTest::newRow("control byte") << QByteArray("1\x01") << unreadable << "";
    QTest::newRow("DEL") << QByteArray("7\x7f") << unreadable << "";
    // C2 85 is valid UTF-8 for U+0085. It decodes without error and is refused as a control
    // character, unlike the lone 0xff above, which fails to decode.
    QTest::newRow("C1 control") << QByteArray("7\xc2\x85") << unreadable << "";
    QTest::newRow("refused") << QByteArray() << refused << "";
    // Blanks stand for nothing: a refusal handed out as 64 KiB of blanks is a
    // refusal, not an empty answer.
    QTest::newRow("refused with blanks") << QByteArray(64 * 1024, ' ') << refused << "";
}

// A command given as bytes, its text read into a reused one, is sorted as
// the same command given as text, whatever came back; nothing of the text a
// previous reply left stays. A reply of blanks only comes with a refusal.
void tst_ReplyReader::byteLinesSortAsTextLines()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, kind);
    QFETCH(QString, text);
    // The reply itself picks the set-up: null means a plain refusal, blanks only a refusal that
    // hands out those blanks, and anything else, the empty reply included, an ordinary answer.
    if (reply.isNull())
        m_sim.FailCommands("^standard get count", 11);
    else if (!reply.isEmpty() && reply.trimmed().isEmpty())
        QVERIFY(m_sim.FaultReply("^standard get count", 7, 0, 0, reply.constData()));
    else
        m_sim.AnswerCommands("^standard get count", reply.constData());
    const ReplyReader::Answer asText = ReplyReader::ask(QStringLiteral("STANDARD GET COUNT"));
    QString read = QStringLiteral("a reply read before, longer than this one");
    const ReplyReader::Answer::Kind asBytes = ReplyReader::ask("STANDARD GET COUNT", read);
    m_sim.AnswerCommands(nullptr, nullptr);
    m_sim.FailCommands(nullptr, 0);
    m_sim.ClearReplyFaults();
    QCOMPARE(int(asText.kind()), kind);
    // Each refusal here is one the instrument gave, the one padded with blanks included, so none
    // may be reported as a lost reply.
    QVERIFY(!asText.lost());
    QCOMPARE(asText.text(), text);
    QCOMPARE(int(asBytes), kind);
    // The text was filled before the call. For refused and unreadable replies it must come back
    // empty, not with what it held.
    QCOMPARE(read, text);
}

void tst_ReplyReader::binaryFrames_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("kind");
    QTest::newRow("clean") << "" << int(ReplyReader::Answer::Kind::Answered);
    // The instrument's error comes back as a non-zero status.
    QTest::newRow("refused") << "refuse" << int(ReplyReader::Answer::Kind::Refused);
    QTest::newRow("garbled") << "garble" << int(ReplyReader::Answer::Kind::Unreadable);
    QTest::newRow("unplugged") << "unplug" << int(ReplyReader::Answer::Kind::Refused);
    QTest::newRow("carried out, reply lost") << "lose" << int(ReplyReader::Answer::Kind::Refused);
}

// An unenciphered binary frame is answered "WORD 0xNN value" as a service
// frame is, and sorted the same way.
void tst_ReplyReader::binaryFrames()
{
    QFETCH(QString, fault);
    QFETCH(int, kind);
    // The value is set in the simulator first, so that a good reply has a known number, 1, to
    // check below.
    QVERIFY(SimulatedContent::setMembers(m_sim, {{"measurement", QJsonObject{{"readPosition", 1}}}}));
    if (fault == QLatin1String("refuse"))
        m_sim.FailCommands("^meas get readposition$", 11);
    else if (fault == QLatin1String("garble"))
        m_sim.GarbleReplies("^meas get readposition$");
    else if (fault == QLatin1String("unplug"))
        m_sim.SetAttached(0);
    else if (fault == QLatin1String("lose"))
        m_sim.LoseReplies("^meas get readposition$");
    const ReplyReader::Answer answer =
        ReplyReader::ask(QStringLiteral("meas get readposition"), ReplyReader::Channel::Binary, 5000);
    QCOMPARE(int(answer.kind()), kind);
    // Unplugged and lost rows both expect the kind Refused, so this line is what tells them apart.
    QCOMPARE(answer.lost(), fault == QLatin1String("lose"));
    // A value may come only with an answered command. For the other kinds integer() must give
    // nothing, not a 0 that could pass for a position.
    QCOMPARE(answer.integer(0, 255), kind == int(ReplyReader::Answer::Kind::Answered) ? std::optional<qint64>(1)
                                                                                       : std::nullopt);
    QCOMPARE(SimulatedInstrument::commands(m_sim).last(), QStringLiteral("meas get readposition"));
}

void tst_ReplyReader::scanPackets_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("packet"); // -1: no packet
    QTest::newRow("first packet") << "PACKET 1 8" << 1;
    // The result is the first of the two numbers, here 17; the second has to be there but is not
    // returned.
    QTest::newRow("later packet") << "PACKET 17 23" << 17;
    QTest::newRow("confirmation") << "SUCCESS" << -1;
    QTest::newRow("readable, other") << "X1 what 42" << -1;
    QTest::newRow("a number") << "42" << -1;
    // This slot is read strictly: the word must be in capitals, exactly two numbers must follow,
    // and even a trailing blank refuses the reply.
    QTest::newRow("lower case") << "packet 1 8" << -1;
    QTest::newRow("one number") << "PACKET 1" << -1;
    QTest::newRow("more after it") << "PACKET 1 8 9" << -1;
    QTest::newRow("blank after it") << "PACKET 1 8 " << -1;
    QTest::newRow("sign") << "PACKET -1 8" << -1;
    QTest::newRow("empty") << "" << -1;
}

// A scan packet reads as one, or the fetch is not known to have happened.
void tst_ReplyReader::scanPackets()
{
    QFETCH(QString, reply);
    QFETCH(int, packet);
    const std::optional<qint64> read = ReplyReader::scanPacket(reply);
    QCOMPARE(read ? int(*read) : -1, packet);
    // The answer is built directly from the raw text, without a channel that trims it, so both
    // calls judge the same characters.
    QCOMPARE(ReplyReader::Answer(ReplyReader::Answer::Kind::Answered, reply).scanPacket(), read);
    QVERIFY(!ReplyReader::Answer(ReplyReader::Answer::Kind::Unreadable, reply).scanPacket());
}

// A binary frame answered with plain text ("FILE INFO BACKUP"): the reader
// tells the text, a refusal and a reply lost on the way apart.
void tst_ReplyReader::unframedAnswers_data()
{
    QTest::addColumn<int>("kind");    // the simulator's reply fault; -1: none
    QTest::addColumn<int>("outcome"); // 0 answered, 1 refused in words, 2 lost, 3 unreadable
    QTest::addColumn<QString>("text");
    QTest::newRow("answered") << -1 << 0 << "FACTORY 4.2.7105";
    // Faults 4 and 5 only add to the end of the reply. The text must come out as in the clean row,
    // so a comparison with a known text does not fail on padding.
    QTest::newRow("trailing blank") << 4 << 0 << "FACTORY 4.2.7105";
    QTest::newRow("line end") << 5 << 0 << "FACTORY 4.2.7105";
    QTest::newRow("refused") << 7 << 1 << "";
    // Neither this row nor the one above has any text. A refusal given and a reply lost on the way
    // differ only in the outcome.
    QTest::newRow("lost") << 1 << 2 << "";
    QTest::newRow("garbled") << 0 << 3 << "";
}

void tst_ReplyReader::unframedAnswers()
{
    QFETCH(int, kind);
    QFETCH(int, outcome);
    QFETCH(QString, text);
    if (kind >= 0)
        QVERIFY(m_sim.FaultReply("^FILE INFO BACKUP$", kind, 0, 1, nullptr));
    const ReplyReader::Answer answer = ReplyReader::askUnframed(QStringLiteral("FILE INFO BACKUP"), 2000);
    // The fault is cleared before the comparisons, since the first one that fails returns from the
    // function.
    SimulatedInstrument::clearFaults(m_sim);
    // All four questions are put to each answer, so exactly one may be true: an answer that
    // counted as both lost and refused in words would fail here.
    QCOMPARE(answer.answered(), outcome == 0);
    QCOMPARE(answer.refusedInWords(), outcome == 1);
    QCOMPARE(answer.lost(), outcome == 2);
    QCOMPARE(answer.unreadable(), outcome == 3);
    QCOMPARE(answer.text(), text);
}

void tst_ReplyReader::linesGoOutAsLatin1_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("received");
    // The line has 39 characters, so a conversion that works in groups of 2, 4, 8 or 16 has some
    // left over at the end, and these must go out too.
    const QString longLine = QStringLiteral("STANDARD SET REFL M0 1.5 2.25 3 4 5 6 7");
    QTest::newRow("ASCII, a length not of whole groups") << longLine << longLine;
    QTest::newRow("shorter than a group") << "ABC" << "ABC";
    QTest::newRow("Latin-1 letters") << QString::fromUtf8("STANDARD SET NAME Caf\xc3\xa9 cr\xc3\xa8me")
                                     << QString::fromUtf8("STANDARD SET NAME Caf\xc3\xa9 cr\xc3\xa8me");
    // The first character is one UTF-16 unit, though three bytes in the source, so it becomes a
    // single question mark.
    QTest::newRow("beyond Latin-1 at the start") << QString::fromUtf8("\xe2\x82\xac" "ABCDEFGH") << "?ABCDEFGH";
    // The line is 16 characters long and the sixth is replaced. Its neighbours in the same group
    // must keep their values and places.
    QTest::newRow("beyond Latin-1 inside a group")
        << QString::fromUtf8("ABCDE\xe2\x82\xac" "GHIJKLMNOP") << "ABCDE?GHIJKLMNOP";
    QTest::newRow("beyond Latin-1 in the last units")
        << QString::fromUtf8("ABCDEFGHI\xe2\x82\xac") << "ABCDEFGHI?";
    // After two replacements the U+00FC near the end still fits Latin-1 and must arrive unchanged;
    // replacing must not spread to the rest of the line.
    QTest::newRow("two of them, and Latin-1 after")
        << QString::fromUtf8("A\xe2\x82\xac" "BCDEFG\xe2\x80\x94" "HIJ\xc3\xbc" "KLMN")
        << QString::fromUtf8("A?BCDEFG?HIJ\xc3\xbc" "KLMN");
}

// A line goes out as Latin-1, a character beyond it as "?", wherever it stands.
void tst_ReplyReader::linesGoOutAsLatin1()
{
    QFETCH(QString, line);
    QFETCH(QString, received);
    m_sim.ClearCommandLog();
    QString text;
    // The line goes out through both overloads, the one that fills a reused text and the one that
    // returns an answer. What comes back does not matter here; the log must show the same received
    // line twice.
    ReplyReader::ask(line, QString(), text);
    ReplyReader::ask(line);
    QCOMPARE(SimulatedInstrument::commands(m_sim), QStringList({received, received}));
}

QTEST_GUILESS_MAIN(tst_ReplyReader)
#include "tst_ReplyReader.moc"
