/*
 * Turns an index chosen on the device page into a "Param Set" command and warns when the
 * instrument does not confirm it. The date and time formats go through a temporary factory access
 * level, the decimal separator straight to the write. Both paths end in the same message step,
 * which stays silent when nothing went wrong.
 */
#include "RegionalSettingsWriter.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "Prompt.h"

#include <QStringList>
#include <QWidget>

void RegionalSettingsWriter::writeDateFormat(QWidget* parent, int index)
{
    writeAtFactoryLevel(parent, QStringLiteral("DateFormat"), index);
}

void RegionalSettingsWriter::writeTimeFormat(QWidget* parent, int index)
{
    writeAtFactoryLevel(parent, QStringLiteral("TimeFormat"), index);
}

void RegionalSettingsWriter::writeDecimalSeparator(QWidget* parent, int index)
{
    if (index >= 0)
        tell(parent, write(QStringLiteral("DecimalSeparator"), index), QString());
}

void RegionalSettingsWriter::writeAtFactoryLevel(QWidget* parent, const QString& setting, int index)
{
    // Checked before the guard is built, so a combo without a selection does not raise the access
    // level either.
    if (index < 0)
        return;
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
    // Without the level the setting is not sent: not written either.
    const bool written = factory && write(setting, index);
    tell(parent, written, factory.takeLevelReport());
}

bool RegionalSettingsWriter::write(const QString& setting, int index)
{
    // Index 2 for the date format gives "Param Set DateFormat 2".
    return ConfirmedCommand::plain(QStringLiteral("Param Set %1 %2").arg(setting).arg(index));
}

void RegionalSettingsWriter::tell(QWidget* parent, bool written, const QString& level)
{
    QStringList lines;
    if (!written)
        lines << QWidget::tr("The instrument did not confirm the new regional setting: it may not have been "
                             "changed.");
    if (!level.isEmpty())
        lines << level;
    if (!lines.isEmpty())
        Prompt::warning(parent, QWidget::tr("Regional Settings"), lines.join(QStringLiteral("\n\n")));
}
