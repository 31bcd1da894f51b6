#include "MyTextEdit.h"

#include "PlainToolTip.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

MyTextEdit::MyTextEdit(const QString& text, QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // A label is one line without tabs: Tab and Backtab move the focus.
    setTabChangesFocus(true);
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
        parentWidget()->setToolTip(PlainToolTip::of(toPlainText()));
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
    // Plain text only, on one line, without control characters: a line break
    // or a tab becomes a blank, any other control character goes.
    QString text = source->text();
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    text.replace(QChar::LineSeparator, QLatin1Char(' '));
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            plain.append(QLatin1Char(' '));
        else if (c.category() != QChar::Other_Control)
            plain.append(c);
    }
    insertPlainText(plain);
}

void MyTextEdit::keepWithinLimit()
{
    if (m_restoring)
        return;
    const QString text = toPlainText();
    if (ToolLabel::isAcceptable(text)) {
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
