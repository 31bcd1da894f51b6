#include "ColorLibraryFile.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"
#include "CxfProcessor.h"
#include "JobTemplateColor.h"
#include "Patch.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutexLocker>
#include <QUuid>

namespace Ombrel {

namespace {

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

void writePatchSettings(cc::Object& object, const Patch& patch)
{
    cc::TagCollection& tags = object.append_TagCollection();
    tags.set_Name(L"Patch Settings");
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
        if (patch.patchColorType == ColorTypeSpot) {
            appendTag(tags, QStringLiteral("Spectral Wavelength"), QString::number(patch.spectralWavelength));
            appendTag(tags, QStringLiteral("Spectral Wavelength Manual Override"),
                      patch.spectralWavelengthManOvr ? QStringLiteral("1") : QStringLiteral("0"));
        }
        break;
    case Patch::PatchTypeTint:
    case Patch::PatchTypeOverprint:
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
    _colorSpecificationIDs.clear();
    for (const auto& spec : specifications)
        _PrepareIDForSingleColorSpecification(spec);
}

void ColorLibraryFile::_PrepareIDForSingleColorSpecification(QSharedPointer<ColorSpecification> specification)
{
    if (specification.isNull() || !_getIDForColorSpecification(specification).isEmpty())
        return;
    // The canonical condition name, made fit for an XML id: "Unknown Filter"
    // carries a blank.
    QString condition = FilterName(specification->filter());
    condition.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString base = QStringLiteral("CS%1%2%3").arg(condition, specification->illum()).arg(specification->observer());
    QString id = base;
    for (int counter = 2; _colorSpecificationIDs.contains(id); ++counter)
        id = QStringLiteral("%1-%2").arg(base).arg(counter);
    _colorSpecificationIDs.insert(id, specification);
}

QVector<QSharedPointer<ColorSpecification>>
ColorLibraryFile::_PrepareIDsForUnlistedSpecifications(const QList<ColorLibraryColor*>& colors)
{
    QVector<QSharedPointer<ColorSpecification>> added;
    for (const ColorLibraryColor* color : colors) {
        color->forEachColorData([&](EFilter, EColorSpace, const ColorLibraryColor::ColorData* data) {
            const auto& spec = data->specification();
            if (!spec.isNull() && _getIDForColorSpecification(spec).isEmpty()) {
                _PrepareIDForSingleColorSpecification(spec);
                added.append(spec);
            }
        });
    }
    return added;
}

QString ColorLibraryFile::_getIDForColorSpecification(QSharedPointer<ColorSpecification> specification) const
{
    if (specification.isNull())
        return QString();
    for (auto it = _colorSpecificationIDs.cbegin(); it != _colorSpecificationIDs.cend(); ++it)
        if (it.value() == specification)
            return it.key();
    return QString();
}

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
    const ColorLibraryColor::ColorData* data = color.colorData(filter, space);
    if (!data)
        return false;
    const std::wstring reference = wide(_getIDForColorSpecification(data->specification()));
    const auto* doubles = dynamic_cast<const Doubles*>(data);

    switch (space) {
    case ColorSpaceSpectral: {
        if (!doubles || doubles->values().size() < kSpectrumValues)
            return false;
        cc::ReflectanceSpectrum& spectrum = values.append_inner_ColorValues().select_ReflectanceSpectrum();
        spectrum.set_Name(L"Reflectance");
        spectrum.set_StartWL(kSpectrumStart);
        spectrum.set_ColorSpecification(reference);
        const QVector<double>& v = doubles->values();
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
        value.setenum_Filter(static_cast<cc::EDensityFilter>(density->densityColor()));
        value.set_Status(wide(DensityStatusName(density->densityStatus())));
        value.set_WhiteBase(static_cast<double>(density->whiteBase()));
        return true;
    }
    case ColorSpaceToneValue:
    case ColorSpaceToneValueIncrease: {
        const auto* tone = dynamic_cast<const ColorLibraryColor::ColorDataToneValue*>(data);
        if (!tone || tone->values().isEmpty())
            return false;
        const std::wstring name = space == ColorSpaceToneValue ? L"Tone Value" : L"Tone Value Increase";
        cc::CustomColorSpace& custom = values.append_inner_ColorValues().append_CustomColorSpace();
        custom.set_ColorSpecification(reference);
        custom.set_Name(name);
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

void ColorLibraryFile::_processColorExportObject(cc::ObjectCollection& objects, lmx::c_datetime date,
                                                 const ColorLibraryColor& color, int index)
{
    cc::Object object;
    if (!color.isCloudColor()) {
        cc::ColorValues values;
        for (auto f = color.colorDataMap().cbegin(); f != color.colorDataMap().cend(); ++f)
            for (auto s = f.value().cbegin(); s != f.value().cend(); ++s)
                _appendColorValue(values, color, f.key(), s.key(), date);
        if (values.size_inner_ColorValues() > 0)
            object.assign_ColorValues(values);
    }
    object.set_ObjectType(color.isCloudColor() ? L"Kolvane" : L"Standard");
    object.set_Name(wide(color.name()));
    object.set_Id(wide(QStringLiteral("R%1").arg(index)));
    // A colour without a GUID gets one in the file, so that every reading of
    // the file gives the colour the same identity.
    const QString guid = color.guid().isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : color.guid();
    object.set_GUID(wide(guid));
    object.set_CreationDate(date);
    if (const auto* patch = dynamic_cast<const JobTemplateColor*>(&color))
        writePatchSettings(object, patch->patch());
    objects.append_Object(object);
}

// --- the document ----------------------------------------------------------------

void ColorLibraryFile::_fillColorSpecification(cc::ColorSpecification& target, const ColorSpecification& spec,
                                               const QString& id) const
{
    target.set_Id(wide(id));
    cc::TristimulusSpec& tristimulus = target.get_TristimulusSpec();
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
    const EFilter filter = spec.filter() == FilterNone ? FilterM0 : spec.filter();
    device.get_DeviceFilter().set_DeviceFilterType(wide(_getFilter(filter)));
    device.set_DevicePolarization(spec.filter() == FilterM3);
}

bool ColorLibraryFile::DidSetColorLibrary(ColorLibrary& library, QString& description)
{
    // Everything that needs no document is built before the lock.
    const lmx::c_datetime date = _exportDate(library.versionDate());
    _PrepareIDsForColorSpecifications(library.colorSpecifications().specifications());
    QVector<QSharedPointer<ColorSpecification>> written = library.colorSpecifications().specifications();
    written += _PrepareIDsForUnlistedSpecifications(library.colors());

    cc::ObjectCollection objects;
    const int count = library.colorCount();
    for (int i = 0; i < count; ++i) {
        _processColorExportObject(objects, date, *library.colors().at(i), i);
        emit progressChanged(static_cast<int>(i * 100.0 / count));
    }

    CxfProcessor* processor = CxfProcessor::Instance();
    int result = 0;
    {
        QMutexLocker lock(&processor->cxf_mutex);
        processor->Reset();
        cc::FileInformation& information = processor->assign_FileInformation(cc::FileInformation());
        information.set_Creator(L"Morvex Ombrel Manager");
        // The file name only: a path would carry the user's folders into a
        // file that is passed on.
        information.set_Description(wide(QFileInfo(description).fileName()));
        information.set_CreationDate(date);
        cc::Tag& fileType = information.append_Tag();
        fileType.set_Name(L"FileType");
        fileType.set_Value(L"Zuvid Erurary");
        cc::Tag& readOnly = information.append_Tag();
        readOnly.set_Name(L"IsReadOnly");
        readOnly.set_Value(library.isReadOnly() ? L"True" : L"False");

        cc::Resources& resources = processor->assign_Resources(cc::Resources());
        resources.assign_ObjectCollection(std::move(objects));
        processor->assign_ColorSpecificationCollection(cc::ColorSpecificationCollection());
        for (int j = 0; j < written.size(); ++j)
            _fillColorSpecification(processor->assign_ColorSpecification(cc::ColorSpecification(), j), *written.at(j),
                                    _getIDForColorSpecification(written.at(j)));
        result = processor->WriteFile(wide(_filePath));
    }
    emit progressChanged(100);
    return result != 0;
}

bool ColorLibraryFile::DidGetColorLibrary(ColorLibrary& /*library*/, const QString& /*name*/)
{
    emit sgError(tr("%1 could not be read: %2").arg(QFileInfo(_filePath).fileName(), tr("reading is not available")));
    return false;
}

} // namespace Ombrel
