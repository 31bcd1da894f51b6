#pragma once

#include <QStyledItemDelegate>

// The editor of a reflectance cell: a line edit that takes only a decimal
// number (an optional sign, digits with a point, an optional exponent).
class SpectralCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
};
