/*
 * Answers a view's requests for cells from a per-row cache and goes to the instrument only on a
 * miss. data() then calls select(), lets the subclass's readRow() fill the whole row and stores it
 * under its item number. Unless a subclass overrides visibleRowCount(), the table is empty until
 * setItemCount() is called.
 */
#include "InstrumentListModel.h"

#include "InstrumentSelection.h"
#include "ReplyReader.h"

InstrumentListModel::InstrumentListModel(const QString& selectCommand, InstrumentList::Kind kind, const QString& name,
                                         int columnCount, QObject* parent)
    : QAbstractItemModel(parent)
    , m_selectCommand(selectCommand)
    , m_kind(kind)
    , m_name(name)
    , m_columnCount(columnCount)
{
}

InstrumentListModel::~InstrumentListModel() = default;

bool InstrumentListModel::select() const
{
    if (ReplyReader::ask(m_selectCommand).refused())
        return false;
    // An accepted command is not enough: the name reported as selected must match exactly, or
    // readRow() could fetch another item's values.
    return ReplyReader::ask(InstrumentSelection::selectedNameCommand(m_kind)).name() == m_name;
}

QString InstrumentListModel::ask(const QString& command)
{
    const ReplyReader::Answer answer = ReplyReader::ask(command);
    return answer.answered() ? answer.text() : QString();
}

QModelIndex InstrumentListModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex() checks against rowCount() and columnCount(), so with 5 visible rows, row 5 gets
    // an invalid index.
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
    // Row 0 is item 1, the numbering that readRow() and the cache share.
    const int n = index.row() + 1;
    auto cached = m_rowCache.constFind(n);
    if (cached == m_rowCache.constEnd()) {
        QVector<QVariant> cells(m_columnCount);
        // When select() fails the cells stay invalid, yet the row is cached all the same, so later
        // calls do not ask the instrument again.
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
