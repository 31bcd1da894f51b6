#pragma once

#include "MeasurementEnums.h"
#include "ReplyReader.h"

#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <QWidget>

#include <optional>


// What the instrument characterisations share: a widget that is never shown
// and, with its style sheet, stands in as the parent of their message boxes
// while no progress dialog is up (while one is, they open over it); the
// progress signals the device page connects to the main window's progress
// dialog (attachProgress); a cancel flag that the dialog's Cancel sets while a
// run is under way (Run); the timed waits, through DeviceClock, that end early
// on a cancel; and the three ways to talk to the instrument (plain text
// command, command in the enciphered service frame, unenciphered binary
// command).
class CharacterisationProcedure : public QWidget
{
    Q_OBJECT

public:
    // The characterisations' style sheet.
    static const QString StyleSheet;

    // Reply wait of the service and unenciphered binary commands.
    static constexpr long ReplyWaitMs = 2000;

    CharacterisationProcedure();
    ~CharacterisationProcedure() override;

    // Sets the style sheet on the procedure.
    void Init();

    // Connects the progress signals to the dialog's reset(), cancel(),
    // setLabelText() and setValue(); each run connects the dialog's
    // canceled() to cancel() while it lasts and keeps the dialog up. Within
    // a sequence of a run the dialog shows the sequence beside the step
    // ("Sequence 2 of 4: Cool Down...").
    void attachProgress(QProgressDialog& dialog);
    QProgressDialog* progressDialog() const { return m_dialog; }

    bool isCancelled() const { return m_cancelled; }
    // True while a run is under way.
    bool isRunning() const { return m_running; }

    // One run: clears the cancel flag, connects the dialog's Cancel, sets
    // the dialog's label to the procedure's startLabel() and shows it; takes
    // both back at its end.
    class Run
    {
    public:
        explicit Run(CharacterisationProcedure& procedure);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        CharacterisationProcedure& m_procedure;
        QMetaObject::Connection m_cancel;
        bool m_autoClose = true;
    };

signals:
    void setProgressDialogLabelText(QString text);
    void progressChanged(int value);
    void progressReset();
    void progressCancel();

public slots:
    // Ends the run at its next wait (or the next point that asks).
    void cancel();

public:
    // What the dialog reads when a run starts, before its first step.
    virtual QString startLabel() const;
    // The text the dialog shows for a step's label: the step alone, or
    // "Sequence n of m: <step>" within a sequence.
    QString shownLabel(const QString& step) const;

protected:
    // The run's sequence from here on (1 to `count`); 0: none.
    void setSequence(int number, int count);

    // Whether the dialog offers its Cancel: false disables its button and
    // its Escape key and keeps its window from being closed, for the steps
    // that run to their end whatever comes (each run starts cancellable and
    // ends so).
    void setCancellable(bool cancellable);
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Waits `ms` (DeviceClock, scaled); false when cancelled.
    bool pause(int ms);
    // Five seconds with a label: the label, a reset and 0, then five times a
    // second and 20 more, ending at 100. False when cancelled.
    bool timedWait(const QString& label);

public:
    // The connected instrument's serial number; empty when there is none.
    static QString serialNumber();
    // Whether a serial number is long enough for the service key (more than 5 bytes).
    static bool isValidSerialNumber(const QString& serial);
    // The major version of the instrument's firmware: the first group of
    // the "Param Get Firmware" reply, read twice: it decides that a run is
    // refused as out of date, and a reply of another moment or with a number
    // changed on the way reads as a version too. Nothing when a reply is
    // refused, does not read (ReplyReader), is not groups of digits with "."
    // between them, or when the two reads disagree.
    static std::optional<qint64> firmwareMajorVersion();
    // What the run's box says when firmwareMajorVersion() gave nothing.
    static QString firmwareUnreadText();
    // The characterisation record (0 to 3) read in the service frame and
    // then as plain text, as the end of a run reads it (recordCompletion()):
    // a run's start decides from it whether the characterisation was done
    // before. Nothing when a read fails or the two disagree.
    static std::optional<qint64> startRecord();
    // "High Gain", "Low Gain", "Unknown Gain" (translated, context QObject).
    static QString GainName(int gain);
    // The filter switch's reply for a condition: "0" for M0, M2 and M3, "1"
    // for M1, "Unknown Filter" (never a reply) otherwise.
    static QString ExpectedFilterPosition(Ombrel::EFilter filter);

protected:
    // The five seconds before a white calibration ("Preparing To
    // Calibrate..."), after a reset of the dialog and one round of events.
    bool prepareCalibration();
    // "CalWhite run" and "CalStatus Get": false, after the calibration-failed
    // or calibration-incomplete box, unless the instrument confirmed the
    // calibration and its status's first word reads OK in any letter case.
    bool calibrateWhite();
    // One scan of what lies under the instrument: "Menu Go Scan" and "Scan
    // Start", three seconds, then the first packet ("Scan Get !"); false when
    // the start was not confirmed, when cancelled or the fetch got no packet
    // (ReplyReader::scanPacket).
    bool takeScan();
    // Reads the filter switch ("meas get FILTERPOSITION ") until it answers
    // `expected`, asking the operator (critical box "Filter Position
    // Verification" with `text`, Ok and Abort) after each other position;
    // false on Abort, and at once, without a box, when the read is refused
    // or answers no position ("0" or "1", blanks around it aside).
    bool askForFilterPosition(const QString& expected, const QString& text);
    // Reads the head's position (HeadPosition) until it is the calibration
    // position, asking the operator (critical box `title` with `text`, Ok
    // and Abort) after each other position; false on Abort, and at once,
    // after a box `title` that says the instrument did not answer, when
    // there is no position (refused, garbled, the instrument gone).
    bool askForCalibrationPosition(const QString& title, const QString& text);
    // Reads the head's position once (HeadPosition): true at the calibration
    // position. At another position the box `title` with `text` (icon
    // `icon`): with `mayGoOn` it offers Ok and Abort, default Ok, and Ok
    // goes on; without, it ends the step (false). Without a position, false
    // after a box `title` that says the instrument did not answer.
    bool checkCalibrationPosition(QMessageBox::Icon icon, const QString& title, const QString& text, bool mayGoOn);
    // The head's position read once (HeadPosition): whether it is the
    // calibration position; nothing, after a box `title` that says the
    // instrument did not answer, when there is no position.
    std::optional<bool> atCalibrationPosition(const QString& title);

    // A command whose reply is read (ReplyReader), as plain text or in the
    // service frame: a value is taken only from a reply that reads as one.
    static ReplyReader::Answer ask(const QString& command);
    static ReplyReader::Answer askService(const QString& command);
    // A command's bytes sent as an unenciphered binary frame, its "WORD 0xNN
    // value" answer read: a scan packet whose fetch must be known.
    static ReplyReader::Answer askBinary(const QString& command);
    // Every number the procedures compute from or write back is read
    // through these three, and held to what a measurement can be
    // (MeasurementRange): a number outside it is no reading, and the
    // operator is told why the run ends (refuse()).
    // A read-out in the service frame: at least `count` numbers, each a
    // read-out value, or nothing (refused, unreadable, short, out of range).
    std::optional<QVector<double>> readOut(const QString& command, int count);
    // The numbers of an answer when each is a read-out value; nothing when
    // it is no list of numbers or one of them is out of range.
    std::optional<QVector<double>> measured(const ReplyReader::Answer& answer);
    // A read-out whose values are kept (they enter a factor or a table, or
    // decide a check): the command in the service frame sent twice, the
    // same read-out read again, not a new measurement. Its values only when
    // both reads are read-outs (measured()) and agree value for value: a
    // reply wrong at one occurrence (cut, stale, of another channel, a value
    // changed on the way) differs from the other read. Two that disagree end
    // the run, told (refuseUnrepeated()).
    std::optional<QVector<double>> keptReadOut(const QString& command);
    // A UV factor in the service frame ("Meas get uvfactor") that is kept:
    // read twice, as keptReadOut() reads a read-out; nothing when refused,
    // unreadable, no UV factor, or when the two reads disagree.
    std::optional<double> readUvFactor(const QString& command);
    // A UV factor read once: a step of the scan ratio search, whose factor
    // decides only that the search goes on (a match is read again there).
    // `reply` (when given) receives the answer's text.
    std::optional<double> readUvFactorOnce(const QString& command, QString* reply = nullptr);

    // What a refused number was.
    enum class Refusal {
        // A read-out value out of range or at the detector's full count.
        ReadOut,
        // A read-out value below one count where the calculation divides.
        Divisor,
        // A UV factor out of range.
        UvFactor,
        // A UV factor that read the same after the scan ratio changed.
        StuckUvFactor,
    };
    // Tells the operator why the run ends: the instrument gave `value`,
    // which no measurement gives as `what` (critical box "Reading
    // Verification" over the run's dialog).
    void refuse(Refusal what, double value);
    // The same box for a read-out or UV factor read twice whose answers
    // (`first`, `again`) disagree: the first value that differs as the
    // instrument wrote it in each, or how many values each held when one
    // ends before the other differs.
    void refuseUnrepeated(const QString& first, const QString& again);
    // A command's bytes sent as they are; the reply is not looked at (a
    // screen to show, a scan packet thrown away).
    static void binaryCommand(const QString& command);
    // A command that changes something on the instrument, as plain text, in
    // the service frame or as a binary frame: true only when the instrument
    // confirmed it and, for a setting the instrument reads back, holds the
    // value sent (ConfirmedSetting). A confirmed setting that read back does
    // not show its value ends the run, told (critical box "Setting
    // Verification").
    bool confirmed(const QString& command);
    bool confirmedService(const QString& command);
    bool confirmedBinary(const QString& command);
    // Adds `bit` to the characterisation record (bit 0 the lamp, bit 1 the
    // UV factor), written as plain text ("Param Set LampCharacterization")
    // or in the service frame ("PARAM SET LAMPCHARACTERIZATION"). The record
    // is read first on that channel and then on the other, and both reads
    // must give one record (0 to 3): a record written back from one reply
    // that was not the record's would erase the other characterisation's
    // bit. Nor is the other bit erased when the record read before the run
    // (setRecordAtStart) held it: nothing in a run clears it, so end reads
    // without it are both wrong or the start read was, and which cannot be
    // told. True when the instrument confirmed the write, or, when it did
    // not (a reply lost, garbled, stale or refused wrongly), when the record
    // read back on both channels holds the value written; false, with
    // nothing written, when the record could not be read or lost the other
    // bit since the start; false too when the write was not confirmed and
    // the record could not be read back (completionUnconfirmed()).
    bool recordCompletion(int bit, bool service);

public:
    // Whether the run's completion record was written unconfirmed and could
    // not be read back: the instrument may or may not hold the run's bit, so
    // the run is told neither completed nor failed.
    bool completionUnconfirmed() const { return m_completionUnconfirmed; }

    // The characterisation record as the run's caller read it before the
    // run (nothing: not read), which recordCompletion() holds the end's
    // reads to.
    void setRecordAtStart(std::optional<qint64> record) { m_recordAtStart = record; }

protected:

    // A message box through the prompt seam, over the progress dialog while
    // it is up (boxParent()).
    // None once the instrument is disconnected: Abort is returned at once.
    // A question (one that offers Abort) within a run first hears a Cancel
    // still on its way (DeviceClock::lastLook) and, cancelled, answers Abort
    // without opening; else it puts its title on the dialog as the step under
    // way and opens without blocking the dialog (Prompt::messageOverProgress):
    // the dialog's Cancel, pressed as the question opens or while it is
    // open, answers Abort. The operator's Abort cancels the run.
    QMessageBox::StandardButton box(QMessageBox::Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    // The progress dialog while it is shown, else the procedure: the parent
    // of the run's boxes.
    QWidget* boxParent();

private:
    // The characterisation record read on the procedure's channel and then
    // on the other; nothing when a read fails or the two disagree.
    static std::optional<qint64> completionRecord(bool service);
    enum class RecordWrite {
        Written,
        NotWritten,
        // Not confirmed, and not read back: the instrument may hold it.
        Unconfirmed,
    };
    // Writes the record ("`set` <value>", ConfirmedSetting), read back again
    // on both channels (completionRecord()) when the instrument did not
    // confirm it or its read-back did not show the value.
    static RecordWrite writeRecord(const QString& set, qint64 value, bool service);
    // A command sent through ConfirmedSetting on `channel`, told when its
    // setting does not read back.
    bool confirmedSetting(const QString& command, ReplyReader::Channel channel);

    QPointer<QProgressDialog> m_dialog;
    std::optional<qint64> m_recordAtStart;
    int m_sequence = 0;
    int m_sequenceCount = 0;
    bool m_cancelled = false;
    bool m_completionUnconfirmed = false;
    bool m_running = false;
    bool m_cancellable = true;
};
