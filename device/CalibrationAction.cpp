#include "CalibrationAction.h"

#include "InstrumentSource.h"
#include "Prompt.h"
#include "Spectro.h"

#include <QPlainTextEdit>
#include <QWidget>

const char* const CalibrationAction::OpenPositionReply = "MEAS 0x00 0";

namespace {

// How long the driver may wait for the read-position reply.
constexpr long ReadPositionWait = 5000;

} // namespace

void CalibrationAction::run(QWidget* parent, QPlainTextEdit* output)
{
    const QString question = QWidget::tr("Verify that the instrument is in the fully open position and not locked. "
                                         "Then click 'OK' to Calibrate.");
    do {
        if (Prompt::message(QMessageBox::NoIcon, parent, QString(), question, QString(),
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            != QMessageBox::Ok)
            return;
    } while (!isOpen());

    output->clear();
    const bool calibrated = spectro.CalibrateStep && spectro.CalibrateStep("Auto");
    output->setPlainText(calibrated ? QWidget::tr("Calibration Successful.")
                                    : QWidget::tr("There was a problem during calibration."));
}

bool CalibrationAction::isOpen()
{
    QByteArray reply;
    InstrumentSource::ExecuteBinary(QByteArrayLiteral("meas get readposition"), reply, ReadPositionWait, true);
    // The reply as text up to its first zero byte, compared whole.
    const int zero = reply.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? reply : reply.left(zero)) == QLatin1String(OpenPositionReply);
}
