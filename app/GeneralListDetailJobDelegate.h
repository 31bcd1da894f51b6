#pragma once

#include <QStyledItemDelegate>

// The in-place editor of a list page's rows: a line edit that writes back only
// a non-empty name. It takes a name of any length: the page refuses a name
// over its limit with its message, where a limit in the editor would cut a
// typed or pasted name without a word.
class GeneralListDetailJobDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GeneralListDetailJobDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
