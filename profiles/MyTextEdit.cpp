#include "MyTextEdit.h"

#include "PlainToolTip.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextLayout>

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

void MyTextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    // The whole text while it is edited.
    viewport()->update();
}

void MyTextEdit::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    viewport()->update();
    emit editingFinished();
}

QStringList MyTextEdit::shownLines() const
{
    bool elided = false;
    return lines(&elided);
}

QStringList MyTextEdit::lines(bool* elided) const
{
    *elided = false;
    const QString text = toPlainText();
    const int width = viewport()->width();
    if (text.isEmpty() || width <= 0)
        return {text};
    const QFont font = document()->defaultFont();
    const QFontMetrics metrics(font);
    const int room = qMax(1, viewport()->height() / qMax(1, metrics.lineSpacing()));

    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(width);
    layout.endLayout();

    QStringList shown;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A line may reach a little past the edge unseen: the advance of its
        // letters holds some blank on either side of their ink.
        constexpr qreal UnseenOverhang = 2.0;
        const bool tooWide = line.naturalTextWidth() > width + UnseenOverhang;
        const bool lastRoom = i == room - 1 && i < layout.lineCount() - 1;
        if (tooWide || lastRoom) {
            // The rest of the text on this line, as far as it goes.
            shown << metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight, width);
            *elided = true;
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    return shown;
}

void MyTextEdit::paintEvent(QPaintEvent* event)
{
    bool elided = false;
    const QStringList shown = hasFocus() ? QStringList() : lines(&elided);
    if (!elided) {
        QTextEdit::paintEvent(event);
        return;
    }
    QPainter painter(viewport());
    painter.setFont(document()->defaultFont());
    painter.setPen(palette().color(QPalette::Text));
    const int height = QFontMetrics(document()->defaultFont()).lineSpacing();
    for (int i = 0; i < shown.size(); ++i)
        painter.drawText(QRect(0, i * height, viewport()->width(), height), Qt::AlignHCenter | Qt::AlignTop,
                         shown.at(i));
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

