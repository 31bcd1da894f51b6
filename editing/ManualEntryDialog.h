#pragma once

#include "ColorData.h"
#include "ColorLibraryColor.h"
#include "MeasurementEnums.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <map>
#include <memory>

class QComboBox;
class QLabel;
class QStackedLayout;

namespace Ombrel {
class JobTemplateConfig;
}

// The "Enter Values" dialog: the operator types the colour data of one colour
// space, for one or several measurement conditions at once. One page per
// offered colour space (L*a*b*, L*C*h, density, spectral, tone value, tone
// value increase); a type choice above them picks the page. The dialog
// touches no data source; after OK the caller takes its result with
// GetColorData() and SelectedColorSpace().
class ManualEntryDialog : public QDialog
{
    Q_OBJECT

public:
    class ManualEntryWidget;   // defined in ManualEntryWidget.h

    // The typed data: per checked condition, the page's colour space mapped to
    // a new colour-data object. The map owns the objects; the caller moves
    // them into its colour.
    using ColorDataResult = std::map<Ombrel::EFilter,
                                     std::map<Ombrel::EColorSpace, std::unique_ptr<Ombrel::ColorLibraryColor::ColorData>>>;

    explicit ManualEntryDialog(QWidget* parent = nullptr);
    ~ManualEntryDialog() override;

    // A new entry: the colour type and container type of the colour or patch,
    // the colorimetric and densitometric conditions, white bases, density
    // statuses and illuminant/observer texts to offer, the colour spaces to
    // offer in this order (those without a page are skipped) and the spectral
    // wavelength of a patch (0 for library colours).
    void Initialize(QWidget* caller, Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                    const QList<Ombrel::EFilter>& colorimetricConditions,
                    const QList<Ombrel::EFilter>& densityConditions, const QList<Ombrel::EWhiteBase>& whiteBases,
                    const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                    const QList<Ombrel::EColorSpace>& colorSpaces, int wavelength);
    // An edit of the data of `space` of `color` (which stays the caller's):
    // the same pages, the type fixed to `space` and its page filled.
    void Initialize(QWidget* caller, const Ombrel::ColorLibraryColor* color, Ombrel::EColorSpace space,
                    Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                    const QList<Ombrel::EFilter>& colorimetricConditions,
                    const QList<Ombrel::EFilter>& densityConditions, const QList<Ombrel::EWhiteBase>& whiteBases,
                    const QList<Ombrel::EDensitySts>& densityStatuses, const QStringList& illumObsTexts,
                    const QList<Ombrel::EColorSpace>& colorSpaces, int wavelength);

    // The chosen page's data added to `result`; nothing without a page.
    void GetColorData(ColorDataResult& result) const;
    // The colour space of the type choice's current item; 0 without one.
    Ombrel::EColorSpace SelectedColorSpace() const;
    // Fixes each page to a job template's measurement configuration.
    void SetJobTemplateConfig(const Ombrel::JobTemplateConfig& config);

    // The pages in the order of the type choice.
    QList<ManualEntryWidget*> pages() const { return m_pageList; }
    ManualEntryWidget* page(Ombrel::EColorSpace space) const { return m_pages.value(space, nullptr); }

    // OK: refused with a box naming the condition when the chosen page
    // cannot give its data (a checked condition without illuminant/observer).
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    ManualEntryWidget* currentPage() const;

    QLabel* m_typeLabel = nullptr;
    QComboBox* m_typeComboBox = nullptr;
    QStackedLayout* m_stack = nullptr;
    QMap<Ombrel::EColorSpace, ManualEntryWidget*> m_pages;
    QList<ManualEntryWidget*> m_pageList;
};
