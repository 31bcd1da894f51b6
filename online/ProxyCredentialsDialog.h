#pragma once

#include <QDialog>

class Ui_ProxyCredentialsDialog;

// Asks the user name and password of the proxy server that the cloud service
// is reached through. The texts are read once by the caller; the dialog keeps
// nothing beyond its own lifetime.
class ProxyCredentialsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProxyCredentialsDialog(QWidget* parent = nullptr);
    ~ProxyCredentialsDialog() override;

    QString UserName() const;
    QString Password() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    Ui_ProxyCredentialsDialog* ui;
};
