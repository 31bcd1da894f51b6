// Adding and changing a colour's tolerances through the tolerance dialog,
// from the colour entry dialog, with the dialogs answered by script.

#include "ColorEntryDialog.h"
#include "JobTemplateColor.h"
#include "JobTemplateColorEntryDialog.h"
#include "ScriptedPromptAnswerer.h"
#include "ToleranceViewButton.h"

#include <QPushButton>
#include <QtTest>

namespace {

// Only the type and first limit vary; the illuminant, observer and M0 are fixed. So
// tolerance(ToleranceDE, 1) comes out of kinds() as "3:1:D50/2:M0", the form the expected lists
// use.
Tolerance tolerance(Tolerance::EToleranceType type, double value)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = Ombrel::FilterM0;
    t.SetValue(1, value);
    return t;
}

// "<type>:<first limit>:<illuminant/observer>:<condition>" of each tolerance.
QStringList kinds(const QList<Tolerance>& tolerances)
{
    QStringList result;
    // The limit is a double, which QString::arg() prints in the 'g' format without trailing zeros:
    // 1.0 becomes "1" and 2.5 stays "2.5". Expected strings have to be written that way.
    for (const Tolerance& t : tolerances)
        result << QStringLiteral("%1:%2:%3:M%4")
                      .arg(int(t.GetToleranceType()))
                      .arg(t.GetValue(1))
                      .arg(t.IllumObs)
                      .arg(int(t.FilterCategory));
    return result;
}

// Reads what the tiles show, in tile order, and not the colour's list. The tests compare both,
// because the two can differ.
QStringList tileKinds(const ColorEntryDialog& dialog)
{
    QList<Tolerance> shown;
    // The static_cast is unchecked, so this holds only while every tile of the dialog is a
    // ToleranceViewButton.
    for (DeleteableViewButton* tile : dialog.toleranceTiles())
        shown << static_cast<ToleranceViewButton*>(tile)->tolerance;
    return kinds(shown);
}

} // namespace

class tst_ColorEntryTolerances : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, even when a failed check has left the test early.
    // The answerers are locals of the tests, so a pointer left set would dangle in the next row.
    void cleanup() { Prompt::setAnswerer(nullptr); }
    void addAndConfigure_data();
    void addAndConfigure();
    void eighthToleranceDisablesAdd();
    void deletingOneOfEqualTolerances_data();
    void deletingOneOfEqualTolerances();
};

void tst_ColorEntryTolerances::addAndConfigure_data()
{
    QTest::addColumn<int>("held");          // ΔE*76 tolerances 1..held, the first one twice
    QTest::addColumn<int>("configured");    // the tile clicked; -1: Add Tolerance
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("tiles");

    // The answer names the closing button first, then widget=value pairs split by bars. The
    // observer is picked with a degree sign, but the stored name has none: D65/10.
    const QString de00 = QStringLiteral("Ok|functionTypeComboBox=\u0394E00|measurementConditionComboBox=M2"
                                        "|dE00_illumObs=D65/10\u00B0|dE00_limit=2.5");
    const QStringList one{"3:1:D50/2:M0"};
    QTest::newRow("add") << 1 << -1 << de00 << QStringList{"3:1:D50/2:M0", "5:2.5:D65/10:M2"}
                         << QStringList{"3:1:D50/2:M0", "5:2.5:D65/10:M2"};
    // The limit of 7 is entered and then cancelled, so it may appear neither in the list nor on a
    // tile.
    QTest::newRow("add, cancelled") << 1 << -1 << QStringLiteral("Cancel|dE_limit=7") << one << one;
    // Accepting the untouched dialog shows its starting values: type 3, limit 0, D50/2, M0.
    QTest::newRow("add, as it opens") << 0 << -1 << QStringLiteral("Ok") << QStringList{"3:0:D50/2:M0"}
                                      << QStringList{"3:0:D50/2:M0"};
    // With two held the first tolerance is there twice (two tiles, one entry);
    // its edit replaces both.
    QTest::newRow("configure") << 2 << 0 << de00 << QStringList{"3:2:D50/2:M0", "5:2.5:D65/10:M2"}
                               << QStringList{"3:2:D50/2:M0", "5:2.5:D65/10:M2"};
    // Tile 1 holds limit 2, which becomes 4. The repeated limit 1 was not edited, yet it is left
    // once, and the three tiles shrink to two to match the list.
    QTest::newRow("configure, same kind") << 2 << 1 << QStringLiteral("Ok|dE_limit=4")
                                          << QStringList{"3:1:D50/2:M0", "3:4:D50/2:M0"}
                                          << QStringList{"3:1:D50/2:M0", "3:4:D50/2:M0"};
    // After a cancel the list and the tiles differ: the list has limits 2 and 1 once each, while
    // the three tiles stay 1, 2, 1.
    QTest::newRow("configure, cancelled") << 2 << 0 << QStringLiteral("Cancel|dE_limit=9")
                                          << QStringList{"3:2:D50/2:M0", "3:1:D50/2:M0"}
                                          << QStringList{"3:1:D50/2:M0", "3:2:D50/2:M0", "3:1:D50/2:M0"};
}

void tst_ColorEntryTolerances::addAndConfigure()
{
    QFETCH(int, held);
    QFETCH(int, configured);
    QFETCH(QString, answer);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, tiles);

    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Orange"));
    // With held = 2 the limits go in as 1, 2, 1, so tiles 0 and 2 are equal and tile 1 stands
    // alone. With held = 0 the colour starts without tolerances.
    for (int i = 1; i <= held; ++i)
        color.addTolerance(tolerance(Tolerance::ToleranceDE, i));
    if (held > 1)
        color.addTolerance(tolerance(Tolerance::ToleranceDE, 1));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);

    ScriptedPromptAnswerer answerer({answer});
    Prompt::setAnswerer(&answerer);
    if (configured < 0) {
        auto* add = dialog.findChild<QPushButton*>(QStringLiteral("addToleranceButton"));
        QVERIFY(add->isEnabled());
        add->click();
    } else {
        DeleteableViewButton* tile = dialog.toleranceTiles().at(configured);
        // Emits the tile's own signal instead of simulating a click, so only the dialog's reaction
        // is tested. An accepted edit can change the number of tiles, so the pointer is not used
        // again afterwards.
        emit tile->sgConfigurationTriggered(tile);
    }
    // Exactly one prompt may have opened; a second one would make this list longer.
    QCOMPARE(answerer.prompts(), QStringList{"Tolerance Editing | "});
    QCOMPARE(kinds(dialog.editedColor()->tolerances()), expected);
    QCOMPARE(tileKinds(dialog), tiles);
}

// Seven tolerances still leave Add enabled and the eighth turns it off, so both sides of the limit
// are checked.
void tst_ColorEntryTolerances::eighthToleranceDisablesAdd()
{
    Ombrel::ColorLibraryColor color;
    color.setName(QStringLiteral("Nearly full"));
    for (int i = 1; i <= 7; ++i)
        color.addTolerance(tolerance(Tolerance::ToleranceDE, i));
    ColorEntryDialog dialog;
    dialog.SetColorLibraryColor(color);
    auto* add = dialog.findChild<QPushButton*>(QStringLiteral("addToleranceButton"));
    QVERIFY(add->isEnabled());
    // Limit 8 differs from the held 1 to 7, so the new tolerance equals none of them and the count
    // really reaches eight.
    ScriptedPromptAnswerer answerer({QStringLiteral("Ok|dE_limit=8")});
    Prompt::setAnswerer(&answerer);
    add->click();
    QCOMPARE(dialog.editedColor()->tolerances().size(), 8);
    QCOMPARE(dialog.toleranceTiles().size(), 8);
    QVERIFY(!add->isEnabled());
}

void tst_ColorEntryTolerances::deletingOneOfEqualTolerances_data()
{
    QTest::addColumn<bool>("patch"); // the job-template patch dialog, else the library colour's
    QTest::addColumn<int>("deleted");
    QTest::addRow("colour, first of two equal") << false << 0;
    QTest::addRow("colour, second of two equal") << false << 1;
    QTest::addRow("patch, first of two equal") << true << 0;
    QTest::addRow("patch, second of two equal") << true << 1;
}

// A deleted tile takes every equal tolerance out of the list, and no other
// tile goes on showing one of them.
void tst_ColorEntryTolerances::deletingOneOfEqualTolerances()
{
    QFETCH(bool, patch);
    QFETCH(int, deleted);
    Ombrel::JobTemplateColor color;
    color.setName(QStringLiteral("Twice"));
    color.addTolerance(tolerance(Tolerance::ToleranceDE, 1));
    color.addTolerance(tolerance(Tolerance::ToleranceDE, 1));
    color.addTolerance(tolerance(Tolerance::ToleranceDE, 2));
    Ombrel::JobTemplateConfig config;
    config.SetIllumObs(QStringLiteral("D50/2"));
    std::unique_ptr<ColorEntryDialog> dialog;
    if (patch) {
        // The raw pointer keeps the derived type, which the setter below is called on; the
        // unique_ptr owns the dialog from the next line on.
        auto* patchDialog = new JobTemplateColorEntryDialog(config);
        dialog.reset(patchDialog);
        patchDialog->SetJobTemplateColorPaper(color);
    } else {
        dialog = std::make_unique<ColorEntryDialog>();
        dialog->SetColorLibraryColor(color);
    }
    // Before the deletion the equal pair still has two tiles, so either can be the one deleted.
    // The extra parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(tileKinds(*dialog), (QStringList{"3:1:D50/2:M0", "3:1:D50/2:M0", "3:2:D50/2:M0"}));
    DeleteableViewButton* tile = dialog->toleranceTiles().at(deleted);
    emit tile->sgDeleteTriggered(tile);
    QCOMPARE(kinds(dialog->editedColor()->tolerances()), QStringList{"3:2:D50/2:M0"});
    QCOMPARE(tileKinds(*dialog), QStringList{"3:2:D50/2:M0"});
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("addToleranceButton"))->isEnabled());
}

QTEST_MAIN(tst_ColorEntryTolerances)
#include "tst_ColorEntryTolerances.moc"
