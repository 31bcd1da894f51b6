#pragma once

#include "StatePart.h"

#include <QString>
#include <QVector>

namespace OmbrelSim {

// The lamp and its scan compensation: the instrument's temperature and the
// twelve compensation tables (channel POL, UVX or M1; gain HIGH or LOW; table
// number 3 or 4), each 25 rows of 31 ratios with a time value and 25 row
// index values. Rows written with "CalSideTable Set ..." are in force at once
// but kept only by "CalSideTable Store": the tables in force go back to the
// stored ones when the instrument restarts (the connection drops).
//
// Test switches, saved: a drift the tables cannot compensate, refused scan
// read-outs, and read-outs of 30 values.
class LampState : public StatePart
{
public:
    static constexpr int RowCount = 25;
    static constexpr int ValueCount = 31;
    static constexpr int TableCount = 12;
    static constexpr double DefaultTemperature = 24.5;

    struct Table
    {
        Table();
        bool isUnity() const;
        bool operator==(const Table& other) const;

        QVector<QVector<float>> rows; // 25 × 31
        QVector<float> indices;       // 25
        int seconds = 0;
    };

    QString key() const override { return QStringLiteral("lamp"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;
    QJsonValue session() const override;

    // The table of a channel word, gain word and table number (any letter
    // case); -1 when one of them is not known.
    static int tableIndex(const QString& channelWord, const QString& gainWord, int number);
    static QString channelWord(int index);
    static QString gainWord(int index);
    static int tableNumber(int index);

    // Whether both tables (3 and 4) of a channel word are loaded (not unity)
    // for the gain "HIGH" or "LOW"; for any other gain (the automatic gain),
    // for both gains.
    bool compensates(const QString& channelWord, const QString& gain) const;

    double temperature = DefaultTemperature;
    bool uncompensableDrift = false;
    bool refuseReadOuts = false;
    bool shortReadOuts = false;
    // What "CalSideTable Store" made permanent, and what is in force.
    QVector<Table> stored;
    QVector<Table> inForce;
    // Not saved: read-outs since the connection began (the lamp's warmth).
    int readOuts = 0;
    // Not saved: the channel and packet of the last read-out. The same
    // read-out asked for again (no packet fetched since) is the one given,
    // and does not warm the lamp.
    QString lastReadOut;
};

} // namespace OmbrelSim
