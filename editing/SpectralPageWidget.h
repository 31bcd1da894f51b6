#pragma once

#include "ManualEntryWidget.h"

#include <QCoreApplication>
#include <QMap>

class SpectralTableView;

// The page of spectral data: per colorimetric condition the 31 reflectances
// from 400 nm to 700 nm in a table, one condition above the other.
class SpectralPageWidget : public ManualEntryDialog::ManualEntryWidget
{
    Q_DECLARE_TR_FUNCTIONS(SpectralPageWidget)

public:
    SpectralPageWidget();

    void Initialize(const QList<Ombrel::EFilter>& conditions);
    // A checked condition with at least one value above 0 gives its 31 values.
    void GetColorData(ManualEntryDialog::ColorDataResult& result) const override;
    // Checks every condition holding any data and shows its spectrum.
    void SetColorData(const Ombrel::ColorLibraryColor* color) override;

    SpectralTableView* condition(Ombrel::EFilter filter) const { return m_conditions.value(filter, nullptr); }

private:
    void _InitializeForFilter(QWidget* column, Ombrel::EFilter filter);

    QMap<Ombrel::EFilter, SpectralTableView*> m_conditions;
};
