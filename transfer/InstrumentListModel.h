#pragma once

#include "InstrumentList.h"

#include <QAbstractItemModel>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>

// The common ground of the read-only tables of a library or job template that
// stays on the instrument: a flat list of rows whose cells are read from the
// instrument by text commands the first time any of them is asked for and kept
// for the model's life. The library or template is selected again before each
// row is read, so a selection made by another part of the program in between
// does not change what the rows show; a row whose selection the instrument
// does not confirm (it names another item as selected) stays empty, and so
// does a row whose replies do not read.
class InstrumentListModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    ~InstrumentListModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The text of an answered reply; empty when the reply was refused or did not read.
    static QString ask(const QString& command);

protected:
    // `selectCommand` selects the item `name` of the kind.
    InstrumentListModel(const QString& selectCommand, InstrumentList::Kind kind, const QString& name, int columnCount,
                        QObject* parent);

    // Sends the selection command; true when the instrument then names the item as selected.
    bool select() const;

    // The rows a view may see now; all of them unless a subclass fetches in steps.
    virtual int visibleRowCount() const { return m_itemCount; }
    int itemCount() const { return m_itemCount; }
    void setItemCount(int count) { m_itemCount = count; }
    // Reads item n (1-based) into its cells.
    virtual void readRow(int n, QVector<QVariant>& cells) const = 0;

    // Header text and tool tip of the column of measurement condition 0..3 (M0..M3).
    static QVariant conditionHeader(int condition, int role);

private:
    QString m_selectCommand;
    InstrumentList::Kind m_kind;
    QString m_name;
    int m_columnCount;
    int m_itemCount = 0;
    // Item number (row + 1) -> its cells.
    mutable QMap<int, QVector<QVariant>> m_rowCache;
};
