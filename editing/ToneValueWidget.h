#pragma once

#include <QObject>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;

// One measurement condition of the tone-value page: its check box and a frame
// with the density status, the value in percent and the tone formula. The
// frame is usable from the start; from the first change of the box on, while
// the box is checked.
class ToneValueWidget : public QObject
{
    Q_OBJECT

public:
    explicit ToneValueWidget(QCheckBox* checkBox, QFrame* frame, QObject* parent = nullptr);

    QCheckBox* checkBox = nullptr;
    QFrame* frame = nullptr;
    QComboBox* densityStatusComboBox = nullptr;
    QDoubleSpinBox* value = nullptr;
    QComboBox* toneFormulaComboBox = nullptr;

public slots:
    void _FilterCheckboxChanged();
};
