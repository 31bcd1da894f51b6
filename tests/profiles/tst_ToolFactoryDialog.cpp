// The "New Tool" palette: the presets a destination accepts at their fixed
// squares, the cumulative settings of the process presets, and the choice by
// a release on a tile.

#include "ColorSettingsModel.h"
#include "DBSource.h"
#include "FunctionSettingsModel.h"
#include "InstrumentSource.h"
#include "MyTextEdit.h"
#include "SettingsFixtures.h"
#include "SimulatedInstrument.h"
#include "ToolFactoryDialog.h"
#include "ToolWidget.h"

#include <QLayout>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextLayout>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// Every feature but the bits of the Compare (40) and G7 (43) tools.
const char* const WithoutCompareAndG7 = "FFFFFFFFFFF6FFFFFFFFFFFFFFFFFFFFFFFFFFFF";

// Keys the result by palette position, so a refused preset shows up as a missing key and one
// QCOMPARE checks presence, place and type together.
QMap<int, Tool::EToolType> typesOf(ToolFactoryDialog& dialog)
{
    QMap<int, Tool::EToolType> types;
    const auto& tiles = dialog.palette().toolWidgets();
    for (auto it = tiles.cbegin(); it != tiles.cend(); ++it)
        types.insert(it.key(), it.value()->tool.getToolType());
    return types;
}

} // namespace

// QtTest calls initTestCase first and cleanupTestCase last, and fills each _data table before the
// test of the same name. The simulator, the local source and the two settings models are shared by
// the tests, while each test builds its own dialogs, so no selection or result leaks from one to
// the next.
class tst_ToolFactoryDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void presetsTheDestinationAccepts();
    void processPresetsBuildOnEachOther();
    void releaseOnATileChoosesIt();
    void labelsBreakOnlyBetweenWords_data();
    void labelsBreakOnlyBetweenWords();

private:
    OmbrelSimControl m_sim;
    DBSource m_local;
    // The baseline handed to each dialog. Tests compare tiles with these same objects, so a test
    // that changed one would alter the expectations of those that run after it.
    ColorSettingsModel m_color = SettingsFixtures::colorSettings();
    FunctionSettingsModel m_function = SettingsFixtures::functionSettings();
};

// The order matters: the simulator is loaded before it is reset or given features, and the
// features are set before connecting. If a check here fails, QtTest runs none of the test
// functions.
void tst_ToolFactoryDialog::initTestCase()
{
    // Sends QStandardPaths lookups to test directories, so it has to come before any code that
    // asks for a path.
    QStandardPaths::setTestModeEnabled(true);
    QString error;
    QVERIFY2(SimulatedInstrument::load(m_sim, &error), qPrintable(error));
    m_sim.Reset();
    QVERIFY(m_sim.SetFeatures(WithoutCompareAndG7));
    QVERIFY(SimulatedInstrument::connect());
}

void tst_ToolFactoryDialog::cleanupTestCase()
{
    // Runs while m_sim still exists, because the members are destroyed only after the last slot
    // has returned.
    spectro.FreeDLL();
}

// Builds two palettes from the same settings and varies only the destination, so a difference
// between them comes from what that destination accepts.
void tst_ToolFactoryDialog::presetsTheDestinationAccepts()
{
    ToolFactoryDialog all;
    all.Initialize(m_color, m_function, &m_local);
    const QMap<int, Tool::EToolType> everything = {
        {0, Tool::E_Basic}, {1, Tool::E_Compare}, {2, Tool::E_Search}, {3, Tool::E_Jobs},
        {4, Tool::E_AutoPatch}, {5, Tool::E_G7}, {6, Tool::E_PSO}, {7, Tool::E_JapanColor}};
    QCOMPARE(typesOf(all), everything);
    QCOMPARE(all.windowTitle(), QStringLiteral("New Tool"));
    QCOMPARE(all.palette().toolWidgets().value(7)->tool.getLabel(), QStringLiteral("Japan Color"));

    // ReadFeatures has to come before the dialog is initialized, since acceptance follows the
    // features the simulator reports. The two checks below confirm that the mask arrived, which
    // separates a simulator problem from a palette problem.
    InstrumentSource instrument(nullptr);
    instrument.ReadFeatures();
    QVERIFY(!instrument.AcceptsToolType(Tool::E_Compare));
    QVERIFY(instrument.AcceptsToolType(Tool::E_PSO));
    ToolFactoryDialog holes;
    holes.Initialize(m_color, m_function, &instrument);
    QMap<int, Tool::EToolType> expected = everything;
    // Refused presets leave holes and the others do not move up: positions 0, 2, 3, 4, 6 and 7
    // remain, with PSO still at 6.
    expected.remove(1);
    expected.remove(5);
    QCOMPARE(typesOf(holes), expected);
    // The later process presets carry the same settings with G7 refused.
    for (int position : {6, 7}) {
        // Both references point into tiles of dialogs that outlive the loop. If refusing G7 also
        // skipped the settings it passes on, the tools at 6 and 7 would differ between the two
        // palettes.
        const Tool& withG7 = all.palette().toolWidgets().value(position)->tool;
        const Tool& withoutG7 = holes.palette().toolWidgets().value(position)->tool;
        QVERIFY(withG7.getColorSettings() == withoutG7.getColorSettings());
        QVERIFY(withG7.getFunctionSettings() == withoutG7.getFunctionSettings());
    }
}

// Positions 0 to 4 must carry the caller's settings unchanged. Positions 5 to 7 are then read
// setting by setting against a table with one expected value per preset.
void tst_ToolFactoryDialog::processPresetsBuildOnEachOther()
{
    ToolFactoryDialog dialog;
    dialog.Initialize(m_color, m_function, &m_local);
    const auto& tiles = dialog.palette().toolWidgets();
    for (int position = 0; position < 5; ++position) {
        QVERIFY(tiles.value(position)->tool.getColorSettings() == m_color);
        QVERIFY(tiles.value(position)->tool.getFunctionSettings() == m_function);
    }
    const Tool& g7 = tiles.value(5)->tool;
    const Tool& pso = tiles.value(6)->tool;
    const Tool& japan = tiles.value(7)->tool;

    struct Row
    {
        const char* setting;
        // QVariant lets one table hold enum numbers, percentages and names. The values are
        // compared as strings, so an int 0 and a double 0 count as equal.
        QVariant g7, pso, japan;
        std::function<QVariant(const Tool&)> read;
    };
    // Read a row from left to right to follow a setting through the presets: tint 2 starts as the
    // caller's percentage, becomes 40 in PSO and 50 in Japan Color. A G7 column taken from
    // m_function or m_color states that G7 leaves that setting alone.
    const QList<Row> table = {
        {"colour space", 0, 1, 0, [](const Tool& t) { return QVariant(int(t.getFunctionSettings().getColorSpace())); }},
        {"spread", 1, 0, 0, [](const Tool& t) { return QVariant(int(t.getFunctionSettings().getSpread())); }},
        {"grey-balance QC", 1, 0, 0,
         [](const Tool& t) { return QVariant(int(t.getFunctionSettings().getGrayBalanceQC())); }},
        {"tint 1", m_function.getToneValueTintPatch1Percentage(), 80, 80,
         [](const Tool& t) { return QVariant(t.getFunctionSettings().getToneValueTintPatch1Percentage()); }},
        {"tint 2", m_function.getToneValueTintPatch2Percentage(), 40, 50,
         [](const Tool& t) { return QVariant(t.getFunctionSettings().getToneValueTintPatch2Percentage()); }},
        {"tint 3", m_function.getToneValueTintPatch3Percentage(), 0, 20,
         [](const Tool& t) { return QVariant(t.getFunctionSettings().getToneValueTintPatch3Percentage()); }},
        {"press", int(m_function.getPrintingPress()), 0, 0,
         [](const Tool& t) { return QVariant(int(t.getFunctionSettings().getPrintingPress())); }},
        {"cyan formula", "MURRAY-DAVIES", "MURRAY-DAVIES", "MURRAY-DAVIES",
         [](const Tool& t) { return QVariant(t.getFunctionSettings().getToneValueCyan()); }},
        {"spot formula", "SCTV", "MURRAY-DAVIES", "MURRAY-DAVIES",
         [](const Tool& t) { return QVariant(t.getFunctionSettings().getToneValueSpot()); }},
        {"colour condition", "M1", "M0", "M0",
         [](const Tool& t) { return QVariant(t.getColorSettings().getCifValue()); }},
        {"density condition", "M1", "M3", "M0",
         [](const Tool& t) { return QVariant(t.getColorSettings().getDifValue()); }},
        {"density status", "T", "E", "T", [](const Tool& t) { return QVariant(t.getColorSettings().getDsValue()); }},
        {"white base", "ABSOLUTE", "MINUSPAPER", "ABSOLUTE",
         [](const Tool& t) { return QVariant(t.getColorSettings().getWhiteBase()); }},
        {"density white base", m_color.getDensityWhiteBase(), "MINUSPAPER", "MINUSPAPER",
         [](const Tool& t) { return QVariant(t.getColorSettings().getDensityWhiteBase()); }},
        {"best-match white base", m_color.getBestMatchWhiteBase(), "MINUSPAPER", "MINUSPAPER",
         [](const Tool& t) { return QVariant(t.getColorSettings().getBestMatchWhiteBase()); }},
        {"delta E method", "DE00", "DE", "DE",
         [](const Tool& t) { return QVariant(t.getColorSettings().getDeMethodValue()); }},
    };
    for (const Row& row : table) {
        // The setting's name is added to both sides, so it cannot change the outcome but appears
        // in the failure text, such as "1 spread" against "0 spread". QCOMPARE returns at the
        // first mismatch, so later rows then go unchecked.
        QCOMPARE(row.read(g7).toString() + QLatin1Char(' ') + row.setting,
                 row.g7.toString() + QLatin1Char(' ') + row.setting);
        QCOMPARE(row.read(pso).toString() + QLatin1Char(' ') + row.setting,
                 row.pso.toString() + QLatin1Char(' ') + row.setting);
        QCOMPARE(row.read(japan).toString() + QLatin1Char(' ') + row.setting,
                 row.japan.toString() + QLatin1Char(' ') + row.setting);
    }
    // Settings no preset touches stay the caller's.
    QCOMPARE(japan.getColorSettings().getDe2000L(), m_color.getDe2000L());
    QCOMPARE(japan.getFunctionSettings().getCyanYN(), m_function.getCyanYN());
}

void tst_ToolFactoryDialog::releaseOnATileChoosesIt()
{
    InstrumentSource instrument(nullptr);
    instrument.ReadFeatures();
    ToolFactoryDialog dialog;
    dialog.Initialize(m_color, m_function, &instrument);
    dialog.resize(380, 200);
    // The dialog is not shown in this test, so the layout is activated by hand. Without it the
    // palette might not yet have the geometry that the points below are computed from.
    dialog.layout()->activate();
    ToolContainerWidget& palette = dialog.palette();
    // A palette at the dialog's origin would make dialog and palette coordinates equal, and a
    // missing conversion between them would go unnoticed.
    QVERIFY(palette.pos() != QPoint(0, 0));
    // The square's centre is in palette coordinates, but the events go straight to the dialog,
    // hence mapTo. The release reports NoButton as its held buttons, because that argument
    // describes the state after the event. sendEvent returns only after delivery, so events on the
    // stack are enough.
    const auto release = [&](int position) {
        const QPoint centre = palette.mapTo(&dialog, palette.gridGeometry().rectForPosition(position).center());
        QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &press);
        QMouseEvent event(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&dialog, &event);
    };
    // Gives the result a known starting value, so the check after the first release shows that a
    // hole leaves the dialog undecided.
    dialog.setResult(QDialog::Rejected);
    // The grid still yields a rectangle for position 5 although no tile is there.
    release(5);   // G7's hole
    QVERIFY(!dialog.SelectedToolWidget());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    release(6);
    QVERIFY(dialog.SelectedToolWidget());
    QCOMPARE(dialog.SelectedToolWidget()->tool.getToolType(), Tool::E_PSO);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // A release on the dialog's margin beside the palette picks nothing.
    ToolFactoryDialog margin;
    // A fresh dialog has no earlier selection, and the local source fills all eight squares, so an
    // empty selection cannot be explained by a hole.
    margin.Initialize(m_color, m_function, &m_local);
    margin.resize(380, 200);
    margin.layout()->activate();
    // The grid arithmetic maps points left of and above the grid to position 0, so the dialog has
    // to reject this point itself or it would choose the first tile.
    QMouseEvent outside(QEvent::MouseButtonRelease, QPoint(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&margin, &outside);
    QVERIFY(!margin.SelectedToolWidget());
}

// The size is the same in both rows; only the style sheet differs, since its fonts and padding can
// change where a label wraps.
void tst_ToolFactoryDialog::labelsBreakOnlyBetweenWords_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("programStyle");
    QTest::newRow("as the editor opens it") << QSize(380, 200) << false;
    QTest::newRow("as the editor opens it, in the program's style") << QSize(380, 200) << true;
}

// Every label of the eight tiles wraps at a space, if at all, and its
// longest word fits the label's width.
void tst_ToolFactoryDialog::labelsBreakOnlyBetweenWords()
{
    QFETCH(QSize, size);
    QFETCH(bool, programStyle);
    if (programStyle) {
        QFile style(QStringLiteral(OMBREL_APP_DIR "/ombrelmanager.qss"));
        QVERIFY(style.open(QIODevice::ReadOnly));
        // Applied to the whole application before the dialog is built, so the tiles are laid out
        // with the style from the start.
        qApp->setStyleSheet(QString::fromUtf8(style.readAll()));
    }
    // Serves as a scope guard: the deleter clears the style sheet and does not delete qApp. It
    // also runs when a check returns early, and because it is declared before the dialog it runs
    // after the dialog is destroyed.
    const std::unique_ptr<QObject, void (*)(QObject*)> restore(qApp,
                                                               [](QObject*) { qApp->setStyleSheet(QString()); });
    ToolFactoryDialog dialog;
    dialog.Initialize(m_color, m_function, &m_local);
    dialog.resize(size);
    dialog.show();
    // Line breaks depend on the final label widths, so the texts are inspected only once the
    // window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Keeps the loop from passing with tiles missing.
    QCOMPARE(dialog.palette().toolWidgets().size(), 8);
    for (ToolWidget* tile : dialog.palette().toolWidgets()) {
        QTextDocument* document = tile->labelEdit()->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            QTextLayout* layout = block.layout();
            // Starts at the second line, since the first begins the block and follows no wrap.
            for (int i = 1; i < layout->lineCount(); ++i) {
                // If "Japan Color" wraps, its second line starts at index 6 and the character at 5
                // is the space. The test for start > 0 keeps text.at from being called with -1.
                const int start = layout->lineAt(i).textStart();
                QVERIFY2(start > 0 && text.at(start - 1).isSpace(),
                         qPrintable(QStringLiteral("\"%1\" breaks before \"%2\"").arg(text, text.mid(start))));
            }
        }
        // A word too long for the label can overflow without being broken, which the loop above
        // would miss. The document's ideal width reveals it.
        QVERIFY2(document->idealWidth() <= tile->labelEdit()->viewport()->width(),
                 qPrintable(QStringLiteral("\"%1\" needs %2 px of %3")
                                .arg(document->toPlainText())
                                .arg(document->idealWidth())
                                .arg(tile->labelEdit()->viewport()->width())));
    }
}

// Creates the application object before the test object, which the widgets need. The .moc include
// below is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(tst_ToolFactoryDialog)
#include "tst_ToolFactoryDialog.moc"
