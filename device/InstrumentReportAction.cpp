#include "InstrumentReportAction.h"

#include "InstrumentSource.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

void InstrumentReportAction::runDiagnostics(QPlainTextEdit* output)
{
    QApplication::beep();
    report(output, QWidget::tr("Full Diagnostics Test:"), QStringLiteral("System Test Full"),
           QWidget::tr("The instrument did not run the diagnostics test."));
    QApplication::beep();
}

void InstrumentReportAction::retrieveEventLog(QPlainTextEdit* output)
{
    report(output, QWidget::tr("Event log:"), QStringLiteral("Errorlog Get"),
           QWidget::tr("The event log could not be read from the instrument."));
}

void InstrumentReportAction::report(QPlainTextEdit* output, const QString& caption, const QString& command,
                                    const QString& failure)
{
    output->clear();
    output->setPlainText(caption);
    // An empty answer appends an empty paragraph; no answer at all (refused,
    // or no instrument) says so.
    bool answered = false;
    const QString reply = InstrumentSource::Execute(command, QString(), true, nullptr, &answered);
    output->appendPlainText(answered ? reply : failure);
}
