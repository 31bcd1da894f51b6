/*
 * Asks the operator, sends the clear command and puts the outcome in the output box, with the
 * return value telling only whether the command was sent.
 */
#include "SampleDeletionAction.h"

#include "ConfirmedCommand.h"
#include "Prompt.h"

#include <QPlainTextEdit>
#include <QWidget>

bool SampleDeletionAction::run(QWidget* parent, QPlainTextEdit* output)
{
    // Cleared ahead of the question, so cancelling leaves the box empty rather than showing an
    // earlier outcome.
    output->clear();
    // No default button: a stray Enter never erases the samples.
    if (Prompt::destructiveQuestion(QMessageBox::Warning, parent, QWidget::tr("Delete all samples"),
                                    QWidget::tr("All samples stored for jobs will be permanently deleted from the "
                                                "instrument. Press OK to confirm"),
                                    QString(), QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return false;
    if (ConfirmedCommand::plain(QStringLiteral("Sample Clear All")))
        output->setPlainText(QWidget::tr("All samples deleted from instrument"));
    else
        output->setPlainText(QWidget::tr("The instrument did not confirm the deletion: its samples may not have been "
                                         "deleted."));
    // Also reached when the instrument did not confirm: callers cannot take true for deleted.
    return true;
}
