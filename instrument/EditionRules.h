#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class InstrumentVersion;

// The rules that read the instrument's edition from its replies, in one place.
//
// The model is read in one form: the reply to "PARAM GET Model" is one of
// the instrument's model words (ReplyReader::word: the whole reply, letter
// case of ASCII letters aside, spelt as models() spells it). Any other reply
// (refused, cut short, of another command, garbled) names no model, and the
// rules below take it as they say.
class EditionRules
{
public:
    // The model words the instrument answers "PARAM GET Model" with: the
    // density-only edition "Ombrel_Dorrin", "Ombrel_Mirel", "Ombrel_Ravin",
    // and the entry edition "Ombrel_Corla".
    static const QStringList& models();
    // A model reply as its model word; nothing for a reply that is none.
    static std::optional<QString> model(const QString& reply);
    // Asks the instrument its model ("PARAM GET Model"): the model word two
    // answers agree on (ReplyReader::askAgreed), for the model decides what is
    // written, kept or measured; a reply cut short, or one of another moment
    // that reads as a model, is not taken from one read. Nothing when the
    // instrument refused, an answer was no model word or the three differ;
    // `refused` (when given) tells whether the instrument refused the
    // question in its own words, as against an answer that did not read.
    static std::optional<QString> askModel(bool* refused = nullptr);

    // The model as a person reads it: the density-only edition is shown as
    // "Velmar" in place of "Dorrin"; nothing read is shown as nothing.
    static QString shownModelName(const std::optional<QString>& model);

    // The film-measuring edition: its version reply holds "KZ" in any letter case.
    static bool isFilmEdition(const InstrumentVersion& version);
    // Whether the instrument measures with M3: only one whose version was read
    // and is not the film edition. A version that did not read never allows it.
    static bool allowsM3(const std::optional<InstrumentVersion>& version);
    // Asks the instrument its version ("Version Get") and applies allowsM3.
    static bool instrumentAllowsM3();

    // The entry edition: the model "Ombrel_Corla". No model read is not it.
    static bool isEntryEdition(const std::optional<QString>& model);
    // The density-only edition: the model "Ombrel_Dorrin".
    static bool isDensityEdition(const std::optional<QString>& model);
    // Whether the model has a spot screen: the entry and density-only
    // editions have none. A model that did not read is taken as one with a
    // spot screen (opening it on an instrument without one changes nothing).
    static bool hasSpotScreen(const std::optional<QString>& model);
};
