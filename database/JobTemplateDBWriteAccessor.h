#pragma once

#include "LibraryDBWriteAccessor.h"

namespace Ombrel {
class JobTemplateColor;
}

// Stores job templates: the template row, every patch with its patch row and,
// right after it, its child patches (depth first), and job-template
// tolerances. Template patches keep no recipes: the recipe table belongs to
// colour-library colours.
class JobTemplateDBWriteAccessor : public LibraryDBWriteAccessor
{
    Q_OBJECT

public:
    explicit JobTemplateDBWriteAccessor(QObject* parent = nullptr);

protected:
    // 0, with nothing written, for a library that is not a job template.
    int _storeLibrary(QString& name, Ombrel::ColorLibrary& library) override;
    // The patch, its patch row and its children; 0 when any row failed.
    int _storeColorLibraryColor(int libraryId, const Ombrel::ColorLibraryColor& color) override;
    // The tolerance rows, then the colour's tolerance mark.
    bool _storeTolerances(const Ombrel::ColorLibraryColor& color, int colorId) override;
    bool _storesRecipes() const override { return false; }

    bool _storePatches(const Ombrel::JobTemplateColor& patch, int colorId);
};
