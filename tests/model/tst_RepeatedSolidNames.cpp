/*
 * Runs RepeatedSolidNames::makeUnique on small trees of template patches and checks both the
 * changed trees and the returned renamings. Rows are written as short strings: build() turns them
 * into patches, and describe() turns the patches back into strings after the call has changed them
 * in place. Because the ink names are part of those strings, a patch that follows the wrong solid
 * fails as clearly as a wrong name. The notice test then renames many solids and compares the box
 * text with the captured log, which together must account for all renamings.
 */
#include "JobTemplateColor.h"
#include "LogCapture.h"
#include "RepeatedSolidNames.h"

#include <QtTest>

#include <memory>

using namespace Ombrel;

// Solids of one name in a template that came in from a file or the
// instrument: the later ones are renamed, and the ink names of tints,
// overprints and grey balances follow the solid they mean.
class tst_RepeatedSolidNames : public QObject
{
    Q_OBJECT

private slots:
    void makeUnique_data();
    void makeUnique();
    void noticeNamesTheFirstFew_data();
    void noticeNamesTheFirstFew();
};

namespace {

// "name:type:inkOne:inkTwo:inkThree"; a leading ">" makes the patch a child of
// the top-level patch before it.
QList<JobTemplateColor*> build(const QStringList& lines)
{
    // The list holds raw pointers to the top-level patches, which the caller has to take over.
    // Children are reached through their parent and are not in the list. A ">" line needs a
    // top-level patch before it, since last() may not be called on an empty list.
    QList<JobTemplateColor*> topLevel;
    for (QString line : lines) {
        const bool child = line.startsWith(QLatin1Char('>'));
        if (child)
            line.remove(0, 1);
        // The added colons guarantee the five fields read below, however short the line:
        // "Cyan:2:Cyan" becomes "Cyan:2:Cyan::::", which splits into seven, the last four empty.
        const QStringList fields = (line + QStringLiteral("::::")).split(QLatin1Char(':'));
        auto* patch = new JobTemplateColor;
        patch->setName(fields.at(0));
        // In the rows below, 2 marks the solids, 3 the tints, 4 the overprints and 5 the grey
        // balances.
        patch->patch().patchType = Patch::EPatchType(fields.at(1).toInt());
        patch->patch().inkOne = fields.at(2);
        patch->patch().inkTwo = fields.at(3);
        patch->patch().inkThree = fields.at(4);
        if (child)
            topLevel.last()->AddChildPatch(patch);
        else
            topLevel.append(patch);
    }
    return topLevel;
}

// "name:inkOne:inkTwo:inkThree" in the template's order, children with ">".
QStringList describe(const QList<JobTemplateColor*>& patches, const QString& prefix = QString())
{
    // The patch type is left out, so an expected line has one field fewer than its input line.
    // Empty inks still leave their colons: a solid with one ink reads "Cyan:Cyan::".
    QStringList lines;
    for (const JobTemplateColor* patch : patches) {
        const Patch& p = patch->patch();
        lines << prefix + QStringList{patch->name(), p.inkOne, p.inkTwo, p.inkThree}.join(QLatin1Char(':'));
        // Children directly follow their parent, as they do in the input of build().
        lines += describe(patch->childPatches(), QStringLiteral(">"));
    }
    return lines;
}

} // namespace

void tst_RepeatedSolidNames::makeUnique_data()
{
    // The solid before the slash carries its new name, as in "Cyan (2)/T>T (2)".
    QTest::addColumn<QStringList>("patches");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("renamed"); // "old>new", for a tint "solid/old>new", in order

    QTest::newRow("unique names") << QStringList{"Cyan:2:Cyan", ">Cyan 50:3:Cyan", "Magenta:2:Magenta",
                                                 "Blue:4:Cyan:Magenta"}
                                  << QStringList{"Cyan:Cyan::", ">Cyan 50:Cyan::", "Magenta:Magenta::",
                                                 "Blue:Cyan:Magenta:"}
                                  << QStringList{};
    // Names and inks are compared with case: the tint's ink "cyan" means the second solid, and
    // neither solid is a repeat of the other.
    QTest::newRow("names differing in case") << QStringList{"Cyan:2:Cyan", "cyan:2:cyan", "T:3:cyan"}
                                             << QStringList{"Cyan:Cyan::", "cyan:cyan::", "T:cyan::"}
                                             << QStringList{};
    // A renamed solid changes its own ink as well as its name, and the tints it holds take the new
    // ink. Both tints "Cyan 50" keep their name, because tint names need to be unique only under
    // one solid.
    QTest::newRow("tints held by each solid")
        << QStringList{"Cyan:2:Cyan", ">Cyan 50:3:Cyan", "Cyan:2:Cyan", ">Cyan 50:3:Cyan", ">Cyan 25:3:Cyan"}
        << QStringList{"Cyan:Cyan::", ">Cyan 50:Cyan::", "Cyan (2):Cyan (2)::", ">Cyan 50:Cyan (2)::",
                       ">Cyan 25:Cyan (2)::"}
        << QStringList{"Cyan>Cyan (2)"};
    // T0 stands before any solid and keeps "Cyan", the name that stays with the first one. T1
    // follows the first solid, T2 the second and T3 the third, so their inks become "Cyan", "Cyan
    // (2)" and "Cyan (3)".
    QTest::newRow("top-level tints mean the nearest solid before them")
        << QStringList{"T0:3:Cyan", "Cyan:2:Cyan", "T1:3:Cyan", "Cyan:2:Cyan", "T2:3:Cyan", "Cyan:2:Cyan", "T3:3:Cyan"}
        << QStringList{"T0:Cyan::", "Cyan:Cyan::", "T1:Cyan::", "Cyan (2):Cyan (2)::", "T2:Cyan (2)::",
                       "Cyan (3):Cyan (3)::", "T3:Cyan (3)::"}
        << QStringList{"Cyan>Cyan (2)", "Cyan>Cyan (3)"};
    // Each ink is looked up on its own. The second "Blue" comes after the second Cyan but before
    // the second Magenta, so it changes one ink and reads Magenta:Cyan (2). "Yellow" names no
    // solid in the row and stays.
    QTest::newRow("overprints and grey balances")
        << QStringList{"Cyan:2:Cyan", "Blue:4:Cyan:Magenta", "Magenta:2:Magenta", "Cyan:2:Cyan",
                       "Blue:4:Magenta:Cyan", "Grey:5:Cyan:Magenta:Yellow", "Magenta:2:Magenta", "Red:4:Magenta:Yellow"}
        << QStringList{"Cyan:Cyan::", "Blue:Cyan:Magenta:", "Magenta:Magenta::", "Cyan (2):Cyan (2)::",
                       "Blue:Magenta:Cyan (2):", "Grey:Cyan (2):Magenta:Yellow", "Magenta (2):Magenta (2)::",
                       "Red:Magenta (2):Yellow:"}
        << QStringList{"Cyan>Cyan (2)", "Magenta>Magenta (2)"};
    // "Cyan (2)" is already a solid, so the repeat becomes "Cyan (3)". U meant the original "Cyan
    // (2)" and must keep it, while T follows the renamed solid.
    QTest::newRow("a new name is free among the solids")
        << QStringList{"Cyan (2):2:Cyan (2)", "Cyan:2:Cyan", "Cyan:2:Cyan", "T:3:Cyan", "U:3:Cyan (2)"}
        << QStringList{"Cyan (2):Cyan (2)::", "Cyan:Cyan::", "Cyan (3):Cyan (3)::", "T:Cyan (3)::",
                       "U:Cyan (2)::"}
        << QStringList{"Cyan>Cyan (3)"};
    // The existing "Cyan 50 (2)" comes after the first repeat and still blocks that number, so the
    // repeats get (3) and (4). The "Cyan 50" under Magenta is the first of its name there.
    QTest::newRow("tints of one name under one solid")
        << QStringList{"Cyan:2:Cyan", ">Cyan 50:3:Cyan", ">Cyan 50:3:Cyan", ">Cyan 50 (2):3:Cyan", ">Cyan 50:3:Cyan",
                       "Magenta:2:Magenta", ">Cyan 50:3:Magenta"}
        << QStringList{"Cyan:Cyan::", ">Cyan 50:Cyan::", ">Cyan 50 (3):Cyan::", ">Cyan 50 (2):Cyan::",
                       ">Cyan 50 (4):Cyan::", "Magenta:Magenta::", ">Cyan 50:Magenta::"}
        << QStringList{"Cyan/Cyan 50>Cyan 50 (3)", "Cyan/Cyan 50>Cyan 50 (4)"};
    // A top-level tint shares one set of names with the tints held by the solid its ink means: "T"
    // is a repeat of ">T". The second Cyan starts a new set. The ink "Nobody" means no solid, so
    // the two "O" patches form no set and keep their name.
    QTest::newRow("tints of one name, held or meaning their solid by ink")
        << QStringList{"Cyan:2:Cyan", ">T:3:Cyan", "T:3:Cyan", "Cyan:2:Cyan", ">T:3:Cyan", "T:3:Cyan", "O:3:Nobody",
                       "O:3:Nobody"}
        << QStringList{"Cyan:Cyan::", ">T:Cyan::", "T (2):Cyan::", "Cyan (2):Cyan (2)::", ">T:Cyan (2)::",
                       "T (2):Cyan (2)::", "O:Nobody::", "O:Nobody::"}
        << QStringList{"Cyan>Cyan (2)", "Cyan/T>T (2)", "Cyan (2)/T>T (2)"};
    QTest::newRow("overprints and grey balances of one name keep it")
        << QStringList{"Cyan:2:Cyan", "Magenta:2:Magenta", "Blue:4:Cyan:Magenta", "Blue:4:Cyan:Magenta",
                       "Grey:5:Cyan:Magenta", "Grey:5:Cyan:Magenta"}
        << QStringList{"Cyan:Cyan::", "Magenta:Magenta::", "Blue:Cyan:Magenta:", "Blue:Cyan:Magenta:",
                       "Grey:Cyan:Magenta:", "Grey:Cyan:Magenta:"}
        << QStringList{};
    // The name is taken as it is, never as a pattern of the new name.
    QTest::newRow("a name that holds a place marker")
        << QStringList{"Cyan %2:2:Cyan %2", "Cyan %2:2:Cyan %2", "T %1:3:Cyan %2", "T %1:3:Cyan %2"}
        << QStringList{"Cyan %2:Cyan %2::", "Cyan %2 (2):Cyan %2 (2)::", "T %1:Cyan %2 (2)::",
                       "T %1 (2):Cyan %2 (2)::"}
        << QStringList{"Cyan %2>Cyan %2 (2)", "Cyan %2 (2)/T %1>T %1 (2)"};
    // An empty name is no repeat, so both solids stay unnamed.
    QTest::newRow("unnamed solids") << QStringList{":2:", ":2:", "Paper:1:"}
                                    << QStringList{":::", ":::", "Paper:::"} << QStringList{};
    // New names fit the name limit: the name is shortened to make room for the number.
    const QString solid(255, QLatin1Char('s'));
    const QString solid2 = QString(251, QLatin1Char('s')) + QStringLiteral(" (2)");
    const QString tint(255, QLatin1Char('t'));
    const QString tint2 = QString(251, QLatin1Char('t')) + QStringLiteral(" (2)");
    // The inks must take the shortened solid name too, or the tints would no longer match their
    // solid. The first tint under the second solid keeps its full name; the next one is cut to 251
    // characters plus " (2)".
    QTest::newRow("255 characters")
        << QStringList{solid + ":2:" + solid, ">" + tint + ":3:" + solid, solid + ":2:" + solid,
                       ">" + tint + ":3:" + solid, ">" + tint + ":3:" + solid}
        << QStringList{solid + ":" + solid + "::", ">" + tint + ":" + solid + "::", solid2 + ":" + solid2 + "::",
                       ">" + tint + ":" + solid2 + "::", ">" + tint2 + ":" + solid2 + "::"}
        << QStringList{solid + ">" + solid2, solid2 + "/" + tint + ">" + tint2};
}

void tst_RepeatedSolidNames::makeUnique()
{
    QFETCH(QStringList, patches);
    const QList<JobTemplateColor*> built = build(patches);
    // Takes over the top-level patches, so they are deleted even when a failed check leaves the
    // test early. built keeps the same pointers for the calls below.
    std::vector<std::unique_ptr<JobTemplateColor>> owned(built.cbegin(), built.cend());
    QStringList renamed;
    // The solid is empty when a solid itself was renamed; for a tint it names the solid and
    // becomes the part before the slash.
    for (const RepeatedSolidNames::Renaming& renaming : RepeatedSolidNames::makeUnique(built))
        renamed << (renaming.solid.isEmpty() ? QString() : renaming.solid + QLatin1Char('/')) + renaming.name
                       + QLatin1Char('>') + renaming.unique;
    QTEST(describe(built), "expected");
    QTEST(renamed, "renamed");
}

// The box names the first renamings and counts the others, which go to the
// log: a template of thousands of repeated names gives a box of a few lines.
void tst_RepeatedSolidNames::noticeNamesTheFirstFew_data()
{
    QTest::addColumn<int>("solids"); // solids all named "Cyan"
    QTest::addColumn<int>("shown");  // renamings named in the box
    QTest::addColumn<QString>("more");

    QTest::newRow("two repeats") << 3 << 2 << QString();
    // The edge of the limit: 11 solids make 10 renamings, all fit in the box, and no counting line
    // may appear.
    QTest::newRow("as many as the box names") << 11 << 10 << QString();
    QTest::newRow("one more") << 12 << 10 << QStringLiteral("\u2026 and 1 more");
    // The first solid keeps its name, so 3999 are renamed; 10 are named and 3989 counted.
    QTest::newRow("4,000 solids of one name") << 4000 << 10 << QStringLiteral("\u2026 and 3989 more");
}

void tst_RepeatedSolidNames::noticeNamesTheFirstFew()
{
    QFETCH(int, solids);
    QFETCH(int, shown);
    QFETCH(QString, more);

    const QList<JobTemplateColor*> built = build(QVector<QString>(solids, QStringLiteral("Cyan:2:Cyan")).toList());
    std::vector<std::unique_ptr<JobTemplateColor>> owned(built.cbegin(), built.cend());
    const QList<RepeatedSolidNames::Renaming> renamed = RepeatedSolidNames::makeUnique(built);
    QCOMPARE(renamed.size(), solids - 1);

    // Has to stand before notice(), the call whose log lines are read back below.
    const LogCapture::Scope log;
    const QString notice = RepeatedSolidNames::notice(renamed);
    QStringList expected;
    // The first new name has number 2, so 10 shown renamings run from (2) to (11).
    for (int n = 2; n < 2 + shown; ++n)
        expected << QStringLiteral("Cyan is now Cyan (%1)").arg(n);
    if (!more.isEmpty())
        expected << more;
    // mid(1) drops the opening sentence, which is not under test here.
    QCOMPARE(notice.split(QLatin1Char('\n')).mid(1), expected);

    // Every renaming the box leaves out is in the log, in order.
    QStringList logged;
    for (const QString& line : log.lines()) {
        // section() with start 1 returns all the text after the first separator, so whatever the
        // log puts before it does not matter. Other log lines are passed over.
        if (line.contains(QLatin1String("renamed:")))
            logged << line.section(QStringLiteral("renamed: "), 1);
    }
    QStringList left;
    // Starts where the box stopped: with 12 solids and 10 shown, this is "Cyan (12)" alone. When
    // the box names them all the list is empty, and the log must hold no renaming either.
    for (int n = 2 + shown; n <= solids; ++n)
        left << QStringLiteral("Cyan is now Cyan (%1)").arg(n);
    QCOMPARE(logged, left);
}

QTEST_GUILESS_MAIN(tst_RepeatedSolidNames)
#include "tst_RepeatedSolidNames.moc"
