#include "BatteryIndicator.h"
#include "Gauge.h"

#include <QImage>
#include <QtTest>

#include <limits>

// The memory gauge and the battery symbol, painted offscreen.
class tst_DeviceGauges : public QObject
{
    Q_OBJECT

private slots:
    void gaugeKeepsOnlyPortionsAboveZero();
    void portionsFillTheirShare();
    void everyPortionShowsItsColour_data();
    void everyPortionShowsItsColour();
    void portionsNeverLeaveTheBar_data();
    void portionsNeverLeaveTheBar();
    void battery_data();
    void battery();
};

namespace {

QImage paint(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the bar shows `color` somewhere: a saturated pixel of its hue (the
// portions shade from their colour to a lighter one of the same hue).
bool showsColour(const QImage& image, const QColor& color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel(image.pixel(x, y));
            int hueDistance = qAbs(pixel.hsvHue() - color.hsvHue());
            hueDistance = qMin(hueDistance, 360 - hueDistance);
            if (pixel.hsvSaturation() > 120 && hueDistance < 12)
                return true;
        }
    }
    return false;
}

} // namespace

void tst_DeviceGauges::gaugeKeepsOnlyPortionsAboveZero()
{
    Gauge gauge;
    QCOMPARE(gauge.maximum(), 0.0);
    gauge.AddEntry(Qt::green, 0.0);
    gauge.AddEntry(Qt::green, -3.0);
    gauge.AddEntry(Qt::green, std::numeric_limits<double>::quiet_NaN());
    gauge.AddEntry(Qt::green, std::numeric_limits<double>::infinity());
    QVERIFY(gauge.entries().isEmpty());
    gauge.AddEntry(Qt::magenta, 12.5);
    QCOMPARE(gauge.entries().size(), 1);
    QCOMPARE(gauge.entries().at(0).color, QColor(Qt::magenta));
    QCOMPARE(gauge.entries().at(0).value, 12.5);
    gauge.ClearEntries();
    QVERIFY(gauge.entries().isEmpty());
}

void tst_DeviceGauges::portionsFillTheirShare()
{
    Gauge empty;
    empty.SetMaximum(100.0);
    empty.setFixedSize(100, 20);
    const QImage background = paint(empty);

    Gauge gauge;
    gauge.SetMaximum(100.0);
    gauge.setFixedSize(100, 20);
    gauge.AddEntry(QColor(0, 124, 177), 30.0);
    gauge.AddEntry(Qt::magenta, 30.0);
    gauge.AddEntry(Qt::green, 30.0);
    const QImage image = paint(gauge);
    const int y = 10;
    QVERIFY(image.pixel(88, y) != background.pixel(88, y));
    QCOMPARE(image.pixel(92, y), background.pixel(92, y));
    // Each portion in its own colour: green at the end, magenta in the middle.
    QVERIFY(qGreen(image.pixel(75, y)) > 200 && qRed(image.pixel(75, y)) < 150);
    QVERIFY(qRed(image.pixel(45, y)) > 200 && qBlue(image.pixel(45, y)) > 200 && qGreen(image.pixel(45, y)) < 150);
}

// The total gauge of the device page at its size, with the shares the
// simulated instrument's content gives: a few standards and patches among
// 2000 files are less than a pixel each, yet each quantity shows in the
// colour of its legend square.
void tst_DeviceGauges::everyPortionShowsItsColour_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::newRow("small shares") << QList<double>{0.6, 0.3, 3.0};
    QTest::newRow("one large, two small") << QList<double>{97.0, 0.05, 0.4};
    QTest::newRow("even") << QList<double>{20.0, 20.0, 20.0};
}

void tst_DeviceGauges::everyPortionShowsItsColour()
{
    QFETCH(QList<double>, values);
    const QList<QColor> colors{QColor(0, 124, 177), QColor(Qt::magenta), QColor(Qt::green)};
    Gauge gauge;
    gauge.SetMaximum(100.0);
    gauge.setFixedSize(235, 16);
    for (int i = 0; i < colors.size(); ++i)
        gauge.AddEntry(colors.at(i), values.at(i));
    const QImage image = paint(gauge);
    for (const QColor& color : colors)
        QVERIFY2(showsColour(image, color), qPrintable(color.name()));
}

void tst_DeviceGauges::portionsNeverLeaveTheBar_data()
{
    QTest::addColumn<double>("maximum");
    QTest::addColumn<double>("value");
    QTest::newRow("a base of 0") << 0.0 << 15.0;
    QTest::newRow("a tiny maximum") << 1e-300 << 1e300;
    QTest::newRow("beyond the maximum") << 100.0 << 1e12;
}

void tst_DeviceGauges::portionsNeverLeaveTheBar()
{
    QFETCH(double, maximum);
    QFETCH(double, value);
    Gauge gauge;
    gauge.SetMaximum(maximum);
    gauge.setFixedSize(100, 20);
    gauge.AddEntry(Qt::green, value);
    gauge.AddEntry(Qt::magenta, value);
    const QImage image = paint(gauge);
    QCOMPARE(image.size(), QSize(100, 20));
}

void tst_DeviceGauges::battery_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("reading");
    // Fill width in the 43-pixel fill area (0: none), its colour, and whether a cross is drawn.
    QTest::addColumn<int>("filled");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("cross");

    QTest::newRow("LOW 7.2: two thirds") << "LOW" << 7.2 << 28 << QColor(Qt::gray) << false;
    QTest::newRow("LOW 7.19: one third red") << "LOW" << 7.19 << 14 << QColor(Qt::red) << false;
    QTest::newRow("LOW 7.8: full") << "LOW" << 7.8 << 43 << QColor(Qt::gray) << false;
    QTest::newRow("GOOD 100: full") << "GOOD" << 100.0 << 43 << QColor(Qt::gray) << false;
    QTest::newRow("Full: outline only") << "Full" << 8.4 << 0 << QColor() << false;
    QTest::newRow("ABSENT: a cross") << "ABSENT" << 8.4 << 0 << QColor() << true;
    QTest::newRow("CHARGE COMPLETE: full") << "CHARGE COMPLETE" << 6.0 << 43 << QColor(Qt::gray) << false;
    QTest::newRow("no state: outline only") << "" << 8.0 << 0 << QColor() << false;
}

void tst_DeviceGauges::battery()
{
    QFETCH(QString, state);
    QFETCH(double, reading);
    QFETCH(int, filled);
    QFETCH(QColor, colour);
    QFETCH(bool, cross);

    QWidget ground;
    ground.setStyleSheet(QStringLiteral("background: black;"));
    ground.setFixedSize(55, 20);
    auto* battery = new BatteryIndicator(&ground);
    battery->setFixedSize(55, 20);
    battery->SetReading(reading);
    battery->SetState(state);
    const QImage image = paint(ground);

    const int y = 10;
    // Inside the fill area (x 4..46): filled pixels up to 4 + filled - 1, dark after.
    if (filled > 0) {
        QCOMPARE(QColor(image.pixel(4 + filled - 2, y)), colour);
        QCOMPARE(QColor(image.pixel(53, y)), colour); // the tip
    }
    if (filled < 43)
        QCOMPARE(QColor(image.pixel(4 + filled + 2, y)), QColor(Qt::black));
    // The cross runs through the body's middle.
    const QColor middle(image.pixel(25, 10));
    QCOMPARE(middle != QColor(Qt::black), cross || filled > 21);
}

QTEST_MAIN(tst_DeviceGauges)
#include "tst_DeviceGauges.moc"
