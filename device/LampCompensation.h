#pragma once

#include "MeasurementEnums.h"

#include <QString>
#include <QStringList>
#include <QVector>

// The data side of the lamp characterisation: how a scan read-out is read and
// judged, how a compensation row is computed from a series, and the exact texts
// of the compensation-table commands. Nothing here talks to the instrument.
//
// A read-out is a spectrum of 31 values (400 to 700 nm in 10 nm steps, in
// percent); a series is consecutive spectra, 31 values each. A compensation
// table has 25 rows of 31 ratios (reference ÷ series value); the instrument
// holds twelve: channel word POL, UVX or M1, gain word HIGH or LOW, table
// number 3 (from the "Cool Down" series) or 4 (from the "Warm Up" series).
class LampCompensation
{
public:
    static constexpr int SpectrumLength = 31;
    static constexpr int RowCount = 25;
    static constexpr int CoolTable = 3;
    static constexpr int WarmTable = 4;

    // One value per blank-separated field of an answer, in order; an empty
    // field or one that is not a number gives 0 (so "" gives {0}).
    static QVector<float> fields(const QString& answer);
    // Whether an answer is a read-out: exactly 31 fields, each a finite number.
    // `values` receives them (emptied otherwise).
    static bool readOut(const QString& answer, QVector<float>* values);
    // The same of a read-out's numbers already read (ReplyReader::numbers).
    static bool readOut(const QVector<double>& numbers, QVector<float>* values);

    // "HIGH", "LOW", else "Unknown Gain" (never translated: it goes to the instrument).
    static QString gainWord(Ombrel::EGain gain);

    // Row k (0..24) of the table made from `series` against `reference`: each
    // ratio reference[w] ÷ series[31k + w] in single precision, written with
    // six significant digits and followed by one blank. False (line emptied)
    // when the reference is not one spectrum, the series holds no row k, a
    // divisor is below one count, or a ratio is no table entry
    // (MeasurementRange).
    static bool rowLine(const QVector<float>& reference, const QVector<float>& series, int row, QString* line);

    // The unity row n (1..25) of one table, as the reset of all tables sends it.
    static QString unityRowCommand(const QString& channelWord, const QString& gainWord, int table, int row);
    // "CalSideTable Set Seconds <table> <30 for table 3, else 60>".
    static QString secondsCommand(int table);
    // "CalSideTable Set Indices <channel> <gain> <table> <row> <index value>".
    static QString indicesCommand(const QString& channelWord, const QString& gainWord, int table, int row,
                                  float index);
    // "CalSideTable Set Refls <channel> <gain> <table> <row> <row line>".
    static QString reflsCommand(const QString& channelWord, const QString& gainWord, int table, int row,
                                const QString& line);

    // v(18) + v(19) + v(20) + v(21) − 4·v(29) of a side-sensor read-out; 0 for
    // a list of fewer than 30 entries.
    static float sideSensPeakSum(const QStringList& sensData);
};
