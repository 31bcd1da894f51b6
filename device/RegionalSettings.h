#pragma once

#include <QString>

class QComboBox;
class QWidget;

// The device page's regional settings (date format, time format, decimal
// separator) between their combo boxes and the instrument: the one place that
// reads them into the combos and writes a combo's choice to the instrument.
// An item's data is the instrument's word for it ("DMY_DOTS", "12_HOURS",
// "1"); the value written is the item's index. The date and time formats are
// read and written at the factory access level (raised for the commands and
// taken back); the decimal separator at the user level.
//
// A combo shows what the instrument holds, as far as that is known, and the
// combos' handlers never run while this class selects an item. After a write
// the instrument confirmed, the new choice stays. After one it did not confirm
// (refused, answered with garbage, or carried out with its answer lost) the
// setting is read again and the combo shows what that gives; when it cannot be
// read, the combo shows no choice. A write that was never sent (the factory
// level refused) puts back what the combo showed before.
class RegionalSettings
{
public:
    enum class Setting { DateFormat, TimeFormat, DecimalSeparator };

    RegionalSettings(QWidget* parent, QComboBox* dateFormat, QComboBox* timeFormat, QComboBox* decimalSeparator);

    // Reads the three settings into their combos. True when the instrument
    // answered at least one query; `level` receives what must be told about
    // the access level (AccessLevelGuard::takeLevelReport).
    bool read(QString* level);
    // Writes `index` (the setting's combo's new choice; below 0: nothing is
    // sent). What the instrument does not hold afterwards, and a return to the
    // user level it did not confirm, are said in one box on the parent.
    void write(Setting setting, int index);

private:
    struct Row
    {
        QString name;        // the instrument's name of the setting
        bool factoryLevel;   // read and written at the factory level
        QComboBox* combo;
        int held;            // the index the instrument is known to hold; -1 unknown
    };

    Row& row(Setting setting);
    // Reads the setting into its combo; false when the instrument gave no
    // answer (the combo is left as it was). An answer that is none of the
    // combo's words selects nothing.
    bool show(Row& row);
    // Sends the index when `send`, and leaves the combo showing what the
    // instrument holds. True when that is the index.
    bool store(Row& row, int index, bool send);
    static void select(QComboBox* combo, int index);
    void tell(bool written, const QString& level) const;

    QWidget* m_parent;
    Row m_rows[3];
};
