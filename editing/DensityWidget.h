#pragma once

#include "MeasurementEnums.h"

#include <QObject>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QStackedLayout;

// One measurement condition of the density page: its check box, the density
// colour and white base, and a frame with either the density status and value
// (process inks) or the wavelength and value (spot colours).
class DensityWidget : public QObject
{
    Q_OBJECT

public:
    explicit DensityWidget(QCheckBox* checkBox, QFrame* frame, QObject* parent = nullptr);

    // Wires the choices to the slots; called once they exist.
    void connectChoices();

    QCheckBox* checkBox = nullptr;
    QFrame* frame = nullptr;
    QStackedLayout* valueStack = nullptr;   // page 0 status, page 1 wavelength
    QComboBox* whiteBaseComboBox = nullptr;
    QComboBox* densityColorComboBox = nullptr;
    QComboBox* densityStatusComboBox = nullptr;
    QDoubleSpinBox* statusValue = nullptr;
    QComboBox* wavelengthComboBox = nullptr;
    QDoubleSpinBox* wavelengthValue = nullptr;

signals:
    void _syncWhiteBaseComboBoxes(Ombrel::EWhiteBase whiteBase);

public slots:
    void _FilterCheckboxChanged();
    void _DensityColorChanged();
    void _WhiteBaseChanged(int index);
};
