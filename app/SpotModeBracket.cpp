#include "SpotModeBracket.h"

#include "InstrumentSource.h"
#include "Spectro.h"

SpotModeBracket::SpotModeBracket()
{
    if (!connected())
        return;
    const QString model = InstrumentSource::Execute(QStringLiteral("PARAM GET Model"), QString(), true);
    if (!model.contains(QLatin1String("Corla")) && !model.contains(QLatin1String("Dorrin")))
        spectro.Execute("menu go spotopen");
}

SpotModeBracket::~SpotModeBracket()
{
    if (connected())
        spectro.Execute("menu go home");
}

bool SpotModeBracket::connected()
{
    return spectro.Execute && spectro.IsConnected && spectro.IsConnected();
}
