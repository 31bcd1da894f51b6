/*
 * Turns a widget's change signal into an immediate write to the model. addMapping registers the
 * widget with QDataWidgetMapper, which knows its column, and with a signal mapper, which reduces
 * change signals of different signatures to one signal carrying the widget. SubmitSlot then looks
 * the column up and lets the delegate write. Loading a widget can fire its change signal too, so a
 * load may write the loaded value straight back.
 */
#include "TimeDelayedWidgetMapper.h"

#include "Prompt.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>

namespace {

// Connects the widget's change signal to the signal mapper when the widget
// is of the class `W`.
template <class W, class Signal>
void connectChange(QWidget* widget, Signal signal, QSignalMapper& mapper)
{
    // The argument-free map() overload finds the widget through sender(), so the signal's own
    // argument is dropped.
    if (auto* typed = qobject_cast<W*>(widget))
        QObject::connect(typed, signal, &mapper, qOverload<>(&QSignalMapper::map));
}

} // namespace

TimeDelayedWidgetMapper::TimeDelayedWidgetMapper(QObject* parent)
    : QDataWidgetMapper(parent)
{
    connect(&_signalMapper, &QSignalMapper::mappedWidget, this, &TimeDelayedWidgetMapper::SubmitSlot);
}

void TimeDelayedWidgetMapper::addMapping(QWidget* widget, int section)
{
    QDataWidgetMapper::addMapping(widget, section);
    // The widget is mapped to itself, so mappedWidget hands SubmitSlot the very widget that
    // changed.
    _signalMapper.setMapping(widget, widget);

    switch (_ClassID(widget)) {
    case E_QComboBox:
        connectChange<QComboBox>(widget, qOverload<int>(&QComboBox::currentIndexChanged), _signalMapper);
        break;
    case E_QCheckBox:
        connectChange<QCheckBox>(widget, &QCheckBox::stateChanged, _signalMapper);
        break;
    case E_QDoubleSpinBox:
        connectChange<QDoubleSpinBox>(widget, qOverload<double>(&QDoubleSpinBox::valueChanged), _signalMapper);
        break;
    case E_QSpinBox:
        connectChange<QSpinBox>(widget, qOverload<int>(&QSpinBox::valueChanged), _signalMapper);
        break;
    case E_QRadioButton:
        connectChange<QRadioButton>(widget, &QRadioButton::toggled, _signalMapper);
        break;
    case E_QLineEdit:
        connectChange<QLineEdit>(widget, &QLineEdit::editingFinished, _signalMapper);
        break;
    case E_QSlider:
        connectChange<QSlider>(widget, &QSlider::valueChanged, _signalMapper);
        break;
    default:
        Prompt::critical(nullptr, QStringLiteral("TimeDelayedWidgetMapper::addMapping ERROR"),
                         QString::fromLatin1(widget ? widget->metaObject()->className() : "null"), QMessageBox::Ok);
        break;
    }
}

int TimeDelayedWidgetMapper::_ClassID(QWidget* widget) const
{
    if (!widget)
        return -1;
    const QMetaEnum types = QMetaEnum::fromType<WidgetTypes>();
    // A QSpinBox gives the key "E_QSpinBox" and so 3; a subclass gives its own class name, which
    // matches no key.
    const QByteArray key = QStringLiteral("E_%1").arg(QString::fromLatin1(widget->metaObject()->className())).toLatin1();
    bool found = false;
    const int value = types.keyToValue(key.constData(), &found);
    return found ? value : -1;
}

void TimeDelayedWidgetMapper::SubmitSlot(QWidget* widget)
{
    const int section = mappedSection(widget);
    QAbstractItemModel* itemModel = model();
    if (!itemModel)
        return;
    const QModelIndex index = itemModel->index(0, section, QModelIndex());
    QAbstractItemDelegate* delegate = itemDelegate();
    if (!delegate)
        return;
    delegate->setModelData(widget, itemModel, index);
}

void TimeDelayedWidgetMapper::loadOnSelected(QAbstractItemModel* model)
{
    // The signal is looked up by name because QAbstractItemModel declares none such; a model
    // without it is left unconnected. UniqueConnection keeps a repeated call from loading twice
    // per signal.
    if (model && model->metaObject()->indexOfSignal("selected()") >= 0)
        connect(model, SIGNAL(selected()), this, SLOT(toFirst()), Qt::UniqueConnection);
}
