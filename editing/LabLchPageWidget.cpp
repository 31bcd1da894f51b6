/*
 * Builds one column of inputs per colorimetric condition and converts between those inputs and
 * colour data in L*a*b* or L*C*h. The colour space given to the constructor decides the labels and
 * ranges, while the rest of the code is the same for both. Initialize must run first, because it
 * fills the map from filter to inputs that the other methods read. IsComplete is meant to be asked
 * before GetColorData, which leaves out a condition without an illuminant/observer. SetColorData
 * goes the other way and fills the inputs from an existing colour.
 */
#include "LabLchPageWidget.h"

#include "ColorDataLabLch.h"
#include "LabLchWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QChar Degree(0x00B0);

// The box rounds a value to two decimals and clamps it to the range, also when it is set from
// data: 12.3456 becomes 12.35, and an L* of 0 becomes 0.01.
QDoubleSpinBox* valueBox(QWidget* parent, const QString& name, double minimum, double maximum)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setDecimals(2);
    box->setSingleStep(1);
    return box;
}

} // namespace

LabLchPageWidget::LabLchPageWidget(Ombrel::EColorSpace space)
    : ManualEntryWidget(space)
{
}

void LabLchPageWidget::Initialize(const QList<Ombrel::EFilter>& conditions, const QStringList& illumObsTexts)
{
    startLayout(false);
    for (const Ombrel::EFilter filter : conditions)
        _InitializeForFilter(addColumn(), filter, illumObsTexts);
}

void LabLchPageWidget::_InitializeForFilter(QWidget* column, Ombrel::EFilter filter, const QStringList& illumObsTexts)
{
    QCheckBox* box = newCheckBox(column, filter);
    auto* frame = new QFrame(column);
    // The object joining box and frame belongs to the page, the widgets themselves to the column.
    // It disables the frame at once, so the inputs made below start out unusable.
    auto* condition = new LabLchWidget(box, frame, this);
    // For a new filter value() gives null, and deleting null does nothing. A filter listed twice
    // is represented in the map by its later column.
    delete m_conditions.value(filter, nullptr);
    m_conditions.insert(filter, condition);

    condition->illumObsComboBox = new QComboBox(frame);
    condition->illumObsComboBox->setObjectName(fieldName(filter, "IllumObs"));
    // The degree sign is for display only. The item data hold the bare text, such as D50/2, which
    // findData looks up and GetColorData splits.
    for (const QString& text : illumObsTexts)
        condition->illumObsComboBox->addItem(text + Degree, text);
    condition->illumObsComboBox->setFixedSize(85, 25);
    // D50/2 is the start value, or the first item when it is not offered. With an empty list the
    // index stays at -1, which IsComplete refuses for a checked condition.
    const int d50 = condition->illumObsComboBox->findData(QStringLiteral("D50/2"));
    condition->illumObsComboBox->setCurrentIndex(d50 >= 0 ? d50 : 0);

    // Chroma and hue cannot be negative, so L*C*h runs from 0 to 200 and from 0 to 360, while a*
    // and b* run from -300 to 300. Without data the boxes start at 0, or at 0.01 for L*.
    const bool lch = colorSpace() == Ombrel::ColorSpaceLch;
    condition->firstValue = valueBox(frame, fieldName(filter, "Value1"), 0.01, 200);
    condition->secondValue = valueBox(frame, fieldName(filter, "Value2"), lch ? 0 : -300, lch ? 200 : 300);
    condition->thirdValue = valueBox(frame, fieldName(filter, "Value3"), lch ? 0 : -300, lch ? 360 : 300);

    auto* grid = new QGridLayout(frame);
    const Qt::Alignment left = Qt::AlignLeft;
    grid->addWidget(new QLabel(tr("Illuminant/Observer"), frame), 1, 0, left);
    grid->addWidget(condition->illumObsComboBox, 1, 1, left);
    grid->addWidget(new QLabel(QStringLiteral("L*"), frame), 2, 0, left);
    grid->addWidget(condition->firstValue, 2, 1, left);
    grid->addWidget(new QLabel(lch ? QStringLiteral("C*") : QStringLiteral("a*"), frame), 3, 0, left);
    grid->addWidget(condition->secondValue, 3, 1, left);
    grid->addWidget(new QLabel(lch ? QStringLiteral("h") + Degree : QStringLiteral("b*"), frame), 4, 0, left);
    grid->addWidget(condition->thirdValue, 4, 1, left);

    auto* layout = new QVBoxLayout(column);
    layout->addWidget(box, 0, Qt::AlignLeft);
    layout->addWidget(frame, 0, Qt::AlignLeft);
    layout->addStretch();
}

void LabLchPageWidget::GetColorData(ManualEntryDialog::ColorDataResult& result) const
{
    // The map is read without a null test here and in IsComplete, so each checked filter must have
    // its entry from _InitializeForFilter.
    for (const Ombrel::EFilter filter : checkedFilters()) {
        const LabLchWidget* condition = m_conditions.value(filter);
        if (condition->illumObsComboBox->currentIndex() < 0)
            continue;   // refused at OK
        auto data = std::make_unique<Ombrel::ColorLibraryColor::ColorDataLabLch>(QVector<double>{
            condition->firstValue->value(), condition->secondValue->value(), condition->thirdValue->value()});
        // D50/2 splits into the illuminant D50 and the observer 2. Using value() instead of an
        // index keeps a text without a slash from reading past the end; its observer becomes 0.
        const QStringList parts = condition->illumObsComboBox->currentData().toString().split(QLatin1Char('/'));
        // Each condition gets a specification object of its own, so the filter set below applies
        // to its data alone.
        auto spec = QSharedPointer<Ombrel::ColorSpecification>::create();
        spec->setIllum(parts.value(0));
        spec->setObserver(parts.value(1).toInt());
        spec->setMethod(QStringLiteral("E308_Table5"));
        spec->setMeasurementType(QStringLiteral("Colorimetric_Reflectance"));
        spec->setSingleAngleConfig(QStringLiteral("Annular"));
        spec->setIllumAngle(45.0);
        spec->setMeasAngle(0.0);
        spec->setFilter(filter);
        data->setSpecification(spec);
        put(result, filter, std::move(data));
    }
}

// Stops at the first condition that lacks a choice and names it in the reason, which is otherwise
// left untouched. With no box checked the page counts as complete.
bool LabLchPageWidget::IsComplete(QString& reason) const
{
    for (const Ombrel::EFilter filter : checkedFilters()) {
        if (m_conditions.value(filter)->illumObsComboBox->currentIndex() < 0) {
            reason = tr("Choose an illuminant/observer for %1.").arg(Ombrel::FilterName(filter));
            return false;
        }
    }
    return true;
}

void LabLchPageWidget::SetColorData(const Ombrel::ColorLibraryColor* color)
{
    const bool patch = isPatch(color);
    for (const Ombrel::EFilter filter : conditionsWithData(color)) {
        // The colour may hold data for a condition that this page was not given; there is no
        // column to show them in.
        LabLchWidget* condition = m_conditions.value(filter, nullptr);
        if (!condition)
            continue;
        // The cast gives null when the colour has no data of this kind in the page's colour space,
        // and the inputs then stay as they are.
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataLabLch*>(
            color->colorData(filter, colorSpace()));
        if (data) {
            const QString text = data->specification() ? data->specification()->IllumObsText() : QString();
            // A text that is not offered selects the first item, unlike SelectIllumObs, which then
            // leaves the choice empty.
            const int item = condition->illumObsComboBox->findData(text);
            condition->illumObsComboBox->setCurrentIndex(item >= 0 ? item : 0);
            // Values the data do not hold keep the page's start values.
            const QVector<double>& values = data->values();
            QDoubleSpinBox* boxes[] = {condition->firstValue, condition->secondValue, condition->thirdValue};
            for (int i = 0; i < 3 && i < values.size(); ++i)
                boxes[i]->setValue(values.at(i));
            // Checking the box also enables the frame, through the signal LabLchWidget listens to.
            condition->checkBox->setChecked(true);
        }
        // For a patch the condition and the illuminant/observer are locked, even where no data
        // were found in this colour space. The three values stay editable as long as the box is
        // checked.
        if (patch) {
            condition->checkBox->setEnabled(false);
            condition->illumObsComboBox->setEnabled(false);
        }
    }
}

void LabLchPageWidget::SelectIllumObs(const QString& illumObs)
{
    // This changes unchecked conditions as well, so a box checked later already has the choice. An
    // absent text gives index -1, and IsComplete then refuses the condition if it is checked.
    for (LabLchWidget* condition : qAsConst(m_conditions))
        condition->illumObsComboBox->setCurrentIndex(condition->illumObsComboBox->findData(illumObs));
}
