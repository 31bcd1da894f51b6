#pragma once

#include <QString>

class QPlainTextEdit;

// The device page's reports from the instrument into its output box: the full
// diagnostics test and the event log, each a caption and the instrument's
// reply as a paragraph below it, or a sentence that says the instrument gave
// none.
class InstrumentReportAction
{
public:
    static void runDiagnostics(QPlainTextEdit* output);
    static void retrieveEventLog(QPlainTextEdit* output);

private:
    static void report(QPlainTextEdit* output, const QString& caption, const QString& command,
                       const QString& failure);
};
