/*
 * Lets the user type colour values on one page per colour space, with a combo box choosing the
 * page on view. The shorter Initialize builds the widgets and must run once, before the pages can
 * be used; the longer one calls it, then fixes the colour space and fills its page from an
 * existing colour. SetJobTemplateConfig presets the pages that exist by then. OK closes the dialog
 * only if the current page is complete, and GetColorData then reads that page alone.
 */
#include "ManualEntryDialog.h"

#include "DensityPageWidget.h"
#include "JobTemplateConfig.h"
#include "LabLchPageWidget.h"
#include "ManualEntryWidget.h"
#include "Prompt.h"
#include "SpectralPageWidget.h"
#include "ToneValuePageWidget.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

ManualEntryDialog::ManualEntryDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags()
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowContextHelpButtonHint));
    setWindowTitle(tr("Enter Values"));
}

ManualEntryDialog::~ManualEntryDialog() = default;

void ManualEntryDialog::Initialize(QWidget* /*caller*/, Ombrel::EColorType colorType,
                                   Ombrel::EContainerType containerType,
                                   const QList<Ombrel::EFilter>& colorimetricConditions,
                                   const QList<Ombrel::EFilter>& densityConditions,
                                   const QList<Ombrel::EWhiteBase>& whiteBases,
                                   const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                                   const QList<Ombrel::EColorSpace>& colorSpaces, int wavelength)
{
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_typeLabel = new QLabel(tr("Type"), this);
    m_typeComboBox = new QComboBox(this);
    m_typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    m_typeComboBox->setMaximumWidth(170);
    form->addRow(m_typeLabel, m_typeComboBox);
    layout->addLayout(form);

    m_stack = new QStackedLayout;
    m_stack->setObjectName(QStringLiteral("pageStack"));
    layout->addLayout(m_stack);
    // Row n of the combo box is page n of the stack, so the index can be passed on unchanged. This
    // holds because the loop below adds to both in the same pass.
    connect(m_typeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), m_stack,
            &QStackedLayout::setCurrentIndex);

    for (const Ombrel::EColorSpace space : colorSpaces) {
        ManualEntryWidget* page = nullptr;
        // Each kind of page has an Initialize with its own parameters, so it is called through the
        // concrete type before the page is handled through the base class.
        switch (space) {
        case Ombrel::ColorSpaceSpectral: {
            auto* spectral = new SpectralPageWidget;
            spectral->Initialize(colorimetricConditions);
            page = spectral;
            break;
        }
        case Ombrel::ColorSpaceLab:
        case Ombrel::ColorSpaceLch: {
            // L*a*b* and L*C*h share one class; the colour space passed here tells the two pages
            // apart.
            auto* labLch = new LabLchPageWidget(space);
            labLch->Initialize(colorimetricConditions, illumObsTexts);
            page = labLch;
            break;
        }
        case Ombrel::ColorSpaceDensity: {
            auto* density = new DensityPageWidget;
            density->Initialize(colorType, containerType, densityConditions, whiteBases, densityStatuses, wavelength);
            page = density;
            break;
        }
        case Ombrel::ColorSpaceToneValue:
        case Ombrel::ColorSpaceToneValueIncrease: {
            auto* toneValue = new ToneValuePageWidget(space);
            toneValue->Initialize(colorType, containerType, densityConditions, densityStatuses);
            page = toneValue;
            break;
        }
        default:
            // Skipping the rest of the pass leaves out both the page and the combo box entry, so
            // their indexes stay in step.
            continue;   // no page for this colour space
        }
        m_pages.insert(space, page);
        m_pageList << page;
        // The page was created without a parent; from here on the dialog owns and deletes it.
        page->setParent(this);
        m_stack->addWidget(page);
        // The colour space travels as the item's data, from which SelectedColorSpace reads it
        // back, so the translated text is never interpreted. The page is already in the stack,
        // because the first item added becomes current at once and switches the stack.
        m_typeComboBox->addItem(Ombrel::ColorSpaceDisplayName(space), int(space));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    // accept is virtual, so OK reaches the override below with its completeness check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (m_typeComboBox->count() > 0)
        m_typeComboBox->setCurrentIndex(0);
}

void ManualEntryDialog::Initialize(QWidget* caller, const Ombrel::ColorLibraryColor* color, Ombrel::EColorSpace space,
                                   Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                                   const QList<Ombrel::EFilter>& colorimetricConditions,
                                   const QList<Ombrel::EFilter>& densityConditions,
                                   const QList<Ombrel::EWhiteBase>& whiteBases,
                                   const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                                   const QList<Ombrel::EColorSpace>& colorSpaces, int wavelength)
{
    // The pages must exist before the type can be selected and the values filled in.
    Initialize(caller, colorType, containerType, colorimetricConditions, densityConditions, whiteBases,
               densityStatuses, illumObsTexts, colorSpaces, wavelength);
    // A colour space that has no page gives index -1, and SelectedColorSpace then reports
    // ColorSpaceUnknown.
    m_typeComboBox->setCurrentIndex(m_typeComboBox->findData(int(space)));
    // The values being edited belong to one colour space, so the type can no longer be changed;
    // only that page is filled.
    m_typeComboBox->setEnabled(false);
    if (ManualEntryWidget* edited = page(space))
        edited->SetColorData(color);
}

Ombrel::EColorSpace ManualEntryDialog::SelectedColorSpace() const
{
    // Index -1 means that nothing is selected, as with a list of colour spaces that yields no
    // page.
    if (!m_typeComboBox || m_typeComboBox->currentIndex() < 0)
        return Ombrel::ColorSpaceUnknown;
    return Ombrel::EColorSpace(m_typeComboBox->currentData().toInt());
}

ManualEntryDialog::ManualEntryWidget* ManualEntryDialog::currentPage() const
{
    return page(SelectedColorSpace());
}

void ManualEntryDialog::GetColorData(ColorDataResult& result) const
{
    // Values typed on the other pages are ignored. Without a current page the result stays as the
    // caller passed it.
    if (ManualEntryWidget* chosen = currentPage())
        chosen->GetColorData(result);
}

void ManualEntryDialog::SetJobTemplateConfig(const Ombrel::JobTemplateConfig& config)
{
    // QMap keeps the pages in ascending order of colour space.
    for (ManualEntryWidget* page : qAsConst(m_pages)) {
        // Pages of colorimetric values take the configuration's colour measurement condition,
        // density and tone value pages its density condition.
        switch (page->colorSpace()) {
        case Ombrel::ColorSpaceSpectral:
            page->CheckFilter(config.ColorMeasCond());
            break;
        case Ombrel::ColorSpaceLab:
        case Ombrel::ColorSpaceLch:
            page->CheckFilter(config.ColorMeasCond());
            // The cast relies on Initialize creating a LabLchPageWidget for exactly these two
            // colour spaces; a new page class for either must change both places. The same holds
            // for the density page below.
            static_cast<LabLchPageWidget*>(page)->SelectIllumObs(config.IllumObs());
            break;
        case Ombrel::ColorSpaceDensity:
            page->CheckFilter(config.DensMeasCond());
            static_cast<DensityPageWidget*>(page)->SelectDensityStatusAndWhitebase(config.DensSts(),
                                                                                   config.WhiteBase());
            break;
        case Ombrel::ColorSpaceToneValue:
        case Ombrel::ColorSpaceToneValueIncrease:
            page->CheckFilter(config.DensMeasCond());
            break;
        default:
            break;
        }
    }
}

void ManualEntryDialog::accept()
{
    QString reason;
    // On an incomplete page the dialog stays open with its entries intact, and the page supplies
    // the text of the warning. Without a current page there is nothing to check and the dialog
    // closes.
    if (ManualEntryWidget* chosen = currentPage(); chosen && !chosen->IsComplete(reason)) {
        Prompt::warning(this, windowTitle(), reason);
        return;
    }
    QDialog::accept();
}

void ManualEntryDialog::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The label is made in Initialize, and a language change may arrive before that.
    if (event->type() == QEvent::LanguageChange && m_typeLabel)
        m_typeLabel->setText(tr("Type"));
}
