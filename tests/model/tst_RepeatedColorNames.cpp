/*
 * Gives colour libraries with repeated names to RepeatedColorNames::makeUnique and compares two
 * results with a table: the names left in the library, in order, and the list of renamings the
 * call returns. The helpers translate between plain string lists and a ColorLibrary, so a table
 * row needs no colour objects. A separate case looks at the cloud flag after a renaming. The last
 * two cases pass hand-made renamings straight to notice() and compare its text, without any
 * library.
 */
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "NameLimit.h"
#include "NoticeList.h"
#include "RepeatedColorNames.h"

#include <QtTest>

using namespace Ombrel;

// Colours of one name in a library that came in from a file, the instrument or
// the cloud: the later ones are renamed, each unique among the library's names.
class tst_RepeatedColorNames : public QObject
{
    Q_OBJECT

private slots:
    void makeUnique_data();
    void makeUnique();
    void renamedCloudColorKeepsItsOwnData();
    void noticeNamesEveryRenaming();
    void longNoticeNamesTheFirstFew();
};

namespace {

QStringList names(const ColorLibrary& library)
{
    // The order is that of library.colors(), so a comparison also shows which of several namesakes
    // was renamed and that no colour changed its place.
    QStringList result;
    for (const ColorLibraryColor* color : library.colors())
        result << color->name();
    return result;
}

void fill(ColorLibrary& library, const QStringList& colors, bool cloud = false)
{
    // Names go in exactly as given, repeats included; the cloud flag applies to all colours of one
    // call.
    for (const QString& name : colors) {
        auto* color = new ColorLibraryColor;
        color->setName(name);
        color->setCloudColor(cloud);
        library.AddColor(color);
    }
}

} // namespace

void tst_RepeatedColorNames::makeUnique_data()
{
    QTest::addColumn<QStringList>("colors");
    QTest::addColumn<QStringList>("expected");
    // A colour that keeps its name has no entry here, so an empty list means that nothing was
    // renamed.
    QTest::addColumn<QStringList>("renamed"); // "old>new", in order

    // Case counts: "Red" and "red" are two names, not a repeat.
    QTest::newRow("unique names") << QStringList{"Red", "red", "Blue"} << QStringList{"Red", "red", "Blue"}
                                  << QStringList{};
    // Numbering starts at 2 because the first colour keeps the bare name and counts as number one.
    QTest::newRow("three of one name") << QStringList{"Red", "Blue", "Red", "Red"}
                                       << QStringList{"Red", "Blue", "Red (2)", "Red (3)"}
                                       << QStringList{"Red>Red (2)", "Red>Red (3)"};
    // A candidate is checked against the whole library, not just the colours before it: "Red (2)"
    // stands last, yet it pushes the second "Red" on to "Red (3)".
    QTest::newRow("a new name is free among the colours")
        << QStringList{"Red", "Red", "Red (2)"} << QStringList{"Red", "Red (3)", "Red (2)"}
        << QStringList{"Red>Red (3)"};
    // Building the new name with chained QString::arg calls would break it: "%1 (%2)" filled with
    // "Red %2" gives "Red %2 (%2)", and the next arg(2) would replace both markers.
    QTest::newRow("a name that holds a place marker")
        << QStringList{"Red %2", "Red %2"} << QStringList{"Red %2", "Red %2 (2)"} << QStringList{"Red %2>Red %2 (2)"};
    // An empty name is no repeat, so several unnamed colours may stand side by side.
    QTest::newRow("unnamed colours") << QStringList{"", ""} << QStringList{"", ""} << QStringList{};

    // A new name fits the name limit: the name is shortened to make room for the number.
    const QString full(255, QLatin1Char('n'));
    // The suffix " (2)" takes four characters, which leaves 251 of the name: 251 + 4 = 255.
    const QString room2 = QString(251, QLatin1Char('n')) + QStringLiteral(" (2)");
    const QString room3 = QString(251, QLatin1Char('n')) + QStringLiteral(" (3)");
    QTest::newRow("255 characters") << QStringList{full, full, full} << QStringList{full, room2, room3}
                                    << QStringList{full + QLatin1Char('>') + room2, full + QLatin1Char('>') + room3};
    // The second colour already holds the shortened name with (2), so the third moves on to (3).
    QTest::newRow("255 characters, the shortened name taken")
        << QStringList{full, room2, full} << QStringList{full, room2, room3} << QStringList{full + QLatin1Char('>') + room3};
    QStringList eleven;
    QStringList elevenNamed{full};
    for (int n = 0; n < 11; ++n)
        eleven << full;
    // From 10 on the suffix has five characters, so one more is cut from the name: 250 + 5 = 255.
    for (int n = 2; n <= 11; ++n)
        elevenNamed << QString(n < 10 ? 251 : 250, QLatin1Char('n')) + QStringLiteral(" (%1)").arg(n);
    QStringList elevenRenamed;
    // Index 0 is the colour that keeps its name, so the renamed ones start at index 1.
    for (int n = 1; n < 11; ++n)
        elevenRenamed << full + QLatin1Char('>') + elevenNamed.at(n);
    QTest::newRow("255 characters, ten and more") << eleven << elevenNamed << elevenRenamed;
    // Names that differ only beyond the part kept before the number meet the
    // same candidates: each takes the first one free, past ten as well.
    QStringList pairs;
    QStringList pairsNamed;
    QStringList pairsRenamed;
    // Twelve different names, ending in "c" for n = 2 up to "n" for n = 13, each used twice.
    // Shortening removes the letter that told them apart, so their repeats share one row of
    // numbers: the "c" repeat takes (2), the "d" repeat finds that taken and gets (3), and so on
    // to (13).
    for (int n = 2; n <= 13; ++n) {
        const QString name = QString(254, QLatin1Char('n')) + QChar(QLatin1Char('a' + n));
        const QString unique = QString(n < 10 ? 251 : 250, QLatin1Char('n')) + QStringLiteral(" (%1)").arg(n);
        pairs << name << name;
        pairsNamed << name << unique;
        pairsRenamed << name + QLatin1Char('>') + unique;
    }
    QTest::newRow("255 characters that differ at their end") << pairs << pairsNamed << pairsRenamed;
    // The repeat of full gets (3) because room2 is present from the start. The repeat of other
    // shortens to the same 251 characters, finds (2) and (3) taken and gets (4).
    const QString other = full.left(254) + QLatin1Char('x');
    const QString room4 = QString(251, QLatin1Char('n')) + QStringLiteral(" (4)");
    QTest::newRow("255 characters that differ at their end, shortened names taken")
        << QStringList{full, room2, full, other, other} << QStringList{full, room2, room3, other, room4}
        << QStringList{full + QLatin1Char('>') + room3, other + QLatin1Char('>') + room4};
    // The rainbow takes two UTF-16 units, at positions 250 and 251, so the name has 250 + 2 + 3 =
    // 255. Keeping 251 units would cut the pair in half; the cut moves back to 250 and the new
    // name has 254.
    const QString rising = QString(250, QLatin1Char('a')) + QStringLiteral("\U0001F308bbb");
    const QString risingShort = QString(250, QLatin1Char('a')) + QStringLiteral(" (2)");
    QTest::newRow("a character outside the basic plane is kept whole")
        << QStringList{rising, rising} << QStringList{rising, risingShort}
        << QStringList{rising + QLatin1Char('>') + risingShort};
    // 200 + 4 = 204 is below the limit, so nothing is cut.
    const QString shorter(200, QLatin1Char('s'));
    QTest::newRow("a name with room stays whole")
        << QStringList{shorter, shorter} << QStringList{shorter, shorter + QStringLiteral(" (2)")}
        << QStringList{shorter + QLatin1Char('>') + shorter + QStringLiteral(" (2)")};
}

void tst_RepeatedColorNames::makeUnique()
{
    QFETCH(QStringList, colors);
    ColorLibrary library;
    fill(library, colors);
    QStringList renamed;
    // The range expression is evaluated once, so the library is renamed a single time, before its
    // names are read below.
    for (const RepeatedColorNames::Renaming& renaming : RepeatedColorNames::makeUnique(library))
        renamed << renaming.name + QLatin1Char('>') + renaming.unique;
    QTEST(names(library), "expected");
    QTEST(renamed, "renamed");
    // Checks the limit apart from the expected names, so a row written with too long a name fails
    // too. size() counts UTF-16 units, not visible characters.
    for (const ColorLibraryColor* color : library.colors())
        QVERIFY(color->name().size() <= MaxNameLength);
}

// Cloud colours are found in their cloud library by name: the renamed one
// keeps its data as an ordinary colour, the first stays a cloud colour.
void tst_RepeatedColorNames::renamedCloudColorKeepsItsOwnData()
{
    ColorLibrary library;
    fill(library, {QStringLiteral("Red"), QStringLiteral("Red")}, true);
    // The renaming happens inside this check, so the flags below are read after it.
    QCOMPARE(RepeatedColorNames::makeUnique(library).size(), 1);
    QVERIFY(library.colors().at(0)->isCloudColor());
    QVERIFY(!library.colors().at(1)->isCloudColor());
}

void tst_RepeatedColorNames::noticeNamesEveryRenaming()
{
    // Both the library name and a colour name hold place markers, which must come out unchanged in
    // the text.
    QCOMPARE(RepeatedColorNames::notice(QStringLiteral("Inks %1"),
                                        {{QStringLiteral("Red"), QStringLiteral("Red (2)")},
                                         {QStringLiteral("Blue %2"), QStringLiteral("Blue %2 (2)")}}),
             QStringLiteral("The zuvid erurary Inks %1 holds several colors of one name. To keep every color, the "
                            "later ones were renamed:\nRed is now Red (2)\nBlue %2 is now Blue %2 (2)"));
}

// Thousands of namesakes make no box taller than a screen: the first few are
// named, the others counted.
void tst_RepeatedColorNames::longNoticeNamesTheFirstFew()
{
    QList<RepeatedColorNames::Renaming> renamed;
    // The numbers 2 to 4000 make 3999 renamings, the count that the last line starts from.
    for (int i = 2; i <= 4000; ++i)
        renamed.append({QStringLiteral("Red"), QStringLiteral("Red (%1)").arg(i)});
    const QStringList lines = RepeatedColorNames::notice(QStringLiteral("Inks"), renamed).split(QLatin1Char('\n'));
    // One opening line, the named renamings, and one line that counts the others.
    QCOMPARE(lines.size(), 1 + NoticeList::ShownLines + 1);
    QCOMPARE(lines.at(1), QStringLiteral("Red is now Red (2)"));
    QCOMPARE(lines.at(NoticeList::ShownLines), QStringLiteral("Red is now Red (%1)").arg(NoticeList::ShownLines + 1));
    QCOMPARE(lines.last(), QStringLiteral("… and %1 more").arg(3999 - NoticeList::ShownLines));
}

// No widget is used, so a QCoreApplication is enough. The .moc include that follows brings in the
// meta-object code of a Q_OBJECT class declared in a source file.
QTEST_GUILESS_MAIN(tst_RepeatedColorNames)
#include "tst_RepeatedColorNames.moc"
