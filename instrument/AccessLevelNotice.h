#pragma once

#include <QString>

class QWidget;

// The box that tells the operator the instrument may have stayed above the
// user level (AccessLevelGuard::takeLevelReport), for a caller without a box
// of its own to add the report to; a caller that gathers the reports of
// several guards shows them in one box.
//
// What the box says holds for the connection it was made on only: a new
// connection starts at the user level. The main window calls
// connectionStarted() as each new connection starts, and an open box closes.
class AccessLevelNotice
{
public:
    // The box "Instrument Access Level" on `parent` with `report`; nothing
    // when the report is empty.
    static void tell(QWidget* parent, const QString& report);

    // Closes every box of tell() that is still open.
    static void connectionStarted();
};
