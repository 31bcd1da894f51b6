/*
 * Leads the operator through a warning and a password question, and only then starts the sequence
 * that wipes and restores the instrument. Leaving either question ends the run with nothing sent.
 * Afterwards the step that failed picks the message, and the report on the access level is added
 * to whichever message is shown.
 */
#include "InternalFirmwareRestore.h"

#include "DeploymentSettings.h"
#include "InternalFactoryRestore.h"
#include "Launcher.h"
#include "Prompt.h"

#include <QWidget>

InternalFirmwareRestore::InternalFirmwareRestore(QWidget* parent)
    : m_parent(parent)
{
}

bool InternalFirmwareRestore::confirms(const QString& entry, const QString& code)
{
    // Without the test for an empty code, an empty entry would equal it, and OK on the blank
    // question would start the restore.
    return !code.isEmpty() && entry == code;
}

bool InternalFirmwareRestore::askPassword() const
{
    // Read once before the loop, so all attempts are compared with the same code. When the code is
    // empty no entry can match, and cancelling is the one way out.
    const QString code = DeploymentSettings::serviceAccessCode();
    for (;;) {
        bool ok = false;
        // Starts empty every time; a wrong entry asks again without a word.
        const QString entry = Prompt::getText(m_parent, QWidget::tr("Internal Firmware Restore Password"),
                                              QWidget::tr("Password"), QLineEdit::Password, QString(), &ok);
        if (!ok)
            return false;
        if (confirms(entry, code))
            return true;
    }
}

void InternalFirmwareRestore::run()
{
    if (Prompt::warning(m_parent, QWidget::tr("Internal Firmware Restore"),
                        QWidget::tr("This procedure will completely reset your instrument back to factory default "
                                    "settings and reload the latest factory backup file that is stored on your "
                                    "instrument.  All data and settings (including any user changes settings) will "
                                    "be deleted and reset back to factory condition.  In order to proceed please "
                                    "contact your local Morvex support or service center to receive the password. "
                                    "Press OK to continue"),
                        QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    if (!askPassword())
        return;

    QString level;
    const InternalFactoryRestore::Step failed = InternalFactoryRestore::run(false, &level);
    // The blank line sets the level report apart from the message it follows. An empty report
    // stays empty, so the message gains no trailing lines.
    if (!level.isEmpty())
        level.prepend(QStringLiteral("\n\n"));
    // There is no default label, so a compiler that checks enum switches can point out a step
    // added later without a case here.
    switch (failed) {
    case InternalFactoryRestore::Step::Format:
    case InternalFactoryRestore::Step::Restore:
    case InternalFactoryRestore::Step::BackupMissing:
        Prompt::critical(m_parent, QWidget::tr("Firmware Corruption"),
                         QWidget::tr("Internal firmware backup restore has failed. Contact Morvex Application "
                                     "Support. Ombrel Manager will now exit.")
                             + level);
        // Comes after the box, because its text announces the exit.
        Launcher::current().quit();
        return;
    case InternalFactoryRestore::Step::Reset:
        Prompt::warning(m_parent, QWidget::tr("Instrument Not Restarted"),
                        QWidget::tr("The factory settings of the instrument were restored, but it did not restart. "
                                    "Disconnect it and switch it off and on to complete the restore.")
                            + level);
        return;
    case InternalFactoryRestore::Step::FactoryAccess:
    case InternalFactoryRestore::Step::BackupUnread: // not asked here
        // Refused, not confirmed, or no instrument to ask: nothing was changed.
        Prompt::critical(m_parent, InternalFactoryRestore::notStartedTitle(),
                         InternalFactoryRestore::notStartedText() + level);
        return;
    case InternalFactoryRestore::Step::None:
        return;
    }
}
