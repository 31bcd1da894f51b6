/*
 * Lays out the density tolerance page and converts between its fields and a Tolerance. The
 * constructor asks rowsFor which labels apply to the patch, then creates the same fields for each
 * patch and hides those whose label is empty. Limits 1 to 5 travel through m_values, while the
 * white base, density status and wavelength are read and set on their own. The colour type is
 * settled once, at construction, and stamped on each tolerance that GetTolerance returns.
 */
#include "DeltaDensityWidget.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

const QChar Delta(0x0394);
const QChar PlusMinus(0x00B1);
const QChar Lambda(0x03BB);
const QChar NoBreakSpace(0x00A0);

// The wavelength range of a library colour's spectral limit, in nm.
constexpr int FirstWavelength = 420;
constexpr int LastWavelength = 700;
constexpr int WavelengthStep = 10;

} // namespace

const QString DeltaDensityWidget::LibraryInkLabel = QStringLiteral("Zuvid Erurary");

// Only a single ASCII letter counts as an ink letter, so "CM" gives "ΔλCM ±". An empty label still
// gives the non-empty text "Δλ ±", which keeps its row visible.
QString DeltaDensityWidget::spotText(const QString& inkLabel)
{
    static const QRegularExpression letter(QStringLiteral("^[a-zA-Z]$"));
    if (letter.match(inkLabel).hasMatch())
        return Delta + inkLabel + NoBreakSpace + PlusMinus;
    return QString(Delta) + Lambda + inkLabel + NoBreakSpace + PlusMinus;
}

// Starts with six empty labels, meaning no visible rows, and fills in those the patch needs. An
// explicit colour type decides alone; the patch type counts only for ColorTypeNone. For example,
// ColorTypeNone with a paper patch gives four process rows and ColorTypeSubstrate, while
// ColorTypeProcessCyan gives one row whatever the patch type.
DeltaDensityWidget::Rows DeltaDensityWidget::rowsFor(const QString& firstInkLabel, const QString& secondInkLabel,
                                                     Ombrel::EColorType colorType,
                                                     Ombrel::Patch::EPatchType patchType)
{
    const QString cyan = tr("%1C %2").arg(Delta, PlusMinus);
    const QString magenta = tr("%1M %2").arg(Delta, PlusMinus);
    const QString yellow = tr("%1Y %2").arg(Delta, PlusMinus);
    const QString black = tr("%1K %2").arg(Delta, PlusMinus);

    Rows rows;
    rows.colorType = colorType;
    auto& l = rows.labels;
    // This runs before the switch, which may still replace ink labels. The switch leaves the last
    // two labels alone, so the spectral row depends on this test only.
    if (firstInkLabel == LibraryInkLabel) {
        l = {cyan, magenta, yellow, black, QString(Delta) + Lambda, QString(NoBreakSpace) + PlusMinus};
        rows.libraryWavelength = true;
    }
    switch (colorType) {
    case Ombrel::ColorTypeNone:
        switch (patchType) {
        case Ombrel::Patch::PatchTypePaper:
            l[0] = cyan, l[1] = magenta, l[2] = yellow, l[3] = black;
            rows.colorType = Ombrel::ColorTypeSubstrate;
            break;
        case Ombrel::Patch::PatchTypeTint:
            // Unlike spotText, a tint gets no lambda: the label "560" reads "Δ560 ±" here. The
            // colour type also stays ColorTypeNone, whereas the paper, overprint and grey balance
            // cases replace it.
            l[0] = Delta + firstInkLabel + NoBreakSpace + PlusMinus;
            break;
        case Ombrel::Patch::PatchTypeOverprint:
            l[0] = spotText(firstInkLabel), l[1] = spotText(secondInkLabel);
            rows.colorType = Ombrel::ColorTypeOverprint;
            break;
        case Ombrel::Patch::PatchTypeGrayBalance:
            l[0] = cyan, l[1] = magenta, l[2] = yellow;
            rows.colorType = Ombrel::ColorTypeGrayBalance;
            break;
        default:
            break;
        }
        break;
    case Ombrel::ColorTypeSpot: l[0] = spotText(firstInkLabel); break;
    case Ombrel::ColorTypeSubstrate: l[0] = cyan, l[1] = magenta, l[2] = yellow, l[3] = black; break;
    case Ombrel::ColorTypeProcessCyan: l[0] = cyan; break;
    case Ombrel::ColorTypeProcessMagenta: l[0] = magenta; break;
    case Ombrel::ColorTypeProcessYellow: l[0] = yellow; break;
    case Ombrel::ColorTypeProcessBlack: l[0] = black; break;
    default: break;
    }
    return rows;
}

DeltaDensityWidget::DeltaDensityWidget(Tolerance::EToleranceType type, const QList<Ombrel::EWhiteBase>& whiteBases,
                                       const QList<Ombrel::EDensitySts>& densityStatuses,
                                       Ombrel::EColorType colorType, Ombrel::Patch::EPatchType patchType,
                                       const QString& firstInkLabel, const QString& secondInkLabel, bool editable)
    : TolerancePageWidget(type)
{
    auto* grid = newGrid();
    grid->addWidget(new QLabel(tr("Density White Base"), this), 0, 0);
    m_whiteBase = new QComboBox(this);
    m_whiteBase->setObjectName(fieldName("whiteBase"));
    // The value is the entry's data, so that the shown (translated) word
    // never has to be read back.
    for (Ombrel::EWhiteBase whiteBase : whiteBases)
        m_whiteBase->addItem(Ombrel::WhiteBaseDisplayName(whiteBase), int(whiteBase));
    m_whiteBase->setEnabled(editable);
    grid->addWidget(m_whiteBase, 0, 1);

    grid->addWidget(new QLabel(tr("Density Status"), this), 1, 0);
    m_status = newDensityStatusCombo(densityStatuses, editable);
    grid->addWidget(m_status, 1, 1);
    connect(m_status, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DeltaDensityWidget::setInputFields);

    const Rows rows = rowsFor(firstInkLabel, secondInkLabel, colorType, patchType);
    m_colorType = rows.colorType;
    for (int i = 0; i < 6; ++i)
        m_labels[i] = new QLabel(rows.labels[i], this);
    // Index i maps to value i + 1 and grid row i + 2, since rows 0 and 1 hold the lists: the third
    // limit is value 3 in row 4. Hidden limits are registered too, so they are still loaded and
    // saved with the rest.
    for (int i = 0; i < 4; ++i) {
        const QByteArray role = "limit" + QByteArray::number(i + 1);
        QDoubleSpinBox* limit = newLimitField(role.constData());
        grid->addWidget(m_labels[i], i + 2, 0, Qt::AlignRight);
        grid->addWidget(limit, i + 2, 1, Qt::AlignLeft);
        m_values << qMakePair(i + 1, limit);
        const bool shown = !rows.labels[i].isEmpty();
        m_labels[i]->setVisible(shown);
        limit->setVisible(shown);
    }
    m_wavelength = new QSpinBox(this);
    m_wavelength->setObjectName(fieldName("wavelength"));
    // The step affects only the arrows and keys; a typed 425 is accepted as it is.
    if (rows.libraryWavelength) {
        m_wavelength->setRange(FirstWavelength, LastWavelength);
        m_wavelength->setSingleStep(WavelengthStep);
        m_wavelength->setValue(FirstWavelength);
    }
    QDoubleSpinBox* spectral = newLimitField("limit5");
    m_values << qMakePair(5, spectral);
    grid->addWidget(m_labels[4], 6, 0, Qt::AlignRight);
    grid->addWidget(m_wavelength, 6, 1, Qt::AlignLeft);
    grid->addWidget(m_labels[5], 6, 2, Qt::AlignRight);
    grid->addWidget(spectral, 6, 3, Qt::AlignLeft);
    const bool spectralShown = !rows.labels[4].isEmpty();
    for (QWidget* widget : {static_cast<QWidget*>(m_labels[4]), static_cast<QWidget*>(m_wavelength),
                            static_cast<QWidget*>(m_labels[5]), static_cast<QWidget*>(spectral)})
        widget->setVisible(spectralShown);
}

void DeltaDensityWidget::setInputFields(int)
{
    // Every status keeps the same fields.
}

// The page shows no illuminant/observer list, so that text comes from illumObs(). With no white
// base selected, the result carries WhiteBaseUnknown rather than a cast of empty item data.
Tolerance DeltaDensityWidget::GetTolerance()
{
    Tolerance tolerance;
    tolerance.SetToleranceColorType(m_colorType);
    tolerance.IllumObs = illumObs();
    tolerance.WhiteBase = m_whiteBase->currentIndex() >= 0 ? Ombrel::EWhiteBase(m_whiteBase->currentData().toInt())
                                                           : Ombrel::WhiteBaseUnknown;
    tolerance.DensityStatus = currentDensityStatus(m_status);
    writeValues(m_values, tolerance);
    // The wavelength sits in an integer spin box, which m_values does not hold, so value 6 needs
    // its own line here and in SetTolerance.
    tolerance.SetValue(6, m_wavelength->value());
    return tolerance;
}

// The tolerance's colour type is ignored in favour of the page's own. On a library colour's page
// the spin box clamps the wavelength: a stored 400 shows as 420, and GetTolerance then returns
// 420. The cast drops fractions, so 560.7 becomes 560.
void DeltaDensityWidget::SetTolerance(const Tolerance& tolerance)
{
    selectData(m_whiteBase, int(tolerance.WhiteBase), true);
    selectData(m_status, int(tolerance.DensityStatus), true);
    readValues(m_values, tolerance);
    m_wavelength->setValue(int(tolerance.GetValue(6)));
}
