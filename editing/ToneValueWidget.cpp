/*
 * Mirrors a check box onto a frame; disabling the frame disables the inputs inside it as well.
 */
#include "ToneValueWidget.h"

#include <QCheckBox>
#include <QFrame>

ToneValueWidget::ToneValueWidget(QCheckBox* box, QFrame* inputs, QObject* parent)
    : QObject(parent)
    , checkBox(box)
    , frame(inputs)
{
    connect(checkBox, &QCheckBox::stateChanged, this, &ToneValueWidget::_FilterCheckboxChanged);
}

void ToneValueWidget::_FilterCheckboxChanged()
{
    frame->setEnabled(checkBox->isChecked());
}
