#pragma once

#include <QStyledItemDelegate>

// The in-place editor of a list page's rows: a line edit of at most
// MaxNameLength characters that writes back only a non-empty name.
class GeneralListDetailJobDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int MaxNameLength = 20;

    explicit GeneralListDetailJobDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
};
