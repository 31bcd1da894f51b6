/*
 * Keeps one check box per condition; the checked ones decide what a page writes to the result. A
 * page starts its layout, then adds a column and a box for each condition; when its data is asked
 * for, it goes through the checked conditions and hands each new data object to put(). The colour
 * space given at construction serves both as the prefix of field names and as the key in the
 * result.
 */
#include "ManualEntryWidget.h"

#include "JobTemplateColor.h"

#include <QBoxLayout>
#include <QCheckBox>

namespace {

// The prefix of the object names of a page's fields.
const char* pagePrefix(Ombrel::EColorSpace space)
{
    switch (space) {
    case Ombrel::ColorSpaceSpectral: return "spectral";
    case Ombrel::ColorSpaceLab: return "lab";
    case Ombrel::ColorSpaceLch: return "lch";
    case Ombrel::ColorSpaceDensity: return "density";
    case Ombrel::ColorSpaceToneValue: return "toneValue";
    case Ombrel::ColorSpaceToneValueIncrease: return "toneValueIncrease";
    default: return "page";
    }
}

} // namespace

ManualEntryDialog::ManualEntryWidget::ManualEntryWidget(Ombrel::EColorSpace space)
    : m_colorSpace(space)
{
}

ManualEntryDialog::ManualEntryWidget::~ManualEntryWidget() = default;

bool ManualEntryDialog::ManualEntryWidget::IsComplete(QString& /*reason*/) const
{
    return true;
}

void ManualEntryDialog::ManualEntryWidget::CheckFilter(Ombrel::EFilter filter)
{
    if (QCheckBox* box = checkBox(filter)) {
        box->setChecked(true);
        box->setEnabled(false);
    }
}

QList<Ombrel::EFilter> ManualEntryDialog::ManualEntryWidget::checkedFilters() const
{
    QList<Ombrel::EFilter> checked;
    for (auto it = m_checkBoxes.cbegin(); it != m_checkBoxes.cend(); ++it) {
        if (it.value()->isChecked())
            checked << it.key();
    }
    return checked;
}

QString ManualEntryDialog::ManualEntryWidget::fieldName(Ombrel::EFilter filter, const char* field) const
{
    // For the L*a*b* page, M1 and "Check" this gives "labM1Check".
    return QLatin1String(pagePrefix(m_colorSpace)) + Ombrel::FilterName(filter) + QLatin1String(field);
}

void ManualEntryDialog::ManualEntryWidget::startLayout(bool vertical)
{
    // The cast gives both branches one pointer type. Passing this installs the layout, and a
    // widget takes only one, so this runs once and before addColumn(), which otherwise leaves its
    // column unplaced.
    m_layout = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(this)) : new QHBoxLayout(this);
}

QWidget* ManualEntryDialog::ManualEntryWidget::addColumn()
{
    auto* column = new QWidget(this);
    if (m_layout)
        m_layout->addWidget(column);
    return column;
}

QCheckBox* ManualEntryDialog::ManualEntryWidget::newCheckBox(QWidget* column, Ombrel::EFilter filter)
{
    auto* box = new QCheckBox(Ombrel::FilterName(filter), column);
    box->setObjectName(fieldName(filter, "Check"));
    m_checkBoxes.insert(filter, box);
    return box;
}

QList<Ombrel::EFilter> ManualEntryDialog::ManualEntryWidget::conditionsWithData(const Ombrel::ColorLibraryColor* color)
{
    // Null gives an empty list, so a loop over it never touches the colour.
    return color ? color->filters() : QList<Ombrel::EFilter>();
}

bool ManualEntryDialog::ManualEntryWidget::isPatch(const Ombrel::ColorLibraryColor* color)
{
    return dynamic_cast<const Ombrel::JobTemplateColor*>(color) != nullptr;
}

void ManualEntryDialog::ManualEntryWidget::put(ColorDataResult& result, Ombrel::EFilter filter,
                                               std::unique_ptr<Ombrel::ColorLibraryColor::ColorData> data) const
{
    auto& spaces = result[filter];
    // Data of another colour space entered earlier for this condition is destroyed here, so a
    // condition carries one space only.
    spaces.clear();
    spaces[m_colorSpace] = std::move(data);
}
