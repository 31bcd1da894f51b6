/*
 * Checks how the delegate turns a cell's value into a swatch, an icon, a size hint or a tool tip,
 * with the column number choosing which. The swatch and icon tests run once per row of their _data
 * function and check twice: first the value that the delegate's lookup returns, then the pixels
 * that paintCell gets from a real paint call. An unpainted cell stays black, so black at the
 * centre stands for "nothing drawn".
 */
#include "GeneralLibrariesDetailDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {

// Paints one cell of `column` holding `value` into a 60 x 40 image on a
// black ground and returns the image.
QImage paintCell(const GeneralLibrariesDetailDelegate& delegate, int column, const QVariant& value)
{
    QStandardItemModel model(1, 9);
    model.setData(model.index(0, column), value, Qt::DisplayRole);
    QImage image(60, 40, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground must be filled before painting for the
    // black checks to mean anything.
    image.fill(Qt::black);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 60, 40);
    option.state = QStyle::State_Enabled;
    delegate.paint(&painter, option, model.index(0, column));
    // Painting ends while the image is still in scope, so its pixels are complete when it is
    // returned.
    painter.end();
    return image;
}

} // namespace

class tst_GeneralLibrariesDetailDelegate : public QObject
{
    Q_OBJECT

private slots:
    void swatch_data();
    void swatch();
    void icons_data();
    void icons();
    void sizes();
    void nameToolTip();
};

void tst_GeneralLibrariesDetailDelegate::swatch_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QColor>("expected");   // invalid: nothing drawn
    QTest::newRow("text red") << QVariant(QStringLiteral("255-0-0")) << QColor(255, 0, 0);
    QTest::newRow("text mixed") << QVariant(QStringLiteral("10-20-30")) << QColor(10, 20, 30);
    QTest::newRow("two parts") << QVariant(QStringLiteral("255-0")) << QColor();
    QTest::newRow("four parts") << QVariant(QStringLiteral("1-2-3-4")) << QColor();
    // The empty middle part still counts: the text splits into "255", "" and "0", three parts, and
    // the empty one reads as 0.
    QTest::newRow("empty part") << QVariant(QStringLiteral("255--0")) << QColor(255, 0, 0);
    // Packed values hold red in the lowest byte: 65280 is 0x00FF00, so only the green byte is set.
    QTest::newRow("packed green") << QVariant(65280) << QColor(0, 255, 0);
    // Text without dashes is read as a packed number. 16711680 is 0xFF0000, and the third byte is
    // blue, not red.
    QTest::newRow("packed text blue") << QVariant(QStringLiteral("16711680")) << QColor(0, 0, 255);
    // Only the low 24 bits count: 0x100000102 leaves 0x000102, which gives red 2, green 1 and blue
    // 0.
    QTest::newRow("packed 64-bit, high bytes ignored") << QVariant(qlonglong(0x100000000LL + 0x0102)) << QColor(2, 1, 0);
    // Zero means no colour, so pure black never appears as a swatch, whether packed or written as
    // "0-0-0".
    QTest::newRow("zero") << QVariant(0) << QColor();
    QTest::newRow("text zeros") << QVariant(QStringLiteral("0-0-0")) << QColor();
}

void tst_GeneralLibrariesDetailDelegate::swatch()
{
    QFETCH(QVariant, value);
    QFETCH(QColor, expected);
    QCOMPARE(GeneralLibrariesDetailDelegate::swatchColor(value), expected);

    // The swatch fills the cell inside a white border; nothing leaves the ground black.
    GeneralLibrariesDetailDelegate delegate;
    const QImage image = paintCell(delegate, 6, value);
    const QColor centre = image.pixelColor(30, 20);
    QCOMPARE(centre, expected.isValid() ? expected : QColor(Qt::black));
    // The corner pixel stays black even when a swatch is drawn, so the painted area must keep
    // clear of the cell's edge.
    QCOMPARE(image.pixelColor(0, 0), QColor(Qt::black));
}

void tst_GeneralLibrariesDetailDelegate::icons_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("icon");   // empty: nothing drawn
    const QString images = QStringLiteral(":/Images/Images/");
    QTest::newRow("spectral") << 2 << QVariant(QStringLiteral("SPECTRAL")) << images + "SpectralIcon.png";
    QTest::newRow("lab") << 3 << QVariant(QStringLiteral("LAB")) << images + "LabIcon.png";
    QTest::newRow("lch draws lab") << 4 << QVariant(QStringLiteral("LCH")) << images + "LabIcon.png";
    QTest::newRow("rgb") << 5 << QVariant(QStringLiteral("RGB")) << images + "RgbIcon.png";
    // Matching is case-sensitive: the same word in lower case finds no icon.
    QTest::newRow("lower case") << 2 << QVariant(QStringLiteral("spectral")) << QString();
    QTest::newRow("density") << 2 << QVariant(QStringLiteral("DENSITY")) << QString();
    QTest::newRow("library") << 0 << QVariant(1) << images + "Color_Libraries_writeable_button.png";
    QTest::newRow("library kind 4") << 0 << QVariant(4) << QString();
    QTest::newRow("solid patch") << 8 << QVariant(2) << images + "PatchTypes/Solids.png";
    QTest::newRow("patch 6") << 8 << QVariant(6) << QString();
}

void tst_GeneralLibrariesDetailDelegate::icons()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(QString, icon);
    GeneralLibrariesDetailDelegate delegate;
    // A null pointer means that the value has no icon in this column; the painted cell must then
    // stay black as well.
    const QPixmap* drawn = delegate.iconFor(column, value);
    QCOMPARE(drawn != nullptr, !icon.isEmpty());
    if (!drawn) {
        const QImage image = paintCell(delegate, column, value);
        QCOMPARE(image.pixelColor(30, 20), QColor(Qt::black));
        return;
    }
    QImage expected = QPixmap(icon).toImage();
    // Column 8 icons are scaled to 32 pixels high, so the expected image needs the same scaling
    // and the same smoothing to match pixel for pixel.
    if (column == 8)
        expected = expected.scaledToHeight(32, Qt::SmoothTransformation);
    // QImage equality also compares formats, so both sides are converted to one format first.
    QCOMPARE(drawn->toImage().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));

    // Painted centred: the cell's centre shows the icon's centre pixel over black.
    const QImage painted = paintCell(delegate, column, value);
    QImage reference(60, 40, QImage::Format_ARGB32);
    reference.fill(Qt::black);
    QPainter p(&reference);
    // Integer division sets the offset: an icon 32 high starts at (40 - 32) / 2 = 4.
    p.drawImage((60 - expected.width()) / 2, (40 - expected.height()) / 2, expected);
    p.end();
    QCOMPARE(painted, reference);
}

void tst_GeneralLibrariesDetailDelegate::sizes()
{
    GeneralLibrariesDetailDelegate delegate;
    QStandardItemModel model(1, 9);
    const QStyleOptionViewItem option;
    const QSize spectral = QPixmap(QStringLiteral(":/Images/Images/SpectralIcon.png")).size();
    QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(50, 30));
    QCOMPARE(delegate.sizeHint(option, model.index(0, 1)), QSize(200, 30));
    // An icon column asks for the icon's size plus 10 pixels each way, even while its cell is
    // empty.
    QCOMPARE(delegate.sizeHint(option, model.index(0, 3)), spectral + QSize(10, 10));
    QCOMPARE(delegate.sizeHint(option, model.index(0, 6)), QSize(50, 30));

    // A long name widens its column to the whole name.
    const QString name = QStringLiteral("Hand Warmer Orange Fluorescent Spot Colour 0815 (coated, second run)");
    model.setData(model.index(0, 1), name);
    QTableView view;
    QStyleOptionViewItem styled;
    // The view supplies the font with which the name's width is measured.
    styled.initFrom(&view);
    const int width = delegate.sizeHint(styled, model.index(0, 1)).width();
    // Far wider than the 200 of a short name (about the text's own width).
    QVERIFY2(width > 400, qPrintable(QString::number(width)));
    QCOMPARE(delegate.sizeHint(styled, model.index(0, 1)).height(), 30);
}

void tst_GeneralLibrariesDetailDelegate::nameToolTip()
{
    GeneralLibrariesDetailDelegate delegate;
    QStandardItemModel model(1, 9);
    const QString name = QStringLiteral("Hand Warmer Orange");
    model.setData(model.index(0, 1), name);
    QTableView view;
    view.setModel(&model);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QRect cell = view.visualRect(model.index(0, 1));
    QHelpEvent help(QEvent::ToolTip, cell.center(), view.viewport()->mapToGlobal(cell.center()));
    QVERIFY(delegate.helpEvent(&help, &view, QStyleOptionViewItem(), model.index(0, 1)));
    // The tip's text is polled rather than read once, so a tip that appears a little later still
    // passes.
    QTRY_COMPARE(QToolTip::text(), name);
    QToolTip::hideText();
}

QTEST_MAIN(tst_GeneralLibrariesDetailDelegate)
#include "tst_GeneralLibrariesDetailDelegate.moc"
