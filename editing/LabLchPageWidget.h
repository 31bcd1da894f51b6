#pragma once

#include "ManualEntryWidget.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>

class LabLchWidget;

// The page of L*a*b* or L*C*h values: per colorimetric condition an
// illuminant/observer and three values, stored as typed under the page's
// colour space with a specification of their own (45/0 annular reflectance).
class LabLchPageWidget : public ManualEntryDialog::ManualEntryWidget
{
    Q_DECLARE_TR_FUNCTIONS(LabLchPageWidget)

public:
    explicit LabLchPageWidget(Ombrel::EColorSpace space);

    void Initialize(const QList<Ombrel::EFilter>& conditions, const QStringList& illumObsTexts);
    void GetColorData(ManualEntryDialog::ColorDataResult& result) const override;
    void SetColorData(const Ombrel::ColorLibraryColor* color) override;
    // A checked condition without illuminant/observer cannot give its data.
    bool IsComplete(QString& reason) const override;
    // Every condition's choice to the item of that text (none when absent).
    void SelectIllumObs(const QString& illumObs);

    LabLchWidget* condition(Ombrel::EFilter filter) const { return m_conditions.value(filter, nullptr); }

private:
    void _InitializeForFilter(QWidget* column, Ombrel::EFilter filter, const QStringList& illumObsTexts);

    QMap<Ombrel::EFilter, LabLchWidget*> m_conditions;
};
