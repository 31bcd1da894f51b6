#include "EditionRules.h"

#include "InstrumentVersion.h"

QString EditionRules::shownModelName(const QString& modelReply)
{
    QString shown = modelReply;
    if (shown.contains(QLatin1String("Dorrin"), Qt::CaseSensitive))
        shown.replace(QLatin1String("Dorrin"), QLatin1String("Velmar"), Qt::CaseInsensitive);
    return shown;
}

bool EditionRules::isFilmEdition(const InstrumentVersion& version)
{
    return version.reply().contains(QLatin1String("KZ"), Qt::CaseInsensitive);
}

bool EditionRules::allowsM3(const std::optional<InstrumentVersion>& version)
{
    return version && !isFilmEdition(*version);
}

bool EditionRules::instrumentAllowsM3()
{
    return allowsM3(InstrumentVersion::ask());
}

bool EditionRules::isEntryEdition(const QString& modelReply)
{
    return modelReply.contains(QLatin1String("Corla"), Qt::CaseInsensitive);
}

bool EditionRules::hasSpotScreen(const QString& modelReply)
{
    return !modelReply.contains(QLatin1String("Corla")) && !modelReply.contains(QLatin1String("Dorrin"));
}
