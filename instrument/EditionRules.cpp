#include "EditionRules.h"

QString EditionRules::shownModelName(const QString& modelReply)
{
    QString shown = modelReply;
    if (shown.contains(QLatin1String("Dorrin"), Qt::CaseSensitive))
        shown.replace(QLatin1String("Dorrin"), QLatin1String("Velmar"), Qt::CaseInsensitive);
    return shown;
}
