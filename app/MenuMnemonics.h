#pragma once

#include <QSet>
#include <QString>

class QMenuBar;

// Gives the titles of a menu bar and the entries of its menus keyboard
// mnemonics (Alt+F opens "File"), after the form has set their texts (a
// retranslation sets them again, in any language). Each takes the first letter
// of one of its words that no other title, or entry of the same menu, has
// taken; else any free letter. The texts show as before, with the letter
// underlined; a text that already has a mnemonic keeps it.
class MenuMnemonics
{
public:
    static void assign(QMenuBar* bar);
    // `text` with "&" before its chosen letter; the letter joins `taken`.
    static QString withMnemonic(const QString& text, QSet<QChar>* taken);
};
