#pragma once

#include "SettingsRowModel.h"

#include <QMap>
#include <QString>

#include <array>

class FunctionSettingsModel;

// A live view of one set of function settings held in the connected
// instrument: the current user profile's ("PARAM SET"/"PARAM GET") or the tool
// being edited ("TOOL SET PARAM"/"TOOL GET PARAM"). Every read of a cell is one
// get command, every write one set command; nothing is cached. The columns are
// those of FunctionSettingsItemModel, so one form binds either side.
//
// Values reach the command line only after their check: a word of the
// setting's vocabulary (in the instrument's spelling), a whole number in the
// setting's range, or a number sent in hundredths. A value that fails its
// check sends nothing and the write answers false.
//
// Four settings share their instrument key with a switch column: the tint
// patches 2 and 3 (columns 9 and 10 with 12 and 13) and the grey-balance
// patches 2 and 3 (24 and 25 with 22 and 23). The instrument keeps one
// percentage, 0 for a patch that is off, so the model keeps the switch and a
// percentage write sends 0 while its switch is off. A switch takes what the
// instrument says when its column is first read (or read again before any
// write), and what was written afterwards.
class InstrumentUserProfileFunctionSettingsModel : public SettingsRowModel
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 46;
    // The press column: the instrument's word for the best-match display.
    static constexpr int PrintingPressColumn = 45;

    InstrumentUserProfileFunctionSettingsModel(const QString& setPrefix, const QString& getPrefix,
                                               QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The converted reply of the cell's get line; invalid without an
    // instrument and for the columns that carry nothing (0, 36, 37).
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Sends the cell's set line once the write gate holds; true when the
    // instrument answered. Switch columns only keep their switch and answer
    // false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The values sent since the last call, by the get line that reads each
    // back (the last value sent for a line counts); the record starts empty again.
    QMap<QString, QString> takeSent();

    // Fills every field of the column table from the instrument, a setting
    // read in a run of its kind (the Yule-Nielsen factors, the metamerism
    // illuminants, the paper indices, the tone formulas) read twice: the two
    // reads must agree, unless `secondReads` leaves that to the caller. False,
    // with the first get line that was not answered in `failedCommand` (when
    // given) and the settings left as they were, when any read failed.
    bool GetFunctionSettingsModel(FunctionSettingsModel& settings, QString* failedCommand = nullptr,
                                  SecondReads secondReads = SecondReads::Own);
    // Whether the last GetFunctionSettingsModel() failed because two reads
    // of a setting read in a run answered and disagreed.
    bool lastReadDisagreed() const { return m_readDisagreed; }
    // Writes every field in column order (empty texts skipped, switches kept);
    // false when any write that took place was refused or failed its check.
    bool SetFunctionSettingsModel(const FunctionSettingsModel& settings);
    // The instrument's model word (EditionRules::model): the entry edition takes no SCTV.
    void SetIntrumentModel(const QString& model);
    // The instrument's model could not be read: it may be the entry edition,
    // so SCTV is not sent, until a model is given again.
    void SetIntrumentModelUnread();
    // A tone formula that the entry edition does not offer: the value names
    // the SCTV formula and the instrument's model is the entry edition, or
    // could not be read.
    bool isSCTVandCorlaModel(const QString& value) const;

    const QString& setPrefix() const { return m_setPrefix; }
    const QString& getPrefix() const { return m_getPrefix; }

    // Option index -> instrument word.
    static const QMap<int, QString> _PaperIndexMap;
    static const QMap<int, QString> _ColorantIndexMap;
    static QMap<int, QString> PaperIndexMap();
    static QMap<int, QString> ColorantIndexMap();

private:
    // The write of one cell, through no gate: setData() after the write gate,
    // and the whole-record writes.
    bool writeCell(const QModelIndex& index, const QVariant& value);
    enum Switch { TintPatch2, TintPatch3, GreyPatch2, GreyPatch3, SwitchCount };
    enum class SwitchState : char { Unknown, Off, On };

    // The set line of a column for a value; empty when the value fails its
    // check or the column sends nothing.
    QString _setLine(int column, const QVariant& value);
    // Whether the switch is on, asking the instrument when nothing is known yet.
    bool _switchOn(Switch which, bool* known);

    QString m_setPrefix;
    QString m_getPrefix;
    QString m_instrumentModel;
    bool m_instrumentModelUnread = false;
    mutable std::array<SwitchState, SwitchCount> m_switches;
    // The first get line not answered since the last whole read began.
    mutable QString m_failedRead;
    bool m_readDisagreed = false;
    QMap<QString, QString> m_sent;
};
