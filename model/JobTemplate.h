#pragma once

#include "ColorLibrary.h"
#include "JobTemplateConfig.h"

#include <QList>
#include <QString>

namespace Ombrel {

class JobTemplateColor;

// A job template: the patches of a print job's control strip and one
// measurement configuration for all of them. A colour library whose colours are
// top-level patches (JobTemplateColor); tints are children of their solid, not
// in the colour list. The template owns its patches, each patch its children.
//
// The template keeps one specification per measurement condition for its
// patches, carrying the configured illuminant/observer. Like every library it
// never changes a specification in place (patches cloned from elsewhere share
// theirs with their source): it points the data at a changed copy instead.
class JobTemplate : public ColorLibrary
{
public:
    JobTemplate();
    ~JobTemplate() override;

    // Library part (clones of the patches with their children, pointing at this
    // template's own copies of the specifications), template type and
    // configuration. The copy shares nothing that can change with `other`.
    JobTemplate& operator=(const JobTemplate& other);

    // The process-control type (DataSourceListValues::ProcessToolTypes).
    int templateType() const { return m_templateType; }
    void setTemplateType(int templateType) { m_templateType = templateType; }

    const JobTemplateConfig& config() const { return m_config; }
    JobTemplateConfig& config() { return m_config; }
    void setConfig(const JobTemplateConfig& config) { m_config = config; }

    // The top-level patches, in order.
    QList<JobTemplateColor*> patches() const;

    // Adds `patch` as a top-level patch and takes ownership. Its data under a
    // measurement condition the template already has a specification for is
    // pointed at that specification; data under a new condition brings its own,
    // with the configured illuminant/observer, as the template's. Children of
    // the patch are not visited. False, with nothing changed, for null and for
    // a patch the template already holds, at the top or below another patch,
    // or one that holds a patch of the template: it would be deleted twice.
    bool AddColor(JobTemplateColor* patch);

    // Rebuilds the collection from the patches' data: each top-level patch's
    // data gets a specification with the condition under which it is stored and
    // the configured illuminant/observer; the children's specifications are
    // gathered unchanged.
    void RebuildColorSpecifications() override;

    // The first top-level patch of type paper whose name is not empty; null when
    // there is none.
    JobTemplateColor* Paper() const;

private:
    // Illuminant and observer of the configuration's text ("D50/2"); false when
    // the text is not two parts separated by one "/".
    bool configuredIllumObs(QString* illum, int* observer) const;
    // `spec` for data stored under `filter`: with that condition and, when one
    // is configured, the configured illuminant/observer; a changed copy where
    // it differs, so that `spec` itself is never changed.
    QSharedPointer<ColorSpecification> configuredSpecification(const QSharedPointer<ColorSpecification>& spec,
                                                               EFilter filter) const;

    int m_templateType = 0;
    JobTemplateConfig m_config;
};

} // namespace Ombrel
