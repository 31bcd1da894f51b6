/*
 * Checks which colour a snapshot gives back for an identifier, using two data-driven tests. Qt
 * Test runs each `_data` slot first, then calls the slot of the same name once per row. The first
 * test puts one colour in a snapshot and compares the lookup with Qt's own case folding. The
 * second fills a snapshot with thousands of near-identical identifiers, each added twice, and
 * checks that lookups return the earlier colour. Snapshots hold plain pointers, so both tests
 * declare the colours before the snapshot and keep them alive longer.
 */
#include "ColorLibraryColor.h"
#include "KolvaneGuidSnapshot.h"

#include <QtTest>

#include <memory>
#include <vector>

// The GUID index answers exactly as a comparison of case-folded texts would,
// whichever way it keeps an identifier (GUID bits or folded text).
class tst_KolvaneGuidSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void matchesWhenTheFoldedTextsAreEqual_data();
    void matchesWhenTheFoldedTextsAreEqual();
    void firstColourOfAGuidWinsAndEveryGuidIsFound_data();
    void firstColourOfAGuidWinsAndEveryGuidIsFound();
};

namespace {

const QString Braced = QStringLiteral("{3F2504E0-4F89-11D3-9A0C-0305E82C3301}");
const QString Bare = QStringLiteral("3f2504e0-4f89-11d3-9a0c-0305e82c3301");

// Takes the text by value, so the shared constants stay unchanged. The length stays the same,
// which keeps a changed identifier GUID-shaped; `at` must be an existing index.
QString withCharAt(QString text, int at, QChar c)
{
    text[at] = c;
    return text;
}

} // namespace

void tst_KolvaneGuidSnapshot::matchesWhenTheFoldedTextsAreEqual_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("query");

    QTest::newRow("braced, same text") << Braced << Braced;
    QTest::newRow("braced, other case") << Braced << Braced.toLower();
    QTest::newRow("bare, other case") << Bare << Bare.toUpper();
    QTest::newRow("braced is not bare") << Braced << Bare;
    QTest::newRow("bare is not braced") << Bare << Braced.toLower();
    QTest::newRow("one digit differs, first half") << Bare << withCharAt(Bare, 2, QLatin1Char('3'));
    QTest::newRow("one digit differs, last half") << Bare << withCharAt(Bare, 35, QLatin1Char('0'));
    QTest::newRow("digit vs letter of the same bits") << withCharAt(Bare, 0, QLatin1Char('a'))
                                                       << withCharAt(Bare, 0, QLatin1Char('A'));
    // Both texts have 36 characters and the same 32 hex digits in order, so only the hyphen
    // position tells them apart.
    QTest::newRow("hyphen moved") << Bare << QStringLiteral("3f2504e04-f89-11d3-9a0c-0305e82c3301");
    QTest::newRow("not hex, same length") << withCharAt(Bare, 5, QLatin1Char('g'))
                                          << withCharAt(Bare, 5, QLatin1Char('G'));
    QTest::newRow("not hex vs hex") << withCharAt(Bare, 5, QLatin1Char('g')) << Bare;
    // U+0130 has the low byte 0x30, the code of '0', which is the character it replaces. Cutting
    // it to eight bits would give a false match.
    QTest::newRow("digit beyond Latin-1") << Bare << withCharAt(Bare, 4, QChar(0x0130));
    QTest::newRow("fullwidth digit") << Bare << withCharAt(Bare, 4, QChar(0xff10));
    QTest::newRow("Latin-1 letter") << withCharAt(Bare, 7, QChar(0x00e0)) << withCharAt(Bare, 7, QChar(0x00c0));
    // U+212A lies outside Latin-1 yet folds to plain 'k', so this row must match.
    QTest::newRow("Kelvin sign folds to k") << withCharAt(Bare, 7, QLatin1Char('k'))
                                            << withCharAt(Bare, 7, QChar(0x212a));
    QTest::newRow("braces missing one") << Braced << Braced.left(37);
    QTest::newRow("short identifier") << QStringLiteral("{ab12-CD34}") << QStringLiteral("{AB12-cd34}");
    QTest::newRow("long identifier") << QStringLiteral("x").repeated(80) << QStringLiteral("X").repeated(80);
    QTest::newRow("32 digits without hyphens") << QStringLiteral("3F2504E04F8911D39A0C0305E82C3301")
                                               << QStringLiteral("3f2504e04f8911d39a0c0305e82c3301");
}

void tst_KolvaneGuidSnapshot::matchesWhenTheFoldedTextsAreEqual()
{
    QFETCH(QString, stored);
    QFETCH(QString, query);
    Ombrel::ColorLibraryColor color;
    color.setGuid(stored);
    KolvaneGuidSnapshot snapshot;
    snapshot.add(&color);

    // The expected result is computed, not listed per row, so a new row needs only its two texts.
    const bool expected = stored.toCaseFolded() == query.toCaseFolded();
    QCOMPARE(snapshot.find(query) == &color, expected);
    // The stored text must find its colour in every row, including those where the query must
    // miss.
    QCOMPARE(snapshot.find(stored), &color);
    QCOMPARE(snapshot.size(), 1);
}

void tst_KolvaneGuidSnapshot::firstColourOfAGuidWinsAndEveryGuidIsFound_data()
{
    QTest::addColumn<bool>("reserved");
    QTest::newRow("reserved ahead") << true;
    QTest::newRow("grown while added") << false;
}

void tst_KolvaneGuidSnapshot::firstColourOfAGuidWinsAndEveryGuidIsFound()
{
    QFETCH(bool, reserved);
    // GUIDs that differ in a few digits only, as a palette's do, with every
    // one given twice (in another case) and a text identifier among them.
    constexpr int Count = 3000;
    // Growing the vector moves only the owning pointers, so the colour addresses already given to
    // the snapshot stay valid.
    std::vector<std::unique_ptr<Ombrel::ColorLibraryColor>> colors;
    // The last group holds all of i, so no two values collide. For i = 10 the last two groups are
    // 0003 and 00000000000a.
    auto guid = [](int i) {
        return QStringLiteral("{3f2504e0-4f89-11d3-%1-%2}")
            .arg(i % 7, 4, 16, QLatin1Char('0'))
            .arg(i, 12, 16, QLatin1Char('0'));
    };
    KolvaneGuidSnapshot snapshot;
    if (reserved)
        snapshot.reserve(2 * Count);
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < Count; ++i) {
            colors.push_back(std::make_unique<Ombrel::ColorLibraryColor>());
            colors.back()->setGuid(pass == 0 ? guid(i) : guid(i).toUpper());
            snapshot.add(colors.back().get());
        }
        colors.push_back(std::make_unique<Ombrel::ColorLibraryColor>());
        colors.back()->setGuid(QStringLiteral("Spot-%1").arg(pass == 0 ? QStringLiteral("a") : QStringLiteral("A")));
        snapshot.add(colors.back().get());
    }
    // 6002 colours were added, but the second pass only repeats identifiers, leaving 3000 GUIDs
    // and one text entry.
    QCOMPARE(snapshot.size(), Count + 1);
    for (int i = 0; i < Count; ++i) {
        QCOMPARE(snapshot.find(guid(i).toUpper()), colors[std::size_t(i)].get());
        QCOMPARE(snapshot.find(guid(i)), colors[std::size_t(i)].get());
    }
    // Index 3000 is the "Spot-a" colour, pushed right after the GUIDs of the first pass; the later
    // "Spot-A" must not replace it.
    QCOMPARE(snapshot.find(QStringLiteral("SPOT-A")), colors[Count].get());
    // The loops stop at i = 2999, so this well-formed neighbour was never added and must give
    // null.
    QVERIFY(!snapshot.find(guid(Count)));
    QVERIFY(!snapshot.find(QStringLiteral("Spot-b")));
}

QTEST_GUILESS_MAIN(tst_KolvaneGuidSnapshot)
#include "tst_KolvaneGuidSnapshot.moc"
