#pragma once

#include "ManualEntryWidget.h"

#include <QCoreApplication>
#include <QMap>
#include <QObject>

class DensityWidget;

// The page of density values: per densitometric condition the density colour
// (C, M, Y, K or a spot colour), the white base, and the status and value of
// a process ink or the wavelength and value of a spot colour. The white base
// is kept the same in every condition.
class DensityPageWidget : public ManualEntryDialog::ManualEntryWidget
{
    Q_DECLARE_TR_FUNCTIONS(DensityPageWidget)

public:
    DensityPageWidget();

    void Initialize(Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                    const QList<Ombrel::EFilter>& conditions, const QList<Ombrel::EWhiteBase>& whiteBases,
                    const QList<Ombrel::EDensitySts>& densityStatuses, int wavelength);
    void GetColorData(ManualEntryDialog::ColorDataResult& result) const override;
    void SetColorData(const Ombrel::ColorLibraryColor* color) override;

    // Every condition's choices to these items (no current item when absent).
    void SelectDensityStatusAndWhitebase(Ombrel::EDensitySts status, Ombrel::EWhiteBase whiteBase);
    void SelectWhitebase(Ombrel::EWhiteBase whiteBase);
    void setWhiteBaseComboBoxes(Ombrel::EWhiteBase whiteBase) { SelectWhitebase(whiteBase); }

    DensityWidget* condition(Ombrel::EFilter filter) const { return m_conditions.value(filter, nullptr); }

private:
    void _InitializeForFilter(QWidget* column, Ombrel::EColorType colorType, Ombrel::EContainerType containerType,
                              Ombrel::EFilter filter, const QList<Ombrel::EWhiteBase>& whiteBases,
                              const QList<Ombrel::EDensitySts>& densityStatuses, int wavelength);

    QMap<Ombrel::EFilter, DensityWidget*> m_conditions;
};
