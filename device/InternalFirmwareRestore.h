#pragma once

#include <QString>

class QWidget;

// The device page's "Internal Firmware Restore": a warning, then the
// password question (the service access code, which the service gives out
// as a confirmation; the whole entry must equal it), then the instrument
// sequence of InternalFactoryRestore without the firmware-backup check. A
// failed format or restore says so and quits the program with the instrument
// back at the user level (or says that it may not be); a refused restart, or
// a restore the instrument did not let start, says so and the program goes on.
class InternalFirmwareRestore
{
public:
    explicit InternalFirmwareRestore(QWidget* parent);

    void run();

    // Whether an entry confirms the restore: the whole entry equals the code
    // (case-sensitive); an empty code confirms nothing.
    static bool confirms(const QString& entry, const QString& code);

private:
    // Asks until the entry confirms; false when cancelled.
    bool askPassword() const;

    QWidget* m_parent;
};
