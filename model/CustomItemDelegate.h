#pragma once

#include <QItemDelegate>

// The item delegate of the widget mappers of the user-profile editors. It
// moves one cell between the model and the editor by the editor's property,
// finds combo-box entries by their item data first, and keeps a value that is
// being loaded into an editor from flowing straight back into the model: the
// mappers write a widget back as soon as it signals a change, and on the
// instrument side every write is a command to the instrument.
class CustomItemDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit CustomItemDelegate(QObject* parent = nullptr);

    // Combo box: the first entry whose user-role data equals the value, else
    // the first whose text equals it, else no selection. Line edit: "text";
    // radio button and check box: "checked"; any other widget: "value".
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    // Nothing while a load is under way. Combo box: the current entry's
    // user-role data as text, in the edit role; nothing without a current
    // entry or for empty data. Other editors: their user property.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    // True only while setEditorData runs.
    mutable bool _loading = false;
};
