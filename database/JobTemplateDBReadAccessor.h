#pragma once

#include "LibraryDBReadAccessor.h"

#include "Patch.h"

namespace Ombrel {
class JobTemplate;
}

// Reads a job template: the shared read flow plus the patch descriptions, the
// colour responses of the inks, the template row, and the tree of patches
// (tints under the solid of their ink, each name once under one solid; every
// other patch, and a tint whose ink names no solid, at the top).
class JobTemplateDBReadAccessor : public LibraryDBReadAccessor
{
    Q_OBJECT

public:
    explicit JobTemplateDBReadAccessor(QObject* parent = nullptr);

    // Fills `jobTemplate` (a new, empty one) with the stored template of that
    // name, or its patches of one name. False when the template is missing or
    // any query fails.
    virtual bool DidGetLibrary(Ombrel::JobTemplate& jobTemplate, const QString& name, const ColorName& colorName);

protected:
    // The patch rows of the whole template, whatever the colour name: a tint's
    // colour response comes from its solid.
    bool _DidGetPatchTypes(const QString& name);
    void _PostProcessSingleColorGet(Ombrel::ColorLibraryColor* color, int colorId) override;
    void _PostProcessColorMap(Ombrel::ColorLibrary& library, const QList<Ombrel::ColorLibraryColor*>& colors) override;
    Ombrel::ColorLibraryColor* _CreateColor() override;

    QMap<int, Ombrel::Patch> _patches;
};
