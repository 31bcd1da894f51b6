/*
 * Gates the automatic calibration step behind a loop of question and position read, so that the
 * step is sent only after a read that gave HeadPosition::Calibration; every other way out returns
 * before it.
 */
#include "CalibrationAction.h"

#include "HeadPosition.h"
#include "Prompt.h"
#include "CommandChannel.h"

#include <QPlainTextEdit>
#include <QWidget>

void CalibrationAction::run(QWidget* parent, QPlainTextEdit* output)
{
    const QString question = QWidget::tr("Verify that the instrument is in the fully open position and not locked. "
                                         "Then click 'OK' to Calibrate.");
    for (;;) {
        // Any answer but OK leaves here with the output box untouched, since its old text is
        // cleared only after the loop.
        if (Prompt::message(QMessageBox::NoIcon, parent, QString(), question, QString(),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            != QMessageBox::Ok)
            return;
        // Only a reported position is worth asking again about: a refused or
        // garbled read, or a lost instrument, would ask for ever.
        const std::optional<qint64> position = HeadPosition::read(ReplyReader::Channel::Binary);
        if (!position) {
            output->setPlainText(HeadPosition::unansweredText());
            return;
        }
        // Dereferencing relies on the return above for an empty position.
        if (*position == HeadPosition::Calibration)
            break;
    }

    output->clear();
    const bool calibrated = CommandChannel::calibrateStep(QStringLiteral("Auto"));
    // The step yields only a bool, so a failure is shown without its cause.
    output->setPlainText(calibrated ? QWidget::tr("Calibration Successful.")
                                    : QWidget::tr("There was a problem during calibration."));
}
