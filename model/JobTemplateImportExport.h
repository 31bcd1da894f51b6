#pragma once

#include <QObject>
#include <QString>

namespace Ombrel {

class JobTemplate;

// Reading and writing whole job templates. For a data source the name is the
// template's name there; for a file class, the path.
class JobTemplateImportExport
{
public:
    virtual bool DidGetJobTemplate(JobTemplate& jobTemplate, const QString& name) = 0;
    // The name may come back changed to the name under which the template was stored.
    virtual bool DidSetJobTemplate(JobTemplate& jobTemplate, QString& name) = 0;

protected:
    ~JobTemplateImportExport() = default;
};

} // namespace Ombrel

Q_DECLARE_INTERFACE(Ombrel::JobTemplateImportExport, "Ombrel::JobTemplateImportExport")
