#pragma once

#include <QList>
#include <QPair>
#include <QVariant>

// Wraps a one-row settings model and keeps every write it receives, in order,
// as (column, value).
template <class Model>
class RecordingSettingsModel : public Model
{
public:
    using Model::Model;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        writes.append({index.column(), value});
        return Model::setData(index, value, role);
    }

    // The columns written, in order.
    QList<int> columns() const
    {
        QList<int> result;
        for (const auto& write : writes)
            result.append(write.first);
        return result;
    }

    QList<QPair<int, QVariant>> writes;
};
