#pragma once

class LampCharacterization;
class QString;
class QWidget;

// What the device page's "Perform Lamp Characterization" button does around
// the procedure: asks to go on, puts the service key in force, raises the
// instrument to the factory level, asks again when the characterisation was
// done before (with a firmware check), runs it, and always ends with the
// closing steps (the scan defaults back, automatic gain, user level, the
// home screen) and the completion box. Every box has the page as parent.
class LampCharacterizationFlow
{
public:
    LampCharacterizationFlow(QWidget* page, LampCharacterization& procedure);

    // The whole flow; true when the completion box reported success.
    bool run();

    // The completion box's text: success, a run the operator cancelled, an
    // instrument that went away, or another failure.
    static QString completionText(bool succeeded, bool cancelled);

private:
    // Whether the procedure may run on an instrument that has done it before:
    // 1 to go on, 0 to skip it and report failure, -1 to end the flow.
    int confirmRepeat();
    // The scan defaults and the automatic gain back; false when a step was not confirmed.
    bool restoreScanDefaults();

    QWidget* m_page;
    LampCharacterization& m_procedure;
};
