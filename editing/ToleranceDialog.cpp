/*
 * Builds a form with a list of tolerance kinds, a list of measurement conditions and a stack with
 * one page for each kind offered. Entry i of the kind list belongs to page i of the stack, and
 * m_pages finds a page by its kind. A change of kind switches the page and then lets
 * setCurrentDeviceFilter adjust the condition. GetTolerance takes the tolerance from the current
 * kind's page and adds kind and condition. Initialize runs once and comes first;
 * SetJobTemplateConfig follows it, since it works on the pages that exist by then.
 */
#include "ToleranceDialog.h"

#include "DeltaDensityWidget.h"
#include "DeltaEPageWidget.h"
#include "DeltaLabLChPageWidget.h"
#include "TintOverprintTolerancesWidget.h"
#include "WeightedDeltaPageWidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QChar Delta(0x0394);

} // namespace

// --- The page interface -------------------------------------------------------

ToleranceDialog::TolerancePageWidget::TolerancePageWidget(Tolerance::EToleranceType type)
    : m_type(type)
{
}

ToleranceDialog::TolerancePageWidget::~TolerancePageWidget() = default;

// Does nothing by default, so SetJobTemplateConfig can call it without knowing whether a page has
// a list.
void ToleranceDialog::TolerancePageWidget::SelectIllumObs(const QString&)
{
}

void ToleranceDialog::TolerancePageWidget::SetIllumObs(const QString& illumObs)
{
    m_illumObs = illumObs;
}

QString ToleranceDialog::TolerancePageWidget::fieldName(const char* role) const
{
    // The kind's text keeps the names of different pages apart, as Initialize creates at most one
    // page for a kind.
    return Tolerance::ToleranceType(m_type) + QLatin1Char('_') + QLatin1String(role);
}

QGridLayout* ToleranceDialog::TolerancePageWidget::newGrid()
{
    // Constructing the grid with the page as parent installs it as the page's layout, so a page
    // calls this once.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setAlignment(Qt::AlignTop);
    return grid;
}

QDoubleSpinBox* ToleranceDialog::TolerancePageWidget::newLimitField(const char* role)
{
    auto* field = new QDoubleSpinBox(this);
    // The field belongs to the page but is in no layout yet; the caller places it in the grid.
    field->setObjectName(fieldName(role));
    return field;
}

QComboBox* ToleranceDialog::TolerancePageWidget::newIllumObsCombo(const QStringList& texts, bool editable)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(fieldName("illumObs"));
    // "D65/10" is shown as "D65/10°" while the data stays "D65/10". Searches and results use the
    // data, so the sign never gets into a tolerance.
    for (const QString& text : texts)
        combo->addItem(text + QChar(0x00B0), text);
    // A combo box makes its first added entry current by itself. Passing false sets the index to
    // -1 when "D50/2" is missing, so that currentIllumObs returns an empty text and not an
    // arbitrary first entry.
    selectData(combo, QStringLiteral("D50/2"), false);
    combo->setEnabled(editable);
    return combo;
}

QComboBox* ToleranceDialog::TolerancePageWidget::newDensityStatusCombo(const QList<Ombrel::EDensitySts>& statuses,
                                                                       bool editable)
{
    auto* combo = new QComboBox(this);
    combo->setObjectName(fieldName("status"));
    // Statuses are stored as int because selectData is given an int to search for and
    // currentDensityStatus reads the data with toInt.
    for (Ombrel::EDensitySts status : statuses)
        combo->addItem(Ombrel::DensityStatusDisplayName(status), int(status));
    combo->setEnabled(editable);
    return combo;
}

void ToleranceDialog::TolerancePageWidget::selectData(QComboBox* combo, const QVariant& data, bool firstWhenMissing)
{
    const int index = combo->findData(data);
    // A miss gives index 0 if the first entry is wanted and there is one, otherwise -1, which
    // leaves nothing selected.
    combo->setCurrentIndex(index >= 0 ? index : (firstWhenMissing && combo->count() > 0 ? 0 : -1));
}

QString ToleranceDialog::TolerancePageWidget::currentIllumObs(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? combo->currentData().toString() : QString();
}

Ombrel::EDensitySts ToleranceDialog::TolerancePageWidget::currentDensityStatus(const QComboBox* combo)
{
    return combo->currentIndex() >= 0 ? Ombrel::EDensitySts(combo->currentData().toInt())
                                      : Ombrel::DensityStatusUnknown;
}

void ToleranceDialog::TolerancePageWidget::writeValues(const ValueFields& fields, Tolerance& tolerance)
{
    // field.first is the value index in the tolerance, field.second the spin box holding that
    // limit.
    for (const auto& field : fields)
        tolerance.SetValue(field.first, field.second->value());
}

// setValue also rounds to the field's decimals. With two decimals and a maximum of 99.99, a stored
// 1.236 becomes 1.24 and 120 becomes 99.99, and writeValues later returns these numbers even if
// the operator changed nothing.
void ToleranceDialog::TolerancePageWidget::readValues(const ValueFields& fields, const Tolerance& tolerance)
{
    // The spin box clamps a stored value beyond its range.
    for (const auto& field : fields)
        field.second->setValue(tolerance.GetValue(field.first));
}

// --- The dialog ---------------------------------------------------------------

ToleranceDialog::ToleranceDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Tolerance Editing"));
    // This replaces the whole set of window flags, so a title bar button not listed here, such as
    // context help, is not requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

ToleranceDialog::~ToleranceDialog() = default;

QString ToleranceDialog::toleranceTypeText(Tolerance::EToleranceType type)
{
    // The names of the colorimetric differences are fixed; the others go through tr(). A kind
    // without a case gives an empty text.
    switch (type) {
    case Tolerance::ToleranceDLab: return QStringLiteral("%1L*a*b*").arg(Delta);
    case Tolerance::ToleranceDLCh: return QStringLiteral("%1L*C*H*").arg(Delta);
    case Tolerance::ToleranceDE: return QStringLiteral("%1E*76").arg(Delta);
    case Tolerance::ToleranceDE94: return QStringLiteral("%1E*94").arg(Delta);
    case Tolerance::ToleranceDE00: return QStringLiteral("%1E00").arg(Delta);
    case Tolerance::ToleranceDEcmc: return QStringLiteral("%1E cmc").arg(Delta);
    case Tolerance::ToleranceDDensity: return tr("%1density").arg(Delta);
    case Tolerance::ToleranceSpread: return tr("Spread");
    case Tolerance::ToleranceDTVI: return tr("%1TVI").arg(Delta);
    case Tolerance::ToleranceDTV: return tr("%1TV").arg(Delta);
    case Tolerance::ToleranceDTrapping: return tr("%1Trapping").arg(Delta);
    case Tolerance::ToleranceG7Gray: return tr("G7Gray");
    default: return QString();
    }
}

void ToleranceDialog::Initialize(QWidget* /*caller*/, const QList<Ombrel::EFilter>& filters,
                                 const QList<Ombrel::EWhiteBase>& whiteBases,
                                 const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                                 const QList<Tolerance::EToleranceType>& toleranceTypes, Ombrel::EColorType colorType,
                                 Ombrel::Patch::EPatchType patchType, const QString& firstInkLabel,
                                 const QString& secondInkLabel, bool densityAllowed, bool editable)
{
    // The layouts start without a parent; setLayout further down hands them and their widgets to
    // the dialog.
    auto* layout = new QVBoxLayout;
    auto* form = new QFormLayout;
    layout->addLayout(form);

    m_functionTypeLabel = new QLabel(this);
    m_functionTypeCombo = new QComboBox(this);
    m_functionTypeCombo->setObjectName(QStringLiteral("functionTypeComboBox"));
    form->addRow(m_functionTypeLabel, m_functionTypeCombo);

    m_conditionLabel = new QLabel(this);
    m_conditionCombo = new QComboBox(this);
    m_conditionCombo->setObjectName(QStringLiteral("measurementConditionComboBox"));
    for (Ombrel::EFilter filter : filters)
        m_conditionCombo->addItem(Ombrel::FilterName(filter), int(filter));
    // Disabling stops the operator only: setCurrentDeviceFilter and the second Initialize still
    // change the entry.
    m_conditionCombo->setEnabled(editable);
    form->addRow(m_conditionLabel, m_conditionCombo);
    // Gives the two labels their first text, so it has to follow their creation.
    _retranslateUi();

    // The page switches before the measurement condition follows it.
    m_pageStack = new QStackedLayout;
    // The list index is used directly as the stack index. This holds because the loop below adds
    // an entry and a page together, or neither.
    connect(m_functionTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pageStack,
            &QStackedLayout::setCurrentIndex);
    connect(m_functionTypeCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ToleranceDialog::setCurrentDeviceFilter);

    for (Tolerance::EToleranceType type : toleranceTypes) {
        // A kind given twice is skipped the second time: {dE00, dE00, dLab} gives entries 0 and 1
        // with pages 0 and 1. A second page for a kind would replace the first in m_pages and
        // leave the first entry pointing to a page that page() no longer returns.
        if (type < Tolerance::ToleranceDLab || type > Tolerance::ToleranceG7Gray
            || type == Tolerance::ToleranceDSpectralDensity
            || (type == Tolerance::ToleranceDDensity && !densityAllowed) || m_pages.contains(type))
            continue;
        TolerancePageWidget* page = newPage(type, whiteBases, densityStatuses, illumObsTexts, colorType, patchType,
                                            firstInkLabel, secondInkLabel, editable);
        // Adding the first entry makes it current and fires both connections while the stack is
        // still empty, so the slots must cope with an index that has no page.
        m_functionTypeCombo->addItem(toleranceTypeText(type), int(type));
        // newPage returns the page without a parent; from here on the dialog owns it, while
        // m_pages only refers to it.
        page->setParent(this);
        m_pageStack->addWidget(page);
        m_pages.insert(type, page);
    }

    layout->addLayout(m_pageStack);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(m_buttons);
    setLayout(layout);
    // The stack takes the first page as current only once it is in the
    // stack; the first entry was current before.
    m_pageStack->setCurrentIndex(m_functionTypeCombo->currentIndex());
}

void ToleranceDialog::Initialize(QWidget* caller, const Tolerance& tolerance, const QList<Ombrel::EFilter>& filters,
                                 const QList<Ombrel::EWhiteBase>& whiteBases,
                                 const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                                 const QList<Tolerance::EToleranceType>& toleranceTypes, Ombrel::EColorType colorType,
                                 Ombrel::Patch::EPatchType patchType, const QString& firstInkLabel,
                                 const QString& secondInkLabel, bool densityAllowed, bool editable)
{
    Initialize(caller, filters, whiteBases, densityStatuses, illumObsTexts, toleranceTypes, colorType, patchType,
               firstInkLabel, secondInkLabel, densityAllowed, editable);
    const Tolerance::EToleranceType type = tolerance.GetToleranceType();
    // The lookup fails for a kind that was not offered or was left out above. The form then stays
    // as for a new tolerance, and none of the given tolerance's fields are shown.
    TolerancePageWidget* shown = page(type);
    if (!shown)
        return;
    // Changing the kind can run setCurrentDeviceFilter, which resets the condition list. The
    // tolerance's own condition is therefore selected after this line; the other way round it
    // would be lost.
    m_functionTypeCombo->setCurrentIndex(m_functionTypeCombo->findData(int(type)));
    // A condition not among the filters falls back to the first one.
    m_conditionCombo->setCurrentIndex(std::max(0, m_conditionCombo->findData(int(tolerance.FilterCategory))));
    shown->SetTolerance(tolerance);
}

ToleranceDialog::TolerancePageWidget*
ToleranceDialog::newPage(Tolerance::EToleranceType type, const QList<Ombrel::EWhiteBase>& whiteBases,
                         const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                         Ombrel::EColorType colorType, Ombrel::Patch::EPatchType patchType,
                         const QString& firstInkLabel, const QString& secondInkLabel, bool editable)
{
    // The density family gets the status list and no illuminant/observer texts; the remaining
    // pages get the texts. SetJobTemplateConfig relies on this split.
    switch (type) {
    case Tolerance::ToleranceDLab:
    case Tolerance::ToleranceDLCh:
        return new DeltaLabLChPageWidget(type, colorType, illumObsTexts, editable);
    case Tolerance::ToleranceDDensity:
        return new DeltaDensityWidget(type, whiteBases, densityStatuses, colorType, patchType, firstInkLabel,
                                      secondInkLabel, editable);
    case Tolerance::ToleranceSpread:
    case Tolerance::ToleranceDTVI:
    case Tolerance::ToleranceDTV:
    case Tolerance::ToleranceDTrapping:
        return new TintOverprintTolerancesWidget(type, colorType, densityStatuses, editable);
    case Tolerance::ToleranceG7Gray:
        return new WeightedDeltaPageWidget(type, colorType, illumObsTexts, editable);
    // From Initialize, the kinds that end up here are ToleranceDE, ToleranceDE94, ToleranceDE00
    // and ToleranceDEcmc, as it filters the list first.
    default:
        return new DeltaEPageWidget(type, colorType, illumObsTexts, editable);
    }
}

namespace {

// The measurement condition a job template keeps for a kind: colorimetric
// kinds and the grey tolerance use the colour condition, the density family
// the density condition.
bool usesDensityCondition(int type)
{
    // This is a range test, so it depends on the density kinds standing together in the
    // enumeration; a kind inserted between the two ends would count as one of them.
    return type >= Tolerance::ToleranceDDensity && type <= Tolerance::ToleranceDTrapping;
}

} // namespace

void ToleranceDialog::SetJobTemplateConfig(const Ombrel::JobTemplateConfig& config)
{
    // Called before Initialize, this would store the configuration but find no pages to pass the
    // illuminant/observer to. Called after the form with a tolerance, it can override the
    // condition and the illuminant/observer preselected from that tolerance.
    m_config = config;
    for (auto page = m_pages.cbegin(); page != m_pages.cend(); ++page) {
        // The colorimetric pages have a list in which the text is selected. The density pages have
        // none and keep the text for the tolerances they build.
        if (page.key() <= Tolerance::ToleranceDEcmc)
            page.value()->SelectIllumObs(config.IllumObs());
        else if (usesDensityCondition(page.key()))
            page.value()->SetIllumObs(config.IllumObs());
    }
    // The current kind's condition follows the configuration at once, not
    // only at the next change of kind: a tolerance accepted as it opened
    // carries the template's condition.
    if (m_functionTypeCombo)
        setCurrentDeviceFilter(m_functionTypeCombo->currentIndex());
}

void ToleranceDialog::setCurrentDeviceFilter(int index)
{
    // Both conditions must be set for the template to decide. If either is missing, the list keeps
    // its entries and goes back to the first.
    if (m_config.ColorMeasCond() == Ombrel::FilterNone || m_config.DensMeasCond() == Ombrel::FilterNone) {
        if (m_conditionCombo->count() > 0)
            m_conditionCombo->setCurrentIndex(0);
        return;
    }
    // The page is null for index -1 and while the first entry is being added; the condition list
    // then stays as it is.
    QWidget* shown = m_pageStack->widget(index);
    if (!shown)
        return;
    // The list is reduced to the template's condition, so the operator has no other to choose. The
    // filters given to Initialize are not put back.
    m_conditionCombo->clear();
    // A reverse search by page pointer, with 0 for a page not in the map; Initialize admits no
    // kind below ToleranceDLab. The cast holds because the stack receives nothing but pages from
    // newPage.
    const int type = m_pages.key(static_cast<TolerancePageWidget*>(shown), 0);
    if (type == 0 || type > Tolerance::ToleranceG7Gray)
        return;
    // dTVI takes the template's density condition, dE00 its colour condition.
    const Ombrel::EFilter condition = usesDensityCondition(type) ? m_config.DensMeasCond() : m_config.ColorMeasCond();
    // The list is empty at this point, so the added entry becomes current by itself.
    m_conditionCombo->addItem(Ombrel::FilterName(condition), int(condition));
}

Tolerance ToleranceDialog::GetTolerance() const
{
    Tolerance result;
    if (m_functionTypeCombo && m_functionTypeCombo->currentIndex() >= 0) {
        const auto type = Tolerance::EToleranceType(m_functionTypeCombo->currentData().toInt());
        if (TolerancePageWidget* shown = page(type)) {
            // The page builds the whole tolerance first; kind and condition are then set on top,
            // so whatever a page puts there does not count.
            result = shown->GetTolerance();
            result.SetToleranceType(type);
        }
    }
    // Before Initialize, or with an empty condition list, the result still carries a definite
    // condition.
    result.FilterCategory = m_conditionCombo && m_conditionCombo->currentIndex() >= 0
        ? Ombrel::EFilter(m_conditionCombo->currentData().toInt())
        : Ombrel::FilterM0;
    return result;
}

void ToleranceDialog::changeEvent(QEvent* event)
{
    // The base class gets every change event first; only a language change needs more work here.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        _retranslateUi();
}

void ToleranceDialog::_retranslateUi()
{
    // The labels are null until Initialize has run, and a change event can reach the dialog before
    // that.
    if (m_functionTypeLabel)
        m_functionTypeLabel->setText(tr("Function Type"));
    if (m_conditionLabel)
        m_conditionLabel->setText(tr("Measurement Condition"));
}
