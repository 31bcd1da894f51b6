#include "InstrumentBackup.h"
#include "CommandChannel.h"

#include "AccessLevelGuard.h"
#include "ConfirmedCommand.h"
#include "DeviceClock.h"
#include "DeviceLog.h"
#include "InstrumentSource.h"
#include "InstrumentVersion.h"
#include "Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QWidget>

namespace {

const char* const BackupFilter = "Ombrel Backup(*.bkq)";

void rememberFolder(const QString& chosenFile)
{
    QSettings().setValue(InstrumentBackup::DirectoryKey, QFileInfo(chosenFile).absolutePath());
}

} // namespace

const QString InstrumentBackup::DirectoryKey = QStringLiteral("BackupDirectory");

InstrumentBackup::InstrumentBackup(QWidget* parent, InstrumentSource* source)
    : m_parent(parent)
    , m_source(source)
{
}

QString InstrumentBackup::proposedFileName(const QString& serialNumber, const QDateTime& localTime)
{
    QString serial = serialNumber;
    for (QChar& c : serial) {
        const ushort u = c.unicode();
        const bool kept = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-'
                          || u == '_';
        if (!kept)
            c = QLatin1Char('_');
    }
    QDateTime local = localTime;
    local.setTimeSpec(Qt::LocalTime);
    return QStringLiteral("Ombrel-Backup_") + serial + QLatin1Char('_')
           + local.toString(Qt::ISODate).replace(QLatin1Char(':'), QLatin1Char('_')) + QStringLiteral(".bkq");
}

bool InstrumentBackup::isRecordableVersion(const QString& version)
{
    // Anchored at the text's very end: "$" would also match before a final line feed.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]{1,32}")));
    return form.match(version).hasMatch();
}

QString InstrumentBackup::chosenFolder() const
{
    return QSettings().value(DirectoryKey, QDir::homePath()).toString();
}

bool InstrumentBackup::perform(const QString& versionReply)
{
    const QString name = proposedFileName(CommandChannel::serialNumber(), DeviceClock::current().now());
    const QString path = Prompt::getSaveFileName(m_parent, QWidget::tr("Select Instrument Backup File"),
                                                 chosenFolder() + QLatin1Char('/') + name,
                                                 QWidget::tr(BackupFilter));
    if (path.isEmpty())
        return false;
    rememberFolder(path);

    QString errorText;
    if (!m_source || !m_source->BackupInstrument(path, &errorText)) {
        Prompt::warning(m_parent, QWidget::tr("Backup failed"),
                        QWidget::tr("The instrument was not backed up.") + QLatin1Char('\n') + errorText);
        return false;
    }

    const std::optional<InstrumentVersion> version = InstrumentVersion::parse(versionReply);
    QString level;
    const bool recorded = version && recordVersion(version->number(), &level);
    // The level is checked where the operation ends: a box that says
    // "complete" also says when the instrument may have stayed at the
    // factory level.
    if (!level.isEmpty())
        level.prepend(QLatin1Char('\n'));
    if (!version) {
        Prompt::warning(m_parent, QWidget::tr("Backup complete"),
                        QWidget::tr("The instrument was backed up to %1, but its firmware version could not be read, "
                                    "so the instrument did not record it with the backup: it will ask for a backup "
                                    "again.")
                            .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!recorded) {
        Prompt::warning(m_parent, QWidget::tr("Backup complete"),
                        QWidget::tr("The instrument was backed up to %1, but the instrument did not record the "
                                    "firmware version of the backup: it will ask for a backup again.")
                                .arg(QDir::toNativeSeparators(path))
                            + level);
        return false;
    }
    const QString done = QWidget::tr("The instrument was backed up to %1.").arg(QDir::toNativeSeparators(path));
    if (level.isEmpty())
        Prompt::information(m_parent, QWidget::tr("Backup complete"), done);
    else
        Prompt::warning(m_parent, QWidget::tr("Backup complete"), done + level);
    return true;
}

bool InstrumentBackup::recordVersion(const QString& version, QString* levelReport)
{
    // The reply goes back to the instrument as an argument: only a plain version does.
    if (!isRecordableVersion(version)) {
        qCWarning(lcDevice) << "The firmware version is not recorded with the backup: not a version number";
        return false;
    }
    AccessLevelGuard factory(AccessLevelGuard::Level::Factory, AccessLevelGuard::Channel::Plain);
    // Recorded only when the instrument confirmed it.
    const bool recorded =
        factory && ConfirmedCommand::plain(QStringLiteral("SYSTEM CONFIG BACKUPVERSION %1").arg(version));
    *levelReport = factory.takeLevelReport();
    return recorded;
}

bool InstrumentBackup::restore()
{
    const QString path = Prompt::getOpenFileName(m_parent, QWidget::tr("Select Instrument Backup File"),
                                                 chosenFolder(), QLatin1String(BackupFilter));
    if (path.isEmpty())
        return false;
    rememberFolder(path);
    // Replaces everything on the instrument: Enter answers nothing here, only OK restores.
    if (Prompt::destructiveQuestion(QMessageBox::Warning, m_parent, QWidget::tr("Restore instrument"),
                                    QWidget::tr("All content of the instrument will be replaced by the backup. Press "
                                                "OK to continue"),
                                    QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;

    QString errorText;
    // The source resets its progress once the instrument has started the
    // restore: from then on the instrument replaces its content, and a
    // failure after it (the last progress reply lost, garbled, stale or cut
    // short) does not mean that nothing was replaced.
    bool started = false;
    QMetaObject::Connection start;
    if (m_source)
        start = QObject::connect(m_source, &DataSourceInterface::progressReset, [&started] { started = true; });
    const bool restored = m_source && m_source->RestoreInstrument(path, &errorText);
    QObject::disconnect(start);
    if (!restored && started) {
        Prompt::warning(m_parent, QWidget::tr("Restore not confirmed"),
                        QWidget::tr("The instrument did not confirm the end of the restore: it may have been "
                                    "restored from %1, in part or in whole. Check the instrument's content.")
                                .arg(QDir::toNativeSeparators(path))
                            + QLatin1Char('\n') + errorText);
        return false;
    }
    if (!restored) {
        Prompt::warning(m_parent, QWidget::tr("Restore failed"),
                        QWidget::tr("The instrument was not restored.") + QLatin1Char('\n') + errorText);
        return false;
    }
    Prompt::information(m_parent, QWidget::tr("Restore complete"),
                        QWidget::tr("The instrument was restored from %1.").arg(QDir::toNativeSeparators(path)));
    return true;
}
