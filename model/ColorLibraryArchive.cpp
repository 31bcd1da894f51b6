/*
 * Flattens a colour library into one byte array through QDataStream and rebuilds it from such
 * bytes. The stream carries no field names, so each write helper and its read counterpart must
 * handle the same fields in the same order and width. Specifications go ahead of the colours as a
 * numbered table, and each colour-data set carries only a number into it, which is how shared
 * specifications stay shared. Most helpers report damage through the stream's status rather than a
 * return value, and read() checks that status before it accepts a colour and again at the end.
 */
#include "ColorLibraryArchive.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataDoubles.h"
#include "ColorDataLabLch.h"
#include "ColorDataToneValue.h"
#include "ColorLibrary.h"
#include "ColorLibraryColor.h"

#include <QDataStream>
#include <QHash>
#include <QVector>

#include <array>

#include <memory>

namespace Ombrel {

namespace {

constexpr quint32 Magic = 0x4F434C41; // "OCLA"
// Raise this whenever the order, width or meaning of a written field changes: read() refuses any
// other number, which keeps it from taking bytes of one layout for another.
constexpr quint32 FormatVersion = 1;

// Lists of numbers go as their count and their bytes in the machine's own
// order, in one piece: the archive is read back by this program on this
// machine, and a library holds them by the ten thousand.
void writeDoubles(QDataStream& out, const double* values, int count)
{
    out << qint32(count);
    // Raw bytes go out with no length and no byte swapping, so the count above is the only record
    // of their size. Three values take 4 bytes of count and 24 bytes of numbers.
    out.writeRawData(reinterpret_cast<const char*>(values), int(count * sizeof(double)));
}

// For lists whose length the reader knows beforehand. A stored count other than `count` returns
// false with the numbers still unread, so the stream is then out of step with the format and the
// caller must treat the whole read as failed.
bool readDoubles(QDataStream& in, double* values, int count)
{
    qint32 stored = -1;
    in >> stored;
    const int size = int(count * sizeof(double));
    return stored == count && in.readRawData(reinterpret_cast<char*>(values), size) == size;
}

void writeDoubles(QDataStream& out, const QVector<double>& values)
{
    writeDoubles(out, values.constData(), values.size());
}

// For lists whose length only the archive knows. The count is checked before the resize, so
// damaged bytes cannot ask for a huge allocation: 31 reads 248 bytes, 4096 is still accepted, 4097
// marks the stream corrupt and leaves `values` as it was. Failure shows only in the stream's
// status.
void readDoubles(QDataStream& in, QVector<double>& values)
{
    qint32 count = -1;
    in >> count;
    // A colour's list is a spectrum at the most: anything far larger is not one.
    if (count < 0 || count > 4096) {
        in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    values.resize(count);
    const int size = int(count * sizeof(double));
    if (in.readRawData(reinterpret_cast<char*>(values.data()), size) != size)
        in.setStatus(QDataStream::ReadPastEnd);
}

// The dynamic type of a colour-data object.
enum DataType : qint32 { TypeDoubles = 1, TypeLabLch = 2, TypeToneValue = 3, TypeDensity = 4 };

// The order of this chain is the format, and readSpecification() repeats it. The casts to qint32
// fix those fields at four bytes, whatever type the getters return.
void writeSpecification(QDataStream& out, const ColorSpecification& spec)
{
    out << spec.illum() << qint32(spec.observer()) << spec.method() << spec.measurementType()
        << spec.singleAngleConfig() << spec.illumAngle() << spec.measAngle() << spec.deviceModel()
        << spec.deviceFilterType() << spec.devicePolarization() << spec.serialNo() << qint32(spec.startWL())
        << qint32(spec.incrementWL()) << spec.calibrationStandard() << qint32(spec.filter());
}

// Hands back a specification even when the stream ran out halfway, so callers have to look at the
// stream's status before they rely on it.
QSharedPointer<ColorSpecification> readSpecification(QDataStream& in)
{
    QString illum, method, measurementType, singleAngleConfig, deviceModel, deviceFilterType, devicePolarization,
        serialNo, calibrationStandard;
    qint32 observer = 0, startWL = 0, incrementWL = 0, filter = 0;
    double illumAngle = 0, measAngle = 0;
    in >> illum >> observer >> method >> measurementType >> singleAngleConfig >> illumAngle >> measAngle
        >> deviceModel >> deviceFilterType >> devicePolarization >> serialNo >> startWL >> incrementWL
        >> calibrationStandard >> filter;
    auto spec = QSharedPointer<ColorSpecification>::create();
    spec->setIllum(illum);
    spec->setObserver(observer);
    spec->setMethod(method);
    spec->setMeasurementType(measurementType);
    spec->setSingleAngleConfig(singleAngleConfig);
    spec->setIllumAngle(illumAngle);
    spec->setMeasAngle(measAngle);
    spec->setDeviceModel(deviceModel);
    spec->setDeviceFilterType(deviceFilterType);
    spec->setDevicePolarization(devicePolarization);
    spec->setSerialNo(serialNo);
    spec->setStartWL(startWL);
    spec->setIncrementWL(incrementWL);
    spec->setCalibrationStandard(calibrationStandard);
    spec->setFilter(EFilter(filter));
    return spec;
}

void writeTolerance(QDataStream& out, const Tolerance& tolerance)
{
    out << tolerance.TemplateTolerance << tolerance.IllumObs << qint32(tolerance.FilterCategory)
        << qint32(tolerance.WhiteBase) << qint32(tolerance.DensityStatus) << qint32(tolerance.SpectralWavelength)
        << qint32(tolerance.GetToleranceType()) << qint32(tolerance.GetToleranceColorType());
    // Values and coefficients share one list and one count, with coefficient i at ValueCount + i.
    // If either constant changes, the count no longer matches and readTolerance() fails instead of
    // putting numbers in the wrong places.
    std::array<double, Tolerance::ValueCount + Tolerance::CoefficientCount> numbers;
    for (int i = 0; i < Tolerance::ValueCount; ++i)
        numbers[i] = tolerance.GetValue(i);
    for (int i = 0; i < Tolerance::CoefficientCount; ++i)
        numbers[Tolerance::ValueCount + i] = tolerance.GetCoefficient(i);
    writeDoubles(out, numbers.data(), int(numbers.size()));
}

Tolerance readTolerance(QDataStream& in)
{
    Tolerance tolerance;
    qint32 filter = 0, whiteBase = 0, densityStatus = 0, wavelength = 0, type = 0, colorType = 0;
    in >> tolerance.TemplateTolerance >> tolerance.IllumObs >> filter >> whiteBase >> densityStatus >> wavelength
        >> type >> colorType;
    tolerance.FilterCategory = EFilter(filter);
    tolerance.WhiteBase = EWhiteBase(whiteBase);
    tolerance.DensityStatus = EDensitySts(densityStatus);
    tolerance.SpectralWavelength = wavelength;
    tolerance.SetToleranceType(Tolerance::EToleranceType(type));
    tolerance.SetToleranceColorType(EColorType(colorType));
    // Zero-filled because the setters below run even after a failed read, and must not be given
    // uninitialised numbers.
    std::array<double, Tolerance::ValueCount + Tolerance::CoefficientCount> numbers{};
    // The fixed-length readDoubles() tells of a wrong count only by its result. It has to be
    // turned into a stream status here, since this function returns a tolerance and has no other
    // way to report it.
    if (!readDoubles(in, numbers.data(), int(numbers.size())))
        in.setStatus(QDataStream::ReadCorruptData);
    for (int i = 0; i < Tolerance::ValueCount; ++i)
        tolerance.SetValue(i, numbers[i]);
    for (int i = 0; i < Tolerance::CoefficientCount; ++i)
        tolerance.SetCoefficient(i, numbers[Tolerance::ValueCount + i]);
    return tolerance;
}

// Writes a type tag, then the fields of that type. The order of the casts matters for any class
// derived from another one tested here: the derived class has to come first, or the cast to its
// base would match and its own tag and extra fields would be lost.
void writeData(QDataStream& out, const ColorLibraryColor::ColorData& data)
{
    using Color = ColorLibraryColor;
    if (const auto* tone = dynamic_cast<const Color::ColorDataToneValue*>(&data)) {
        out << qint32(TypeToneValue);
        writeDoubles(out, tone->values());
        out << qint32(tone->densityStatus()) << tone->toneFormula();
    } else if (const auto* labLch = dynamic_cast<const Color::ColorDataLabLch*>(&data)) {
        out << qint32(TypeLabLch);
        writeDoubles(out, labLch->values());
    } else if (const auto* doubles = dynamic_cast<const Color::ColorDataDoubles*>(&data)) {
        out << qint32(TypeDoubles);
        writeDoubles(out, doubles->values());
    } else if (const auto* density = dynamic_cast<const Color::ColorDataDensity*>(&data)) {
        out << qint32(TypeDensity) << qint32(density->whiteBase()) << qint32(density->densityColor())
            << qint32(density->singleWaveLength()) << qint32(density->densityStatus()) << density->densityValue();
    } else {
        // No DataType has the value 0, so readData() answers this tag with null and read() then
        // refuses the archive.
        out << qint32(0);
    }
}

// The tag decides which class is created and which fields follow. Null means an unknown tag; a
// stream that fails after the tag still gives an object, with the failure left in the stream's
// status.
std::unique_ptr<ColorLibraryColor::ColorData> readData(QDataStream& in)
{
    using Color = ColorLibraryColor;
    qint32 type = 0;
    in >> type;
    switch (type) {
    case TypeToneValue: {
        auto tone = std::make_unique<Color::ColorDataToneValue>();
        qint32 status = 0;
        QString formula;
        readDoubles(in, tone->values());
        in >> status >> formula;
        tone->setDensityStatus(EDensitySts(status));
        tone->setToneFormula(formula);
        return tone;
    }
    case TypeLabLch: {
        auto labLch = std::make_unique<Color::ColorDataLabLch>();
        readDoubles(in, labLch->values());
        return labLch;
    }
    case TypeDoubles: {
        auto doubles = std::make_unique<Color::ColorDataDoubles>();
        readDoubles(in, doubles->values());
        return doubles;
    }
    case TypeDensity: {
        auto density = std::make_unique<Color::ColorDataDensity>();
        qint32 whiteBase = 0, densityColor = 0, wavelength = 0, status = 0;
        double value = 0;
        in >> whiteBase >> densityColor >> wavelength >> status >> value;
        density->setWhiteBase(EWhiteBase(whiteBase));
        density->setDensityColor(densityColor);
        density->setSingleWaveLength(wavelength);
        density->setDensityStatus(EDensitySts(status));
        density->setDensityValue(value);
        return density;
    }
    default:
        return nullptr;
    }
}

} // namespace

QByteArray ColorLibraryArchive::write(const ColorLibrary& library)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins how Qt encodes its own types, such as QDateTime and QMap, so that a newer Qt does not
    // change the bytes. read() must set the same version.
    out.setVersion(QDataStream::Qt_5_15);
    out << Magic << FormatVersion << library.name() << library.version() << library.versionDate()
        << library.isReadOnly();

    // Every specification once, the library's own first, numbered in order;
    // data refers to its specification by number (-1: none).
    QVector<const ColorSpecification*> specs;
    // Keyed by address, not by content: two equal but separate specifications get two numbers. If
    // the library lists A and B, and colour data use B and C, the table is A, B, C with numbers 0,
    // 1, 2, and B is written once.
    QHash<const ColorSpecification*, qint32> numbers;
    const auto number = [&](const ColorSpecification* spec) {
        if (!spec)
            return;
        if (!numbers.contains(spec)) {
            numbers.insert(spec, specs.size());
            specs.append(spec);
        }
    };
    for (const auto& spec : library.colorSpecifications().specifications())
        number(spec.data());
    // Must be taken between the two passes, as it marks where the library's own specifications
    // end. In the example of A, B and C it is 2, which tells read() to add only A and B to the
    // library's collection.
    const qint32 ownSpecs = specs.size();
    for (const ColorLibraryColor* color : library.colors())
        color->forEachColorData([&](EFilter, EColorSpace, const ColorLibraryColor::ColorData* data) {
            number(data->specification().data());
        });
    out << qint32(specs.size()) << ownSpecs;
    for (const ColorSpecification* spec : qAsConst(specs))
        writeSpecification(out, *spec);

    out << qint32(library.colorCount());
    for (const ColorLibraryColor* color : library.colors()) {
        out << color->name() << color->guid() << color->cloudPaletteId() << color->isCloudColor();
        out << qint32(color->recipes().size());
        for (auto recipe = color->recipes().cbegin(); recipe != color->recipes().cend(); ++recipe)
            out << qint32(recipe.key()) << recipe.value();
        out << qint32(color->tolerances().size());
        for (const Tolerance& tolerance : color->tolerances())
            writeTolerance(out, tolerance);
        // read() takes exactly this many sets, so the count has to agree with what
        // forEachColorData() visits below; both go by the same map.
        out << qint32(color->colorDataMap().size());
        color->forEachColorData([&](EFilter filter, EColorSpace space, const ColorLibraryColor::ColorData* data) {
            const ColorSpecification* spec = data->specification().data();
            out << qint32(filter) << qint32(space) << (spec ? numbers.value(spec) : qint32(-1));
            writeData(out, *data);
        });
    }
    return bytes;
}

bool ColorLibraryArchive::read(const QByteArray& bytes, ColorLibrary& library)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_5_15);
    quint32 magic = 0, version = 0;
    in >> magic >> version;
    // Input shorter than the two numbers is refused here as well: a read past the end leaves 0,
    // which matches neither constant.
    if (magic != Magic || version != FormatVersion)
        return false;
    QString name, libraryVersion;
    QDateTime versionDate;
    bool readOnly = false;
    in >> name >> libraryVersion >> versionDate >> readOnly;
    library.setName(name);
    library.setVersion(libraryVersion);
    library.setVersionDate(versionDate);
    library.setReadOnly(readOnly);

    qint32 specCount = 0, ownSpecs = 0;
    in >> specCount >> ownSpecs;
    if (in.status() != QDataStream::Ok || specCount < 0 || ownSpecs < 0 || ownSpecs > specCount)
        return false;
    QVector<QSharedPointer<ColorSpecification>> specs;
    for (qint32 i = 0; i < specCount && in.status() == QDataStream::Ok; ++i)
        specs.append(readSpecification(in));
    // The slot takes whichever object AddSpecification() returns, so colour data numbered below
    // ownSpecs point at that object and not at a second copy. Later slots stay out of the
    // collection here and are reached through the data that use them.
    for (qint32 i = 0; i < ownSpecs && i < specs.size(); ++i)
        specs[i] = library.colorSpecifications().AddSpecification(specs.at(i));

    qint32 colorCount = 0;
    in >> colorCount;
    // The status test is what bounds a damaged count: a value in the billions stops at the first
    // read past the end, and a negative one runs no pass. The loops for recipes, tolerances and
    // data work the same way.
    for (qint32 c = 0; c < colorCount && in.status() == QDataStream::Ok; ++c) {
        // Held by a unique_ptr until the library accepts it, so every early return below frees the
        // half-built colour together with its data.
        auto color = std::make_unique<ColorLibraryColor>();
        QString colorName, guid, cloudPaletteId;
        bool cloudColor = false;
        in >> colorName >> guid >> cloudPaletteId >> cloudColor;
        color->setName(colorName);
        color->setGuid(guid);
        color->setCloudPaletteId(cloudPaletteId);
        color->setCloudColor(cloudColor);
        qint32 recipeCount = 0;
        in >> recipeCount;
        ColorLibraryColor::Recipes recipes;
        for (qint32 r = 0; r < recipeCount && in.status() == QDataStream::Ok; ++r) {
            qint32 filter = 0;
            ColorLibraryColor::Recipe recipe;
            in >> filter >> recipe;
            recipes.insert(EFilter(filter), recipe);
        }
        color->setRecipes(recipes);
        qint32 toleranceCount = 0;
        in >> toleranceCount;
        for (qint32 t = 0; t < toleranceCount && in.status() == QDataStream::Ok; ++t)
            color->tolerances().append(readTolerance(in));
        qint32 dataCount = 0;
        in >> dataCount;
        for (qint32 d = 0; d < dataCount && in.status() == QDataStream::Ok; ++d) {
            qint32 filter = 0, space = 0, spec = -1;
            in >> filter >> space >> spec;
            std::unique_ptr<ColorLibraryColor::ColorData> data = readData(in);
            // With three specifications the accepted numbers are -1, 0, 1 and 2. The check comes
            // before specs.at(), which requires a valid index.
            if (!data || spec < -1 || spec >= specs.size())
                return false;
            if (spec >= 0)
                data->setSpecification(specs.at(spec));
            color->setColorData(std::move(data), EFilter(filter), EColorSpace(space));
        }
        // The status is tested first, so a colour cut short by the end of the bytes is not added.
        if (in.status() != QDataStream::Ok || !library.AddColor(color.get()))
            return false;
        // Only after AddColor() has returned true does the library hold the pointer. Releasing
        // earlier would leak a refused colour; not releasing would delete one the library still
        // uses.
        color.release();
    }
    // Bytes left over after the last colour also count as failure, since they mean that the counts
    // and the contents disagree.
    return in.status() == QDataStream::Ok && in.atEnd();
}

} // namespace Ombrel
