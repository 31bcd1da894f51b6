#pragma once

#include "StatePart.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QVector>

namespace OmbrelSim {

// The instrument's job templates, the selected one, and the transfer through
// which the program hands it new templates: "StartLibraries" opens a transfer,
// each "AddLibrary;<path>" reads and checks a transfer file (a file that does
// not read as a template is refused there), "Start TransmitLibraries" takes the
// queued templates in as the instrument's long job, each replacing a template
// of the same name.
class JobTemplateState : public StatePart
{
public:
    // One colour-space section of a patch: L*a*b*, L*C*h, density, tone value,
    // tone-value increase or trapping data, in the instrument's words.
    struct ColorSpace
    {
        QString type;           // "LAB", "LCH", "DENSITY", "TV", "TVI", "TRAPPING"
        QString illumFilter;    // "M0".."M3", or as sent
        QString illumObs;       // "D50/2", or empty
        QString densityStatus;  // "A".."G", "Spectral", or empty
        QVector<double> data;
    };

    struct Tolerance
    {
        QString type;           // "dLab", "dE00", "dDensity", ...
        QString illumFilter;
        QString illumObs;
        QString densityStatus;
        QVector<double> high;
        QVector<double> low;
        QVector<double> coefficients;
    };

    struct Ink
    {
        QString name;
        QString guid;
        QString colorResponse;  // "C", "M", "Y", "K", a wavelength, or empty
    };

    struct Patch
    {
        QString name;
        QString guid;
        QString fileType;       // "VIRENTA" for a cloud-library colour, else empty
        QString patchType;      // "Paper", "Solid", "Tint", "Overprint", "Graybalance", or empty
        QString whiteBase;
        int tintPercent = 0;
        int balancePercent = 0;
        QStringList inks;       // InkOne, InkTwo, InkThree as sent (unescaped), empty ones kept
        QString calibrationStandard;
        QMap<QString, QVector<double>> reflectance; // "M0".."M3" -> 31 values in percent
        QList<ColorSpace> colorSpaces;              // slot n is colorSpaces[n - 1]
        QList<Tolerance> tolerances;                // tolerance n is tolerances[n - 1]
    };

    struct JobTemplate
    {
        QString name;
        bool readOnly = false;
        QString illumObs;
        QString densityStatus;
        QString whiteBase;
        int colorMeasCondition = 0;
        int densityMeasCondition = 0;
        QString processToolType;  // "NONE", "SIMPLE", "G7", "PSO", ...
        QList<int> tints;
        QList<int> grayBalances;
        QList<Ink> inks;
        QList<Patch> patches;     // patch n is patches[n - 1]
    };

    // A transfer file larger than this is not one the program writes.
    static constexpr qint64 MaxTransferFileSize = 16 * 1024 * 1024;
    static constexpr int MaxQueuedFiles = 50;
    // The colour-space slots a patch holds, the slots the reading commands address.
    static constexpr int MaxColorSpaceSlots = 8;
    static constexpr int MaxToleranceSlots = 32;
    static constexpr int MaxPatches = 1000;
    static constexpr int ReflectanceCount = 31;

    QString key() const override { return QStringLiteral("jobTemplates"); }
    void reset() override;
    QJsonValue save() const override;
    bool load(const QJsonValue& value, QString* error) override;
    int usage(const QString& kind) const override;
    void disconnected() override;
    QJsonValue session() const override;
    bool sameAs(const StatePart& earlier) const override;

    QList<JobTemplate> templates;

    // Not saved.
    QString selectedName;
    int selectedPatch = 0;              // 1-based in the selected template; 0: none
    bool transferOpen = false;
    // Templates read from the files handed over, waiting for the transmission.
    QList<JobTemplate> queue;

    int indexOf(const QString& name) const;
    JobTemplate* selected();
    bool remove(const QString& name);
    void removeAll();
    // Takes a template in, replacing one of the same name in its place.
    void store(const JobTemplate& jobTemplate);

    static QJsonObject templateToJson(const JobTemplate& jobTemplate);
    static bool templateFromJson(const QJsonObject& json, JobTemplate* jobTemplate, QString* error);
};

} // namespace OmbrelSim
