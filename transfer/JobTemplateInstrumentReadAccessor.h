#pragma once

#include "LibraryInstrumentReadAccessor.h"

#include "JobTemplateConfig.h"
#include "Patch.h"

#include <QMap>

namespace Ombrel {
class JobTemplate;
}

// Reads one job template of the instrument: selects it by its own name, reads
// its process type and configuration, lists its inks and patches (by
// position), lets the framework query the patches' data, and hangs each tint
// under the solid of its first ink.
class JobTemplateInstrumentReadAccessor : private LibraryInstrumentReadAccessor
{
    Q_OBJECT

public:
    explicit JobTemplateInstrumentReadAccessor(InstrumentSource& instrument);
    ~JobTemplateInstrumentReadAccessor() override;

    // Reads the template named by `jobTemplate`'s name into it; false, with
    // errorText(), when the read failed part-way.
    virtual bool DidGetLibrary(Ombrel::JobTemplate& jobTemplate);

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

    bool _DidGetJobTemplateType(Ombrel::JobTemplate& jobTemplate);
    bool _DidGetJobTemplateConfiguration(Ombrel::JobTemplateConfig& config, const QString& name);
    // Lists the inks and the patches of the selected template into _patchTypes,
    // each with the colour the query steps read into.
    bool _DidGetPatchTypes(const QString& name);

    // Colour key -> the patch as the instrument describes it.
    QMap<int, Ombrel::Patch> _patchTypes;
    Ombrel::JobTemplateConfig _jobTemplateConfig;
};
