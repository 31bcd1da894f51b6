/*
 * Turns the instrument's model and version replies into yes-or-no rules about its edition. A model
 * reply is matched against models(), and the rules then compare the resulting word exactly. An
 * empty optional equals no word, so an unread model fails both edition tests without a check of
 * its own.
 */
#include "EditionRules.h"

#include "InstrumentVersion.h"
#include "ReplyReader.h"

namespace {

const QString DensityModel = QStringLiteral("Ombrel_Dorrin");
const QString EntryModel = QStringLiteral("Ombrel_Corla");
const QString ModelQuery = QStringLiteral("PARAM GET Model");

} // namespace

const QStringList& EditionRules::models()
{
    static const QStringList words{DensityModel, QStringLiteral("Ombrel_Mirel"), QStringLiteral("Ombrel_Ravin"),
                                   EntryModel};
    return words;
}

std::optional<QString> EditionRules::model(const QString& reply)
{
    return ReplyReader::word(reply, models());
}

std::optional<QString> EditionRules::askModel(bool* refused)
{
    const ReplyReader::Answer answer = ReplyReader::askAgreed(ModelQuery);
    // Set before the word is looked for, so the caller learns of a refusal even when nothing is
    // returned.
    if (refused)
        *refused = answer.refusedInWords();
    return answer.word(models());
}

QString EditionRules::shownModelName(const std::optional<QString>& model)
{
    if (!model)
        return QString();
    // Only this copy is changed: "Ombrel_Dorrin" is shown as "Ombrel_Velmar", while the caller's
    // word still fits the edition tests.
    QString shown = *model;
    if (isDensityEdition(model))
        shown.replace(QLatin1String("Dorrin"), QLatin1String("Velmar"));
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

bool EditionRules::isEntryEdition(const std::optional<QString>& model)
{
    return model == EntryModel;
}

bool EditionRules::isDensityEdition(const std::optional<QString>& model)
{
    return model == DensityModel;
}

bool EditionRules::hasSpotScreen(const std::optional<QString>& model)
{
    return !isEntryEdition(model) && !isDensityEdition(model);
}
