#pragma once

#include <QString>

class QWidget;

// Writes a regional setting of the device page to the instrument: the index
// chosen in its combo box. The date and time formats need the factory access
// level (raised for the one command and taken back; a refused return to the
// user level is said in a box on `parent`); the decimal separator does not.
// An index below 0 (a combo without a selection) is never sent.
class RegionalSettingsWriter
{
public:
    static void writeDateFormat(QWidget* parent, int index);
    static void writeTimeFormat(QWidget* parent, int index);
    static void writeDecimalSeparator(int index);

private:
    static void writeAtFactoryLevel(QWidget* parent, const QString& setting, int index);
    static void write(const QString& setting, int index);
};
