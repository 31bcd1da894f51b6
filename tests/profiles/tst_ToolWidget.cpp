/*
 * Checks a ToolWidget tile and the MyTextEdit that edits its label, by sending keys, clipboard
 * pastes and drag events and comparing the text, the tool, the tool tip and the reported updates
 * afterwards. Slots ending in _data fill the table that Qt Test feeds row by row to the slot of
 * the same name. Tests of a label edited in its tile go through makeScreen, because the end of an
 * edit depends on focus and so on an active window. Tests of the editor's own limits use a
 * MyTextEdit without a tile, and the font rule is called as a plain function.
 */
#include "DeviceScreenWidget.h"
#include "MyTextEdit.h"
#include "ShownTextAnswerer.h"
#include "ToolBoxWidget.h"
#include "ToolGridFixtures.h"
#include "ToolGridGeometry.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QtTest>

using ToolGridFixtures::tool;

// The tool tile: its image by type, its context menu by place, its label
// editor (one line, at most 20 characters, one update when the edit ends)
// and the label font.
class tst_ToolWidget : public QObject
{
    Q_OBJECT

private slots:
    void imageOfType_data();
    void imageOfType();
    void startsWithoutPlace();
    void menuByPlace_data();
    void menuByPlace();
    void labelEditEndsInOneUpdate_data();
    void labelEditEndsInOneUpdate();
    void emptiedLabelComesBack();
    void labelKeepsTwentyCharacters_data();
    void labelKeepsTwentyCharacters();
    void labelStaysOnOneLine();
    void labelFont_data();
    void labelFont();
    void toolTipShowsTheLabelPlain();
    void renamedLabelTooLongIsElided_data();
    void renamedLabelTooLongIsElided();

private:
    // A screen of 300 x 200 with one tile at position 0.
    struct Screen
    {
        // Owns the screen, which is made as its child and goes when this member does. The two
        // pointers below only refer.
        QWidget editor;
        DeviceScreenWidget* screen = nullptr;
        ToolWidget* tile = nullptr;
    };
    // Fills a struct passed in rather than returning one: a QWidget cannot be copied, and QVERIFY
    // needs a function that returns void.
    static void makeScreen(Screen& s, const QString& label = QStringLiteral("Press check"));
};

void tst_ToolWidget::makeScreen(Screen& s, const QString& label)
{
    s.screen = new DeviceScreenWidget(&s.editor);
    s.screen->Initialize(3, 2, nullptr, nullptr, true, true);
    s.screen->resize(300, 200);
    s.tile = ToolGridFixtures::place(*s.screen, 0, tool(5, Tool::E_Basic, label));
    s.editor.show();
    s.editor.activateWindow();
    // Focus changes reach a widget only in the active window, so the tests that end an edit by
    // setFocus() and clearFocus() depend on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&s.editor));
}

void tst_ToolWidget::imageOfType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    // True demands an image that is not null. False demands nothing by itself: a null image is
    // checked only where the path is empty, so the "jobs" row compares just path and tool tip.
    QTest::addColumn<bool>("drawn");
    QTest::newRow("jobs") << int(Tool::E_Jobs) << ":/Images/Images/Colorimeter_button.png" << false;
    QTest::newRow("auto patch") << int(Tool::E_AutoPatch) << ":/Images/Images/Densitometer_button.png" << true;
    QTest::newRow("basic") << int(Tool::E_Basic) << ":/Images/Images/Basic_button.png" << true;
    QTest::newRow("quick CIELab") << int(Tool::E_QuickCIELab) << ":/Images/Images/CIELabQuickTool.png" << true;
    QTest::newRow("3 is no type") << 3 << QString() << false;
}

void tst_ToolWidget::imageOfType()
{
    QFETCH(int, type);
    QFETCH(QString, path);
    QFETCH(bool, drawn);
    // The table carries the type as int, so the cast can also pass 3, which must give an empty
    // path.
    QCOMPARE(ToolWidget::imagePathOfType(Tool::EToolType(type)), path);
    ToolWidget tile(tool(1, Tool::EToolType(type)));
    if (drawn)
        QVERIFY(!tile.image().isNull());
    if (path.isEmpty())
        QVERIFY(tile.image().isNull());
    // No label was passed to tool(), so the fixture's default is expected, whatever the type.
    QCOMPARE(tile.toolTip(), QStringLiteral("Press check"));
}

void tst_ToolWidget::startsWithoutPlace()
{
    ToolWidget tile(tool(1));
    QCOMPARE(tile.location(), ToolWidget::E_UnknownLocation);
    QCOMPARE(tile.dataSource(), ToolWidget::E_UnknownDataSource);
    ToolContainerWidget palette;
    palette.AddToolWidget(&tile, 0);
    // Being added to a bare container without an object name does not give the tile a place.
    QCOMPARE(tile.location(), ToolWidget::E_UnknownLocation);
    // The tile lives on the stack, and the palette, declared later, is destroyed first. A tile
    // that were still its child would be deleted by it and then destroyed a second time.
    tile.setParent(nullptr);
}

void tst_ToolWidget::menuByPlace_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QStringList>("actions");
    QTest::newRow("tool box") << "toolBox" << QStringList{"Delete", "Export"};
    QTest::newRow("screen") << "screen1" << QStringList{"Delete"};
    QTest::newRow("quick tools") << "quickToolsScreen" << QStringList();
}

void tst_ToolWidget::menuByPlace()
{
    QFETCH(QString, container);
    QFETCH(QStringList, actions);
    QWidget editor;
    editor.resize(600, 400);
    ToolContainerWidget* grid = nullptr;
    if (container == QLatin1String("toolBox")) {
        auto* box = new ToolBoxWidget(&editor);
        box->Initialize(6, 4, nullptr, nullptr);
        grid = box;
    } else {
        grid = new DeviceScreenWidget(&editor);
        grid->Initialize(3, 2, nullptr, nullptr, false, false);
    }
    // The rows "screen1" and "quickToolsScreen" build the same grid, so this name alone makes
    // their menus differ. It is set before the tile is placed and its menu prepared.
    grid->setObjectName(container);
    ToolWidget* tile = ToolGridFixtures::place(*grid, 0, tool(1));
    tile->prepareContextMenu();
    QStringList texts;
    for (QAction* action : tile->contextMenu()->actions())
        texts << action->text();
    // Compares the order as well: Delete comes before Export.
    QCOMPARE(texts, actions);
    // Removed actions stay removed.
    tile->prepareContextMenu();
    // A second call that appended its actions again would show here, for the tool box as more than
    // 2.
    QCOMPARE(tile->contextMenu()->actions().size(), actions.size());
}

void tst_ToolWidget::labelEditEndsInOneUpdate_data()
{
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("Return") << true;
    QTest::newRow("focus leaves") << false;
}

void tst_ToolWidget::labelEditEndsInOneUpdate()
{
    QFETCH(bool, byReturn);
    Screen s;
    {
        // Building and placing a tile reports nothing.
        QWidget editor;
        auto* screen = new DeviceScreenWidget(&editor);
        screen->Initialize(3, 2, nullptr, nullptr, true, true);
        // Attached after Initialize and before place(), so the count covers the placing.
        ToolGridFixtures::UpdateRecorder none(screen);
        ToolGridFixtures::place(*screen, 0, tool(5));
        QCOMPARE(none.count(), 0);
    }
    makeScreen(s, QStringLiteral("Gloss"));
    // Attached once the screen is complete, so only the edit below is counted.
    ToolGridFixtures::UpdateRecorder spy(s.screen);
    MyTextEdit* edit = s.tile->labelEdit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" A"));
    // Two keys have been typed by now. A report per key would already give 2.
    QCOMPARE(spy.count(), 0);
    if (byReturn)
        QTest::keyClick(edit, Qt::Key_Return);
    else
        edit->clearFocus();
    QCOMPARE(spy.count(), 1);
    // The update comes from the screen, not the tile, and carries the tool before and after the
    // edit.
    QCOMPARE(spy.senders.at(0), s.screen);
    QCOMPARE(spy.befores.at(0).getLabel(), QStringLiteral("Gloss"));
    QCOMPARE(spy.afters.at(0).getLabel(), QStringLiteral("Gloss A"));
    QCOMPARE(s.tile->tool.getLabel(), QStringLiteral("Gloss A"));
    QCOMPARE(s.tile->toolTip(), QStringLiteral("Gloss A"));
    // Ending again without a change reports nothing more.
    edit->setFocus();
    edit->clearFocus();
    // keyClick sends the key to the given widget, focused or not, so both ways of ending are tried
    // on the unchanged label.
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(spy.count(), 1);
}

void tst_ToolWidget::emptiedLabelComesBack()
{
    Screen s;
    makeScreen(s, QStringLiteral("Gloss"));
    ToolGridFixtures::UpdateRecorder spy(s.screen);
    MyTextEdit* edit = s.tile->labelEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The editor may be empty while the edit lasts. Only its end brings the old label back, and
    // that does not count as an update.
    QCOMPARE(edit->toPlainText(), QString());
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(edit->toPlainText(), QStringLiteral("Gloss"));
    QCOMPARE(s.tile->tool.getLabel(), QStringLiteral("Gloss"));
}

void tst_ToolWidget::labelKeepsTwentyCharacters_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("result");
    // The letters A to T: left(19) ends in S, so typing T gives the whole string again.
    const QString twenty = QStringLiteral("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("21st typed") << twenty << "type" << "U" << twenty;
    QTest::newRow("20th typed") << twenty.left(19) << "type" << "T" << twenty;
    // A paste is taken whole or not at all: 15 + 6 = 21 leaves the text as it was, not cut to 20,
    // while 15 + 5 = 20 in the next row goes in.
    QTest::newRow("paste past 20") << twenty.left(15) << "paste" << "123456" << twenty.left(15);
    QTest::newRow("paste up to 20") << twenty.left(15) << "paste" << "12345" << twenty.left(15) + "12345";
    // The limit must not block keys that shorten a full label.
    QTest::newRow("backspace at 20") << twenty << "backspace" << "" << twenty.left(19);
    // No control character by any way in: Tab moves the focus on; a pasted or
    // dropped tab becomes a blank, any other control character goes.
    QTest::newRow("tab typed") << QStringLiteral("Ink") << "type" << "\t" << "Ink";
    QTest::newRow("tab pasted") << QStringLiteral("Ink") << "paste" << " a\tb" << "Ink a b";
    // The literal is split because "\x01a" would be read as the single character 0x1A. Of the four
    // characters pasted only the letter a stays.
    QTest::newRow("control characters pasted") << QStringLiteral("Ink") << "paste" << "\x01" "a\x1b\x7f" << "Inka";
    QTest::newRow("tab dropped") << QStringLiteral("Ink") << "drop" << " a\tb" << "Ink a b";
    QTest::newRow("100000 characters dropped") << QStringLiteral("Ink") << "drop" << QString(100000, 'x') << "Ink";
}

void tst_ToolWidget::labelKeepsTwentyCharacters()
{
    QFETCH(QString, start);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, result);
    // No tile is involved, so the limits tested here are the editor's own.
    MyTextEdit edit(start);
    edit.show();
    edit.setFocus();
    edit.moveCursor(QTextCursor::End);
    // Kept to check below that refused input leaves the cursor where it was.
    const int cursor = edit.textCursor().position();
    if (how == QLatin1String("type")) {
        QTest::keyClicks(&edit, input);
    } else if (how == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(input);
        edit.paste();
    } else if (how == QLatin1String("drop")) {
        QMimeData data;
        data.setText(input);
        // The cursor stands at the end of the text, so a drop at this point adds to the end: "Ink"
        // becomes "Ink a b".
        const QPoint at = edit.cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // A scroll area gets its drag events through the viewport, in the order of a real drag:
        // enter, move, drop. sendEvent returns after delivery, so the data on the stack outlives
        // its use.
        QCoreApplication::sendEvent(edit.viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(edit.viewport(), &drop);
    } else {
        QTest::keyClick(&edit, Qt::Key_Backspace);
    }
    QCOMPARE(edit.toPlainText(), result);
    if (result == start)
        QCOMPARE(edit.textCursor().position(), cursor);
}

void tst_ToolWidget::labelStaysOnOneLine()
{
    MyTextEdit edit(QStringLiteral("Ink"));
    edit.show();
    edit.setFocus();
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClick(&edit, Qt::Key_Enter);
    // Typed after both keys, so a line break from either would stand between "Ink" and " 2".
    QTest::keyClicks(&edit, QStringLiteral(" 2"));
    QCOMPARE(edit.toPlainText(), QStringLiteral("Ink 2"));
    // Pasted rich text arrives as plain text on one line.
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>Bold</b><br>line"));
    data->setText(QStringLiteral("Bold\nline"));
    // The clipboard takes ownership of the data, which is why it is made with new and not deleted
    // here.
    QGuiApplication::clipboard()->setMimeData(data);
    edit.paste();
    // 5 + 9 = 14 characters, so the limit of 20 plays no part. The line feed has become a blank.
    QCOMPARE(edit.toPlainText(), QStringLiteral("Ink 2Bold line"));
    // toPlainText() cannot tell bold from normal. toHtml() writes bold as 600 or 700 depending on
    // the Qt version, so both are ruled out.
    QVERIFY(!edit.toHtml().contains(QStringLiteral("font-weight:600")));
    QVERIFY(!edit.toHtml().contains(QStringLiteral("font-weight:700")));
}

void tst_ToolWidget::labelFont_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("textWidth");
    QTest::addColumn<int>("pixelSize");
    // The row names work out half the height divided by textWidth / width: 40 / 2 = 20 and 50 /
    // 100 = 0.5 give 40, which is capped at 12. In the next row 200 / 100 = 2 gives 10.
    QTest::newRow("fits: 20 / 0.5 = 40, stays 12") << 100 << 40 << 50.0 << 12;
    QTest::newRow("too wide: 20 / 2 = 10") << 100 << 40 << 200.0 << 10;
    // A zero in the text width, the width or the height yields no usable size, so these three rows
    // fall back to 12.
    QTest::newRow("empty label") << 100 << 40 << 0.0 << 12;
    QTest::newRow("editor without width") << 0 << 40 << 50.0 << 12;
    QTest::newRow("editor without height") << 100 << 0 << 50.0 << 12;
    // 1 / (500 / 10) = 0.02 comes to 0 as a whole number, and a font needs a pixel size above 0,
    // so 12 is used again.
    QTest::newRow("far too wide: size 0") << 10 << 2 << 500.0 << 12;
}

void tst_ToolWidget::labelFont()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qreal, textWidth);
    QFETCH(int, pixelSize);
    QCOMPARE(ToolGridGeometry::labelPixelSize(width, height, textWidth), pixelSize);
}

// A label that looks like markup (from a tool file) shows as it is in the
// tile's tool tip, as placed and as typed.
void tst_ToolWidget::toolTipShowsTheLabelPlain()
{
    Screen s;
    makeScreen(s, QStringLiteral("<b>Ink</b>"));
    // Qt renders a tool tip that looks like markup as rich text, which would show a bold Ink
    // without its tags. The comparison therefore goes through toolTipText and not the raw string.
    QCOMPARE(ShownTextAnswerer::toolTipText(s.tile->toolTip()), QStringLiteral("<b>Ink</b>"));
    MyTextEdit* edit = s.tile->labelEdit();
    edit->setFocus();
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, QStringLiteral(" <i>"));
    // Nothing has ended the edit yet, so the tool tip has to follow the typing. The label is 10 +
    // 4 = 14 characters, within the limit.
    QCOMPARE(ShownTextAnswerer::toolTipText(s.tile->toolTip()), QStringLiteral("<b>Ink</b> <i>"));
}

// A label renamed in place to more than its tile holds shows its start and
// "…" once the edit ends (not the tail the editor scrolled to while typing);
// the tool tip holds the whole label. A label that fits shows whole.
void tst_ToolWidget::renamedLabelTooLongIsElided_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("elided");
    QTest::newRow("one word of 20 characters") << QStringLiteral("ABCDEFGHIJKLMNOPQRST") << true;
    // 4 + 16 = 20 characters, so like the row above it is typed in full, but it has a blank where
    // the line can break.
    QTest::newRow("a long word after a short one") << QStringLiteral("Ink ABCDEFGHIJKLMNOP") << true;
    QTest::newRow("fits") << QStringLiteral("Ink") << false;
}

void tst_ToolWidget::renamedLabelTooLongIsElided()
{
    QFETCH(QString, label);
    QFETCH(bool, elided);
    Screen s;
    makeScreen(s);
    // The tiles of a small screen (1366 x 768).
    s.screen->resize(180, 120);
    // Lets pending resize and layout events reach the tile, so the label is fitted to the small
    // size.
    QCoreApplication::processEvents();
    MyTextEdit* edit = s.tile->labelEdit();
    edit->setFocus();
    // The typed label replaces the default "Press check" instead of adding to it.
    edit->selectAll();
    QTest::keyClicks(edit, label);
    QTest::keyClick(edit, Qt::Key_Return);
    s.editor.setFocus();
    // Waits until the focus has gone, since the shortened text is shown only after the edit has
    // ended.
    QTRY_VERIFY(!edit->hasFocus());
    // Shortening affects the display alone: the tool and its tip keep the full label.
    QCOMPARE(s.tile->tool.getLabel(), label);
    QCOMPARE(ShownTextAnswerer::toolTipText(s.tile->toolTip()), label);

    const QStringList lines = edit->shownLines();
    // Measures with the document's own font, because the label's pixel size depends on the tile.
    const QFontMetrics metrics(edit->document()->defaultFont());
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) <= edit->viewport()->width(),
                 qPrintable(QStringLiteral("\"%1\" in %2 px").arg(line).arg(edit->viewport()->width())));
    if (!elided) {
        // A label that fits may still be wrapped, so its lines are joined with blanks before
        // comparing.
        QCOMPARE(lines.join(QLatin1Char(' ')), label);
        return;
    }
    QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.join(QLatin1Char('|'))));
    // Two characters are enough to tell the start from a scrolled tail: "AB" for the first row,
    // "In" for the second.
    QVERIFY2(label.startsWith(lines.first().left(2)), qPrintable(lines.join(QLatin1Char('|'))));
}

// Supplies main() with an application object and runs the slots. The .moc include is needed
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_ToolWidget)
#include "tst_ToolWidget.moc"
