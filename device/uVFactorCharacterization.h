#pragma once

#include "CharacterisationProcedure.h"
#include "MeasurementEnums.h"

// The UV-factor characterisation: for each of four sequences (M0 low gain, M0
// high gain, M1 low gain, M1 high gain) the operator holds the instrument on
// the white area of the reference sheet; it is measured once as a spot and once
// as a scan, and the sequence's scan ratio is searched (ScanRatioSearch) until
// the scan's UV factor agrees with the spot's. At the end the instrument's
// characterisation record gains its UV-factor bit. The device page checks the
// preconditions, raises the access level and runs the closing steps.
class uVFactorCharacterization : public CharacterisationProcedure
{
    Q_OBJECT

public:
    struct Sequence
    {
        Ombrel::EFilter filter;
        Ombrel::EGain gain;
    };
    // The four sequences in their order.
    static const Sequence Sequences[4];

    // Not parented: the argument is not passed on.
    explicit uVFactorCharacterization(QWidget* parent = nullptr);
    ~uVFactorCharacterization() override;

    // The four sequences and the settings restore; true when all succeeded.
    bool PerformuVFactorCharacterization();
    QString startLabel() const override;

    // The scan ratio parameter of a condition and gain ("uvscanratiolo", ...).
    static QString ScanRatioParameter(Ombrel::EFilter filter, Ombrel::EGain gain);

    // The closing commands the page sends after a run, in order, before it
    // returns to the user level and shows the scan screen.
    static const QStringList& ClosingCommands();

private slots:
    bool ConfiguVMsmt(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    bool RunuVComp(Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    bool RestoreuVFactorCharacterizationSettings();
    bool CheckLimit(double ruVSpotResult, double ruVScanResult, Ombrel::EFilter rFilter, Ombrel::EGain rGain);

private:
    // The scan, its factor and the ratio search of a sequence whose spot
    // factor is `spot`; true when the ratio matched.
    bool scanAndSearch(double spot, Ombrel::EFilter rFilter, Ombrel::EGain rGain);
    // The answer to a "Meas get uvfactor" command as a UV factor
    // (MeasurementRange), read twice and agreeing (the spot's and the
    // scan's, which the search starts from); false when refused, not one,
    // or when the two reads disagree.
    bool readUvFactor(const QString& command, double* factor);
    // The factor of a step of the ratio search ("meas get uvfactor"), read
    // once: the search reads a match's factor again itself.
    bool readSearchFactor(double* factor);
    // A UV read-out (spot or scan), which sets the factor read next; false
    // when its answer is not a read-out.
    bool extractUv(const QString& command);
    // Sets a scan ratio back to the value it had before the sequence and
    // forgets it (UvScanRatioJournal); one the instrument did not take stays
    // noted for its next connection.
    void writeRatioBack(const QString& parameter, int value);
    // The sequence's steps; false at the first failure.
    bool runSequence(int number, const Sequence& sequence);
    // Ok/Abort questions: true for Ok.
    bool askOkAbort(const QString& title, const QString& text);

    // The serial number of the instrument the run started on.
    QString m_serial;
};
