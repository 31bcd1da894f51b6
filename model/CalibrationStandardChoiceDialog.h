#pragma once

#include "MVCalSpaceType.h"

#include <QDialog>

class Ui_CalibrationStandardChoiceDialog;

// Asks for the calibration standard of a colour whose file does not state it.
// One instance is reused for every question: its choice, and "Apply to all"
// until ResetSettings(), carry over to the next question.
class CalibrationStandardChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationStandardChoiceDialog(QWidget* parent = nullptr);
    ~CalibrationStandardChoiceDialog() override;

    // Emits progressReset() (so that no progress window covers the question),
    // then runs the dialog modally.
    int exec() override;

    // VOKZ, PEHT or ZUWN as chosen; reference otherwise.
    MVCalSpaceType CalibrationStandard() const;
    bool ApplyToAll() const;
    void SetColorName(const QString& name);
    // Unchecks "Apply to all"; the chosen standard is kept.
    void ResetSettings();

signals:
    void progressReset();
    void sgResetSettings();

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    void _ResetSettings();

private:
    Ui_CalibrationStandardChoiceDialog* ui;
};
