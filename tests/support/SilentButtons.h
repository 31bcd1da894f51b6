#pragma once

// The buttons of a window that show a picture and no text, and say nothing
// when the pointer rests on them: a person cannot tell what they do.

#include <QAbstractButton>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace SilentButtons {

inline QStringList in(const QWidget& window)
{
    QStringList silent;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Qt's own arrows of a tab bar and the corner of a table are not the program's.
        if (qobject_cast<const QTabBar*>(button->parentWidget()) || button->inherits("QTableCornerButton"))
            continue;
        // Its picture may be an icon or a style sheet's image: a button
        // without text needs its tool tip either way.
        // Hidden ones count too: a tile's delete cross shows under the pointer.
        if (button->text().trimmed().isEmpty() && button->toolTip().isEmpty())
            silent << (button->objectName().isEmpty()
                           ? QStringLiteral("%1 in %2").arg(QLatin1String(button->metaObject()->className()),
                                                             button->parentWidget()->objectName())
                           : button->objectName());
    }
    return silent;
}

} // namespace SilentButtons
