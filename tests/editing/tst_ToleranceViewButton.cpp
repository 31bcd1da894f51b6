/*
 * Checks a tolerance tile from two sides: the text lines it makes from a tolerance, compared as
 * lists without a widget, and the pixels it paints, rendered into images. The tolerance() helper
 * builds the input for both with the same pair, white base, status and wavelength, so rows differ
 * in kind, values, filter and colour type alone. Tiles are given their tolerance through
 * Initialize() before they are rendered or measured.
 */
#include "ToleranceViewButton.h"

#include <QImage>
#include <QtTest>

// The tolerance tile's summary (one line table per kind) and its painting.
Q_DECLARE_METATYPE(Tolerance)

class tst_ToleranceViewButton : public QObject
{
    Q_OBJECT

private slots:
    void summaryLines_data();
    void summaryLines();
    void tileSize();
    void partialRepaintMatchesTheFullOne();
    void longTitleShowsWhole_data();
    void longTitleShowsWhole();
};

namespace {

// Fills values from 1 upwards in the order given. Fields that a kind does not use are set as well,
// so the expected lines also show that they are left out.
Tolerance tolerance(Tolerance::EToleranceType type, std::initializer_list<double> values,
                    Ombrel::EFilter filter = Ombrel::FilterM1, Ombrel::EColorType colorType = Ombrel::ColorTypeNone)
{
    Tolerance t;
    t.SetToleranceType(type);
    t.SetToleranceColorType(colorType);
    t.IllumObs = QStringLiteral("D50/2");
    t.FilterCategory = filter;
    t.WhiteBase = Ombrel::WhiteBaseAbsolute;
    t.DensityStatus = Ombrel::DensityStatusT;
    // Differs from the 520 passed as value 6 in the density row, which makes visible which of the
    // two a summary uses.
    t.SpectralWavelength = 560;
    int i = 1;
    for (double value : values)
        t.SetValue(i++, value);
    return t;
}

// Decodes literals holding characters such as Δ, ± and ° as UTF-8.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

void tst_ToleranceViewButton::summaryLines_data()
{
    QTest::addColumn<Tolerance>("tolerance");
    QTest::addColumn<QString>("ink1");
    QTest::addColumn<QString>("ink2");
    QTest::addColumn<QStringList>("lines");
    using T = Tolerance;
    const QString nb = QString(QChar(0x00A0));
    // The empty first and last lines are part of the result: they pad the four lines of text to
    // six.
    QTest::newRow("dLab") << tolerance(T::ToleranceDLab, {2, 1, 1}) << "" << ""
                          << QStringList{"", u("ΔL*a*b*, D50/2°, M1"), u("ΔL*  ± 2"), u("Δa*  ± 1"), u("Δb*  ± 1"), ""};
    // Numbers lose trailing zeros: 3.0 is written as 3, while 0.25 keeps both decimals.
    QTest::newRow("dLCh, 1.50") << tolerance(T::ToleranceDLCh, {1.5, 3.0, 0.25}) << "" << ""
                                << QStringList{"", u("ΔL*C*h*, D50/2°, M1"), u("ΔL*  ± 1.5"), u("ΔC*  ± 3"),
                                               u("Δh*  ± 0.25"), ""};
    // A million has seven digits, one more than the general number format's six, so it turns into
    // 1e+06.
    QTest::newRow("dE, one million") << tolerance(T::ToleranceDE, {1e6}) << "" << ""
                                     << QStringList{"", u("ΔE*76, D50/2°, M1"), u("ΔE*  1e+06"), ""};
    // Value 1 is the limit but is written last, after the factors from values 2 to 4. It has no ±
    // because a colour difference has no sign.
    QTest::newRow("dE94: k") << tolerance(T::ToleranceDE94, {2, 1, 1, 1}) << "" << ""
                             << QStringList{"", u("ΔE*94, D50/2°, M1"), "kL* 1", "kC* 1", "kH* 1", u("ΔE*  2"), ""};
    // Three different factors show that each reaches its own line: 1, 2 and 3 for KL, KC and KH,
    // with the limit 2 at the end.
    QTest::newRow("dE00: K") << tolerance(T::ToleranceDE00, {2, 1, 2, 3}) << "" << ""
                             << QStringList{"", u("ΔE00, D50/2°, M1"), "KL* 1", "KC* 2", "KH* 3", u("ΔE*  2"), ""};
    QTest::newRow("dEcmc") << tolerance(T::ToleranceDEcmc, {1, 2, 1}) << "" << ""
                           << QStringList{"", u("ΔEcmc, D50/2°, M1"), "l* 2", "c* 1", u("ΔE*  1"), ""};
    // The title and five limits fill all six lines, so there is no padding. The last line joins
    // two values: 520 is value 6 and 0.05 is value 5.
    QTest::newRow("density, no colour type")
        << tolerance(T::ToleranceDDensity, {0.1, 0.2, 0.3, 0.4, 0.05, 520}) << "" << ""
        << QStringList{u("ΔDensity, Absolute, T, M1"), u("ΔC  ± 0.1"), u("ΔM  ± 0.2"), u("ΔY  ± 0.3"), u("ΔK  ± 0.4"),
                       u("Δλ520 ± 0.05")};
    // One limit is used and the rest is filled up with empty lines, so the title stays in the
    // first of six lines.
    QTest::newRow("density, spot") << tolerance(T::ToleranceDDensity, {0.1}, Ombrel::FilterM1, Ombrel::ColorTypeSpot)
                                   << "560" << ""
                                   << QStringList{u("ΔDensity, Absolute, T, M1"), u("Δλ560") + nb + u("±0.1"), "", "",
                                                  "", ""};
    QTest::newRow("density, spot, empty label")
        << tolerance(T::ToleranceDDensity, {0.1}, Ombrel::FilterM1, Ombrel::ColorTypeSpot) << "" << ""
        << QStringList{u("ΔDensity, Absolute, T, M1"), u("Δλ") + nb + u("±0.1"), "", "", "", ""};
    // One-letter inks follow the delta directly; the wavelengths in the next row get a lambda.
    // Value 1 belongs to the first ink and value 2 to the second.
    QTest::newRow("density, overprint C/M")
        << tolerance(T::ToleranceDDensity, {0.1, 0.2}, Ombrel::FilterM1, Ombrel::ColorTypeOverprint) << "C" << "M"
        << QStringList{u("ΔDensity, Absolute, T, M1"), u("ΔC") + nb + u("±0.1"), u("ΔM") + nb + u("±0.2"), "", "", ""};
    QTest::newRow("density, overprint 520/580")
        << tolerance(T::ToleranceDDensity, {0.1, 0.2}, Ombrel::FilterM1, Ombrel::ColorTypeOverprint) << "520" << "580"
        << QStringList{u("ΔDensity, Absolute, T, M1"), u("Δλ520") + nb + u("±0.1"), u("Δλ580") + nb + u("±0.2"), "",
                       "", ""};
    // The single limit of a process colour is value 1, also for black, whose limit is value 4 when
    // no colour type is given.
    QTest::newRow("density, black") << tolerance(T::ToleranceDDensity, {0.1}, Ombrel::FilterM1,
                                                 Ombrel::ColorTypeProcessBlack)
                                    << "" << ""
                                    << QStringList{u("ΔDensity, Absolute, T, M1"), u("ΔK  ± 0.1"), "", "", "", ""};
    // Here the wavelength comes from SpectralWavelength, and it appears both in the title and in
    // the limit's line.
    QTest::newRow("spectral density") << tolerance(T::ToleranceDSpectralDensity, {0.1}) << "" << ""
                                      << QStringList{"", u("ΔSpectralDensity, Absolute, 560, M1"), u("Δλ560 ± 0.1"),
                                                     ""};
    QTest::newRow("spread") << tolerance(T::ToleranceSpread, {2}) << "" << ""
                            << QStringList{"", "Spread T, M1", u("Spread  ± 2"), ""};
    QTest::newRow("dTVI") << tolerance(T::ToleranceDTVI, {3}) << "" << ""
                          << QStringList{"", u("ΔTVI T, M1"), u("ΔTVI  ± 3"), ""};
    QTest::newRow("dTV") << tolerance(T::ToleranceDTV, {3}) << "" << ""
                         << QStringList{"", u("ΔTV T, M1"), u("ΔTV  ± 3"), ""};
    QTest::newRow("trapping") << tolerance(T::ToleranceDTrapping, {5}) << "" << ""
                              << QStringList{"", u("ΔTrapping T, M1"), u("ΔTrapping ± 5"), ""};
    QTest::newRow("G7 grey") << tolerance(T::ToleranceG7Gray, {1.5, 2}) << "" << ""
                             << QStringList{"", u("G7Gray, D50/2°, M1"), u("wΔL, 1.5"), u("wΔCh, 2")};
    // On black the second limit is left out although it is set to 2. An empty line keeps its
    // place, so the count stays at four.
    QTest::newRow("G7 grey on black") << tolerance(T::ToleranceG7Gray, {1.5, 2}, Ombrel::FilterM1,
                                                   Ombrel::ColorTypeProcessBlack)
                                      << "" << "" << QStringList{"", u("G7Gray, D50/2°, M1"), u("wΔL, 1.5"), ""};
    // A tolerance without a filter is shown as M4, not with a blank.
    QTest::newRow("no condition: M4") << tolerance(T::ToleranceDE, {2}, Ombrel::FilterNone) << "" << ""
                                      << QStringList{"", u("ΔE*76, D50/2°, M4"), u("ΔE*  2"), ""};
    // Kinds outside the known range, here 0 and 14, give an empty list, without even a title.
    QTest::newRow("type 0") << tolerance(T::ToleranceNone, {2}) << "" << "" << QStringList();
    QTest::newRow("type 14") << tolerance(Tolerance::EToleranceType(14), {2}) << "" << "" << QStringList();
}

void tst_ToleranceViewButton::summaryLines()
{
    QFETCH(Tolerance, tolerance);
    QFETCH(QString, ink1);
    QFETCH(QString, ink2);
    QFETCH(QStringList, lines);
    QCOMPARE(ToleranceViewButton::summaryLines(tolerance, ink1, ink2), lines);
}

void tst_ToleranceViewButton::tileSize()
{
    ToleranceViewButton tile;
    // The effect is there from construction on, before a tolerance is set. The painting tests have
    // to take it off themselves.
    QVERIFY(tile.graphicsEffect());
    tile.Initialize(tolerance(Tolerance::ToleranceDE, {2}));
    QCOMPARE(tile.size(), QSize(150, 120));
    QCOMPARE(tile.tolerance, tolerance(Tolerance::ToleranceDE, {2}));
}

// The lines are laid out over the whole tile, also when only a part of it
// is repainted: the part looks as it does in the full painting.
void tst_ToleranceViewButton::partialRepaintMatchesTheFullOne()
{
    ToleranceViewButton tile;
    // Style sheet and effect are removed so that the comparison rests on the tile's own painting.
    tile.setStyleSheet(QString());
    tile.setGraphicsEffect(nullptr);
    tile.Initialize(tolerance(Tolerance::ToleranceDLab, {2, 1, 1}));
    QImage full(tile.size(), QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so both images get the same ground before anything is
    // painted.
    full.fill(Qt::black);
    tile.render(&full);
    // Covers rows 40 to 89 over the full width, a band that cuts through the lines of text.
    const QRect part(0, 40, 150, 50);
    QImage partial(tile.size(), QImage::Format_ARGB32);
    partial.fill(Qt::black);
    // render() puts the region's top left corner at the target offset, here 0, 0. Row 40 of the
    // tile therefore lands in row 0 of this image, which is why the comparison subtracts the
    // part's origin.
    tile.render(&partial, QPoint(), QRegion(part));
    int textPixels = 0;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        for (int x = part.left(); x <= part.right(); ++x) {
            QCOMPARE(partial.pixel(x - part.left(), y - part.top()), full.pixel(x, y));
            textPixels += qRed(full.pixel(x, y)) > 128 ? 1 : 0;
        }
    }
    // Two blank bands would match as well; finding light pixels proves that text was compared.
    QVERIFY(textPixels > 0);
}

void tst_ToleranceViewButton::longTitleShowsWhole_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::addColumn<QString>("toolTip");
    // The spectral-density title is wider than the tile: it wraps into the
    // empty line above it.
    QTest::newRow("program size") << 10 << QString();
    // Too wide even at the smallest size: cut with "…", whole as tool tip.
    QTest::newRow("large letters") << 40 << u("ΔSpectralDensity, Absolute, 560, M1");
}

void tst_ToleranceViewButton::longTitleShowsWhole()
{
    QFETCH(int, pointSize);
    QFETCH(QString, toolTip);
    ToleranceViewButton tile;
    tile.setGraphicsEffect(nullptr);
    // The font is named outright so that the widths, and with them wrapping or cutting, do not
    // depend on the desktop's default.
    tile.setFont(QFont(QStringLiteral("DejaVu Sans"), pointSize));
    tile.Initialize(tolerance(Tolerance::ToleranceDSpectralDensity, {0.1}));
    QImage image(tile.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    tile.render(&image);
    QCOMPARE(tile.toolTip(), toolTip);
    // The wrapped title's first line sits in the tile's first line.
    const QRgb ground = image.pixel(8, 20);
    int textPixels = 0;
    // Scans rows 10 to 35 and, on a tile 150 wide, columns 10 to 139, which keeps the border out
    // of the count.
    for (int y = 10; y < 36; ++y) {
        for (int x = 10; x < image.width() - 10; ++x)
            textPixels += image.pixel(x, y) != ground ? 1 : 0;
    }
    // The two outcomes exclude each other: a wrapped title paints into the first line and has no
    // tool tip, while a cut one leaves that line empty and has the tool tip.
    QCOMPARE(textPixels > 0, toolTip.isEmpty());
}

QTEST_MAIN(tst_ToleranceViewButton)
#include "tst_ToleranceViewButton.moc"
