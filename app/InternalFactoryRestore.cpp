#include "InternalFactoryRestore.h"

#include "InstrumentConnection.h"
#include "InstrumentSource.h"
#include "Utilities.h"

#include <QSettings>

namespace {

constexpr long BinaryReplyWait = 2000;

// A plain binary command; its reply read as Latin-1 up to the first zero byte.
QString binaryCommand(const char* command)
{
    QByteArray reply;
    InstrumentSource::ExecuteBinary(QByteArray(command), reply, BinaryReplyWait, true);
    const int zero = reply.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? reply : reply.left(zero));
}

void returnToUserLevel()
{
    InstrumentSource::Execute(QStringLiteral("Access Set Level User"));
}

} // namespace

const QString InternalFactoryRestore::RestoreAdvisedKey = QStringLiteral("InstrumentRestoreAdvised");

InternalFactoryRestore::Step InternalFactoryRestore::run(bool checkFirmwareBackup)
{
    // The service key is made from the serial number and never leaves the cipher.
    const bool factoryAccess =
        Utilities::StartServiceSequence()
        && Utilities::ExecuteServiceCommand(QStringLiteral("Access Set Level Factory"), BinaryReplyWait)
               != Utilities::FormatCommandError;
    if (!factoryAccess)
        return Step::FactoryAccess;

    if (checkFirmwareBackup && InstrumentConnection::isBackupMissing(binaryCommand("FILE INFO BACKUP"))) {
        returnToUserLevel();
        return Step::BackupMissing;
    }
    if (!InstrumentConnection::isFileCommandDone(binaryCommand("FILE FORMAT FFS"))) {
        returnToUserLevel();
        return Step::Format;
    }
    if (!InstrumentConnection::isFileCommandDone(binaryCommand("FILE RESTORE FACTORY"))) {
        returnToUserLevel();
        return Step::Restore;
    }
    QSettings().setValue(RestoreAdvisedKey, true);
    returnToUserLevel();
    // The instrument restarts and drops the connection; one that refused and
    // stays connected has not restarted.
    const bool restarting = !InstrumentSource::Execute(QStringLiteral("SYSTEM RESET")).isEmpty();
    if (!restarting && InstrumentSource::isConnected())
        return Step::Reset;
    return Step::None;
}
