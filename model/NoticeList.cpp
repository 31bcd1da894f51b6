/*
 * Shortens a list of lines for a notice box, logging the rest.
 */
#include "NoticeList.h"

#include "ModelLog.h"

namespace Ombrel {

QString NoticeList::join(const QStringList& lines, const char* logPrefix)
{
    QStringList shown = lines.mid(0, ShownLines);
    for (int i = ShownLines; i < lines.size(); ++i)
        qCInfo(lcModel).noquote() << logPrefix << lines.at(i);
    // With 12 lines, ten are shown, two logged, and the count reads 2.
    if (lines.size() > ShownLines)
        shown << tr("… and %n more", nullptr, lines.size() - ShownLines);
    return shown.join(QLatin1Char('\n'));
}

} // namespace Ombrel
