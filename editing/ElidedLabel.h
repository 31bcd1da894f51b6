#pragma once

#include <QLabel>

// A one-line label that shows as much of its text as its width holds: a text
// that does not fit ends in "…" instead of being cut. It asks its layout for
// the width of the whole text and lets it shrink down to the ellipsis alone;
// `text()` is what it shows, `fullText()` what it was given.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Shows the full text, or its start and "…" when it is wider than the label.
    void elide();

    QString m_fullText;
};
