/*
 * Manages a tree of owned patches and finds display colours for patches without data of their own.
 * Copying recurses through clone() and the copy constructor, deletion through the destructor and
 * ClearChildPatches(). Both rely on each patch having one owner and no patch lying below itself,
 * which AddChildPatch() checks with IsOrHolds(). The display methods try the patch's own swatch
 * first and mix two others only when there is none.
 */
#include "JobTemplateColor.h"

#include "ColorDisplay.h"

namespace Ombrel {

JobTemplateColor::JobTemplateColor() = default;

JobTemplateColor::JobTemplateColor(const JobTemplateColor& other)
    : ColorLibraryColor(other)
    , m_objectType(other.m_objectType)
    , m_patch(other.m_patch)
{
    // The child list is still empty here, so the copy ends up with exactly the clones.
    appendClonesOfChildren(other);
}

JobTemplateColor::~JobTemplateColor()
{
    ClearChildPatches();
}

JobTemplateColor& JobTemplateColor::operator=(const ColorLibraryColor& other)
{
    // The argument's static type picks the overload: a JobTemplateColor passed as a
    // ColorLibraryColor reference also lands here, and its patch and children are not taken over.
    ColorLibraryColor::operator=(other);
    return *this;
}

JobTemplateColor& JobTemplateColor::operator=(const JobTemplateColor& other)
{
    // Without this test, self-assignment would append to the very list it is iterating over.
    if (this == &other)
        return *this;
    ColorLibraryColor::operator=(other);
    m_objectType = other.m_objectType;
    m_patch = other.m_patch;
    appendClonesOfChildren(other);
    return *this;
}

JobTemplateColor* JobTemplateColor::clone() const
{
    return new JobTemplateColor(*this);
}

void JobTemplateColor::appendClonesOfChildren(const JobTemplateColor& other)
{
    m_children.reserve(m_children.size() + other.m_children.size());
    for (const JobTemplateColor* child : other.m_children)
        m_children.append(child->clone());
}

bool JobTemplateColor::AddChildPatch(JobTemplateColor* child)
{
    // Looks only into these two trees. A child owned by some other patch has to be released there
    // with TakeChildPatch() first.
    if (!child || IsOrHolds(child) || child->IsOrHolds(this))
        return false;
    m_children.append(child);
    return true;
}

bool JobTemplateColor::IsOrHolds(const JobTemplateColor* patch) const
{
    // Compares addresses, not contents: an equal clone counts as a different patch.
    if (patch == this)
        return true;
    for (const JobTemplateColor* child : m_children) {
        if (child->IsOrHolds(patch))
            return true;
    }
    return false;
}

JobTemplateColor* JobTemplateColor::TakeChildPatch(JobTemplateColor* child)
{
    // Searches direct children only; a patch further down gives null, and so does a null argument.
    const int i = m_children.indexOf(child);
    return i < 0 ? nullptr : m_children.takeAt(i);
}

bool JobTemplateColor::RemoveChildPatch(JobTemplateColor* child)
{
    JobTemplateColor* taken = TakeChildPatch(child);
    // Deleting null does nothing, so a patch that was not found needs no branch.
    delete taken;
    return taken != nullptr;
}

void JobTemplateColor::ClearChildPatches()
{
    // Detach the list first: a child's destructor must not see a list that
    // still names it.
    const QList<JobTemplateColor*> children = std::move(m_children);
    // Makes the member certainly empty, whatever state the move left it in.
    m_children.clear();
    qDeleteAll(children);
}

bool JobTemplateColor::DidGetRGBForMixedColor(QColor& out, const QVector<double>& lab1, float percent,
                                              const QVector<double>& lab2) const
{
    return ColorDisplay::DidGetRGBForMixedColor(out, lab1, percent, lab2);
}

bool JobTemplateColor::DidGetRGBForTintColor(QColor& out, const JobTemplateColor* solid,
                                             const JobTemplateColor* paper) const
{
    // At a percentage of 40 the solid counts 40 parts and the paper 60. The mixture is tried only
    // if the patch has no swatch.
    return DidGetRGBColor(out) || DidGetRGBForMixedPatches(out, solid, float(m_patch.percentage), paper);
}

bool JobTemplateColor::DidGetRGBForGrayBalanceColor(QColor& out, const JobTemplateColor* paper) const
{
    if (DidGetRGBColor(out))
        return true;
    QColor paperSwatch;
    if (!paper || !paper->DidGetRGBColor(paperSwatch))
        return false;
    // Black is a fixed colour here, so only the paper has to supply a swatch.
    return ColorDisplay::DidGetRGBForMixedSwatches(out, QColor(0, 0, 0), float(m_patch.percentage), paperSwatch);
}

bool JobTemplateColor::DidGetRGBForOverprint(QColor& out, const JobTemplateColor* ink1,
                                             const JobTemplateColor* ink2) const
{
    return DidGetRGBColor(out) || DidGetRGBForMixedPatches(out, ink1, 50.0f, ink2);
}

bool JobTemplateColor::DidGetRGBForMixedPatches(QColor& out, const JobTemplateColor* first, float percent,
                                                const JobTemplateColor* second) const
{
    // The swatches of the two patches as their tiles show them: a mixture of
    // their L*a*b* values, painted through the library's display conversion,
    // leaves the range between them once the paper reaches its limit.
    QColor firstSwatch;
    QColor secondSwatch;
    // The null tests must precede the calls. Only swatches from the patches' own data count; a
    // source patch without one is not mixed in turn.
    if (!first || !second || !first->DidGetRGBColor(firstSwatch) || !second->DidGetRGBColor(secondSwatch))
        return false;
    return ColorDisplay::DidGetRGBForMixedSwatches(out, firstSwatch, percent, secondSwatch);
}

} // namespace Ombrel
