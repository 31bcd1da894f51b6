#pragma once

#include "JobTemplateConfig.h"
#include "MeasurementEnums.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace Ui {
class JobTemplateConfigurationDialog;
}

// The settings every patch of one job template shares: up to three tint and
// three grey-balance percentages, the illuminant/observer, the colorimetric
// and densitometric measurement conditions, the density status and white
// base. It only moves values between a configuration and its widgets; the
// editor decides whether the conditions may change and what the result does.
//
// A value the widgets cannot show (a grey balance of 100, status M, no
// condition, an illuminant/observer not offered) is written back as it came
// as long as the operator leaves its widget alone.
class JobTemplateConfigurationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit JobTemplateConfigurationDialog(QWidget* parent = nullptr);
    ~JobTemplateConfigurationDialog() override;

    // Fills the lists and shows `config`; once per dialog.
    void Initialize(Ombrel::JobTemplateConfig& config);
    // Enables or disables both measurement-condition lists.
    void ToggleFilterSettings(bool enabled);
    // Writes the widgets into `config`: checked percentages above 0, sorted.
    void UpdateConfigFromUi(Ombrel::JobTemplateConfig& config);

public slots:
    // Changing a condition has no effect inside the dialog.
    void on_colorMeasCondComboBox_currentIndexChanged(int index);
    void on_densMeasCondComboBox_currentIndexChanged(int index);

private:
    struct Row
    {
        QCheckBox* check;
        QSpinBox* value;
    };
    // The percentages of three rows; an untouched row keeps what it was given.
    QList<int> percentages(const QList<Row>& rows, const QList<int>& given, const QList<bool>& touched) const;
    static void showPercentages(const QList<Row>& rows, const QList<int>& values);
    void watch(const QList<Row>& rows, QList<bool>& touched);
    void watch(QComboBox* list, bool& touched);

    Ui::JobTemplateConfigurationDialog* ui;
    QStringList m_illumObsTexts;
    QList<Ombrel::EFilter> m_conditions;
    QList<Ombrel::EWhiteBase> m_whiteBases;
    QList<Ombrel::EDensitySts> m_densityStatuses;

    QList<Row> m_tintRows;
    QList<Row> m_grayRows;
    // The configuration as given, and which widgets the operator changed since.
    Ombrel::JobTemplateConfig m_given;
    QList<bool> m_tintTouched{false, false, false};
    QList<bool> m_grayTouched{false, false, false};
    bool m_illumObsTouched = false;
    bool m_colorConditionTouched = false;
    bool m_densityConditionTouched = false;
    bool m_statusTouched = false;
    bool m_whiteBaseTouched = false;
    bool m_loading = false;
};
