#include "FactoryResetAction.h"

#include "ReplyReader.h"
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
    // Only the instrument's confirmation says it restores its settings, and
    // only its own refusal (or no instrument to ask) that it did not. Any
    // other reply (garbled, or lost on the way while the instrument restarts)
    // leaves the outcome unknown, and that is what is said: the instrument may
    // already have erased its content.
    // A refusal is one only from an instrument that is still there after
    // it: the reset restarts the instrument, and one that went away after
    // saying no may have reset all the same.
    const bool there = ReplyReader::isConnected();
    const ReplyReader::Answer answer = ReplyReader::ask(QStringLiteral("System ResetToFactory"));
    if (answer.confirms())
        output->setPlainText(
            QWidget::tr("Restored to factory settings. Please wait for the instrument to perform its power-on cycle."));
    else if (answer.refusedInWords() && (!there || ReplyReader::isConnected()))
        output->setPlainText(QWidget::tr("The instrument could not be restored to factory settings."));
    else
        output->setPlainText(
            QWidget::tr("The instrument did not confirm the restore to factory settings: it may have been restored, "
                        "and its profiles, tools, libraries, job templates and readings erased. Please wait for the "
                        "instrument to perform its power-on cycle, then check its content."));
    return true;
}
