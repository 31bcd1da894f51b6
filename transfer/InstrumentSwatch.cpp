#include "InstrumentSwatch.h"

#include "ColorSpaceSlots.h"
#include "HuecalcAccess.h"
#include "MeasurementEnums.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"
#include "SwatchSource.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int D50_2 = 4;

// The text of an answered reply; empty when it was refused or did not read.
QString ask(const QString& command)
{
    const ReplyReader::Answer answer = ReplyReader::ask(command);
    return answer.answered() ? answer.text() : QString();
}

// The packed display colour (red in the lowest byte) of L*, a*, b* under an
// illuminant/observer index; invalid when the colour-science library gives none.
QVariant labColor(double L, double a, double b, int illumObs)
{
    const CIELABCOORD lab{L, a, b};
    unsigned long rgb = 0;
    if (!HuecalcAccess::Instance()->LabToRGB(&lab, illumObs, &rgb))
        return QVariant();
    return QVariant(quint32(rgb));
}

// The slot with L*a*b* or L*C*h data of the lowest condition.
struct SlotData
{
    int condition = InstrumentSwatch::NoCondition;
    bool lch = false;
    double values[3] = {0.0, 0.0, 0.0};
    int illumObs = D50_2;
};

} // namespace

QVariant InstrumentSwatch::fromSpectrum(const QString& reply)
{
    const std::optional<QVector<double>> percents = ReplyReader::numbers(reply.trimmed());
    if (!percents || percents->size() != HuecalcAccess::SpectrumSize)
        return QVariant();
    QVector<double> fractions;
    fractions.reserve(percents->size());
    bool measured = false;
    for (const double percent : *percents) {
        measured = measured || percent != 0.0;
        fractions.append(percent / 100.0);
    }
    // All zeros: no measurement under this condition.
    if (!measured)
        return QVariant();
    unsigned long rgb = 0;
    if (!HuecalcAccess::Instance()->ReflToRGB(fractions, D50_2, &rgb))
        return QVariant();
    return QVariant(quint32(rgb));
}

QVariant InstrumentSwatch::of(const QString& family, int n, const QString& spectra)
{
    // The lowest condition whose spectrum holds a measurement.
    int spectrum = NoCondition;
    QVariant spectral;
    for (int condition = 0; condition < NoCondition && !spectral.isValid(); ++condition) {
        if (!spectra.contains(QChar('0' + condition)))
            continue;
        spectral = fromSpectrum(ask(QStringLiteral("%1 GET REFL %2 M%3").arg(family).arg(n).arg(condition)));
        if (spectral.isValid())
            spectrum = condition;
    }
    return of(family, n, spectrum, spectral);
}

QVariant InstrumentSwatch::of(const QString& family, int n, int spectrum, const QVariant& spectral)
{
    // The source so far: the spectrum of the lowest condition that holds one.
    Ombrel::EFilter bestFilter = spectral.isValid() ? Ombrel::EFilter(spectrum) : Ombrel::FilterNone;
    Ombrel::EColorSpace bestSpace = spectral.isValid() ? Ombrel::ColorSpaceSpectral : Ombrel::ColorSpaceUnknown;
    // An L*a*b* or L*C*h slot that comes before it by the rule of SwatchSource
    // gives the colour instead; slots are in use from 1 on.
    SlotData best;
    for (int s = 1; s <= ColorSpaceSlotCount; ++s) {
        // The slots end at the first one unused, or whose type does not read.
        const std::optional<QString> type =
            ReplyReader::ask(QStringLiteral("%1 GET COLORSPACE %2 TYPE %3").arg(family).arg(n).arg(s))
                .word(RecordVocabulary::colorSpaceTypes());
        if (!type || *type == RecordVocabulary::unusedSlot())
            break;
        // Densities and tone values paint nothing; spectra are asked for by condition.
        const Ombrel::EColorSpace space = Ombrel::ColorSpaceFromName(*type);
        if (space != Ombrel::ColorSpaceLab && space != Ombrel::ColorSpaceLch)
            continue;
        const std::optional<QString> filter =
            ReplyReader::ask(QStringLiteral("%1 GET COLORSPACE %2 ILLUMFILTER %3").arg(family).arg(n).arg(s))
                .word(RecordVocabulary::conditions());
        const Ombrel::EFilter measured = filter ? RecordVocabulary::condition(*filter) : Ombrel::FilterNone;
        const int condition = measured >= Ombrel::FilterM0 && measured <= Ombrel::FilterM3 ? int(measured) : NoCondition;
        if (condition == NoCondition
            || !Ombrel::SwatchSource::precedes(Ombrel::EFilter(condition), space, bestFilter, bestSpace))
            continue;
        const std::optional<QVector<double>> read =
            ReplyReader::numbers(ask(QStringLiteral("%1 GET COLORSPACE %2 DATA %3").arg(family).arg(n).arg(s)));
        if (!read || read->size() < 3 || (read->at(0) == 0.0 && read->at(1) == 0.0 && read->at(2) == 0.0))
            continue;
        const double values[3] = {read->at(0), read->at(1), read->at(2)};
        bestFilter = Ombrel::EFilter(condition);
        bestSpace = space;
        best.condition = condition;
        best.lch = space == Ombrel::ColorSpaceLch;
        std::copy(values, values + 3, best.values);
        best.illumObs = Ombrel::IllumObsIndex(
            ask(QStringLiteral("%1 GET COLORSPACE %2 ILLUMOBS %3").arg(family).arg(n).arg(s)));
    }
    if (best.condition == NoCondition)
        return spectral;
    double a = best.values[1];
    double b = best.values[2];
    if (best.lch) {
        const double h = best.values[2] * 3.141592653589793 / 180.0;
        a = best.values[1] * std::cos(h);
        b = best.values[1] * std::sin(h);
    }
    return labColor(best.values[0], a, b, best.illumObs);
}
