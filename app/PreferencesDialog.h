#pragma once

#include "Preferences.h"

#include <QDialog>
#include <QString>

namespace Ui {
class PreferencesDialog;
}

// The user's settings: interface language, region of the regional defaults,
// the automatic update checks and the cloud colour-library account. The
// settings are read once, when the dialog is built; OK stores them and makes
// the main window (the dialog's parent) switch to the chosen language.
class PreferencesDialog : public QDialog
{
    Q_OBJECT

public:
    // `applicationFolder` holds the "Languages" folder whose translation files
    // are offered; empty means the program's own folder.
    explicit PreferencesDialog(QWidget* parent, const QString& applicationFolder = QString());
    ~PreferencesDialog() override;

    // The five languages of the instrument's user profiles that come without
    // a translation of this program.
    static const QStringList& ProfileOnlyLanguages();

    Ui::PreferencesDialog* form() const { return ui; }

public slots:
    // OK: stores the settings, switches the language, then closes; a server
    // address that is not an https address is named in a box instead, and
    // nothing is stored.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Runs on every acceptance, the OK button's and a scripted prompt answer's.
    void on_buttonBox_accepted();
    void Initialize();
    void PopulateLanguages();
    void PopulateRegions();

    Preferences m_Preferences;
    QWidget* m_MainWindow;
    QString m_ApplicationFolder;
    Ui::PreferencesDialog* ui;
};
