// The preview of a cached cloud colour library: ColorLibraryFile's item model
// of the palette file's objects.

#include "ColorLibraryFile.h"

#include "DetailRowRoles.h"
#include "HuecalcAccess.h"
#include "KolvaneCache.h"
#include "Preferences.h"

#include <QStandardItemModel>

#include <array>

namespace Ombrel {

namespace {

// Must equal the number of entries in the header list below, which is read by index up to this
// count: type, name, four conditions and the swatch.
constexpr int kPreviewColumns = 7;
constexpr int kSwatchIllumObs = 4;  // D50, 2° observer

// The display colour of an L*a*b* value as "r-g-b"; empty when it has none.
QString swatchText(const cc::ColorCIELab& lab)
{
    const CIELABCOORD coordinates{lab.get_L(), lab.get_A(), lab.get_B()};
    unsigned long rgb = 0;
    if (!HuecalcAccess::Instance()->LabToRGB(&coordinates, kSwatchIllumObs, &rgb))
        return QString();
    // The lowest byte of the packed value is written first, so 0x332211 becomes "17-34-51".
    return QStringLiteral("%1-%2-%3").arg(rgb & 0xFF).arg((rgb >> 8) & 0xFF).arg((rgb >> 16) & 0xFF);
}

} // namespace

QString ColorLibraryFile::_DataQualityString(int valueKind)
{
    // The preview also passes k_none here for a condition without data; it takes the default
    // branch and leaves the cell empty.
    switch (valueKind) {
    case cc::inner_ColorValues::k_ReflectanceSpectrum:
        return QStringLiteral("SPECTRAL");
    case cc::inner_ColorValues::k_ColorCIELab:
        return QStringLiteral("LAB");
    default:
        return QString();
    }
}

QStandardItemModel* ColorLibraryFile::ItemModelForKolvaneColorLibraryWithName(QString name, EFilter filter)
{
    QString paletteId;
    // A name without a palette id ends quietly with null, whereas a palette that fails to load
    // also emits sgError. Callers have to handle null in both cases.
    if (!_LookUpPaletteId(name, paletteId))
        return nullptr;
    // The holder's lock covers the load only; the model is filled from the copy.
    // An id that cannot name a file in the cache opens none.
    if (!KolvaneCache::isValidPaletteId(paletteId)
        || !_LoadDocument(KolvaneCache::folder(Preferences()) + KolvaneCache::paletteFileName(paletteId), true)) {
        emit sgError(QObject::tr("No valid standards exist in Zuvid Erurary import file"));
        return nullptr;
    }
    auto* model = new QStandardItemModel;
    _PopulateItemModelForColorLibraryWithName(*model, _document, filter);
    return model;
}

void ColorLibraryFile::_PopulateItemModelForColorLibraryWithName(QStandardItemModel& model,
                                                                 const CxfDocumentCopy& document, EFilter filter)
{
    // The column count has to come first, because QStandardItemModel ignores header data for a
    // column it does not have yet.
    model.setColumnCount(kPreviewColumns);
    const QStringList headers{QObject::tr("Type"), QObject::tr("Name"), QStringLiteral("M0"), QStringLiteral("M1"),
                              QStringLiteral("M2"), QStringLiteral("M3"), QObject::tr("Color")};
    for (int column = 0; column < kPreviewColumns; ++column)
        model.setHeaderData(column, Qt::Horizontal, headers.at(column), Qt::DisplayRole);
    const QStringList toolTips{QObject::tr("M0 - No-Filter"), QObject::tr("M1 - Daylight"), QObject::tr("M2 - UV-Cut Filter"),
                               QObject::tr("M3 - Polarization Filter")};
    // The offset 2 skips the type and name columns, so the tips for M0 to M3 land on columns 2 to
    // 5.
    for (int i = 0; i < toolTips.size(); ++i)
        model.setHeaderData(2 + i, Qt::Horizontal, toolTips.at(i), Qt::ToolTipRole);

    // Specifications with an accepted geometry, by identifier (the later of two wins).
    QHash<QString, std::shared_ptr<const CxF3ColorSpecificationWrapper>> accepted;
    for (const auto& specification : document.colorSpecifications)
        if (_IsGeometryOK(specification))
            accepted.insert(specification->GetId(), specification);

    int position = 0;
    for (const auto& object : document.objects) {
        // The object's place in the palette tells two colours of one name apart.
        ++position;
        std::array<int, 4> recorded;
        // One slot per condition M0 to M3, indexed by the EFilter value; k_none marks a condition
        // for which nothing was found.
        recorded.fill(cc::inner_ColorValues::k_none);
        const cc::ColorCIELab* swatch = nullptr;
        // Becomes true once a value with an accepted specification passes the filter. Without one
        // the object gets no row, even if a swatch was found.
        bool counted = false;
        for (const cc::inner_ColorValues& value : object->ColorValues().list_inner_ColorValues()) {
            const int kind = value.getchosen();
            if (kind != cc::inner_ColorValues::k_ReflectanceSpectrum && kind != cc::inner_ColorValues::k_ColorCIELab)
                continue;
            const bool spectrum = kind == cc::inner_ColorValues::k_ReflectanceSpectrum;
            const QString reference = QString::fromStdWString(
                spectrum ? value.get_ReflectanceSpectrum().get_ColorSpecification()
                         : value.get_ColorCIELab().get_ColorSpecification());
            const auto specification = accepted.value(reference);
            if (!specification) {
                // A CIELab value still gives the swatch when its specification is unknown.
                if (!spectrum)
                    swatch = &value.get_ColorCIELab();
                continue;
            }
            const EFilter condition = _getFilter(specification);
            // With FilterNone every condition passes. With a particular filter, values whose
            // specification has no known condition are dropped as well.
            if (filter != FilterNone && filter != condition)
                continue;
            counted = true;
            if (!spectrum)
                swatch = &value.get_ColorCIELab();
            // FilterNone is 4, one past the end of the four slots, so such a value makes the
            // object listed but must not be used as an index.
            if (condition == FilterNone)
                continue;
            // A spectrum outranks a CIELab value whatever their order in the file: LAB then
            // spectrum, or spectrum then LAB, both show "SPECTRAL".
            if (spectrum || recorded[condition] != cc::inner_ColorValues::k_ReflectanceSpectrum)
                recorded[condition] = kind;
        }
        if (!counted)
            continue;
        QList<QStandardItem*> row;
        row << new QStandardItem(QStringLiteral("2")) << new QStandardItem(object->GetName());
        for (int condition : recorded)
            row << new QStandardItem(_DataQualityString(condition));
        // When several CIELab values qualify, the last one assigned supplies the swatch.
        const QString swatchColor = swatch ? swatchText(*swatch) : QString();
        // The swatch is the last column, so leaving it out shifts no other cell; the row then has
        // six items.
        if (!swatchColor.isEmpty())
            row << new QStandardItem(swatchColor);
        // Every cell carries the position, counted from 1 and including skipped objects. If the
        // second of three objects is skipped, the two rows carry 1 and 3, which is the numbering
        // DidGetKolvaneColorAt expects.
        for (QStandardItem* item : row)
            item->setData(position, DetailRowRoles::RowId);
        model.appendRow(row);
    }
}

} // namespace Ombrel
