/*
 * Builds one column of density inputs per measurement condition and moves values between those
 * inputs and colour data. Initialize creates the columns, SetColorData fills them from a colour,
 * and GetColorData turns the checked ones back into density objects. The conditions share one map
 * keyed by filter, through which a white base chosen in one column reaches the others. Each column
 * has two value boxes on stacked pages, and the page in front decides which box is read or
 * written.
 */
#include "DensityPageWidget.h"

#include "ColorDataDensity.h"
#include "DensityWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

using Density = Ombrel::ColorLibraryColor::ColorDataDensity;

QDoubleSpinBox* densityBox(QWidget* parent, const QString& name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    // The box clamps and rounds what it is given: 4.5 becomes 4.00 and 1.237 becomes 1.24.
    box->setRange(0, 4);
    box->setDecimals(2);
    box->setMaximumWidth(80);
    return box;
}

// The item of `value`, or `fallback` when no item holds it.
void choose(QComboBox* combo, int value, int fallback)
{
    // findData returns -1 for an absent value. A fallback of 0 then selects the first item, while
    // -1 clears the selection.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index >= 0 ? index : fallback);
}

} // namespace

DensityPageWidget::DensityPageWidget()
    : ManualEntryWidget(Ombrel::ColorSpaceDensity)
{
}

void DensityPageWidget::Initialize(Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                                   const QList<Ombrel::EFilter>& conditions,
                                   const QList<Ombrel::EWhiteBase>& whiteBases,
                                   const QList<Ombrel::EDensitySts>& densityStatuses, int wavelength)
{
    startLayout(false);
    for (const Ombrel::EFilter filter : conditions)
        _InitializeForFilter(addColumn(), colorType, containerType, filter, whiteBases, densityStatuses, wavelength);
}

void DensityPageWidget::_InitializeForFilter(QWidget* column, Ombrel::EColorType colorType,
                                             Ombrel::EContainerType containerType, Ombrel::EFilter filter,
                                             const QList<Ombrel::EWhiteBase>& whiteBases,
                                             const QList<Ombrel::EDensitySts>& densityStatuses, int wavelength)
{
    QCheckBox* box = newCheckBox(column, filter);
    auto* frame = new QFrame(column);
    auto* condition = new DensityWidget(box, frame, this);
    // Passing the choice to every condition comes back here through the other combo boxes. The
    // round ends because a combo box emits no change when it is set to the index it already has,
    // and _WhiteBaseChanged ignores a cleared selection.
    QObject::connect(condition, &DensityWidget::_syncWhiteBaseComboBoxes, condition,
                     [this](Ombrel::EWhiteBase whiteBase) { setWhiteBaseComboBoxes(whiteBase); });
    // A filter initialised again replaces its earlier entry. The old object has to go first, since
    // the map would otherwise drop the last pointer held here; deleting null does nothing for a
    // new filter.
    delete m_conditions.value(filter, nullptr);
    m_conditions.insert(filter, condition);

    auto* choices = new QWidget(column);
    condition->whiteBaseComboBox = new QComboBox(choices);
    condition->whiteBaseComboBox->setObjectName(fieldName(filter, "WhiteBase"));
    condition->whiteBaseComboBox->setMaximumWidth(90);
    for (const Ombrel::EWhiteBase whiteBase : whiteBases) {
        // The text depends on the two known bases, but the item data keeps the enum value, and it
        // is this value that choose and GetColorData work with.
        const QString text = whiteBase == Ombrel::WhiteBaseAbsolute ? tr("Absolute")
            : whiteBase == Ombrel::WhiteBasePaper                   ? tr("MinusPaper")
                                                                    : tr("Unknown White Base");
        condition->whiteBaseComboBox->addItem(text, int(whiteBase));
    }
    condition->densityColorComboBox = new QComboBox(choices);
    condition->densityColorComboBox->setObjectName(fieldName(filter, "Color"));
    condition->densityColorComboBox->setMaximumWidth(75);

    condition->densityStatusComboBox = new QComboBox(frame);
    condition->densityStatusComboBox->setObjectName(fieldName(filter, "Status"));
    for (const Ombrel::EDensitySts status : densityStatuses)
        condition->densityStatusComboBox->addItem(Ombrel::DensityStatusDisplayName(status), int(status));
    // No narrower than its longest status name, which would be cut off.
    condition->densityStatusComboBox->setMaximumWidth(qMax(110, condition->densityStatusComboBox->sizeHint().width()));
    condition->statusValue = densityBox(frame, fieldName(filter, "Value"));
    condition->statusValue->setMinimumWidth(50);
    condition->wavelengthComboBox = new QComboBox(frame);
    condition->wavelengthComboBox->setObjectName(fieldName(filter, "Wavelength"));
    condition->wavelengthComboBox->setMaximumWidth(80);
    condition->wavelengthValue = densityBox(frame, fieldName(filter, "WavelengthValue"));

    auto* layout = new QVBoxLayout(column);
    layout->addWidget(box, 0, Qt::AlignTop | Qt::AlignHCenter);
    auto* choiceForm = new QFormLayout(choices);
    choiceForm->addRow(tr("Density Color"), condition->densityColorComboBox);
    choiceForm->addRow(tr("Density White Base"), condition->whiteBaseComboBox);
    layout->addWidget(choices, 0, Qt::AlignHCenter);
    layout->addWidget(frame, 0, Qt::AlignHCenter);
    layout->addStretch();

    // Density colours: every ink for a library colour, the patch's own for a
    // job-template patch.
    struct Ink {
        const char* text;
        int code;
    };
    // QT_TR_NOOP just marks the texts for the translation tools, because a static table is filled
    // once. The translation itself happens in tr() when an item is added.
    static const Ink inks[] = {{QT_TR_NOOP("C"), Density::DensityColorCyan},
                               {QT_TR_NOOP("M"), Density::DensityColorMagenta},
                               {QT_TR_NOOP("Y"), Density::DensityColorYellow},
                               {QT_TR_NOOP("K"), Density::DensityColorBlack},
                               {QT_TR_NOOP("Spot"), Density::DensityColorSpot}};
    // Another container type adds no item, and GetColorData would then read colour code 0 from the
    // empty combo box.
    if (containerType == Ombrel::ContainerColorLibrary) {
        for (const Ink& ink : inks)
            condition->densityColorComboBox->addItem(tr(ink.text), ink.code);
    } else if (containerType == Ombrel::ContainerJobTemplate) {
        // The index follows the order of the inks table, so the two must change together. A colour
        // type that is not one of the four process inks ends at 4, the spot entry.
        const int index = colorType == Ombrel::ColorTypeProcessCyan      ? 0
            : colorType == Ombrel::ColorTypeProcessMagenta               ? 1
            : colorType == Ombrel::ColorTypeProcessYellow                ? 2
            : colorType == Ombrel::ColorTypeProcessBlack                 ? 3
                                                                         : 4;
        condition->densityColorComboBox->addItem(tr(inks[index].text), inks[index].code);
    }

    auto* frameForm = new QFormLayout(frame);
    auto* stackHolder = new QWidget(frame);
    frameForm->addRow(stackHolder);
    condition->valueStack = new QStackedLayout(stackHolder);
    auto* statusPage = new QWidget(stackHolder);
    auto* statusForm = new QFormLayout(statusPage);
    statusForm->setContentsMargins(0, 0, 0, 0);
    statusForm->addRow(tr("Density Status"), condition->densityStatusComboBox);
    statusForm->addRow(tr("Density Value"), condition->statusValue);
    auto* wavelengthPage = new QWidget(stackHolder);
    auto* wavelengthForm = new QFormLayout(wavelengthPage);
    wavelengthForm->setContentsMargins(0, 0, 0, 0);
    wavelengthForm->addRow(tr("Wavelength            "), condition->wavelengthComboBox);
    wavelengthForm->addRow(tr("Density Value         "), condition->wavelengthValue);
    // The order of these two calls fixes the page numbers: 0 is status and 1 is wavelength.
    // _DensityColorChanged, GetColorData and SetColorData all rely on them.
    condition->valueStack->addWidget(statusPage);
    condition->valueStack->addWidget(wavelengthPage);
    condition->valueStack->setCurrentIndex(0);

    if (containerType == Ombrel::ContainerJobTemplate) {
        // A job-template patch has its wavelength given by the caller, so the list holds that one
        // entry.
        condition->wavelengthComboBox->addItem(QString::number(wavelength), wavelength);
    } else if (containerType == Ombrel::ContainerColorLibrary) {
        // Both ends are included, which gives 31 entries: 400, 410 and so on up to 700.
        for (int nm = 400; nm <= 700; nm += 10)
            condition->wavelengthComboBox->addItem(QString::number(nm), nm);
    }
    condition->connectChoices();
}

void DensityPageWidget::GetColorData(ManualEntryDialog::ColorDataResult& result) const
{
    // Conditions that are not checked add nothing to the result.
    for (const Ombrel::EFilter filter : checkedFilters()) {
        const DensityWidget* condition = m_conditions.value(filter);
        auto data = std::make_unique<Density>();
        const int color = condition->densityColorComboBox->currentData().toInt();
        data->setDensityColor(color);
        // Colour codes below DensityColorCyan carry a wavelength; for the others the wavelength is
        // left as the new object has it.
        if (color < Density::DensityColorCyan)
            data->setSingleWaveLength(condition->wavelengthComboBox->currentData().toInt());
        data->setDensityStatus(Ombrel::EDensitySts(condition->densityStatusComboBox->currentData().toInt()));
        // The value comes from the page in front. The box on the other page may still hold a
        // different number, which must not be stored.
        data->setDensityValue(condition->valueStack->currentIndex() == 1 ? condition->wavelengthValue->value()
                                                                         : condition->statusValue->value());
        data->setWhiteBase(Ombrel::EWhiteBase(condition->whiteBaseComboBox->currentData().toInt()));
        data->setSpecification(Ombrel::DefaultColorSpecification(filter));
        // The object is moved into the result, so data must not be used after this call.
        put(result, filter, std::move(data));
    }
}

void DensityPageWidget::SetColorData(const Ombrel::ColorLibraryColor* color)
{
    const bool patch = isPatch(color);
    for (const Ombrel::EFilter filter : conditionsWithData(color)) {
        DensityWidget* condition = m_conditions.value(filter, nullptr);
        // The colour may hold data for a condition that this page has no column for; such data is
        // passed over.
        if (!condition)
            continue;
        // For a patch the choices are fixed, while the wavelength and the two value boxes are not
        // locked. The status combo box stays disabled when its frame is enabled later, because Qt
        // keeps an explicit disable on a child.
        if (patch) {
            for (QWidget* locked : {static_cast<QWidget*>(condition->checkBox),
                                    static_cast<QWidget*>(condition->densityColorComboBox),
                                    static_cast<QWidget*>(condition->densityStatusComboBox),
                                    static_cast<QWidget*>(condition->whiteBaseComboBox)})
                locked->setEnabled(false);
        }
        const auto* data = dynamic_cast<const Density*>(color->colorData(filter, Ombrel::ColorSpaceDensity));
        // The cast gives null when there is no density data for this condition, and the column
        // then keeps its values and its check mark.
        if (!data)
            continue;
        // The colour goes first: changing it runs _DensityColorChanged at once, which may switch
        // the page that the value is written to below.
        choose(condition->densityColorComboBox, data->densityColor(), 0);
        // A wavelength that is not in the list leaves no entry selected, whereas an unknown status
        // falls back to the first one.
        if (data->densityColor() < Density::DensityColorCyan)
            choose(condition->wavelengthComboBox, data->singleWaveLength(), -1);
        else
            choose(condition->densityStatusComboBox, int(data->densityStatus()), 0);
        if (condition->valueStack->currentIndex() == 1)
            condition->wavelengthValue->setValue(data->densityValue());
        else
            condition->statusValue->setValue(data->densityValue());
        // A change here spreads to the other conditions, so when the data hold different white
        // bases the last condition handled sets the base for all.
        choose(condition->whiteBaseComboBox, int(data->whiteBase()), 0);
        // Checking the box also enables the frame through _FilterCheckboxChanged.
        condition->checkBox->setChecked(true);
    }
}

void DensityPageWidget::SelectDensityStatusAndWhitebase(Ombrel::EDensitySts status, Ombrel::EWhiteBase whiteBase)
{
    for (DensityWidget* condition : qAsConst(m_conditions)) {
        // A status or white base missing from the list clears the selection, instead of showing an
        // entry that was not asked for.
        choose(condition->densityStatusComboBox, int(status), -1);
        choose(condition->whiteBaseComboBox, int(whiteBase), -1);
    }
}

void DensityPageWidget::SelectWhitebase(Ombrel::EWhiteBase whiteBase)
{
    for (DensityWidget* condition : qAsConst(m_conditions))
        choose(condition->whiteBaseComboBox, int(whiteBase), -1);
}
