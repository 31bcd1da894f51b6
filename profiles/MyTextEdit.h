#pragma once

#include "ToolLabel.h"

#include <QTextEdit>

// The editable label of a tool tile: one line of plain text of at most
// MaximumLength characters and no control character, whatever way the text
// comes in (typed, pasted, dropped). A change that would make it longer, or
// put a control character in, is undone, the text and the cursor as they
// were; a pasted or dropped tab or line break becomes a blank. Return and
// Enter end the edit instead of breaking the line, Tab moves the focus on;
// the edit also ends when the editor loses the focus (`editingFinished`).
class MyTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr int MaximumLength = ToolLabel::MaximumLength;

    MyTextEdit(const QString& text, QWidget* parent = nullptr);

public slots:
    // Sets the parent widget's tool tip to the plain text (nothing without a parent).
    void updateToolTip();

signals:
    void editingFinished();
    // The editor took another size (its tile fits the label's font to it).
    void resized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Undoes a change past the limit or with a control character; otherwise
    // remembers the text and cursor.
    void keepWithinLimit();

    QString m_lastText;
    int m_lastCursor = 0;
    bool m_restoring = false;
};
