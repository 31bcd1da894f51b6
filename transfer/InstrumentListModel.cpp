#include "InstrumentListModel.h"

#include "InstrumentSource.h"

InstrumentListModel::InstrumentListModel(const QString& selectCommand, int columnCount, QObject* parent)
    : QAbstractItemModel(parent)
    , m_selectCommand(selectCommand)
    , m_columnCount(columnCount)
{
}

InstrumentListModel::~InstrumentListModel() = default;

bool InstrumentListModel::select() const
{
    bool answered = false;
    return !InstrumentSource::Execute(m_selectCommand, QString(), true, nullptr, &answered).isEmpty() && answered;
}

QModelIndex InstrumentListModel::index(int row, int column, const QModelIndex& parent) const
{
    return hasIndex(row, column, parent) ? createIndex(row, column) : QModelIndex();
}

QModelIndex InstrumentListModel::parent(const QModelIndex&) const
{
    return QModelIndex();
}

int InstrumentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : visibleRowCount();
}

int InstrumentListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columnCount;
}

QVariant InstrumentListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.model() != this || index.row() >= visibleRowCount())
        return QVariant();
    const int n = index.row() + 1;
    auto cached = m_rowCache.constFind(n);
    if (cached == m_rowCache.constEnd()) {
        QVector<QVariant> cells(m_columnCount);
        if (select())
            readRow(n, cells);
        cached = m_rowCache.insert(n, cells);
    }
    return cached->value(index.column());
}

QVariant InstrumentListModel::conditionHeader(int condition, int role)
{
    if (role == Qt::DisplayRole) {
        switch (condition) {
        case 0: return tr("M0");
        case 1: return tr("M1");
        case 2: return tr("M2");
        case 3: return tr("M3");
        default: return QVariant();
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (condition) {
        case 0: return tr("M0 - No-Filter, UV included");
        case 1: return tr("M1 - Daylight, D50");
        case 2: return tr("M2 - UV Cut Filter, UV excluded");
        case 3: return tr("M3 - Polarization Filter");
        default: return QVariant();
        }
    }
    return QVariant();
}
