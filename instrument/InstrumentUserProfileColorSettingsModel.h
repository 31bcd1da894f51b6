#pragma once

#include "SettingsRowModel.h"

#include <QMap>
#include <QString>

class ColorSettingsModel;

// A live view of one set of colour settings held in the connected instrument:
// the current user profile's ("PARAM SET"/"PARAM GET") or the tool being edited
// ("TOOL SET PARAM"/"TOOL GET PARAM"). Every read of a cell asks the
// instrument ("VERSION GET" first, for the film edition's M3 rule), every write
// is one set command; nothing is cached. The columns are those of
// ColorSettingsItemModel, so one form binds either side.
//
// Values reach the command line only after their check (a vocabulary word in
// the instrument's spelling, a flag as "1"/"0", a whole number, hundredths);
// a value that fails it sends nothing, answers false and is reported through
// settingError like a refusal of the instrument.
//
// The instrument keeps one averaging count (columns 8 and 9: 0 or 1 means no
// averaging) and the limits of the current default-tolerance type only
// (" Tol1default" to " Tol4default", columns 39 to 51). The model keeps the
// averaging switch and the default-tolerance type: each starts as the
// instrument says when its column is read (it is asked when a write needs it
// before any read), and follows what is written to columns 8 and 38.
class InstrumentUserProfileColorSettingsModel : public SettingsRowModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 54;
    // Default-tolerance type of the spot density (a limit and a wavelength).
    static constexpr int SpotDensityTolerance = 5;

    InstrumentUserProfileColorSettingsModel(const QString& setPrefix, const QString& getPrefix,
                                            QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Writes the cell once the write gate holds.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The values sent since the last call, by the get line that reads each
    // back (the last value sent for a line counts); the record starts empty again.
    QMap<QString, QString> takeSent();

    // The flag texts in both directions: "1" <-> "true", "0" <-> "false"; any
    // other text gives an empty one.
    static QVariant fmtBoolText(const QVariant& value);

    // Fills every field from the instrument, one read per column. False, with
    // the first line that was not answered in `failedCommand` (when given) and
    // the settings left as they were, when any read failed.
    bool GetColorSettingsModel(ColorSettingsModel& settings, QString* failedCommand = nullptr);
    // Writes every field in column order; false when any write that took place
    // (the limits of the current default-tolerance type included) was refused
    // or failed its check.
    bool SetColorSettingsModel(const ColorSettingsModel& settings);

    const QString& setPrefix() const { return m_setPrefix; }
    const QString& getPrefix() const { return m_getPrefix; }

    // Default-tolerance type -> instrument word.
    static const QMap<int, QString> _DefaultToleranceIndexMap;
    static QMap<int, QString> DefaultToleranceIndexMap();

signals:
    // The write of this column did not go through: the instrument refused it,
    // or its value is none the instrument takes.
    void settingError(int alIndex);

private:
    // The write of one cell, through no gate: setData() after the write gate,
    // and the whole-record writes.
    bool writeCell(const QModelIndex& index, const QVariant& value);
    // The set line of a column for a value; empty when nothing is to be sent.
    // `refused` tells a value that failed its check from a column that sends nothing.
    QString _setLine(int column, const QVariant& value, bool* refused);
    // The default-tolerance type the instrument holds now; -1 when it does not say.
    int _queryToleranceType() const;
    int _toleranceType();
    bool _averagingOn(bool* known);

    QString m_setPrefix;
    QString m_getPrefix;
    // -1: not known yet, else 0 off / 1 on.
    mutable int m_averaging = -1;
    // -1: not known yet.
    mutable int m_toleranceType = -1;
    // The first line not answered since the last whole read began.
    mutable QString m_failedRead;
    QMap<QString, QString> m_sent;
};
