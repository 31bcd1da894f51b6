#pragma once

#include "StatePart.h"

#include <QMap>
#include <QString>
#include <QVector>

namespace OmbrelSim {

// The measuring head's scan side and its characterisation settings: the head
// parameters ("Param Set|Default|Get <name>"), the process mask and scan gain,
// the characterisation record ("LampCharacterization", bit 0 the lamp, bit 1
// the UV factor), the four UV scan ratios, the fluorescence correction tables
// and factors; and, while connected, the scan set-up and the last scan and UV
// factor.
//
// The UV factor model: a spot measurement of the white reference reads
// spotUvFactor(gain). A scan's factor depends on the scan ratio of its
// sequence (selection ALL = M0, M1; scan gain low or high): for M0 it rises
// with the ratio, for M1 it falls, both by the spot factor per 50000 of ratio
// away from the sequence's match point, so the ratio search converges. With
// uvScanStuck set the scan factor stays at half the spot factor whatever the
// ratio (an instrument that cannot be matched).
class ScanHeadState : public StatePart
{
public:
    static constexpr int WavelengthCount = 31;
    static constexpr int MaximumRatio = 200000;
    static constexpr int DefaultRatio = 10000;

    // A head parameter with its range and default.
    struct Parameter
    {
        const char* name;
        int low;
        int high;
        int defaultValue;
    };
    // MaxScanRotPerPacket, CalWhiteTimeout, CalTolTemp, ScanComTimeout,
    // uvscanratiolo/hi/M1lo/M1hi, m0m1compliant.
    static const QVector<Parameter>& parameters();
    // The parameter of that name in any letter case; null when there is none.
    static const Parameter* findParameter(const QString& name);
    // The scan ratio parameter of a selection (M1 or anything else: M0) and gain.
    static QString ratioParameter(bool m1, bool lowGain);

    QString key() const override { return QStringLiteral("scanHead"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    void disconnected() override;
    QJsonValue session() const override;

    // Saved.
    QMap<QString, int> values; // by Parameter::name
    QString processMask;       // "AUTO", "LOWGAIN", "HIGHGAIN"
    QString scanGain;          // "AUTO", "LOW", "HIGH"
    int lampCharacterization = 0;
    QMap<QString, QVector<double>> calFluor; // "M0M2", "M1M0", "M1M2": 31 values
    QMap<QString, double> calFluorAdj;       // "M0UV", "UVFLU", "UVCR", "CRUVFLU"
    bool uvScanStuck = false;
    // The factory's UV calibration read-outs ("caluv get uvx low factory",
    // "calwhite get uvx low factory": 32 values; "calplaque get uvx": 5), as
    // they are answered; a test may store others, short ones included.
    QVector<double> calUv;
    QVector<double> calWhite;
    QVector<double> calPlaque;

    // Not saved: the last "SetConfiguration STOP_POLL", the scan set-up, the
    // scan taken since "Scan Start", the packets fetched since then (each
    // "Scan Get" and "Scan Get !" adds one), a spot measurement
    // for the UV read-out, and the UV factor last extracted (NaN: none).
    bool pollingStopped = false;
    int scanInterval = 0;
    int scanCount = 0;
    QString scanSelection; // "ALL", "M1" or empty
    bool scanTaken = false;
    int packetsSinceStart = 0;
    bool spotTaken = false;
    double lastUvFactor = 0.0;
    bool hasUvFactor = false;

    int value(const QString& name) const;
    // The spot UV factor of the white reference at the process mask's gain.
    double spotUvFactor() const;
    // The scan UV factor of the white reference with the current scan set-up.
    double scanUvFactor() const;
    // The white reference's spectrum (percent) through a channel: "M1", "M2",
    // "M3" or "UVX" (the brightener shows under UV light), at 400 + 10 i nm.
    static QVector<double> whiteSpectrum(const QString& channel);
};

} // namespace OmbrelSim
