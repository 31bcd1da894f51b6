#pragma once

// The buttons of a window that show a picture and no text, and say nothing
// when the pointer rests on them: a person cannot tell what they do.

#include <QAbstractButton>
#include <QStringList>
#include <QWidget>

namespace SilentButtons {

inline QStringList in(const QWidget& window)
{
    QStringList silent;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        // Its picture may be an icon or a style sheet's image: a button
        // without text needs its tool tip either way.
        // One the window keeps hidden for good is never seen.
        if (!button->isHidden() && button->text().trimmed().isEmpty() && button->toolTip().isEmpty())
            silent << button->objectName();
    }
    return silent;
}

} // namespace SilentButtons
