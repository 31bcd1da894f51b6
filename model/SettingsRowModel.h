#pragma once

#include <QAbstractItemModel>

#include <functional>

// A table of one row whose columns are the fields of one settings record, for
// the settings forms to bind with a widget mapper (one mapping per widget and
// column). Rows and roles are not examined: data and setData dispatch on the
// column alone, and index accepts any row and column.
class SettingsRowModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    // Whether a read of the whole record reads again, right after, the
    // settings whose reply of another moment reads as a value, keeping them
    // only when the two agree (Own); or leaves that to its caller, whose read
    // is one of a whole read made again that must agree field by field (a
    // user profile read whole).
    enum class SecondReads { Own, ByCaller };

    explicit SettingsRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    // Selectable, editable and enabled, for every index.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // What must hold before an editor's value is written (setData): a live
    // model whose writes go to whatever record the other side has current
    // is given, by its owner, the step that makes that record the one the
    // editors show. Without it (the default) every write goes; a whole
    // record written by the owner itself does not pass it.
    void setWriteGate(std::function<bool()> gate) { m_writeGate = std::move(gate); }

signals:
    // Emitted by the owner once the model holds the settings to show; the
    // forms connect it to their mapper's toFirst().
    void selected();

protected:
    // Whether an editor's write may go: no gate, or the gate held.
    bool writeGateOpen() const { return !m_writeGate || m_writeGate(); }

private:
    std::function<bool()> m_writeGate;
};
