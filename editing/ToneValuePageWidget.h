#pragma once

#include "ManualEntryWidget.h"

#include <QCoreApplication>
#include <QMap>

class ToneValueWidget;

// The page of tone values or tone-value increases: per densitometric
// condition a value in percent with the density status and the tone formula
// ("MURRAY-DAVIES", "YULE-NIELSEN", "SCTV") it refers to.
class ToneValuePageWidget : public ManualEntryDialog::ManualEntryWidget
{
    Q_DECLARE_TR_FUNCTIONS(ToneValuePageWidget)

public:
    explicit ToneValuePageWidget(Ombrel::EColorSpace space);

    // The colour type and container type do not change this page.
    void Initialize(Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                    const QList<Ombrel::EFilter>& conditions, const QList<Ombrel::EDensitySts>& densityStatuses);
    void GetColorData(ManualEntryDialog::ColorDataResult& result) const override;
    // Fills and checks every condition holding tone-value data of the page's
    // colour space, so that an edit returns every condition it loaded.
    void SetColorData(const Ombrel::ColorLibraryColor* color) override;

    ToneValueWidget* condition(Ombrel::EFilter filter) const { return m_conditions.value(filter, nullptr); }

private:
    void _InitializeForFilter(QWidget* column, Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                              Ombrel::EFilter filter, const QList<Ombrel::EDensitySts>& densityStatuses);

    QMap<Ombrel::EFilter, ToneValueWidget*> m_conditions;
};
