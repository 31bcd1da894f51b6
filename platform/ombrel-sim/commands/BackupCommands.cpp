// Backup of the whole instrument into a ".bkq" file and restore from one. Both
// run as the instrument's long job: the program polls "GetProgress" until 100.

#include "AtomicFileWriter.h"
#include "BackupFileForm.h"
#include "BackupRecordState.h"
#include "BackupSecrets.h"
#include "CommandFamily.h"
#include "InstrumentState.h"
#include "RegularFileReader.h"
#include "ServiceKey.h"
#include "SystemState.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace OmbrelSim {

class BackupCommands : public CommandFamily
{
public:
    // The sealed format writes the passwords enciphered (BackupSecrets).
    static constexpr int BackupFormat = BackupFileForm::SealedFormat;

    void addCommands(CommandTable& table) override
    {
        table.add(QStringLiteral("START BACKUP;"), this, &BackupCommands::startBackup);
        table.add(QStringLiteral("START RESTORE;"), this, &BackupCommands::startRestore);
    }

private:
    // The path follows the command word, escaped like every name.
    static QString pathOf(const Request& request) { return request.nameText(); }

    // The whole state as it is when the backup starts; the file is written when
    // the job completes, in one piece.
    Reply startBackup(CommandContext& context, const Request& request)
    {
        const QString path = pathOf(request);
        if (path.isEmpty() || QFileInfo(path).isRelative())
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Backup needs an absolute file path"));
        if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Backup folder not found"));

        const QString serialNumber = context.part<SystemState>().serialNumber;
        // The passwords leave the instrument only enciphered with its service
        // key; the file is owner-only too, and replaced whole.
        const QJsonObject content =
            BackupSecrets::seal(context.state().toJson(), ServiceKey::forSerialNumber(serialNumber));
        const std::string nativePath = QFile::encodeName(path).toStdString();
        const bool started = context.jobs().start(
            QStringLiteral("backup"), [nativePath, content, serialNumber](CommandContext& job) {
                // The instrument records the local time of a completed backup,
                // and the file carries that record with the rest.
                BackupRecordState& record = job.part<BackupRecordState>();
                const QString previousDate = record.date;
                record.date = BackupRecordState::dateText(QDateTime::currentDateTime());
                QJsonObject state = content;
                state.insert(record.key(), record.save());
                const QJsonObject backup{
                    {BackupFileForm::formatKey(), BackupFormat},
                    {BackupFileForm::serialNumberKey(), serialNumber},
                    {BackupFileForm::stateKey(), state},
                };
                const QByteArray bytes = QJsonDocument(backup).toJson(QJsonDocument::Compact);
                if (!job.isTrial()
                    && !AtomicFileWriter::replace(nativePath, bytes.constData(), static_cast<std::size_t>(bytes.size()))) {
                    record.date = previousDate;
                    return Reply::error(ErrorCode::StorageFull, QStringLiteral("Backup file could not be written"));
                }
                job.markChanged();
                job.requestSave();
                return Reply::success();
            });
        return started ? Reply::success() : Reply::error(ErrorCode::Busy);
    }

    // The file is read and checked when the restore starts; its content replaces
    // the instrument's when the job completes. The instrument keeps its own
    // identity (serial number, firmware, features) and its backup record: a
    // backup carries content.
    Reply startRestore(CommandContext& context, const Request& request)
    {
        // Only a regular file of a backup's size is read: a FIFO or a device in
        // its place is refused at once, never waited on or read.
        QByteArray bytes;
        switch (RegularFileReader::read(pathOf(request), BackupFileForm::MaximumSize, &bytes)) {
        case RegularFileReader::Result::Read:
            break;
        case RegularFileReader::Result::Missing:
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Backup file not found"));
        case RegularFileReader::Result::Unreadable:
            return Reply::error(ErrorCode::NotFound, QStringLiteral("Backup file cannot be read"));
        case RegularFileReader::Result::NotRegular:
        case RegularFileReader::Result::TooLarge:
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a backup file"));
        }
        const std::optional<QJsonObject> backup = BackupFileForm::read(bytes);
        if (!backup)
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Not a backup file"));

        QJsonObject content = backup->value(BackupFileForm::stateKey()).toObject();
        QString reason;
        if (backup->value(BackupFileForm::formatKey()).toInt() == BackupFormat) {
            // Sealed with the key of the instrument that wrote the file.
            const QString writer = backup->value(BackupFileForm::serialNumberKey()).toString();
            if (!BackupSecrets::open(&content, ServiceKey::forSerialNumber(writer), &reason))
                return Reply::error(ErrorCode::InvalidArgument,
                                    QStringLiteral("Backup file is damaged: %1").arg(reason));
        }
        // The instrument keeps its identity, and its record of the backups
        // made of it: the file's record is older than the version the program
        // recorded after that backup.
        const QJsonObject current = context.state().toJson();
        for (const QString& kept : {context.part<SystemState>().key(), context.part<BackupRecordState>().key()})
            content.insert(kept, current.value(kept));

        // Checked on a copy, so that a damaged backup is refused before anything changes.
        InstrumentState trial;
        if (!trial.fromJson(content, &reason))
            return Reply::error(ErrorCode::InvalidArgument, QStringLiteral("Backup file is damaged: %1").arg(reason));

        const bool started = context.jobs().start(QStringLiteral("restore"), [content](CommandContext& job) {
            QString error;
            if (!job.state().fromJson(content, &error))
                return Reply::error(ErrorCode::Refused, QStringLiteral("Restore failed: %1").arg(error));
            job.markChanged();
            job.requestSave();
            return Reply::success();
        });
        return started ? Reply::success() : Reply::error(ErrorCode::Busy);
    }
};

OMBREL_SIM_REGISTER_FAMILY(BackupCommands)

} // namespace OmbrelSim
