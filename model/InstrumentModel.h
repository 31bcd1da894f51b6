#pragma once

#include <QObject>
#include <QString>

namespace Ombrel {

// The instrument editions by the key the instrument answers to "PARAM GET
// Model". Look a reply up with fromKey(); the meta-enumeration
// "InstrumentModels" holds the keys.
class InstrumentModel
{
    Q_GADGET

public:
    enum InstrumentModels {
        Ombrel_Dorrin = 0, // the density-only edition
        Ombrel_Mirel = 1,
        Ombrel_Ravin = 2
    };
    Q_ENUM(InstrumentModels)

    // The edition whose key is exactly `reply` (letter case counts); -1 for any other text.
    static int fromKey(const QString& reply);
};

} // namespace Ombrel
