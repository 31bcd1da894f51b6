/*
 * Drives the form that builds a job template: it shows the paper, solids, tints, overprints and
 * grey balances as tiles and turns the operator's actions into changes of a working copy.
 * Initialize fills m_template and m_configuration, and the handlers then work on those two. A tile
 * signal or button as a rule runs a patch dialog, copies the accepted values into the patch and
 * calls _UpdatePanels, which rebuilds the five panels from the template. The panels share m_paper
 * and m_solids and have to be rebuilt in a fixed order. Rebuilding is not just display: it also
 * generates patches for the configured percentages and drops overprints whose solids are gone.
 */
#include "JobTemplateControlForm.h"

#include "ColorData.h"
#include "ColorDataDensity.h"
#include "ColorDataListWidget.h"
#include "ColorDataViewButton.h"
#include "DataSourceInterface.h"
#include "DataSourceListValues.h"
#include "EditingLog.h"
#include "HelpBrowser.h"
#include "JobTemplateColor.h"
#include "JobTemplateColorEntryDialog.h"
#include "JobTemplateConfigurationDialog.h"
#include "JobTemplateGeneration.h"
#include "MeasurementEnums.h"
#include "PlainToolTip.h"
#include "Prompt.h"
#include "CommandChannel.h"
#include "SpotModeBracket.h"

#include "ui_JobTemplateControlForm.h"

#include <QEvent>
#include <QHeaderView>
#include <QShortcut>

#include <algorithm>
#include <iterator>

namespace {

// Tile widths of the panels; every tile is 30 high. The list items and table
// cells are 10 larger each way (20 in width for grey balances).
constexpr int TileHeight = 30;
constexpr int SolidTileWidth = 190;
constexpr int TintTileWidth = 110;
constexpr int OverprintTileWidth = 140;
constexpr int GrayBalanceTileWidth = 130;

// The tiles are widgets laid over the items, so the view's own background, selection and hover
// painting is switched off; otherwise it would show in the margin around each tile.
const char* const TransparentViews =
    "QListWidget, QTableWidget { background-color: rgba(0,0,0,0); }"
    "QListWidget::item:selected, QListWidget::item:hover, QTableWidget::item:selected, QTableWidget::item:hover"
    " { background: transparent; border: none; }";
const char* const TintHeader = "QHeaderView { background-color: rgba(0,0,0,0); }"
                               "QHeaderView::section { background-color: rgba(0,0,0,0); color: rgb(190,190,190);"
                               " border: none; }";

// The job-template patches of the template of one patch type, in template order.
QList<Ombrel::JobTemplateColor*> patchesOfType(const Ombrel::JobTemplate& jobTemplate, Ombrel::Patch::EPatchType type)
{
    // The list is separate from the template's own, but its pointers are the template's patches: a
    // change made through them changes the template, and removing a patch from the template does
    // not disturb a loop over this list.
    QList<Ombrel::JobTemplateColor*> result;
    for (Ombrel::JobTemplateColor* patch : jobTemplate.patches()) {
        if (patch->patch().patchType == type)
            result << patch;
    }
    return result;
}

// The first three entries of `percentages` above 0 as the summary shows them
// ("25% 50% 75%", "40% "), and how many there are.
QString percentageText(const QList<int>& percentages, int* count)
{
    // The separator depends on the position in the list, not on what was written: {25, 0, 75}
    // gives "25% 75%" with a count of 2, and {40} gives "40% " with a trailing space. A fourth
    // entry is neither shown nor counted.
    QString text;
    *count = 0;
    for (int i = 0; i < qMin(3, percentages.size()); ++i) {
        if (percentages.at(i) <= 0)
            continue;
        text += QString::number(percentages.at(i)) + (i < 2 ? QStringLiteral("% ") : QStringLiteral("%"));
        ++*count;
    }
    return text;
}

} // namespace

// Sets up what stays for the life of the form: styles, tool types, shortcuts and the connections
// of the paper tile and the solids list. The other tiles are connected when their panel is
// rebuilt, and no patch is shown before Initialize.
JobTemplateControlForm::JobTemplateControlForm(QWidget* parent)
    : JobTemplateEditor(parent)
    , ui(new Ui::JobTemplateControlForm)
{
    ui->setupUi(this);
    // The paper tile and every tile of the panels.
    DeleteableViewButton::styleTilesIn(this);
    ui->solidListWidget->setStyleSheet(QLatin1String(TransparentViews));
    ui->overprintListWidget->setStyleSheet(QLatin1String(TransparentViews));
    ui->grayBalanceListWidget->setStyleSheet(QLatin1String(TransparentViews));
    ui->tintsTableWidget->setStyleSheet(QLatin1String(TransparentViews));
    ui->tintsTableWidget->horizontalHeader()->setStyleSheet(QLatin1String(TintHeader));
    // Tab moves from tile to tile, not from cell to cell.
    ui->tintsTableWidget->setTabKeyNavigation(false);
    ui->grayBalanceStackedWidget->setCurrentIndex(0);
    ui->solidsStackedWidget->setCurrentIndex(0);
    ui->tintsStackedWidget->setCurrentIndex(0);
    // Page 0 of each stack holds the tiles and page 1 the warning, so the overprints start on
    // their warning until the first _UpdatePanels decides.
    ui->overprintsStackedWidget->setCurrentIndex(1);

    ui->toolTypeComboBox->clear();
    const struct
    {
        const char* icon;
        const char* text;
        int value;
    } toolTypes[] = {
        {":/Images/Images/Colorimeter_button.png", QT_TR_NOOP("Standard"), DataSourceListValues::SIMPLE},
        {":/Images/Images/PSO.png", QT_TR_NOOP("PSO"), DataSourceListValues::PSO},
        {":/Images/Images/JC.png", QT_TR_NOOP("Japan Color"), DataSourceListValues::JAPANCOLOR},
        {":/Images/Images/G7.png", QT_TR_NOOP("G7"), DataSourceListValues::G7},
    };
    // The value goes into the item data, where Initialize looks it up with findData and the index
    // slot reads it back. The first entry added becomes the current one, so that slot can already
    // run here; Initialize replaces the template and selects the right entry afterwards.
    for (const auto& type : toolTypes)
        ui->toolTypeComboBox->addItem(QIcon(QLatin1String(type.icon)), tr(type.text), type.value);

    // The help key belongs to the host dialog, so it works wherever the focus is in it.
    m_helpShortcut = new QShortcut(QKeySequence(tr("F1", "Help")), parent ? parent : this);
    m_helpShortcut->setContext(Qt::WindowShortcut);
    connect(m_helpShortcut, &QShortcut::activated, this, &JobTemplateControlForm::_showDocumentation);

    connect(ui->paperFrame, &DeleteableViewButton::sgConfigurationTriggered, this,
            &JobTemplateControlForm::_PaperConfigurationTriggered);
    connect(ui->paperFrame, &DeleteableViewButton::sgDeleteTriggered, this, &JobTemplateControlForm::_DeleteTriggered);
    // A drag inside the list moves its rows; the template follows once the
    // drop is over, as the rebuild replaces the list's items.
    connect(ui->solidListWidget->model(), &QAbstractItemModel::layoutChanged, this,
            &JobTemplateControlForm::_SolidsLayoutChanged, Qt::QueuedConnection);
    connect(ui->solidListWidget->model(), &QAbstractItemModel::rowsMoved, this,
            &JobTemplateControlForm::_SolidsLayoutChanged, Qt::QueuedConnection);
    // Ctrl+Up and Ctrl+Down move the current solid as a drag does.
    const struct
    {
        int key;
        int step;
    } moves[] = {{Qt::CTRL | Qt::Key_Up, -1}, {Qt::CTRL | Qt::Key_Down, 1}};
    for (const auto& move : moves) {
        auto* shortcut = new QShortcut(QKeySequence(move.key), ui->solidListWidget);
        // The focus is usually on a tile inside the list rather than on the list itself, so the
        // keys have to work for its child widgets too.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // The lambda outlives the loop and the local table, so it captures a copy of the number
        // and not a reference to the entry.
        const int step = move.step;
        connect(shortcut, &QShortcut::activated, this, [this, step] { moveCurrentSolid(step); });
    }
}

JobTemplateControlForm::~JobTemplateControlForm()
{
    // The help browser has no parent that would delete it, so this member has to. It goes before
    // the form's own widgets.
    m_help.reset();
    delete ui;
}

// Loads a template into the form. The configuration must be complete before _UpdatePanels runs,
// because the tint and grey panels generate patches from its percentages. A null source is
// allowed: the configuration is then guessed from the patches, as it is when the source has none
// for this template name.
void JobTemplateControlForm::Initialize(Ombrel::JobTemplate& jobTemplate, DataSourceInterface* source)
{
    // A library copy appends to the patches held: start empty.
    m_template.SetColors({}, true);
    m_template = jobTemplate;
    m_source = source;
    if (!source || !source->DidGetJobTemplateConfig(m_configuration, jobTemplate.name()))
        _GetBestGuessJobTemplateConfig(m_configuration, jobTemplate);
    _UpdateTemplateConfiguration();
    // Selecting the entry must not store anything: a tool type the combo does
    // not offer leaves it without an entry and the template keeps its value.
    m_loading = true;
    ui->toolTypeComboBox->setCurrentIndex(ui->toolTypeComboBox->findData(m_template.templateType()));
    m_loading = false;
    // The template carries its own copy of the configuration, so it is set again wherever
    // m_configuration has changed; a guessed configuration would otherwise exist in the form
    // alone.
    m_template.setConfig(m_configuration);
    _UpdatePanels();
}

// Derives a configuration from the patches when none is stored. Percentages come from the nominal
// values of child patches and grey balances, the illuminant/observer from the first colour
// specification, and the conditions and density status from the data sets. A setting for which
// nothing is found keeps the value `config` came with, except the percentages, which are replaced
// even by empty lists.
void JobTemplateControlForm::_GetBestGuessJobTemplateConfig(Ombrel::JobTemplateConfig& config,
                                                            const Ombrel::JobTemplate& jobTemplate) const
{
    QList<int> tints;
    QList<int> grays;
    const QList<Ombrel::JobTemplateColor*> patches = jobTemplate.patches();
    for (const Ombrel::JobTemplateColor* patch : patches) {
        for (const Ombrel::JobTemplateColor* child : patch->childPatches()) {
            if (!tints.contains(child->patch().percentageNominal))
                tints << child->patch().percentageNominal;
        }
        if (patch->patch().patchType == Ombrel::Patch::PatchTypeGrayBalance
            && !grays.contains(patch->patch().percentageNominal))
            grays << patch->patch().percentageNominal;
    }
    // Sorted because the order of the percentages becomes the order of the tint columns and grey
    // tiles. Child patches of 50, 25, 50 and 0 end as {25, 50}: duplicates were skipped above, and
    // the copy below drops values that are not positive.
    std::sort(tints.begin(), tints.end());
    std::sort(grays.begin(), grays.end());
    const auto positive = [](int value) { return value > 0; };
    config.TintPercentages().clear();
    std::copy_if(tints.cbegin(), tints.cend(), std::back_inserter(config.TintPercentages()), positive);
    config.GrayBalPercentages().clear();
    std::copy_if(grays.cbegin(), grays.cend(), std::back_inserter(config.GrayBalPercentages()), positive);

    const Ombrel::ColorSpecificationCollection& specifications = jobTemplate.colorSpecifications();
    if (!specifications.isEmpty() && specifications.at(0)) {
        const Ombrel::ColorSpecification& first = *specifications.at(0);
        config.SetIllumObs(QStringLiteral("%1/%2").arg(first.illum()).arg(first.observer()));
        // M1 is the one filter taken from the specification, and for both conditions at once. It
        // is only a preset: the data sets examined below overwrite it when they name a condition.
        if (first.filter() == Ombrel::FilterM1) {
            config.SetColorMeasCond(Ombrel::FilterM1);
            config.SetDensMeasCond(Ombrel::FilterM1);
        }
    }

    // The search ends when all three are known, and that is checked between patches, not inside
    // one. Until then later finds replace earlier ones: if the first patch has Lab under M0 and no
    // density, and the second has Lab under M1 with density and a status, the colorimetric
    // condition ends as M1.
    bool colorimetric = false;
    bool densitometric = false;
    bool status = false;
    for (const Ombrel::JobTemplateColor* patch : patches) {
        if (colorimetric && densitometric && status)
            break;
        const Ombrel::ColorLibraryColor::ColorDataMap& data = patch->colorDataMap();
        // The test for the first data set of a condition compares with the preceding entry alone,
        // so it relies on the map keeping the sets of one condition next to each other.
        for (auto set = data.cbegin(); set != data.cend(); ++set) {
            const Ombrel::EFilter filter = set.key().filter;
            if (filter < Ombrel::FilterM0 || filter > Ombrel::FilterM3)
                continue;
            // Once per condition, at its first data set.
            const bool firstOfCondition = set == data.cbegin() || std::prev(set).key().filter != filter;
            if (firstOfCondition
                && (patch->HasDataTypeForFilter(Ombrel::ColorSpaceDensity, filter)
                    || patch->HasDataTypeForFilter(Ombrel::ColorSpaceSpectralDensity, filter))) {
                const auto* density = dynamic_cast<const Ombrel::ColorLibraryColor::ColorDataDensity*>(
                    patch->colorData(filter, Ombrel::ColorSpaceDensity));
                // The cast gives null when there is no density data or it is of another type. The
                // status then stays open and the search goes on through the following patches.
                if (density) {
                    config.SetDensSts(density->densityStatus());
                    status = true;
                }
            }
            switch (set.key().space) {
            case Ombrel::ColorSpaceSpectral:
            case Ombrel::ColorSpaceLab:
            case Ombrel::ColorSpaceLch:
                config.SetColorMeasCond(filter);
                colorimetric = true;
                break;
            case Ombrel::ColorSpaceDensity:
            case Ombrel::ColorSpaceSpectralDensity:
                config.SetDensMeasCond(filter);
                densitometric = true;
                break;
            default:
                break;
            }
        }
    }
}

// Writes the configuration into the summary labels. It reads m_configuration and changes no patch,
// so it has to be called after each change of the configuration, separately from _UpdatePanels.
void JobTemplateControlForm::_UpdateTemplateConfiguration()
{
    ui->colorimetricFilterLabel->setText(Ombrel::FilterName(m_configuration.ColorMeasCond()));
    ui->densitometricFilterLabel->setText(Ombrel::FilterName(m_configuration.DensMeasCond()));
    QString whiteBase;
    switch (m_configuration.WhiteBase()) {
    case Ombrel::WhiteBaseAbsolute:
        whiteBase = tr("Absolute");
        break;
    case Ombrel::WhiteBasePaper:
        whiteBase = tr("MinusPaper");
        break;
    default:
        whiteBase = tr("Unknown White Base");
        break;
    }
    ui->densityStatusLabel->setText(
        QStringLiteral("%1 %2").arg(Ombrel::DensityStatusDisplayName(m_configuration.DensSts()), whiteBase));
    ui->illumObsLabel->setText(m_configuration.IllumObs());

    int count = 0;
    // The zero text is set first and stands when no percentage is above 0. That covers an empty
    // list as well as one like {0}, for which percentageText returns an empty text.
    ui->tintLabel_2->setText(QStringLiteral("Tint (0):"));
    ui->tintLabel->clear();
    QString text = percentageText(m_configuration.TintPercentages(), &count);
    if (!text.isEmpty()) {
        ui->tintLabel_2->setText(tr("Tint") + QStringLiteral(" (%1):").arg(count));
        ui->tintLabel->setText(text);
    }
    ui->grayBalanceLabel_2->setText(QStringLiteral("Gray Balance (0):"));
    ui->grayBalanceLabel->clear();
    text = percentageText(m_configuration.GrayBalPercentages(), &count);
    if (!text.isEmpty()) {
        ui->grayBalanceLabel_2->setText(tr("Gray Balance") + QStringLiteral(" (%1):").arg(count));
        ui->grayBalanceLabel->setText(text);
    }
}

// --- Panels -------------------------------------------------------------------

void JobTemplateControlForm::showWarning(QWidget* stack, QWidget* label, const QString& text)
{
    // Both casts are unchecked: the caller must pass a QLabel and the QStackedWidget it belongs
    // to, whose page 1 shows the warning.
    static_cast<QLabel*>(label)->setText(text);
    static_cast<QStackedWidget*>(stack)->setCurrentIndex(1);
}

// The caller has to put the tile into a view, or nothing will delete it. It also has to call one
// of the Initialize functions of the tile and connect its signals, as this sets only the size and
// tooltip.
ColorDataViewButton* JobTemplateControlForm::newTile(Ombrel::JobTemplateColor& patch, int width)
{
    // Built without a parent and placed once into its view, which owns it
    // then: no second polish of the tile and its elements on a move between
    // parents.
    auto* tile = new ColorDataViewButton;
    // The size is needed before the tile is placed: the item size hints and the row heights and
    // column widths of the tint table are computed from it.
    tile->resize(width, TileHeight);
    tile->setToolTip(PlainToolTip::of(patch.name()));
    return tile;
}

// Appends one item per tile, in the order of `tiles`, and hands each tile to the list. The item is
// larger than its tile: a solid of 190 by 30 with a margin of 10 gets an item of 200 by 40, a grey
// balance of 130 with a margin of 20 one of 150 by 40.
void JobTemplateControlForm::addTileItems(QListWidget* list, const QList<ColorDataViewButton*>& tiles, int widthMargin)
{
    // All items first, then their tiles: placing a tile lays the list out,
    // once here instead of once per added item.
    const int first = list->count();
    for (ColorDataViewButton* tile : tiles) {
        auto* item = new QListWidgetItem;
        item->setSizeHint(QSize(tile->width() + widthMargin, tile->height() + 10));
        list->addItem(item);
    }
    for (int i = 0; i < tiles.size(); ++i)
        list->setItemWidget(list->item(first + i), tiles.at(i));
}

// Remembers the name of a patch about to be dropped if it holds entered values, so that
// _UpdatePanels can tell the operator. It must run before the patch is removed from the template,
// as it still reads the patch.
void JobTemplateControlForm::noteRemoved(const Ombrel::JobTemplateColor& patch)
{
    if (JobTemplateGeneration::holdsEnteredValues(patch))
        m_removedWithValues << patch.name();
}

// The order matters. The paper panel sets m_paper, which the others test; the solids panel fills
// m_solids, from which the tints get their rows and the overprints their inks. With another order
// a panel would work with pointers from before the change, possibly to patches already removed.
void JobTemplateControlForm::_UpdatePanels()
{
    _UpdatePaper();
    _UpdateSolids();
    _UpdateTints();
    _UpdateOverprints();
    _UpdateGrayBalances();
    if (m_removedWithValues.isEmpty())
        return;
    const QString names = m_removedWithValues.join(QStringLiteral(", "));
    // Emptied before the message opens, so that a panel update running while it is shown would not
    // report the same names again.
    m_removedWithValues.clear();
    Prompt::information(this, tr("Patches Removed"),
                        tr("These patches no longer fit the template and were taken out, with their values: %1. "
                           "Cancel leaves the stored job template as it was.")
                            .arg(names));
}

void JobTemplateControlForm::_UpdatePaper()
{
    m_paper = m_template.Paper();
    if (m_paper) {
        ui->paperFrame->InitializeColor(*m_paper);
        ui->paperFrame->setToolTip(PlainToolTip::of(m_paper->name()));
    } else {
        // Without a paper the tile is the control that adds one.
        ui->paperFrame->InitializeAddition(tr("Add Paper"));
        ui->paperFrame->setToolTip(tr("Add Paper"));
    }
    ui->paperFrame->SetDeleteable(m_paper != nullptr);
    // The tool type can be changed only as long as the template has no paper; deleting the paper
    // makes it available again.
    ui->toolTypeComboBox->setEnabled(!m_paper);
}

void JobTemplateControlForm::_UpdateSolids()
{
    m_solids.clear();
    ui->solidListWidget->clear();
    // Without a paper m_solids stays empty even if the template still holds solids. The tint and
    // overprint panels then behave as if there were none, and the solids reappear once a paper is
    // added.
    if (!m_paper) {
        showWarning(ui->solidsStackedWidget, ui->solidsWarningLabel, tr("Add Paper First"));
        ui->addSolidButton->setEnabled(false);
        return;
    }
    ui->solidsStackedWidget->setCurrentIndex(0);
    QList<ColorDataViewButton*> tiles;
    for (Ombrel::JobTemplateColor* solid : patchesOfType(m_template, Ombrel::Patch::PatchTypeSolid)) {
        m_solids << solid;
        ColorDataViewButton* tile = newTile(*solid, SolidTileWidth);
        tile->InitializeStandard(*solid);
        tile->setCursor(Qt::OpenHandCursor);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                &JobTemplateControlForm::_SolidConfigurationTriggered);
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &JobTemplateControlForm::_DeleteTriggered);
        tiles << tile;
    }
    addTileItems(ui->solidListWidget, tiles, 10);
    ui->addSolidButton->setEnabled(true);
}

// Builds a table with one row per solid, in the order of m_solids, and one column per configured
// percentage. The tint patches are the child patches of the solids and are brought in line with
// the percentages here, before their tiles are made.
void JobTemplateControlForm::_UpdateTints()
{
    m_tintOwners.clear();
    QTableWidget* table = ui->tintsTableWidget;
    table->clear();
    const QList<int>& percentages = m_configuration.TintPercentages();
    if (percentages.isEmpty()) {
        table->setRowCount(0);
        table->setColumnCount(0);
        showWarning(ui->tintsStackedWidget, ui->tintsWarningLabel, tr("Setup Tint Percentages"));
        return;
    }
    table->setColumnCount(percentages.size());
    QStringList headers;
    for (int percentage : percentages)
        headers << QStringLiteral("%1%").arg(percentage);
    table->setHorizontalHeaderLabels(headers);
    if (!m_paper) {
        table->setRowCount(0);
        showWarning(ui->tintsStackedWidget, ui->tintsWarningLabel, tr("Add Paper First"));
        return;
    }
    ui->tintsStackedWidget->setCurrentIndex(0);
    table->setRowCount(m_solids.size());
    if (m_solids.isEmpty()) {
        showWarning(ui->tintsStackedWidget, ui->tintsWarningLabel, tr("Add Solids First"));
        return;
    }
    for (int row = 0; row < m_solids.size(); ++row) {
        Ombrel::JobTemplateColor* solid = m_solids.at(row);
        // Has to come before the loop over the child patches, since it adds and removes some of
        // them.
        _GenerateTintsForSolid(solid);
        for (Ombrel::JobTemplateColor* tint : solid->childPatches()) {
            // Tints follow the colour type of their solid. Setting it on each rebuild carries a
            // changed type from the solid to its tints, and replaces a type that was set on the
            // tint itself.
            tint->patch().patchColorType = solid->patch().patchColorType;
            // With percentages {25, 50, 75} a tint of 50 goes to column 1. A tint of 40 gives -1
            // and gets no tile, and a second tint of 50 is skipped because the cell is already
            // taken.
            const int column = percentages.indexOf(tint->patch().percentage);
            if (column < 0 || table->cellWidget(row, column))
                continue;
            // A tile knows only its tint. This map leads back to the solid when the tint is
            // configured, and it is rebuilt together with the tiles.
            m_tintOwners.insert(tint, solid);
            ColorDataViewButton* tile = newTile(*tint, TintTileWidth);
            // Tints exist because their percentage is configured, so they cannot be deleted one by
            // one; they go with the percentage or with the solid.
            tile->SetDeleteable(false);
            tile->InitializeTint(*tint, solid, m_paper);
            connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                    &JobTemplateControlForm::_TintConfigurationTriggered);
            // Sizing a section lays the table out: only when it changes.
            if (table->rowHeight(row) != tile->height() + 10)
                table->setRowHeight(row, tile->height() + 10);
            if (table->columnWidth(column) != tile->width() + 10)
                table->setColumnWidth(column, tile->width() + 10);
            table->setCellWidget(row, column, tile);
        }
    }
}

// Lists the overprints and removes those whose inks no longer match a solid. Inks are matched by
// the solid's name, so a renamed solid must have been passed through _RebuildInkNames before this
// runs, or its overprints would be dropped.
void JobTemplateControlForm::_UpdateOverprints()
{
    m_overprints.clear();
    ui->overprintListWidget->clear();
    for (Ombrel::JobTemplateColor* overprint : patchesOfType(m_template, Ombrel::Patch::PatchTypeOverprint)) {
        if (!m_overprints.contains(overprint))
            m_overprints << overprint;
    }
    QStringList names;
    QMap<QString, Ombrel::JobTemplateColor*> byName;
    for (Ombrel::JobTemplateColor* solid : m_solids) {
        names << solid->name();
        byName.insert(solid->name(), solid);
    }
    // With fewer than two solids the overprints are not tested against the names and stay in the
    // template, for example while the paper is missing and m_solids is therefore empty.
    if (m_solids.size() < 2) {
        showWarning(ui->overprintsStackedWidget, ui->overprintsWarningLabel,
                    m_solids.size() == 1 ? tr("Add One More Solid") : tr("Add Solids First"));
    } else {
        ui->overprintsStackedWidget->setCurrentIndex(0);
        // The loop runs over a copy because it removes entries from m_overprints.
        const QList<Ombrel::JobTemplateColor*> overprints = m_overprints;
        QList<ColorDataViewButton*> tiles;
        for (Ombrel::JobTemplateColor* overprint : overprints) {
            int first = names.indexOf(overprint->patch().inkOne);
            int second = names.indexOf(overprint->patch().inkTwo);
            if (first < 0 || second < 0) {
                // An overprint of a solid that is gone leaves the template.
                m_overprints.removeOne(overprint);
                // The name is noted first, as the patch must not be used after RemoveColor.
                noteRemoved(*overprint);
                m_template.RemoveColor(overprint);
                continue;
            }
            // The tile shows the inks in the order of the solids. With the solids Cyan and
            // Magenta, an overprint of Magenta on Cyan gives 1 and 0 and is shown as Cyan,
            // Magenta. Only the local indexes are swapped; inkOne and inkTwo of the patch keep
            // their order.
            if (first > second)
                std::swap(first, second);
            ColorDataViewButton* tile = newTile(*overprint, OverprintTileWidth);
            tile->InitializeOverprint(*overprint, byName.value(names.at(first)), byName.value(names.at(second)));
            connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                    &JobTemplateControlForm::_OverprintConfigurationTriggered);
            connect(tile, &DeleteableViewButton::sgDeleteTriggered, this, &JobTemplateControlForm::_DeleteTriggered);
            tiles << tile;
        }
        addTileItems(ui->overprintListWidget, tiles, 10);
    }
    ui->addOverprintButton->setEnabled(m_paper && m_solids.size() >= 2);
}

// Generates the grey patches for the configured percentages and shows those that match one.
// m_grayBalances holds all grey patches found, with or without a tile, and the configuration
// dialog's lock on the measurement conditions uses it.
void JobTemplateControlForm::_UpdateGrayBalances()
{
    m_grayBalances.clear();
    ui->grayBalanceListWidget->clear();
    if (!m_paper) {
        showWarning(ui->grayBalanceStackedWidget, ui->grayBalanceWarningLabel, tr("Add Paper First"));
        return;
    }
    const QList<int>& percentages = m_configuration.GrayBalPercentages();
    if (percentages.isEmpty()) {
        showWarning(ui->grayBalanceStackedWidget, ui->grayBalanceWarningLabel, tr("Setup Gray Balance Percentages"));
        return;
    }
    ui->grayBalanceStackedWidget->setCurrentIndex(0);
    // Runs before the patches are collected, so that newly generated ones get a tile in the same
    // pass.
    _GenerateGrayBalances();
    for (Ombrel::JobTemplateColor* gray : patchesOfType(m_template, Ombrel::Patch::PatchTypeGrayBalance)) {
        gray->patch().patchColorType = Ombrel::ColorTypeGrayBalance;
        if (!m_grayBalances.contains(gray))
            m_grayBalances << gray;
    }
    // The tiles follow the configured order; patches of one percentage keep
    // their template order. Patches of unconfigured percentages get no tile.
    QList<QPair<int, Ombrel::JobTemplateColor*>> placed;
    for (Ombrel::JobTemplateColor* gray : m_grayBalances) {
        const Ombrel::Patch& patch = gray->patch();
        // The nominal percentage stands in when the patch has no percentage of its own: with {25,
        // 50} configured, a patch with percentage 0 and nominal 50 lands at position 1.
        const int row = percentages.indexOf(patch.percentage > 0 ? patch.percentage : patch.percentageNominal);
        if (row >= 0)
            placed << qMakePair(row, gray);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const QPair<int, Ombrel::JobTemplateColor*>& a, const QPair<int, Ombrel::JobTemplateColor*>& b) {
                         return a.first < b.first;
                     });
    QList<ColorDataViewButton*> tiles;
    for (const auto& entry : placed) {
        Ombrel::JobTemplateColor* gray = entry.second;
        ColorDataViewButton* tile = newTile(*gray, GrayBalanceTileWidth);
        tile->InitializeGrayBalance(*gray, m_paper);
        connect(tile, &DeleteableViewButton::sgConfigurationTriggered, this,
                &JobTemplateControlForm::_GrayBalanceConfigurationTriggered);
        connect(tile, &DeleteableViewButton::sgDeleteTriggered, this,
                &JobTemplateControlForm::_DeleteGrayBalanceTriggered);
        tiles << tile;
    }
    addTileItems(ui->grayBalanceListWidget, tiles, 20);
}

// --- Generation ---------------------------------------------------------------

void JobTemplateControlForm::_GenerateTintsForSolid(Ombrel::JobTemplateColor* solid)
{
    if (!solid)
        return;
    // What the generation returns joins the names collected by noteRemoved. Nothing is shown here;
    // the message comes at the end of the next _UpdatePanels.
    m_removedWithValues << JobTemplateGeneration::generateTintsForSolid(*solid, m_configuration.TintPercentages());
}

void JobTemplateControlForm::_GenerateGrayBalances()
{
    JobTemplateGeneration::generateGrayBalances(m_template, m_configuration.GrayBalPercentages());
}

void JobTemplateControlForm::_SetTintsSpectralWavelength(Ombrel::JobTemplateColor& solid)
{
    JobTemplateGeneration::setTintsSpectralWavelength(solid);
}

// --- Language -----------------------------------------------------------------

void JobTemplateControlForm::changeEvent(QEvent* event)
{
    JobTemplateEditor::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
}

// --- Patch dialogs ---------------------------------------------------------------

Ombrel::JobTemplateColor* JobTemplateControlForm::patchOf(DeleteableViewButton* tile)
{
    // Gives null for a null tile, a tile of another class, one without a colour or one whose
    // colour is no job-template patch. The paper handler takes null as the request to create a
    // paper; the other configuration handlers do nothing.
    auto* patchTile = qobject_cast<ColorDataViewButton*>(tile);
    return patchTile ? dynamic_cast<Ombrel::JobTemplateColor*>(patchTile->color) : nullptr;
}

int JobTemplateControlForm::runPatchDialog(JobTemplateColorEntryDialog& dialog, bool newSolid)
{
    ColorEntryDialog::ResetInstrumentConnection();
    // The instrument measures in its spot screen while the dialog is open
    // and goes home afterwards, however the dialog ends. Nothing clears the
    // instrument's job samples: a new measurement is announced by itself.
    const SpotModeBracket spotMode;
    // The flag serves this log line alone; new and existing solids otherwise take the same path.
    if (newSolid)
        qCDebug(lcEditing) << "last spectro error in on_addSolidButton_clicked is: " << CommandChannel::lastErrorText();
    return Prompt::exec(dialog);
}

void JobTemplateControlForm::takeColor(Ombrel::JobTemplateColor& patch, const JobTemplateColorEntryDialog& dialog)
{
    // The colour, its data and tolerances; the patch fields and child patches stay.
    patch = static_cast<const Ombrel::ColorLibraryColor&>(*dialog.editedColor());
    // The ink labels the tolerance dialog gave the patch go with it.
    if (const Ombrel::JobTemplateColor* edited = dialog.editedPatch()) {
        // Without an edited patch the two labels keep their former values.
        patch.patch().inkOneColorResponse = edited->patch().inkOneColorResponse;
        patch.patch().inkTwoColorResponse = edited->patch().inkTwoColorResponse;
    }
}

// Takes over what the dialog holds for a solid beyond the colour. The name may change with it, but
// the references in other patches do not: the caller has to save the old name first and call
// _RebuildInkNames.
void JobTemplateControlForm::takeSolid(Ombrel::JobTemplateColor& solid, const JobTemplateColorEntryDialog& dialog)
{
    takeColor(solid, dialog);
    solid.patch().patchColorType = Ombrel::EColorType(dialog.ColorType());
    solid.patch().spectralWavelength = dialog.SpectralWaveLength();
    solid.patch().spectralWavelengthManOvr = dialog.SpectralWaveLengthManOvr();
}

void JobTemplateControlForm::takeOverprint(Ombrel::JobTemplateColor& overprint,
                                           const JobTemplateColorEntryDialog& dialog)
{
    takeColor(overprint, dialog);
    overprint.patch().inkOne = dialog.Ink1();
    overprint.patch().inkTwo = dialog.Ink2();
    overprint.patch().spectralWavelength = dialog.SpectralWaveLength();
    // The percentage from the dialog is stored as the target dot area, as it is for tints; the
    // patch's own percentage fields are not set here.
    overprint.patch().targetDotArea = dialog.TintPercentage();
}

QList<Ombrel::EColorType> JobTemplateControlForm::offeredColorTypes(const Ombrel::JobTemplateColor* configured) const
{
    // Each process colour may be used by one solid. With Cyan and Black in use, a new solid is
    // offered Magenta and Yellow; configuring the existing Cyan gives Magenta, Yellow and Cyan,
    // since its own type is put back below.
    QList<Ombrel::EColorType> types{Ombrel::ColorTypeProcessCyan, Ombrel::ColorTypeProcessMagenta,
                                    Ombrel::ColorTypeProcessYellow, Ombrel::ColorTypeProcessBlack};
    for (const Ombrel::JobTemplateColor* solid : m_solids)
        types.removeAll(solid->patch().patchColorType);
    if (configured) {
        const Ombrel::EColorType own = configured->patch().patchColorType;
        if (own >= Ombrel::ColorTypeProcessCyan && own <= Ombrel::ColorTypeProcessBlack)
            types.append(own);
    }
    return types;
}

// Reads the template and not m_solids, which is empty while there is no paper. Whatever the vector
// held before is discarded.
void JobTemplateControlForm::_getSolids(QVector<Ombrel::JobTemplateColor*>& solids) const
{
    solids.clear();
    for (Ombrel::JobTemplateColor* patch : m_template.patches()) {
        if (patch->patch().patchType == Ombrel::Patch::PatchTypeSolid)
            solids << patch;
    }
}

// Replaces a solid's name wherever patches refer to it as an ink, in the patches of the template
// and in their child patches. The two inks are tested separately, so a patch that names the solid
// twice is changed in both places.
void JobTemplateControlForm::_RebuildInkNames(const QString& oldName, const QString& newName)
{
    const auto rename = [&](Ombrel::Patch& patch) {
        if (patch.inkOne == oldName)
            patch.inkOne = newName;
        if (patch.inkTwo == oldName)
            patch.inkTwo = newName;
    };
    for (Ombrel::JobTemplateColor* patch : m_template.patches()) {
        rename(patch->patch());
        for (Ombrel::JobTemplateColor* child : patch->childPatches())
            rename(child->patch());
    }
}

void JobTemplateControlForm::_SolidConfigurationTriggered(DeleteableViewButton* pPatch)
{
    Ombrel::JobTemplateColor* solid = patchOf(pPatch);
    if (!solid)
        return;
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplate(m_template);
    dialog.SetJobTemplateColorSolid(*solid, offeredColorTypes(solid), m_lastSolidWavelength);
    // Copied now, because takeSolid may replace the name and the old one is needed to find the
    // references.
    const QString before = solid->name();
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeSolid(*solid, dialog);
    m_template.RebuildColorSpecifications();
    _RebuildInkNames(before, solid->name());
    // Comes after takeSolid, so that the tints are set from the wavelength just accepted and not
    // from the former one.
    _SetTintsSpectralWavelength(*solid);
    _UpdatePanels();
}

void JobTemplateControlForm::_TintConfigurationTriggered(DeleteableViewButton* pPatch)
{
    Ombrel::JobTemplateColor* tint = patchOf(pPatch);
    if (!tint)
        return;
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    // A tint that is not in the map yields a null solid. An entry exists for each tint that has a
    // tile in the table.
    dialog.SetJobTemplateColorTint(*tint, m_tintOwners.value(tint), m_paper);
    dialog.SetJobTemplate(m_template);
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeColor(*tint, dialog);
    tint->patch().patchColorType = Ombrel::EColorType(dialog.ColorType());
    tint->patch().targetDotArea = dialog.TintPercentage();
    m_template.RebuildColorSpecifications();
    _UpdatePanels();
}

void JobTemplateControlForm::_PaperConfigurationTriggered(DeleteableViewButton* pPatch)
{
    Ombrel::JobTemplateColor* paper = patchOf(pPatch);
    if (!paper) {
        // A paper on demand; cancelled, it stays unnamed, which the template
        // does not count as its paper and the save drops.
        paper = new Ombrel::JobTemplateColor;
        paper->patch().patchType = Ombrel::Patch::PatchTypePaper;
        paper->patch().patchColorType = Ombrel::ColorTypeSubstrate;
        m_template.AddColor(paper);
    }
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplateColorPaper(*paper);
    dialog.SetJobTemplate(m_template);
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeColor(*paper, dialog);
    // Set for an existing paper too, so one that was loaded with another colour type becomes a
    // substrate once it is accepted.
    paper->patch().patchColorType = Ombrel::ColorTypeSubstrate;
    m_template.RebuildColorSpecifications();
    _UpdatePanels();
}

void JobTemplateControlForm::_OverprintConfigurationTriggered(DeleteableViewButton* pPatch)
{
    Ombrel::JobTemplateColor* overprint = patchOf(pPatch);
    if (!overprint)
        return;
    QVector<Ombrel::JobTemplateColor*> solids;
    _getSolids(solids);
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplateColorOverprint(*overprint, solids);
    dialog.SetJobTemplate(m_template);
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeOverprint(*overprint, dialog);
    m_template.RebuildColorSpecifications();
    _UpdatePanels();
}

void JobTemplateControlForm::_GrayBalanceConfigurationTriggered(DeleteableViewButton* pPatch)
{
    Ombrel::JobTemplateColor* gray = patchOf(pPatch);
    if (!gray)
        return;
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplateColorGrayBalance(*gray, m_template.Paper());
    dialog.SetJobTemplate(m_template);
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeColor(*gray, dialog);
    gray->patch().patchColorType = Ombrel::EColorType(dialog.ColorType());
    m_template.RebuildColorSpecifications();
    _UpdatePanels();
}

// Creates a solid and adds it to the template only after the dialog is accepted. Its tints are
// generated from the configured percentages first and then get their spectral wavelength, which
// needs the tints to exist.
void JobTemplateControlForm::on_addSolidButton_clicked()
{
    // The add button stays enabled whenever there is a paper, so the limit is enforced here,
    // before a dialog opens.
    if (m_solids.size() >= m_maximumSolids) {
        Prompt::warning(this, tr("Maximum Solids"),
                        tr("The Maximum Number of Solids Has Been Reached for this Job Template"));
        return;
    }
    // Owned here until the dialog is accepted: cancelling deletes the new solid, and release()
    // below hands it over to the template.
    auto solid = std::make_unique<Ombrel::JobTemplateColor>();
    solid->patch().patchType = Ombrel::Patch::PatchTypeSolid;
    const QList<Ombrel::EColorType> types = offeredColorTypes(nullptr);
    m_template.setConfig(m_configuration);
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplate(m_template);
    dialog.SetJobTemplateColorSolid(*solid, types, m_lastSolidWavelength);
    if (runPatchDialog(dialog, true) != QDialog::Accepted)
        return;
    takeSolid(*solid, dialog);
    // A solid names itself as its first ink. _RebuildInkNames keeps this in step when the solid is
    // renamed later.
    solid->patch().inkOne = solid->name();
    _GenerateTintsForSolid(solid.get());
    _SetTintsSpectralWavelength(*solid);
    m_template.RebuildColorSpecifications();
    m_template.AddColor(solid.release());
    _UpdatePanels();
}

void JobTemplateControlForm::on_addOverprintButton_clicked()
{
    auto overprint = std::make_unique<Ombrel::JobTemplateColor>();
    overprint->patch().patchType = Ombrel::Patch::PatchTypeOverprint;
    overprint->patch().patchColorType = Ombrel::ColorTypeOverprint;
    QVector<Ombrel::JobTemplateColor*> solids;
    // The button is enabled only with a paper and at least two solids, so the dialog has two inks
    // to choose from.
    _getSolids(solids);
    JobTemplateColorEntryDialog dialog(m_configuration, this);
    dialog.SetJobTemplateColorOverprint(*overprint, solids);
    dialog.SetJobTemplate(m_template);
    if (runPatchDialog(dialog) != QDialog::Accepted)
        return;
    takeOverprint(*overprint, dialog);
    // Set once more after the dialog's values were taken, so that the patch is an overprint
    // whatever came with them; patchesOfType finds it by this type.
    overprint->patch().patchType = Ombrel::Patch::PatchTypeOverprint;
    overprint->patch().patchColorType = Ombrel::ColorTypeOverprint;
    m_template.RebuildColorSpecifications();
    m_template.AddColor(overprint.release());
    _UpdatePanels();
}

// --- Deleting and reordering --------------------------------------------------------

void JobTemplateControlForm::_DeleteTriggered(DeleteableViewButton* pPatch)
{
    // A solid goes with its tints; the overprint view drops the overprints
    // that name it. Cancel of the builder restores everything.
    if (Ombrel::JobTemplateColor* patch = patchOf(pPatch))
        m_template.RemoveColor(patch);
    // From the removal until the panels are rebuilt, m_paper, m_solids, m_overprints and the tiles
    // may still point to the removed patch, so nothing in between may use them.
    m_template.RebuildColorSpecifications();
    _UpdatePanels();
}

void JobTemplateControlForm::_DeleteGrayBalanceTriggered(DeleteableViewButton* pPatch)
{
    // Grey patches follow the configuration: only their data go.
    if (Ombrel::JobTemplateColor* gray = patchOf(pPatch))
        gray->clearColorData();
    m_template.RebuildColorSpecifications();
    // The patch itself stays and no other panel depends on grey data, so rebuilding this one panel
    // is enough.
    _UpdateGrayBalances();
}

// Brings the template into the order the list shows after a drag. Each solid is taken out and
// appended in list order, so all other colours come first and keep their order. With Paper, C, M,
// Overprint, K and a list of M, K, C the result is Paper, Overprint, M, K, C.
void JobTemplateControlForm::_SolidsLayoutChanged()
{
    QList<Ombrel::ColorLibraryColor*> order = m_template.colors();
    QListWidget* list = ui->solidListWidget;
    for (int row = 0; row < list->count(); ++row) {
        auto* tile = qobject_cast<ColorDataViewButton*>(list->itemWidget(list->item(row)));
        // A row without a tile or colour is passed over, and its solid keeps its place among the
        // remaining colours.
        if (!tile || !tile->color)
            continue;
        order.removeOne(tile->color);
        order.append(tile->color);
    }
    m_template.SetColors(order, false);
    _UpdatePanels();
}

// Moves a solid one place up (-1) or down (1), then rebuilds the panels and returns selection and
// focus to the moved solid.
void JobTemplateControlForm::moveCurrentSolid(int step)
{
    QListWidget* list = ui->solidListWidget;
    int row = list->currentRow();
    // The tile holding the focus names the solid; the list's current row otherwise.
    for (int i = 0; i < list->count(); ++i) {
        QWidget* tile = list->itemWidget(list->item(i));
        if (tile && focusWidget() && (tile == focusWidget() || tile->isAncestorOf(focusWidget())))
            row = i;
    }
    const int target = row + step;
    // Both ends are checked. With no current row, row is -1 and a step of 1 would give the valid
    // target 0, so the target alone is not enough; with three solids, moving row 2 down gives 3
    // and is refused.
    if (row < 0 || row >= m_solids.size() || target < 0 || target >= m_solids.size())
        return;
    QList<Ombrel::ColorLibraryColor*> order = m_template.colors();
    QList<Ombrel::JobTemplateColor*> solids = m_solids;
    // Works on a copy; m_solids is refilled by _UpdatePanels. Moving row 0 of C, M, Y by 1 gives
    // M, C, Y, and the loop below appends them to the template's colours in that order.
    solids.move(row, target);
    for (Ombrel::JobTemplateColor* solid : solids) {
        order.removeOne(solid);
        order.append(solid);
    }
    m_template.SetColors(order, false);
    _UpdatePanels();
    // The rebuild replaced the items and tiles, so the row and the focus are set anew; pressing
    // the key again then moves the same solid further.
    list->setCurrentRow(target);
    if (QWidget* tile = list->itemWidget(list->item(target)))
        tile->setFocus(Qt::ShortcutFocusReason);
}

// --- Configuration and help -----------------------------------------------------------

void JobTemplateControlForm::on_editTemplateConfigurationButton_clicked()
{
    JobTemplateConfigurationDialog dialog(this);
    // Both lists start enabled and are locked again below once patches exist, so the conditions
    // can be chosen only for a template that is still empty.
    dialog.ToggleFilterSettings(true);
    dialog.Initialize(m_configuration);
    // Once the template has patches, their data fix the measurement conditions.
    if (m_template.Paper() || !m_solids.isEmpty() || !m_overprints.isEmpty() || !m_grayBalances.isEmpty())
        dialog.ToggleFilterSettings(false);
    if (Prompt::exec(dialog) != QDialog::Accepted)
        return;
    // Only the working configuration and the template's copy change: the
    // host stores both with the template when the builder is accepted.
    dialog.UpdateConfigFromUi(m_configuration);
    m_template.setConfig(m_configuration);
    _UpdateTemplateConfiguration();
    // Applies the new percentages: the tint and grey panels generate their patches from them, and
    // tints that are dropped with entered values are reported at the end.
    _UpdatePanels();
}

void JobTemplateControlForm::_showDocumentation()
{
    // The browser never takes a parent and is not modal by itself; beside
    // the modal builder it would take no input.
    if (!m_help)
        m_help = std::make_unique<HelpBrowser>();
    m_help->setWindowModality(Qt::ApplicationModal);
    m_help->Display(QStringLiteral("ld_jobtemplates.html"));
}

void JobTemplateControlForm::on_toolTypeComboBox_currentIndexChanged(int index)
{
    if (m_loading)
        return;
    // Without a current entry the type becomes 0. The value goes into the working template alone,
    // and m_loading keeps the selection made by Initialize from getting here.
    m_template.setTemplateType(index < 0 ? 0 : ui->toolTypeComboBox->itemData(index).toInt());
}
