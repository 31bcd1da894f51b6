#pragma once

#include <QObject>

// Text forms (the key names) of values that the data sources exchange.
// Look keys up through the static meta-object; no instance is needed.
class DataSourceListValues : public QObject
{
    Q_OBJECT

public:
    enum ColorLibraryObjectTypes { Target = 0, Trial = 1, Standard = 2, FandeckColor = 3 };
    Q_ENUM(ColorLibraryObjectTypes)

    // Process-control type of a job template, as written after "ProcessToolType=".
    enum ProcessToolTypes { NONE = 0, SIMPLE = 1, G7 = 2, PSO = 3, CHINACOLOR = 4, JAPANCOLOR = 5 };
    Q_ENUM(ProcessToolTypes)

    // Values 0 to 5 and 7 name the statuses of Ombrel::EDensitySts; 6 does not.
    enum DensityStatusTypes {
        unknown = 0, A = 1, E = 2, I = 3, M = 4, T = 5, SpectralX = 6, Spectral = 7, HiFi = 8, Snx = 9,
        Txp = 10, Ex = 11, DIN = 12, DIN_NB = 13, PD = 14, APD = 15
    };
    Q_ENUM(DensityStatusTypes)

    using QObject::QObject;
};
