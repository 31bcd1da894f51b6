/*
 * Builds one column of inputs per measurement condition and carries tone-value data between them
 * and a colour. Initialize has to run first: it fills m_conditions, through which GetColorData and
 * SetColorData reach the inputs. The combo boxes keep the stored values as item data, apart from
 * the text shown, and both directions rely on that.
 */
#include "ToneValuePageWidget.h"

#include "ColorDataToneValue.h"
#include "ToneValueWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

ToneValuePageWidget::ToneValuePageWidget(Ombrel::EColorSpace space)
    : ManualEntryWidget(space)
{
}

void ToneValuePageWidget::Initialize(Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                                     const QList<Ombrel::EFilter>& conditions,
                                     const QList<Ombrel::EDensitySts>& densityStatuses)
{
    startLayout(false);
    for (const Ombrel::EFilter filter : conditions)
        _InitializeForFilter(addColumn(), colorType, containerType, filter, densityStatuses);
}

void ToneValuePageWidget::_InitializeForFilter(QWidget* column, Ombrel::EColorType /*colorType*/,
                                               Ombrel::EContainerType /*containerType*/, Ombrel::EFilter filter,
                                               const QList<Ombrel::EDensitySts>& densityStatuses)
{
    QCheckBox* box = newCheckBox(column, filter);
    auto* frame = new QFrame(column);
    auto* condition = new ToneValueWidget(box, frame, this);
    // QMap::insert replaces an existing pointer without deleting it, so the object of an earlier
    // call for this condition goes first; deleting null does nothing.
    delete m_conditions.value(filter, nullptr);
    m_conditions.insert(filter, condition);

    condition->densityStatusComboBox = new QComboBox(frame);
    condition->densityStatusComboBox->setObjectName(fieldName(filter, "Status"));
    condition->densityStatusComboBox->setMaximumWidth(125);
    // The status is stored as int, the type that findData and toInt() work with when a colour is
    // loaded or read back.
    for (const Ombrel::EDensitySts status : densityStatuses)
        condition->densityStatusComboBox->addItem(Ombrel::DensityStatusDisplayName(status), int(status));

    condition->value = new QDoubleSpinBox(frame);
    condition->value->setObjectName(fieldName(filter, "Value"));
    // Negative values are allowed. setValue clamps to this range and rounds to the spin box's
    // default two decimals: 120 becomes 100, 12.346 becomes 12.35.
    condition->value->setRange(-100, 100);

    condition->toneFormulaComboBox = new QComboBox(frame);
    condition->toneFormulaComboBox->setObjectName(fieldName(filter, "Formula"));
    // Only the visible names are translated. The second argument is what goes into the colour
    // data, so it must stay the same in every language.
    condition->toneFormulaComboBox->addItem(tr("Murray-Davies"), QStringLiteral("MURRAY-DAVIES"));
    condition->toneFormulaComboBox->addItem(tr("Yule-Nielsen"), QStringLiteral("YULE-NIELSEN"));
    condition->toneFormulaComboBox->addItem(tr("SCTV(ISO 20654)"), QStringLiteral("SCTV"));
    condition->toneFormulaComboBox->setCurrentIndex(0);

    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(tr("Density Status"), frame), 1, 0, Qt::AlignLeft);
    grid->addWidget(condition->densityStatusComboBox, 1, 1, Qt::AlignHCenter);
    const QString valueLabel =
        colorSpace() == Ombrel::ColorSpaceToneValueIncrease ? tr("Tone Value Increase") : tr("Tone Value");
    grid->addWidget(new QLabel(valueLabel, frame), 2, 0);
    grid->addWidget(condition->value, 2, 1, Qt::AlignHCenter);
    grid->addWidget(new QLabel(tr("Tone Formula"), frame), 3, 0);
    grid->addWidget(condition->toneFormulaComboBox, 3, 1, Qt::AlignHCenter);

    auto* layout = new QVBoxLayout(column);
    layout->addWidget(box, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(frame);
    layout->addStretch();
}

void ToneValuePageWidget::GetColorData(ManualEntryDialog::ColorDataResult& result) const
{
    for (const Ombrel::EFilter filter : checkedFilters()) {
        // Used without a null check: every checked condition must have passed through
        // _InitializeForFilter.
        const ToneValueWidget* condition = m_conditions.value(filter);
        auto data = std::make_unique<Ombrel::ColorLibraryColor::ColorDataToneValue>();
        data->setValues({condition->value->value()});
        data->setDensityStatus(Ombrel::EDensitySts(condition->densityStatusComboBox->currentData().toInt()));
        data->setToneFormula(condition->toneFormulaComboBox->currentData().toString());
        data->setSpecification(Ombrel::DefaultColorSpecification(filter));
        put(result, filter, std::move(data));
    }
}

void ToneValuePageWidget::SetColorData(const Ombrel::ColorLibraryColor* color)
{
    const bool patch = isPatch(color);
    for (const Ombrel::EFilter filter : conditionsWithData(color)) {
        // A colour may hold conditions this page has no column for; they are skipped.
        ToneValueWidget* condition = m_conditions.value(filter, nullptr);
        if (!condition)
            continue;
        // The cast gives null for absent data or another data class, and the fields then stay as
        // they are.
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataToneValue*>(
            color->colorData(filter, colorSpace()));
        if (data) {
            // Data without a value keep the start value 0.
            if (!data->values().isEmpty())
                condition->value->setValue(data->values().first());
            // findData returns -1 for a status the list lacks; the first entry is then selected,
            // and it is what GetColorData returns. The formula is treated the same way.
            const int status = condition->densityStatusComboBox->findData(int(data->densityStatus()));
            condition->densityStatusComboBox->setCurrentIndex(status >= 0 ? status : 0);
            const int formula = condition->toneFormulaComboBox->findData(data->toneFormula());
            condition->toneFormulaComboBox->setCurrentIndex(formula >= 0 ? formula : 0);
            // Checking the box also enables the frame, through the stateChanged signal.
            condition->checkBox->setChecked(true);
        }
        // Outside the data test, so a patch's box is locked even when the cast failed. A disabled
        // box keeps its check mark, and the frame's inputs stay as they were.
        if (patch)
            condition->checkBox->setEnabled(false);
    }
}
