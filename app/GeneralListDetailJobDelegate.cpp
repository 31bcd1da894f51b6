/*
 * Lets a row be edited in place through a line edit: the view asks for an editor, fills it from
 * the index's edit text, lays it over the cell and, once editing ends, has the text written to the
 * model.
 */
#include "GeneralListDetailJobDelegate.h"

#include <QLineEdit>

GeneralListDetailJobDelegate::GeneralListDetailJobDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

QWidget* GeneralListDetailJobDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                    const QModelIndex&) const
{
    return new QLineEdit(parent);
}

void GeneralListDetailJobDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::EditRole).toString());
}

void GeneralListDetailJobDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                const QModelIndex& index) const
{
    auto* edit = qobject_cast<QLineEdit*>(editor);
    // An emptied editor leaves the model untouched, so the row keeps the name it had and no change
    // is signalled.
    if (edit && !edit->text().isEmpty())
        model->setData(index, edit->text(), Qt::EditRole);
}

void GeneralListDetailJobDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                        const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
