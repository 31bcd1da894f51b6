/*
 * Builds one check box and one table per condition and carries spectra between the tables and
 * colour data. Initialize() has to run first, since filling and reading only reach conditions set
 * up there. The box decides whether a table is read at all.
 */
#include "SpectralPageWidget.h"

#include "ColorDataDoubles.h"
#include "SpectralTableView.h"
#include "SpectralTableWidget.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include <algorithm>

SpectralPageWidget::SpectralPageWidget()
    : ManualEntryWidget(Ombrel::ColorSpaceSpectral)
{
}

void SpectralPageWidget::Initialize(const QList<Ombrel::EFilter>& conditions)
{
    startLayout(true);
    for (const Ombrel::EFilter filter : conditions)
        _InitializeForFilter(addColumn(), filter);
}

void SpectralPageWidget::_InitializeForFilter(QWidget* column, Ombrel::EFilter filter)
{
    QCheckBox* box = newCheckBox(column, filter);
    auto* condition = new SpectralTableView(box, this);
    // Setting a condition up again would drop the earlier view from the map, so it is deleted
    // first; on a first call this deletes null, which does nothing.
    delete m_conditions.value(filter, nullptr);
    m_conditions.insert(filter, condition);
    condition->table->setObjectName(fieldName(filter, "Table"));
    condition->table->buildCells();

    auto* layout = new QVBoxLayout(column);
    layout->addWidget(box, 0, Qt::AlignTop | Qt::AlignHCenter);
    layout->addWidget(condition->table);
}

void SpectralPageWidget::GetColorData(ManualEntryDialog::ColorDataResult& result) const
{
    for (const Ombrel::EFilter filter : checkedFilters()) {
        // Box and view are entered under the same condition in _InitializeForFilter(), so a
        // checked condition has a view.
        const SpectralTableView* condition = m_conditions.value(filter);
        const QVector<double> values = condition->table->values();
        // A table without a positive value adds nothing even when checked; a single 0.02 among
        // zeros is enough.
        if (std::none_of(values.cbegin(), values.cend(), [](double v) { return v > 0.0; }))
            continue;
        auto data = std::make_unique<Ombrel::ColorLibraryColor::ColorDataDoubles>(values);
        data->setSpecification(Ombrel::DefaultColorSpecification(filter));
        put(result, filter, std::move(data));
    }
}

void SpectralPageWidget::SetColorData(const Ombrel::ColorLibraryColor* color)
{
    const bool patch = isPatch(color);
    for (const Ombrel::EFilter filter : conditionsWithData(color)) {
        SpectralTableView* condition = m_conditions.value(filter, nullptr);
        if (!condition)
            continue;
        const auto* data = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDoubles*>(
            color->colorData(filter, Ombrel::ColorSpaceSpectral));
        // A condition may hold data of other colour spaces only; its table then keeps its
        // contents, while the box is still checked below.
        if (data && !data->values().isEmpty())
            condition->table->showValues(data->values());
        if (patch)
            condition->checkBox->setEnabled(false);
        condition->checkBox->setChecked(true);
        condition->table->resizeColumnsToContents();
        condition->table->resizeRowsToContents();
        condition->table->fitWidth();
    }
}
