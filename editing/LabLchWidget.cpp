/*
 * Enables a frame of inputs while its check box is checked; the frame starts disabled and follows
 * each change.
 */
#include "LabLchWidget.h"

#include <QCheckBox>
#include <QFrame>

LabLchWidget::LabLchWidget(QCheckBox* box, QFrame* inputs, QObject* parent)
    : QObject(parent)
    , checkBox(box)
    , frame(inputs)
{
    frame->setEnabled(false);
    connect(checkBox, &QCheckBox::stateChanged, this, &LabLchWidget::_FilterCheckboxChanged);
}

void LabLchWidget::_FilterCheckboxChanged()
{
    frame->setEnabled(checkBox->isChecked());
}
