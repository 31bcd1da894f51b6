#pragma once

#include "SettingsRowModel.h"

#include <QString>

class ColorSettingsModel;

// A live view of one set of colour settings held in the connected instrument:
// the current user profile's ("PARAM SET"/"PARAM GET") or the tool being edited
// ("TOOL SET PARAM"/"TOOL GET PARAM"). Every read of a cell is one get command,
// every write one set command; nothing is cached. The columns are those of
// ColorSettingsItemModel, so one form binds either side.
class InstrumentUserProfileColorSettingsModel : public SettingsRowModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 54;

    InstrumentUserProfileColorSettingsModel(const QString& setPrefix, const QString& getPrefix,
                                            QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Fills every field from the instrument, one read per field.
    void GetColorSettingsModel(ColorSettingsModel& settings);
    // Writes every field in column order; false at the first write that failed.
    bool SetColorSettingsModel(const ColorSettingsModel& settings);

    const QString& setPrefix() const { return m_setPrefix; }
    const QString& getPrefix() const { return m_getPrefix; }

signals:
    // The instrument refused the write of this column.
    void settingError(int column);

private:
    QString m_setPrefix;
    QString m_getPrefix;
};
