#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ToleranceSelectionDialog;
}

// Asks which tolerances a colour keeps when two sets are at hand: those of
// the colour just picked ("import"), those it had before ("standard"), or
// none. Nothing is chosen when it opens; Cancel and an OK without a choice
// give three false answers.
class ToleranceSelectionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ToleranceSelectionDialog(QWidget* parent = nullptr);
    ~ToleranceSelectionDialog() override;

    bool IsImportTolerances() const;
    bool IsStandardTolerances() const;
    bool IsNoTolerances() const;

private:
    std::unique_ptr<Ui::ToleranceSelectionDialog> ui;
};
