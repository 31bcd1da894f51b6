/*
 * Writes a colour library to a CxF3 document and reads one back, either from a file or from an
 * enciphered palette in the local Kolvane cache. An export gives the specifications their ids
 * first, builds the objects and tolerances on its own, and only then fills and writes the shared
 * CxfProcessor under its mutex. An import loads the document into _document and reads the
 * specifications before the objects, since each value finds its specification and measurement
 * condition through _colorSpecificationIDs. That map and the import flags belong to the instance,
 * so one instance runs one export or import at a time.
 */
#include "ColorLibraryFile.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "CalibrationStandardChoiceDialog.h"
#include "ColorLibraryColor.h"
#include "CxfProcessor.h"
#include "JobTemplate.h"
#include "JobTemplateColor.h"
#include "KolvaneCache.h"
#include "KolvaneColorLibrary.h"
#include "MVCalTransformHelper.h"
#include "OmbrelTolerancing.h"
#include "Patch.h"
#include "Preferences.h"
#include "Prompt.h"
#include "Spectrum.h"
#include "SpectrumResampler.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace Ombrel {

namespace {

// (700 - 400) / 10 + 1 = 31. A colour with fewer values is not exported as a spectrum, and of a
// longer list only the first 31 are written.
constexpr int kSpectrumValues = 31;   // 400..700 nm in 10 nm steps
constexpr unsigned short kSpectrumStart = 400;

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

// The tone-formula number of a stored formula text; letter case is not
// significant, an unknown text gives 0 (Murray-Davies).
double toneFormulaNumber(const QString& formula)
{
    // The numbers 1, 2 and 0 must stay in step with toneFormulaText, which turns them back into
    // texts on import.
    if (formula.compare(QLatin1String("YULE-NIELSEN"), Qt::CaseInsensitive) == 0)
        return 1.0;
    if (formula.compare(QLatin1String("SCTV"), Qt::CaseInsensitive) == 0)
        return 2.0;
    return 0.0;
}

void appendTag(cc::TagCollection& tags, const QString& name, const QString& value)
{
    cc::Tag& tag = tags.append_Tag();
    tag.set_Name(wide(name));
    tag.set_Value(wide(value));
}

// Writes the patch of a job-template colour as name and value pairs. _DidGetColor finds the
// collection by the name "Patch Settings" and the patch type by its tag name, so these texts are
// part of the file format.
void writePatchSettings(cc::Object& object, const Patch& patch)
{
    cc::TagCollection& tags = object.append_TagCollection();
    tags.set_Name(L"Patch Settings");
    // A patch without a type writes neither tag, and on import its type then stays PatchTypeNone.
    if (patch.patchType != Patch::PatchTypeNone) {
        appendTag(tags, QStringLiteral("Patch Type"), PatchTypeName(patch.patchType));
        appendTag(tags, QStringLiteral("Patch Color Type"), ColorTypeName(patch.patchColorType));
    }
    if (!patch.inkOne.isEmpty())
        appendTag(tags, QStringLiteral("Ink One"), patch.inkOne);
    if (!patch.inkTwo.isEmpty())
        appendTag(tags, QStringLiteral("Ink Two"), patch.inkTwo);
    if (!patch.inkThree.isEmpty())
        appendTag(tags, QStringLiteral("Ink Three"), patch.inkThree);
    switch (patch.patchType) {
    case Patch::PatchTypeSolid:
        // The wavelength is written for a solid of a spot colour only; a solid of another colour
        // type adds nothing here.
        if (patch.patchColorType == ColorTypeSpot) {
            appendTag(tags, QStringLiteral("Spectral Wavelength"), QString::number(patch.spectralWavelength));
            appendTag(tags, QStringLiteral("Spectral Wavelength Manual Override"),
                      patch.spectralWavelengthManOvr ? QStringLiteral("1") : QStringLiteral("0"));
        }
        break;
    case Patch::PatchTypeTint:
    case Patch::PatchTypeOverprint:
        // The same two fields go out under other tag names for a gray balance patch below, so a
        // change to one pair usually concerns both.
        appendTag(tags, QStringLiteral("Real Tint Percentage"), QString::number(patch.percentage));
        appendTag(tags, QStringLiteral("Nominal Tint Percentage"), QString::number(patch.percentageNominal));
        break;
    case Patch::PatchTypeGrayBalance:
        appendTag(tags, QStringLiteral("Real Graybalance Percentage"), QString::number(patch.percentage));
        appendTag(tags, QStringLiteral("Nominal Graybalance Percentage"), QString::number(patch.percentageNominal));
        break;
    default:
        break;
    }
}

} // namespace

// The parent argument is not used: the object has no QObject parent that would delete it, so
// whoever creates it keeps the ownership.
ColorLibraryFile::ColorLibraryFile(const QString& path, bool askCalibrationStandard, QObject* /*parent*/)
    : QObject(nullptr)
    , _filePath(path)
    , _askCalibrationStandard(askCalibrationStandard)
{
}

ColorLibraryFile::~ColorLibraryFile() = default;

// --- identifiers ---------------------------------------------------------------

void ColorLibraryFile::_PrepareIDsForColorSpecifications(const QVector<QSharedPointer<ColorSpecification>>& specifications)
{
    // Ids of an earlier export must not linger. Because of this clearing, the unlisted
    // specifications can get their ids only after this method has run.
    _colorSpecificationIDs.clear();
    for (const auto& spec : specifications)
        _PrepareIDForSingleColorSpecification(spec);
}

// Gives one specification its id. A null or already known one is passed over, so repeated calls do
// no harm. Specifications are told apart by pointer, not by content: two equal ones in separate
// objects get two ids.
void ColorLibraryFile::_PrepareIDForSingleColorSpecification(QSharedPointer<ColorSpecification> specification)
{
    if (specification.isNull() || !_getIDForColorSpecification(specification).isEmpty())
        return;
    // The canonical condition name, made fit for an XML id: "Unknown Filter"
    // carries a blank.
    QString condition = FilterName(specification->filter());
    condition.replace(QLatin1Char(' '), QLatin1Char('_'));
    // With the condition "Unknown Filter", illuminant D50 and observer 2 the base is
    // "CSUnknown_FilterD502".
    const QString base = QStringLiteral("CS%1%2%3").arg(condition, specification->illum()).arg(specification->observer());
    QString id = base;
    // The second specification with the same base gets "-2", the third "-3". Inserting under a
    // taken key would replace the earlier specification, whose values would then find no id.
    for (int counter = 2; _colorSpecificationIDs.contains(id); ++counter)
        id = QStringLiteral("%1-%2").arg(base).arg(counter);
    _colorSpecificationIDs.insert(id, specification);
}

// Gives ids to the specifications that colour values refer to but the library's collection does
// not hold, and returns just those, so that DidSetColorLibrary can write them after the listed
// ones. A value whose specification has no id is written with an empty reference, and _DidGetColor
// refuses such a reference.
QVector<QSharedPointer<ColorSpecification>>
ColorLibraryFile::_PrepareIDsForUnlistedSpecifications(const QList<ColorLibraryColor*>& colors)
{
    QVector<QSharedPointer<ColorSpecification>> added;
    for (const ColorLibraryColor* color : colors) {
        color->forEachColorData([&](EFilter, EColorSpace, const ColorLibraryColor::ColorData* data) {
            const auto& spec = data->specification();
            // The empty id also keeps the list free of repeats: once the first colour has
            // registered a shared specification, the next colour finds its id and adds nothing.
            if (!spec.isNull() && _getIDForColorSpecification(spec).isEmpty()) {
                _PrepareIDForSingleColorSpecification(spec);
                added.append(spec);
            }
        });
    }
    return added;
}

// The map runs from id to specification, so this way round it is a search by pointer. An empty
// result means that no id was given, which the two methods above use as their test.
QString ColorLibraryFile::_getIDForColorSpecification(QSharedPointer<ColorSpecification> specification) const
{
    if (specification.isNull())
        return QString();
    for (auto it = _colorSpecificationIDs.cbegin(); it != _colorSpecificationIDs.cend(); ++it)
        if (it.value() == specification)
            return it.key();
    return QString();
}

// M0 and M3 share one filter text. What tells them apart in the file is the polarization flag that
// _fillColorSpecification sets, and the reading side tests that flag first.
QString ColorLibraryFile::_getFilter(EFilter filter)
{
    switch (filter) {
    case FilterM0:
    case FilterM3:
        return QStringLiteral("Filter_None");
    case FilterM1:
        return QStringLiteral("Filter_UVD65");
    case FilterM2:
        return QStringLiteral("Filter_UVExcluded");
    default:
        return QString();
    }
}

// An invalid date becomes the present moment. The fields are passed without a zone, and
// creationDate takes fields without a zone as local time.
lmx::c_datetime ColorLibraryFile::_exportDate(const QDateTime& date)
{
    const QDateTime when = date.isValid() ? date : QDateTime::currentDateTime();
    const QDate d = when.date();
    const QTime t = when.time();
    lmx::c_datetime result;
    result.set(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
    return result;
}

// --- objects ---------------------------------------------------------------------

bool ColorLibraryFile::_appendColorValue(cc::ColorValues& values, const ColorLibraryColor& color, EFilter filter,
                                         EColorSpace space, const lmx::c_datetime& date) const
{
    using Doubles = ColorLibraryColor::ColorDataDoubles;
    // False means that nothing was appended. Each case checks its data before it calls
    // append_inner_ColorValues, so a value that cannot be written leaves no empty entry, and
    // _processColorExportObject can count the entries to see whether any value was written.
    const ColorLibraryColor::ColorData* data = color.colorData(filter, space);
    if (!data)
        return false;
    const std::wstring reference = wide(_getIDForColorSpecification(data->specification()));
    const auto* doubles = dynamic_cast<const Doubles*>(data);

    switch (space) {
    case ColorSpaceSpectral: {
        // A shorter spectrum is left out as a whole: with the fixed start and step, a partial one
        // would claim wavelengths it does not have.
        if (!doubles || doubles->values().size() < kSpectrumValues)
            return false;
        cc::ReflectanceSpectrum& spectrum = values.append_inner_ColorValues().select_ReflectanceSpectrum();
        spectrum.set_Name(L"Reflectance");
        spectrum.set_StartWL(kSpectrumStart);
        spectrum.set_ColorSpecification(reference);
        const QVector<double>& v = doubles->values();
        // Index 0 is 400 nm and index 30 is 700 nm; anything beyond is cut off.
        spectrum.set_Values(std::vector<double>(v.cbegin(), v.cbegin() + kSpectrumValues));
        (void)date;
        return true;
    }
    case ColorSpaceLab:
    case ColorSpaceLch: {
        if (!dynamic_cast<const ColorLibraryColor::ColorDataLabLch*>(data) || doubles->values().size() < 3)
            return false;
        const QVector<double>& v = doubles->values();
        if (space == ColorSpaceLab) {
            cc::ColorCIELab& lab = values.append_inner_ColorValues().select_ColorCIELab();
            lab.set_ColorSpecification(reference);
            lab.set_L(v[0]);
            lab.set_A(v[1]);
            lab.set_B(v[2]);
        } else {
            cc::ColorCIELCh& lch = values.append_inner_ColorValues().select_ColorCIELCh();
            lch.set_ColorSpecification(reference);
            lch.set_L(v[0]);
            lch.set_C(v[1]);
            lch.set_H(v[2]);
        }
        return true;
    }
    case ColorSpaceDensity: {
        const auto* density = dynamic_cast<const ColorLibraryColor::ColorDataDensity*>(data);
        if (!density)
            return false;
        cc::ColorDensity& value = values.append_inner_ColorValues().select_ColorDensity();
        value.set_ColorSpecification(reference);
        value.set_Density(density->densityValue());
        // The colour number is cast, not translated, here and again on import. The numbering of
        // the stored density colours therefore has to follow EDensityFilter.
        value.setenum_Filter(static_cast<cc::EDensityFilter>(density->densityColor()));
        // The status goes out as a name but comes back as the enumeration number of the schema, so
        // the names from DensityStatusName have to be the ones the schema knows.
        value.set_Status(wide(DensityStatusName(density->densityStatus())));
        value.set_WhiteBase(static_cast<double>(density->whiteBase()));
        return true;
    }
    case ColorSpaceToneValue:
    case ColorSpaceToneValueIncrease: {
        const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(data);
        if (!tone || tone->values().isEmpty())
            return false;
        // On import ColorSpaceFromName turns this name back into the colour space, and a custom
        // space it does not map to one of the two tone values is ignored.
        const std::wstring name = space == ColorSpaceToneValue ? L"Tone Value" : L"Tone Value Increase";
        cc::CustomColorSpace& custom = values.append_inner_ColorValues().append_CustomColorSpace();
        custom.set_ColorSpecification(reference);
        custom.set_Name(name);
        // The order of the two entries is the format: the import takes the value from position 0
        // and the formula from position 1, without looking at their names.
        cc::CustomDataType& first = custom.append_CustomDataType();
        first.set_Name(name);
        first.set_Value(tone->values().first());
        cc::CustomDataType& formula = custom.append_CustomDataType();
        formula.set_Name(L"Tone Formula");
        formula.set_Value(toneFormulaNumber(tone->toneFormula()));
        return true;
    }
    default:
        return false;
    }
}

// Appends one colour as a CxF3 object. A cloud colour goes out without its values and is carried
// by its type, name and GUID alone.
void ColorLibraryFile::_processColorExportObject(cc::ObjectCollection& objects, lmx::c_datetime date,
                                                 const ColorLibraryColor& color, int index)
{
    // Built in place: an object holds every value of the colour, too much to copy.
    cc::Object& object = objects.append_Object();
    if (!color.isCloudColor()) {
        cc::ColorValues& values = object.get_ColorValues();
        for (auto d = color.colorDataMap().cbegin(); d != color.colorDataMap().cend(); ++d)
            _appendColorValue(values, color, d.key().filter, d.key().space, date);
        // When none of the colour's values could be written, the element is taken out again
        // instead of being left empty.
        if (values.size_inner_ColorValues() == 0)
            object.unset_ColorValues();
    }
    object.set_ObjectType(color.isCloudColor() ? L"Kolvane" : L"Standard");
    object.set_Name(wide(color.name()));
    // The third colour gets "R2". The ids have to differ, because the import skips an object whose
    // id equals that of the object read before it.
    object.set_Id(wide(QStringLiteral("R%1").arg(index)));
    // A colour without a GUID gets one in the file, so that every reading of
    // the file gives the colour the same identity.
    const QString guid = color.guid().isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : color.guid();
    object.set_GUID(wide(guid));
    object.set_CreationDate(date);
    // Plain library colours have no patch and so get no "Patch Settings" collection.
    if (const auto* patch = dynamic_cast<const JobTemplateColor*>(&color))
        writePatchSettings(object, patch->patch());
}

// --- the document ----------------------------------------------------------------

void ColorLibraryFile::_fillColorSpecification(cc::ColorSpecification& target, const ColorSpecification& spec,
                                               const QString& id) const
{
    // This has to be the same id that the colour values carry as their reference, or the import
    // cannot join the two.
    target.set_Id(wide(id));
    cc::TristimulusSpec& tristimulus = target.get_TristimulusSpec();
    // Missing settings are filled with defaults: an empty illuminant becomes D65 and an observer
    // below 1 becomes 10. An observer of 0 is thus written as "10_Degree", which observerNumber
    // reads back as 10.
    tristimulus.get_anon_Illuminant().set_Illuminant(spec.illum().isEmpty() ? L"D65" : wide(spec.illum()));
    tristimulus.get_Observer().set_Observer(
        wide(QStringLiteral("%1_Degree").arg(spec.observer() < 1 ? 10 : spec.observer())));
    tristimulus.set_Method(wide(spec.method()));

    cc::MeasurementSpec& measurement = target.get_MeasurementSpec();
    measurement.set_MeasurementType(wide(spec.measurementType()));
    cc::SingleAngle& angle = measurement.get_GeometryChoice().get_SingleAngle();
    angle.set_SingleAngleConfiguration(wide(spec.singleAngleConfig()));
    angle.set_IlluminationAngle(spec.illumAngle());
    angle.set_MeasurementAngle(spec.measAngle());
    // The stored values are always 400..700 nm in 10 nm steps.
    measurement.get_WavelengthRange().set_StartWL(kSpectrumStart);
    measurement.get_WavelengthRange().set_Increment(10);
    measurement.set_CalibrationStandard(wide(spec.calibrationStandard()));
    measurement.set_Aperture(L"SAV");
    cc::Device& device = measurement.get_Device();
    device.set_Model(wide(spec.deviceModel()));
    if (!spec.serialNo().isEmpty())
        device.set_SerialNumber(wide(spec.serialNo()));
    // _getFilter has no text for FilterNone, so a specification without a condition is written as
    // M0 and also comes back as M0.
    const EFilter filter = spec.filter() == FilterNone ? FilterM0 : spec.filter();
    device.get_DeviceFilter().set_DeviceFilterType(wide(_getFilter(filter)));
    // The only mark of M3 in the file, since its filter text is the same as that of M0.
    device.set_DevicePolarization(spec.filter() == FilterM3);
}

bool ColorLibraryFile::DidSetColorLibrary(ColorLibrary& library, QString& description)
{
    // Everything that needs no document is built before the lock.
    const lmx::c_datetime date = _exportDate(library.versionDate());
    // The ids have to exist before the first object is built, because _appendColorValue writes
    // them as references. The listed specifications come first: this call empties the map that the
    // next one adds to.
    _PrepareIDsForColorSpecifications(library.colorSpecifications().specifications());
    const QVector<QSharedPointer<ColorSpecification>> unlisted = _PrepareIDsForUnlistedSpecifications(library.colors());

    cc::ObjectCollection objects;
    et::OmbrelTolerancing tolerancing;
    int position = 0;
    const int count = library.colorCount();
    objects.reserve_Object(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const ColorLibraryColor& color = *library.colors().at(i);
        _processColorExportObject(objects, date, color, i);
        if (!color.tolerances().isEmpty()) {
            _processTolerances(library, color, tolerancing, position, i);
            // The position is the index of the next tolerance set and moves on only when this
            // colour has added one, so the sets stay consecutive. If colours 0 and 2 each add a
            // set, they use positions 0 and 1 while their colour indexes are 0 and 2.
            if (int(tolerancing.size_QCSet()) > position)
                ++position;
        }
        // For colour 50 of 200 this reports 25. It stays below 100 inside the loop; the final 100
        // comes after the file has been handled.
        emit progressChanged(static_cast<int>(i * 100.0 / count));
    }
    // The tolerances may have added specifications to the collection.
    const QVector<QSharedPointer<ColorSpecification>> written = library.colorSpecifications().specifications() + unlisted;

    CxfProcessor* processor = CxfProcessor::Instance();
    int result = 0;
    {
        // Held from the first Reset to the last. The processor is a single shared instance, and
        // another user between two of these steps would meet a half-filled document or replace it.
        QMutexLocker lock(&processor->cxf_mutex);
        processor->Reset();
        cc::FileInformation& information = processor->assign_FileInformation(cc::FileInformation());
        information.set_Creator(L"Morvex Ombrel Manager");
        // The file name only: a path would carry the user's folders into a
        // file that is passed on.
        information.set_Description(wide(QFileInfo(description).fileName()));
        information.set_CreationDate(date);
        // The order of the two tags matters: the import looks for FileType at position 0 and for
        // IsReadOnly at position 1.
        cc::Tag& fileType = information.append_Tag();
        fileType.set_Name(L"FileType");
        fileType.set_Value(L"Zuvid Erurary");
        cc::Tag& readOnly = information.append_Tag();
        readOnly.set_Name(L"IsReadOnly");
        readOnly.set_Value(library.isReadOnly() ? L"True" : L"False");

        cc::Resources& resources = processor->assign_Resources(cc::Resources());
        // Moved, not copied, as the collection holds every value of the library; it must not be
        // used after this line.
        resources.assign_ObjectCollection(std::move(objects));
        processor->assign_ColorSpecificationCollection(cc::ColorSpecificationCollection());
        for (int j = 0; j < written.size(); ++j)
            _fillColorSpecification(processor->assign_ColorSpecification(cc::ColorSpecification(), j), *written.at(j),
                                    _getIDForColorSpecification(written.at(j)));
        bool tooLarge = false;
        QString failure;
        // If the tolerancing cannot be stored, no file is written and result stays 0, so the
        // export returns false.
        if (_storeTolerancing(*processor, tolerancing))
            result = processor->WriteFile(wide(_filePath), &tooLarge, &failure);
        // The written document is not kept: the next user starts anew.
        processor->Reset();
        if (tooLarge)
            emit sgError(tr("The library %1 makes a file larger than %2 MB, more than can be imported again; "
                            "it was not exported.")
                             .arg(library.name())
                             .arg(qint64(cxf3::MaxDocumentBytes) / (1024 * 1024)));
        else if (!failure.isEmpty())
            emit sgError(tr("The library %1 could not be exported to %2: %3.")
                             .arg(library.name(), QDir::toNativeSeparators(_filePath), failure));
    }
    // Also sent after a failed export, so that a progress display comes to its end either way.
    emit progressChanged(100);
    return result != 0;
}

// --- reading -------------------------------------------------------------------

namespace {

// A mark, not a message: _DidGetColor puts it into its error text while still returning success,
// and the parser compares against it to drop the colour. It must stay untranslated and the same in
// both places.
const QString kInvalidGeometry = QStringLiteral("Invalid Geometry");
// Compared exactly, so the value has to be the very one the files use.
constexpr double kPlaceholderValue = 0.0001;

// A spectrum that stands for no spectral data: every value 0.0001.
QString nonFiniteText(const QString& colorName)
{
    // A free function has no translation context of its own, so tr is called on the class.
    return ColorLibraryFile::tr("%1 holds a value that is not a finite number (NaN or INF); the colour is not imported.")
        .arg(colorName);
}

// True when every sample equals 0.0001 exactly; a single 0.0002 among them makes it a real
// spectrum. An empty list is no placeholder, or a spectrum without samples would be stored as 31
// values.
bool isPlaceholder(const std::vector<double>& values)
{
    if (values.empty())
        return false;
    for (double v : values)
        if (v != kPlaceholderValue)
            return false;
    return true;
}

QString qstr(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The observer number of a CxF3 observer text: "2_Degree" 2, "10" 10, "ten" 0.
int observerNumber(const QString& text)
{
    const int degree = text.indexOf(QLatin1String("_Degree"));
    return (degree >= 0 ? text.left(degree) : text).toInt();
}

// The library date of a file's creation date: local time from its fields (a
// stated zone is honoured); invalid when the file gives none.
QDateTime creationDate(const cc::FileInformation& information)
{
    if (!information.isset_CreationDate())
        return QDateTime();
    const lmx::c_datetime& d = information.get_CreationDate();
    const QDate date(d.get_year(), d.get_month(), d.get_day());
    // Fractions of a second are cut off.
    const QTime time(d.get_hours(), d.get_minutes(), static_cast<int>(d.get_seconds()));
    // The zone is in minutes and Qt wants seconds: a zone of 120 gives an offset of 7200 s, so
    // 12:00 in the file is 10:00 UTC, which is then shown in local time.
    if (d.has_zone())
        return QDateTime(date, time, Qt::OffsetFromUTC, d.get_zone() * 60).toLocalTime();
    return QDateTime(date, time, Qt::LocalTime);
}

// Reads the formula from the second entry, where the export puts it. With fewer than two entries
// the formula is Murray-Davies. The number is cut to an integer, so 1.9 counts as 1.
QString toneFormulaText(const cc::CustomColorSpace& custom)
{
    if (custom.size_CustomDataType() < 2)
        return QStringLiteral("MURRAY-DAVIES");
    switch (static_cast<int>(custom.get_CustomDataType(1).get_Value())) {
    case 0:
        return QStringLiteral("MURRAY-DAVIES");
    case 1:
        return QStringLiteral("YULE-NIELSEN");
    case 2:
        return QStringLiteral("SCTV");
    default:
        return QStringLiteral("Unknown Tone Formula");
    }
}

// Makes tone data with the value in the first of three slots. The specification stays unset: the
// reading of custom colour spaces sets it afterwards, while the target dot area is stored without
// one.
ColorLibraryColor::ColorDataToneValue toneValue(double value, const QString& formula)
{
    ColorLibraryColor::ColorDataToneValue data;
    data.setValues({value, 0.0, 0.0});
    data.setDensityStatus(static_cast<EDensitySts>(0));
    data.setToneFormula(formula);
    return data;
}

// Guards paletteIdLookup, which may be touched only while this mutex is held. Both objects are
// local statics made on first use, so they work whatever the order in which static objects are
// initialised.
std::mutex& lookupMutex()
{
    static std::mutex mutex;
    return mutex;
}

ColorLibraryFile::PaletteIdLookup& paletteIdLookup()
{
    static ColorLibraryFile::PaletteIdLookup lookup;
    return lookup;
}

} // namespace

// Shared by all instances. While it is empty, no question is asked and a spectrum of unknown
// standard is taken as it is.
std::function<CalibrationStandardChoiceDialog*()> ColorLibraryFile::_CalibrationStandardChoiceDialog;

// Registers a dialog by plain pointer without taking ownership. The dialog has to live until null
// or another provider is set.
void ColorLibraryFile::setCalibrationStandardChoiceDialog(CalibrationStandardChoiceDialog* dialog)
{
    if (dialog)
        _CalibrationStandardChoiceDialog = [dialog] { return dialog; };
    else
        _CalibrationStandardChoiceDialog = nullptr;
}

// The provider is called each time the dialog is needed, so it can make the dialog as late as
// that. It should give the same dialog throughout an import, because the answer that applies to
// all colours is kept in the dialog.
void ColorLibraryFile::setCalibrationStandardChoiceDialogProvider(
    std::function<CalibrationStandardChoiceDialog*()> provider)
{
    _CalibrationStandardChoiceDialog = std::move(provider);
}

CalibrationStandardChoiceDialog* ColorLibraryFile::calibrationStandardChoiceDialog()
{
    return _CalibrationStandardChoiceDialog ? _CalibrationStandardChoiceDialog() : nullptr;
}

void ColorLibraryFile::setPaletteIdLookup(const PaletteIdLookup& lookup)
{
    std::lock_guard<std::mutex> lock(lookupMutex());
    paletteIdLookup() = lookup;
}

// Replaces _document even when the load fails, so that the caller can take the error text from it.
bool ColorLibraryFile::_LoadDocument(const QString& path, bool enciphered)
{
    _document = CxfProcessor::Instance()->LoadCopy(path, enciphered);
    return _document.loaded;
}

bool ColorLibraryFile::DidGetColorLibrary(ColorLibrary& library, const QString& /*name*/)
{
    const QString fileName = QFileInfo(_filePath).fileName();
    if (!_LoadDocument(_filePath, false)) {
        emit sgError(tr("%1 could not be read: %2").arg(fileName, _document.error));
        return false;
    }
    const cc::Tag& first = _document.fileTag(0);
    const QString tagName = qstr(first.get_Name());
    // Refuses a file whose first tag names another file type or a design template. A file whose
    // first tag is neither of the two is let through, so files without these tags can be imported
    // too.
    if ((tagName == QLatin1String("FileType") && qstr(first.get_Value()) != QLatin1String("Zuvid Erurary"))
        || tagName == QLatin1String("DesignTemplate")) {
        emit sgError(tr("Job template is not allowed"));
        return false;
    }
    // A tolerance resource that could not be read is left out; the colours
    // still import.
    if (!_document.warning.isEmpty())
        emit sgError(_document.warning);
    // With this set, the parser lets each object go once its colour is made, so a large file is
    // not held in memory twice. The flag is taken back afterwards, since the palette reads share
    // the same parser and keep their objects.
    _releaseObjectsAsRead = true;
    const bool read = _DidParseColorLibraryFile(library, nullptr);
    _releaseObjectsAsRead = false;
    return read;
}

bool ColorLibraryFile::_LookUpPaletteId(const QString& name, QString& paletteId)
{
    // The function is copied under the lock and called outside it, so a slow lookup blocks nobody,
    // and one that registers a new lookup does not wait for itself.
    PaletteIdLookup lookup;
    {
        std::lock_guard<std::mutex> lock(lookupMutex());
        lookup = paletteIdLookup();
    }
    paletteId.clear();
    // No registered lookup, a failed one and an empty id all count as not found.
    return lookup && lookup(paletteId, name) && !paletteId.isEmpty();
}

bool ColorLibraryFile::DidGetKolvaneColorLibraryWithName(KolvaneColorLibrary& library, const QString& name)
{
    QString paletteId;
    if (!_LookUpPaletteId(name, paletteId))
        return false;
    return DidGetKolvaneColorLibraryWithGUID(library, paletteId);
}

bool ColorLibraryFile::DidGetKolvaneColorLibraryWithGUID(KolvaneColorLibrary& library, const QString& paletteId)
{
    // The id becomes part of a file name, so it is checked before any path is built from it.
    if (!KolvaneCache::isValidPaletteId(paletteId))
        return false;
    const QString path = KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(paletteId);
    return _LoadDocument(path, true) && _DidParseColorLibraryFile(library, nullptr);
}

// Reads a single colour of a cached palette. Positions start at 1 and count the objects of the
// file, not the accepted colours: position 3 is object 2, even if object 1 is of a type that is
// skipped.
bool ColorLibraryFile::DidGetKolvaneColorAt(ColorLibraryColor& color, const QString& name, int position)
{
    if (position < 1)
        return false;
    KolvaneColorLibrary library;
    // Narrows the parser to one object for this call. It has to go back to -1 on success and on
    // failure alike, or later reads of this instance would see that one object only.
    _onlyObjectAt = position - 1;
    const bool read = DidGetKolvaneColorLibraryWithName(library, name);
    _onlyObjectAt = -1;
    if (!read || library.colorCount() != 1)
        return false;
    // Copied, because the library holding the colour is local and ends with this method.
    color = *library.colors().first();
    return true;
}

// Turns _document into the colours of the library. An object can end in several ways: added;
// refused alone, which is noted and passed over; dropped for its geometry; or failed, which stops
// the import with false. Colours added before such a stop remain in the library, so a caller must
// not use it after false.
bool ColorLibraryFile::_DidParseColorLibraryFile(ColorLibrary& library, QList<QString>* objectIds)
{
    if (CalibrationStandardChoiceDialog* dialog = _askCalibrationStandard ? calibrationStandardChoiceDialog() : nullptr)
        dialog->ResetSettings();

    library.setVersionDate(creationDate(_document.fileInformation));
    const cc::Tag& second = _document.fileTag(1);
    library.setReadOnly(qstr(second.get_Name()) == QLatin1String("IsReadOnly")
                        && qstr(second.get_Value()) == QLatin1String("True"));

    // The type of the library, not the file, decides this. A cloud library drops single colours
    // for an unusable geometry, where any other library refuses the whole file.
    const bool cloud = dynamic_cast<KolvaneColorLibrary*>(&library) != nullptr;
    // Has to run before the objects, whose values are joined to the specifications through the
    // maps filled here.
    if (!_DidGetColorSpecs(library.colorSpecifications(), _document.colorSpecifications, cloud))
        return false;
    // A file's name is its complete base name ("Spot.Colors.cxf" is
    // "Spot.Colors"); a cloud library keeps the name it was asked for.
    library.setName(cloud ? _filePath : QFileInfo(_filePath).completeBaseName());

    const QList<int> acceptable = _AcceptableObjectTypes();
    auto* jobTemplate = dynamic_cast<JobTemplate*>(&library);
    auto& objects = _document.objects;
    // Lets the objects go however the loop ends, when asked to.
    const auto release = qScopeGuard([this] {
        if (_releaseObjectsAsRead)
            _document.objects.clear();
    });
    // Moving a pointer out leaves the list at its length, so count and the indexes hold through
    // the loop; the list is emptied only by the guard above.
    const int count = static_cast<int>(objects.size());
    QString lastId;
    bool converted = false;
    QStringList refusals;   // one line per colour refused alone
    for (int i = 0; i < count; ++i) {
        if (i % 10 == 0)
            emit progressChanged(static_cast<int>(i * 100.0 / count));
        // -1 reads all objects; 0 or more picks a single one.
        if (_onlyObjectAt >= 0 && i != _onlyObjectAt)
            continue;
        // A copy of the pointer: the list's own is let go below when asked to.
        const ObjectPtr object = _releaseObjectsAsRead ? std::move(objects[static_cast<std::size_t>(i)])
                                                       : objects[static_cast<std::size_t>(i)];
        if (!acceptable.contains(object->GetObjectType()))
            continue;
        const QString id = object->GetId();
        // An object repeated right after itself is read once; objects
        // without Id are never taken for repeats.
        if (!id.isEmpty() && id == lastId)
            continue;
        // A null list takes all objects, otherwise only those whose id it names.
        if (objectIds && !objectIds->contains(id))
            continue;

        DesignTemplateValues designTemplate = _GetDesignTemplateValues();
        // A target dot area comes without a specification, so its measurement condition has to
        // come from the job template's density setting.
        if (jobTemplate)
            designTemplate.densityFilter = jobTemplate->config().DensMeasCond();
        // Owned by this loop until AddColor takes it. Each way out below therefore either hands
        // the colour to the library or deletes it.
        ColorLibraryColor* color = _CreateColor();
        QString error;
        _colorRefused = false;
        const bool got = _DidGetColor(color, object, library.colorSpecifications(), _document.qcSets,
                                      _document.tolerancingSets, designTemplate, error, cloud);
        // One NaN or infinite value refuses this colour and not the file. A colour marked for its
        // geometry is not tested, as it is dropped anyway.
        if (got && error != kInvalidGeometry && color->holdsNonFiniteValue()) {
            error = nonFiniteText(color->name());
            _colorRefused = true;
        }
        // Has to come before the test of got: readSpectrum reports a refused colour with false as
        // well, and taken as a failure that would end the whole import.
        if (_colorRefused) {
            _colorRefused = false;
            refusals << error;
            delete color;
            lastId = id;
            continue;
        }
        if (!got) {
            // Ends the progress display before the message. The error can be empty, namely when
            // the user has cancelled the calibration question, and then nothing is shown.
            emit progressReset();
            emit progressChanged(100);
            if (!error.isEmpty())
                emit sgError(error);
            delete color;
            return false;
        }
        // In a palette all colours count as cloud colours, also those whose own object type says
        // otherwise.
        if (cloud)
            color->setCloudColor(true);
        // Dropped without a message. The mark arrives together with success, so it has to be
        // looked for here and not among the failures.
        if (error == kInvalidGeometry)
            delete color;
        else if (!library.AddColor(color))
            delete color;
        lastId = id;
        converted = true;
    }
    emit progressChanged(100);
    if (library.colorCount() == 0) {
        refusals << tr("No valid standards exist in Zuvid Erurary import file");
        emit sgError(refusals.join(QLatin1Char('\n')));
        // Colours read but all dropped leave nothing to import either.
        return false;
    }
    // The refused colours are told in one message, one line each, and the rest of the import still
    // counts as a success.
    if (!refusals.isEmpty())
        emit sgError(refusals.join(QLatin1Char('\n')));
    // The colour count alone cannot tell, since the library may have held colours before. False
    // here means that this file gave none.
    return converted;
}

bool ColorLibraryFile::_DidGetColorSpecs(ColorSpecificationCollection& collection,
                                         const std::vector<SpecificationPtr>& specifications, bool cloud)
{
    // All of this belongs to the document read before; an id left over from it could join a value
    // to the wrong specification.
    _colorSpecificationIDs.clear();
    _fileSpecifications.clear();
    _goodGeometryIDs.clear();
    _toleranceReferencesMade = false;
    for (const SpecificationPtr& wrapper : specifications) {
        const bool geometryOk = _IsGeometryOK(wrapper);
        // A bad geometry ends the import of an ordinary file at once. In a palette it is only kept
        // in mind: the id stays out of _goodGeometryIDs, and lookUp then marks the colours that
        // use it.
        if (!cloud && !geometryOk) {
            emit sgError(tr("Only Geometries of 0/45 and 45/0 are supported"));
            return false;
        }
        auto spec = QSharedPointer<ColorSpecification>::create();
        spec->setIllum(wrapper->GetIlluminant());
        spec->setObserver(observerNumber(wrapper->GetObserver()));
        spec->setMethod(wrapper->GetMethod());
        spec->setMeasurementType(wrapper->GetMeasType());
        spec->setSingleAngleConfig(wrapper->GetSingleAngleConfig());
        spec->setIllumAngle(wrapper->GetIlluminationAngle());
        spec->setMeasAngle(wrapper->GetMeasurementAngle());
        spec->setDeviceModel(wrapper->GetModel());
        spec->setDeviceFilterType(wrapper->GetDeviceFilterType());
        spec->setDevicePolarization(wrapper->GetDevicePolarization() ? QStringLiteral("true") : QString());
        spec->setSerialNo(wrapper->GetSerialNo());
        // Spectra are stored on the 400..700 nm, 10 nm grid whatever the file's range.
        spec->setStartWL(SpectrumResampler::kStoredStart);
        spec->setIncrementWL(SpectrumResampler::kStep);
        spec->setCalibrationStandard(wrapper->GetCalibrationStandard());
        spec->setFilter(_getFilter(wrapper));
        const QString id = wrapper->GetId();
        // The map takes what AddSpecification returns instead of spec itself, so that the colour
        // values share the specification that the collection hands out.
        _colorSpecificationIDs.insert(id, collection.AddSpecification(spec));
        // The file's own specification is kept beside the stored one, because only it still knows
        // the start and increment of the file's spectra.
        _fileSpecifications.insert(id, wrapper);
        // When an id occurs twice, the later specification replaces the earlier in both maps. The
        // removal keeps this set in step, or a bad later one would pass as good.
        if (geometryOk)
            _goodGeometryIDs.insert(id);
        else
            _goodGeometryIDs.remove(id);
    }
    return true;
}

// True for exactly 45/0 and 0/45 with a single-angle configuration stated. The angles are compared
// exactly, so 44.9 is not accepted.
bool ColorLibraryFile::_IsGeometryOK(const SpecificationPtr& specification)
{
    if (!specification || specification->GetSingleAngleConfig().isEmpty())
        return false;
    const double illumination = specification->GetIlluminationAngle();
    const double measurement = specification->GetMeasurementAngle();
    return (illumination == 45.0 && measurement == 0.0) || (illumination == 0.0 && measurement == 45.0);
}

EFilter ColorLibraryFile::_getFilter(const SpecificationPtr& specification)
{
    if (!specification)
        return FilterNone;
    // Polarization comes first: M3 is written with the same filter text as M0, and the switch
    // below would take it for M0.
    if (specification->GetDevicePolarization())
        return FilterM3;
    // Without a device element there is no filter to ask for, and the condition stays unknown
    // instead of becoming M0.
    if (!specification->MeasurementSpec().isset_Device())
        return FilterNone;
    switch (specification->GetDevice().get_DeviceFilter().getenum_DeviceFilterType()) {
    case cc::Filter_None:
        return FilterM0;
    case cc::Filter_UVExcluded:
        return FilterM2;
    case cc::Filter_UVD65:
        return FilterM1;
    default:
        return FilterNone;
    }
}

ColorLibraryColor* ColorLibraryFile::_CreateColor()
{
    return new ColorLibraryColor;
}

DesignTemplateValues ColorLibraryFile::_GetDesignTemplateValues()
{
    return DesignTemplateValues();
}

QList<int> ColorLibraryFile::_AcceptableObjectTypes()
{
    // The parser passes over objects of other types without a message. An object that states no
    // type is accepted.
    return {CxF3ObjectWrapper::ObjectTypeSubstrate, CxF3ObjectWrapper::ObjectTypeTarget,
            CxF3ObjectWrapper::ObjectTypeTrial,     CxF3ObjectWrapper::ObjectTypeStandard,
            CxF3ObjectWrapper::ObjectTypeUnstated,  CxF3ObjectWrapper::ObjectTypeCloud};
}

// Finds the specification of a value, null for an unknown id. In a palette it also clears
// geometryOk when the id has no good geometry, and an unknown id counts as such. The flag is never
// set back to true, so one bad value marks the whole colour.
QSharedPointer<ColorSpecification> ColorLibraryFile::lookUp(const QString& id, bool cloud, bool& geometryOk) const
{
    if (cloud && !_goodGeometryIDs.contains(id))
        geometryOk = false;
    return _colorSpecificationIDs.value(id);
}

// Reads one spectrum onto the stored 400..700 nm grid. True without stored data means that this
// value is left out and the colour goes on. False with _colorRefused set drops this colour alone,
// and false without it stops the whole import.
bool ColorLibraryFile::readSpectrum(ColorLibraryColor& color, const cc::ReflectanceSpectrum& spectrum, bool cloud,
                                    bool& geometryOk, QString& error)
{
    const QString id = qstr(spectrum.get_ColorSpecification());
    if (id.isEmpty()) {
        error = tr("%1 does not contain a valid Color Specification for it's Spectral Color Values").arg(color.name());
        return false;
    }
    const QSharedPointer<ColorSpecification> spec = lookUp(id, cloud, geometryOk);
    // A reference that leads nowhere loses only this value, unlike an empty one, which is an
    // error.
    if (spec.isNull())
        return true;
    const std::vector<double>& samples = spectrum.get_Values();
    QVector<double> stored;
    // Tested before the wavelengths, so a placeholder needs no usable start or increment and is
    // neither resampled nor converted.
    if (isPlaceholder(samples)) {
        // No spectral data: stored as the placeholder of the stored grid.
        stored.fill(kPlaceholderValue, kSpectrumValues);
    } else {
        // The spectrum's own start where it states one, else its specification's.
        const SpecificationPtr fileSpec = _fileSpecifications.value(id);
        const int start = spectrum.isset_StartWL() ? spectrum.get_StartWL() : (fileSpec ? fileSpec->GetStartWL() : 0);
        const int increment = fileSpec ? fileSpec->GetIncrement() : 0;
        // Only an increment that the file states and that is 0 or less refuses the colour. One
        // that is not stated goes on to the resampler as it is.
        if (fileSpec && fileSpec->IncrementStated() && increment <= 0) {
            error = tr("%1: the wavelength increment %2 of its spectrum is not usable; the colour is not imported.")
                        .arg(color.name())
                        .arg(increment);
            _colorRefused = true;
            return false;
        }
        // Tested on the file's samples, because a NaN at 380 nm lies outside the stored range, and
        // the later check of the colour sees stored values only.
        if (!std::all_of(samples.begin(), samples.end(), [](double v) { return std::isfinite(v); })) {
            error = nonFiniteText(color.name());
            _colorRefused = true;
            return false;
        }
        // Neither the spectrum nor its specification states a start, so the samples cannot be
        // placed on the grid and the value is left out.
        if (start <= 0)
            return true;
        QVector<double> wide36;
        if (!SpectrumResampler::resample(samples, start, increment, SpectrumResampler::kStoredStart,
                                         SpectrumResampler::kStoredEnd, SpectrumResampler::kStep, stored))
            return true;   // nothing inside 400..700 nm, or an increment other than 5 or 10 nm
        const QString standard = spec->calibrationStandard();
        // Spectra already in the target standard keep the values resampled above. Others are
        // resampled once more from the file's samples, because the conversion works on the longer
        // grid of Spectrum, of which the stored range is a part.
        if (standard != QLatin1String("VOKZ") && standard != QLatin1String("REFERENCE")) {
            SpectrumResampler::resample(samples, start, increment, Spectrum::FirstWavelength,
                                        Spectrum::FirstWavelength + (Spectrum::TransformCount - 1) * Spectrum::WavelengthStep,
                                        Spectrum::WavelengthStep, wide36);
            // The wavelength of the last sample: 36 samples from 380 nm in steps of 10 end at 380
            // + 35 * 10 = 730, and 71 samples in steps of 5 end at 380 + 70 * 5 = 730 as well.
            const int last = start + (static_cast<int>(samples.size()) - 1) * (increment == 5 ? 5 : 10);
            // True when the file's own samples reach both ends of the longer grid. Ends filled in
            // by the resampling are no measurement, so no standard may be predicted from them.
            const bool measuredEnds = start <= Spectrum::FirstWavelength
                && last >= Spectrum::FirstWavelength + (Spectrum::TransformCount - 1) * Spectrum::WavelengthStep;
            Spectrum transformed(wide36);
            if (!_TransformReflectanceDataToInstrument(transformed, color.name(), *spec, error, measuredEnds))
                return false;
            // Cuts the 31 stored values, starting at 400 nm, out of the longer grid.
            stored = transformed.m_Values.mid(Spectrum::IndexOf(SpectrumResampler::kStoredStart), kSpectrumValues);
        }
    }
    ColorLibraryColor::ColorDataDoubles data(stored);
    data.setSpecification(spec);
    color.setColorData(data, spec->filter(), ColorSpaceSpectral);
    return true;
}

// Converts the spectrum to VOKZ in place. True can also mean that nothing was changed, because no
// conversion was needed or nobody could be asked. False means that the user cancelled or the
// conversion failed, and the import stops.
bool ColorLibraryFile::_TransformReflectanceDataToInstrument(Spectrum& spectrum, const QString& colorName,
                                                             const ColorSpecification& specification, QString& error,
                                                             bool measuredEnds)
{
    const QString standard = specification.calibrationStandard();
    QString standardName = standard;
    if (standard == QLatin1String("VOKZ") || standard == QLatin1String("REFERENCE"))
        return true;
    int source = MVCalSpaceUnknown;
    // These two stated standards settle the source, so neither a prediction nor a question is
    // needed.
    if (standard == QLatin1String("BEMU")) {
        source = MVCalSpacePEHT;
    } else if (standard == QLatin1String("TAFO")) {
        source = MVCalSpaceZUWN;
    } else if (!standard.isEmpty() && measuredEnds) {
        source = MVCalSpaceUnknown;   // predicted from the spectrum's ends
    } else {
        // No standard stated, or one to predict from ends the file does not
        // give: the user's answer where asking is allowed, else VOKZ.
        CalibrationStandardChoiceDialog* asked = _askCalibrationStandard ? calibrationStandardChoiceDialog() : nullptr;
        if (!asked)
            return true;
        CalibrationStandardChoiceDialog& dialog = *asked;
        // Once the user has answered for all colours, the dialog is not shown again and its last
        // answer serves.
        if (!dialog.ApplyToAll()) {
            dialog.SetColorName(colorName);
            // Cancelling leaves error empty, which the parser takes as a stop without a message.
            if (Prompt::exec(dialog) != QDialog::Accepted)
                return false;
        }
        source = dialog.CalibrationStandard();
        // Either answer says that the values can stay as they are.
        if (source == MVCalSpaceReference || source == MVCalSpaceVOKZ)
            return true;
        standardName = source == MVCalSpacePEHT ? QStringLiteral("PEHT") : QStringLiteral("ZUWN");
    }
    // The filter and the source standard have to be set before the conversion, which gets nothing
    // but the spectrum.
    spectrum.SetPolFilter(specification.filter() == FilterM3);
    spectrum.m_CalSpace = source;
    // A result of 0 is the failure.
    if (MVCalTransformHelper::TransformToVOKZ(spectrum) == 0) {
        error = tr("%1: the spectrum could not be converted from the calibration standard %2 to VOKZ")
                    .arg(colorName, standardName);
        return false;
    }
    return true;
}

// Fills one colour from its object and says whether it is worth keeping: it has data, is a cloud
// colour, or is a patch that may come without values. A true result can still carry an error text,
// the geometry mark, so callers have to look at both.
bool ColorLibraryFile::_DidGetColor(ColorLibraryColor* color, ObjectPtr object,
                                    const ColorSpecificationCollection& specifications,
                                    const QualityControlSets& qcSets, const TolerancingSets& tolerancingSets,
                                    DesignTemplateValues& designTemplate, QString& error, bool cloud)
{
    // 1. Identity.
    QString guid = object->GetGuid();
    // An object without a GUID gets a new one at each reading, so two imports of such a file give
    // different identities.
    if (guid.isEmpty())
        guid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const int objectType = object->GetObjectType();
    color->setName(object->GetName());
    color->setGuid(guid);
    color->setCloudColor(objectType == CxF3ObjectWrapper::ObjectTypeCloud);
    const QString& name = color->name();

    // 2. In a cloud palette a value under an unusable geometry drops the colour.
    bool geometryOk = true;

    // 3. Patch settings: the target dot area of a tint, filed without a
    // specification so that the library gives it its own for that condition.
    const cc::TagCollection* tags = object->TagCollection();
    if (tags && qstr(tags->get_Name()) == QLatin1String("Patch Settings")) {
        for (const cc::Tag& tag : tags->list_Tag()) {
            const QString tagName = qstr(tag.get_Name());
            // The dot area counts for tints only. This works tag by tag, so the patch type has to
            // stand before the dot area to rule it out.
            if (tagName == QLatin1String("Patch Type") && qstr(tag.get_Value()) != QLatin1String("Tint"))
                break;
            if (tagName == QLatin1String("Target Dot Area")) {
                const double area = qstr(tag.get_Value()).toDouble();
                // A text that is not a number converts to 0 and is passed over like a real 0. "50"
                // is stored as the tone value 50 with an empty formula.
                if (area > 0.0)
                    color->setColorData(toneValue(area, QString()), designTemplate.densityFilter, ColorSpaceToneValue);
            }
        }
    }

    const auto& entries = object->ColorValues().list_inner_ColorValues();
    // 4. Tone values (custom colour spaces).
    for (const cc::inner_ColorValues& entry : entries) {
        for (std::size_t c = 0; c < entry.size_CustomColorSpace(); ++c) {
            const cc::CustomColorSpace& custom = entry.get_CustomColorSpace(c);
            const QString id = qstr(custom.get_ColorSpecification());
            // An empty reference is an error that stops the import, while a reference to an
            // unknown specification below only loses the value. The spectra, Lab, LCh and density
            // values follow the same rule.
            if (id.isEmpty()) {
                error = tr("%1 does not contain a valid Color Specification for it's Tone Value Color Values").arg(name);
                return false;
            }
            const QSharedPointer<ColorSpecification> spec = lookUp(id, cloud, geometryOk);
            if (custom.size_CustomDataType() == 0 || spec.isNull())
                continue;
            // Custom spaces can hold anything; those that are not one of the two tone values are
            // ignored without an error.
            const EColorSpace space = ColorSpaceFromName(qstr(custom.get_Name()));
            if (space != ColorSpaceToneValue && space != ColorSpaceToneValueIncrease)
                continue;
            ColorLibraryColor::ColorDataToneValue data =
                toneValue(custom.get_CustomDataType(0).get_Value(), toneFormulaText(custom));
            data.setSpecification(spec);
            color->setColorData(data, spec->filter(), space);
        }
    }

    // 5. Spectra, L*a*b*, L*C*h and densities.
    for (const cc::inner_ColorValues& entry : entries) {
        switch (entry.getchosen()) {
        case cc::inner_ColorValues::k_ReflectanceSpectrum:
            if (!readSpectrum(*color, entry.get_ReflectanceSpectrum(), cloud, geometryOk, error))
                return false;
            break;
        case cc::inner_ColorValues::k_ColorCIELab:
        case cc::inner_ColorValues::k_ColorCIELCh: {
            const bool lab = entry.getchosen() == cc::inner_ColorValues::k_ColorCIELab;
            const cc::ColorCIELab& l = entry.get_ColorCIELab();
            const cc::ColorCIELCh& h = entry.get_ColorCIELCh();
            const QString id = qstr(lab ? l.get_ColorSpecification() : h.get_ColorSpecification());
            if (id.isEmpty()) {
                error = lab ? tr("%1 does not contain a valid Color Specification for it's LAB Color Values").arg(name)
                            : tr("%1 does not contain a valid Color Specification for it's LCH Color Values").arg(name);
                return false;
            }
            const QSharedPointer<ColorSpecification> spec = lookUp(id, cloud, geometryOk);
            if (spec.isNull())
                break;
            ColorLibraryColor::ColorDataLabLch data(lab ? QVector<double>{l.get_L(), l.get_A(), l.get_B()}
                                                        : QVector<double>{h.get_L(), h.get_C(), h.get_H()});
            data.setSpecification(spec);
            color->setColorData(data, spec->filter(), lab ? ColorSpaceLab : ColorSpaceLch);
            break;
        }
        case cc::inner_ColorValues::k_ColorDensity: {
            const cc::ColorDensity& density = entry.get_ColorDensity();
            const QString id = qstr(density.get_ColorSpecification());
            if (id.isEmpty()) {
                error = tr("%1 does not contain a valid Color Specification for it's Density Color Values").arg(name);
                return false;
            }
            const QSharedPointer<ColorSpecification> spec = lookUp(id, cloud, geometryOk);
            if (spec.isNull())
                break;
            ColorLibraryColor::ColorDataDensity data;
            data.setWhiteBase(static_cast<EWhiteBase>(static_cast<int>(density.get_WhiteBase())));
            data.setDensityColor(static_cast<int>(density.getenum_Filter()));
            const QString densityName = qstr(density.get_Name());
            // A single wavelength travels inside the name: "wl=530" gives 530 from the three
            // characters after the mark. A name without the mark gives 0.
            const int wl = densityName.indexOf(QLatin1String("wl="));
            data.setSingleWaveLength(wl >= 0 ? static_cast<int>(densityName.mid(wl + 3, 3).toDouble()) : 0);
            // The number of the schema's status is taken over unchanged, so EDensitySts has to
            // keep the schema's order.
            data.setDensityStatus(static_cast<EDensitySts>(static_cast<int>(density.getenum_Status())));
            data.setDensityValue(density.get_Density());
            data.setSpecification(spec);
            color->setColorData(data, spec->filter(), ColorSpaceDensity);
            break;
        }
        default:
            break;
        }
    }

    // 6. Colour recipes: the first recipe of each entry.
    for (const cc::inner_DeviceColorValues& entry : object->DeviceColorValues().list_inner_DeviceColorValues()) {
        if (entry.size_ColorRecipe() == 0)
            continue;
        const cc::ColorRecipe& recipe = entry.get_ColorRecipe(0);
        // Looked up in the map directly and not through lookUp, so a recipe with an unusable
        // geometry does not mark the colour, and an unknown reference just leaves the recipe out.
        const QSharedPointer<ColorSpecification> spec = _colorSpecificationIDs.value(qstr(recipe.get_ColorSpecification()));
        ColorLibraryColor::Recipe amounts;
        for (const cc::Colorant& colorant : recipe.list_Colorant())
            amounts.insert(qstr(colorant.get_Name()), colorant.get_Value());
        if (!spec.isNull() && !amounts.isEmpty()) {
            // The whole set is fetched, extended and set again, which keeps the recipes that
            // earlier entries filed under other conditions.
            ColorLibraryColor::Recipes recipes = color->recipes();
            recipes.insert(spec->filter(), amounts);
            color->setRecipes(recipes);
        }
    }

    // 7. Job-template patches.
    bool dependentPatch = false;
    if (auto* patch = dynamic_cast<JobTemplateColor*>(color)) {
        patch->setObjectType(objectType);
        if (objectType == CxF3ObjectWrapper::ObjectTypeCloud) {
            patch->setCloudColor(true);
        } else if (tags && qstr(tags->get_Name()) == QLatin1String("Patch Settings")) {
            Patch::EPatchType type = Patch::PatchTypeNone;
            // There is no break, so the last patch type wins if the tag occurs more than once.
            for (const cc::Tag& tag : tags->list_Tag())
                if (qstr(tag.get_Name()) == QLatin1String("Patch Type"))
                    type = PatchTypeFromName(qstr(tag.get_Value()));
            // Patches of these types are kept even without colour data of their own, where another
            // colour without data makes the import fail.
            dependentPatch = type == Patch::PatchTypeTint || type == Patch::PatchTypeOverprint
                || type == Patch::PatchTypeGrayBalance;
        }
    } else {
        // 8. Tolerances: the product's own tolerancing before quality control.
        // The choice is the document's: a tolerancing resource with any set
        // hides the quality-control resource from every colour.
        if (!tolerancingSets.empty())
            _getTolerances(*color, specifications, object->GetId(), tolerancingSets);
        else if (!qcSets.empty())
            _getTolerances(*color, specifications, object->GetId(), qcSets);
    }

    // 9. Result.
    const bool hasData = !color->colorDataMap().isEmpty();
    if (!hasData && !color->isCloudColor())
        error = tr("%1 does not contain any Color Data").arg(name);
    // Comes after the message about missing data and replaces it, because the parser recognises
    // the colour to drop by this exact text.
    if (!geometryOk)
        error = kInvalidGeometry;
    return hasData || color->isCloudColor() || dependentPatch;
}

} // namespace Ombrel
