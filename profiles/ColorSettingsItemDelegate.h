#pragma once

#include <QItemDelegate>

// The item delegate of the colour-settings form. Combo boxes carry the
// settings' tokens as item data: a load selects the entry whose data equals
// the model's value (none when no entry does), a write stores the current
// entry's data as text. "All Absolute" and "All Paper" in the density white
// base (column 11) set every per-function white base as well. Nothing is
// written while a widget is being loaded.
class ColorSettingsItemDelegate : public QItemDelegate
{
public:
    // The density white base and the per-function white bases it sets.
    static constexpr int WhiteBaseColumn = 11;
    static const int PerFunctionWhiteBaseColumns[11];

    explicit ColorSettingsItemDelegate(QObject* parent = nullptr);
    ~ColorSettingsItemDelegate() override;

    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // True while setEditorData runs, including everything that the load of
    // a widget sets off synchronously.
    bool isLoading() const { return _loading; }

private:
    mutable bool _loading = false;
};
