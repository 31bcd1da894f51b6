#include "SpectralTableView.h"

#include "SpectralTableWidget.h"

#include <QCheckBox>

SpectralTableView::SpectralTableView(QCheckBox* box, QObject* parent)
    : QObject(parent)
    , checkBox(box)
    , table(new SpectralTableWidget)
{
    table->hide();
    connect(checkBox, &QCheckBox::stateChanged, this, &SpectralTableView::_FilterCheckboxChanged);
}

// The page puts the table into its column, whose destruction takes it along;
// a table that never got a parent goes with its condition.
SpectralTableView::~SpectralTableView()
{
    if (table && !table->parent())
        delete table;
}

void SpectralTableView::_FilterCheckboxChanged()
{
    table->setVisible(checkBox->isChecked());
}
