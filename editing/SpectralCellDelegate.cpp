/*
 * Attaches a number validator to the cell editor the base class creates, so "0.45", ".5" and
 * "1e-2" are accepted but "1,5" is not.
 */
#include "SpectralCellDelegate.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

QWidget* SpectralCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // An editor of another type is returned unchanged.
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        static const QRegularExpression number(QStringLiteral("[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
        edit->setValidator(new QRegularExpressionValidator(number, edit));
    }
    return editor;
}
