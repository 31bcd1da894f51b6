/*
 * Builds a tolerance page with three limit rows, one per coordinate, choosing the labels by the
 * tolerance type.
 */
#include "DeltaLabLChPageWidget.h"

DeltaLabLChPageWidget::DeltaLabLChPageWidget(Tolerance::EToleranceType type, Ombrel::EColorType colorType,
                                             const QStringList& illumObsTexts, bool editable)
    : ColorimetricPageWidget(type, colorType, illumObsTexts, editable, false)
{
    const QChar delta(0x0394), plusMinus(0x00B1);
    // A type other than ToleranceDLCh gets the a* and b* labels.
    const bool lch = type == Tolerance::ToleranceDLCh;
    const QStringList labels{QStringLiteral("%1L* %2"), lch ? QStringLiteral("%1C* %2") : QStringLiteral("%1a* %2"),
                             lch ? QStringLiteral("%1H* %2") : QStringLiteral("%1b* %2")};
    const char* roles[] = {"limit1", "limit2", "limit3"};
    // Row and value number run together here: index 1 gives row 2, role "limit2" and value 2.
    for (int i = 0; i < labels.size(); ++i)
        addValueRow(i + 1, labels.at(i).arg(delta, plusMinus), roles[i], i + 1);
}
