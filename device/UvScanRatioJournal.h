#pragma once

#include <QString>
#include <QVector>

// The UV scan ratios a UV-factor characterisation changed on an instrument
// and has not set back yet, and whether a characterisation left the scan
// working settings changed (see noteScanConditions). A sequence notes the ratio it finds in place
// (two reads that agree, UvScanRatioValue) before it writes its preset, and
// drops the note once it matched or the instrument confirmed the old value or
// holds it read back. A ratio that could not go back (the instrument went
// away during the search, or neither confirmed the write nor showed it)
// stays noted in the program's settings under the instrument's serial
// number, so that the next connection of that instrument, in this run of the
// program or a later one, writes it back.
//
// The settings are outside input: only a whole number within the ratios'
// range (ScanRatioSearch::Lowest to Highest) is a noted value; anything else
// is never read as one, and so never sent.
class UvScanRatioJournal
{
public:
    struct Ratio
    {
        QString parameter;
        int value = 0;
    };

    // Whether a number can be a UV scan ratio on the instrument.
    static bool isRatioValue(qint64 value);

    // Notes `value` as the ratio to set `parameter` back to, unless a value
    // is noted for it already (an earlier run's, from before its search:
    // that one stays). Returns the value noted. A noted text that is no
    // ratio value is replaced by `value`.
    static int note(const QString& serial, const QString& parameter, int value);
    // The ratio is as it should be again: forgets it.
    static void drop(const QString& serial, const QString& parameter);
    // The ratios still to set back on the instrument `serial`, by parameter
    // name; a note whose value is no ratio value is forgotten, with a warning.
    static QVector<Ratio> pending(const QString& serial);

    // The settings group that holds an instrument's ratios.
    static QString group(const QString& serial);

    // The scan working settings a characterisation changes for its own steps
    // (process mask, scan gain, packet size, calibration and communication
    // timeouts) and its closing steps set back to their defaults: noted before
    // the run changes them, dropped once the instrument confirmed every
    // closing step. A note left is put back at the next connection, as the
    // ratios are.
    static void noteScanConditions(const QString& serial);
    static void dropScanConditions(const QString& serial);
    static bool scanConditionsPending(const QString& serial);
};
