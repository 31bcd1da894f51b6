#include "InstrumentReportAction.h"

#include "ReplyReader.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

void InstrumentReportAction::runDiagnostics(QPlainTextEdit* output)
{
    QApplication::beep();
    report(output, QWidget::tr("Full Diagnostics Test:"), QStringLiteral("System Test Full"),
           QWidget::tr("The instrument did not run the diagnostics test."),
           QWidget::tr("The report of the diagnostics test could not be read from the instrument."));
    QApplication::beep();
}

void InstrumentReportAction::retrieveEventLog(QPlainTextEdit* output)
{
    const QString failure = QWidget::tr("The event log could not be read from the instrument.");
    report(output, QWidget::tr("Event log:"), QStringLiteral("Errorlog Get"), failure, failure);
}

void InstrumentReportAction::report(QPlainTextEdit* output, const QString& caption, const QString& command,
                                    const QString& refused, const QString& unreadable)
{
    output->clear();
    output->setPlainText(caption);
    // An empty answer appends an empty paragraph; no answer at all (refused,
    // or no instrument) says so, and so does an answer that is not text.
    const ReplyReader::Answer answer = ReplyReader::ask(command);
    output->appendPlainText(answer.answered() ? answer.text() : answer.refused() ? refused : unreadable);
}
