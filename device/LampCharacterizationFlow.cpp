/*
 * Leads the operator through a long lamp procedure: it asks first, checks the serial number,
 * raises the access level, settles whether a repeat is wanted, hands over to the procedure and
 * then puts the instrument's settings back. The guard created in run() is lent to confirmRepeat()
 * and end(), because the box that closes an early exit also carries the guard's level report. Once
 * the level is granted there are two ways out: an early one through end(), or the full one through
 * the closing steps and the completion box. A procedure that was skipped or failed still takes the
 * full one.
 */
#include "LampCharacterizationFlow.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "ConfirmedSetting.h"
#include "DeviceLog.h"
#include "InstrumentSource.h"
#include "LampCharacterization.h"
#include "Prompt.h"
#include "ReplyReader.h"
#include "Utilities.h"
#include "UvScanRatioJournal.h"
#include "UvScanRatioRestore.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

// One wait for the access guard, the closing commands and the home command, taken from the
// procedure so that the two cannot drift apart.
constexpr long ReplyWait = CharacterisationProcedure::ReplyWaitMs;

} // namespace

// Neither argument is owned. The procedure is kept by reference, so it must outlive this object.
LampCharacterizationFlow::LampCharacterizationFlow(QWidget* page, LampCharacterization& procedure)
    : m_page(page)
    , m_procedure(procedure)
{
}

bool LampCharacterizationFlow::run()
{
    const QString aborted = QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization Aborted");
    const QString abortedTitle = QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization");
    if (Prompt::information(m_page, QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization Process"),
                            QCoreApplication::translate("DeviceProfileDetail",
                                                        "This process will take approximately 40-45 minutes to "
                                                        "complete."),
                            QMessageBox::Apply | QMessageBox::Abort, QMessageBox::Abort)
        == QMessageBox::Abort) {
        Prompt::information(m_page, abortedTitle, aborted);
        return false;
    }

    // Read while the instrument is surely there: the completion box names
    // what a run that lost it left behind.
    const QString serial = CharacterisationProcedure::serialNumber();
    // No access level has been raised yet, so this exit and the one above show a plain box instead
    // of going through end().
    if (!CharacterisationProcedure::isValidSerialNumber(serial)) {
        Prompt::critical(m_page, QCoreApplication::translate("DeviceProfileDetail", "Verify Lamp Characterization"),
                         QCoreApplication::translate("DeviceProfileDetail",
                                                     "Connected instrument contains invalid serial number."));
        return false;
    }
    Utilities::StartServiceSequence();

    // From here the instrument goes back to the user level on every way out.
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::ServiceFrame,
                             ReplyWait);
    if (!factory) {
        // A raise whose answer was lost or garbled may have been carried out:
        // it was taken back, and only that is known.
        end(factory, QMessageBox::Warning, abortedTitle,
            notStartedText(factory.unconfirmed()
                               ? QT_TRANSLATE_NOOP("DeviceProfileDetail",
                                                   "The Lamp Characterization process did not start: the instrument "
                                                   "did not confirm access at the factory level, so the access was "
                                                   "taken back.")
                               : QT_TRANSLATE_NOOP("DeviceProfileDetail",
                                                   "The Lamp Characterization process did not start: the instrument "
                                                   "did not grant access at the factory level.")));
        return false;
    }
    // Asked only with the factory level in force, because the completion record is read at that
    // level. On Ended the box has already been shown, so run() leaves without adding another.
    const Repeat repeat = confirmRepeat(factory);
    if (repeat == Repeat::Ended)
        return false;

    // Skip leaves `ran` false, and the short circuit then keeps the procedure from being called.
    // `completed` is false as well, yet the closing steps below still run.
    const bool ran = repeat == Repeat::Run;
    const bool completed = ran && m_procedure.PerformLampCharacterization();
    // Kept apart from `completed`: the closing steps can only turn `succeeded` to false, while the
    // box text is still chosen from `completed`. With a completed run and one unconfirmed default,
    // the box says completed and run() returns false.
    bool succeeded = completed;

    // The closing steps run whatever the outcome; a refused one makes the run
    // a failure, said after the outcome: a run that completed (its completion
    // record written) is told as completed, with what the closing steps left.
    if (restoreScanDefaults())
        UvScanRatioJournal::dropScanConditions(serial);
    else
        succeeded = false;
    // Lowered explicitly rather than left to the guard's end of scope, because the result counts
    // towards the return value and the level report has to be in the box below. It comes after the
    // scan defaults, which are sent while the guard still holds the level.
    if (!factory.lower())
        succeeded = false;
    // The screen shown: its reply says nothing the run needs.
    ReplyReader::ask(QStringLiteral("Menu Go Home"), ReplyReader::Channel::Binary, ReplyWait);
    QGuiApplication::restoreOverrideCursor();
    // The procedure's flags are consulted only when it ran in this flow; after a Skip they would
    // say nothing about this run.
    QString text =
        completionText(completed, ran && m_procedure.isCancelled(), ran && m_procedure.completionUnconfirmed());
    if (repeat == Repeat::Skip)
        text += QStringLiteral("\n\n") + CharacterisationProcedure::firmwareUnreadText();
    // Asked after the drop above, so the text reflects the journal as this run leaves it. Each
    // optional paragraph brings its own blank line, and an empty one adds nothing.
    const QString left = UvScanRatioRestore::scanConditionsLeftText(serial);
    if (!left.isEmpty())
        text += QStringLiteral("\n\n") + left;
    const QString level = factory.takeLevelReport();
    if (!level.isEmpty())
        text += QStringLiteral("\n\n") + level;
    Prompt::information(m_page,
                        QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization Completion"), text);
    return succeeded;
}

QString LampCharacterizationFlow::completionText(bool succeeded, bool cancelled, bool recordUnconfirmed)
{
    // QT_TRANSLATE_NOOP only marks the literal for the translation tools; the lookup happens once,
    // at the end, with the same context. The order of the tests ranks the outcomes: with both
    // `recordUnconfirmed` and `cancelled` set, the unconfirmed record is reported. The connection
    // is tested last, and as it is now, not as it was when the procedure failed.
    const char* text = QT_TRANSLATE_NOOP("DeviceProfileDetail", "The Lamp Characterization process failed.");
    if (succeeded)
        text = QT_TRANSLATE_NOOP("DeviceProfileDetail", "The Lamp Characterization process completed successfully.");
    else if (recordUnconfirmed)
        text = QT_TRANSLATE_NOOP("DeviceProfileDetail",
                                 "The Lamp Characterization process ran to its end, but the instrument did not confirm "
                                 "that it recorded the characterization as completed, and its record could not be "
                                 "read back: whether it holds that record is not known.");
    else if (cancelled)
        text = QT_TRANSLATE_NOOP("DeviceProfileDetail", "The Lamp Characterization process was cancelled.");
    else if (!InstrumentSource::isConnected())
        text = QT_TRANSLATE_NOOP("DeviceProfileDetail", "The Lamp Characterization process failed: the instrument was disconnected.");
    return QCoreApplication::translate("DeviceProfileDetail", text);
}

QString LampCharacterizationFlow::notStartedText(const char* reason)
{
    // A lost connection takes precedence over the caller's reason, which would then only describe
    // a consequence of it. `reason` must be a literal marked in the DeviceProfileDetail context,
    // or the lookup below finds no translation.
    if (!InstrumentSource::isConnected())
        return QCoreApplication::translate("DeviceProfileDetail", "The Lamp Characterization process did not start: "
                                                                  "the instrument was disconnected.");
    return QCoreApplication::translate("DeviceProfileDetail", reason);
}

void LampCharacterizationFlow::end(AccessLevelGuard& factory, QMessageBox::Icon icon, const QString& title,
                                   const QString& text)
{
    // The report is fetched before the box is shown, because its text has to be part of that box.
    const QString level = factory.takeLevelReport();
    Prompt::message(icon, m_page, title, level.isEmpty() ? text : text + QStringLiteral("\n\n") + level, QString());
}

LampCharacterizationFlow::Repeat LampCharacterizationFlow::confirmRepeat(AccessLevelGuard& factory)
{
    // The characterisations done before (the completion record): bit 0 is
    // this one. It decides whether the run is asked for again: read as the
    // end of the run reads it, on two channels that must agree.
    const std::optional<qint64> done = CharacterisationProcedure::startRecord();
    if (!done) {
        end(factory, QMessageBox::Warning, QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization"),
            notStartedText(QT_TRANSLATE_NOOP("DeviceProfileDetail",
                                             "The Lamp Characterization process did not start: the record of the "
                                             "characterizations done before could not be read.")));
        return Repeat::Ended;
    }
    // What the end of the run holds its reads of the record to.
    m_procedure.setRecordAtStart(done);
    // Only bit 0 counts: a record of 4 (binary 100) runs without a question, while 5 (binary 101)
    // asks first.
    if (!(*done & 1))
        return Repeat::Run;
    if (Prompt::warning(m_page, QCoreApplication::translate("DeviceProfileDetail", "Verify Lamp Characterization"),
                        QCoreApplication::translate("DeviceProfileDetail",
                                                    "Lamp Characterization has already been completed on this "
                                                    "instrument. Press Apply to perform this function again."),
                        QMessageBox::Apply | QMessageBox::Abort, QMessageBox::Abort)
        != QMessageBox::Apply) {
        end(factory, QMessageBox::Information, QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization"),
            QCoreApplication::translate("DeviceProfileDetail", "Lamp Characterization Aborted"));
        return Repeat::Ended;
    }
    const std::optional<qint64> major = CharacterisationProcedure::firmwareMajorVersion();
    // An unreadable version does not end the flow here: Skip lets run() carry out the closing
    // steps and explain it in the completion box.
    if (!major)
        return Repeat::Skip;
    // Reached only for a repeat. Major version 1 is turned away, 2 goes on.
    if (*major <= 1) {
        end(factory, QMessageBox::Critical,
            QCoreApplication::translate("DeviceProfileDetail", "Firmware Version Verification"),
            QCoreApplication::translate("DeviceProfileDetail",
                                        "The current firmware version of the connected instrument is out of date "
                                        "and must be upgraded to the latest version in order to perform Lamp "
                                        "Characterization."));
        return Repeat::Ended;
    }
    return Repeat::Run;
}

bool LampCharacterizationFlow::restoreScanDefaults()
{
    // Every step is sent; the first one the instrument does not confirm
    // already makes the run a failure.
    bool restored = true;
    // The loop has no early exit: a failure is remembered in `restored`, and a later success does
    // not clear it.
    for (const char* command : {"Param Default MaxScanRotPerPacket", "Param Default CalWhiteTimeout",
                                "Param Default CalTolTemp", "Param Default ScanComTimeout",
                                "Param Set ProcessMask auto"}) {
        if (ConfirmedSetting::set(QLatin1String(command), ReplyReader::Channel::Plain, ReplyWait)
            != ConfirmedSetting::Result::Done)
            restored = false;
    }
    if (!ConfirmedCommand::service(QStringLiteral("Scan Set Gain Auto"), ReplyWait)) {
        qCWarning(lcDevice) << "Lamp characterisation: the automatic scan gain was not confirmed";
        restored = false;
    }
    return restored;
}
