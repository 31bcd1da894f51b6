/*
 * Links the inputs of one density condition: the check box enables the frame, the colour picks the
 * value page, and a white base choice is announced by signal. The owner assigns the combo boxes
 * and the stack, then calls connectChoices.
 */
#include "DensityWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QStackedLayout>

DensityWidget::DensityWidget(QCheckBox* box, QFrame* inputs, QObject* parent)
    : QObject(parent)
    , checkBox(box)
    , frame(inputs)
{
    frame->setEnabled(false);
    connect(checkBox, &QCheckBox::stateChanged, this, &DensityWidget::_FilterCheckboxChanged);
}

void DensityWidget::connectChoices()
{
    connect(densityColorComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DensityWidget::_DensityColorChanged);
    connect(whiteBaseComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &DensityWidget::_WhiteBaseChanged);
}

void DensityWidget::_FilterCheckboxChanged()
{
    frame->setEnabled(checkBox->isChecked());
}

void DensityWidget::_DensityColorChanged()
{
    // Without both pages there is nothing to switch between.
    if (!valueStack || valueStack->count() < 2)
        return;
    const int color = densityColorComboBox->currentData().toInt();
    valueStack->setCurrentIndex(color <= 1 ? 1 : 0);
}

void DensityWidget::_WhiteBaseChanged(int index)
{
    // Clearing the combo box also arrives here, and must not be announced as a white base.
    if (index < 0)
        return;
    emit _syncWhiteBaseComboBoxes(Ombrel::EWhiteBase(whiteBaseComboBox->itemData(index).toInt()));
}
