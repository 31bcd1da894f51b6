#include "RegionalSettingsWriter.h"

#include "AccessLevelGuard.h"
#include "InstrumentSource.h"
#include "Prompt.h"

#include <QWidget>

void RegionalSettingsWriter::writeDateFormat(QWidget* parent, int index)
{
    writeAtFactoryLevel(parent, QStringLiteral("DateFormat"), index);
}

void RegionalSettingsWriter::writeTimeFormat(QWidget* parent, int index)
{
    writeAtFactoryLevel(parent, QStringLiteral("TimeFormat"), index);
}

void RegionalSettingsWriter::writeDecimalSeparator(int index)
{
    if (index >= 0)
        write(QStringLiteral("DecimalSeparator"), index);
}

void RegionalSettingsWriter::writeAtFactoryLevel(QWidget* parent, const QString& setting, int index)
{
    if (index < 0)
        return;
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
    if (!factory)
        return;
    write(setting, index);
    if (!factory.lower())
        Prompt::warning(parent, QWidget::tr("Regional Settings"), AccessLevelGuard::stayedAtFactoryLevelText());
}

void RegionalSettingsWriter::write(const QString& setting, int index)
{
    // The reply is not examined: the page shows what the next refresh reads.
    InstrumentSource::Execute(QStringLiteral("Param Set %1 %2").arg(setting).arg(index));
}
