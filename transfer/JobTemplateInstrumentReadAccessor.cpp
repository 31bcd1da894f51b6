/*
 * Reads one job template off the instrument into a JobTemplate. The template named in the passed
 * object is selected first, since the commands that follow carry no template name; its type and
 * configuration come next, then its inks and patches. Each patch is kept twice under one key, as a
 * Patch in _patchTypes and as a colour row of the base class, and _DidGetColors joins the two at
 * the end. The data steps between add to the rows through the base class's queries, and the
 * density step also corrects the patches. A reply outside the words or range of its slot ends the
 * read through fail().
 */
#include "JobTemplateInstrumentReadAccessor.h"

#include "DataSourceListValues.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "LibraryFileManager.h"
#include "InstrumentSelection.h"
#include "InstrumentSource.h"
#include "RecordVocabulary.h"
#include "ReplyReader.h"

#include <QMetaEnum>
#include <QUuid>


// Shared by the count check of the patch listing and the data queries further down, so that they
// address the same kind of item.
const LibraryInstrumentReadAccessor::QueryFamily JobTemplateInstrumentReadAccessor::Family{
    QStringLiteral("PATCH"), true, true};

namespace {

using ColorDataDensity = Ombrel::ColorLibraryColor::ColorDataDensity;

// The percentages of a configuration reply: whole numbers from 0 to 100, one
// blank between two; 0 is a place left empty. Nothing when any part is not
// such a number.
std::optional<QList<int>> percentages(const QString& reply)
{
    // A single bad part refuses the whole reply, so a half-read list of percentages never reaches
    // the configuration.
    const std::optional<QVector<qint64>> read = ReplyReader::integers(reply, 0, 100);
    if (!read)
        return std::nullopt;
    QList<int> values;
    for (const qint64 value : *read) {
        // Dropping the zeros closes the gaps: "25 50 0 75" gives 25, 50, 75, so an index into the
        // result is not the place on the instrument.
        if (value > 0)
            values << int(value);
    }
    return values;
}

// The words of a job template's slots besides those of its colour records:
// the process tool types (the key names of DataSourceListValues::
// ProcessToolTypes), the patch types, and an ink's colour response ("C",
// "M", "Y", "K", or the wavelength of a spot ink; empty: none). A reply that
// is none of its slot's words fails the read.
const QStringList& processToolTypes()
{
    // Built once, on the first call, from the enum itself: a key added to the enum is accepted
    // here without a second list to maintain.
    static const QStringList words = [] {
        const QMetaEnum types = QMetaEnum::fromType<DataSourceListValues::ProcessToolTypes>();
        QStringList keys;
        for (int i = 0; i < types.keyCount(); ++i)
            keys << QString::fromLatin1(types.key(i));
        return keys;
    }();
    return words;
}

const QStringList& patchTypes()
{
    // The words are spelled by PatchTypeName, whose counterpart PatchTypeFromName turns the
    // accepted word back into a type in _DidGetPatchTypes.
    static const QStringList words = [] {
        QStringList names;
        for (const auto type : {Ombrel::Patch::PatchTypePaper, Ombrel::Patch::PatchTypeSolid,
                                Ombrel::Patch::PatchTypeTint, Ombrel::Patch::PatchTypeOverprint,
                                Ombrel::Patch::PatchTypeGrayBalance})
            names << Ombrel::PatchTypeName(type);
        return names;
    }();
    return words;
}

// Wider than what colorTypeOf makes a colour of: "380" is accepted here as a number, yet lies
// outside the wavelengths that make a spot colour.
bool isColorResponse(const QString& reply)
{
    const QString text = reply.trimmed();
    return text.isEmpty() || ReplyReader::word(text, {QStringLiteral("C"), QStringLiteral("M"), QStringLiteral("Y"),
                                                      QStringLiteral("K")})
           || ReplyReader::integer(text, 0, 999).has_value();
}

// The colour type an ink's colour response gives a patch.
Ombrel::EColorType colorTypeOf(const QString& response, Ombrel::Patch::EPatchType patchType, int* wavelength)
{
    // The length tells the two forms apart. "550" gives a spot colour with wavelength 550; "380"
    // is outside 400 to 700 and gives no colour type, though *wavelength still receives 380.
    if (response.size() == 3) {
        *wavelength = response.toInt();
        return *wavelength >= 400 && *wavelength <= 700 ? Ombrel::ColorTypeSpot : Ombrel::ColorTypeNone;
    }
    if (response.size() == 1) {
        static const QString letters = QStringLiteral("CMYK");
        // The place in "CMYK" is the offset from ColorTypeProcessCyan: "Y" is at 2, so the result
        // is ColorTypeProcessCyan + 2. The four process types must therefore stay consecutive and
        // in this order.
        const int i = letters.indexOf(response.at(0));
        return i < 0 ? Ombrel::ColorTypeNone : Ombrel::EColorType(Ombrel::ColorTypeProcessCyan + i);
    }
    // Reached with an empty response, which is also what the ink map gives for an ink it does not
    // hold; the patch type's own name then decides. *wavelength is left as the caller set it.
    return Ombrel::ColorTypeFromName(Ombrel::PatchTypeName(patchType));
}

} // namespace

JobTemplateInstrumentReadAccessor::JobTemplateInstrumentReadAccessor(InstrumentSource& instrument)
    : LibraryInstrumentReadAccessor(instrument, nullptr)
{
}

JobTemplateInstrumentReadAccessor::~JobTemplateInstrumentReadAccessor() = default;

// The caller must have set the template's name, which is all that says what to read. The steps run
// in a fixed order and the first failure ends them, so after false the object may already hold a
// version, a type or a configuration and must not be used as a read template.
bool JobTemplateInstrumentReadAccessor::DidGetLibrary(Ombrel::JobTemplate& jobTemplate)
{
    const QString name = jobTemplate.name();
    setReadItem(name, tr("the job template"));
    if (!_DidSelectLibrary(name))
        return false;
    jobTemplate.setVersion(QStringLiteral("FirmwareSource"));
    Ombrel::JobTemplateConfig config;
    if (!_DidGetJobTemplateType(jobTemplate) || !_DidGetJobTemplateConfiguration(config, name))
        return false;
    jobTemplate.setConfig(config);
    // Kept for _DidGetReflectanceData, which receives only a name and takes its measurement
    // condition from here. It has to be set before the data steps run.
    _jobTemplateConfig = config;
    return _DidGetPatchTypes(name) && _DidPrepareGetLibrary(jobTemplate) && _DidGetColors(jobTemplate, name);
}

bool JobTemplateInstrumentReadAccessor::_DidSelectLibrary(const QString& name)
{
    // Every later read addresses the template the instrument has selected:
    // only once it names this one is anything read.
    QString why;
    if (InstrumentSelection::select(InstrumentList::Kind::JobTemplate, name, &why))
        return true;
    // A lost connection takes precedence over the reason select() gave, so the user is told of the
    // cause rather than of a failed selection.
    return fail(name, InstrumentSelection::selectCommand(InstrumentList::Kind::JobTemplate),
                ReplyReader::isConnected() ? why : tr("the instrument is no longer connected."));
}

bool JobTemplateInstrumentReadAccessor::_DidGetJobTemplateType(Ombrel::JobTemplate& jobTemplate)
{
    const QString line = QStringLiteral("JOBTEMPLATE GET PROCESSTOOLTYPE");
    QString reply;
    if (!ask(line, jobTemplate.name(), reply))
        return false;
    // An empty answer is told apart from an unknown word, so that the message does not quote an
    // empty text.
    if (reply.isEmpty())
        return fail(jobTemplate.name(), line, tr("the instrument did not report the template's type."));
    const std::optional<QString> word = ReplyReader::word(reply, processToolTypes());
    if (!word)
        return fail(jobTemplate.name(), line, tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
    const QMetaEnum types = QMetaEnum::fromType<DataSourceListValues::ProcessToolTypes>();
    // The word has passed the list made from this same enum's keys, so keyToValue finds it and
    // does not fall back to -1.
    jobTemplate.setTemplateType(types.keyToValue(word->toLatin1().constData()));
    return true;
}

// Fills the configuration value by value and returns at the first one that fails, leaving the rest
// untouched. DidGetLibrary hands the configuration to the template only after true, so a
// half-filled one goes no further.
bool JobTemplateInstrumentReadAccessor::_DidGetJobTemplateConfiguration(Ombrel::JobTemplateConfig& config,
                                                                        const QString& name)
{
    if (!_DidSelectLibrary(name))
        return false;
    // One buffer shared by the lambdas below: value() leaves the raw reply in it, and
    // percentagesOf, word and condition interpret it right after. Another query in between would
    // overwrite it.
    QString reply;
    // Every configuration value must be answered.
    auto value = [&](const char* what) {
        const QString line = QStringLiteral("JOBTEMPLATE GET ") + QLatin1String(what);
        if (!ask(line, name, reply))
            return false;
        return !reply.isEmpty() || fail(name, line, tr("the instrument did not report the configuration."));
    };
    auto percentagesOf = [&](const char* what, QList<int>& into) {
        if (!value(what))
            return false;
        const std::optional<QList<int>> read = percentages(reply);
        if (!read)
            return fail(name, QStringLiteral("JOBTEMPLATE GET ") + QLatin1String(what),
                        tr("the instrument did not report the configuration."));
        // Appends and does not replace, so the caller must pass a configuration whose lists it
        // wants extended; DidGetLibrary passes a newly made one.
        into << *read;
        return true;
    };
    if (!percentagesOf("TINT", config.TintPercentages()) || !percentagesOf("GRAYBALANCE", config.GrayBalPercentages()))
        return false;
    // A word is a value only when it is one of its slot's words.
    auto word = [&](const char* what, const QStringList& words, QString* read) {
        if (!value(what))
            return false;
        const std::optional<QString> known = ReplyReader::word(reply, words);
        if (!known)
            return fail(name, QStringLiteral("JOBTEMPLATE GET ") + QLatin1String(what),
                        tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
        *read = *known;
        return true;
    };
    QString read;
    if (!word("ILLUMOBS", RecordVocabulary::illuminantObservers(), &read))
        return false;
    config.SetIllumObs(read);
    // A measurement condition is a number of the instrument's conditions.
    auto condition = [&](const char* what, Ombrel::EFilter* filter) {
        if (!value(what))
            return false;
        // The number is the enum's own value, so "2" becomes EFilter(2); the configuration
        // receives it only after this check.
        const std::optional<qint64> read = ReplyReader::integer(reply, 0, 99);
        if (!read)
            return fail(name, QStringLiteral("JOBTEMPLATE GET ") + QLatin1String(what),
                        tr("\"%1\" is not a measurement condition.").arg(reply.left(20)));
        *filter = Ombrel::EFilter(*read);
        return true;
    };
    Ombrel::EFilter colorCondition = Ombrel::FilterM0;
    if (!condition("COLORMEASCONDITION", &colorCondition))
        return false;
    config.SetColorMeasCond(colorCondition);
    Ombrel::EFilter densityCondition = Ombrel::FilterM0;
    if (!condition("DENSITYMEASCONDITION", &densityCondition))
        return false;
    config.SetDensMeasCond(densityCondition);
    if (!word("DENSITYSTATUS", RecordVocabulary::densityStatuses(), &read))
        return false;
    config.SetDensSts(Ombrel::DensityStatusFromName(read));
    if (!word("WHITEBASE", RecordVocabulary::whiteBases(), &read))
        return false;
    config.SetWhiteBase(Ombrel::WhiteBaseFromName(read));
    return true;
}

// Lists the inks before the patches, because a patch gets its colour type from the response of its
// first ink. It must run before the data steps, which work on the rows and patches made here.
bool JobTemplateInstrumentReadAccessor::_DidGetPatchTypes(const QString& name)
{
    int patchCount = 0;
    bool answered = false;
    const QString countLine = QStringLiteral("JOBTEMPLATE GET NUMPATCHES");
    if (!readCount(countLine, name, MaxColors, &patchCount, &answered))
        return false;
    // A count that was not answered is a failure and not a zero; otherwise a template whose
    // patches are unknown would be read as an empty one.
    if (!answered)
        return fail(name, countLine, tr("the instrument did not report the patches."));
    if (!confirmCount(Family, patchCount, name))
        return false;
    // The listing asks some dozen values of each patch, each twice.
    reserveColors(patchCount, 24);
    int inkCount = 0;
    // Unlike the patch count, a missing answer is not treated as a failure here. With no inks
    // listed, colorTypeOf falls back to the patch type of each patch.
    if (!readCount(QStringLiteral("JOBTEMPLATE GET NUMINKS"), name, MaxInks, &inkCount, &answered))
        return false;

    // Ink name -> colour response ("C", "M", "Y", "K" or a wavelength of three digits).
    QMap<QString, QString> inks;
    QString reply;
    // Inks and patches are numbered from 1 in the commands.
    for (int j = 1; j <= inkCount; ++j) {
        if (!ask(commandLine(QStringLiteral("JOBTEMPLATE GET "), "INKNAME", j), name, reply))
            return false;
        // Ink names travel escaped like the patch names they are matched with.
        const std::optional<QString> ink = ReplyReader::name(reply);
        if (!ink)
            return fail(name, commandLine(QStringLiteral("JOBTEMPLATE GET "), "INKNAME", j), nameRefusal());
        const QString responseLine = commandLine(QStringLiteral("JOBTEMPLATE GET "), "COLORRESPONSE", j);
        if (!ask(responseLine, name, reply))
            return false;
        if (!isColorResponse(reply))
            return fail(name, responseLine, tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
        // Keyed by the decoded name, since the patches refer to their inks by name. If two inks
        // share a name, the later response replaces the earlier one.
        inks.insert(*ink, reply.trimmed());
    }

    // Ink name -> the response the solids listed so far give it.
    QMap<QString, QString> solids;
    // The keys run in step with the patch numbers: with a first key of 100, patch 1 gets 100 and
    // patch 3 gets 102. As QMap sorts by key, walking the rows later gives the instrument's order.
    int key = firstColorKey(QStringLiteral("job_templates_colors"));
    for (int i = 1; i <= patchCount; ++i, ++key) {
        if (!nextItem())
            return false;
        // Each call overwrites the shared reply, so its result must be used before the next one.
        // That is why the names below are read in pairs, get() and then nameOf() with the same
        // query word.
        auto get = [&](const char* what) {
            return ask(commandLine(QStringLiteral("PATCH GET "), what, i), name, reply);
        };
        // A name of the patch's: the name reply decoded, or the read fails.
        auto nameOf = [&](const char* what, QString* value) {
            const std::optional<QString> read = ReplyReader::name(reply);
            if (!read)
                return fail(name, commandLine(QStringLiteral("PATCH GET "), what, i), nameRefusal());
            *value = *read;
            return true;
        };
        Ombrel::Patch patch;
        if (!get("NAME") || !nameOf("NAME", &patch.name))
            return false;
        if (!askGuid(Line(commandLine(QStringLiteral("PATCH GET "), "GUID", i)), name, &patch.guid))
            return false;
        if (!get("FILETYPE"))
            return false;
        const std::optional<QString> fileType = ReplyReader::word(reply, RecordVocabulary::fileTypes());
        if (!fileType)
            return fail(name, commandLine(QStringLiteral("PATCH GET "), "FILETYPE", i),
                        tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
        // Any other accepted file type counts as not being a cloud colour.
        patch.isKolvane = *fileType == RecordVocabulary::cloudFileType();
        if (!get("PATCHTYPE"))
            return false;
        // An empty answer: a patch of no type.
        const std::optional<QString> patchType = reply.trimmed().isEmpty() ? std::optional<QString>(QString())
                                                                           : ReplyReader::word(reply, patchTypes());
        if (!patchType)
            return fail(name, commandLine(QStringLiteral("PATCH GET "), "PATCHTYPE", i),
                        tr("\"%1\" is not a word the instrument gives here.").arg(reply.left(40)));
        patch.patchType = Ombrel::PatchTypeFromName(*patchType);
        if (!get("INKONE") || !nameOf("INKONE", &patch.inkOne) || !get("INKTWO") || !nameOf("INKTWO", &patch.inkTwo)
            || !get("INKTHREE") || !nameOf("INKTHREE", &patch.inkThree))
            return false;
        // Only tints and gray balance patches have a percentage to ask for; for the others no
        // command is sent and both percentage fields keep their defaults.
        const char* percentQuery = patch.patchType == Ombrel::Patch::PatchTypeTint          ? "TINTPERCENT"
                                   : patch.patchType == Ombrel::Patch::PatchTypeGrayBalance ? "BALANCEPERCENT"
                                                                                            : nullptr;
        if (percentQuery) {
            if (!get(percentQuery))
                return false;
            const std::optional<qint64> percent = ReplyReader::integer(reply, 0, 100);
            if (!percent)
                return fail(name, commandLine(QStringLiteral("PATCH GET "), percentQuery, i),
                            tr("\"%1\" is not a percentage.").arg(reply.left(20)));
            patch.percentageNominal = int(*percent);
            // The instrument reports a single percentage, so the nominal and the actual value
            // start out equal.
            patch.percentage = patch.percentageNominal;
        }

        int wavelength = 0;
        // The first ink alone decides, for an overprint too. With a response of "550" the patch
        // becomes a spot colour and its spectralWavelength 550; with "M" it becomes process
        // magenta and the wavelength stays 0.
        patch.patchColorType = colorTypeOf(inks.value(patch.inkOne), patch.patchType, &wavelength);
        patch.spectralWavelength = wavelength;
        // Solids record their response by ink name, and tints and overprints look it up, so the
        // order of the list matters. If patch 2 is a solid of an ink with response 550, a tint of
        // that ink at patch 3 gets "550"; a tint listed before its solid gets an empty response.
        switch (patch.patchType) {
        case Ombrel::Patch::PatchTypeSolid:
            if (patch.patchColorType == Ombrel::ColorTypeSpot) {
                patch.inkOneColorResponse = QString::number(patch.spectralWavelength);
                solids.insert(patch.inkOne, patch.inkOneColorResponse);
            } else if (patch.patchColorType >= Ombrel::ColorTypeProcessCyan
                       && patch.patchColorType <= Ombrel::ColorTypeProcessBlack) {
                // The reverse of the letter lookup in colorTypeOf: ColorTypeProcessCyan + 1 gives
                // "M". The range check above keeps the index within the four letters.
                solids.insert(patch.inkOne,
                              QString(QStringLiteral("CMYK").at(patch.patchColorType - Ombrel::ColorTypeProcessCyan)));
            }
            break;
        case Ombrel::Patch::PatchTypeTint:
            patch.inkOneColorResponse = solids.value(patch.inkOne);
            break;
        case Ombrel::Patch::PatchTypeOverprint:
            patch.inkOneColorResponse = solids.value(patch.inkOne);
            patch.inkTwoColorResponse = solids.value(patch.inkTwo);
            break;
        default:
            break;
        }
        // The map holds its own copy, which the density step may still change. The colour
        // therefore gets its patch only in _DidGetColors; setting it here would leave a spot patch
        // with the wrong wavelength.
        _patchTypes.insert(key, patch);
        Ombrel::ColorLibraryColor* color = _CreateColor();
        // A patch without GUID gets a new one on every read.
        color->setGuid(patch.guid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : patch.guid);
        color->setName(patch.name);
        color->setCloudColor(patch.isKolvane);
        // Two numbers belong to a patch: i is its position in the instrument's commands, key finds
        // its row and its entry in _patchTypes. Both containers must use the same key or the join
        // at the end fails.
        addColor(key, QueryColor{i, patch.name, patch.patchColorType, patch.isKolvane}, color);
    }
    return true;
}

bool JobTemplateInstrumentReadAccessor::_DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString&)
{
    // The mark of the template selected on the instrument, read twice; one
    // that does not read, or two reads that disagree, fail the read.
    const std::optional<bool> readOnly = InstrumentSelection::agreedReadOnly(InstrumentList::Kind::JobTemplate);
    if (!readOnly)
        return fail(library.name(), QStringLiteral("JOBTEMPLATE GET READONLY"),
                    ReplyReader::isConnected() ? tr("the read-only mark did not read, or two reads of it disagree.")
                                               : tr("the instrument is no longer connected."));
    // Reached only with an agreed mark; on failure the library's own flag is left as it was.
    library.setReadOnly(*readOnly);
    return true;
}

bool JobTemplateInstrumentReadAccessor::_DidGetReflectanceData(const QString&)
{
    // Spectra are asked for under the template's colour measurement condition, which is known only
    // once DidGetLibrary has stored the configuration.
    return queryReflectance(Family, _jobTemplateConfig.ColorMeasCond());
}

bool JobTemplateInstrumentReadAccessor::_DidGetLabLCHData(const QString&, Ombrel::EColorSpace space)
{
    return queryLabLch(Family, space);
}

bool JobTemplateInstrumentReadAccessor::_DidGetDensityData(const QString&)
{
    // The density rows have to be there before the wavelengths can be exchanged below.
    if (!queryDensity(Family))
        return false;
    // A spot patch holds two wavelengths on the instrument: its ink's response
    // and the one its density (and its density tolerance) was measured at. The
    // local template keeps them where its transfer file writes them from: the
    // ink's response on the density rows, the measured one on the patch.
    for (auto it = _patchTypes.begin(); it != _patchTypes.end(); ++it) {
        Ombrel::Patch& patch = it.value();
        Ombrel::ColorLibraryColor* color = colorAt(it.key());
        // Tints and overprints whose first ink is a spot ink are included, as the test is on the
        // colour type and not on the patch type.
        if (patch.patchColorType != Ombrel::ColorTypeSpot || !color)
            continue;
        // Saved before the exchange, because the patch's field is overwritten at the end. With an
        // ink response of 550 and densities measured at 520, the rows end with 550 and the patch
        // with 520. A second pass over the same rows would swap them back.
        const int inkResponse = patch.spectralWavelength;
        int measuredAt = 0;
        // By measurement condition, ascending.
        color->forEachColorData(
            [&](Ombrel::EFilter, Ombrel::EColorSpace space, Ombrel::ColorLibraryColor::ColorData* held) {
                auto* data = space == Ombrel::ColorSpaceDensity ? dynamic_cast<ColorDataDensity*>(held) : nullptr;
                if (!data)
                    return;
                const int wavelength = data->singleWaveLength();
                // Rows of other density colours, or with a wavelength outside the bounds
                // colorTypeOf uses for a spot ink, keep what they hold and do not count as
                // measured.
                if (data->densityColor() != ColorDataDensity::DensityColorSpot || wavelength < 400
                    || wavelength > 700)
                    return;
                // The first condition wins: with 520 under the lowest and 530 under the next, the
                // patch gets 520, while both rows receive the ink's response.
                if (measuredAt == 0)
                    measuredAt = wavelength;
                data->setSingleWaveLength(inkResponse);
            });
        // Zero means that no row qualified; the patch then keeps its ink's response.
        if (measuredAt != 0)
            patch.spectralWavelength = measuredAt;
    }
    return true;
}

bool JobTemplateInstrumentReadAccessor::_DidGetTVTVIData(const QString&, Ombrel::EColorSpace space)
{
    return queryToneValues(Family, space);
}

bool JobTemplateInstrumentReadAccessor::_DidGetTolerances(const QString&)
{
    return queryTolerances(Family);
}

bool JobTemplateInstrumentReadAccessor::_DidGetColorSpecifications(
    Ombrel::ColorSpecificationCollection& specifications, const QString&)
{
    _PopulateColorSpecifications(specifications);
    return true;
}

bool JobTemplateInstrumentReadAccessor::_DidGetColors(Ombrel::ColorLibrary& library, const QString&)
{
    // Done last, since the density step still looks its colours up by key.
    const QMap<int, Ombrel::ColorLibraryColor*> colors = takeColors();
    // The patches as the steps left them (a spot patch's measured wavelength).
    for (auto it = colors.cbegin(); it != colors.cend(); ++it) {
        // value() gives a default Patch for a key it does not hold, so the rows and _patchTypes
        // must match key by key.
        if (auto* patch = dynamic_cast<Ombrel::JobTemplateColor*>(it.value()))
            patch->setPatch(_patchTypes.value(it.key()));
    }
    // The patches must be set by now, because the linking places tints by their patch type and
    // first ink.
    _PostProcessColorMap(library, colors);
    return true;
}

void JobTemplateInstrumentReadAccessor::_PostProcessColorMap(Ombrel::ColorLibrary& library,
                                                             const QMap<int, Ombrel::ColorLibraryColor*>& colors)
{
    // The job-template linking shared with the file import: tints under the
    // solid of their first ink, every other patch into the template in the
    // instrument's order.
    Ombrel::LibraryFileManager::Instance()->PostProcessColorMap(library, colors);
}

Ombrel::ColorLibraryColor* JobTemplateInstrumentReadAccessor::_CreateColor()
{
    // _DidGetColors depends on this type: for any other colour its cast gives null and the patch
    // would be dropped without an error. The object is allocated here and becomes the caller's.
    return new Ombrel::JobTemplateColor();
}
