// Tolerances of colour libraries and job templates in the "et:OmbrelTolerancing"
// custom resource: writing them, and reading them back from it and from the
// quality-control resource.

#include "ColorLibraryFile.h"

#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "ColorSpecificationCollection.h"
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxF3QualityControlWrapper.h"
#include "CxfProcessor.h"
#include "JobTemplateColor.h"
#include "OmbrelTolerancing.h"
#include "Preferences.h"
#include "Tolerance.h"

namespace Ombrel {

namespace {

// `xml` without the XML declaration it starts with ("<?xml" up to the first
// "?>", no "?" between), if any, nor the blanks before and after it.
std::string withoutXmlDeclaration(const std::string& xml)
{
    // The six characters are listed by hand, so the test does not depend on the locale and also
    // holds for bytes above 0x7F, which std::isspace must not receive as negative char values.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    std::size_t start = 0;
    while (start < xml.size() && blank(xml[start]))
        ++start;
    // An empty or all-blank text leaves start equal to the size, which compare accepts; a text
    // shorter than five characters simply differs. Without a declaration the text goes back whole,
    // leading blanks included.
    if (xml.compare(start, 5, "<?xml") != 0)
        return xml;
    const std::size_t question = xml.find('?', start + 5);
    // The npos test has to come first, because the later tests index with the position found. In
    // `<?xml version="1.0"?> <a/>` the "?" is at 19 and the ">" at 20, so the search for content
    // begins at 21 and the result starts at 22.
    if (question == std::string::npos || question + 1 >= xml.size() || xml[question + 1] != '>')
        return xml;
    std::size_t end = question + 2;
    while (end < xml.size() && blank(xml[end]))
        ++end;
    return xml.substr(end);
}

// The reader looks for key endings made of these same two texts in _getTolerances, so a change
// here needs the same change there.
const std::wstring kDensityStatus = L"Density Status";
const std::wstring kWhiteBase = L"White Base";

std::wstring wideText(const QString& text)
{
    return text.toStdWString();
}

// Kinds that are written as one limit under the type's own name and that depend on density status
// and white base. Writing and reading both ask here, so a kind added to the list changes both
// directions.
bool isSpreadKind(Tolerance::EToleranceType type)
{
    return type == Tolerance::ToleranceSpread || type == Tolerance::ToleranceDTVI || type == Tolerance::ToleranceDTV
        || type == Tolerance::ToleranceDTrapping;
}

// Looks at the ΔLab and ΔLCh limits and leaves out the ΔE members, since those can share a set
// with one range tolerance.
bool anyRange(const et::CIELabTolerances& lab)
{
    return lab.isset_DeltaL() || lab.isset_DeltaA() || lab.isset_DeltaB() || lab.isset_DeltaC() || lab.isset_DeltaH();
}

// Decides whether a CIELab part is written at all. A member that addCIELab learns to fill must be
// listed here too, or a set holding nothing else would be dropped.
bool anyCIELab(const et::CIELabTolerances& lab)
{
    return anyRange(lab) || lab.isset_DeltaE() || lab.isset_DeltaECMC() || lab.isset_DeltaE94()
        || lab.isset_DeltaE2000();
}

bool holdsName(const et::CustomTolerances& custom, const std::wstring& name)
{
    for (const et::CustomRangeToleranceType& entry : custom.list_CustomRange())
        if (entry.get_Name() == name)
            return true;
    return false;
}

// A plain limit is passed as both values; G7Gray and dSpectralDensity use the second one for a
// number of its own.
et::CustomRangeToleranceType namedRange(const std::wstring& name, double first, double second)
{
    et::CustomRangeToleranceType range;
    range.set_Name(name);
    range.set_Value1(first);
    range.set_Value2(second);
    return range;
}

et::RangeToleranceType range(double value)
{
    et::RangeToleranceType r;
    r.set_Limit1(value);
    r.set_Limit2(value);
    return r;
}

// Value 1 is the limit and values 2 to 4 are the weights. `weights` says how many the formula has:
// 0 for ΔE, 2 for ΔEcmc, 3 for ΔE94 and ΔE2000. The others stay unset instead of being written as
// 0.
et::DEToleranceType difference(const Tolerance& tolerance, int weights)
{
    et::DEToleranceType d;
    d.set_Limit(tolerance.GetValue(1));
    if (weights >= 1)
        d.set_Weight1(tolerance.GetValue(2));
    if (weights >= 2)
        d.set_Weight2(tolerance.GetValue(3));
    if (weights >= 3)
        d.set_Weight3(tolerance.GetValue(4));
    return d;
}

// The custom entries a tolerance writes, in order.
std::vector<et::CustomRangeToleranceType> customEntries(const Tolerance& tolerance, bool patch)
{
    std::vector<et::CustomRangeToleranceType> entries;
    const Tolerance::EToleranceType type = tolerance.GetToleranceType();
    if (isSpreadKind(type)) {
        // A limit of 0 or less counts as not given and gets no entry, but the conditions below are
        // written for a library colour all the same.
        if (tolerance.GetValue(1) > 0)
            entries.push_back(namedRange(wideText(Tolerance::ToleranceType(type)), tolerance.GetValue(1),
                                         tolerance.GetValue(1)));
        // For a library colour with limit 3 this makes three entries: the type's name with 3 and
        // 3, then density status and white base. As each spread kind writes these two names, two
        // spread tolerances of a library colour cannot share a set; wouldOverwrite finds the name
        // taken and a new set begins.
        if (!patch) {
            entries.push_back(namedRange(kDensityStatus, tolerance.DensityStatus, tolerance.DensityStatus));
            entries.push_back(namedRange(kWhiteBase, tolerance.WhiteBase, tolerance.WhiteBase));
        }
    } else if (type == Tolerance::ToleranceG7Gray) {
        entries.push_back(namedRange(L"G7Gray", tolerance.GetValue(1), tolerance.GetValue(2)));
    } else if (type == Tolerance::ToleranceDSpectralDensity) {
        // The second value carries the wavelength the limit applies to.
        entries.push_back(namedRange(L"dSpectralDensity", tolerance.GetValue(1), tolerance.SpectralWavelength));
    }
    return entries;
}

// Whether writing `tolerance` into the collected parts would fill a member
// that an earlier tolerance of the set filled already.
bool wouldOverwrite(const Tolerance& tolerance, const et::CIELabTolerances& lab, const et::CustomTolerances& custom,
                    bool patch)
{
    switch (tolerance.GetToleranceType()) {
    case Tolerance::ToleranceDLab:
    case Tolerance::ToleranceDLCh:
        // ΔL is shared, and a set's ranges are read back as one ΔLab and one
        // ΔLCh: a second range tolerance always gets a set of its own.
        return anyRange(lab)
            && (tolerance.GetValue(1) > 0 || tolerance.GetValue(2) > 0 || tolerance.GetValue(3) > 0);
    // The ΔE kinds are tested by presence and not by value, because addCIELab writes their limit
    // even when it is 0.
    case Tolerance::ToleranceDE:
        return lab.isset_DeltaE();
    case Tolerance::ToleranceDE94:
        return lab.isset_DeltaE94();
    case Tolerance::ToleranceDE00:
        return lab.isset_DeltaE2000();
    case Tolerance::ToleranceDEcmc:
        return lab.isset_DeltaECMC();
    default:
        break;
    }
    // Asks customEntries for exactly what would be written, so the check and the writing cannot
    // drift apart. A density tolerance has no custom entries and therefore never forces a new set;
    // several of them can gather in one.
    for (const et::CustomRangeToleranceType& entry : customEntries(tolerance, patch))
        if (holdsName(custom, entry.get_Name()))
            return true;
    return false;
}

// Adds to what `lab` already holds and overwrites without asking, so wouldOverwrite must have been
// consulted before. Range limits of 0 or less are left unset: ΔLab with 1, 0, 2 sets ΔL and ΔB and
// leaves ΔA out.
void addCIELab(const Tolerance& tolerance, et::CIELabTolerances& lab)
{
    const auto value = [&tolerance](int k) { return tolerance.GetValue(k); };
    switch (tolerance.GetToleranceType()) {
    case Tolerance::ToleranceDLab:
        if (value(1) > 0)
            lab.assign_DeltaL(range(value(1)));
        if (value(2) > 0)
            lab.assign_DeltaA(range(value(2)));
        if (value(3) > 0)
            lab.assign_DeltaB(range(value(3)));
        break;
    case Tolerance::ToleranceDLCh:
        if (value(1) > 0)
            lab.assign_DeltaL(range(value(1)));
        if (value(2) > 0)
            lab.assign_DeltaC(range(value(2)));
        if (value(3) > 0)
            lab.assign_DeltaH(range(value(3)));
        break;
    case Tolerance::ToleranceDE:
        lab.assign_DeltaE(difference(tolerance, 0));
        break;
    case Tolerance::ToleranceDE94:
        lab.assign_DeltaE94(difference(tolerance, 3));
        break;
    case Tolerance::ToleranceDE00:
        lab.assign_DeltaE2000(difference(tolerance, 3));
        break;
    case Tolerance::ToleranceDEcmc:
        lab.assign_DeltaECMC(difference(tolerance, 2));
        break;
    default:
        break;
    }
}

// The channels of a density tolerance. A library colour names them "C", "M",
// "Y", "K", "Wavelength Value", "Wavelength Increment" and adds its density
// status and white base; a patch stores channels 1 to 4 by position, named
// after its inks (overprints: ink one, ink two) or, for a spot colour, its
// spectral wavelength.
std::vector<et::CustomRangeToleranceType> densityChannels(const Tolerance& tolerance, const JobTemplateColor* patch)
{
    std::vector<et::CustomRangeToleranceType> channels;
    if (!patch) {
        // The order follows the value numbers: value k takes names[k - 1], so value 5 is
        // "Wavelength Value". The texts cannot be reordered without moving the values as well.
        static const wchar_t* const names[] = {L"C", L"M", L"Y", L"K", L"Wavelength Value", L"Wavelength Increment"};
        for (int k = 1; k <= 6; ++k)
            if (tolerance.GetValue(k) > 0)
                channels.push_back(namedRange(names[k - 1], tolerance.GetValue(k), tolerance.GetValue(k)));
        // These two are added whatever the limits are, so the list of a library colour is never
        // empty and its density tolerance is written even with all limits at 0.
        channels.push_back(namedRange(kDensityStatus, tolerance.DensityStatus, tolerance.DensityStatus));
        channels.push_back(namedRange(kWhiteBase, tolerance.WhiteBase, tolerance.WhiteBase));
        return channels;
    }
    const Patch& description = patch->patch();
    for (int c = 1; c <= 4; ++c) {
        if (!(tolerance.GetValue(c) > 0))
            continue;
        QString name;
        switch (tolerance.GetToleranceColorType()) {
        case ColorTypeSpot:
            name = QString::number(description.spectralWavelength);
            break;
        case ColorTypeOverprint:
            // An overprint has two inks, so channels 3 and 4 get an empty name, which is then not
            // set at all.
            name = c == 1 ? description.inkOne : c == 2 ? description.inkTwo : QString();
            break;
        default:
            name = description.inkOne;
            break;
        }
        // Growing the list to c keeps each value at its position, with default entries filling the
        // gaps. Values 0, 1.2, 0, 0 give two channels, the first blank and the second 1.2. As c
        // only rises, the call never cuts channels off, and trailing zeros add none. The reference
        // below is taken after the resize because growing may move the elements.
        channels.resize(std::size_t(c));
        et::CustomRangeToleranceType& channel = channels[std::size_t(c - 1)];
        if (!name.isEmpty())
            channel.set_Name(wideText(name));
        channel.set_Value1(tolerance.GetValue(c));
        channel.set_Value2(tolerance.GetValue(c));
    }
    return channels;
}

} // namespace

// The comparison is exact and case-sensitive. "Filter_None" is a stated condition and gives M0,
// whereas FilterNone is the answer for an empty or unknown text.
EFilter FilterFromCxF3FilterName(const QString& name)
{
    if (name == QLatin1String("Filter_None"))
        return FilterM0;
    if (name == QLatin1String("Filter_UVD65"))
        return FilterM1;
    if (name == QLatin1String("Filter_UVExcluded"))
        return FilterM2;
    if (name == QLatin1String("M3"))
        return FilterM3;
    return FilterNone;
}

// --- writing -----------------------------------------------------------------------

void ColorLibraryFile::_processTolerances(ColorLibrary& library, const ColorLibraryColor& color,
                                          et::OmbrelTolerancing& resource, int& position, int index)
{
    // A null pointer means a plain library colour. The difference decides the channel names,
    // whether density status and white base are written, and how density tolerances are numbered.
    const auto* patch = dynamic_cast<const JobTemplateColor*>(&color);
    // qcSet lives for the whole colour and collects its tolerance sets, while set, lab, custom and
    // density hold just the set being gathered and are emptied each time one is closed.
    et::QCSet qcSet;
    et::ToleranceSet set;
    et::CIELabTolerances lab;
    et::CustomTolerances custom;
    et::DensityTolerances density;
    int setCounter = 0;
    int densityNumber = 0;
    QString runId;
    bool started = false;

    const auto close = [&]() {
        // The specification has to be named before _assignTolerances, which puts the set into
        // qcSet and then resets it. For the same reason it is named anew at each close.
        set.set_ColorSpecification(wideText(runId));
        _assignTolerances(lab, set, custom, density, qcSet, resource, color.name(), index, setCounter, position);
        // Patches number their density tolerances per tolerance set.
        if (patch)
            densityNumber = 0;
    };

    const QList<Tolerance> tolerances = color.tolerances();
    for (const Tolerance& tolerance : tolerances) {
        // Illuminant and observer are set before the specification goes to the library.
        // AddSpecification's result replaces the local pointer, so the identifier is prepared and
        // read for the specification the collection answers with.
        QSharedPointer<ColorSpecification> spec = DefaultColorSpecification(tolerance.FilterCategory);
        spec->setIllum(tolerance.GetIlluminant());
        spec->setObserver(tolerance.GetObserver());
        spec = library.colorSpecifications().AddSpecification(spec);
        _PrepareIDForSingleColorSpecification(spec);
        const QString id = _getIDForColorSpecification(spec);

        // Only neighbouring tolerances are merged. With specifications A, A, B, A and something to
        // write in each run, the colour gets three sets, the last naming A again.
        if (!started) {
            runId = id;
            started = true;
        } else if (id != runId) {
            // close() uses runId, so it must run before the new identifier is stored; otherwise
            // the finished set would name the specification of the next one.
            close();
            runId = id;
        } else if (wouldOverwrite(tolerance, lab, custom, patch != nullptr)) {
            // The specification is unchanged here, so runId stays and the next set names the same
            // one. A second ΔE under one specification ends up in such a set.
            close();
        }

        // Filling comes after the possible close, so the tolerance that caused it lands in the new
        // set.
        addCIELab(tolerance, lab);
        for (const et::CustomRangeToleranceType& entry : customEntries(tolerance, patch != nullptr))
            custom.append_CustomRange(entry);
        if (tolerance.GetToleranceType() == Tolerance::ToleranceDDensity) {
            const std::vector<et::CustomRangeToleranceType> channels = densityChannels(tolerance, patch);
            // Empty for a patch without a positive limit. The number below is raised only for
            // entries really written, so the names run dDensity1, dDensity2 without gaps.
            if (!channels.empty()) {
                et::DensityTolerance& entry = density.append_DensityTolerance();
                entry.set_ColorType(wideText(ColorTypeName(tolerance.GetToleranceColorType())));
                entry.set_Name(wideText(QStringLiteral("dDensity%1").arg(++densityNumber)));
                for (const et::CustomRangeToleranceType& channel : channels)
                    entry.append_Channel(channel);
            }
        }
    }
    // The loop closes a set only when the next tolerance demands it, so the last one is still open
    // here. A colour without tolerances writes nothing.
    if (started)
        close();
}

void ColorLibraryFile::_assignTolerances(et::CIELabTolerances& lab, et::ToleranceSet& set,
                                         et::CustomTolerances& custom, et::DensityTolerances& density,
                                         et::QCSet& qcSet, et::OmbrelTolerancing& resource, QString colorName,
                                         int index, int& setCounter, int& position)
{
    // Each part is moved into the set only if it holds something, and is emptied at once so that
    // its limits do not reappear in the next set.
    bool filled = false;
    if (anyCIELab(lab)) {
        set.assign_CIELabTolerances(lab);
        lab = et::CIELabTolerances();
        filled = true;
    }
    if (custom.size_CustomRange() > 0) {
        set.assign_CustomTolerances(custom);
        custom.clear_CustomRange();
        filled = true;
    }
    if (density.size_DensityTolerance() > 0) {
        set.assign_DensityTolerances(density);
        density.clear_DensityTolerance();
        filled = true;
    }
    // Reached for instance by a ΔLab with all limits at 0. Returning before the counter rises
    // keeps the tolerance sets numbered without a gap; the specification left in `set` is replaced
    // at the next close.
    if (!filled)
        return;
    // setCounter is the index of this set within the colour, starting at 0, so it is raised after
    // use. The reset follows the assignment, as it would otherwise clear what is to be stored.
    qcSet.assign_ToleranceSet(std::size_t(setCounter), set);
    ++setCounter;
    set.reset();
    qcSet.set_ColorName(wideText(colorName));
    qcSet.set_Name(wideText(QStringLiteral("R%1").arg(index)));
    // The whole QCSet is stored again at the same position after each tolerance set, so the last
    // call leaves the complete one. `position` is read but not advanced here. An index of 7 gives
    // the name "R7".
    resource.assign_QCSet(std::size_t(position), qcSet);
}

// A resource without QCSets counts as success and leaves the processor untouched. False means that
// marshalling failed, and then nothing has been handed to the processor either.
bool ColorLibraryFile::_storeTolerancing(CxfProcessor& processor, const et::OmbrelTolerancing& resource)
{
    if (resource.size_QCSet() == 0)
        return true;
    std::string xml;
    if (resource.marshal(&xml) != lmx::ELMX_OK)
        return false;
    // The document takes the element itself: drop an XML declaration, whatever its form.
    xml = withoutXmlDeclaration(xml);
    cc::CustomResources custom;
    cc::inner_CustomResources& entry = custom.append_inner_CustomResources();
    entry.set_Namespace(et::OmbrelTolerancingNamespace);
    entry.set_Name("et:OmbrelTolerancing");
    entry.set_Content(xml);
    processor.assign_CustomResources(custom);
    return true;
}

// --- reading -----------------------------------------------------------------------

EFilter ColorLibraryFile::_toleranceFilter(const ColorSpecification& specification)
{
    // Polarisation is asked first and wins over any filter text. The attribute is compared as
    // text, so only the exact "true" counts.
    if (specification.devicePolarization() == QLatin1String("true"))
        return FilterM3;
    return FilterFromCxF3FilterName(specification.deviceFilterType());
}

// Looks up the text after the last "_", so a key ending in "_G7Gray" is looked up as "G7Gray".
// Without a "_" the search gives -1 and the whole key is used. Callers take 0 to mean no tolerance
// type.
int ColorLibraryFile::_toleranceKindOfKey(const QString& key)
{
    return Tolerance::ToleranceType(key.mid(key.lastIndexOf(QLatin1Char('_')) + 1));
}

// The counterpart of customEntries: the second value is kept for G7Gray and becomes the
// wavelength, cut to a whole number, for dSpectralDensity. For other kinds it is dropped, as the
// writer merely repeats the limit there. Conditions are left to the caller.
Tolerance ColorLibraryFile::_customTolerance(int kind, const Tolerance& answer)
{
    Tolerance tolerance;
    tolerance.SetToleranceType(Tolerance::EToleranceType(kind));
    tolerance.SetValue(1, answer.GetValue(1));
    if (kind == Tolerance::ToleranceG7Gray)
        tolerance.SetValue(2, answer.GetValue(2));
    else if (kind == Tolerance::ToleranceDSpectralDensity)
        tolerance.SpectralWavelength = int(answer.GetValue(2));
    return tolerance;
}

// Tolerances come out in the key order of the map, not in file order. Four values are copied
// because a limit can have up to three weights; illuminant, observer and filter come from the
// specification and not from the answer.
QList<Tolerance> ColorLibraryFile::_cieLabTolerances(const QMap<QString, Tolerance>& answer,
                                                    const ColorSpecification& specification, bool withCoefficients)
{
    QList<Tolerance> tolerances;
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
        const int kind = _toleranceKindOfKey(it.key());
        if (kind == 0)
            continue;
        Tolerance tolerance;
        tolerance.SetToleranceType(Tolerance::EToleranceType(kind));
        for (int k = 1; k <= 4; ++k)
            tolerance.SetValue(k, it->GetValue(k));
        if (withCoefficients) {
            for (int k = 1; k < Tolerance::CoefficientCount; ++k)
                tolerance.SetCoefficient(k, it->GetCoefficient(k));
        }
        tolerance.IllumObs = specification.IllumObsText();
        tolerance.FilterCategory = _toleranceFilter(specification);
        tolerances.append(tolerance);
    }
    return tolerances;
}

// Compares pointers, not contents, so an equal but separate specification has no identifiers. One
// specification may be listed under several, and all of them are returned.
QStringList ColorLibraryFile::_getIDsForColorSpecification(QSharedPointer<ColorSpecification> specification) const
{
    QStringList ids;
    if (specification.isNull())
        return ids;
    for (auto it = _colorSpecificationIDs.cbegin(); it != _colorSpecificationIDs.cend(); ++it)
        if (it.value() == specification)
            ids.append(it.key());
    return ids;
}

// The walk shared by both _getTolerances overloads. It reads the CIELab tolerances itself and
// leaves to `visit` what differs between the two resources.
template <class Sets, class Visit>
void ColorLibraryFile::_forEachToleranceReference(ColorLibraryColor& color,
                                                  const ColorSpecificationCollection& specifications,
                                                  const QString& objectId, const Sets& sets, bool withCoefficients,
                                                  Visit visit)
{
    const auto named = setsNamed(sets, objectId);
    if (named.begin() == named.end())
        return;
    // The specifications that carry identifiers are those of the file, all in
    // the collection before the first colour: later additions have none.
    if (!_toleranceReferencesMade) {
        _toleranceReferences.clear();
        for (const QSharedPointer<ColorSpecification>& spec : specifications.specifications()) {
            const QStringList ids = _getIDsForColorSpecification(spec);
            if (!ids.isEmpty())
                _toleranceReferences.push_back({spec, spec->IllumObsText(), _toleranceFilter(*spec), ids});
        }
        // A flag and not a test for an empty list, so a file whose specifications have no
        // identifiers is not searched again for each colour.
        _toleranceReferencesMade = true;
    }
    // Every set is asked about every identifier, as one specification can be referred to under
    // several. `lab` is new in each round, so no answer leaks into the next, and `visit` runs even
    // when there are no CIELab tolerances.
    for (const auto& set : named) {
        for (const ToleranceReference& spec : _toleranceReferences) {
            for (const QString& reference : spec.ids) {
                QMap<QString, Tolerance> lab;
                if (set->getCIELabTols(objectId, reference, lab)) {
                    for (const Tolerance& tolerance : _cieLabTolerances(lab, *spec.specification, withCoefficients))
                        color.addTolerance(tolerance);
                }
                visit(*set, reference, spec.illumObs, spec.filter);
            }
        }
    }
}

void ColorLibraryFile::_getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                      QString objectId, const TolerancingSets& sets)
{
    _forEachToleranceReference(color, specifications, objectId, sets, false, [&](auto& set, const QString& reference,
                                                                                const QString& illumObs,
                                                                                EFilter filter) {
        QMap<QString, Tolerance> custom;
        if (set.getCustomTols(objectId, reference, custom)) {
            // "Density Status" and "White Base" belong to the spread-type
            // tolerances of their own tolerance set.
            QMap<QString, Tolerance> conditions;
            // A first pass gathers the conditions, so the result does not depend on whether they
            // sort before or after their tolerance. The text before the last "_" ties them
            // together: "p_Density Status" and "p_White Base" both go to prefix "p".
            for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
                const QString prefix = it.key().left(it.key().lastIndexOf(QLatin1Char('_')));
                if (it.key().endsWith(QLatin1String("_Density Status")))
                    conditions[prefix].DensityStatus = it->DensityStatus;
                else if (it.key().endsWith(QLatin1String("_White Base")))
                    conditions[prefix].WhiteBase = it->WhiteBase;
            }
            for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
                const int kind = _toleranceKindOfKey(it.key());
                if (kind == 0)
                    continue;
                Tolerance tolerance = _customTolerance(kind, *it);
                if (isSpreadKind(Tolerance::EToleranceType(kind))) {
                    // value() answers with a default Tolerance when the set states no conditions,
                    // so its defaults then apply and nothing is inserted in the map.
                    const Tolerance condition =
                        conditions.value(it.key().left(it.key().lastIndexOf(QLatin1Char('_'))));
                    tolerance.DensityStatus = condition.DensityStatus;
                    tolerance.WhiteBase = condition.WhiteBase;
                }
                tolerance.IllumObs = illumObs;
                tolerance.FilterCategory = filter;
                tolerance.TemplateTolerance = false;
                color.addTolerance(tolerance);
            }
        }
        QMap<QString, Tolerance> density;
        if (set.getDensityTols(objectId, reference, density)) {
            // Taken by value, so the conditions can be filled in without changing the map.
            for (Tolerance tolerance : density) {
                tolerance.IllumObs = illumObs;
                tolerance.FilterCategory = filter;
                tolerance.TemplateTolerance = false;
                color.addTolerance(tolerance);
            }
        }
    });
}

void ColorLibraryFile::_getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& specifications,
                                      QString objectId, const QualityControlSets& sets)
{
    _forEachToleranceReference(color, specifications, objectId, sets, true, [&](auto& set, const QString& reference,
                                                                                const QString& illumObs,
                                                                                EFilter filter) {
        // Here a custom tolerance is a single number per key, so it becomes value 1 and no second
        // value or stated condition can be read.
        QMap<QString, double> custom;
        if (set.getCustomTols(objectId, reference, custom)) {
            for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
                const int kind = _toleranceKindOfKey(it.key());
                if (kind == 0)
                    continue;
                Tolerance tolerance;
                tolerance.SetToleranceType(Tolerance::EToleranceType(kind));
                tolerance.SetValue(1, it.value());
                tolerance.IllumObs = illumObs;
                tolerance.FilterCategory = filter;
                tolerance.TemplateTolerance = false;
                if (kind == Tolerance::ToleranceDDensity) {
                    // The number says nothing about density status or white base, so the region in
                    // the preferences decides: Europe and Japan give paper and status E, any other
                    // region absolute and status T. The same file can therefore read differently
                    // under another region.
                    const int region = Preferences().m_Region;
                    const bool paperRelative = region == Preferences::Europe || region == Preferences::Japan;
                    tolerance.WhiteBase = paperRelative ? WhiteBasePaper : WhiteBaseAbsolute;
                    tolerance.DensityStatus = paperRelative ? DensityStatusE : DensityStatusT;
                }
                color.addTolerance(tolerance);
            }
        }
    });
}

} // namespace Ombrel
