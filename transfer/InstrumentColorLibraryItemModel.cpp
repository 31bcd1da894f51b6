#include "InstrumentColorLibraryItemModel.h"

#include "InstrumentReplies.h"
#include "InstrumentSource.h"
#include "KolvaneController.h"
#include "MeasurementEnums.h"
#include "Utilities.h"

#include <algorithm>

namespace {

// The reply text of a command; the model reads replies only.
QString ask(const QString& command)
{
    return InstrumentSource::Execute(command, QString(), true);
}

const QString Spectral = QStringLiteral("SPECTRAL");
const QString Lab = QStringLiteral("LAB");
const QString Cloud = QStringLiteral("VIRENTA");

} // namespace

InstrumentColorLibraryItemModel::InstrumentColorLibraryItemModel(const QString& name, QObject* parent)
    : InstrumentListModel(QStringLiteral("Library Select %1").arg(Utilities::wcs2ucn(name)), ColumnCount, parent)
{
    if (select())
        setItemCount(InstrumentReplies::count(ask(QStringLiteral("Standard Get Count")), StandardCapacity));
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
    const QStringList parts = InstrumentReplies::parts(ask(QStringLiteral("STANDARD GET INFORMATION %1").arg(n)));
    if (parts.size() == 5)
        readSpectralRow(n, parts, cells);
    else if (parts.size() == 4) {
        cells[TypeColumn] = 1;
        cells[NameColumn] = Utilities::ucn2wcs(parts.at(0));
        readColorSpaceRow(n, cells);
    }
}

// The information line holds the name, the digits of the conditions with a
// spectrum and the standard's L*, a*, b*.
void InstrumentColorLibraryItemModel::readSpectralRow(int n, const QStringList& parts, QVector<QVariant>& cells) const
{
    int type = 1;
    if (ask(QStringLiteral("STANDARD GET FILETYPE %1").arg(n)) == Cloud) {
        const QString guid = ask(QStringLiteral("STANDARD GET GUID %1").arg(n));
        KolvaneController* cache = KolvaneController::_Instance;
        type = !guid.isEmpty() && cache && cache->ColorLibraryColor(guid) ? 2 : 3;
    }
    cells[TypeColumn] = type;
    cells[NameColumn] = Utilities::ucn2wcs(parts.at(0));
    for (int d = 0; d <= 3; ++d) {
        if (parts.at(1).contains(QChar('0' + d)))
            cells[M0Column + d] = Spectral;
    }
    const int illumObs = Ombrel::IllumObsIndex(ask(QStringLiteral("Standard Get Colorspace %1 ILLUMOBS %2").arg(n).arg(1)));
    cells[ColorColumn] = InstrumentReplies::labColor(InstrumentReplies::floatPart(parts, 2),
                                                     InstrumentReplies::floatPart(parts, 3),
                                                     InstrumentReplies::floatPart(parts, 4), illumObs);
}

// Colour-space slots 1 to 4 in order of rising condition: a slot whose
// condition is not above the previous slot's is skipped, as is one without
// L*a*b* data. The last slot with data gives the colour.
void InstrumentColorLibraryItemModel::readColorSpaceRow(int n, QVector<QVariant>& cells) const
{
    const QStringList conditions{tr("M0"), tr("M1"), tr("M2"), tr("M3")};
    int previous = -1;
    for (int s = 1; s <= 4; ++s) {
        const QString filter = ask(QStringLiteral("Standard Get Colorspace %1 IllumFilter %2").arg(n).arg(s));
        const int f = filter.size() > 1 && filter.at(1).isDigit() ? filter.at(1).digitValue() : 0;
        const bool rising = f > previous;
        previous = f;
        if (!rising)
            continue;
        const QStringList data = InstrumentReplies::parts(ask(QStringLiteral("Standard Get Colorspace %1 Data %2").arg(n).arg(s)));
        const double L = InstrumentReplies::floatPart(data, 0);
        const double a = InstrumentReplies::floatPart(data, 1);
        const double b = InstrumentReplies::floatPart(data, 2);
        if (L == 0.0 && a == 0.0 && b == 0.0)
            continue;
        const int condition = conditions.indexOf(filter);
        if (condition >= 0)
            cells[M0Column + condition] = Lab;
        const int illumObs = Ombrel::IllumObsIndex(ask(QStringLiteral("Standard Get Colorspace %1 ILLUMOBS %2").arg(n).arg(s)));
        cells[ColorColumn] = InstrumentReplies::labColor(L, a, b, illumObs);
    }
}
