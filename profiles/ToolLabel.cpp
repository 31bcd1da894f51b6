#include "ToolLabel.h"

bool ToolLabel::isAcceptable(const QString& label)
{
    if (label.size() > MaximumLength)
        return false;
    for (const QChar c : label) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}
