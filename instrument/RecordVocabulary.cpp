/*
 * Builds the word lists that replies about a colour record or job template are matched against,
 * and turns enum values into those words. Each list is either borrowed from SettingsVocabulary or
 * a function-local static, filled on the first call and handed out by reference from then on, so
 * callers share one copy. The lists that can hold an unused slot take its word from unusedSlot().
 */
#include "RecordVocabulary.h"

#include "SettingsVocabulary.h"
#include "Tolerance.h"

const QStringList& RecordVocabulary::conditions()
{
    static const QStringList words = SettingsVocabulary::conditions()
        + QStringList{Ombrel::FilterName(Ombrel::FilterNone)};
    return words;
}

Ombrel::EFilter RecordVocabulary::condition(const QString& word)
{
    // The comparison is exact in letter case, so pass the spelling of conditions(), which
    // ReplyReader::word() returns, rather than the raw reply.
    return word == Ombrel::FilterName(Ombrel::FilterNone) ? Ombrel::FilterNone : Ombrel::FilterFromName(word);
}

const QStringList& RecordVocabulary::illuminantObservers()
{
    return SettingsVocabulary::illuminantObservers();
}

const QStringList& RecordVocabulary::densityStatuses()
{
    static const QStringList words = [] {
        QStringList all;
        // Walks the enum by value, so the statuses from A to Spectral must stay contiguous; the
        // unknown status is appended separately after them.
        for (int status = Ombrel::DensityStatusA; status <= Ombrel::DensityStatusSpectral; ++status)
            all << Ombrel::DensityStatusName(Ombrel::EDensitySts(status));
        return all << Ombrel::DensityStatusName(Ombrel::DensityStatusUnknown);
    }();
    return words;
}

const QStringList& RecordVocabulary::whiteBases()
{
    static const QStringList words{Ombrel::WhiteBaseName(Ombrel::WhiteBasePaper),
                                   Ombrel::WhiteBaseName(Ombrel::WhiteBaseAbsolute),
                                   Ombrel::WhiteBaseName(Ombrel::WhiteBaseUnknown)};
    return words;
}

const QStringList& RecordVocabulary::colorSpaceTypes()
{
    static const QStringList words = [] {
        QStringList all{unusedSlot()};
        // A space given a word in colorSpaceWord() must be listed here too, or a reply naming it
        // matches nothing.
        for (const Ombrel::EColorSpace space :
             {Ombrel::ColorSpaceLab, Ombrel::ColorSpaceLch, Ombrel::ColorSpaceDensity, Ombrel::ColorSpaceToneValue,
              Ombrel::ColorSpaceToneValueIncrease, Ombrel::ColorSpaceTrapping})
            all << colorSpaceWord(space);
        return all;
    }();
    return words;
}

const QStringList& RecordVocabulary::toleranceTypes()
{
    static const QStringList words = [] {
        QStringList all{unusedSlot()};
        for (int type = Tolerance::ToleranceDLab; type <= Tolerance::ToleranceG7Gray; ++type)
            all << Tolerance::ToleranceType(Tolerance::EToleranceType(type));
        return all;
    }();
    return words;
}

QString RecordVocabulary::colorSpaceWord(Ombrel::EColorSpace space)
{
    switch (space) {
    case Ombrel::ColorSpaceLab: return QStringLiteral("LAB");
    case Ombrel::ColorSpaceLch: return QStringLiteral("LCH");
    case Ombrel::ColorSpaceDensity: return QStringLiteral("DENSITY");
    case Ombrel::ColorSpaceToneValue: return QStringLiteral("TV");
    case Ombrel::ColorSpaceToneValueIncrease: return QStringLiteral("TVI");
    case Ombrel::ColorSpaceTrapping: return QStringLiteral("TRAPPING");
    // This text is not in colorSpaceTypes(), so it does not match as a reply's word.
    default: return QStringLiteral("Unknown Color Space");
    }
}

QString RecordVocabulary::unusedSlot()
{
    return QStringLiteral("NONE");
}

const QStringList& RecordVocabulary::fileTypes()
{
    static const QStringList words{QStringLiteral("STANDARD"), cloudFileType()};
    return words;
}

QString RecordVocabulary::cloudFileType()
{
    return QStringLiteral("VIRENTA");
}
