/*
 * Keeps the specifications that patch data point at in step with the template when it is copied,
 * gains a patch or is rebuilt. Each of these walks the data with forEachColorData() and gives each
 * entry a specification: an adopted one on copying, a stored or configured one on adding, a newly
 * collected one on rebuilding. The configured ones are derived from m_config at that moment.
 * Setting the configuration does not touch existing data, so set it before adding patches or
 * rebuild afterwards.
 */
#include "JobTemplate.h"

#include "ColorData.h"
#include "JobTemplateColor.h"

#include <QStringList>

namespace Ombrel {

JobTemplate::JobTemplate() = default;

JobTemplate::~JobTemplate() = default;

JobTemplate& JobTemplate::operator=(const JobTemplate& other)
{
    if (this == &other)
        return *this;
    // Taken before the library part is assigned, so that the loop below starts behind the colours
    // this template already held and leaves their children alone.
    const int firstNew = colorCount();
    ColorLibrary::operator=(other);
    m_templateType = other.m_templateType;
    m_config = other.m_config;

    // The library part re-points the top-level data only; the children's
    // clones still point at the source's specifications.
    SpecificationCopies copies;
    const QList<ColorLibraryColor*>& all = colors();
    for (int i = firstNew; i < all.size(); ++i) {
        const auto* patch = dynamic_cast<const JobTemplateColor*>(all.at(i));
        if (!patch)
            continue;
        for (JobTemplateColor* child : patch->childPatches()) {
            child->forEachColorData([&](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
                data->setSpecification(adoptSpecification(data->specification(), filter, copies));
            });
        }
    }
    return *this;
}

QList<JobTemplateColor*> JobTemplate::patches() const
{
    QList<JobTemplateColor*> result;
    result.reserve(colorCount());
    for (ColorLibraryColor* color : colors()) {
        // Colours of another type in the list are skipped, so the result can be shorter than
        // colorCount().
        if (auto* patch = dynamic_cast<JobTemplateColor*>(color))
            result.append(patch);
    }
    return result;
}

bool JobTemplate::AddColor(JobTemplateColor* patch)
{
    if (!patch)
        return false;
    for (const JobTemplateColor* held : patches()) {
        // Both directions are needed: the first test finds a patch that is already in a held tree,
        // the second a new patch whose own tree contains a held one.
        if (held->IsOrHolds(patch) || patch->IsOrHolds(held))
            return false;
    }
    patch->forEachColorData([this](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
        // A stored specification is used as it stands; the configured illuminant/observer is
        // applied only to a condition that is new to the template.
        if (QSharedPointer<ColorSpecification> stored = storedSpecificationFor(filter)) {
            data->setSpecification(stored);
            return;
        }
        data->setSpecification(
            colorSpecifications().AddSpecification(configuredSpecification(data->specification(), filter)));
    });
    // Appends without touching the data again: the template already holds a
    // specification for every condition of this patch.
    return ColorLibrary::AddColor(patch);
}

void JobTemplate::RebuildColorSpecifications()
{
    ColorSpecificationCollection& collection = colorSpecifications();
    // The patch data must keep their specifications alive themselves, because they are read below
    // after the collection has dropped its own.
    collection.clear();
    const QList<JobTemplateColor*> topLevel = patches();
    for (JobTemplateColor* patch : topLevel) {
        patch->forEachColorData([&](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
            data->setSpecification(collection.AddSpecification(configuredSpecification(data->specification(), filter)));
        });
    }
    // A separate pass, so that the configured specifications of all top-level patches are in the
    // collection before the first one of a child.
    for (JobTemplateColor* patch : topLevel) {
        for (JobTemplateColor* child : patch->childPatches()) {
            child->forEachColorData([&](EFilter filter, EColorSpace, ColorLibraryColor::ColorData* data) {
                // Children keep their own condition and illuminant/observer.
                const QSharedPointer<ColorSpecification> spec =
                    data->specification() ? data->specification() : DefaultColorSpecification(filter);
                data->setSpecification(collection.AddSpecification(spec));
            });
        }
    }
}

JobTemplateColor* JobTemplate::Paper() const
{
    for (ColorLibraryColor* color : colors()) {
        auto* patch = dynamic_cast<JobTemplateColor*>(color);
        // An unnamed paper patch does not end the search; a later named one is still found.
        if (patch && patch->patch().patchType == Patch::PatchTypePaper && !patch->name().isEmpty())
            return patch;
    }
    return nullptr;
}

bool JobTemplate::configuredIllumObs(QString* illum, int* observer) const
{
    const QStringList parts = m_config.IllumObs().split(QLatin1Char('/'));
    // "D50/2" gives "D50" and 2. "D50" has one part and "D50/2/10" three, so both are refused, as
    // is the empty text of a new configuration.
    if (parts.size() != 2)
        return false;
    *illum = parts.at(0);
    *observer = parts.at(1).toInt();   // 0 when it is not a number
    return true;
}

QSharedPointer<ColorSpecification> JobTemplate::configuredSpecification(
    const QSharedPointer<ColorSpecification>& spec, EFilter filter) const
{
    // The second change starts from the result of the first, so one specification carries both.
    // Without a usable illuminant/observer text only the condition is set.
    QSharedPointer<ColorSpecification> result = ColorSpecification::withFilter(spec, filter);
    QString illum;
    int observer = 0;
    if (configuredIllumObs(&illum, &observer))
        result = ColorSpecification::withIllumObs(result, illum, observer);
    return result;
}

} // namespace Ombrel
