/*
 * Escapes tool tip text only when Qt would take it for markup.
 */
#include "PlainToolTip.h"

#include <QTextDocument>

QString PlainToolTip::of(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
