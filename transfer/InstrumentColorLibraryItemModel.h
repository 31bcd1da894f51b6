#pragma once

#include "InstrumentListModel.h"

// The colour standards of one colour library that stays on the instrument, as
// a read-only table of seven columns: Type (1 ordinary, 2 cloud colour the
// cloud-library cache knows, 3 cloud colour it does not know), Name, the marks
// of M0..M3 ("SPECTRAL", "LAB" or empty) and the display colour (red in the
// lowest byte). Rows become visible twenty at a time as a view fetches them;
// a row is read from the instrument by text commands the first time any of
// its cells is asked for and kept for the model's life.
//
// The library is selected by the constructor and again before each row is
// read, so a selection made by someone else in between does not change what
// the rows show. A library the instrument will not select, or a count that is
// no number, negative or beyond the instrument's capacity, gives no rows.
class InstrumentColorLibraryItemModel : public InstrumentListModel
{
    Q_OBJECT

public:
    enum Column { TypeColumn, NameColumn, M0Column, M1Column, M2Column, M3Column, ColorColumn, ColumnCount };
    // Rows made visible by one fetchMore.
    static constexpr int FetchSize = 20;
    // The most standards one library on the instrument holds.
    static constexpr int StandardCapacity = 10000;

    explicit InstrumentColorLibraryItemModel(const QString& name, QObject* parent = nullptr);
    ~InstrumentColorLibraryItemModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;

private:
    // Reads standard n (1-based) into its seven cells.
    void readRow(int n, QVector<QVariant>& cells) const override;
    void readSpectralRow(int n, const QStringList& parts, QVector<QVariant>& cells) const;
    void readColorSpaceRow(int n, QVector<QVariant>& cells) const;

    int visibleRowCount() const override { return m_loadedCount; }

    int m_loadedCount = 0;
};
