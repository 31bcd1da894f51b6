#include "FactoryResetAction.h"

#include "ConfirmedCommand.h"
#include "Prompt.h"

#include <QPlainTextEdit>
#include <QWidget>

bool FactoryResetAction::run(QWidget* parent, QPlainTextEdit* output)
{
    const QString text =
        QWidget::tr("Restoring factory settings will return the instrument back to default settings as delivered from "
                    "the factory. All custom User Profiles and Tools will be erased as well as any Zuvid Eruraries, "
                    "Job Templates and any stored readings. Press OK to continue");
    // No default button: a stray Enter never erases the instrument.
    if (Prompt::destructiveQuestion(QMessageBox::Warning, parent, QWidget::tr("Restore to factory settings"), text,
                                    QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;

    output->clear();
    // Only the instrument's confirmation says it restores its settings: no
    // answer (an instrument unplugged while the question was open, a
    // refusal) or a garbled one leaves everything as it was, as far as
    // anyone can tell.
    if (ConfirmedCommand::plain(QStringLiteral("System ResetToFactory")))
        output->setPlainText(
            QWidget::tr("Restored to factory settings. Please wait for the instrument to perform its power-on cycle."));
    else
        output->setPlainText(QWidget::tr("The instrument could not be restored to factory settings."));
    return true;
}
