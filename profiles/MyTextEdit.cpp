#include "MyTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

MyTextEdit::MyTextEdit(const QString& text, QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // A tile's label has no room to spare around its text.
    document()->setDocumentMargin(0);
    // A label wraps between its words only ("Compare", never "Compa" / "re").
    setWordWrapMode(QTextOption::WordWrap);
    setPlainText(text);
    m_lastText = toPlainText();
    m_lastCursor = textCursor().position();
    connect(this, &QTextEdit::textChanged, this, &MyTextEdit::keepWithinLimit);
    connect(this, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_restoring)
            m_lastCursor = textCursor().position();
    });
}

void MyTextEdit::updateToolTip()
{
    if (parentWidget())
        parentWidget()->setToolTip(toPlainText());
}

void MyTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit editingFinished();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void MyTextEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    emit editingFinished();
}

void MyTextEdit::resizeEvent(QResizeEvent* event)
{
    QTextEdit::resizeEvent(event);
    emit resized();
}

void MyTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    // Plain text only, and on one line.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    insertPlainText(text);
}

void MyTextEdit::keepWithinLimit()
{
    if (m_restoring)
        return;
    const QString text = toPlainText();
    if (text.size() <= MaximumLength) {
        m_lastText = text;
        m_lastCursor = textCursor().position();
        return;
    }
    m_restoring = true;
    setPlainText(m_lastText);
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(m_lastCursor, m_lastText.size()));
    setTextCursor(cursor);
    m_restoring = false;
}
