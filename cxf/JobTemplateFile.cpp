/*
 * Reads CxF3 documents into a job template and writes a job template back as one. On reading, the
 * first file tag tells a job template from a design template; configuration tags and the design
 * text are parsed before the colours, because the patches and their tolerances depend on both.
 * Each colour then passes through _DidGetColor, which fills in the patch settings first and the
 * tolerances second. _jobTemplate and _designPatchesRead carry the template and the count of
 * repeated names through that pass. On writing, patches and their children become consecutively
 * numbered objects, and the shared processor is filled and written under its lock.
 */
#include "JobTemplateFile.h"

#include "ColorDataDensity.h"
#include "ColorLibraryColor.h"
#include "ColorSpecificationCollection.h"
#include "CxF3ObjectWrapper.h"
#include "CxF3OmbrelTolerancingWrapper.h"
#include "CxfProcessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "OmbrelTolerancing.h"
#include "RepeatedSolidNames.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace Ombrel {

// Marks a design template that has no design id. ParseDesignTemplate sets it before reading the
// items, an id item replaces it, and _DidParseJobTemplateFile refuses a template that still
// carries it.
const QString JobTemplateFile::InvalidDesignTemplate = QStringLiteral("Invalid Velqa Template");

namespace {

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

QString text(const std::wstring& value)
{
    return QString::fromStdWString(value);
}

// Decimal integer of a tag value; 0 when it is none.
int tagInteger(const QString& value)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 25 " gives 25, while "25%" and "12.5" give 0.
    const int number = value.trimmed().toInt(&ok, 10);
    return ok ? number : 0;
}

// A single-precision number with a point, whatever the user's locale; 0 when
// the text is none or out of range.
float decimalNumber(const QString& value)
{
    bool ok = false;
    const float number = value.trimmed().toFloat(&ok);
    return ok ? number : 0.0f;
}

// "Unknown Filter" is what the writer gives for no measurement condition.
EFilter measurementConditionOfTag(const QString& value)
{
    if (value == FilterName(FilterNone))
        return FilterNone;
    return FilterFromName(value);
}

// A percentage list as written: the values separated by single blanks; each
// value above 0 is taken, in order.
QList<int> percentageList(const QString& value)
{
    QList<int> result;
    for (const QString& part : value.split(QLatin1Char(' '))) {
        // "25 50 0" gives 25 and 50: the zeros that percentageText adds as padding drop out again
        // here, so a short list survives export and import. A doubled blank yields an empty part,
        // which counts as 0 and is dropped too.
        const int number = tagInteger(part);
        if (number > 0)
            result.append(number);
    }
    return result;
}

// At least three entries, missing ones as 0, separated by single blanks.
QString percentageText(const QList<int>& values)
{
    QStringList parts;
    // The values 25 and 50 become "25 50 0". A list longer than three is written in full.
    for (int i = 0; i < qMax(3, values.size()); ++i)
        parts.append(QString::number(i < values.size() ? values.at(i) : 0));
    return parts.join(QLatin1Char(' '));
}

// The names of the objects whose Ids are "R<number>" for each number of a
// ","-separated list, joined by ","; numbers that name no object are left out.
QString inkNames(const QString& numbers, const std::vector<std::shared_ptr<const CxF3ObjectWrapper>>& objects)
{
    QStringList names;
    for (const QString& number : numbers.split(QLatin1Char(','))) {
        // The number is not trimmed, so "1, 2" looks for "R1" and "R 2". A number without an
        // object also moves the later names forward: "1,9,3" without an "R9" gives two names, and
        // the ink of "R3" becomes the second.
        const QString id = QLatin1Char('R') + number;
        for (const auto& object : objects) {
            if (object->GetId() == id) {
                names.append(object->GetName());
                // The first object with the Id decides, so each number adds at most one name.
                break;
            }
        }
    }
    return names.join(QLatin1Char(','));
}

// One key and value pair of a design-template text. Only the first "=" separates them, so "a=b=c"
// has the key "a" and the value "b=c".
struct DesignItem
{
    QString key;    // up to the first "="
    QString value;  // from the first "=" to the item's end
};

// The items of a design-template text that hold "=", in order.
QList<DesignItem> designItems(const QString& text)
{
    QList<DesignItem> items;
    for (const QString& item : text.split(QLatin1Char(';'))) {
        // Neither part is trimmed, so a blank after the semicolon stays in the key. The keyword
        // search in ParseDesignTemplate still finds such a key, since it looks for contained text;
        // the whole-key lookup of _findDesignTemplateKeyValue does not.
        const int equals = item.indexOf(QLatin1Char('='));
        if (equals >= 0)
            items.append({item.left(equals), item.mid(equals + 1)});
    }
    return items;
}

} // namespace

JobTemplateFile::JobTemplateFile(const QString& path, bool askCalibrationStandard, QObject* parent)
    : ColorLibraryFile(path, askCalibrationStandard, parent)
{
}

JobTemplateFile::~JobTemplateFile() = default;

// --- reading ---------------------------------------------------------------------

bool JobTemplateFile::DidGetJobTemplate(JobTemplate& jobTemplate, const QString& name)
{
    // The tolerance readers are given a patch but no template, so they reach the configuration
    // through this pointer. It refers to the caller's object, which must outlive the parse.
    _jobTemplate = &jobTemplate;
    // The holder's lock covers the load only; the parse works on the copy.
    if (!_LoadDocument(_filePath, false))
        return false;
    const cc::Tag& first = _document.fileTag(0);
    // A job template needs both the tag name and its value here. For a design template the name is
    // enough at this point; ParseDesignTemplate reads the tag's value later.
    const bool jobTemplateFile = first.get_Name() == L"FileType" && first.get_Value() == L"Job Template";
    if (!jobTemplateFile && first.get_Name() != L"DesignTemplate") {
        emit sgError(QObject::tr("Zuvid erurary is not allowed"));
        return false;
    }
    if (!_DidParseJobTemplateFile(jobTemplate, name, nullptr))
        return false;
    // Renaming has to wait until the parse is done: _readPatches finds the inks of an overprint or
    // grey balance by comparing the patch's name with the names in the design text, and a renamed
    // patch would no longer match.
    _makePatchNamesUnique(jobTemplate.patches());
    return true;
}

void JobTemplateFile::_makePatchNamesUnique(const QList<JobTemplateColor*>& patches)
{
    // The notice is emitted only when at least one patch got a new name, so a template with
    // distinct names passes silently.
    const QList<RepeatedSolidNames::Renaming> renamed = RepeatedSolidNames::makeUnique(patches);
    if (!renamed.isEmpty())
        emit sgNotice(RepeatedSolidNames::notice(renamed));
}

ColorLibraryColor* JobTemplateFile::_CreateColor()
{
    // Colours made here are patches, which is what the casts to JobTemplateColor in _DidGetColor
    // and _getTolerances need; with a plain library colour both would stop early.
    return new JobTemplateColor;
}

QList<int> JobTemplateFile::_AcceptableObjectTypes()
{
    return {CxF3ObjectWrapper::ObjectTypeSubstrate, CxF3ObjectWrapper::ObjectTypeStandard,
            CxF3ObjectWrapper::ObjectTypeCloud};
}

bool JobTemplateFile::_DidGetColor(ColorLibraryColor* color, ObjectPtr object,
                                   const ColorSpecificationCollection& specifications, const QualityControlSets& qcSets,
                                   const TolerancingSets& tolerancingSets, DesignTemplateValues& designTemplate,
                                   QString& error, bool /*cloud*/)
{
    auto* patch = dynamic_cast<JobTemplateColor*>(color);
    if (!patch)
        return false;
    // The base class fills in the colour itself before anything patch-specific is read. It is
    // given false whatever the caller passed for the last argument.
    const bool result = ColorLibraryFile::_DidGetColor(color, object, specifications, qcSets, tolerancingSets,
                                                       designTemplate, error, false);
    // An empty design id means the document is no design template, so the patch is described by
    // the object's own tags instead of the design text.
    if (!designTemplate.designId.isEmpty()) {
        _readPatches(patch, object, designTemplate, _nextDesignOccurrence(*patch, *object));
        // Must follow _readPatches: the tolerances are chosen by the patch colour type set there,
        // and the dot tolerance goes to the tints created there.
        _getTolerances(*color, specifications, object->GetId(), designTemplate);
    } else {
        _readPatches(patch, object);
        // Patches never take the quality-control resource's tolerances.
        if (!tolerancingSets.empty())
            _getTolerances(*patch, specifications, object->GetId(), tolerancingSets);
    }
    // Only the base class's result counts. A colour without patch settings is still accepted and
    // keeps the patch values it had.
    return result;
}

int JobTemplateFile::_nextDesignOccurrence(const JobTemplateColor& patch, const CxF3ObjectWrapper& object)
{
    const EColorType colorType = object.GetColorType();
    if (object.GetObjectType() != CxF3ObjectWrapper::ObjectTypeStandard
        || (colorType != ColorTypeOverprint && colorType != ColorTypeGrayBalance))
        return 0;
    // The count starts at 0 and goes up after it is returned, so three overprints named "Red" get
    // 0, 1 and 2. The colour type is part of the key, so a grey balance of the same name is
    // counted apart. Substrates, solids and the rest get 0 above without being counted.
    return _designPatchesRead[qMakePair(int(colorType), patch.name())]++;
}

void JobTemplateFile::_getTolerances(JobTemplateColor& patch, const ColorSpecificationCollection& specifications,
                                     QString objectId, const TolerancingSets& sets)
{
    // Without a template at hand, a default configuration supplies the conditions.
    const JobTemplateConfig config = _jobTemplate ? _jobTemplate->config() : JobTemplateConfig();
    // Set by _readPatches, which _DidGetColor runs before this method.
    const EColorType colorType = patch.patch().patchColorType;
    // Custom and density tolerances take their density conditions from the template's
    // configuration and only the illuminant and observer from the specification. CIELab tolerances
    // do not go through here: they get their conditions from _cieLabTolerances and only the colour
    // type is added.
    const auto append = [&](Tolerance tolerance, const QString& illumObs) {
        tolerance.IllumObs = illumObs;
        tolerance.FilterCategory = config.DensMeasCond();
        tolerance.DensityStatus = config.DensSts();
        tolerance.WhiteBase = config.WhiteBase();
        tolerance.SetToleranceColorType(colorType);
        tolerance.TemplateTolerance = true;
        patch.addTolerance(tolerance);
    };
    for (const auto& set : setsNamed(sets, objectId)) {
        for (const QSharedPointer<ColorSpecification>& spec : specifications.specifications()) {
            const QString illumObs = spec->IllumObsText();
            // A specification can be known under several IDs and a set refers to it by one of
            // them, so each ID is tried.
            for (const QString& reference : _getIDsForColorSpecification(spec)) {
                QMap<QString, Tolerance> lab;
                if (set->getCIELabTols(objectId, reference, lab)) {
                    // Under the specification the tolerance was written for.
                    for (Tolerance tolerance : _cieLabTolerances(lab, *spec, false)) {
                        tolerance.SetToleranceColorType(colorType);
                        patch.addTolerance(tolerance);
                    }
                }
                QMap<QString, Tolerance> custom;
                if (set->getCustomTols(objectId, reference, custom)) {
                    for (auto it = custom.cbegin(); it != custom.cend(); ++it) {
                        // A key that stands for no tolerance kind gives 0, and its entry is
                        // skipped.
                        const int kind = _toleranceKindOfKey(it.key());
                        if (kind != 0)
                            append(_customTolerance(kind, *it), illumObs);
                    }
                }
                QMap<QString, Tolerance> density;
                if (set->getDensityTols(objectId, reference, density)) {
                    for (const Tolerance& tolerance : density)
                        append(tolerance, illumObs);
                }
            }
        }
    }
}

namespace {

// The colour-difference kind a design template's formula name stands for; 0 for none.
Tolerance::EToleranceType designFormula(const QString& name)
{
    if (name.isEmpty())
        return Tolerance::ToleranceNone;
    // The tests run in this order and the first hit decides, so a name with an asterisk is the
    // plain kind even when it also holds "94" or "00". Without one, "dE2000" gives ToleranceDE00
    // through its "00", and "CMC(2:1)" gives ToleranceDEcmc.
    if (name.contains(QLatin1Char('*')))
        return Tolerance::ToleranceDE;
    if (name.contains(QLatin1String("94")))
        return Tolerance::ToleranceDE94;
    if (name.contains(QLatin1String("00")))
        return Tolerance::ToleranceDE00;
    if (name.contains(QLatin1String("cmc"), Qt::CaseInsensitive))
        return Tolerance::ToleranceDEcmc;
    return Tolerance::ToleranceNone;
}

} // namespace

void JobTemplateFile::_getTolerances(ColorLibraryColor& color, const ColorSpecificationCollection& /*specifications*/,
                                     QString /*objectId*/, DesignTemplateValues values)
{
    auto* patch = dynamic_cast<JobTemplateColor*>(&color);
    if (!patch)
        return;
    const EColorType patchType = patch->patch().patchColorType;
    const bool substrate = patch->objectType() == CxF3ObjectWrapper::ObjectTypeSubstrate;
    // Relies on the four process colours standing next to each other in EColorType, from cyan to
    // black.
    const bool process = patchType >= ColorTypeProcessCyan && patchType <= ColorTypeProcessBlack;
    const bool spot = patchType == ColorTypeSpot;

    // Everything starts at 0, and only the values that apply to this patch's kind are filled in.
    // The calls at the end can therefore name every kind of tolerance, since add skips a value
    // that is not above 0.
    float spotDE = 0, spotDensity = 0, processDE = 0, processDensity = 0, dot = 0, overprintDE = 0, grayDE = 0;
    float substrateDE = 0;
    std::array<float, 3> substrateLab{};
    if (spot) {
        spotDE = values.spotDeltaETolerance;
        spotDensity = values.spotDensityTolerance;
    } else if (patchType == ColorTypeOverprint) {
        overprintDE = values.overprintDeltaETolerance;
    } else if (patchType == ColorTypeGrayBalance) {
        grayDE = values.grayBalanceDeltaETolerance;
    } else if (process) {
        processDE = values.processDeltaETolerance;
        processDensity = values.processDensityTolerance;
        dot = values.dotTolerance;
    }
    // The substrate is recognised by its object type, not by the patch colour type used above, so
    // its values are taken in a step of their own.
    if (substrate) {
        substrateDE = values.substrateDeltaETolerance;
        substrateLab = values.substrateLabTolerances;
        dot = 0;
    }
    const float taken[] = {spotDE, spotDensity, processDE, processDensity, dot, overprintDE, grayDE, substrateDE,
                           substrateLab[0], substrateLab[1], substrateLab[2]};
    // A patch for which the template sets no tolerance leaves here with nothing added.
    if (std::none_of(std::begin(taken), std::end(taken), [](float v) { return v > 0; }))
        return;

    const EColorType toleranceType =
        substrate ? ColorTypeSubstrate
                  : (spot || process || patchType == ColorTypeOverprint || patchType == ColorTypeGrayBalance)
                        ? patchType
                        : ColorTypeNone;
    // A formula name that designFormula does not know gives ToleranceNone, and add then drops the
    // tolerances that depend on it. A process solid with a colour tolerance of 3 and a density
    // tolerance of 0.05 would keep only the density one.
    const Tolerance::EToleranceType formula =
        (substrate || toleranceType != ColorTypeNone) ? designFormula(values.deltaETypeName) : Tolerance::ToleranceNone;

    // The patch's first specification, or the configuration's for a patch without one.
    const QVector<QSharedPointer<ColorSpecification>> specs = patch->ColorSpecifications().specifications();
    const JobTemplateConfig config = _jobTemplate ? _jobTemplate->config() : JobTemplateConfig();
    const QString illumObs = specs.isEmpty() ? config.IllumObs() : specs.first()->IllumObsText();
    const EFilter filter = specs.isEmpty() ? config.ColorMeasCond() : specs.first()->filter();

    // A fresh tolerance for each: nothing carries over from one to the next.
    const auto make = [&](Tolerance::EToleranceType kind, float value) {
        Tolerance tolerance;
        tolerance.SetToleranceType(kind);
        // Value slots count from 1. Most kinds use the first alone; the Lab tolerance below also
        // fills 2 and 3.
        tolerance.SetValue(1, double(value));
        tolerance.IllumObs = illumObs;
        tolerance.FilterCategory = filter;
        tolerance.DensityStatus = DensityStatusA;
        tolerance.WhiteBase = WhiteBaseUnknown;
        tolerance.SetToleranceColorType(toleranceType);
        return tolerance;
    };
    const auto add = [&](Tolerance::EToleranceType kind, float value) {
        if (value > 0 && kind != Tolerance::ToleranceNone)
            patch->addTolerance(make(kind, value));
    };
    add(formula, processDE);
    add(Tolerance::ToleranceDDensity, processDensity);
    add(formula, spotDE);
    add(Tolerance::ToleranceDDensity, spotDensity);
    // Substrate, overprint and grey balance use the plain colour difference whatever formula the
    // template names; only process and spot solids follow the formula.
    add(Tolerance::ToleranceDE, substrateDE);
    // One tolerance carries all three limits, so a single one above 0 is enough to add it and the
    // others go in as they are: "0 1.5 1.5" gives the values 0, 1.5 and 1.5. This is why it does
    // not go through add, which looks at one value only.
    if (substrateLab[0] > 0 || substrateLab[1] > 0 || substrateLab[2] > 0) {
        Tolerance lab = make(Tolerance::ToleranceDLab, substrateLab[0]);
        lab.SetValue(2, double(substrateLab[1]));
        lab.SetValue(3, double(substrateLab[2]));
        patch->addTolerance(lab);
    }
    add(Tolerance::ToleranceDE, overprintDE);
    add(Tolerance::ToleranceDE, grayDE);
    if (dot > 0 && !spot) {
        // The dot tolerance belongs to the tints, so it is added to the children and not to the
        // solid itself. Template type 2 makes it a spread tolerance, any other type a tone-value
        // one.
        const Tolerance tolerance =
            make(values.templateType == 2 ? Tolerance::ToleranceSpread : Tolerance::ToleranceDTVI, dot);
        for (JobTemplateColor* child : patch->childPatches())
            child->addTolerance(tolerance);
    }
}

DesignTemplateValues JobTemplateFile::_GetDesignTemplateValues()
{
    // The values are kept in the member as well as returned.
    _designTemplateValues = ParseDesignTemplate(_document.fileInformation, _document.objects);
    return _designTemplateValues;
}

bool JobTemplateFile::_DidParseJobTemplateFile(JobTemplate& jobTemplate, const QString& /*name*/, QList<QString>* ids)
{
    JobTemplateConfig config;
    // The numbering of repeated names starts anew with each parse. Otherwise a second read through
    // the same object would go on counting and pair patches with the wrong ink lists.
    _designPatchesRead.clear();
    const DesignTemplateValues values = _GetDesignTemplateValues();
    ReadConfigurationTags(_document, config);
    // ReadConfigurationTags has already taken the list when the tag is present; adding the
    // design's values as well would mix two sources.
    if (_document.fileTag(7).get_Name() != L"Tint Percentages") {
        // Process tints when the design counts any, else spot tints.
        const int first = values.processTintCount >= 1 ? 0 : 3;
        // Elements 0 to 2 of tintPercentages are process tints, 3 to 5 spot tints. Two process
        // tints in 25, 50, 75 give 25 and 50; no process tints and three spot tints give elements
        // 3 to 5. The limit of 3 keeps a larger count in the text from running into the other
        // group or past the array.
        const int count = qMin(3, values.processTintCount >= 1 ? values.processTintCount : values.spotTintCount);
        for (int k = first; k < first + count; ++k)
            if (values.tintPercentages[k] > 0)
                config.TintPercentages().append(values.tintPercentages[k]);
    }
    if (_document.fileTag(8).get_Name() != L"Gray Balance Percentages") {
        // The values come in key order, "GB1Value" before "GB2Value", and those that are not whole
        // numbers above 0 are left out.
        for (const QString& value : values.grayBalanceValues) {
            const int percentage = tagInteger(value);
            if (percentage > 0)
                config.GrayBalPercentages().append(percentage);
        }
    }
    // The configuration must be in the template before the colours are parsed, because both
    // _getTolerances overloads read it from there through _jobTemplate. From here on the local
    // copy has no further effect.
    jobTemplate.setConfig(config);
    if (values.designId == InvalidDesignTemplate)
        return false;

    const bool result = _DidParseColorLibraryFile(jobTemplate, ids);

    if (!values.designId.isEmpty()) {
        const int type = values.templateType;
        // Types 0 and 4 are stored as 1; any other number is kept as it is. The tolerances were
        // already chosen by the unchanged number.
        jobTemplate.setTemplateType(type == 0 || type == 4 ? 1 : type);
        jobTemplate.setReadOnly(false);
        // A reference into the template, so the changes below take effect without another
        // setConfig.
        JobTemplateConfig& configured = jobTemplate.config();
        for (const ColorLibraryColor* patch : jobTemplate.colors()) {
            // This copy holds the shared pointers and so keeps the object that "first" refers to
            // alive during the pass.
            const ColorSpecificationCollection specifications = patch->ColorSpecifications();
            if (specifications.specifications().isEmpty())
                continue;
            const ColorSpecification& first = *specifications.specifications().first();
            // These three are set anew by each patch that has a specification, so the last such
            // patch decides. The density condition takes the same filter as the colour condition.
            configured.SetIllumObs(first.IllumObsText());
            configured.SetColorMeasCond(first.filter());
            configured.SetDensMeasCond(first.filter());
            if (!patch->HasDataType(ColorSpaceDensity))
                continue;
            for (EFilter filter : patch->filters()) {
                const auto* density =
                    dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(patch->colorData(filter, ColorSpaceDensity));
                if (!density)
                    continue;
                // Unlike the conditions above, density status and white base are filled in only
                // while still unknown: the first patch that knows them decides, and later ones do
                // not change them.
                if (density->densityStatus() != DensityStatusUnknown && configured.DensSts() == DensityStatusUnknown)
                    configured.SetDensSts(density->densityStatus());
                if (density->whiteBase() != WhiteBaseUnknown && configured.WhiteBase() == WhiteBaseUnknown)
                    configured.SetWhiteBase(density->whiteBase());
            }
        }
    } else if (_document.fileTag(2).get_Name() == L"TemplateType") {
        // Only a document without a design id takes its type from this tag; text that is no whole
        // number gives 0.
        jobTemplate.setTemplateType(tagInteger(text(_document.fileTag(2).get_Value())));
    }
    return result;
}

// --- configuration tags ---------------------------------------------------------

void JobTemplateFile::ReadConfigurationTags(const CxfDocumentCopy& document, JobTemplateConfig& config)
{
    // Each tag counts only at its own position.
    auto tagValue = [&document](std::size_t position, const wchar_t* name, QString* value) {
        // The positions are those at which DidSetJobTemplate writes the tags: ColorMeasCond is the
        // fourth tag, hence 3. A tag with another name at its place is passed over, and the
        // configuration keeps what it had.
        const cc::Tag& tag = document.fileTag(position);
        if (tag.get_Name() != name)
            return false;
        *value = text(tag.get_Value());
        return true;
    };
    QString value;
    if (tagValue(3, L"ColorMeasCond", &value))
        config.SetColorMeasCond(measurementConditionOfTag(value));
    if (tagValue(4, L"DensMeasCond", &value))
        config.SetDensMeasCond(measurementConditionOfTag(value));
    if (tagValue(5, L"DensityStatus", &value))
        config.SetDensSts(DensityStatusFromName(value));
    if (tagValue(6, L"WhiteBase", &value))
        config.SetWhiteBase(WhiteBaseFromName(value));
    // The list is replaced, not extended, so percentages already in the configuration do not
    // remain.
    if (tagValue(7, L"Tint Percentages", &value))
        config.TintPercentages() = percentageList(value);
    if (tagValue(8, L"Gray Balance Percentages", &value))
        config.GrayBalPercentages() = percentageList(value);
    if (tagValue(9, L"Illuminant Observer", &value))
        config.SetIllumObs(value);
}

// --- design templates -------------------------------------------------------------

void JobTemplateFile::_findDesignTemplateKeyValue(const QString& key, const QString& text, QString& foundKey,
                                                  QString& value)
{
    // Whole keys only: "OP10" is no entry of "OP1", "GB1Value" none of "GB1".
    for (const DesignItem& item : designItems(text)) {
        // The search goes on after a match, so of several items with the same key the last one
        // counts. Without a match both results stay untouched; callers pass empty strings and take
        // an empty foundKey to mean there is no such item.
        if (item.key == key) {
            foundKey = item.key;
            value = item.value;
        }
    }
}

DesignTemplateValues JobTemplateFile::ParseDesignTemplate(
    const cc::FileInformation& information, const std::vector<std::shared_ptr<const CxF3ObjectWrapper>>& objects)
{
    DesignTemplateValues values;
    const cc::Tag& first = information.get_Tag(0);
    // Anything but a design template returns here with an empty design id, and the callers use
    // that to tell the two kinds of document apart.
    if (first.get_Name() != L"DesignTemplate")
        return values;
    values.designId = InvalidDesignTemplate;
    const QString designText = text(first.get_Value());

    // Each value is the index of its keyword in the list below, so the two must keep the same
    // order. Tint1 is 12 and Area1 18, each followed by five unnamed values for numbers 2 to 6,
    // which puts TemplateType at 24 and DesignId at 25.
    enum Field { Tints, Spots, Overprints, GrayBalances, DotTol, SpotDE, SpotDNS, ProcDE, ProcDNS, OverDE, BalnDE,
                 SubsDE, Tint1, Area1 = Tint1 + 6, TemplateType = Area1 + 6, DesignId };
    static const QStringList keywords = [] {
        QStringList list{QStringLiteral("tints"),     QStringLiteral("spots"),      QStringLiteral("Overprints"),
                         QStringLiteral("GrayBalances"), QStringLiteral("dottol"),  QStringLiteral("spotDEtol"),
                         QStringLiteral("spotDNStol"), QStringLiteral("procDEtol"), QStringLiteral("procDNStol"),
                         QStringLiteral("overDEtol"), QStringLiteral("balnDEtol"),  QStringLiteral("subsDEtol")};
        for (int i = 1; i <= 6; ++i)
            list << QStringLiteral("tint%1").arg(i);
        for (int i = 1; i <= 6; ++i)
            list << QStringLiteral("area%1").arg(i);
        list << QStringLiteral("Ttype") << QStringLiteral("KSVdesignID");
        return list;
    }();

    // Item keys: a keyword decides by the key alone, so a value may hold any word.
    for (const DesignItem& item : designItems(designText)) {
        // Cut at a second "=", so "tint1=25=x" gives 25. The numbered overprint and grey balance
        // keys further down use the uncut value.
        const QString value = item.value.section(QLatin1Char('='), 0, 0);
        // Tested apart from the keywords, so it has no place in the enumeration and does not end
        // the search below.
        if (item.key.contains(QLatin1String("DEtype")))
            values.deltaETypeName = value;
        int field = -1;
        // The key only has to contain the keyword, with the same case, and the first one in list
        // order wins. A new keyword that is part of another one must therefore come after it.
        for (int k = 0; k < keywords.size() && field < 0; ++k)
            if (item.key.contains(keywords.at(k)))
                field = k;
        switch (field) {
        case Tints: values.processTintCount = tagInteger(value); break;
        case Spots: values.spotTintCount = tagInteger(value); break;
        case Overprints: values.overprintCount = tagInteger(value); break;
        case GrayBalances: values.grayBalanceCount = tagInteger(value); break;
        case DotTol: values.dotTolerance = decimalNumber(value); break;
        case SpotDE: values.spotDeltaETolerance = decimalNumber(value); break;
        case SpotDNS: values.spotDensityTolerance = decimalNumber(value); break;
        case ProcDE: values.processDeltaETolerance = decimalNumber(value); break;
        case ProcDNS: values.processDensityTolerance = decimalNumber(value); break;
        case OverDE: values.overprintDeltaETolerance = decimalNumber(value); break;
        case BalnDE: values.grayBalanceDeltaETolerance = decimalNumber(value); break;
        case SubsDE: {
            // Three numbers are limits for the separate Lab axes, a single one is a colour
            // difference. With any other count the item is ignored and both stay at 0.
            const QStringList parts = value.split(QLatin1Char(' '));
            if (parts.size() == 3) {
                for (int i = 0; i < 3; ++i)
                    values.substrateLabTolerances[i] = decimalNumber(parts.at(i));
            } else if (parts.size() == 1) {
                values.substrateDeltaETolerance = decimalNumber(value);
            }
            break;
        }
        case TemplateType: values.templateType = tagInteger(value); break;
        case DesignId: values.designId = value; break;
        // The distance from the first keyword of the group is the array element: "tint4" is field
        // 15, and 15 - 12 gives element 3, the first spot tint.
        default:
            if (field >= Tint1 && field < Tint1 + 6)
                values.tintPercentages[field - Tint1] = tagInteger(value);
            else if (field >= Area1 && field < Area1 + 6)
                values.tintAreas[field - Area1] = tagInteger(value);
            break;
        }
    }

    // Numbered keys for overprints and grey balances 1 to 9.
    auto enter = [&designText](const QString& key, QMap<QString, QString>& map) {
        QString foundKey, value;
        _findDesignTemplateKeyValue(key, designText, foundKey, value);
        if (!foundKey.isEmpty())
            map.insert(foundKey, value);
    };
    // Stores ink names in place of the object numbers in the text. A key whose numbers match no
    // object is not entered, so to _readPatches it looks the same as a missing one.
    auto enterInks = [&designText, &objects](const QString& key, QMap<QString, QString>& map) {
        QString foundKey, value;
        _findDesignTemplateKeyValue(key, designText, foundKey, value);
        const QString names = foundKey.isEmpty() ? QString() : inkNames(value, objects);
        if (!names.isEmpty())
            map.insert(foundKey, names);
    };
    // The entries keep their text keys, so "GB2", "GB2Value" and "GB2Inks" can be matched by
    // suffix later. With a single digit the key order of the maps is also the number order, which
    // the pairing of repeated names relies on.
    for (int n = 1; n <= 9; ++n) {
        enter(QStringLiteral("OP%1").arg(n), values.overprintNames);
        enterInks(QStringLiteral("OP%1Inks").arg(n), values.overprintInks);
        enter(QStringLiteral("GB%1").arg(n), values.grayBalanceNames);
        enter(QStringLiteral("GB%1Value").arg(n), values.grayBalanceValues);
        enterInks(QStringLiteral("GB%1Inks").arg(n), values.grayBalanceInks);
    }
    return values;
}

// --- patches -------------------------------------------------------------------

bool JobTemplateFile::_setPatch(JobTemplateColor* patch, Patch::EPatchType type, EColorType colorType,
                                QString inkOne, QString inkTwo, QString inkThree, int nominal, int real,
                                double targetDotArea, int spectralWavelength, bool manualOverride)
{
    // Every argument is stored, so empty names and zeros passed in clear what the patch held
    // before. The three ink names are copies belonging to this call and can be moved.
    Patch& p = patch->patch();
    p.patchType = type;
    p.patchColorType = colorType;
    p.inkOne = std::move(inkOne);
    p.inkTwo = std::move(inkTwo);
    p.inkThree = std::move(inkThree);
    p.percentageNominal = nominal;
    p.percentage = real;
    p.targetDotArea = targetDotArea;
    p.spectralWavelength = spectralWavelength;
    p.spectralWavelengthManOvr = manualOverride;
    return true;
}

JobTemplateColor* JobTemplateFile::_newTintColor(QString name, EColorType /*colorType*/, JobTemplateColor& parent)
{
    // The tint is named and attached to its solid here; its colour type and percentages are left
    // to the caller, which sets them through _setPatch.
    auto* tint = new JobTemplateColor;
    tint->setName(name);
    parent.AddChildPatch(tint);
    return tint;
}

bool JobTemplateFile::_readPatches(JobTemplateColor* patch, std::shared_ptr<const CxF3ObjectWrapper> object)
{
    const cc::TagCollection* tags = object ? object->TagCollection() : nullptr;
    // Without a collection of this name the patch is not touched.
    if (!patch || !tags || tags->get_Name() != L"Patch Settings")
        return false;
    Patch::EPatchType type = Patch::PatchTypeNone;
    EColorType colorType = ColorTypeNone;
    QString inks[3];
    int nominal = 0;
    int real = 0;
    double targetDotArea = 0.0;
    int wavelength = 0;
    bool manualOverride = false;
    static const wchar_t* const inkTags[3] = {L"Ink One", L"Ink Two", L"Ink Three"};
    // Tags are recognised by name, so their order does not matter, and a missing one leaves the
    // starting value above. When a tag is repeated its last value counts, except for the ink tags,
    // whose values are joined.
    for (const cc::Tag& tag : tags->list_Tag()) {
        const std::wstring& name = tag.get_Name();
        const QString value = text(tag.get_Value());
        if (name == L"Patch Type")
            type = PatchTypeFromName(value);
        else if (name == L"Patch Color Type")
            colorType = ColorTypeFromName(value);
        else if (name == L"Real Tint Percentage" || name == L"Real Graybalance Percentage")
            real = tagInteger(value);
        else if (name == L"Nominal Tint Percentage" || name == L"Nominal Graybalance Percentage")
            nominal = tagInteger(value);
        else if (name == L"Target Dot Area")
            targetDotArea = decimalNumber(value);
        else if (name == L"Spectral Wavelength")
            wavelength = tagInteger(value);
        else if (name == L"Spectral Wavelength Manual Override")
            manualOverride = tagInteger(value) != 0;
        else
            for (int i = 0; i < 3; ++i)
                if (name == inkTags[i])
                    inks[i] += value;
    }
    return _setPatch(patch, type, colorType, inks[0], inks[1], inks[2], nominal, real, targetDotArea, wavelength,
                     manualOverride);
}

bool JobTemplateFile::_readPatches(JobTemplateColor* patch, std::shared_ptr<const CxF3ObjectWrapper> object,
                                   DesignTemplateValues& values, int occurrence)
{
    if (!patch || !object)
        return true;
    const QString name = patch->name();
    const int objectType = object->GetObjectType();
    if (objectType == CxF3ObjectWrapper::ObjectTypeSubstrate) {
        _setPatch(patch, Patch::PatchTypePaper, ColorTypeSubstrate, QString(), QString(), QString(), 0, 0, 0.0, 0,
                  false);
        return true;
    }
    // Objects of other kinds, such as clouds, keep the patch settings they had.
    if (objectType != CxF3ObjectWrapper::ObjectTypeStandard)
        return true;

    const EColorType colorType = object->GetColorType();
    auto solidWithTints = [&](int firstElement) {
        _setPatch(patch, Patch::PatchTypeSolid, colorType, name, QString(), QString(), 0, 0, 0.0, 0, false);
        // The group of three starts at element 0 for process colours and at 3 for spot colours; a
        // percentage of 0 makes no tint. "Cyan" with 25 gives a child named "Cyan_25%" whose first
        // ink is "Cyan", with 25 as both nominal and real percentage and the area at the same
        // index as target.
        for (int k = firstElement; k < firstElement + 3; ++k) {
            const int percentage = values.tintPercentages[k];
            if (percentage <= 0)
                continue;
            JobTemplateColor* tint =
                _newTintColor(QStringLiteral("%1_%2%").arg(name).arg(percentage), colorType, *patch);
            _setPatch(tint, Patch::PatchTypeTint, colorType, name, QString(), QString(), percentage, percentage,
                      static_cast<double>(values.tintAreas[k]), 0, false);
        }
    };
    // The inks of an overprint or grey balance: the ink list entered under the
    // key that names the patch, plus "Inks". Of several keys naming it, in key
    // order, the n-th patch of the name takes the n-th; patches beyond the last
    // key take the first, as a lone patch does. Empty when there is none.
    auto inksOf = [&name, occurrence](const QMap<QString, QString>& names, const QMap<QString, QString>& inks,
                                      QString* key) {
        QStringList keys;
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (it.value() == name)
                keys.append(it.key());
        }
        // If "OP1" and "OP4" both name the patch, occurrences 0, 1 and 2 take "OP1", "OP4" and
        // "OP1" again. The chosen key is handed back because the grey balance value is looked up
        // by it.
        if (keys.isEmpty())
            return QStringList();
        *key = keys.value(occurrence, keys.first());
        const QString list = inks.value(*key + QLatin1String("Inks"));
        // Splitting an empty text would give a list with one empty name, and the caller's test for
        // missing inks would fail.
        return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
    };

    switch (colorType) {
    case ColorTypeSpot:
        solidWithTints(3);
        break;
    case ColorTypeProcessCyan:
    case ColorTypeProcessMagenta:
    case ColorTypeProcessYellow:
    case ColorTypeProcessBlack:
        solidWithTints(0);
        break;
    case ColorTypeOverprint:
    case ColorTypeGrayBalance: {
        const bool overprint = colorType == ColorTypeOverprint;
        QString key;
        const QStringList inks = overprint ? inksOf(values.overprintNames, values.overprintInks, &key)
                                           : inksOf(values.grayBalanceNames, values.grayBalanceInks, &key);
        // Without an ink list the patch keeps its settings; no overprint or grey balance with
        // blank inks is made.
        if (inks.isEmpty())
            break;
        const QString inkTwo = inks.size() > 1 ? inks.at(1) : QString();
        const QString inkThree = inks.size() > 2 ? inks.last() : QString();
        // For the key "GB2" this reads "GB2Value". An overprint has no percentage, and a grey
        // balance without a readable value gets 0.
        const int nominal = overprint ? 0 : tagInteger(values.grayBalanceValues.value(key + QLatin1String("Value")));
        _setPatch(patch, overprint ? Patch::PatchTypeOverprint : Patch::PatchTypeGrayBalance, colorType, inks.first(),
                  inkTwo, inkThree, nominal, 0, 0.0, 0, false);
        break;
    }
    default:
        break;
    }
    return true;
}

void JobTemplateFile::PostProcessColorMap(ColorLibrary& library, const QMap<int, ColorLibraryColor*>& colors)
{
    auto asPatch = [](ColorLibraryColor* color) { return dynamic_cast<JobTemplateColor*>(color); };
    // Follows the map's keys, so patches are handed over for renaming in that order.
    QList<JobTemplateColor*> inOrder;
    for (ColorLibraryColor* color : colors) {
        if (JobTemplateColor* patch = asPatch(color))
            inOrder.append(patch);
    }
    // Each solid name, and each tint name under a solid, is unique from here
    // on: a tint finds its solid by name.
    _makePatchNamesUnique(inOrder);
    // Collected in a pass of its own, after the renaming, because a tint may come before its solid
    // in the map and must find it under its final name.
    QMap<QString, JobTemplateColor*> solids;
    for (ColorLibraryColor* color : colors) {
        JobTemplateColor* patch = asPatch(color);
        if (patch && patch->patch().patchType == Patch::PatchTypeSolid)
            solids.insert(patch->name(), patch);
    }
    // Takes over the colours of the map: each one ends as the child of a solid, in the library, or
    // deleted when the library neither adds nor already holds it. The caller must not delete them
    // again.
    for (ColorLibraryColor* color : colors) {
        JobTemplateColor* patch = asPatch(color);
        if (patch && patch->patch().patchType == Patch::PatchTypeTint) {
            JobTemplateColor* solid = solids.value(patch->patch().inkOne);
            // A tint whose name the solid already has among its children is not attached; it goes
            // to the library as a patch of its own.
            const bool nameTaken = solid && std::any_of(solid->childPatches().cbegin(), solid->childPatches().cend(),
                                                        [patch](const JobTemplateColor* child) {
                                                            return child->name() == patch->name();
                                                        });
            if (solid && !nameTaken && solid->AddChildPatch(patch))
                continue;
            // A tint without its solid stays a patch of the template: nothing
            // the instrument holds is dropped.
        }
        // The base library's AddColor: each patch keeps the specification of
        // its data where the template has none for that condition yet.
        if (!library.ColorLibrary::AddColor(color) && !library.colors().contains(color))
            delete color;
    }
}

// --- writing ---------------------------------------------------------------------

void JobTemplateFile::_processTolerances(JobTemplate& jobTemplate, const JobTemplateColor& patch,
                                         et::OmbrelTolerancing& resource, int& qcSetIndex, int objectNumber)
{
    ColorLibraryFile::_processTolerances(jobTemplate, patch, resource, qcSetIndex, objectNumber);
}

int JobTemplateFile::writePatchObjects(cc::ObjectCollection& objects, const lmx::c_datetime& date,
                                       JobTemplate& jobTemplate, const JobTemplateColor& patch,
                                       et::OmbrelTolerancing& resource, int& qcSetCounter, int objectNumber)
{
    _processColorExportObject(objects, date, patch, objectNumber);
    // qcSetCounter is the index at which the next tolerance set is expected. It moves on only when
    // the resource really grew, so after a patch that wrote nothing the next patch uses the same
    // index.
    if (!patch.tolerances().isEmpty()) {
        _processTolerances(jobTemplate, patch, resource, qcSetCounter, objectNumber);
        // A patch whose tolerances wrote nothing leaves no empty set behind.
        if (int(resource.size_QCSet()) > qcSetCounter)
            ++qcSetCounter;
    }
    // Every patch's children follow it, whatever its type: nothing the
    // template holds is left out of the file.
    int next = objectNumber + 1;
    // Children are numbered right after their parent, each branch to its end: a solid with number
    // 4 and two tints takes 4, 5 and 6 and returns 7, the first free number. The set counter is
    // shared by reference through all levels.
    for (const JobTemplateColor* child : patch.childPatches())
        next = writePatchObjects(objects, date, jobTemplate, *child, resource, qcSetCounter, next);
    return next;
}

bool JobTemplateFile::DidSetJobTemplate(JobTemplate& jobTemplate, QString& description)
{
    const lmx::c_datetime date = _exportDate(jobTemplate.versionDate());
    // IDs are prepared before the first object is written, here for the template's own
    // specifications and below for the unlisted ones. Both groups are later stored under the ID
    // that _getIDForColorSpecification gives.
    _PrepareIDsForColorSpecifications(jobTemplate.colorSpecifications().specifications());
    // Data of children and of patches cloned from elsewhere may name
    // specifications the template's collection does not hold.
    QList<ColorLibraryColor*> allPatches;
    // A std::function because the lambda has to call itself to reach children at any depth.
    std::function<void(JobTemplateColor*)> gather = [&](JobTemplateColor* patch) {
        allPatches.append(patch);
        for (JobTemplateColor* child : patch->childPatches())
            gather(child);
    };
    const QList<JobTemplateColor*> patches = jobTemplate.patches();
    for (JobTemplateColor* patch : patches)
        gather(patch);
    const QVector<QSharedPointer<ColorSpecification>> unlisted = _PrepareIDsForUnlistedSpecifications(allPatches);

    et::OmbrelTolerancing resource;
    resource.set_Name(wide(jobTemplate.name()));
    int qcSetCounter = 0;
    cc::ObjectCollection objects;
    int objectNumber = 0;
    for (int i = 0; i < patches.size(); ++i) {
        // The number continues from one patch to the next, so it is unique across the whole file,
        // children included.
        objectNumber =
            writePatchObjects(objects, date, jobTemplate, *patches.at(i), resource, qcSetCounter, objectNumber);
        // Four patches report 0, 25, 50 and 75; the 100 comes after the file has been dealt with.
        emit progressChanged(static_cast<int>(i * 100.0 / patches.size()));
    }
    // The tolerance writer may have added specifications to the collection.
    const QVector<QSharedPointer<ColorSpecification>> written =
        jobTemplate.colorSpecifications().specifications() + unlisted;

    const JobTemplateConfig& config = jobTemplate.config();
    // The order is part of the format, since the reader looks for each tag at its own index. A new
    // tag belongs at the end; one put in between would make the tags after it unreadable.
    const QList<QPair<const wchar_t*, QString>> tags = {
        {L"FileType", QStringLiteral("Job Template")},
        {L"IsReadOnly", jobTemplate.isReadOnly() ? QStringLiteral("True") : QStringLiteral("False")},
        {L"TemplateType", QString::number(jobTemplate.templateType())},
        {L"ColorMeasCond", FilterName(config.ColorMeasCond()).trimmed()},
        {L"DensMeasCond", FilterName(config.DensMeasCond()).trimmed()},
        {L"DensityStatus", DensityStatusName(config.DensSts()).trimmed()},
        {L"WhiteBase", WhiteBaseName(config.WhiteBase()).trimmed()},
        {L"Tint Percentages", percentageText(config.TintPercentages())},
        {L"Gray Balance Percentages", percentageText(config.GrayBalPercentages())},
        {L"Illuminant Observer", config.IllumObs().trimmed()},
    };

    CxfProcessor* processor = CxfProcessor::Instance();
    int result = 0;
    {
        // The processor is one shared instance that holds the document while it is built, so the
        // lock has to last from Reset until WriteFile is done. Objects and tolerances were
        // prepared before it and are only handed over here.
        QMutexLocker lock(&processor->cxf_mutex);
        processor->Reset();
        cc::FileInformation& information = processor->assign_FileInformation(cc::FileInformation());
        information.set_Creator(L"Morvex Ombrel Manager");
        // The file name only, as in a colour-library file: a path would carry
        // the user's folders into a file that is passed on.
        information.set_Description(wide(QFileInfo(description).fileName()));
        for (const auto& tag : tags) {
            cc::Tag& written = information.append_Tag();
            written.set_Name(tag.first);
            written.set_Value(wide(tag.second));
        }
        cc::Resources& resources = processor->assign_Resources(cc::Resources());
        // The collection is moved into the document and must not be used after this line.
        resources.assign_ObjectCollection(std::move(objects));
        processor->assign_ColorSpecificationCollection(cc::ColorSpecificationCollection());
        for (int j = 0; j < written.size(); ++j) {
            const ColorSpecification& spec = *written.at(j);
            cc::ColorSpecification& target = processor->assign_ColorSpecification(cc::ColorSpecification(), j);
            // The fallbacks below must come after this call, as they adjust what it has filled in.
            _fillColorSpecification(target, spec, _getIDForColorSpecification(written.at(j)));
            // A job template's fallbacks for what its specification leaves open.
            cc::MeasurementSpec& measurement = target.get_MeasurementSpec();
            if (spec.measurementType().isEmpty())
                measurement.set_MeasurementType(L"Spectrum_Reflectance");
            if (spec.singleAngleConfig().isEmpty())
                measurement.get_GeometryChoice().get_SingleAngle().set_SingleAngleConfiguration(L"Annular");
            // No measurement condition is expressed by leaving the device filter out of the file
            // altogether.
            if (spec.filter() == FilterNone)
                measurement.get_Device().unset_DeviceFilter();
        }
        bool tooLarge = false;
        QString failure;
        // The file is written only once the tolerances are stored in the document. If that fails,
        // result stays 0 and the method returns false.
        if (_storeTolerancing(*processor, resource))
            result = processor->WriteFile(wide(_filePath), &tooLarge, &failure);
        // Tested first, so a document over the size limit gets its own message even when a failure
        // text is set as well.
        if (tooLarge)
            emit sgError(tr("The job template %1 makes a file larger than %2 MB, more than can be imported again; "
                            "it was not exported.")
                             .arg(jobTemplate.name())
                             .arg(qint64(cxf3::MaxDocumentBytes) / (1024 * 1024)));
        else if (!failure.isEmpty())
            emit sgError(tr("The job template %1 could not be exported to %2: %3.")
                             .arg(jobTemplate.name(), QDir::toNativeSeparators(_filePath), failure));
    }
    // Sent after a failed export too, so a progress display reaches its end either way; success is
    // told by the return value alone.
    emit progressChanged(100);
    return result != 0;
}

} // namespace Ombrel
