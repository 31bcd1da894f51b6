/*
 * Sends mouse, key, hover and focus events to single tiles and checks the signals that come back,
 * then compares rendered pixels and style sheets to pin down the look of the tile, its delete
 * button and the colour swatch. The event tests use a bare tile or a small window; most tests of
 * the tile's look build a Holder, style it through styleTilesIn() and grab its tile as an image.
 * Each data row builds its own widgets, so no state passes between rows. A Holder needs a tile
 * before an image is taken, and focus checks need an active window first.
 */
#include "ColorPatch.h"
#include "DeleteButton.h"
#include "DeleteableViewButton.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The tile's clicks, hover and keys, its delete button, its look from the
// widget that holds it, and the swatch.
class tst_DeleteableViewButton : public QObject
{
    Q_OBJECT

private slots:
    void clicks_data();
    void clicks();
    void deleteButtonShowsOnlyOnDeletableTiles_data();
    void deleteButtonShowsOnlyOnDeletableTiles();
    void deleteButtonSitsInTheTopRightCorner();
    void keys_data();
    void keys();
    void disabledTileStillEmits();
    void holderGivesTheTileItsLook_data();
    void holderGivesTheTileItsLook();
    void focusedTileShowsTheOrangeBorder();
    void greyedTileTakesNoTileRule_data();
    void greyedTileTakesNoTileRule();
    void swatchColour_data();
    void swatchColour();
    void deleteButtonPixels();
    void deleteButtonPartialRepaint_data();
    void deleteButtonPartialRepaint();
};

namespace {

// The event goes straight to the tile through sendEvent(), so the tile need not be shown and the
// handler has finished when this returns. The type parameter lets the same helper send the second
// press of a double click.
void press(QWidget& tile, Qt::MouseButton button, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent event(type, QPointF(10, 10), tile.mapToGlobal(QPoint(10, 10)), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(&tile, &event);
}

void release(QWidget& tile, Qt::MouseButton button, QPoint at = QPoint(10, 10))
{
    // The buttons argument is NoButton because it gives the state after the event, when the
    // released button is no longer down; a press passes its button in both places.
    QMouseEvent event(QEvent::MouseButtonRelease, at, tile.mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&tile, &event);
}

// A shown holder with `sheet` and one tile of 150 x 50 in it.
struct Holder
{
    // The sheet is set before any tile exists, so a tile added later meets a holder that is
    // already styled.
    explicit Holder(const QString& sheet)
    {
        widget.setStyleSheet(sheet);
        widget.resize(200, 80);
    }
    // The holder widget is the parent and deletes the tile. A second call would leave the first
    // tile in place and point `tile` at the new one.
    DeleteableViewButton* addTile()
    {
        tile = new DeleteableViewButton(&widget);
        tile->setGeometry(10, 10, 150, 50);
        return tile;
    }
    // Returns false if the window is not exposed in time, so callers wrap it in QVERIFY.
    bool show()
    {
        widget.show();
        return QTest::qWaitForWindowExposed(&widget);
    }
    // Needs addTile() first, as the pointer is null until then.
    QImage image() const { return tile->grab().toImage(); }

    QWidget widget;
    DeleteableViewButton* tile = nullptr;
};

QRgb centre(const QImage& image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

// A point of the top border, which lies inside the 2-pixel margin.
QRgb topBorder(const QImage& image)
{
    // Rows 0 and 1 are the margin, so row 2 is the first one the border can colour.
    return image.pixel(image.width() / 2, 2);
}

} // namespace

void tst_DeleteableViewButton::clicks_data()
{
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("configured");
    // p: press, r: release, d: double-click press; L left, R right, M middle.
    QTest::newRow("left click") << "pL rL" << 1;
    QTest::newRow("right click") << "pR rR" << 0;
    // Each left release that follows a press counts, and the double-click press is such a press,
    // hence two signals.
    QTest::newRow("double click") << "pL rL dL rL" << 2;
    // Read this with the next row: a middle click counts after an earlier left click, but not on
    // its own.
    QTest::newRow("middle after left") << "pL rL pM rM" << 2;
    QTest::newRow("middle alone") << "pM rM" << 0;
    QTest::newRow("release without a press") << "rL" << 0;
    // Kept: the release handler does not look at the position.
    QTest::newRow("left released outside") << "pL rLout" << 1;
}

void tst_DeleteableViewButton::clicks()
{
    QFETCH(QString, events);
    QFETCH(int, configured);
    DeleteableViewButton tile;
    tile.resize(150, 50);
    QSignalSpy configure(&tile, &DeleteableViewButton::sgConfigurationTriggered);
    QSignalSpy remove(&tile, &DeleteableViewButton::sgDeleteTriggered);
    // In each step the first character is the action and the second the button. A step ending in
    // "out", as in "rLout", releases at (500, 500), far outside the 150 x 50 tile.
    for (const QString& step : events.split(QLatin1Char(' '))) {
        const Qt::MouseButton button = step.at(1) == QLatin1Char('L')   ? Qt::LeftButton
                                       : step.at(1) == QLatin1Char('R') ? Qt::RightButton
                                                                        : Qt::MiddleButton;
        if (step.at(0) == QLatin1Char('p'))
            press(tile, button);
        else if (step.at(0) == QLatin1Char('d'))
            press(tile, button, QEvent::MouseButtonDblClick);
        else
            release(tile, button, step.endsWith(QLatin1String("out")) ? QPoint(500, 500) : QPoint(10, 10));
    }
    QCOMPARE(configure.count(), configured);
    // The signal has to carry the tile itself, since a receiver with several tiles tells them
    // apart by this argument.
    for (const QList<QVariant>& signal : configure)
        QCOMPARE(signal.at(0).value<DeleteableViewButton*>(), &tile);
    QCOMPARE(remove.count(), 0);
}

void tst_DeleteableViewButton::deleteButtonShowsOnlyOnDeletableTiles_data()
{
    QTest::addColumn<bool>("deletable");
    QTest::newRow("deletable") << true;
    QTest::newRow("not deletable") << false;
}

void tst_DeleteableViewButton::deleteButtonShowsOnlyOnDeletableTiles()
{
    QFETCH(bool, deletable);
    QWidget window;
    auto* tile = new DeleteableViewButton(&window);
    // A second widget that can take the focus; without it the tile would have nowhere to lose its
    // focus to.
    auto* other = new QLineEdit(&window);
    other->move(0, 100);
    tile->resize(150, 50);
    tile->SetDeleteable(deletable);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Focus only takes effect in the active window, so hasFocus() would stay false without this
    // wait.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // A deletable tile shows its button while focused, so the focus is moved away before the
    // button is expected to be hidden.
    other->setFocus();
    QTRY_VERIFY(!tile->hasFocus());
    QWidget* button = tile->deleteButton();
    QVERIFY(!button->isVisible());

    QEvent enter(QEvent::Enter);
    // Enter and Leave are sent by hand, so the hover checks do not depend on where the real
    // pointer is.
    QCoreApplication::sendEvent(tile, &enter);
    QCOMPARE(button->isVisible(), deletable);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(tile, &leave);
    QVERIFY(!button->isVisible());

    // Keyboard focus has to reveal the button just as hovering does, and losing it has to hide the
    // button again.
    tile->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(tile->hasFocus());
    QCOMPARE(button->isVisible(), deletable);
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!tile->hasFocus());
    QVERIFY(!button->isVisible());

    if (deletable) {
        QSignalSpy remove(tile, &DeleteableViewButton::sgDeleteTriggered);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(remove.count(), 1);
        QCOMPARE(remove.at(0).at(0).value<DeleteableViewButton*>(), tile);
    }
}

void tst_DeleteableViewButton::deleteButtonSitsInTheTopRightCorner()
{
    DeleteableViewButton tile;
    tile.resize(150, 50);
    tile.show();
    // A QRect made from two corner points includes both, so 131 to 150 gives a width of 20 and 0
    // to 19 a height of 20.
    QCOMPARE(tile.deleteButton()->geometry(), QRect(QPoint(131, 0), QPoint(150, 19)));
    QCOMPARE(tile.deleteButton()->size(), QSize(20, 20));
}

void tst_DeleteableViewButton::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<int>("configured");
    QTest::addColumn<int>("deleted");
    QTest::newRow("Enter") << int(Qt::Key_Return) << true << 1 << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << 1 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << true << 1 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << true << 0 << 1;
    // Delete on a tile that is not deletable does nothing at all; it does not fall back to
    // configuring.
    QTest::newRow("Delete, not deletable") << int(Qt::Key_Delete) << false << 0 << 0;
    QTest::newRow("other key") << int(Qt::Key_A) << true << 0 << 0;
}

void tst_DeleteableViewButton::keys()
{
    QFETCH(int, key);
    QFETCH(bool, deletable);
    QFETCH(int, configured);
    QFETCH(int, deleted);
    DeleteableViewButton tile;
    tile.SetDeleteable(deletable);
    // StrongFocus lets the tile take the focus by Tab as well as by click; without it the keys
    // would not reach the tile in a window.
    QCOMPARE(tile.focusPolicy(), Qt::StrongFocus);
    QSignalSpy configure(&tile, &DeleteableViewButton::sgConfigurationTriggered);
    QSignalSpy remove(&tile, &DeleteableViewButton::sgDeleteTriggered);
    QTest::keyClick(&tile, Qt::Key(key));
    QCOMPARE(configure.count(), configured);
    QCOMPARE(remove.count(), deleted);
}

// Being greyed is only a look: the tile goes on taking clicks. QWidget::setEnabled(false) could
// not serve here, because a disabled widget gets no mouse events.
void tst_DeleteableViewButton::disabledTileStillEmits()
{
    DeleteableViewButton tile;
    tile.SetButtonDisabled();
    // The grey comes from the palette with autoFillBackground, and the tile gets no sheet of its
    // own.
    QVERIFY(tile.styleSheet().isEmpty());
    QVERIFY(tile.autoFillBackground());
    QCOMPARE(tile.palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::gray));
    QSignalSpy configure(&tile, &DeleteableViewButton::sgConfigurationTriggered);
    QTest::mouseClick(&tile, Qt::LeftButton);
    QCOMPARE(configure.count(), 1);
}

void tst_DeleteableViewButton::holderGivesTheTileItsLook_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("tileFirst");
    QTest::addColumn<bool>("childReadItsRules");
    const QString rules = QStringLiteral("QCheckBox { color: lightgray; }");
    // Declarations without a selector apply to the holder itself. Qt does not parse them mixed
    // with rules in one sheet, so the tile rules cannot simply be appended here as they can to
    // `rules`.
    const QString bare = QStringLiteral("background: transparent;");
    QTest::newRow("no sheet") << QString() << false << false;
    QTest::newRow("rules") << rules << false << false;
    QTest::newRow("bare declarations") << bare << false << false;
    QTest::newRow("rules, tile placed before") << rules << true << false;
    QTest::newRow("rules, a child read them early") << rules << false << true;
    QTest::newRow("bare declarations, a child read them early") << bare << false << true;
    QTest::newRow("no sheet, tile placed before, a child read early") << QString() << true << true;
}

// A tile in a holder styled once looks exactly as a tile with the tile
// rules as its own sheet in the same holder, whatever the holder's sheet
// held and whatever its children read before.
void tst_DeleteableViewButton::holderGivesTheTileItsLook()
{
    QFETCH(QString, sheet);
    QFETCH(bool, tileFirst);
    QFETCH(bool, childReadItsRules);
    Holder styled(sheet);
    if (tileFirst)
        styled.addTile();
    // sizeHint() polishes the line edit, so Qt may already have worked out style rules from the
    // holder's old sheet. Styling the holder afterwards must still reach the tile.
    if (childReadItsRules) {
        auto* early = new QLineEdit(&styled.widget);
        early->move(0, 60);
        early->sizeHint();
    }
    DeleteableViewButton::styleTilesIn(&styled.widget);
    DeleteableViewButton::styleTilesIn(&styled.widget);   // once is enough
    // Three selectors begin this way. If the second call had added the rules again, the count
    // would be 6.
    QCOMPARE(styled.widget.styleSheet().count(QStringLiteral("DeleteableViewButton[")), 3);
    if (!tileFirst)
        styled.addTile();
    QVERIFY(styled.show());

    // The reference: the same holder sheet, with the tile rules set directly on the tile.
    Holder ownSheet(sheet);
    ownSheet.addTile()->setStyleSheet(DeleteableViewButton::tileStyleSheet());
    QVERIFY(ownSheet.show());
    // The control: a tile without the tile rules. It has to look different, or the equal images
    // above would prove nothing about the rules.
    Holder plain(sheet);
    plain.addTile();
    QVERIFY(plain.show());

    // The 14-pixel font comes from the tile rules, so this shows they reached the tile before any
    // images are compared.
    QCOMPARE(styled.tile->font().pixelSize(), 14);
    QCOMPARE(styled.image(), ownSheet.image());
    QVERIFY(styled.image() != plain.image());
}

void tst_DeleteableViewButton::focusedTileShowsTheOrangeBorder()
{
    Holder holder(QStringLiteral("background: transparent;"));
    holder.addTile();
    // Takes the focus first, so the border can be seen without and then with focus on the same
    // tile.
    auto* other = new QLineEdit(&holder.widget);
    other->move(0, 60);
    DeleteableViewButton::styleTilesIn(&holder.widget);
    QVERIFY(holder.show());
    holder.widget.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&holder.widget));
    other->setFocus();
    // Without this check a border that is orange all the time would pass the test.
    QVERIFY(topBorder(holder.image()) != QColor(255, 85, 0).rgb());
    holder.tile->setFocus();
    QVERIFY(holder.tile->hasFocus());
    QCOMPARE(topBorder(holder.image()), QColor(255, 85, 0).rgb());
}

void tst_DeleteableViewButton::greyedTileTakesNoTileRule_data()
{
    QTest::addColumn<bool>("shownFirst");
    QTest::newRow("greyed before shown") << false;
    QTest::newRow("greyed while shown") << true;
}

void tst_DeleteableViewButton::greyedTileTakesNoTileRule()
{
    QFETCH(bool, shownFirst);
    // The braces matter: with round ones, Holder holder(QString()) would declare a function.
    Holder holder{QString()};
    holder.addTile();
    DeleteableViewButton::styleTilesIn(&holder.widget);
    if (shownFirst) {
        QVERIFY(holder.show());
        // Shows that the tile rules were in force before the greying, so the font check at the end
        // proves that they were dropped and not merely never applied.
        QCOMPARE(holder.tile->font().pixelSize(), 14);
    }
    holder.tile->SetButtonDisabled();
    QVERIFY(holder.tile->IsButtonDisabled());
    QVERIFY(holder.show());
    // The grey face, up to the edges: no rounded border, no margin.
    const QImage image = holder.image();
    // The centre, the border row and the outermost corner all have to be the same grey. Under the
    // tile rules the last two would fall on the border and in the margin.
    QCOMPARE(centre(image), QColor(Qt::gray).rgb());
    QCOMPARE(topBorder(image), QColor(Qt::gray).rgb());
    QCOMPARE(image.pixel(0, 0), QColor(Qt::gray).rgb());
    QVERIFY(holder.tile->font().pixelSize() != 14);
}

void tst_DeleteableViewButton::swatchColour_data()
{
    QTest::addColumn<QColor>("color");
    // Compared as exact text, so the spaces and the alpha count. Alpha is written as 0 to 255, and
    // a fully transparent colour keeps its red, green and blue.
    QTest::addColumn<QString>("rule");
    // The swatch is the colour itself, as the lists show it.
    QTest::newRow("red") << QColor(255, 0, 0) << "ColorPatch{background-color:rgba(255, 0, 0, 255);}";
    QTest::newRow("pale paper") << QColor(255, 255, 225)
                                << "ColorPatch{background-color:rgba(255, 255, 225, 255);}";
    QTest::newRow("black") << QColor(0, 0, 0) << "ColorPatch{background-color:rgba(0, 0, 0, 255);}";
    QTest::newRow("white") << QColor(255, 255, 255) << "ColorPatch{background-color:rgba(255, 255, 255, 255);}";
    QTest::newRow("transparent") << QColor(10, 20, 30, 0) << "ColorPatch{background-color:rgba(10, 20, 30, 0);}";
}

void tst_DeleteableViewButton::swatchColour()
{
    QFETCH(QColor, color);
    QFETCH(QString, rule);
    ColorPatch patch(false, nullptr);
    QVERIFY(!patch.graphicsEffect());
    patch.SetColor(color);
    // The base rule (border, corners) stays beside the background.
    QCOMPARE(patch.styleSheet(), patch.baseStyleSheet + rule);
    // The first constructor argument decides on the graphics effect: the patch above, built with
    // false, has none.
    QVERIFY(ColorPatch(true, nullptr).graphicsEffect());
}

void tst_DeleteableViewButton::deleteButtonPixels()
{
    DeleteButton button;
    button.resize(20, 20);
    QCOMPARE(button.sizeHint(), QSize(20, 20));
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background. With the default flags the background
    // would fill the corners, which have to stay transparent.
    button.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // QColor made from a QRgb drops the alpha, so an unpainted pixel reads as black. That is why
    // the dark disc is also checked for alpha 255 below.
    const auto rgb = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);       // a corner outside the disc
    QCOMPARE(qAlpha(image.pixel(19, 19)), 0);
    QVERIFY(rgb(10, 3).value() < 60);            // the black disc between rim and cross
    QCOMPARE(qAlpha(image.pixel(10, 3)), 255);
    QVERIFY(rgb(10, 1).value() > 150);           // the white rim at the top
    QVERIFY(rgb(1, 10).value() > 150);           // and at the left
    // The cross, anti-aliased: a light pixel at each end and where the lines meet.
    const auto light = [&rgb](int x, int y) {
        int brightest = 0;
        // Takes the brightest of the 3 x 3 pixels around the point, so a line may fall a pixel to
        // either side. The bound of 60 is the one the disc has to stay under, so bare disc does
        // not count as light.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                brightest = std::max(brightest, rgb(x + dx, y + dy).value());
        }
        return brightest > 60;
    };
    // With one pixel added on each side, the five points cover only columns 5 to 14 and rows 5 to
    // 15, so the white rim at row 1 and column 1 cannot be taken for the cross.
    QVERIFY(light(6, 6));
    QVERIFY(light(13, 6));
    QVERIFY(light(6, 14));
    QVERIFY(light(13, 14));
    QVERIFY(light(9, 10));
}

void tst_DeleteableViewButton::deleteButtonPartialRepaint_data()
{
    QTest::addColumn<QRect>("part");
    QTest::newRow("top half") << QRect(0, 0, 20, 10);
    // This part begins at (10, 10), in the middle of the button. A shape fitted to the repainted
    // area instead of the whole widget would come out smaller and shifted.
    QTest::newRow("bottom right quarter") << QRect(10, 10, 10, 10);
    QTest::newRow("a strip across") << QRect(0, 8, 20, 4);
}

// A repaint of a part of the button draws that part of the whole shape.
void tst_DeleteableViewButton::deleteButtonPartialRepaint()
{
    QFETCH(QRect, part);
    DeleteButton button;
    button.resize(20, 20);
    QImage full(20, 20, QImage::Format_ARGB32);
    full.fill(Qt::transparent);
    button.render(&full, QPoint(), QRegion(), QWidget::DrawChildren);
    QImage partial(20, 20, QImage::Format_ARGB32);
    partial.fill(Qt::transparent);
    // render() puts the top left of the region at the given offset. Passing part.topLeft() keeps
    // each pixel at its own coordinates, so both images can be compared at the same x and y.
    button.render(&partial, part.topLeft(), QRegion(part), QWidget::DrawChildren);
    // bottom() and right() are the last row and column inside the rectangle, hence <=: the strip
    // from row 8 with height 4 covers rows 8 to 11. Only this part is compared, as the rest of the
    // partial image stays transparent.
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x)
            QCOMPARE(partial.pixel(x, y), full.pixel(x, y));
    }
}

QTEST_MAIN(tst_DeleteableViewButton)
#include "tst_DeleteableViewButton.moc"
