/*
 * Wraps the generated form; both getters read the line edits directly, so the caller has to fetch
 * the texts before the dialog is destroyed.
 */
#include "ProxyCredentialsDialog.h"

#include "ui_ProxyCredentialsDialog.h"

#include <QEvent>

ProxyCredentialsDialog::ProxyCredentialsDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui_ProxyCredentialsDialog)
{
    ui->setupUi(this);
}

ProxyCredentialsDialog::~ProxyCredentialsDialog()
{
    delete ui;
}

QString ProxyCredentialsDialog::UserName() const
{
    return ui->userNameLineEdit->text();
}

QString ProxyCredentialsDialog::Password() const
{
    return ui->passwordLineEdit->text();
}

void ProxyCredentialsDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Renews the form's texts when the language changes while the dialog exists.
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}
