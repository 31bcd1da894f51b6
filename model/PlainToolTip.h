#pragma once

#include <QString>

// A tool tip shows its text as markup when the text looks like markup: a name
// a person or a file gave ("<b>Ink</b>") would lose its tags. Every tool tip
// that quotes such a name goes through here and shows it as it is, its line
// breaks and blanks kept.
class PlainToolTip
{
public:
    // The tool tip that shows `text` as plain text: the text itself where it
    // does not look like markup, else the text escaped into a paragraph.
    static QString of(const QString& text);
};
