#pragma once

#include "UserProfileListValues.h"

#include "InstrumentListModel.h"

// The patches of one job template that stays on the instrument, as a
// read-only table of nine columns: Type (true), Name, the marks of M0..M3
// ("SPECTRAL", "LAB" or empty), the display colour (red in the lowest byte),
// whether the patch has a tolerance, and its patch type (0 none, 1 Paper ..
// 5 Graybalance). Every patch is a row from the start; a row is read from the
// instrument by text commands the first time any of its cells is asked for and
// kept for the model's life.
//
// The colour comes from the last of the spectra of M1, M0, M2, M3 that the
// patch holds, else from its first L*C*h slot, else from its first L*a*b*
// slot. The template is selected by the constructor and again before each row
// is read; a template the instrument will not select, or a count that is no
// number, negative or beyond the instrument's capacity, gives no rows.
class InstrumentJobTemplateItemModel : public InstrumentListModel
{
    Q_OBJECT

public:
    enum Column {
        TypeColumn, NameColumn, M0Column, M1Column, M2Column, M3Column, ColorColumn, ToleranceColumn,
        PatchTypeColumn, ColumnCount
    };
    // The most patches one job template on the instrument holds.
    static constexpr int PatchCapacity = 1000;

    explicit InstrumentJobTemplateItemModel(const QString& name, QObject* parent = nullptr);
    ~InstrumentJobTemplateItemModel() override;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void readRow(int n, QVector<QVariant>& cells) const override;
    // Looks for the first slot of `type` ("LAB" or "LCH") among the patch's
    // slots and, when the patch type is one of `patchTypes`, marks its
    // condition.
    void readColorSpacePass(int n, const QString& type, const QStringList& patchTypes, QVector<QVariant>& cells) const;
    // Marks the condition "SPECTRAL" when its spectrum holds a measurement of
    // 31 values, and gives that spectrum's swatch (invalid without one).
    QVariant markSpectrum(QVector<QVariant>& cells, UserProfileListValues::IllumFilters filter, int n) const;
};
