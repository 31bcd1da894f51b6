#pragma once

#include "CharacterisationProcedure.h"
#include "MeasurementEnums.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

// The lamp characterisation: measures how the lamp's scan read-outs drift while
// the lamp cools down and warms up, for M0 (channels M3 and M2) and M1 at both
// detector gains, turns each series into the instrument's compensation tables,
// loads them, verifies a series taken with them in force, stores them and
// records the completion in LAMPCHARACTERIZATION (bit 0).
//
// The object is never shown: it owns the run's data, emits the progress that
// the main window's progress dialog shows, and parents the run's message boxes
// (its style sheet). The caller has raised the instrument to the factory level
// with the service key in force. Every wait goes through DeviceClock; a cancel
// ends the run at its next test, wherever it comes (between two steps too),
// up to the store of the tables; what follows the store always runs, and the
// dialog offers no Cancel from the store to the end of the run.
//
// The steps are public so that each can be driven on its own inside a Run;
// the whole run calls them in its order.
class LampCharacterization : public CharacterisationProcedure
{
    Q_OBJECT

public:
    // The parent is not used: the object is a window of its own that nobody shows.
    explicit LampCharacterization(QWidget* parent = nullptr);
    ~LampCharacterization() override;

    // The scan-packet counts that precede each of the 24 steps of a series,
    // the 25 row index values, and the characterisation style sheet.
    void Init();

    // The whole run. True only when it was not cancelled, every step passed,
    // the tables were stored and the completion state was written.
    bool PerformLampCharacterization();
    QString startLabel() const override;

    bool isFilmDevice() const { return _isKZFilmDevice; }
    void setFilmDevice(bool film) { _isKZFilmDevice = film; }

    // --- Instrument steps ---
    bool CheckCalibrate(Ombrel::EFilter rFilter);
    bool ConfigScan(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    bool WarmUp();
    bool ConfigScanForDELAB();
    bool StoreTables();
    bool RestoreLampCharacterizationSettings();

    // --- Scan data ---
    bool InitScanCompTables();
    bool GetScanData(Ombrel::EFilter rFilter, Ombrel::EGain rGain, const QString& rMode);
    bool DumpScan(int rScanIters);
    bool ProcessScanData(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    // One read-out: the answer's values, or empty when it is not 31 finite
    // values, each from one count up to below the detector's full count
    // (MeasurementRange; the operator is told of a value outside).
    QVector<float> ParseMeasurement(const QString& rMeasCmd);
    static float CalcSideSensPeakSum(QStringList& sensData);

    // --- Compensation tables and verification ---
    bool CalcComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain, int rTable);
    bool LoadComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    bool ProcessDELAB(Ombrel::EFilter rFilter, double& rDEFailure);
    bool CalcDELAB(QVector<float>& rAvgData, double& rDEFailure);

    // The data of the current sequence, for reading.
    const QVector<float>& series(Ombrel::EFilter channel) const;
    const QVector<float>& reference(Ombrel::EFilter channel) const;
    const QVector<QString>& polCoolTable() const { return _polCoolTable; }
    const QVector<QString>& polWarmTable() const { return _polWarmTable; }
    const QVector<QString>& coolTable() const { return _coolTable; }
    const QVector<QString>& warmTable() const { return _warmTable; }
    // Fills the reference and series of a channel (M1, M2 or M3) directly.
    void setScanData(Ombrel::EFilter channel, const QVector<float>& reference, const QVector<float>& series);

    // The scan-packet counts and the row index values.
    const QList<int>& scanSeconds() const { return _scanSeconds; }
    const QVector<float>& compFactors() const { return _compFactors; }

private:
    // Whether the run may go on: no cancel came, or the tables are stored
    // already and the steps that complete the store go on regardless.
    bool proceeding() const { return _tablesStored || !isCancelled(); }
    // One wait: cut short by a cancel until the tables are stored, then not.
    bool wait(int ms);
    // A step's waiting loop: `seconds` one-second waits with progress
    // i·100/`scale` + `offset`. True when all passed without a cancel.
    bool waitSeconds(int seconds, double scale = 0.0, double offset = 0.0);
    void label(const QString& text);
    // A label, its waiting loop and the closing 100; false on a cancel.
    bool labelledWait(const QString& text, int seconds, double scale = 0.0, double offset = 0.0);
    // The 60-second and 300-second cool-downs; false on a cancel.
    bool coolDown(int seconds);
    // The colour-difference check after a low-gain sequence.
    bool checkDELAB(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    // One sequence of the run.
    bool runSequence(int sequence);
    void clearSequenceData();
    void takeCursorDown();

    // The filter switch check: true once it stands where `rFilter` needs it.
    bool checkFilterPosition(Ombrel::EFilter rFilter);
    bool readOutInto(const QString& command, QVector<float>& into);
    // A screen shown; its reply is not looked at.
    void showScreen(const QString& command);
    // A scan packet fetched ("Scan Get !" or "Scan Get") and thrown away;
    // false when the instrument did not answer with a packet
    // (ReplyReader::scanPacket).
    bool fetchPacket(const QString& command);
    // A write to the compensation tables in the service frame ("CalSideTable
    // Set ..." and "CalSideTable Store"), true only when the instrument
    // confirmed this write. The instrument confirms every one of them with
    // the same word and offers no read of the side tables: the reply of the
    // write before, given again (a stale reply, the write not carried out),
    // would read as this one's confirmation. So a read whose answer is never
    // a confirmation (the instrument's temperature) goes just before each
    // write: a stale reply is then that read's answer, and leaves the write
    // unconfirmed. The read's answer itself is not used.
    bool confirmedTableWrite(const QString& command);

    QVector<float> _refScanM3, _refScanM2, _refScanM1;
    QVector<float> _readM3A, _readM3B, _readM3C;
    QVector<float> _readM2A, _readM2B, _readM2C;
    QVector<float> _readM1A, _readM1B, _readM1C;
    QVector<float> _avgDataM3, _avgDataM2, _avgDataM1;
    QList<int> _scanSeconds;
    QVector<float> _compFactors;
    QString _polCoolLine, _polWarmLine, _coolLine, _warmLine;
    QVector<QString> _polCoolTable, _polWarmTable, _coolTable, _warmTable;
    bool _isKZFilmDevice = false;
    bool _waitCursorShown = false;
    // The values of the last read-out since the last packet fetched.
    QVector<double> _lastReadOut;
    // Set once "CalSideTable Store" was sent in this run.
    bool _tablesStored = false;
};
