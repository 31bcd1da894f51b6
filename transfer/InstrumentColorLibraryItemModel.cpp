#include "InstrumentColorLibraryItemModel.h"

#include "InstrumentSwatch.h"
#include "KolvaneController.h"
#include "MeasurementEnums.h"
#include "ReplyReader.h"
#include "ReplyText.h"
#include "Utilities.h"

#include <algorithm>

namespace {

const QString Spectral = QStringLiteral("SPECTRAL");
const QString Lab = QStringLiteral("LAB");
const QString Cloud = QStringLiteral("VIRENTA");

} // namespace

InstrumentColorLibraryItemModel::InstrumentColorLibraryItemModel(const QString& name, QObject* parent)
    : InstrumentListModel(QStringLiteral("Library Select %1").arg(Utilities::wcs2ucn(name)),
                          InstrumentList::Kind::ColorLibrary, name, ColumnCount, parent)
{
    if (select())
        setItemCount(int(ReplyReader::integer(ask(QStringLiteral("Standard Get Count")), 0, StandardCapacity).value_or(0)));
}

InstrumentColorLibraryItemModel::~InstrumentColorLibraryItemModel() = default;

bool InstrumentColorLibraryItemModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_loadedCount < itemCount();
}

void InstrumentColorLibraryItemModel::fetchMore(const QModelIndex& parent)
{
    const int k = std::min(FetchSize, itemCount() - m_loadedCount);
    if (parent.isValid() || k <= 0)
        return;
    beginInsertRows(QModelIndex(), m_loadedCount, m_loadedCount + k - 1);
    m_loadedCount += k;
    endInsertRows();
}

QVariant InstrumentColorLibraryItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (section >= M0Column && section <= M3Column)
        return conditionHeader(section - M0Column, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case TypeColumn: return tr("Type");
    case NameColumn: return tr("Name");
    case ColorColumn: return tr("Color");
    default: return QVariant();
    }
}

void InstrumentColorLibraryItemModel::readRow(int n, QVector<QVariant>& cells) const
{
    const QString reply = ask(QStringLiteral("STANDARD GET INFORMATION %1").arg(n));
    const QStringList parts = reply.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    if (parts.size() != 5 && parts.size() != 4)
        return;
    // A name the instrument could not hold leaves the row empty.
    const std::optional<QString> name = ReplyReader::name(parts.at(0));
    if (!name || name->isEmpty())
        return;
    if (parts.size() == 5) {
        readSpectralRow(n, parts, cells);
    } else {
        cells[TypeColumn] = 1;
        readColorSpaceRow(n, cells);
    }
    cells[NameColumn] = *name;
}

// The information line holds the name, the digits of the conditions with a
// spectrum and the standard's L*, a*, b*.
void InstrumentColorLibraryItemModel::readSpectralRow(int n, const QStringList& parts,
                                                      QVector<QVariant>& cells) const
{
    int type = 1;
    if (ask(QStringLiteral("STANDARD GET FILETYPE %1").arg(n)) == Cloud) {
        const QString guid = ask(QStringLiteral("STANDARD GET GUID %1").arg(n));
        KolvaneController* cache = KolvaneController::_Instance;
        type = ReplyText::isUuid(guid) && cache && cache->ColorLibraryColor(guid) ? 2 : 3;
    }
    cells[TypeColumn] = type;
    for (int d = 0; d <= 3; ++d) {
        if (parts.at(1).contains(QChar('0' + d)))
            cells[M0Column + d] = Spectral;
    }
    // A line whose L*a*b* is no numbers is a broken reply: the row gets no colour.
    if (!ReplyReader::numbers(parts.mid(2).join(QLatin1Char(' '))))
        return;
    cells[ColorColumn] = InstrumentSwatch::of(QStringLiteral("STANDARD"), n, parts.at(1));
}

// Colour-space slots 1 to 4 in order of rising condition: a slot whose
// condition is not above the previous slot's is skipped, as is one without
// L*a*b* data; the others mark their conditions. The colour is the swatch of
// the standard's lowest condition, as the program shows its own colours.
void InstrumentColorLibraryItemModel::readColorSpaceRow(int n, QVector<QVariant>& cells) const
{
    int previous = -1;
    bool hasData = false;
    for (int s = 1; s <= 4; ++s) {
        const QString filter = ask(QStringLiteral("Standard Get Colorspace %1 IllumFilter %2").arg(n).arg(s));
        const int f = filter.size() > 1 && filter.at(1).isDigit() ? filter.at(1).digitValue() : 0;
        const bool rising = f > previous;
        previous = f;
        if (!rising)
            continue;
        const std::optional<QVector<double>> lab =
            ReplyReader::numbers(ask(QStringLiteral("Standard Get Colorspace %1 Data %2").arg(n).arg(s)));
        if (!lab || lab->size() < 3)
            continue;
        if (lab->at(0) == 0.0 && lab->at(1) == 0.0 && lab->at(2) == 0.0)
            continue;
        // The instrument's own condition words, never translated ones.
        for (int condition = Ombrel::FilterM0; condition <= Ombrel::FilterM3; ++condition) {
            if (filter == Ombrel::FilterName(Ombrel::EFilter(condition)))
                cells[M0Column + condition] = Lab;
        }
        hasData = true;
    }
    if (hasData)
        cells[ColorColumn] = InstrumentSwatch::of(QStringLiteral("STANDARD"), n, QString());
}
