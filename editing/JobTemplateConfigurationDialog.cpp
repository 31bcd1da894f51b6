/*
 * Lets the user edit the settings of a job template: tint and grey-balance percentages,
 * measurement conditions, density status, white base and illuminant/observer. Initialize fills the
 * widgets from a configuration and keeps that configuration as the baseline. From then on, change
 * handlers set a touched flag per setting or percentage row. UpdateConfigFromUi reads the widgets
 * only where a flag is set and takes everything else from the baseline, so a value the widgets
 * cannot show is not altered by opening and accepting the dialog. It therefore has to run after
 * Initialize.
 */
#include "JobTemplateConfigurationDialog.h"

#include "ColorEntryDialog.h"

#include "ui_JobTemplateConfigurationDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

namespace {

// The item whose data equal `value`, or none.
void select(QComboBox* list, const QVariant& value)
{
    list->setCurrentIndex(list->findData(value));
}

} // namespace

JobTemplateConfigurationDialog::JobTemplateConfigurationDialog(QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::JobTemplateConfigurationDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    m_illumObsTexts = ColorEntryDialog::IlluminantObserverTexts();
    m_conditions = {Ombrel::FilterM0, Ombrel::FilterM1, Ombrel::FilterM2, Ombrel::FilterM3};
    m_whiteBases = {Ombrel::WhiteBaseAbsolute, Ombrel::WhiteBasePaper};
    // Status M is not offered.
    m_densityStatuses = {Ombrel::DensityStatusA, Ombrel::DensityStatusE, Ombrel::DensityStatusI,
                         Ombrel::DensityStatusT, Ombrel::DensityStatusG, Ombrel::DensityStatusSpectral};

    m_tintRows = {{ui->tintPerc1CheckBox, ui->tintPercOneSpinBox},
                  {ui->tintPerc2CheckBox, ui->tintPercTwoSpinBox},
                  {ui->tintPerc3CheckBox, ui->tintPercThreeSpinBox}};
    m_grayRows = {{ui->grayBalPerc1CheckBox, ui->grayBalPercOneSpinBox},
                  {ui->grayBalPerc2CheckBox, ui->grayBalPercTwoSpinBox},
                  {ui->grayBalPerc3CheckBox, ui->grayBalPercThreeSpinBox}};
    watch(m_tintRows, m_tintTouched);
    watch(m_grayRows, m_grayTouched);
    watch(ui->illumObsComboBox, m_illumObsTouched);
    watch(ui->colorMeasCondComboBox, m_colorConditionTouched);
    watch(ui->densMeasCondComboBox, m_densityConditionTouched);
    watch(ui->densityStatusComboBox, m_statusTouched);
    watch(ui->densWhiteBaseComboBox, m_whiteBaseTouched);
}

JobTemplateConfigurationDialog::~JobTemplateConfigurationDialog()
{
    // The generated ui object is no QObject, so Qt's parent ownership does not free it; the
    // widgets it points to belong to the dialog.
    delete ui;
}

// The handlers keep a reference to `touched`, so it must live as long as the dialog, and it needs
// an entry for each row before the first signal arrives. The check box and spin box of a row share
// one flag.
void JobTemplateConfigurationDialog::watch(const QList<Row>& rows, QList<bool>& touched)
{
    for (int i = 0; i < rows.size(); ++i) {
        const auto mark = [this, &touched, i] {
            if (!m_loading)
                touched[i] = true;
        };
        connect(rows.at(i).check, &QCheckBox::toggled, this, mark);
        connect(rows.at(i).value, QOverload<int>::of(&QSpinBox::valueChanged), this, mark);
    }
}

void JobTemplateConfigurationDialog::watch(QComboBox* list, bool& touched)
{
    connect(list, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, &touched] {
        if (!m_loading)
            touched = true;
    });
}

// Filling a combo box and setting values emits the same signals as a user's change. m_loading
// holds the handlers back until the last widget is set; clearing it earlier would mark settings as
// touched. Items are appended and the flags are not reset here, so call this once per dialog.
void JobTemplateConfigurationDialog::Initialize(Ombrel::JobTemplateConfig& config)
{
    m_loading = true;
    m_given = config;
    for (QComboBox* list : {ui->colorMeasCondComboBox, ui->densMeasCondComboBox}) {
        for (Ombrel::EFilter condition : m_conditions)
            list->addItem(Ombrel::FilterDisplayName(condition), int(condition));
    }
    for (Ombrel::EWhiteBase whiteBase : m_whiteBases)
        ui->densWhiteBaseComboBox->addItem(Ombrel::WhiteBaseDisplayName(whiteBase), int(whiteBase));
    for (Ombrel::EDensitySts status : m_densityStatuses)
        ui->densityStatusComboBox->addItem(Ombrel::DensityStatusDisplayName(status), int(status));
    // The degree sign is for display only. The item data hold the bare text, which is what the
    // configuration stores and what select() looks up.
    for (const QString& text : m_illumObsTexts)
        ui->illumObsComboBox->addItem(text + QChar(0x00B0), text);

    showPercentages(m_tintRows, config.TintPercentages());
    showPercentages(m_grayRows, config.GrayBalPercentages());
    select(ui->illumObsComboBox, config.IllumObs());
    select(ui->colorMeasCondComboBox, int(config.ColorMeasCond()));
    select(ui->densMeasCondComboBox, int(config.DensMeasCond()));
    // A status that is not in the list, such as Status M, leaves the box without a selection. Its
    // flag stays unset, so the original status is written back unless the user picks another.
    select(ui->densityStatusComboBox, int(config.DensSts()));
    select(ui->densWhiteBaseComboBox, int(config.WhiteBase()));
    m_loading = false;
}

void JobTemplateConfigurationDialog::showPercentages(const QList<Row>& rows, const QList<int>& values)
{
    for (int i = 0; i < rows.size(); ++i) {
        // Rows past the end of the list get 0 and stay unchecked: with 25 and 50 given, the third
        // row shows an unchecked 0.
        const int value = values.value(i, 0);
        rows.at(i).check->setChecked(i < values.size() && value > 0);
        rows.at(i).value->setValue(value);
    }
}

// This only greys out the boxes. Their selections and touched flags stay, and UpdateConfigFromUi
// still writes both conditions.
void JobTemplateConfigurationDialog::ToggleFilterSettings(bool enabled)
{
    ui->colorMeasCondComboBox->setEnabled(enabled);
    ui->densMeasCondComboBox->setEnabled(enabled);
}

// Once one row is touched, the list is rebuilt from the rows alone. Given 25, 50, 75 with the
// first row changed to 80, the rows yield 80, 50, 75, sorted to 50, 75, 80. Unchecking the second
// row instead yields 25, 75.
QList<int> JobTemplateConfigurationDialog::percentages(const QList<Row>& rows, const QList<int>& given,
                                                       const QList<bool>& touched) const
{
    // Untouched rows: the list as it came, entries beyond the rows included.
    if (!touched.contains(true))
        return given;
    QList<int> result;
    for (int i = 0; i < rows.size(); ++i) {
        if (!touched.at(i)) {
            // Uses the given number, not the spin box, which may have clamped it to its range.
            if (i < given.size() && given.at(i) > 0)
                result << given.at(i);
            continue;
        }
        // A touched row counts only when checked and above zero, so unchecking it or entering 0
        // removes the percentage.
        if (rows.at(i).check->isChecked() && rows.at(i).value->value() > 0)
            result << rows.at(i).value->value();
    }
    std::sort(result.begin(), result.end());
    return result;
}

void JobTemplateConfigurationDialog::UpdateConfigFromUi(Ombrel::JobTemplateConfig& config)
{
    config.TintPercentages() = percentages(m_tintRows, m_given.TintPercentages(), m_tintTouched);
    config.GrayBalPercentages() = percentages(m_grayRows, m_given.GrayBalPercentages(), m_grayTouched);
    // Without a selection this yields 0, which the callers cast to their enum.
    const auto chosen = [](const QComboBox* list) { return list->currentIndex() < 0 ? 0 : list->currentData().toInt(); };
    config.SetIllumObs(m_illumObsTouched ? ui->illumObsComboBox->currentData().toString() : m_given.IllumObs());
    config.SetColorMeasCond(m_colorConditionTouched ? Ombrel::EFilter(chosen(ui->colorMeasCondComboBox))
                                                    : m_given.ColorMeasCond());
    config.SetDensMeasCond(m_densityConditionTouched ? Ombrel::EFilter(chosen(ui->densMeasCondComboBox))
                                                     : m_given.DensMeasCond());
    config.SetDensSts(m_statusTouched ? Ombrel::EDensitySts(chosen(ui->densityStatusComboBox)) : m_given.DensSts());
    config.SetWhiteBase(m_whiteBaseTouched ? Ombrel::EWhiteBase(chosen(ui->densWhiteBaseComboBox))
                                           : m_given.WhiteBase());
}

void JobTemplateConfigurationDialog::on_colorMeasCondComboBox_currentIndexChanged(int) {}

void JobTemplateConfigurationDialog::on_densMeasCondComboBox_currentIndexChanged(int) {}
