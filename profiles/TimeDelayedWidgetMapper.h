#pragma once

#include <QDataWidgetMapper>
#include <QSignalMapper>

// A widget mapper that writes a bound widget into the model as soon as the
// widget reports a change, without any explicit submit: the settings forms
// and the profile editor edit their one-row models through it. Loading the
// widgets (toFirst) is QDataWidgetMapper's own; every write goes to row 0,
// whatever the current row, through the item delegate's setModelData.
class TimeDelayedWidgetMapper : public QDataWidgetMapper
{
    Q_OBJECT

public:
    // The widget classes it binds, each written on its change signal:
    // combo box currentIndexChanged(int), check box stateChanged(int), double
    // spin box valueChanged(double), spin box valueChanged(int), radio button
    // toggled(bool), line edit editingFinished(), slider valueChanged(int).
    enum WidgetTypes {
        E_QComboBox = 0,
        E_QCheckBox = 1,
        E_QDoubleSpinBox = 2,
        E_QSpinBox = 3,
        E_QRadioButton = 4,
        E_QLineEdit = 5,
        E_QSlider = 6
    };
    Q_ENUM(WidgetTypes)

    explicit TimeDelayedWidgetMapper(QObject* parent = nullptr);

    // Binds the widget to the model column `section` and connects its change
    // signal. A widget of a class outside the table (a subclass included) is
    // still loaded from the model, but a critical box names its class and its
    // changes are not written back.
    void addMapping(QWidget* widget, int section);

    // The WidgetTypes value of the widget's own (most derived) class, or -1.
    int _ClassID(QWidget* widget) const;

    // Loads the widgets whenever `model` announces, with a selected() signal
    // of its own, that it now holds the row to show (the one-row settings
    // models and the local database's table models both do).
    void loadOnSelected(QAbstractItemModel* model);

public slots:
    // Writes the widget into row 0 of the model at its mapped column through
    // the item delegate; nothing without a model or a delegate.
    void SubmitSlot(QWidget* widget);

private:
    QSignalMapper _signalMapper;
};
