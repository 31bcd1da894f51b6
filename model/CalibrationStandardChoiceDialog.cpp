/*
 * Asks the user for a calibration standard in a modal dialog and reports the checked radio button
 * as an enum value. The caller sets the colour name, runs exec() and then reads the choice.
 * Resetting goes through a signal to the dialog's own slot.
 */
#include "CalibrationStandardChoiceDialog.h"

#include "ui_CalibrationStandardChoiceDialog.h"

#include <QEvent>

CalibrationStandardChoiceDialog::CalibrationStandardChoiceDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_CalibrationStandardChoiceDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // With the default connection type, a reset requested from another thread is queued, so the
    // check box is changed in the dialog's own thread.
    connect(this, &CalibrationStandardChoiceDialog::sgResetSettings,
            this, &CalibrationStandardChoiceDialog::_ResetSettings);
}

CalibrationStandardChoiceDialog::~CalibrationStandardChoiceDialog()
{
    delete ui;
}

int CalibrationStandardChoiceDialog::exec()
{
    // Emitted first because QDialog::exec() returns only once the dialog is closed.
    emit progressReset();
    return QDialog::exec();
}

MVCalSpaceType CalibrationStandardChoiceDialog::CalibrationStandard() const
{
    if (ui->VOKZ_RadioButton->isChecked())
        return MVCalSpaceVOKZ;
    if (ui->PEHT_RadioButton->isChecked())
        return MVCalSpacePEHT;
    if (ui->ZUWN_RadioButton->isChecked())
        return MVCalSpaceZUWN;
    return MVCalSpaceReference;
}

bool CalibrationStandardChoiceDialog::ApplyToAll() const
{
    return ui->applyToAllCheckBox->isChecked();
}

void CalibrationStandardChoiceDialog::SetColorName(const QString& name)
{
    ui->colorNameLabel->setText(name);
}

void CalibrationStandardChoiceDialog::ResetSettings()
{
    emit sgResetSettings();
}

void CalibrationStandardChoiceDialog::_ResetSettings()
{
    ui->applyToAllCheckBox->setChecked(false);
}

void CalibrationStandardChoiceDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
