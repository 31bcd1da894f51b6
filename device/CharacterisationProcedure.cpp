#include "CharacterisationProcedure.h"
#include "CommandChannel.h"

#include "ConfirmedSetting.h"
#include "DeviceClock.h"
#include "DeviceLog.h"
#include "HeadPosition.h"
#include "MeasurementRange.h"
#include "InstrumentSource.h"
#include "Prompt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>

#include <cmath>
#include <limits>

const QString CharacterisationProcedure::StyleSheet = QStringLiteral(
    "QPushButton{background-color: qlineargradient(spread:pad, x1:0.5, y1:0, x2:0.5, y2:1, stop:0 rgba(16, 16, 16, "
    "255), stop:0.5 rgba(100, 100, 100, 255), stop:0.53 rgba(0, 0, 0, 255));border: 1px solid white;border-radius: "
    "6px; padding:5px; font-size: 12px; color: lightgray;} QPushButton:checked {background-color: "
    "qlineargradient(spread:pad, x1:0.5, y1:0, x2:0.5, y2:1, stop:0 rgba(255, 137, 4, 255), stop:0.505682 rgba(255, "
    "159, 10, 255), stop:0.528409 rgba(255,119, 1, 255)); color: white;} QPushButton:hover{border-color: rgb(255, 85, "
    "0);} QPushButton:!enabled{border-color: rgb(80, 80,80); background-color: qlineargradient(spread:pad, x1:0.5, "
    "y1:0, x2:0.5, y2:1, stop:0 rgba(100, 100, 100, 255), stop:0.5 rgba(150, 150, 150, 255), stop:0.53 "
    "rgba(100,100, 100, 255));} #centralWidget{background-color: qlineargradient(spread:reflect, x1:0.5, y1:0, "
    "x2:0.5, y2:0.5, stop:0 rgba(14, 14, 14, 255), stop:1 rgba(110, 110, 110, 255));} "
    "QDialog{background-color: qlineargradient(spread:reflect, x1:0.5, y1:0, x2:0.5, y2:0.5, stop:0 rgba(14, 14, "
    "14, 255), stop:1 rgba(110, 110, 110, 255));} QLabel{color: white;} QProgressBar, QProgressDialog "
    "QLabel{color: white;}");

CharacterisationProcedure::CharacterisationProcedure()
    : QWidget(nullptr)
{
}

CharacterisationProcedure::~CharacterisationProcedure() = default;

void CharacterisationProcedure::Init()
{
    setStyleSheet(StyleSheet);
}

void CharacterisationProcedure::attachProgress(QProgressDialog& dialog)
{
    m_dialog = &dialog;
    connect(this, &CharacterisationProcedure::progressReset, &dialog, &QProgressDialog::reset);
    connect(this, &CharacterisationProcedure::progressCancel, &dialog, &QProgressDialog::cancel);
    connect(this, &CharacterisationProcedure::setProgressDialogLabelText, &dialog,
            [this, shown = &dialog](const QString& step) { shown->setLabelText(shownLabel(step)); });
    connect(this, &CharacterisationProcedure::progressChanged, &dialog, &QProgressDialog::setValue);
}

CharacterisationProcedure::Run::Run(CharacterisationProcedure& procedure)
    : m_procedure(procedure)
{
    procedure.m_cancelled = false;
    procedure.m_completionUnconfirmed = false;
    procedure.m_running = true;
    procedure.m_sequence = 0;
    procedure.setCancellable(true);
    if (QProgressDialog* dialog = procedure.m_dialog) {
        m_cancel = connect(dialog, &QProgressDialog::canceled, &procedure, &CharacterisationProcedure::cancel);
        // Up for the whole run: its waits process events, and the window-modal
        // dialog keeps every click away from the window.
        m_autoClose = dialog->autoClose();
        dialog->setAutoClose(false);
        dialog->reset();
        // Never the label of whatever used the dialog before.
        dialog->setLabelText(procedure.startLabel());
        dialog->show();
    }
}

CharacterisationProcedure::Run::~Run()
{
    m_procedure.m_running = false;
    m_procedure.setCancellable(true);
    QObject::disconnect(m_cancel);
    if (QProgressDialog* dialog = m_procedure.m_dialog) {
        dialog->setAutoClose(m_autoClose);
        dialog->reset();
        dialog->hide();
    }
}

QString CharacterisationProcedure::startLabel() const
{
    return tr("Starting...");
}

QString CharacterisationProcedure::shownLabel(const QString& step) const
{
    if (m_sequence <= 0)
        return step;
    return tr("Sequence %1 of %2: %3").arg(m_sequence).arg(m_sequenceCount).arg(step);
}

void CharacterisationProcedure::setSequence(int number, int count)
{
    m_sequence = number;
    m_sequenceCount = count;
}

void CharacterisationProcedure::cancel()
{
    if (m_running)
        m_cancelled = true;
}

bool CharacterisationProcedure::pause(int ms)
{
    if (m_cancelled)
        return false;
    return DeviceClock::current().wait(ms, [this] { return m_cancelled; }) && !m_cancelled;
}

bool CharacterisationProcedure::timedWait(const QString& label)
{
    emit setProgressDialogLabelText(label);
    emit progressReset();
    emit progressChanged(0);
    for (int value = 20; value <= 100; value += 20) {
        if (!pause(1000))
            return false;
        emit progressChanged(value);
    }
    return !m_cancelled;
}

std::optional<qint64> CharacterisationProcedure::firmwareMajorVersion()
{
    // Only groups of digits with "." between them are a version: "x.2.3"
    // is none, and no firmware is judged out of date from it.
    const QString command = QStringLiteral("Param Get Firmware");
    const std::optional<QVector<qint64>> version = ask(command).versionGroups();
    if (!version)
        return std::nullopt;
    if (ask(command).versionGroups() != version) {
        qCWarning(lcDevice) << "Two reads of the firmware version disagree";
        return std::nullopt;
    }
    return version->first();
}

QString CharacterisationProcedure::firmwareUnreadText()
{
    return tr("The firmware version of the connected instrument could not be read, so the characterization was "
              "not run.");
}

std::optional<qint64> CharacterisationProcedure::startRecord()
{
    return completionRecord(true);
}

QString CharacterisationProcedure::GainName(int gain)
{
    if (gain == Ombrel::GainHigh)
        return QObject::tr("High Gain");
    if (gain == Ombrel::GainLow)
        return QObject::tr("Low Gain");
    return QObject::tr("Unknown Gain");
}

QString CharacterisationProcedure::ExpectedFilterPosition(Ombrel::EFilter filter)
{
    switch (filter) {
    case Ombrel::FilterM0:
    case Ombrel::FilterM2:
    case Ombrel::FilterM3:
        return QStringLiteral("0");
    case Ombrel::FilterM1:
        return QStringLiteral("1");
    default:
        return QStringLiteral("Unknown Filter");
    }
}

bool CharacterisationProcedure::askForFilterPosition(const QString& expected, const QString& text)
{
    for (;;) {
        // Only a switch that reports where it stands is worth a question: a
        // refused read, a lost instrument or a garbled answer would ask for
        // ever. A reply that reads as a position is compared as it came.
        const std::optional<qint64> position = ask(QStringLiteral("meas get FILTERPOSITION ")).integer(0, 1);
        if (!position) {
            qCWarning(lcDevice).noquote() << "The filter switch position could not be read";
            return false;
        }
        if (ReplyReader::integer(expected, 0, 1) == position)
            return true;
        if (isCancelled()
            || box(QMessageBox::Critical, tr("Filter Position Verification"), text,
                   QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok)
                   == QMessageBox::Abort)
            return false;
    }
}

bool CharacterisationProcedure::askForCalibrationPosition(const QString& title, const QString& text)
{
    for (;;) {
        // As for the filter switch: only a reported position is worth a
        // question; without one the run ends, and says why.
        const std::optional<bool> there = atCalibrationPosition(title);
        if (!there)
            return false;
        if (*there)
            return true;
        if (isCancelled()
            || box(QMessageBox::Critical, title, text, QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok)
                   == QMessageBox::Abort)
            return false;
    }
}

bool CharacterisationProcedure::checkCalibrationPosition(QMessageBox::Icon icon, const QString& title,
                                                         const QString& text, bool mayGoOn)
{
    const std::optional<bool> there = atCalibrationPosition(title);
    if (!there)
        return false;
    if (*there)
        return true;
    if (!mayGoOn) {
        box(icon, title, text);
        return false;
    }
    return box(icon, title, text, QMessageBox::Ok | QMessageBox::Abort, QMessageBox::Ok) == QMessageBox::Ok;
}

std::optional<bool> CharacterisationProcedure::atCalibrationPosition(const QString& title)
{
    const std::optional<qint64> position = HeadPosition::read();
    if (!position) {
        box(QMessageBox::Critical, title, HeadPosition::unansweredText());
        return std::nullopt;
    }
    return *position == HeadPosition::Calibration;
}

bool CharacterisationProcedure::takeScan()
{
    constexpr int ScanSettleMs = 3000;
    binaryCommand(QStringLiteral("Menu Go Scan"));
    // The first packet: the scan's read-outs count the packets fetched, so a
    // fetch the instrument may not have made ends the step.
    return confirmedBinary(QStringLiteral("Scan Start")) && pause(ScanSettleMs)
           && ask(QStringLiteral("Scan Get !")).scanPacket();
}

bool CharacterisationProcedure::prepareCalibration()
{
    emit progressReset();
    QCoreApplication::processEvents();
    return timedWait(tr("Preparing To Calibrate..."));
}

bool CharacterisationProcedure::calibrateWhite()
{
    if (!confirmed(QStringLiteral("CalWhite run"))) {
        box(QMessageBox::Critical, tr("White Cal Verification"), tr("White Calibration failed."));
        return false;
    }
    // The first blank-separated word, in any letter case: a reply that is no
    // answer, or whose first word is another, fails.
    static const QStringList complete{QStringLiteral("OK")};
    if (!ask(QStringLiteral("CalStatus Get")).leadingWord(complete)) {
        box(QMessageBox::Critical, tr("Cal Complete Verification"), tr("Calibration is not complete."));
        return false;
    }
    return true;
}

ReplyReader::Answer CharacterisationProcedure::ask(const QString& command)
{
    return ReplyReader::ask(command, ReplyReader::Channel::Plain);
}

ReplyReader::Answer CharacterisationProcedure::askService(const QString& command)
{
    return ReplyReader::ask(command, ReplyReader::Channel::ServiceFrame, ReplyWaitMs);
}

ReplyReader::Answer CharacterisationProcedure::askBinary(const QString& command)
{
    return ReplyReader::ask(command, ReplyReader::Channel::Binary, ReplyWaitMs);
}

std::optional<QVector<double>> CharacterisationProcedure::readOut(const QString& command, int count)
{
    std::optional<QVector<double>> values = measured(askService(command));
    if (!values || values->size() < count) {
        qCWarning(lcDevice).noquote() << "No read-out of" << count << "values for" << command.section(' ', 0, 3);
        return std::nullopt;
    }
    return values;
}

std::optional<QVector<double>> CharacterisationProcedure::measured(const ReplyReader::Answer& answer)
{
    std::optional<QVector<double>> values = answer.numbers();
    if (!values)
        return values;
    for (const double value : *values) {
        if (!MeasurementRange::isReadOut(value)) {
            qCWarning(lcDevice) << "A read-out holds a value no measurement gives:" << value;
            refuse(Refusal::ReadOut, value);
            return std::nullopt;
        }
    }
    return values;
}

std::optional<QVector<double>> CharacterisationProcedure::keptReadOut(const QString& command)
{
    const ReplyReader::Answer firstAnswer = askService(command);
    const std::optional<QVector<double>> first = measured(firstAnswer);
    if (!first)
        return first;
    const ReplyReader::Answer againAnswer = askService(command);
    const std::optional<QVector<double>> again = measured(againAnswer);
    if (!again)
        return again;
    if (*again != *first) {
        qCWarning(lcDevice).noquote() << "Two reads of one read-out disagree for" << command.section(' ', 0, 3);
        refuseUnrepeated(firstAnswer.text(), againAnswer.text());
        return std::nullopt;
    }
    return first;
}

std::optional<double> CharacterisationProcedure::readUvFactor(const QString& command)
{
    QString firstReply;
    const std::optional<double> first = readUvFactorOnce(command, &firstReply);
    if (!first)
        return first;
    QString againReply;
    const std::optional<double> again = readUvFactorOnce(command, &againReply);
    if (!again)
        return again;
    if (*again != *first) {
        qCWarning(lcDevice).noquote() << "Two reads of one UV factor disagree for" << command << *first << *again;
        refuseUnrepeated(firstReply, againReply);
        return std::nullopt;
    }
    return first;
}

std::optional<double> CharacterisationProcedure::readUvFactorOnce(const QString& command, QString* reply)
{
    // "nan", "inf", an overflowing "1e400" or a garbled answer is no number;
    // a negative one, or one at or above the factor's ceiling, no factor:
    // nothing can be matched or computed with either.
    const ReplyReader::Answer answer = askService(command);
    if (reply)
        *reply = answer.text();
    const std::optional<double> number = answer.number(std::numeric_limits<double>::lowest(),
                                                       std::numeric_limits<double>::max());
    if (!number) {
        qCWarning(lcDevice).noquote() << "No UV factor for" << command;
        return std::nullopt;
    }
    if (!MeasurementRange::isUvFactor(*number)) {
        qCWarning(lcDevice).noquote() << "A UV factor no measurement gives for" << command << *number;
        refuse(Refusal::UvFactor, *number);
        return std::nullopt;
    }
    return number;
}

void CharacterisationProcedure::refuseUnrepeated(const QString& first, const QString& again)
{
    // Told as the instrument wrote it: a number shown rounded could read the
    // same twice, and a read cut short has no value where the other has one.
    // The fields of a read-out stand one blank apart (ReplyReader::numbers()).
    const QStringList firstFields = first.split(QLatin1Char(' '));
    const QStringList againFields = again.split(QLatin1Char(' '));
    const std::optional<QVector<double>> firstValues = ReplyReader::numbers(first);
    const std::optional<QVector<double>> againValues = ReplyReader::numbers(again);
    QString text;
    if (!firstValues || !againValues || firstValues->size() != firstFields.size()
        || againValues->size() != againFields.size()) {
        text = tr("The instrument answered \"%1\" and, asked for the same reading again, \"%2\": a reading that "
                  "does not repeat cannot be trusted.")
                   .arg(first.left(80), again.left(80));
    } else {
        // The first value that differs, as each read gave it.
        int at = 0;
        while (at < firstValues->size() && at < againValues->size() && firstValues->at(at) == againValues->at(at))
            ++at;
        const auto values = [](int count) {
            return count == 1 ? tr("one value") : tr("%1 values").arg(count);
        };
        if (at < firstValues->size() && at < againValues->size())
            text = tr("The instrument gave a reading of %1 and, asked for the same reading again, %2: a reading that "
                      "does not repeat cannot be trusted.")
                       .arg(firstFields.at(at).left(40), againFields.at(at).left(40));
        else
            text = tr("The instrument gave a read-out of %1 and, asked for the same read-out again, one of %2: a "
                      "reading that does not repeat cannot be trusted.")
                       .arg(values(firstValues->size()), values(againValues->size()));
    }
    box(QMessageBox::Critical, tr("Reading Verification"),
        text + QStringLiteral("\n\n") + tr("The run ends, and nothing is written to the instrument from this reading."));
}

void CharacterisationProcedure::refuse(Refusal what, double value)
{
    const QString number = QString::number(value, 'g', 6);
    QString text;
    switch (what) {
    case Refusal::ReadOut:
        text = tr("The instrument gave a read-out value of %1, which no measurement gives: a read-out value is 0 or "
                  "more and below %2, the detector's full count, at which it is saturated.")
                   .arg(number)
                   .arg(MeasurementRange::Ceiling);
        break;
    case Refusal::Divisor:
        text = tr("The instrument gave a read-out value of %1 where the calculation divides by it: below one count "
                  "no light reached the detector.")
                   .arg(number);
        break;
    case Refusal::UvFactor:
        text = tr("The instrument gave a UV factor of %1, which no measurement gives: a UV factor is 0 or more and "
                  "below %2.")
                   .arg(number)
                   .arg(MeasurementRange::HighestUvFactor);
        break;
    case Refusal::StuckUvFactor:
        text = tr("The UV factor read %1 again after the scan ratio was changed: the reading does not follow the "
                  "measurement, so the scan's UV factor never matched the spot's.")
                   .arg(number);
        break;
    }
    box(QMessageBox::Critical, tr("Reading Verification"),
        text + QStringLiteral("\n\n") + tr("The run ends, and nothing is written to the instrument from this reading."));
}

void CharacterisationProcedure::binaryCommand(const QString& command)
{
    ReplyReader::ask(command, ReplyReader::Channel::Binary, ReplyWaitMs);
}

bool CharacterisationProcedure::confirmed(const QString& command)
{
    return confirmedSetting(command, ReplyReader::Channel::Plain);
}

bool CharacterisationProcedure::confirmedService(const QString& command)
{
    return confirmedSetting(command, ReplyReader::Channel::ServiceFrame);
}

bool CharacterisationProcedure::confirmedBinary(const QString& command)
{
    return confirmedSetting(command, ReplyReader::Channel::Binary);
}

bool CharacterisationProcedure::confirmedSetting(const QString& command, ReplyReader::Channel channel)
{
    const ConfirmedSetting::Result result = ConfirmedSetting::set(command, channel, ReplyWaitMs);
    if (result == ConfirmedSetting::Result::NotShown) {
        box(QMessageBox::Critical, tr("Setting Verification"),
            tr("The instrument confirmed the setting \"%1\", but read back it did not show the value sent: the "
               "run ends, and nothing more is measured or stored under that setting.")
                .arg(command));
    } else if (result == ConfirmedSetting::Result::Unread) {
        box(QMessageBox::Critical, tr("Setting Verification"),
            tr("The instrument confirmed the setting \"%1\", but read back it gave no value, or two reads of it "
               "disagree: whether the instrument took the setting is not known. The run ends, and nothing more is "
               "measured or stored under that setting.")
                .arg(command));
    }
    return result == ConfirmedSetting::Result::Done;
}

std::optional<qint64> CharacterisationProcedure::completionRecord(bool service)
{
    const auto read = [](bool framed) {
        return (framed ? askService(QStringLiteral("PARAM GET LAMPCHARACTERIZATION"))
                       : ask(QStringLiteral("Param Get LampCharacterization")))
            .integer(0, 3);
    };
    // Read on the procedure's own channel, then on the other, each the
    // other's check: a fault on one command (a reply of another moment, a
    // value of another record) does not give both.
    const std::optional<qint64> first = read(service);
    if (!first || read(!service) != first) {
        qCWarning(lcDevice) << "The characterisation record could not be read, or two reads of it disagree";
        return std::nullopt;
    }
    return first;
}

bool CharacterisationProcedure::recordCompletion(int bit, bool service)
{
    m_completionUnconfirmed = false;
    const std::optional<qint64> record = completionRecord(service);
    if (!record)
        return false;
    // The other characterisation's bit as the run found it: no run clears it.
    const qint64 other = 3 & ~qint64(bit);
    if (m_recordAtStart && (*m_recordAtStart & other) && !(*record & other)) {
        qCWarning(lcDevice) << "The characterisation record read" << *record << "at the end of the run, without the bit"
                            << other << "it held at the start" << *m_recordAtStart << "; it is not written";
        return false;
    }
    const QString set = service ? QStringLiteral("PARAM SET LAMPCHARACTERIZATION")
                                : QStringLiteral("Param Set LampCharacterization");
    const RecordWrite written = writeRecord(set, *record | bit, service);
    m_completionUnconfirmed = written == RecordWrite::Unconfirmed;
    return written == RecordWrite::Written;
}

CharacterisationProcedure::RecordWrite CharacterisationProcedure::writeRecord(const QString& set, qint64 value,
                                                                             bool service)
{
    const QString line = QStringLiteral("%1 %2").arg(set).arg(value);
    // Confirmed and read back holding the value: written.
    const ConfirmedSetting::Result result = ConfirmedSetting::set(
        line, service ? ReplyReader::Channel::ServiceFrame : ReplyReader::Channel::Plain, ReplyWaitMs);
    if (result == ConfirmedSetting::Result::Done)
        return RecordWrite::Written;
    // The record may have been written all the same (its reply lost, its
    // read-back cut short): what it holds decides, read on both channels as
    // the run's end read it, since one reply of another moment (the record
    // as it was before) reads as a record too.
    const std::optional<qint64> held = completionRecord(service);
    if (held == value) {
        qCWarning(lcDevice).noquote() << "The characterisation record was written unconfirmed; read back:" << value;
        return RecordWrite::Written;
    }
    if (held || result == ConfirmedSetting::Result::NotShown)
        return RecordWrite::NotWritten;
    // Confirmed, and no read since tells another record (the instrument
    // went away after its confirmation): the confirmation stands.
    if (result == ConfirmedSetting::Result::Unread)
        return RecordWrite::Written;
    // Not confirmed, and what the instrument holds could not be read: it
    // may hold the record.
    qCWarning(lcDevice) << "Whether the characterisation record was written could not be told";
    return RecordWrite::Unconfirmed;
}

QString CharacterisationProcedure::serialNumber()
{
    return CommandChannel::serialNumber();
}

bool CharacterisationProcedure::isValidSerialNumber(const QString& serial)
{
    return serial.toLatin1().size() > 5;
}

QMessageBox::StandardButton CharacterisationProcedure::box(QMessageBox::Icon icon, const QString& title,
                                                            const QString& text, QMessageBox::StandardButtons buttons,
                                                            QMessageBox::StandardButton defaultButton)
{
    // With the instrument gone there is nothing to ask or to explain: the
    // run ends, and its completion box is the one message.
    if (!InstrumentSource::isConnected()) {
        qCWarning(lcDevice).noquote() << "Instrument disconnected; not shown:" << title;
        return QMessageBox::Abort;
    }
    // A question (it offers Abort) is about a step of its own: the dialog
    // reads that step while it is asked, not the wait before it.
    const bool question = buttons.testFlag(QMessageBox::Abort);
    if (question && m_running) {
        // A Cancel clicked while the instrument worked since the last wait
        // may not have reached the dialog yet; the question would block the
        // dialog and drop it. It is heard now, and the run ends unasked.
        if (!DeviceClock::current().lastLook([this] { return m_cancelled; }))
            return QMessageBox::Abort;
        emit setProgressDialogLabelText(title);
        emit progressReset();
    }
    // The question leaves the dialog's Cancel live: a click on its way as
    // the question opens, or while it is open, is heard and answers Abort,
    // where a box that blocked the dialog would swallow it.
    QProgressDialog* dialog = question && m_running && boxParent() == m_dialog ? m_dialog.data() : nullptr;
    const QMessageBox::StandardButton answer =
        dialog ? Prompt::messageOverProgress(icon, *dialog, title, text, buttons, defaultButton, QMessageBox::Abort)
               : Prompt::message(icon, boxParent(), title, text, QString(), buttons, defaultButton);
    // The operator's Abort stops the run as the dialog's Cancel does.
    if (question && answer == QMessageBox::Abort)
        cancel();
    return answer;
}

QWidget* CharacterisationProcedure::boxParent()
{
    // Over the progress window while it is up: centred on it, in the
    // program's look, window-modal to it.
    if (m_dialog && m_dialog->isVisible())
        return m_dialog;
    return this;
}

void CharacterisationProcedure::setCancellable(bool cancellable)
{
    m_cancellable = cancellable;
    QProgressDialog* dialog = m_dialog;
    if (!dialog)
        return;
    // The button, and the Escape key the dialog ties to it.
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        button->setEnabled(cancellable);
    for (QShortcut* shortcut : dialog->findChildren<QShortcut*>())
        shortcut->setEnabled(cancellable);
    if (cancellable)
        dialog->removeEventFilter(this);
    else
        dialog->installEventFilter(this);
}

bool CharacterisationProcedure::eventFilter(QObject* watched, QEvent* event)
{
    if (m_cancellable || watched != m_dialog.data())
        return QWidget::eventFilter(watched, event);
    // Closing the dialog's window would cancel it, and Escape would hide it.
    const bool escape = event->type() == QEvent::KeyPress
                        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel);
    if (event->type() == QEvent::Close || escape) {
        event->ignore();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
