#pragma once

#include <QString>

#include <optional>

class InstrumentVersion;

// The rules that read the instrument's edition from its replies, in one place.
class EditionRules
{
public:
    // The model reply as a person reads it: where the reply holds "Dorrin"
    // (that letter case), every "Dorrin" in any letter case is shown as "Velmar".
    static QString shownModelName(const QString& modelReply);

    // The film-measuring edition: its version reply holds "KZ" in any letter case.
    static bool isFilmEdition(const InstrumentVersion& version);
    // Whether the instrument measures with M3: only one whose version was read
    // and is not the film edition. A version that did not read never allows it.
    static bool allowsM3(const std::optional<InstrumentVersion>& version);
    // Asks the instrument its version ("Version Get") and applies allowsM3.
    static bool instrumentAllowsM3();

    // The entry edition: "Corla" in the model reply, in any letter case.
    static bool isEntryEdition(const QString& modelReply);
    // Whether the model has a spot screen: the entry and density-only editions
    // ("Corla" or "Dorrin" in the model reply, that letter case) have none.
    static bool hasSpotScreen(const QString& modelReply);
};
