#include "SampleDeletionAction.h"

#include "InstrumentSource.h"
#include "Prompt.h"

#include <QPlainTextEdit>
#include <QWidget>

bool SampleDeletionAction::run(QWidget* parent, QPlainTextEdit* output)
{
    output->clear();
    if (Prompt::warning(parent, QWidget::tr("Delete all samples"),
                        QWidget::tr("All samples stored for jobs will be permanently deleted from the instrument. "
                                    "Press OK to confirm"),
                        QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton)
        != QMessageBox::Ok)
        return false;
    if (!InstrumentSource::Execute(QStringLiteral("Sample Clear All")).isEmpty())
        output->setPlainText(QWidget::tr("All samples deleted from instrument"));
    return true;
}
