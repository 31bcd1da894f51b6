#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class AboutDialog;
}

// The product name with its version and build, the product and maker logos,
// and the colour-standards brand's notice on screen colours and trademarks.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // "Morvex Ombrel™ Manager <version> (build <build>)"; the version set at
    // start-up keeps its trailing blank. Not translated.
    static QString VersionLine();
    // The brand's notice in the interface language, with its signs filled in.
    static QString BrandNotice();

    Ui::AboutDialog* form() const { return ui; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setTexts();
    // Gives the notice the height its text needs at the current font, and the
    // box room below it.
    void fitNotice();

    Ui::AboutDialog* ui;
};
