/*
 * Tells a page's side by the object name of its direct parent, so renaming a frame turns its
 * pages' side into None.
 */
#include "PageSide.h"

#include <QWidget>

PageSide::Side PageSide::of(const QWidget* page)
{
    const QWidget* frame = page ? page->parentWidget() : nullptr;
    if (!frame)
        return None;
    const QString name = frame->objectName();
    if (name == QLatin1String("ContextView1"))
        return Local;
    if (name == QLatin1String("ContextView2"))
        return Instrument;
    return None;
}
