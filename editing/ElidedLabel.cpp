#include "ElidedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QtMath>

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    setText(text);
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    // Eliding measures in fractions of a pixel: the rounded advance can be a
    // fraction short of the text, which then lost its end.
    const QMargins margins = contentsMargins();
    const int textWidth = qCeil(QFontMetricsF(font()).horizontalAdvance(m_fullText)) + 1;
    return QSize(textWidth + 2 * margin() + margins.left() + margins.right(), QLabel::sizeHint().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QMargins margins = contentsMargins();
    const QFontMetrics metrics = fontMetrics();
    const QString shortest = m_fullText.isEmpty() ? QString() : m_fullText.left(1) + QChar(0x2026);
    const int width = qMin(metrics.horizontalAdvance(shortest), metrics.horizontalAdvance(m_fullText));
    return QSize(width + 2 * margin() + margins.left() + margins.right(), QLabel::minimumSizeHint().height());
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide()
{
    // Before the first layout the label has no width of its own yet.
    if (!testAttribute(Qt::WA_Resized) && !testAttribute(Qt::WA_WState_Visible)) {
        if (text() != m_fullText)
            setText(m_fullText);
        return;
    }
    const QString shown = fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width() - 2 * margin());
    if (shown != text())
        setText(shown);
}
