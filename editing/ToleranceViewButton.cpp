/*
 * Turns a tolerance into short text lines and paints them as a tile. summaryLines picks title and
 * limits by tolerance type and hands density tolerances to densityLines. Empty entries count too:
 * paintEvent divides the tile's height by the number of entries, so padding sets the line height.
 * The lines are rebuilt from the public fields at each paint, so a changed field shows with the
 * next repaint.
 */
#include "ToleranceViewButton.h"

#include <QGraphicsDropShadowEffect>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace {

const QChar Delta(0x0394);
const QChar PlusMinus(0x00B1);
const QChar Lambda(0x03BB);
const QChar NoBreakSpace(0x00A0);

QString whiteBaseText(Ombrel::EWhiteBase whiteBase)
{
    switch (whiteBase) {
    case Ombrel::WhiteBasePaper:
        return QObject::tr("MinusPaper");
    case Ombrel::WhiteBaseAbsolute:
        return QObject::tr("Absolute");
    default:
        return QObject::tr("Unknown White Base");
    }
}

// Limits count from 1; what a number stands for depends on the tolerance type and, for densities,
// on the colour type.
QString value(const Tolerance& tolerance, int i)
{
    return ToleranceViewButton::valueText(tolerance.GetValue(i));
}

// "ΔC  ± v" and its kin: a process ink's density line.
QString inkLine(const QString& ink, const Tolerance& tolerance, int i)
{
    return QStringLiteral("%1%2  %3 %4").arg(Delta).arg(ink).arg(PlusMinus).arg(value(tolerance, i));
}

// An overprint or spot ink's density line: a one-letter label names a process
// ink, anything else a wavelength.
QString labelledInkLine(const QString& label, const Tolerance& tolerance, int i, bool letterMeansInk)
{
    static const QRegularExpression letter(QStringLiteral("^[a-zA-Z]$"));
    // With letterMeansInk, "C" starts the line with "ΔC" and "520" with "Δλ520". Spot inks pass
    // false, so their label always follows the λ.
    const QString head = letterMeansInk && letter.match(label).hasMatch() ? QString(Delta) + label
                                                                           : QString(Delta) + Lambda + label;
    return head + NoBreakSpace + PlusMinus + value(tolerance, i);
}

QStringList densityLines(const Tolerance& t, const QString& ink1, const QString& ink2)
{
    // The title takes entry 0, without the empty line titled() puts above it, because
    // ColorTypeNone needs all six entries: title, C, M, Y, K and the wavelength line. paintEvent
    // therefore shrinks a long density title instead of wrapping it.
    const QString title = QStringLiteral("%1Density, %2, %3, M%4")
                              .arg(Delta)
                              .arg(whiteBaseText(t.WhiteBase))
                              .arg(Ombrel::DensityStatusName(t.DensityStatus))
                              .arg(int(t.FilterCategory));
    QStringList lines{title};
    const QString c = inkLine(QStringLiteral("C"), t, 1);
    const QString m = inkLine(QStringLiteral("M"), t, 2);
    const QString y = inkLine(QStringLiteral("Y"), t, 3);
    switch (t.GetToleranceColorType()) {
    case Ombrel::ColorTypeNone:
        // In the last line value 6 is the wavelength and value 5 its limit: 520 and 0.1 give
        // "Δλ520 ± 0.1".
        lines << c << m << y << inkLine(QStringLiteral("K"), t, 4)
              << QStringLiteral("%1%2%3 %4 %5").arg(Delta).arg(Lambda).arg(value(t, 6)).arg(PlusMinus).arg(value(t, 5));
        break;
    case Ombrel::ColorTypeSpot:
        lines << labelledInkLine(ink1, t, 1, false);
        break;
    case Ombrel::ColorTypeOverprint:
        lines << labelledInkLine(ink1, t, 1, true) << labelledInkLine(ink2, t, 2, true);
        break;
    case Ombrel::ColorTypeGrayBalance:
        lines << c << m << y;
        break;
    case Ombrel::ColorTypeSubstrate:
        lines << c << m << y << inkLine(QStringLiteral("K"), t, 4);
        break;
    // A tolerance for one process ink holds its limit in value 1 whatever the ink, so the m and y
    // lines above, which read values 2 and 3, would not fit.
    case Ombrel::ColorTypeProcessCyan:
        lines << inkLine(QStringLiteral("C"), t, 1);
        break;
    case Ombrel::ColorTypeProcessMagenta:
        lines << inkLine(QStringLiteral("M"), t, 1);
        break;
    case Ombrel::ColorTypeProcessYellow:
        lines << inkLine(QStringLiteral("Y"), t, 1);
        break;
    case Ombrel::ColorTypeProcessBlack:
        lines << inkLine(QStringLiteral("K"), t, 1);
        break;
    default:
        lines << QStringLiteral("%1 %2").arg(PlusMinus).arg(value(t, 1));
        break;
    }
    // Six entries for every colour type keep the line height the same, however few limits there
    // are.
    while (lines.size() < 6)
        lines << QString();
    return lines;
}

// `count` lines with the title on line 1 and the limits below it.
QStringList titled(int count, const QString& title, const QStringList& limits)
{
    // The empty first entry is the room a long title wraps into. With count 6 and three limits the
    // result is empty, title, three limits, empty; limits beyond count are kept and only make the
    // list longer.
    QStringList lines{QString(), title};
    lines << limits;
    while (lines.size() < count)
        lines << QString();
    return lines;
}

} // namespace

ToleranceViewButton::ToleranceViewButton(QWidget* parent)
    : DeleteableViewButton(parent)
{
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(5);
    shadow->setOffset(ShadowOffset, ShadowOffset);
    setGraphicsEffect(shadow);
}

void ToleranceViewButton::Initialize(const Tolerance& value)
{
    tolerance = value;
    setFixedSize(TileWidth, TileHeight);
}

QString ToleranceViewButton::valueText(double value)
{
    // Format 'g' turns to exponents for very large or small numbers: 2.50 gives "2.5", 1234567
    // gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QStringList ToleranceViewButton::summaryLines(const Tolerance& t, const QString& ink1, const QString& ink2)
{
    const QString I = t.IllumObs;
    // The enum's own number is printed after the "M", so renumbering the enum would change the
    // titles.
    const int F = int(t.FilterCategory);
    const QString S = Ombrel::DensityStatusName(t.DensityStatus);
    const auto pm = [&t](const QString& name, int i) {
        return QStringLiteral("%1%2  %3 %4").arg(Delta).arg(name).arg(PlusMinus).arg(value(t, i));
    };
    switch (t.GetToleranceType()) {
    case Tolerance::ToleranceDLab:
        return titled(6, QStringLiteral("%1L*a*b*, %2°, M%3").arg(Delta).arg(I).arg(F),
                      {pm(QStringLiteral("L*"), 1), pm(QStringLiteral("a*"), 2), pm(QStringLiteral("b*"), 3)});
    case Tolerance::ToleranceDLCh:
        return titled(6, QStringLiteral("%1L*C*h*, %2°, M%3").arg(Delta).arg(I).arg(F),
                      {pm(QStringLiteral("L*"), 1), pm(QStringLiteral("C*"), 2), pm(QStringLiteral("h*"), 3)});
    case Tolerance::ToleranceDE:
        return titled(4, QStringLiteral("%1E*76, %2°, M%3").arg(Delta).arg(I).arg(F),
                      {QStringLiteral("%1E*  %2").arg(Delta).arg(value(t, 1))});
    case Tolerance::ToleranceDE94:
    // Both types keep the total limit in value 1 and the three k factors in values 2 to 4, but the
    // tile lists the factors first. The cmc case below does likewise with its two factors.
    case Tolerance::ToleranceDE00: {
        const bool e94 = t.GetToleranceType() == Tolerance::ToleranceDE94;
        const QString k = e94 ? QStringLiteral("k") : QStringLiteral("K");
        return titled(7,
                      QStringLiteral("%1E%2, %3°, M%4")
                          .arg(Delta)
                          .arg(e94 ? QStringLiteral("*94") : QStringLiteral("00"))
                          .arg(I)
                          .arg(F),
                      {QStringLiteral("%1L* %2").arg(k).arg(value(t, 2)), QStringLiteral("%1C* %2").arg(k).arg(value(t, 3)),
                       QStringLiteral("%1H* %2").arg(k).arg(value(t, 4)),
                       QStringLiteral("%1E*  %2").arg(Delta).arg(value(t, 1))});
    }
    case Tolerance::ToleranceDEcmc:
        return titled(6, QStringLiteral("%1Ecmc, %2°, M%3").arg(Delta).arg(I).arg(F),
                      {QStringLiteral("l* %1").arg(value(t, 2)), QStringLiteral("c* %1").arg(value(t, 3)),
                       QStringLiteral("%1E*  %2").arg(Delta).arg(value(t, 1))});
    case Tolerance::ToleranceDDensity:
        return densityLines(t, ink1, ink2);
    case Tolerance::ToleranceDSpectralDensity:
        return titled(4,
                      QStringLiteral("%1SpectralDensity, %2, %3, M%4")
                          .arg(Delta)
                          .arg(whiteBaseText(t.WhiteBase))
                          .arg(t.SpectralWavelength)
                          .arg(F),
                      {QStringLiteral("%1%2%3 %4 %5")
                           .arg(Delta)
                           .arg(Lambda)
                           .arg(t.SpectralWavelength)
                           .arg(PlusMinus)
                           .arg(value(t, 1))});
    case Tolerance::ToleranceSpread:
        return titled(4, tr("Spread %1, M%2").arg(S).arg(F),
                      {QStringLiteral("Spread  %1 %2").arg(PlusMinus).arg(value(t, 1))});
    case Tolerance::ToleranceDTVI:
        return titled(4, QStringLiteral("%1TVI %2, M%3").arg(Delta).arg(S).arg(F), {pm(QStringLiteral("TVI"), 1)});
    case Tolerance::ToleranceDTV:
        return titled(4, QStringLiteral("%1TV %2, M%3").arg(Delta).arg(S).arg(F), {pm(QStringLiteral("TV"), 1)});
    case Tolerance::ToleranceDTrapping:
        return titled(4, tr("%1Trapping %2, M%3").arg(Delta).arg(S).arg(F),
                      {QStringLiteral("%1Trapping %2 %3").arg(Delta).arg(PlusMinus).arg(value(t, 1))});
    case Tolerance::ToleranceG7Gray: {
        // Process black gets the lightness line alone: WeightedDeltaPageWidget stores a "no limit"
        // figure in its value 2, which should not show as a real limit.
        QStringList limits{QStringLiteral("w%1L, %2").arg(Delta).arg(value(t, 1))};
        if (t.GetToleranceColorType() != Ombrel::ColorTypeProcessBlack)
            limits << QStringLiteral("w%1Ch, %2").arg(Delta).arg(value(t, 2));
        return titled(4, tr("G7Gray, %1°, M%2").arg(I).arg(F), limits);
    }
    // paintEvent returns on this empty list before it divides by the number of lines.
    default:
        return {};
    }
}

void ToleranceViewButton::paintEvent(QPaintEvent* event)
{
    DeleteableViewButton::paintEvent(event);
    const QStringList lines = summaryLines(tolerance, firstInkLabel, secondInkLabel);
    if (lines.isEmpty())
        return;
    QPainter painter(this);
    painter.save();
    painter.setPen(Qt::white);
    // The whole tile, whatever part of it is repainted: a partial repaint
    // lays the lines out as the full one does.
    const QRect area = rect().adjusted(5, 5, -5, -5);
    // Whole pixels: the 150 x 120 tile leaves 110 in height, so six lines get 18 each and the
    // remainder stays unused.
    const int height = area.height() / lines.size();
    // Both corners of a QRect built from two points belong to it, hence 5 at the top and 4 at the
    // bottom. With 18-pixel lines slot 0 covers rows 10 to 27 and slot 1 starts at 28, without
    // overlap.
    const auto slot = [&](int k) {
        return QRect(QPoint(area.left() + 5, area.top() + 5 + k * height),
                     QPoint(area.right() - 5, area.top() + 4 + (k + 1) * height));
    };
    QStringList cut;
    for (int k = 0; k < lines.size(); ++k) {
        const QString& text = lines.at(k);
        if (text.isEmpty())
            continue;
        const QRect line = slot(k);
        // A fresh copy for each line, so shrinking one line leaves the next at full size.
        QFont font = this->font();
        const int width = QFontMetrics(font).horizontalAdvance(text);
        // A line wider than the tile (a long title) with an empty line above
        // it wraps into that line when it fits there.
        if (width > line.width() && k > 0 && lines.at(k - 1).isEmpty()) {
            const QRect both = line.united(slot(k - 1));
            const int flags = Qt::AlignCenter | Qt::TextWordWrap;
            // The needed rectangle can exceed the one passed in, for instance when a single word
            // is too wide, so width and height are both checked before wrapping.
            const QRect needed = QFontMetrics(font).boundingRect(both, flags, text);
            if (needed.width() <= both.width() && needed.height() <= both.height()) {
                painter.setFont(font);
                painter.drawText(both, flags, text);
                continue;
            }
        }
        // Otherwise it is drawn smaller; one still too wide at the smallest
        // size ends in "…" and shows whole as the tile's tool tip.
        if (width > line.width() && font.pixelSize() > 0) {
            // A font sized in points reports pixelSize() as -1, so one branch handles each kind.
            // The first guess scales by the width ratio: 16 pixels for a text 200 wide in a line
            // of 130 gives 10. Glyph widths do not scale exactly, so the loop then steps down
            // until the text fits or the floor of 8 is reached.
            font.setPixelSize(std::max(8, font.pixelSize() * line.width() / width));
            while (font.pixelSize() > 8 && QFontMetrics(font).horizontalAdvance(text) > line.width())
                font.setPixelSize(font.pixelSize() - 1);
        } else if (width > line.width() && font.pointSizeF() > 0) {
            font.setPointSizeF(std::max(6.0, font.pointSizeF() * line.width() / width));
            // The inner max stops a half-point step from passing the floor: 6.3 goes to 6.0, not
            // 5.8.
            while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(text) > line.width())
                font.setPointSizeF(std::max(6.0, font.pointSizeF() - 0.5));
        }
        // A text that fits comes back unchanged, so comparing the two tells whether it was cut.
        const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, line.width());
        if (shown != text)
            cut << text;
        painter.setFont(font);
        painter.drawText(line, Qt::AlignCenter, shown);
    }
    painter.restore();
    const QString tip = cut.join(QLatin1Char('\n'));
    // Compared first because setToolTip sends the widget a change event, which need not happen at
    // every paint. An empty tip clears an earlier one once all lines fit.
    if (toolTip() != tip)
        setToolTip(tip);
}
