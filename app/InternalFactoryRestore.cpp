#include "InternalFactoryRestore.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "InstrumentSource.h"
#include "ReplyReader.h"
#include "Utilities.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

constexpr long BinaryReplyWait = 2000;

} // namespace

const QString InternalFactoryRestore::RestoreAdvisedKey = QStringLiteral("InstrumentRestoreAdvised");

QString InternalFactoryRestore::notStartedTitle()
{
    return QCoreApplication::translate("InternalFactoryRestore", "Firmware Restore Not Started");
}

QString InternalFactoryRestore::notStartedText()
{
    return QCoreApplication::translate("InternalFactoryRestore",
                                       "The instrument did not allow the restore of its factory settings to start. "
                                       "Reconnect the instrument to try again, or contact Morvex Application "
                                       "Support.");
}

std::optional<bool> InternalFactoryRestore::firmwareBackup()
{
    // The restore formats the file system first: one reply decides nothing
    // (a "NONE" cut short, a reply of another moment), two that read in
    // their form and agree do.
    std::optional<bool> first;
    QString firstText;
    for (int read = 0; read < 2; ++read) {
        const ReplyReader::Answer answer =
            ReplyReader::askUnframed(QStringLiteral("FILE INFO BACKUP"), BinaryReplyWait);
        const std::optional<bool> present = answer.answered() ? ReplyReader::firmwareBackup(answer.text())
                                                              : std::nullopt;
        if (!present || (first && (*first != *present || firstText != answer.text())))
            return std::nullopt;
        first = present;
        firstText = answer.text();
    }
    return first;
}

InternalFactoryRestore::Step InternalFactoryRestore::run(bool checkFirmwareBackup, QString* levelReport)
{
    levelReport->clear();
    // The service key is made from the serial number and never leaves the cipher.
    if (!Utilities::StartServiceSequence())
        return Step::FactoryAccess;
    // Raised in the service frame, back to the user level as plain text.
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::ServiceFrame,
                             BinaryReplyWait);
    factory.setLowerChannel(AccessLevelGuard::Channel::Plain);
    const auto failed = [&](Step step) {
        *levelReport = factory.takeLevelReport();
        return step;
    };
    if (!factory)
        return failed(Step::FactoryAccess);

    if (checkFirmwareBackup) {
        const std::optional<bool> backup = firmwareBackup();
        if (!backup)
            return failed(Step::BackupUnread);
        if (!*backup)
            return failed(Step::BackupMissing);
    }
    if (!ConfirmedCommand::binary(QByteArrayLiteral("FILE FORMAT FFS"), BinaryReplyWait))
        return failed(Step::Format);
    if (!ConfirmedCommand::binary(QByteArrayLiteral("FILE RESTORE FACTORY"), BinaryReplyWait))
        return failed(Step::Restore);
    QSettings().setValue(RestoreAdvisedKey, true);
    factory.lower();
    // The instrument confirms the restart and drops the connection; one that
    // did not confirm and stays connected has not restarted.
    const bool restarting = ReplyReader::ask(QStringLiteral("SYSTEM RESET")).confirms();
    // A restarted instrument starts at the user level: only one that is
    // still connected can have stayed above it.
    *levelReport = factory.takeLevelReport();
    if (!restarting && InstrumentSource::isConnected())
        return Step::Reset;
    return Step::None;
}
