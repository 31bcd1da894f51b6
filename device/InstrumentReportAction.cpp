#include "InstrumentReportAction.h"

#include "InstrumentSource.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QWidget>

void InstrumentReportAction::runDiagnostics(QPlainTextEdit* output)
{
    QApplication::beep();
    report(output, QWidget::tr("Full Diagnostics Test:"), QStringLiteral("System Test Full"));
    QApplication::beep();
}

void InstrumentReportAction::retrieveEventLog(QPlainTextEdit* output)
{
    report(output, QWidget::tr("Event log:"), QStringLiteral("Errorlog Get"));
}

void InstrumentReportAction::report(QPlainTextEdit* output, const QString& caption, const QString& command)
{
    output->clear();
    output->setPlainText(caption);
    // An empty reply appends an empty paragraph.
    output->appendPlainText(InstrumentSource::Execute(command));
}
