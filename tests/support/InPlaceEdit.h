#pragma once

#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

// Renames a row of a list the way a person does it in place: the row's editor
// opens, takes the text and is ended with Enter. False when no editor opened.
namespace InPlaceEdit {

inline bool type(QListWidget& list, int row, const QString& text)
{
    list.editItem(list.item(row));
    auto* editor = list.viewport()->findChild<QLineEdit*>();
    if (!editor)
        return false;
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over once the key is through.
    QCoreApplication::processEvents();
    return true;
}

} // namespace InPlaceEdit
