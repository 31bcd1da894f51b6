/*
 * Moves one cell between a model and an editor widget, picking the editor property by the widget's
 * class. Loading sets a property, which can make the widget signal a change and the mapper call
 * setModelData at once; the shared _loading flag makes that nested call return without writing.
 * Combo boxes are loaded by matching item data or text but written by item data alone; other
 * editors are written through the base class.
 */
#include "CustomItemDelegate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

int comboEntryFor(const QComboBox& combo, const QVariant& value)
{
    // An invalid value would become empty text below and could select an entry whose text is
    // empty.
    if (!value.isValid())
        return -1;
    for (int i = 0; i < combo.count(); ++i) {
        const QVariant data = combo.itemData(i, Qt::UserRole);
        if (data.isValid() && data == value)
            return i;
    }
    const QString text = value.toString();
    for (int i = 0; i < combo.count(); ++i) {
        if (combo.itemText(i) == text)
            return i;
    }
    return -1;
}

// Clears the loading flag however the load ends.
class LoadingScope
{
public:
    explicit LoadingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~LoadingScope() { _flag = false; }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    bool& _flag;
};

} // namespace

CustomItemDelegate::CustomItemDelegate(QObject* parent)
    : QItemDelegate(parent)
{
}

void CustomItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const LoadingScope loading(_loading);
    const QVariant value = index.model() ? index.model()->data(index, Qt::DisplayRole) : QVariant();

    if (auto* combo = qobject_cast<QComboBox*>(editor))
        combo->setProperty("currentIndex", comboEntryFor(*combo, value));
    else if (qobject_cast<QLineEdit*>(editor))
        editor->setProperty("text", value);
    else if (qobject_cast<QRadioButton*>(editor) || qobject_cast<QCheckBox*>(editor))
        editor->setProperty("checked", value);
    else if (editor)
        editor->setProperty("value", value);
}

void CustomItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (_loading || !editor || !model)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int current = combo->property("currentIndex").toInt();
        if (current < 0)
            return;
        const QString data = combo->itemData(current, Qt::UserRole).toString();
        // An entry matched by its text alone may carry no user-role data; the model then keeps its
        // value.
        if (data.isEmpty())
            return;
        model->setData(index, data, Qt::EditRole);
        return;
    }
    QItemDelegate::setModelData(editor, model, index);
}
