/*
 * Wraps a three-way radio choice in a dialog. OK and Cancel only close it; the three queries read
 * the radio buttons live, not the dialog's result code.
 */
#include "ToleranceSelectionDialog.h"

#include "ui_ToleranceSelectionDialog.h"

#include <QGuiApplication>

ToleranceSelectionDialog::ToleranceSelectionDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ToleranceSelectionDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The caller may be showing a wait cursor: the question takes it back.
    QGuiApplication::restoreOverrideCursor();
}

// Defaulted here because the unique_ptr's deleter needs the complete Ui class, which the header
// only declares.
ToleranceSelectionDialog::~ToleranceSelectionDialog() = default;

bool ToleranceSelectionDialog::IsImportTolerances() const
{
    return ui->useImportedStandardTolerancesRadioButton->isChecked();
}

bool ToleranceSelectionDialog::IsStandardTolerances() const
{
    return ui->useCurrentStandardTolerancesRadioButtonRadioButton->isChecked();
}

bool ToleranceSelectionDialog::IsNoTolerances() const
{
    return ui->noTolerancesRadioButton->isChecked();
}
