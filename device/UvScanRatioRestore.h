#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

// What happens to the UV scan ratios an interrupted UV-factor
// characterisation left behind, and to the scan working settings an
// interrupted characterisation left changed (UvScanRatioJournal): the
// completion box says which ones are left and that they go back at the next
// connection, and that connection writes them back, at the factory level,
// and says so.
class UvScanRatioRestore
{
    Q_DECLARE_TR_FUNCTIONS(UvScanRatioRestore)

public:
    // One line per ratio still to set back on the instrument `serial`
    // (empty: none), for the completion box.
    static QString leftText(const QString& serial);
    // The line that says the scan working settings are left changed and go
    // back at the next connection (empty: they are not noted as changed).
    static QString scanConditionsLeftText(const QString& serial);

    // At a connection: writes back every ratio noted for the connected
    // instrument, and the scan working settings' defaults when they are noted
    // as changed, and tells the operator in one box (parent `parent`) what
    // went back and what is still left; nothing at all when nothing is noted.
    static void atConnection(QWidget* parent);
};
