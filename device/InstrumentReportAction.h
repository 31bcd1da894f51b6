#pragma once

#include <QString>

class QPlainTextEdit;

// The device page's reports from the instrument into its output box: the full
// diagnostics test and the event log, each a caption and the instrument's
// reply as a paragraph below it.
class InstrumentReportAction
{
public:
    static void runDiagnostics(QPlainTextEdit* output);
    static void retrieveEventLog(QPlainTextEdit* output);

private:
    static void report(QPlainTextEdit* output, const QString& caption, const QString& command);
};
