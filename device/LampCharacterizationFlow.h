#pragma once

#include <QMessageBox>

class AccessLevelGuard;
class LampCharacterization;
class QString;
class QWidget;

// What the device page's "Perform Lamp Characterization" button does around
// the procedure: asks to go on, puts the service key in force, raises the
// instrument to the factory level, asks again when the characterisation was
// done before (with a firmware check), runs it, and always ends with the
// closing steps (the scan defaults back, automatic gain, user level, the
// home screen) and the completion box. A run that does not start (no factory
// access, no completion record read, the operator's Abort, an old firmware)
// ends with one box that says why, and what must be said about the level; a
// firmware version that could not be read is said in the completion box.
// Every box has the page as parent.
class LampCharacterizationFlow
{
public:
    LampCharacterizationFlow(QWidget* page, LampCharacterization& procedure);

    // The whole flow; true when the completion box reported success.
    bool run();

    // The completion box's text: success, a completion record written
    // unconfirmed that could not be read back (neither success nor failure),
    // a run the operator cancelled, an instrument that went away, or another
    // failure.
    static QString completionText(bool succeeded, bool cancelled, bool recordUnconfirmed);

private:
    enum class Repeat {
        Run,   // go on
        Skip,  // skip the procedure and report failure: the firmware version did not read
        Ended, // end the flow: its box was shown
    };
    // Whether the procedure may run on an instrument that has done it before
    // (the completion record read at the factory level).
    Repeat confirmRepeat(AccessLevelGuard& factory);
    // The box of a flow that ends before its closing steps: `text`, and what
    // must be said about the level once it is lowered.
    void end(AccessLevelGuard& factory, QMessageBox::Icon icon, const QString& title, const QString& text);
    // Why the run did not start: `reason` (translated), or that the instrument is gone.
    static QString notStartedText(const char* reason);
    // The scan defaults and the automatic gain back; false when a step was not confirmed.
    bool restoreScanDefaults();

    QWidget* m_page;
    LampCharacterization& m_procedure;
};
