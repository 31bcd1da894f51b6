#pragma once

#include "LibraryInstrumentReadAccessor.h"

#include <QMap>

// Reads one colour library of the instrument: selects it by name, lists its
// standards (name and GUID by position) and lets the framework query their
// data. The colours read are appended to the library in the instrument's order.
class ColorLibraryInstrumentReadAccessor : private LibraryInstrumentReadAccessor
{
    Q_OBJECT

public:
    explicit ColorLibraryInstrumentReadAccessor(InstrumentSource& instrument);
    ~ColorLibraryInstrumentReadAccessor() override;

    // Reads the library called `name` on the instrument into `library`; false,
    // with errorText(), when the read failed part-way.
    virtual bool DidGetLibrary(Ombrel::ColorLibrary& library, const QString& name);

    using LibraryInstrumentReadAccessor::cancelled;
    using LibraryInstrumentReadAccessor::errorText;

private:
    static const QueryFamily Family;

    bool _DidSelectLibrary(const QString& name) override;
    bool _DidGetVersionIsReadOnly(Ombrel::ColorLibrary& library, const QString& name) override;
    void _PostProcessColorMap(Ombrel::ColorLibrary& library,
                              const QMap<int, Ombrel::ColorLibraryColor*>& colors) override;
    bool _DidGetTolerances(const QString& name) override;
    bool _DidGetReflectanceData(const QString& name) override;
    bool _DidGetLabLCHData(const QString& name, Ombrel::EColorSpace space) override;
    bool _DidGetDensityData(const QString& name) override;
    bool _DidGetTVTVIData(const QString& name, Ombrel::EColorSpace space) override;
    bool _DidGetColorSpecifications(Ombrel::ColorSpecificationCollection& specifications,
                                    const QString& name) override;
    bool _DidGetColors(Ombrel::ColorLibrary& library, const QString& name) override;
    Ombrel::ColorLibraryColor* _CreateColor() override;

    // Lists the selected library's standards, each a colour with its name
    // and GUID, for the query steps to read into.
    bool _DidGetStandards(const QString& name);
};
