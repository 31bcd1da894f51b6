#pragma once

#include "ColorLibraryColor.h"
#include "ColorSpecification.h"
#include "MeasurementEnums.h"

#include <QCoreApplication>
#include <QSharedPointer>
#include <QString>
#include <QVector>

// Reads the measurement the instrument reports as new into a colour: the
// spectral sets through the driver's measurement entry points, the commands
// through ReplyReader. Library colours take every spectral set as a spectrum;
// job-template patches take the specification of their template and, on the
// density-only edition, one density.
//
// Driver replies are outside input: a set whose wavelength count is not 31 or
// that holds a value that is not finite is skipped, a density reply that is
// no number, or two reads of the density that disagree, store nothing, and a
// patch whose instrument model does not read stores nothing. What was not
// stored is said in problem(), meant for one box.
class MeasurementReader
{
    Q_DECLARE_TR_FUNCTIONS(MeasurementReader)

public:
    static constexpr int WavelengthCount = 31;

    // What a job-template patch's measurement takes from its template and patch.
    struct PatchSettings
    {
        // The template's illuminant/observer text ("D65/10").
        QString illuminantObserver;
        // The template's densitometric condition; FilterNone when it has none.
        Ombrel::EFilter densityCondition = Ombrel::FilterNone;
        Ombrel::EWhiteBase whiteBase = Ombrel::WhiteBaseUnknown;
        Ombrel::EDensitySts densityStatus = Ombrel::DensityStatusUnknown;
        // The spot colour's wavelength; 0 for a process patch.
        int spotWavelength = 0;
    };

    // Reads the sets of the last measurement into `color`. Stored data lose
    // the colour its cloud mark; other colour spaces and conditions stay.
    void readLibraryColor(Ombrel::ColorLibraryColor& color);
    void readPatch(Ombrel::ColorLibraryColor& color, const PatchSettings& settings);

    // How many data sets the last read stored, and what it could not store
    // (empty when nothing went wrong).
    int stored() const { return m_stored; }
    QString problem() const;

    // The measurement condition of a set by its name: "M0" to "M3", any other name M0.
    static Ombrel::EFilter condition(int set);
    // The reflectances of a set as fractions; false (values empty) when the
    // driver reports other than 31 wavelengths or a value that is not finite.
    static bool spectralData(int set, QVector<double>& values);
    // A patch's specification: illuminant and observer from a text of exactly
    // two parts split at "/", otherwise the default of the condition.
    static QSharedPointer<Ombrel::ColorSpecification> patchSpecification(Ombrel::EFilter condition,
                                                                         const QString& illuminantObserver);

private:
    void start();
    void store(Ombrel::ColorLibraryColor& color, const Ombrel::ColorLibraryColor::ColorData& data,
               Ombrel::EFilter condition, Ombrel::EColorSpace space);
    // The spectrum of set i, stored with `specification`; skipped sets are noted.
    void readSpectrum(Ombrel::ColorLibraryColor& color, int set,
                      const QSharedPointer<Ombrel::ColorSpecification>& specification);
    void readDensity(Ombrel::ColorLibraryColor& color, const PatchSettings& settings);
    static int setCount();

    int m_stored = 0;
    QStringList m_skippedSets;
    bool m_densityUnreadable = false;
    // The two reads of a density that disagreed; empty when they agreed.
    QVector<double> m_densityReads;
    bool m_modelUnreadable = false;
};
