#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;

// One measurement condition of the L*a*b* / L*C*h page: its check box and a
// frame with the illuminant/observer choice and the three values, usable
// while the box is checked.
class LabLchWidget : public QObject
{
    Q_OBJECT

public:
    explicit LabLchWidget(QCheckBox* checkBox, QFrame* frame, QObject* parent = nullptr);

    QCheckBox* checkBox = nullptr;
    QFrame* frame = nullptr;
    QComboBox* illumObsComboBox = nullptr;
    QDoubleSpinBox* firstValue = nullptr;    // L*
    QDoubleSpinBox* secondValue = nullptr;   // a* or C*
    QDoubleSpinBox* thirdValue = nullptr;    // b* or h

public slots:
    void _FilterCheckboxChanged();
};
