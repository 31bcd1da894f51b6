#pragma once

#include "ColorLibraryColor.h"
#include "Patch.h"

#include <QColor>
#include <QList>
#include <QVector>

namespace Ombrel {

// One patch of a job template: a colour (reference data, tolerances) with its
// patch description and the patches that belong to it (for a solid: its tints).
// The patch owns its child patches; copies and clones are deep.
class JobTemplateColor : public ColorLibraryColor
{
public:
    JobTemplateColor();
    // Deep copy: colour part, object type, patch, and clones of the children.
    JobTemplateColor(const JobTemplateColor& other);
    // Deletes the child patches, then the rest.
    ~JobTemplateColor() override;

    // Assigns only the colour part; object type, patch and children stay.
    JobTemplateColor& operator=(const ColorLibraryColor& other);
    // Assigns the colour part, object type and patch, and appends clones of the
    // other patch's children after the children already held.
    JobTemplateColor& operator=(const JobTemplateColor& other);

    JobTemplateColor* clone() const override;

    // Object type of the CxF3 object the patch was read from; 0 otherwise.
    int objectType() const { return m_objectType; }
    void setObjectType(int objectType) { m_objectType = objectType; }

    const Patch& patch() const { return m_patch; }
    Patch& patch() { return m_patch; }
    void setPatch(const Patch& patch) { m_patch = patch; }

    // --- child patches (owned) --------------------------------------------------

    const QList<JobTemplateColor*>& childPatches() const { return m_children; }
    // Appends `child` and takes ownership. False, with nothing changed, for
    // null, for a patch already held anywhere below this one, and for a patch
    // that holds this one (itself included): the tree would own a patch twice
    // or own itself.
    bool AddChildPatch(JobTemplateColor* child);
    // True when `patch` is this patch or one held anywhere below it.
    bool IsOrHolds(const JobTemplateColor* patch) const;
    // Removes `child` from the list and hands it to the caller; null when it is
    // not a child of this patch.
    JobTemplateColor* TakeChildPatch(JobTemplateColor* child);
    // Removes and deletes `child`; false when it is not a child of this patch.
    bool RemoveChildPatch(JobTemplateColor* child);
    // Deletes every child patch.
    void ClearChildPatches();

    // --- display colours ------------------------------------------------------

    // A patch's own swatch and L*a*b* are those of ColorLibraryColor.

    // The swatch of lab1 * percent/100 + lab2 * (100 - percent)/100; this
    // patch's own data plays no part. False for a black mixture.
    bool DidGetRGBForMixedColor(QColor& out, const QVector<double>& lab1, float percent,
                                const QVector<double>& lab2) const;
    // The patches below without data of their own mix the swatches of the
    // patches they come from, in the L*a*b* those swatches show on screen
    // (ColorDisplay::DidGetRGBForMixedSwatches).
    // A tint: its own swatch when its data gives one, else the solid weighted by
    // the tint's real percentage and the paper by the rest.
    bool DidGetRGBForTintColor(QColor& out, const JobTemplateColor* solid, const JobTemplateColor* paper) const;
    // A grey balance: its own swatch, else the paper darkened toward black by
    // the real percentage.
    bool DidGetRGBForGrayBalanceColor(QColor& out, const JobTemplateColor* paper) const;
    // An overprint: its own swatch, else the equal mixture of the two inks.
    bool DidGetRGBForOverprint(QColor& out, const JobTemplateColor* ink1, const JobTemplateColor* ink2) const;

private:
    // The mixture of the swatches of two patches; false when either is
    // missing or has none.
    bool DidGetRGBForMixedPatches(QColor& out, const JobTemplateColor* first, float percent,
                                  const JobTemplateColor* second) const;
    void appendClonesOfChildren(const JobTemplateColor& other);

    int m_objectType = 0;
    Patch m_patch;
    QList<JobTemplateColor*> m_children;
};

} // namespace Ombrel
