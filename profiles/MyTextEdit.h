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
//
// While it is not being edited, a label that does not fit its tile (a word
// wider than the tile, or more lines than the tile holds) shows its start and
// "…" instead of a cut-off piece; the tile's tool tip holds the whole text.
class MyTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    static constexpr int MaximumLength = ToolLabel::MaximumLength;

    MyTextEdit(const QString& text, QWidget* parent = nullptr);

    // The lines the label shows while it is not being edited: its text as it
    // wraps between words in the editor's width, or, where that does not fit,
    // the lines that do and a last one that ends in "…".
    QStringList shownLines() const;

public slots:
    // Sets the parent widget's tool tip to the plain text (nothing without a parent).
    void updateToolTip();

signals:
    void editingFinished();
    // The editor took another size (its tile fits the label's font to it).
    void resized();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // The shown lines (see shownLines); `elided` tells whether they are not
    // the whole text.
    QStringList lines(bool* elided) const;
    // Undoes a change past the limit or with a control character; otherwise
    // remembers the text and cursor.
    void keepWithinLimit();

    QString m_lastText;
    int m_lastCursor = 0;
    bool m_restoring = false;
};
