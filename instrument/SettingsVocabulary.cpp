/*
 * Serves fixed lists of setting words. Each method builds its list in a function-local static on
 * its first call and then returns a reference to that same list, so callers share one copy and it
 * is read-only to them. Most lists are written out as literals; the conditions come from an enum's
 * keys, the density statuses from a run of enum values, and the illuminant/observer pairs from
 * combining two sets. The profile's white bases extend those of a single function.
 */
#include "SettingsVocabulary.h"

#include "MeasurementEnums.h"
#include "UserProfileListValues.h"

#include <QMetaEnum>

const QStringList& SettingsVocabulary::conditions()
{
    static const QStringList words = [] {
        // The words are the enum's own key names, read through Qt's meta-object data: renaming or
        // adding a key changes what is accepted.
        const QMetaEnum filters = QMetaEnum::fromType<UserProfileListValues::IllumFilters>();
        QStringList all;
        for (int i = 0; i < filters.keyCount(); ++i)
            all << QString::fromLatin1(filters.key(i));
        return all;
    }();
    return words;
}

const QStringList& SettingsVocabulary::deltaEMethods()
{
    static const QStringList words{QStringLiteral("DE"), QStringLiteral("DE94"), QStringLiteral("DECMC"),
                                   QStringLiteral("DE00")};
    return words;
}

const QStringList& SettingsVocabulary::densityStatuses()
{
    // A spectral density is a standard's, not a setting: the statuses A to G.
    static const QStringList words = [] {
        QStringList letters;
        // The loop counts through the integer values, so every value between the two ends becomes
        // a word; the enum has to keep A to G consecutive.
        for (int status = Ombrel::DensityStatusA; status <= Ombrel::DensityStatusG; ++status)
            letters << Ombrel::DensityStatusName(Ombrel::EDensitySts(status));
        return letters;
    }();
    return words;
}

const QStringList& SettingsVocabulary::illuminantObservers()
{
    static const QStringList words = [] {
        const QStringList illuminants{QStringLiteral("A"),   QStringLiteral("C"),  QStringLiteral("D50"),
                                      QStringLiteral("D55"), QStringLiteral("D65"), QStringLiteral("D75"),
                                      QStringLiteral("F2"),  QStringLiteral("F7"),  QStringLiteral("F11"),
                                      QStringLiteral("F12")};
        QStringList all;
        // The observer is the outer loop: "A/2" to "F12/2" take indexes 0 to 9, "A/10" to "F12/10"
        // 10 to 19.
        for (const char* observer : {"2", "10"}) {
            for (const QString& illuminant : illuminants)
                all << illuminant + QLatin1Char('/') + QLatin1String(observer);
        }
        return all;
    }();
    return words;
}

const QStringList& SettingsVocabulary::inks()
{
    static const QStringList words{QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y"), QStringLiteral("B")};
    return words;
}

const QStringList& SettingsVocabulary::functionWhiteBases()
{
    static const QStringList words{QStringLiteral("ABSOLUTE"), QStringLiteral("MINUSPAPER")};
    return words;
}

const QStringList& SettingsVocabulary::whiteBases()
{
    // Calling the method, not repeating its words, builds the shorter list first if needed and
    // carries any word added there into this one.
    static const QStringList words = functionWhiteBases() + QStringList{QStringLiteral("INDIVIDUAL")};
    return words;
}

const QStringList& SettingsVocabulary::bestMatchSubstrates()
{
    static const QStringList words{QStringLiteral("COATED"), QStringLiteral("UNCOATED")};
    return words;
}

const QStringList& SettingsVocabulary::trappingFormulas()
{
    static const QStringList words{QStringLiteral("PREUCIL"), QStringLiteral("BRUNNER"), QStringLiteral("RITZ")};
    return words;
}

const QStringList& SettingsVocabulary::toneValueFormulas()
{
    static const QStringList words{QStringLiteral("MURRAY-DAVIES"), QStringLiteral("YULE-NIELSEN"),
                                   QStringLiteral("SCTV")};
    return words;
}

const QStringList& SettingsVocabulary::densityAllFilters()
{
    static const QStringList words{QStringLiteral("CMYK"), QStringLiteral("CMYK+SPOT")};
    return words;
}

const QStringList& SettingsVocabulary::printCharacteristicsSteps()
{
    // These are texts, not numbers: "05" is not in the list.
    static const QStringList words{QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("25")};
    return words;
}
