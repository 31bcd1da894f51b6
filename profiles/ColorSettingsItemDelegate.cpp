/*
 * Moves values between the settings model and the widgets mapped to its columns. A load picks the
 * widget property to set by the widget's type; a store handles combo boxes itself and leaves other
 * widgets to QItemDelegate. Both share the _loading flag: when a load changes a widget and its
 * change signal asks for a store at once, the store returns without touching the model.
 */
#include "ColorSettingsItemDelegate.h"

#include <QAbstractButton>
#include <QComboBox>

const int ColorSettingsItemDelegate::PerFunctionWhiteBaseColumns[11] = {26, 27, 28, 29, 53, 30, 31, 32, 33, 34, 52};

namespace {

// The entry "Individual" of the density white base: the per-function white
// bases are chosen one by one.
constexpr int IndividualWhiteBase = 2;

// Sets the flag for as long as it lives, however the load ends.
class LoadScope
{
public:
    // The earlier value is kept so that a load nested in another does not clear the flag while the
    // outer one still runs.
    explicit LoadScope(bool& flag) : _flag(flag), _previous(flag) { _flag = true; }
    ~LoadScope() { _flag = _previous; }
    LoadScope(const LoadScope&) = delete;
    LoadScope& operator=(const LoadScope&) = delete;

private:
    bool& _flag;
    bool _previous;
};

} // namespace

ColorSettingsItemDelegate::ColorSettingsItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

ColorSettingsItemDelegate::~ColorSettingsItemDelegate() = default;

void ColorSettingsItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (!editor)
        return;
    const LoadScope loading(_loading);
    const QVariant value = index.model() ? index.model()->data(index, Qt::DisplayRole) : QVariant();

    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Stays -1, no selection, when the value is invalid or no entry carries it.
        int entry = -1;
        for (int i = 0; i < combo->count() && value.isValid(); ++i) {
            if (combo->itemData(i, Qt::UserRole) == value) {
                entry = i;
                break;
            }
        }
        combo->setProperty("currentIndex", entry);
    } else if (qobject_cast<QAbstractButton*>(editor)) {
        editor->setProperty("checked", value);
    } else {
        editor->setProperty("value", value);
    }
}

void ColorSettingsItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (_loading || !editor || !model)
        return;
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo) {
        QItemDelegate::setModelData(editor, model, index);
        return;
    }
    const int current = combo->currentIndex();
    if (current < 0)
        return;
    const QString token = combo->itemData(current, Qt::UserRole).toString();
    if (token.isEmpty())
        return;
    // The per-function columns are written before column 11, so whoever reacts to column 11 finds
    // them already set.
    if (index.column() == WhiteBaseColumn && current != IndividualWhiteBase) {
        for (int column : PerFunctionWhiteBaseColumns)
            model->setData(model->index(index.row(), column, index.parent()), token, Qt::EditRole);
    }
    model->setData(index, token, Qt::EditRole);
}
