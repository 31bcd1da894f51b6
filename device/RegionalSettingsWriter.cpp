#include "RegionalSettingsWriter.h"

#include "AccessLevelGuard.h"
#include "InstrumentSource.h"

void RegionalSettingsWriter::writeDateFormat(int index)
{
    writeAtFactoryLevel(QStringLiteral("DateFormat"), index);
}

void RegionalSettingsWriter::writeTimeFormat(int index)
{
    writeAtFactoryLevel(QStringLiteral("TimeFormat"), index);
}

void RegionalSettingsWriter::writeDecimalSeparator(int index)
{
    if (index >= 0)
        write(QStringLiteral("DecimalSeparator"), index);
}

void RegionalSettingsWriter::writeAtFactoryLevel(const QString& setting, int index)
{
    if (index < 0)
        return;
    const AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
    if (factory)
        write(setting, index);
}

void RegionalSettingsWriter::write(const QString& setting, int index)
{
    // The reply is not examined: the page shows what the next refresh reads.
    InstrumentSource::Execute(QStringLiteral("Param Set %1 %2").arg(setting).arg(index));
}
