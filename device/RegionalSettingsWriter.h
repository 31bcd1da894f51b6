#pragma once

#include <QString>

class QWidget;

// Writes a regional setting of the device page to the instrument: the index
// chosen in its combo box. The date and time formats need the factory access
// level (raised for the one command and taken back); the decimal separator
// does not. A write the instrument does not confirm (or could not be sent
// for want of the level), and a return to the user level it does not
// confirm, are said in one box on `parent`. An index below 0 (a combo
// without a selection) is never sent.
class RegionalSettingsWriter
{
public:
    static void writeDateFormat(QWidget* parent, int index);
    static void writeTimeFormat(QWidget* parent, int index);
    static void writeDecimalSeparator(QWidget* parent, int index);

private:
    static void writeAtFactoryLevel(QWidget* parent, const QString& setting, int index);
    // True when the instrument confirmed the new value.
    static bool write(const QString& setting, int index);
    // The box for what was not confirmed (nothing when both parts are empty).
    static void tell(QWidget* parent, bool written, const QString& level);
};
