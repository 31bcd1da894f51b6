#pragma once

#include <QString>

class QPlainTextEdit;

// The device page's reports from the instrument into its output box: the full
// diagnostics test and the event log, each a caption and the instrument's
// reply as a paragraph below it, or a sentence that says the instrument gave
// none. A reply is shown only when it reads as text (ReplyReader): one that
// holds control bytes or bytes that are not UTF-8 is no report, and the box
// says that the report could not be read.
class InstrumentReportAction
{
public:
    static void runDiagnostics(QPlainTextEdit* output);
    static void retrieveEventLog(QPlainTextEdit* output);

private:
    // `refused`: what the box says when the instrument gave no answer;
    // `unreadable`: when its answer does not read as text.
    static void report(QPlainTextEdit* output, const QString& caption, const QString& command, const QString& refused,
                       const QString& unreadable);
};
