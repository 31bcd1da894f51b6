/*
 * Frames an editor widget with OK and Cancel and lets a store step veto the closing on OK.
 */
#include "JobTemplateBuilderDialog.h"

#include "Prompt.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

JobTemplateBuilderDialog::JobTemplateBuilderDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Job Template Builder"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void JobTemplateBuilderDialog::setEditor(QWidget* editor)
{
    // The stretch of 1 gives the editor the spare height; the button row was added with none.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, editor, 1);
    // The larger value wins per side: a hint of 1200 x 600 gives 1200 x 760.
    resize(sizeHint().expandedTo(QSize(1000, 760)));
}

void JobTemplateBuilderDialog::accept()
{
    // With no step set, OK simply closes.
    if (m_store) {
        QString reason;
        if (!m_store(reason)) {
            Prompt::warning(this, tr("Error"), reason);
            return;
        }
    }
    QDialog::accept();
}
