#pragma once

#include "ScriptedPromptAnswerer.h"

#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTextDocument>

// A scripted answerer that also reads each window it is asked about as a
// person would see it: the texts of its labels as they show (a shortcut
// mark taken out), and which of them show as markup (a text of rich format, or of automatic format that looks like markup).
class ShownTextAnswerer : public ScriptedPromptAnswerer
{
public:
    using ScriptedPromptAnswerer::ScriptedPromptAnswerer;

    void showing(const QDialog& window) override
    {
        for (const QLabel* label : window.findChildren<const QLabel*>()) {
            // The zero-width breaks a box puts into long names show as nothing.
            const QString text = shownText(*label).remove(QChar(0x200B));
            if (text.isEmpty())
                continue;
            shown << text;
            if (label->textFormat() == Qt::RichText
                || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                markup << text;
        }
    }

    // The text a label shows: one tied to a field (its buddy) takes a single
    // "&" as the mark of its shortcut letter and does not show it; "&&"
    // shows one "&".
    static QString shownText(const QLabel& label)
    {
        const QString text = label.text();
        if (!label.buddy())
            return text;
        QString shown;
        for (int i = 0; i < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('&'))
                shown += text.at(i);
            else if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
                shown += text.at(++i);
        }
        return shown;
    }

    // Whether a label of an asked window shows `text` within its own, as plain text.
    bool showsPlain(const QString& text) const
    {
        for (const QString& label : shown) {
            if (label.contains(text) && !markup.contains(label))
                return true;
        }
        return false;
    }

    // The text a tool tip shows: its markup rendered where it looks like
    // markup (as a tool tip takes it), else the text itself.
    static QString toolTipText(const QString& tip)
    {
        if (!Qt::mightBeRichText(tip))
            return tip;
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    }

    QStringList shown;    // the label texts of every window asked
    QStringList markup;   // those shown as markup
};
