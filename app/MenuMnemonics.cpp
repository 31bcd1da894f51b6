#include "MenuMnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

// The position of the text's mnemonic letter ("&x"), or -1.
int mnemonicAt(const QString& text)
{
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return i + 1;
        ++i; // "&&" is a shown ampersand
    }
    return -1;
}

// The entries of one menu (or the titles of the bar) and, below them, their menus.
void assignTo(const QList<QAction*>& actions)
{
    QSet<QChar> taken;
    for (QAction* action : actions) {
        const int at = mnemonicAt(action->text());
        if (at >= 0)
            taken.insert(action->text().at(at).toLower());
    }
    for (QAction* action : actions) {
        if (!action->isSeparator() && !action->text().isEmpty() && mnemonicAt(action->text()) < 0)
            action->setText(MenuMnemonics::withMnemonic(action->text(), &taken));
    }
    for (QAction* action : actions)
        if (action->menu())
            assignTo(action->menu()->actions());
}

} // namespace

QString MenuMnemonics::withMnemonic(const QString& text, QSet<QChar>* taken)
{
    int chosen = -1;
    // Word starts first, then any letter or digit.
    for (int pass = 0; pass < 2 && chosen < 0; ++pass) {
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const bool wordStart = i == 0 || text.at(i - 1).isSpace();
            if (!c.isLetterOrNumber() || (pass == 0 && !wordStart) || taken->contains(c.toLower()))
                continue;
            chosen = i;
            break;
        }
    }
    QString escaped = text;
    if (chosen < 0)
        return escaped;
    taken->insert(text.at(chosen).toLower());
    escaped.insert(chosen, QLatin1Char('&'));
    return escaped;
}

void MenuMnemonics::assign(QMenuBar* bar)
{
    assignTo(bar->actions());
}
