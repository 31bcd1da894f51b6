#include "UvScanRatioRestore.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "DeviceLog.h"
#include "InstrumentSource.h"
#include "Prompt.h"
#include "Utilities.h"
#include "UvScanRatioJournal.h"
#include "UvScanRatioValue.h"
#include "uVFactorCharacterization.h"

#include <QStringList>

namespace {

// The noted ratios that can go to the instrument: a ratio parameter of the
// characterisation with a value the search could have left (the journal
// reads only those values). Anything else in the settings is no ratio of
// ours: it is forgotten, never sent.
QVector<UvScanRatioJournal::Ratio> restorable(const QString& serial)
{
    QStringList names;
    for (const uVFactorCharacterization::Sequence& sequence : uVFactorCharacterization::Sequences)
        names << uVFactorCharacterization::ScanRatioParameter(sequence.filter, sequence.gain);
    QVector<UvScanRatioJournal::Ratio> ratios;
    for (const UvScanRatioJournal::Ratio& ratio : UvScanRatioJournal::pending(serial)) {
        if (names.contains(ratio.parameter)) {
            ratios.append(ratio);
            continue;
        }
        qCWarning(lcDevice).noquote() << "Not a UV scan ratio to set back; forgotten:" << ratio.parameter.left(32);
        UvScanRatioJournal::drop(serial, ratio.parameter);
    }
    return ratios;
}

} // namespace

QString UvScanRatioRestore::leftText(const QString& serial)
{
    QStringList lines;
    for (const UvScanRatioJournal::Ratio& ratio : restorable(serial)) {
        // Noted until the instrument confirmed the old value: the search may
        // have moved it, or a write-back without its reply may have set it.
        lines << tr("The UV scan ratio %1 may be left at a value of the interrupted search. Its value before the "
                    "run, %2, will be written back when the instrument is connected again.")
                     .arg(ratio.parameter)
                     .arg(ratio.value);
    }
    return lines.join(QLatin1Char('\n'));
}

QString UvScanRatioRestore::scanConditionsLeftText(const QString& serial)
{
    if (!UvScanRatioJournal::scanConditionsPending(serial))
        return QString();
    return tr("The instrument's scan working settings (process mask, scan gain, scan packet size and the "
              "calibration and communication timeouts) may be left as the run set them. They will be set back to "
              "their defaults when the instrument is connected again.");
}

void UvScanRatioRestore::atConnection(QWidget* parent)
{
    const QString serial = uVFactorCharacterization::serialNumber();
    const QVector<UvScanRatioJournal::Ratio> ratios = restorable(serial);
    const bool scanConditions = UvScanRatioJournal::scanConditionsPending(serial);
    if (ratios.isEmpty() && !scanConditions)
        return;

    QStringList restored;
    QStringList left;
    QStringList unconfirmed;
    QString level;
    {
        // Written as the characterisation wrote them: at the factory level,
        // raised in the service frame, back to the user level as plain text.
        Utilities::StartServiceSequence();
        AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::ServiceFrame,
                                 CharacterisationProcedure::ReplyWaitMs);
        factory.setLowerChannel(AccessLevelGuard::Channel::Plain);
        for (const UvScanRatioJournal::Ratio& ratio : ratios) {
            // Only the instrument's confirmation, or the value read back,
            // sets a ratio back; until then its note stays for the next
            // connection. "Could not" only when nothing was written or the
            // instrument refused the write and holds another value: a write
            // it may have carried out is said to be unconfirmed.
            const UvScanRatioValue::WriteBack written = factory
                                                            ? UvScanRatioValue::writeBack(ratio.parameter, ratio.value)
                                                            : UvScanRatioValue::WriteBack::NotDone;
            if (written == UvScanRatioValue::WriteBack::Done) {
                UvScanRatioJournal::drop(serial, ratio.parameter);
                restored << tr("The UV scan ratio %1 was set back to %2.").arg(ratio.parameter).arg(ratio.value);
                continue;
            }
            qCWarning(lcDevice) << "UV scan ratio" << ratio.parameter << "still not known to be set back to"
                                << ratio.value;
            if (written == UvScanRatioValue::WriteBack::NotDone) {
                left << tr("The UV scan ratio %1 could not be set back to %2; this is tried again at the next "
                           "connection.")
                            .arg(ratio.parameter)
                            .arg(ratio.value);
            } else {
                unconfirmed << tr("The instrument did not confirm that the UV scan ratio %1 was set back to %2, so "
                                  "it may not have been; this is tried again at the next connection.")
                                   .arg(ratio.parameter)
                                   .arg(ratio.value);
            }
        }
        if (scanConditions) {
            // The closing steps of a characterisation, every one sent.
            bool written = bool(factory);
            for (const QString& command : uVFactorCharacterization::ClosingCommands()) {
                if (factory && !ConfirmedCommand::plain(command))
                    written = false;
            }
            if (written) {
                UvScanRatioJournal::dropScanConditions(serial);
                restored << tr("The scan working settings were set back to their defaults.");
            } else {
                qCWarning(lcDevice) << "The scan working settings are still not known to be set back to their defaults";
                // A closing step without its confirmation may still have been carried out.
                if (factory)
                    unconfirmed << tr("The instrument did not confirm that the scan working settings were set back "
                                      "to their defaults, so they may not have been; this is tried again at the "
                                      "next connection.");
                else
                    left << tr("The scan working settings could not be set back to their defaults; this is tried "
                               "again at the next connection.");
            }
        }
        level = factory.takeLevelReport();
    }

    const QString intro =
        ratios.isEmpty()
            ? tr("A characterization on this instrument was interrupted before it set the instrument's scan working "
                 "settings back.\n%1")
            : tr("A UV Factor Characterization on this instrument was interrupted during a scan ratio "
                 "search.\n%1");
    QString text = intro.arg((restored + unconfirmed + left).join(QLatin1Char('\n')));
    if (!level.isEmpty())
        text += QStringLiteral("\n\n") + level;
    const QString restoredTitle = ratios.isEmpty() ? tr("Scan Settings Restored") : tr("UV Scan Ratios Restored");
    if (left.isEmpty() && unconfirmed.isEmpty() && level.isEmpty())
        Prompt::information(parent, restoredTitle, text, QMessageBox::Ok);
    else if (left.isEmpty() && unconfirmed.isEmpty())
        Prompt::warning(parent, restoredTitle, text, QMessageBox::Ok);
    else if (left.isEmpty())
        Prompt::warning(parent,
                        ratios.isEmpty() ? tr("Scan Settings Not Confirmed") : tr("UV Scan Ratios Not Confirmed"), text,
                        QMessageBox::Ok);
    else
        Prompt::warning(parent, ratios.isEmpty() ? tr("Scan Settings Not Restored") : tr("UV Scan Ratios Not Restored"),
                        text, QMessageBox::Ok);
}
